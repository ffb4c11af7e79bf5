#include "autocad/fte/fteoptionstabkeyins.h"

#include <cstring>
#include <filesystem>

#include "autocad/common/commands.h"
#include "autocad/common/programstate.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/fteoptionsdialog.h"
#include "autocad/fte/fteoptionspagepreview.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/feature.h"
#include "switchyard/cmhost.h"
#include "platform/win/pathresolve.h"

namespace {

using Tab = FTEOptionsTabKeyins;

constexpr int kKeyinPrecision = 10;

constexpr nw::ui::ControlTemplate kControls[] = {
    {Tab::kKeyinsEdit, L"Edit", L"", ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
     5, 5, 240, 200},
    {Tab::kRunButton, L"Button", L"RGARROWBMP|", BS_PUSHBUTTON | WS_TABSTOP, 250, 5, 15, 15},
    {Tab::kEditMappingsButton, L"Button", L"&Edit Command Mappings", BS_PUSHBUTTON | WS_TABSTOP, 5, 212, 120, 14},
    {Tab::kIconLabel, L"Static", L"Feature Icon :", 0, 5, 235, 50, 8},
    {Tab::kIconEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 58, 233, 180, 12},
    {Tab::kIconButton, L"Button", L"...", BS_PUSHBUTTON | WS_TABSTOP, 242, 233, 15, 12},
};
constexpr nw::ui::DialogTemplate kTemplate{Tab::kTemplateId, L"", WS_CHILD, 0, 0, 270, 270, kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, LinearFeaturePage<Tab>);

// The key-in text is committed while typing once the line being typed holds four characters.
bool TypedLineIsLongEnough(const CString& text) {
  const CString shortened = text.Left(text.GetLength() - 2);
  const int lastReturn = shortened.ReverseFind(L'\r');
  const int typed = lastReturn < 0 ? shortened.GetLength() : shortened.GetLength() - lastReturn - 1;
  return typed >= 2;
}

}  // namespace

BEGIN_MESSAGE_MAP(FTEOptionsTabKeyins, CDialog)
  ON_EN_CHANGE(FTEOptionsTabKeyins::kKeyinsEdit, &FTEOptionsTabKeyins::OnKeyinsChanged)
  ON_EN_KILLFOCUS(FTEOptionsTabKeyins::kKeyinsEdit, &FTEOptionsTabKeyins::OnKillFocusKeyins)
  ON_BN_CLICKED(FTEOptionsTabKeyins::kRunButton, &FTEOptionsTabKeyins::OnRunKeyins)
  ON_BN_CLICKED(FTEOptionsTabKeyins::kEditMappingsButton, &FTEOptionsTabKeyins::OnEditMappings)
  ON_EN_KILLFOCUS(FTEOptionsTabKeyins::kIconEdit, &FTEOptionsTabKeyins::OnKillFocusIcon)
  ON_BN_CLICKED(FTEOptionsTabKeyins::kIconButton, &FTEOptionsTabKeyins::OnPickIcon)
END_MESSAGE_MAP()

FTEOptionsTabKeyins::FTEOptionsTabKeyins() = default;

BOOL FTEOptionsTabKeyins::Create(CWnd* parent) { return CDialog::Create(kTemplate, parent); }

BOOL FTEOptionsTabKeyins::OnInitDialog() {
  CDialog::OnInitDialog();
  keyinsEdit_.SubclassDlgItem(kKeyinsEdit, this);
  runButton_.SubclassDlgItem(kRunButton, this);
  editMappingsButton_.SubclassDlgItem(kEditMappingsButton, this);
  iconEdit_.SubclassDlgItem(kIconEdit, this);
  return TRUE;
}

bool FTEOptionsTabKeyins::LoadFeature(Feature* feature) {
  feature_ = feature;
  if (feature == nullptr) return false;
  loading_ = true;
  keyins_ = feature->GetKeyinsDisplayText();
  keyinsEdit_.SetWindowText(keyins_.GetString());
  iconEdit_.SetWindowText(feature->IconName.GetString());
  loading_ = false;
  return true;
}

