// CAcadReviewSuggestedDialog (template 4931, "Review Suggested Features"): a CAD manager reviews
// the features users have suggested (the rows with a Type of "Suggested_Features", see
// suggestedfeatures.h). Each suggestion is a checked or unchecked row naming its target table,
// its name and the user who suggested it: Accept ticks it, Postpone clears it, Reject deletes it
// after a question; its name and description can be edited and its Location moved with the
// features list.
//
// Nothing reaches the database before OK: OK adds every ticked suggestion to its target table
// (under the Location's group, else the table's root), exports each target table under a new
// version after asking, removes from the suggestion table the suggestions whose table was
// exported, writes the suggestion table back silently and drops it once no suggestion is left.
// Cancel discards rejections and edits. A suggestion whose target table cannot be loaded stays.
//
// Use: construct, SetTableNames (the session's tables, offered first as targets), DoModal. The
// dialog does its database work itself. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/afxcoll.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"
#include "qvslib/src/ftm/featuretable.h"

namespace nw::conform {

class CAcadReviewSuggestedDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4931;
  static constexpr int kSuggestionList = 4044;
  static constexpr int kSymbology = 4921;
  static constexpr int kName = 4922;
  static constexpr int kDescription = 4923;
  static constexpr int kLocation = 4924;
  static constexpr int kDrawing = 4925;
  static constexpr int kUserName = 4926;
  static constexpr int kBrowseLocation = 4927;
  static constexpr int kAccept = 4933;
  static constexpr int kPostpone = 4934;
  static constexpr int kReject = 4935;

  explicit CAcadReviewSuggestedDialog(CWnd* parent = nullptr);
  ~CAcadReviewSuggestedDialog() override;

  void SetTableNames(const CStringList& names);

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnAcceptSuggestion();
  afx_msg void OnPostponeReview();
  afx_msg void OnRejectSuggestion();
  afx_msg void OnToggleCheck(NMHDR* header, LRESULT* result);
  afx_msg void OnSelectionChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnNameChanged();
  afx_msg void OnDescriptionChanged();
  afx_msg void OnBrowseLocation();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void ShowSelected();
  int SelectedRow() const;
  Feature* SuggestionOfRow(int row) const;
  Feature* ParentOf(const Feature* feature) const;
  // The user row a suggestion was made under (above its drawing row); null when missing.
  Feature* UserOf(const Feature* suggestion) const;
  // Adds the ticked suggestions to their tables; the (suggestion Id, table name) pairs added.
  std::vector<std::pair<int, CString>> AddAcceptedSuggestions(std::vector<std::unique_ptr<FeatureTable>>& used);

  CListCtrl list_;
  std::wstring symbology_, name_, description_, location_, drawing_, userName_;
  CStringList tableNames_{10};
  std::unique_ptr<FeatureTable> suggestions_;
  bool loaded_ = false;
  bool filling_ = false;
};

}  // namespace nw::conform
