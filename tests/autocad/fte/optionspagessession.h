// The session the option pages' tests run in: the editor's session (a new drawing, the SQLite
// standard, a user who may edit feature tables), an options dialog made on its own and a
// stand-in for the editor that counts the changes the pages report.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "autocad/common/commands.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/fteoptionsdialog.h"
#include "autocad/fte/fteoptionstabkeyins.h"
#include "autocad/fte/fteoptionstabproperties.h"
#include "autocad/fte/fteoptionstabranges.h"
#include "autocad/fte/fteoptionstabspec.h"
#include "autocad/common/userprofile.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"
#include "tests/autocad/fte/editorsession.h"

// Stands where the editor stands: gives the current feature and counts the changes told.
class CountingEditor : public IFTE {
 public:
  Feature* GetCurrentFeature() override { return feature; }
  void CurrentFeatureChanged() override { ++changes; }

  Feature* feature = nullptr;
  int changes = 0;
};

class OptionsPages : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    GlobalCommands.state.userProfile.privileges = kPrivilegeEditFeatureTables;
    options_ = std::make_unique<AcadFTEOptionsDialog>();
    ASSERT_TRUE(options_->CreateModeless(nullptr));
    options_->SetEditor(&editor_);
    options_->ShowWindow(SW_SHOW);
    pane_ = options_.get();
  }
  void TearDown() override {
    pane_ = nullptr;
    options_.reset();
    GlobalCommands.state.sessionReadOnly = 0;
    GlobalCommands.state.userProfile.privileges = 0;
    EditorSession::TearDown();
  }

  // A feature of the element class, bound to the host's commands.
  static std::unique_ptr<Feature> MakeFeature(int elementClass, const CString& command = {}) {
    auto feature = std::make_unique<Feature>();
    feature->Id = 7;
    feature->Name = L"Sample";
    feature->Symbology.iElementClass = elementClass;
    SetText(feature->Symbology.cDraftCommandA, command.GetString());
    feature->Commands = &GlobalCommands;
    feature->IsBound = 1;
    return feature;
  }
  // Makes the feature current and shows it in every page.
  void Show(Feature& feature) {
    editor_.feature = &feature;
    pane_->ShowCurrentFeature(true);
  }
  static void Pump() { nw::ui::runIdleUntilQuiet(); }
  static CWnd& Control(CWnd& page, int id) {
    CWnd* control = page.GetDlgItem(id);
    EXPECT_NE(control, nullptr) << id;
    return *control;
  }
  static std::wstring Text(CWnd& page, int id) {
    std::wstring text;
    Control(page, id).GetWindowText(text);
    return text;
  }
  // Shown by the page (the page itself may be behind another tab).
  static bool Visible(CWnd& page, int id) { return (Control(page, id).GetStyle() & WS_VISIBLE) != 0; }
  static bool Enabled(CWnd& page, int id) { return Control(page, id).IsWindowEnabled() != FALSE; }
  static bool Checked(CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }
  // Types the text into the control and leaves it, as the user would.
  void Enter(CWnd& page, int id, const std::wstring& text) {
    Control(page, id).SetFocus();
    Control(page, id).userSetText(text);
    Control(*pane_, AcadFTEOptionsDialog::kTabControl).SetFocus();
    Pump();
  }
  void Click(CWnd& page, int id) {
    Control(page, id).userClick({}, {}, false);
    Pump();
  }
  void Select(CWnd& page, int id, int index) {
    Control(page, id).userSelect({nw::ui::ItemRef::byIndex(index)});
    Pump();
  }
  void SelectText(CWnd& page, int id, const std::wstring& text) {
    Control(page, id).userSelect({nw::ui::ItemRef::byText(text)});
    Pump();
  }
  static std::wstring SelectedText(CWnd& page, int id) {
    auto& list = dynamic_cast<CComboBox&>(Control(page, id));
    std::wstring text;
    if (list.GetCurSel() >= 0) list.GetLBText(list.GetCurSel(), text);
    return text;
  }

  FTEOptionsTabSpec& Spec() { return *pane_->GetSpecTab(); }
  FTEOptionsTabKeyins& Keyins() { return *pane_->GetKeyinsTab(); }
  FTEOptionsTabRanges& Ranges() { return *pane_->GetRangesTab(); }
  FTEOptionsTabProperties& Properties() { return *pane_->GetPropertiesTab(); }

  CountingEditor editor_;
  std::unique_ptr<AcadFTEOptionsDialog> options_;
  // The options dialog the helpers act on: the one made here, or an editor's.
  AcadFTEOptionsDialog* pane_ = nullptr;
};
