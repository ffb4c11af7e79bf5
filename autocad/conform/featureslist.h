// CAcadFeaturesList (template 4930, "Features list"): a small modal picker that shows the
// feature tables its caller names as one tree (groups whose name holds "Tear off" left out, with
// their children) and returns the table, and the feature or group, the user selected.
//
// Use: construct, SetTableNames, DoModal. After IDOK, and while the dialog object lives (the
// tables and features belong to it), SelectedTable() is the table of the selected item and
// SelectedFeature() its feature, null for a table's own item or an item without a feature. The
// caller takes a feature with the group flag (0x8) or element class 99 as a group. Accept with
// nothing selected does nothing; Cancel leaves both null. The tables are loaded anew at every
// opening. Main thread only.
#pragma once

#include "autocad/tools/draftingtree.h"
#include "autocad/tools/featuretree.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/afxwin.h"

class CAcadFeaturesList : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4930;
  static constexpr int kTree = 4052;

  explicit CAcadFeaturesList(CWnd* parent = nullptr);

  // A copy of the names, in the order the tree shows them.
  void SetTableNames(const CStringList& names);

  FeatureTable* SelectedTable() const { return selectedTable_; }
  Feature* SelectedFeature() const { return selectedFeature_; }

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // Accept: see above.
  void OnOK() override;

 protected:
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  // The element-class picture of the item's feature, then of its descendants and siblings.
  void UpdateItemImages(HTREEITEM item);

  DraftingTree tree_;
  CFeatureTree features_;
  CStringList tableNames_{10};
  Feature* selectedFeature_ = nullptr;
  FeatureTable* selectedTable_ = nullptr;
};
