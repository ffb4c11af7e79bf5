// CAcadSuggestFeatureDialog (template 4920, "Suggest Feature"): a drafter proposes a new feature
// from the current unmatched symbology group of the Conform dialog. "Add Feature" puts the
// suggestion (and the user, drawing and location rows it needs) into the loaded
// "Suggested_Features" table; the rows reach the database when the Conform dialog exports that
// table at its end. The target Location is picked with the features list among the caller's
// tables. No field is checked: empty texts are stored as they are.
//
// Use: construct; SetTableNames, SetSymbologyRecord, SetCommands, SetDrawing, SetSuggestionTable
// (the caller's holder, empty before the first suggestion: the dialog makes the table there,
// read from the database when it holds one; the dialog writes nothing to the database); DoModal.
// After IDOK AddedRows() counts the rows added. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/mfc/afxcoll.h"
#include "platform/ui/afxwin.h"
#include "qvslib/src/ftm/featuretable.h"

class ICommands;

class CAcadSuggestFeatureDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4920;
  static constexpr int kSymbology = 4921;
  static constexpr int kName = 4922;
  static constexpr int kDescription = 4923;
  static constexpr int kLocation = 4924;
  static constexpr int kDrawing = 4925;
  static constexpr int kUserName = 4926;
  static constexpr int kBrowseLocation = 4927;

  explicit CAcadSuggestFeatureDialog(CWnd* parent = nullptr);

  void SetTableNames(const CStringList& names);
  // The unmatched group's record; the dialog writes the block library into it for blocks.
  void SetSymbologyRecord(SymbologyRecord* record) { record_ = record; }
  void SetCommands(ICommands* commands) { commands_ = commands; }
  void SetDrawing(const CString& drawing) { drawing_ = drawing.str(); }
  void SetSuggestionTable(std::unique_ptr<FeatureTable>& table) { table_ = &table; }
  int AddedRows() const { return added_; }

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // Add Feature.
  void OnOK() override;

 protected:
  afx_msg void OnBrowseLocation();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  std::wstring symbology_, name_, description_, location_, drawing_, userName_;
  CStringList tableNames_{10};
  SymbologyRecord* record_ = nullptr;
  ICommands* commands_ = nullptr;
  std::unique_ptr<FeatureTable>* table_ = nullptr;
  int added_ = 0;
};
