// Start of a conform run: the feature tables and the opening text, the checks Start makes
// before the analysis (saved drawing, file-name convention with its rename, brand, drawing-wide
// settings with their fixes), and the undo mark that Undo All returns to.
#include <exception>
#include <filesystem>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/common/namepatterns.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/conform/filenamefixdlg.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/blocklibrarycache.h"
#include "autocad/scan/brandinfo.h"
#include "autocad/standards/fixsettings.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/standards/verifysettings.h"
#include "autocad/tools/toolsdisplay.h"
#include "platform/cad/aced.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/featuretable.h"
#include "platform/win/pathresolve.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr const wchar_t* kEscape = L"\x1b";

// The naming templates: the convention when set, else its description, else empty.
CString FileNameConventionTemplates() {
  const auto& settings = nw::plugin::Plugin().settings;
  if (!settings.conventionFileName.empty()) return CString(settings.conventionFileName.c_str());
  return CString(settings.conventionFileNameDescription.c_str());
}

// Only the description is configured: each template holds its pattern between parentheses.
bool HasFileNameConventionDescriptionOnly() {
  const auto& settings = nw::plugin::Plugin().settings;
  return settings.conventionFileName.empty() && !settings.conventionFileNameDescription.empty();
}

// Without a current document the command is dropped silently. The string is only queued, so the
// C++ code after this call runs before the command does.
void Queue(const CString& command) {
  if (AcApDocument* document = acDocManager->curDocument())
    acDocManager->sendStringToExecute(document, command, false, false, false);
}

using Verifier = int (*)(AcDbDatabase*, const CStringList&, CString&);
using Fixer = bool (*)(AcDbDatabase*, const CStringList&, int*);

// One drawing-settings check: true while errors remain.
bool CheckDrawingSettings(CWnd& parent, const CStringList& tables, Verifier verify, Fixer fix,
                          const wchar_t* question) {
  // The result answers one question, whether known errors are left. Declining the dialog or a fix
  // that fails gives true, while a complete fix or a clean drawing gives false. The catch keeps a
  // throwing verifier or fixer from ending the run, so the checks that follow in OnStart still
  // take place.
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    CString errors;
    const int faults = verify(database, tables, errors);
    // A negative count means the verifier itself failed. Its error text is shown, and the result
    // is false because there is no list of errors to offer a fix for.
    if (faults < 0) {
      MessageBoxW(parent.GetSafeHwnd(), NcadGfxGetLastError(), L"", MB_OK);
      return false;
    }
    if (faults == 0) return false;
    AcadMultiLinesDlgYN dialog(&parent);
    dialog.title = kTitle;
    // The question is a format string that must hold %d for the count and then %s for the error
    // list, in that order. Another order would make Format read the wrong arguments.
    dialog.text.Format(question, faults, errors.GetString());
    if (dialog.DoModal() != IDOK) return true;
    if (fix(database, tables, nullptr)) return false;
    // The user asked for the fix: what it left as it was is named, and the step fails.
    CString left = NcadGfxGetLastError();
    NoteCommandRefusalInBox(parent.GetSafeHwnd(), left.TrimRight(), MB_OK | MB_ICONERROR);
    return true;
  } catch (const std::exception&) {
    MessageBoxW(parent.GetSafeHwnd(), L"Exception caught.", L"", MB_OK);
    return false;
  }
}

}  // namespace

// Ids count up from 1 in list order. A name listed twice replaces its earlier table but still uses
// up an id: A, B, A gives ids 1, 2 and 3, and A ends up with 3. The replaced table is destroyed
// together with its features.
void AcadConformDialog::LoadDialogTables() {
  int tableId = 0;
  for (POSITION at = m_tableNames.GetHeadPosition(); at != nullptr;) {
    const CString name = m_tableNames.GetNext(at);
    auto table = std::make_unique<FeatureTable>(++tableId);
    table->Load(name);
    m_tables[name] = std::move(table);
  }
}

