// CAcadReviewSuggestedDialog (template 4931, "Review Suggested Features"): the modal list of
// the features users have suggested (the rows with a type of the "Suggested_Features" table),
// offered to an administrator for review, together with the feature tables the session works
// with as the possible targets. This form lists the suggestions only; it does not yet move
// them into tables or remove them. Main thread only.
#pragma once

#include <vector>

#include "platform/mfc/afxcoll.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"

namespace nw::conform {

// The "Suggested_Features" table's count of suggestion rows; 0 when the statement cannot run.
int CountSuggestedFeatures();

class CAcadReviewSuggestedDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4931;
  static constexpr int kSuggestionList = 4932;
  static constexpr int kTargetTables = 4933;

  explicit CAcadReviewSuggestedDialog(CWnd* parent = nullptr);

  void SetTableNames(const CStringList& names);

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

 private:
  CListCtrl suggestions_;
  CListBox targets_;
  CStringList tableNames_{10};
};

}  // namespace nw::conform