void FTEOptionsTabKeyins::OnKillFocusKeyins() {
  if (loading_) return;
  if (IsFeatureTableReadOnly(GlobalCommands.state)) {
    LoadFeature(feature_);
    return;
  }
  if (feature_ != nullptr) {
    feature_->IsBound = 1;
    feature_->Commands = &GlobalCommands;
  }
  std::wstring text;
  keyinsEdit_.GetWindowText(text);
  if (keyins_ == text.c_str()) return;
  const CString shown = keyins_;
  keyins_ = text.c_str();
  if (feature_ == nullptr) return;
  feature_->AddDraftCommand(CString(), false);
  // A line taken out of the text takes its setting with it; parsing alone would keep it set.
  feature_->DropSettingsOfRemovedLines(shown, keyins_);
  feature_->MapCommandKeyins(keyins_);
  feature_->ParseKeyins(true);
  feature_->UpdateKeyins(kKeyinPrecision, false);
  // The table now holds an edit: the editor asks about it at its close like any other.
  if (CWnd* parent = GetParent()) parent->PostMessage(AcadFTEOptionsDialog::kFeatureChanged, 1, 0);
}

void FTEOptionsTabKeyins::OnKeyinsChanged() {
  if (loading_) return;
  std::wstring text;
  keyinsEdit_.GetWindowText(text);
  if (TypedLineIsLongEnough(CString(text.c_str()))) OnKillFocusKeyins();
}

void FTEOptionsTabKeyins::OnRunKeyins() {
  if (feature_ != nullptr) feature_->RunKeyins();
}

void FTEOptionsTabKeyins::OnKillFocusIcon() {
  if (feature_ == nullptr || loading_) return;
  std::wstring text;
  iconEdit_.GetWindowText(text);
  if (feature_->IconName.CompareNoCase(text.c_str()) == 0) return;
  feature_->IconName = text.c_str();
  if (CWnd* parent = GetParent()) parent->PostMessage(AcadFTEOptionsDialog::kFeatureChanged, 1, 0);
}

void FTEOptionsTabKeyins::OnPickIcon() {
  if (CWnd* parent = GetParent()) parent->PostMessage(AcadFTEOptionsDialog::kPickIcon, 0, 0);
}

void FTEOptionsTabKeyins::OnEditMappings() {
  const auto& settings = nw::plugin::Plugin().settings;
  const std::filesystem::path library = nw::pathFromWide(settings.executableLocation) / nw::pathFromWide(kMappingEditorLibrary);
  const CString mappingFile(settings.commandsMappingLocation.c_str());
  const std::string mappingPath = nw::toUtf8(mappingFile.GetString());  // the ANSI code page
  const nw::switchyard::MappingEditorRun run =
      nw::switchyard::RunMappingEditor(library, mappingPath.c_str(), adsw_acadMainWnd());
  if (run == nw::switchyard::MappingEditorRun::kNotLoaded) {
    CString message;
    message.Format(L"ERROR: Missing a necessary application file:\n '%s'\n\nPlease ensure that Normwright has been "
                   L"installed correctly.",
                   nw::wideFromPath(library).c_str());
    MessageBoxW(adsw_acadMainWnd(), message.GetString(), L"Normwright", MB_OK);
    return;
  }
  if (run != nw::switchyard::MappingEditorRun::kRan) return;
  GlobalCommands.ReloadMapping(mappingFile);
  if (feature_ == nullptr) return;
  // Parsed again through the new mapping: only a change of what the key-ins set is an edit.
  const FeatureSymbology parsedBefore = feature_->Symbology;
  feature_->ParseKeyins(true);
  const bool changed = std::memcmp(&parsedBefore, &feature_->Symbology, sizeof parsedBefore) != 0;
  loading_ = true;
  keyins_ = feature_->GetKeyinsDisplayText();
  keyinsEdit_.SetWindowText(keyins_.GetString());
  loading_ = false;
  if (changed && editor != nullptr) editor->CurrentFeatureChanged();
}