// The message is stored before the window is tested, so m_message is right even when the dialog
// has no window yet. Without an engine the scope line stays empty and only the prompt to press
// Start is shown.
void AcadConformDialog::ShowOpeningText() {
  CString title = L"Conform to";
  if (!m_tableNames.IsEmpty()) {
    CString joined;
    for (POSITION at = m_tableNames.GetHeadPosition(); at != nullptr;) {
      if (!joined.IsEmpty()) joined += L", ";
      joined += m_tableNames.GetNext(at);
    }
    title += L"'" + joined + L"'";
  }
  CString scope;
  if (m_engine != nullptr) {
    // These four placeholders are the pattern handed to DescribeScanScope by reference, so a
    // change in their number or order must be matched there.
    scope = L"Conforming %s features on %s %s at current scale %s.";
    m_engine->DescribeScanScope(scope);
  }
  m_message = L"Press <Start> to begin.\r\n\r\n" + scope;
  if (GetSafeHwnd() == nullptr) return;
  SetWindowText(title);
  SetDlgItemText(kMessageEdit, m_message);
  if (m_list.GetSafeHwnd() != nullptr) m_list.DeleteAllItems();
  SetDlgItemText(kChosenInfo, L"");
}

// The checks run in a fixed order, and the first one that stops the run returns. A wrong file name
// returns to the user, and IgnoreFileNameCheck or RenameDrawing then calls this method again from
// the top, so everything up to the name check must stand being run twice.
void AcadConformDialog::OnStart() {
  AcApDocument* document = acDocManager->curDocument();
  if (document == nullptr) return;
  const CString fileName = AcadGfxGetCurrentDocumentName(true);
  if (fileName.IsEmpty()) return;
  // A name without a folder is taken as a drawing that was not saved yet. RenameDrawing later
  // relies on m_drawingPath having a folder to resolve the new name against.
  if (GetPathFolderOrEmpty(fileName).IsEmpty()) {
    MessageBoxW(GetSafeHwnd(), L"You have to save file at least once before executing conform!!!", kTitle, MB_OK);
    return;
  }
  if (!DrawingGoneFlag()) ToolsDisplay::Instance()->Reset();
  if (GetSafeHwnd() != nullptr)
    if (CWnd* watermark = GetDlgItem(kWatermarkButton)) watermark->EnableWindow(FALSE);
  if (m_entitiesHidden) OnHide();
  // The layers the last run showed go back OFF and frozen first: this run then finds the user's
  // own hidden layers again, and a rename below writes them as the user left them.
  if (m_hiddenLayersShown && !DrawingGoneFlag()) SetHiddenLayersVisible(false);
  m_hiddenLayersShown = false;

  // StepToNextGroup returns to this layout when the run reaches the end of the drawing.
  m_startLayout = AcadGfxGetCurrentLayoutName(document->database());
  m_drawingPath = fileName;
  // With the history empty, Undo All does nothing until the new run has pushed its first entry.
  m_history.clear();
  ClearBlockLibraryCache();

  const CString templates = FileNameConventionTemplates();
  const CString drawingName = GetPathFileName(fileName);
  bool nameIgnored = false;
  if (!templates.IsEmpty()) {
    // The flag works once: it is cleared here, so the next press of Start checks the name again.
    // The local copy lives on to the end of this start, where it counts as something ignored.
    if (m_fileNameIgnored) {
      m_fileNameFixPending = false;
      m_fileNameIgnored = false;
      nameIgnored = true;
    } else if (AcadGfxMatchNamePatterns(templates, drawingName, HasFileNameConventionDescriptionOnly())) {
      m_fileNameFixPending = false;
    } else {
      // All actions go off first, and then only the two possible answers to a wrong name come back
      // on: Ignore and Change.
      DisableActionButtons();
      for (int id : {kIgnoreButton, kChangeButton})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(TRUE);
      std::vector<CString> pieces;
      // Each template between semicolons gets its own row, so "A*;B*" gives two. RenameDrawing
      // reads the chosen template back from column 0, which must therefore hold the bare template
      // text.
      SplitString(templates, L";", pieces);
      ClearSuggestions();
      if (m_list.GetSafeHwnd() != nullptr)
        for (const CString& piece : pieces) {
          const int row = m_list.GetItemCount();
          SetSuggestionRow(row, 0, piece);
          SetSuggestionRow(row, 1, L"50%");
        }
      CString text;
      text.Format(L"Invalid design file name: '%s'\r\n\r\nChoose new name from templates below:\r\n",
                  drawingName.GetString());
      // SetMessage also sorts the list and selects row 0, so a template is already chosen when the
      // user answers. These rows carry no Feature as item data, and the comparison returns 0 for
      // them instead of following a null pointer.
      SetMessage(text);
      m_fileNameFixPending = true;
      return;
    }
  }

  // The brand is tested after the name, so a drawing whose name was ignored or has just been
  // changed must still pass it.
  if (nw::plugin::Plugin().settings.errorOnNoBranding && !IsDrawingBranded(document->database())) {
    MessageBoxW(GetSafeHwnd(),
                L"Error. File is not branded (configuration settings demands file to be branded before checking).",
                kTitle, MB_OK | MB_ICONERROR);
    return;
  }

  // The settings are checked once and the flag is then cleared, so a later start skips them. Their
  // results are not used: a declined fix does not stop the run. The fixes come before the undo
  // mark is queued below, so they lie outside what Undo All takes back.
  if (m_checkDrawingSettings) {
    CString lineweight;
    if (!CheckLwDefault(&lineweight)) MessageBoxW(GetSafeHwnd(), lineweight, kTitle, MB_OK | MB_ICONWARNING);
    CheckLinetypes();
    CheckTextStyles();
    CheckDimensionStyles();
    CheckLayers();
    CheckMLeaderStyles();
    if (m_commands != nullptr) m_commands->SendCommandString(L"(command \"_regen\"  )\n");
    m_checkDrawingSettings = false;
  }

  // The escape ends a command still in progress, which would otherwise take the mark command's
  // text as its own input.
  if (m_commands != nullptr) m_commands->SendCommandString(kEscape);
  Queue(m_undoMarkCmd);
  Queue(kEscape);
  // Zero own changes and -1 for "no outside change noted" are the values from which
  // RefuseUndoOverOutsideChange allows every undo.
  m_ownChanges = 0;
  m_ownChangesAtOutsideChange = -1;

  if (!RunAnalysis()) return;
  // This first entry stays at the front of the history. Undo All looks at it to learn whether the
  // run began in xrefs, and OnIdleAfterUndo does not go back beyond it.
  m_cursor.StepAndRecord(kConformStart, m_layoutGroups, m_xrefGroups);
  m_history.push_back(m_cursor);
  ShowCurrentElement();
  // An ignored name counts as an ignored element for the watermark.
  m_noneIgnored = !nameIgnored;
  // The watermark button depends on m_noneIgnored when the cursor is already at the end, so the
  // flag is set before this call.
  StepToNextGroup(kConformStart);
  DrawingGoneFlag() = false;
}

