// AcadFTEFindFeature (template 211): the searchable feature list that the feature table editor
// shows in the tree's place while its list view is on. It lists, in tree order, the rows of the
// editor's tree whose name holds the filter text (both upper-cased; an empty filter holds every
// name) and whose element class is ticked in the type filter; each row shows its class's icon and
// carries its feature's Id.
// Selecting exactly one row makes that feature the editor's current one; any other count hides
// the symbology panel. Enter and Escape never close it. Sized (to the tree's place), the list
// grows with it, the filter and the type filter widen and the clear button keeps to the right.
// Main thread only.
#pragma once

#include <vector>

#include "autocad/common/dialoglayout.h"
#include "autocad/common/multicombo.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/listctrl.h"

class AcadFTEDialog;
class FeatureTable;

class AcadFTEFindFeature : public CDialog {
 public:
  static constexpr UINT kTemplateId = 211;
  static constexpr int kList = 4446, kClearButton = 4200, kFilterEdit = 4445, kTypeFilter = 4245;
  static constexpr int kMaxFilterLength = 100;

  explicit AcadFTEFindFeature(AcadFTEDialog& editor);

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  void SetTable(FeatureTable* table) { table_ = table; }
  FeatureTable* GetTable() const { return table_; }
  // The list again from the editor's tree and the filter; then the row of the tree's first
  // selected item is selected.
  void Refresh();
  // The Id of the first selected row; -1 when none.
  int GetSelectedFeatureId() const;
  std::vector<int> GetSelectedFeatureIds() const;
  // Only the row of the Id selected (none when it is not listed).
  void SelectFeatureRow(int id);
  void SelectAllRows();
  CListCtrl& List() { return list_; }

 protected:
  afx_msg void OnFilterChanged();
  afx_msg void OnClear();
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  bool ClassIsTicked(int elementClass) const;
  // The row of the type filter that holds the class: its image in the list's image list.
  static int ClassImage(int elementClass);

  AcadFTEDialog& editor_;
  CListCtrl list_;
  CEdit filterEdit_;
  CMultiComboBox typeFilter_;
  CImageList classImages_;
  DialogLayout layout_;
  FeatureTable* table_ = nullptr;
  bool filling_ = false;
};
