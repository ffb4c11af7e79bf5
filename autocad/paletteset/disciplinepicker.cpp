#include "autocad/paletteset/disciplinepicker.h"

#include <memory>
#include <string>

#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxpalettes.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/common/layerfilters.h"
#include "autocad/main/menusandtoolbars.h"
#include "autocad/paletteset/layerfilterpalette.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/mfc/afxfile.h"
#include "platform/ui/msgbox.h"
#include "platform/win/codepage.h"
#include "qvslib/src/base/serverfile.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/base/xmldocument.h"

DisciplinePickerConfig GlobalDisciplinePickerConfig;

namespace {

void ShowError(const wchar_t* text) { MessageBoxW(adsw_acadMainWnd(), text, L"Normwright", MB_OK | MB_ICONERROR); }

// The element's first text as stored (references not decoded), widened from the ANSI code page.
CString StoredText(const XmlElement* element) {
  if (element == nullptr) return CString();
  const XmlContent* content = element->GetContents()[0];
  return content == nullptr ? CString() : CString(nw::fromAnsi(content->GetValue(true)).c_str());
}

CString ChildText(XmlElement& parent, const char* name) { return StoredText(parent.FindElement(name)); }

Discipline ReadDiscipline(XmlElement& element) {
  Discipline discipline;
  discipline.name = ChildText(element, "name");
  discipline.profile = ChildText(element, "profile");
  discipline.workspace = ChildText(element, "workspace");
  discipline.toolPaletteGroup = ChildText(element, "toolpalettegroup");
  discipline.layerKeywords = ParseLayerKeywords(ChildText(element, "layerkeywords"));
  return discipline;
}

// Only the template's filters that concern the discipline's layers go across.
void CopyLayerFilters(AcDbDatabase* source, const Discipline& discipline) {
  acutPrintf(L"Coping layer filters from template file ...\r\n");
  int counter = 0;
  LayerFilterItemList items = AcadGfxGetLayerFilters(&counter, source);
  const LayerList layers = AcadGfxGetLayersContaining(source, discipline.layerKeywords);
  AcadGfxPruneLayerFilterItems(&counter, items, layers);
  LinkLayerFilterItemParents(&counter, items);
  LayerFilterCopyCounts counts;
  AcadGfxWriteLayerFilterItems(&counter, acdbHostApplicationServices()->workingDatabase(), items, true, counts);
  acutPrintf(L"%d layer filters(s) copied, %d layer filter(s) overwritten ...\r\n", counts.created,
             counts.overwritten);
}

}  // namespace

std::vector<CString> ParseLayerKeywords(const CString& text) {
  std::vector<CString> keywords;
  std::vector<CString> pieces;
  if (SplitAtSeparator(text, L";", pieces) == 0) {
    if (!text.IsEmpty()) keywords.push_back(text);
    return keywords;
  }
  for (CString& piece : pieces) {
    piece.Trim();
    if (!piece.IsEmpty()) keywords.push_back(piece);
  }
  return keywords;
}

int DisciplinePickerConfig::Load() {
  try {
    const CString path = ServerFolder() + L"\\config\\DisciplinePicker.cfg";
    {
      // A configuration kept write-protected on the server is still read.
      CFile probe;
      if (!probe.Open(path, CFile::modeRead)) return 0;
    }
    XmlDocument document(std::wstring(path.GetString()));
    XmlElement* root = document.GetRootElement();
    if (document.GetError() != XmlDocument::kLoaded || root == nullptr) return 0;
    disciplines.clear();
    if (XmlElement* file = root->FindElement("disciplinelayersfile")) layersFile = StoredText(file);
    if (XmlElement* list = root->FindElement("disciplines"))
      for (const auto& element : list->GetChildren()) disciplines.push_back(ReadDiscipline(*element));
    return 1;
  } catch (...) {
    return 0;
  }
}