// The flag has to be set before OnStart, which consumes it and lets the name pass for this one
// start.
void AcadConformDialog::IgnoreFileNameCheck() {
  if (!EnsureDocumentOpen()) return;
  ClearSuggestions();
  SetMessage(L"");
  m_fileNameIgnored = true;
  OnStart();
}

void AcadConformDialog::RenameDrawing() {
  if (!EnsureDocumentOpen() || m_list.GetSafeHwnd() == nullptr) return;
  POSITION at = m_list.GetFirstSelectedItemPosition();
  if (at == nullptr) return;
  const CString templateText(m_list.GetItemText(m_list.GetNextSelectedItem(at), 0).c_str());
  // With only the description configured, a row such as "Plans (P-*)" gives the pattern "P-*". The
  // dialog gets the whole row as well, as the text of the template.
  const CString patterns = HasFileNameConventionDescriptionOnly() ? InnerParenthesisText(templateText) : templateText;
  CFileNameFixDlg dialog;
  dialog.m_patterns = patterns;
  dialog.m_templatesText = templateText;
  if (dialog.DoModal() != IDOK) return;
  // Joined with the separator the drawing's own path uses.
  const CString newPath = ResolveRelativePath(dialog.m_newName, GetPathFolder(m_drawingPath));
  const std::filesystem::path target = nw::pathFromWide(newPath.GetString());
  std::error_code error;
  // The overload with an error code is used so that a failed lookup does not throw out of the
  // button's handler.
  if (std::filesystem::exists(target, error)) {
    if (MessageBoxW(GetSafeHwnd(), L"File" + newPath + L"exists.\r\nDo you want to overwrite existing file ?", kTitle,
                    MB_YESNO) != IDYES)
      return;
  }
  // The save replaces a file of that name whole, once it holds the drawing: the file the user
  // agreed to overwrite is kept as it was when the save fails. It goes through the editor, as the
  // host's SAVEAS, so the windows that show the drawing (the compare) go on with the new name.
  AcApDocument* document = acDocManager->curDocument();
  if (document == nullptr) return;
  if (acedEditor->nwSave(*document->database(), newPath, true) != Acad::eOk) {
    // On a failed save the method returns before the document is renamed, so the drawing stays
    // open under its old name and the template rows remain for another try.
    const std::wstring why = L"The drawing could not be saved as " + std::wstring(newPath.GetString()) + L": " +
                             document->database()->nwLastError();
    NoteCommandRefusalInBox(GetSafeHwnd(), why.c_str(), MB_OK | MB_ICONERROR);
    return;
  }
  // The document is the renamed file from now on, as after a save under another name.
  document->nwRename(newPath.GetString());
  ClearSuggestions();
  // The start reads the document's name anew, so the new name goes through the convention check as
  // well, and one that does not match brings the templates back.
  OnStart();
}

