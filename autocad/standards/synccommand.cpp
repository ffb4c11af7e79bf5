#include "autocad/standards/synccommand.h"

#include <array>
#include <memory>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/main/commandchecks.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/standards/templatecompare.h"
#include "autocad/standards/templatefix.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/richedit.h"
#include "platform/win/shellfolders.h"
#include "qvslib/src/base/filepaths.h"

namespace {

struct SyncKind {
  const wchar_t* heading;
  TemplateCompareFunction compare;
  TemplateFixFunction fix;
};

constexpr std::array kKinds = {
    SyncKind{L"Linetypes", &NcadGfxCompareLinetypesWithTemplate, &NcadGfxSyncLinetypesFromTemplate},
    SyncKind{L"Layers", &NcadGfxCompareLayersWithTemplate, &NcadGfxSyncLayersFromTemplate},
    SyncKind{L"Text Styles", &NcadGfxCompareTextStylesWithTemplate, &NcadGfxSyncTextStylesFromTemplate},
    SyncKind{L"Dimension Styles", &NcadGfxCompareDimStylesWithTemplate, &NcadGfxSyncDimStylesFromTemplate},
    SyncKind{L"MLeader styles", &NcadGfxCompareMLeaderStylesWithTemplate, &NcadGfxSyncMLeaderStylesFromTemplate},
};

constexpr int kFileDialogFlags = 8;
constexpr COLORREF kRed = 255;

std::unique_ptr<RichTextRun> boldRun(int start, int end, COLORREF color, int height) {
  auto run = std::make_unique<RichTextRun>();
  run->start = start;
  run->end = end;
  run->mask = CFM_BOLD | CFM_COLOR | (height > 0 ? CFM_SIZE : 0);
  run->color = color;
  run->effects = CFE_BOLD | CFE_AUTOBACKCOLOR;
  run->height = height;
  return run;
}

// The report text ("\n" line ends, so positions are character counts) and its runs.
class SyncReport {
 public:
  void add(const CString& text) { text_ += text; }
  void addBold(const CString& text, COLORREF color, int height) {
    const int start = text_.GetLength();
    text_ += text;
    runs_.push_back(boldRun(start, text_.GetLength(), color, height));
  }
  void addNames(const wchar_t* title, const std::vector<CString>& names) {
    add(title);
    for (std::size_t i = 0; i < names.size(); ++i) text_.AppendFormat(L"\t%d.%s\n", static_cast<int>(i + 1), names[i].GetString());
  }
  int ask(bool anything) {
    AcadMultiLineRichEditYesNoDlg dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.title = L"Linetypes/Layers/Styles synchronization with template file";
    dialog.text = text_;
    dialog.runs = std::move(runs_);
    dialog.okOnly = !anything;
    if (anything) dialog.question = L"Do you want to create/fix missing linetypes/layers/styles ?";
    return static_cast<int>(dialog.DoModal());
  }

 private:
  CString text_;
  std::vector<std::unique_ptr<RichTextRun>> runs_;
};

CString pickTemplateFile() {
  wchar_t documents[MAX_PATH] = L"";
  SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, documents);
  resbuf* chosen = nullptr;
  if (acedGetFileNavDialog(L"Select synhronize source file ...", documents, L"dwg;dwt", L"DictFileImportDir",
                           kFileDialogFlags, &chosen) != RTNORM)
    return CString();
  const CString path = chosen != nullptr && chosen->restype == RTSTR && chosen->resval.rstring != nullptr
                           ? CString(chosen->resval.rstring)
                           : CString();
  acutRelRb(chosen);
  return path;
}

CString fileLine(const wchar_t* label, const CString& path) {
  return CString(label) + GetPathFileName(path) + L"(full path : " + path + L")\n";
}

// Creates and fixes every kind; the failures' texts, empty when every kind was written.
CString fixAll(AcDbDatabase* current, AcDbDatabase* templateDrawing,
               const std::array<std::vector<CString>, kKinds.size()>& names) {
  CString failures;
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    // A kind with nothing to write cannot have failed to write it.
    if (kKinds[i].fix(current, templateDrawing, names[i]) != 0 || names[i].empty()) continue;
    CString reason = NcadGfxGetLastError();
    if (reason.IsEmpty()) reason = L"Some entries could not be written.\r\n";
    failures += CString(kKinds[i].heading) + L": " + reason;
  }
  return failures;
}

}  // namespace

void CmdSyncWithFile() {
  try {
    // Without a drawing there is nothing to bring in line with the template.
    if (!nw::plugin::RequireDrawing()) return;
    const CString templatePath = pickTemplateFile();
    if (templatePath.IsEmpty()) return;
    Acad::ErrorStatus status = Acad::eOk;
    std::unique_ptr<AcDbDatabase> templateDrawing =
        acadgfx::ReadSideDatabase(templatePath, AcDbDatabase::kForReadAndWriteNoShare, status);
    if (!templateDrawing) {
      // Nothing was compared: the command did not do its work.
      const CString message = L"Can not read the template file " + templatePath + L".";
      acutPrintf(L"\n%ls\n", message.GetString());
      nw::ed::commandProcessor().noteFailed(message.GetString());
      return;
    }
    AcDbDatabase* current = acdbHostApplicationServices()->workingDatabase();
    const CString currentPath = AcadGfxGetDatabaseFileName(current);
    if (current == nullptr || currentPath.IsEmpty()) return;

    SyncReport report;
    report.addBold(fileLine(L"Current  file : ", currentPath), 0, 0);
    report.addBold(fileLine(L"Template file : ", templatePath) + L"\n", 0, 0);
    report.addBold(L"Results of comparison\n\n", 0, 220);
    std::array<std::vector<CString>, kKinds.size()> toFix;
    std::size_t total = 0;
    CString uncompared;
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
      std::vector<CString> missing;
      std::vector<CString> differing;
      const bool compared = kKinds[i].compare(current, templateDrawing.get(), missing, differing) != 0;
      report.addBold(CString(kKinds[i].heading) + L"\n", kRed, 180);
      if (!compared) {
        // A kind that could not be compared is no match: the report says so and the command fails.
        const CString reason = NcadGfxGetLastError();
        report.add(L"\tNot compared : " + reason + L"\n");
        uncompared += (uncompared.IsEmpty() ? L"" : L" ") + CString(kKinds[i].heading) + L": " + CString(reason).Trim();
        continue;
      }
      report.addNames(L"\tMissing : \n", missing);
      report.addNames(L"\n\tDifferent : \n", differing);
      report.add(L"\n");
      total += missing.size() + differing.size();
      toFix[i] = missing;
      toFix[i].insert(toFix[i].end(), differing.begin(), differing.end());
    }
    if (!uncompared.IsEmpty()) nw::ed::commandProcessor().noteFailed(uncompared.GetString());
    // The dialog answers 1 for Yes.
    if (report.ask(total > 0) != 1 || total == 0) return;
    const CString failures = fixAll(current, templateDrawing.get(), toFix);
    if (failures.IsEmpty())
      MessageBoxW(adsw_acadMainWnd(), L"Synchronization completed successfully.", L"Normwright",
                  MB_OK | MB_ICONINFORMATION);
    else
      MessageBoxW(adsw_acadMainWnd(), (L"Synchronization completed with errors:\r\n" + failures).GetString(),
                  L"Normwright", MB_OK | MB_ICONWARNING);
  } catch (...) {
    NoteCommandException(L"The synchronization with the template");
  }
}