void DisciplinePickerConfig::SwitchDiscipline(int index) {
  if (index < 0 || index >= static_cast<int>(disciplines.size())) return;
  // A copy: refreshing the palettes below reloads the list.
  const Discipline discipline = disciplines[static_cast<size_t>(index)];
  try {
    acutPrintf(L"\r\nSwitching to discipline %s ...\r\n", discipline.name.GetString());
    auto source = std::make_unique<AcDbDatabase>(false, true);
    if (source->readDwgFile(layersFile.GetString(), AcDbDatabase::kForReadAndReadShare) != Acad::eOk) {
      // The switch asked for is not made: the command or idle step that carried it out fails.
      NoteCommandRefusalInBox(adsw_acadMainWnd(), L"Can not read discipline template file.", MB_OK | MB_ICONERROR);
      return;
    }
    acutPrintf(L"Coping layer from template file ...\r\n");
    LayerCopyCounts counts;
    if (!AcadGfxCopyLayers(source.get(), acdbHostApplicationServices()->workingDatabase(), discipline.layerKeywords,
                           &counts)) {
      NoteCommandRefusalInBox(adsw_acadMainWnd(), L"Error during file copy operation.", MB_OK | MB_ICONERROR);
      return;
    }
    acutPrintf(L"%d layers(s) copied, %d layers overwritten ...\r\n", static_cast<int>(counts.created),
               static_cast<int>(counts.overwritten));
    CopyLayerFilters(source.get(), discipline);
    source.reset();
    // A setting the discipline leaves empty stays as the drafter has it; one the host cannot make
    // current is named once the rest is switched, and the switch fails.
    CString notSwitched;
    const auto switchTo = [&notSwitched](const wchar_t* line, const wchar_t* what, const CString& name,
                                         bool (*makeCurrent)(CString)) {
      if (name.IsEmpty()) return;
      acutPrintf(line, name.GetString());
      if (makeCurrent(name)) return;
      if (!notSwitched.IsEmpty()) notSwitched += L", ";
      notSwitched += CString(what) + L" \"" + name + L"\"";
    };
    switchTo(L"Switching to profile %s ...\r\n", L"profile", discipline.profile, AcadGfxSetCurrentProfile);
    switchTo(L"\r\nSwitching to workspace %s ...\r\n", L"workspace", discipline.workspace, AcadGfxSetCurrentWorkspace);
    switchTo(L"Switching to tool palette group %s ...\r\n", L"tool palette group", discipline.toolPaletteGroup,
             AcadGfxSetActiveToolPaletteGroup);
    RefreshLayerFilterPalettes();
    GlobalCommands.SendCommandString(L"(command \"_qvsreloadmenu\"  )\n");
    if (!notSwitched.IsEmpty())
      NoteCommandRefusal((L"Discipline " + discipline.name + L": could not switch to " + notSwitched + L".").GetString());
  } catch (...) {
  }
}

bool BuildDisciplineMenu(const DisciplinePickerConfig& config) {
  try {
    if (AcadGfxPopupMenuExists(kDisciplinePopup)) {
      AcadGfxInsertPopupMenuInMenuBar(kDisciplinePopup);
      return true;
    }
    for (size_t i = 0; i < config.disciplines.size(); ++i) {
      std::wstring macro = L"(command \"_qvsswitchdiscipline\" \"" + std::to_wstring(i) + L"\")";
      // Disciplines that share a name still switch by their own index.
      AcadGfxAddPopupMenuItem(kDisciplinePopup, config.disciplines[i].name.GetString(), macro, true);
    }
    return true;
  } catch (...) {
    ShowError(L"Error creating menus and toolbars");
    return false;
  }
}

void ReloadDisciplineMenu() {
  if (GlobalLayerFilterPaletteSet != nullptr) BuildDisciplineMenu(GlobalDisciplinePickerConfig);
}

void DisciplinePickerProfileChanged(DisciplinePickerConfig&) {}