// This check and the four below differ only in their verifier, fixer and question. True means that
// errors remain, whether the user declined the fix or it failed.
bool AcadConformDialog::CheckLinetypes() {
  return CheckDrawingSettings(*this, m_tableNames, &NcadGfxVerifyLinetypesInRespectToDb,
                              &NcadGfxFixLinetypesInRespectToDb,
                              L"The Linetype Table in the current drawing has incorrect settings for %d linetypes.  \r\n"
                              L"The errors are listed below.\r\n\r\n Do you wish to fix these problems now?\r\n\r\n%s");
}

bool AcadConformDialog::CheckTextStyles() {
  return CheckDrawingSettings(*this, m_tableNames, &NcadGfxVerifyTxtStylesInRespectToDb,
                              &NcadGfxFixTxtStylesInRespectToDb,
                              L"There are %d incorrect text styles in the current drawing.\r\nThe errors are listed "
                              L"below.\r\n\r\nDo you wish to fix these problems now?\r\n\r\n%s");
}

bool AcadConformDialog::CheckDimensionStyles() {
  return CheckDrawingSettings(*this, m_tableNames, &NcadGfxVerifyDimensionStylesInRespectToDb,
                              &NcadGfxFixDimStylesInRespectToDb,
                              L"There are %d incorrect dimension styles in the current drawing.\r\nThe errors are "
                              L"listed below.\r\n\r\n Do you wish to fix these problems now?\r\n\r\n%s");
}

bool AcadConformDialog::CheckLayers() {
  return CheckDrawingSettings(*this, m_tableNames, &NcadGfxVerifyLayersInRespectToDb, &NcadGfxFixLayersInRespectToDb,
                              L"The Layer Table in the current drawing has incorrect settings for %d layers.  \r\nThe "
                              L"errors are listed below.\r\n\r\n Do you wish to fix these problems now?\r\n\r\n%s");
}

bool AcadConformDialog::CheckMLeaderStyles() {
  return CheckDrawingSettings(*this, m_tableNames, &NcadGfxVerifyMleaderStylesInRespectToDb,
                              &NcadGfxFixMleaderStylesInRespectToDb,
                              L"There are %d incorrect mleader styles in the current drawing.\r\nThe errors are listed "
                              L"below.\r\n\r\n Do you wish to fix these problems now?\r\n\r\n%s");
}
