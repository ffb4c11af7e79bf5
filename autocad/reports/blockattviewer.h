// BlockAttReportViewerDlg (template 5492): one block attribute report's results as a page of
// the report viewer's palette set. Two overviews on two tabs: the attribute rows drawing by
// drawing ("Attributes Overview", list 5493) and the number of distinct references of each
// block drawing by drawing ("Block Count Overview", list 5508). The file filter (combo box
// 5494) narrows both; a double click lists the block reference(s) in the host's object display
// dialog; the options menu loads another output file into the page or exports both overviews to
// Excel (blockattexcel.cpp).
//
// Each viewer owns its own copy of the results. Every list row points at the record it shows
// (item data; 0 for a drawing's bold heading row), so the rows stay valid until the results are
// replaced, when the lists are filled again. Exceptions inside the handlers end the handler
// without a message. Main thread only.
#pragma once

#include <map>

#include "autocad/common/coloredlist.h"
#include "autocad/common/dialoglayout.h"
#include "autocad/reports/blockattrecords.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tabctrl.h"

// One block in one drawing of the results.
struct BlockCountRecord {
  CString fileName;  // from the block's first row
  CString blockName;
  int modelSpaceCount = 0;  // distinct references in the layout "Model" (any case)
  int paperSpaceCount = 0;  // distinct references in every other layout
  std::map<CString, CString> handles;  // each counted reference's handle to its layout
};

// Drawing path to block name to its record, both in exact order.
using BlockCounts = std::map<CString, std::map<CString, BlockCountRecord>>;

// The counts of the results: a reference counts once however many rows it has.
BlockCounts CountBlockReferences(const BlockAttReportData& data);

class BlockAttReportViewerDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5492;
  static constexpr int kAttributeList = 5493;
  static constexpr int kFileFilter = 5494;
  static constexpr int kSettingsEdit = 5497;
  static constexpr int kOutputEdit = 5499;
  static constexpr int kOptions = 5500;
  static constexpr int kExportToExcel = 5501;
  static constexpr int kDateEdit = 5503;
  static constexpr int kReportGroup = 5504;
  static constexpr UINT kOpenResults = 5506;
  static constexpr UINT kExportMenuItem = 5507;
  static constexpr int kBlockCountList = 5508;
  static constexpr int kTabs = 5509;
  static constexpr int kHint = 5512;
  static constexpr const wchar_t* kDialogName = L"Normwright::BlockAttReportViewerDlg";
  static constexpr const wchar_t* kWorkPathKey = L"BlockAttReportViewerDlg.WorkPath";
  static constexpr const wchar_t* kAllFilesText = L"All files in project";
  static constexpr const wchar_t* kMissingText = L"***MISSING***";

  BlockAttReportViewerDlg();

  // The report shown; the opener copies the results in before the window is made.
  BlockAttReportData data;

  // Shows the names, the date, the file filter and both lists without filter.
  void ShowReport();
  void BuildBlockCounts();
  void FillFileFilter();
  // An empty filter shows every drawing; otherwise the drawing whose path equals it ignoring case.
  void FillAttributeList(const CString& filter);
  void FillBlockCountList(const CString& filter);
  // The whole Excel export of both overviews (blockattexcel.cpp).
  void OnExportToExcel();

  const BlockCounts& blockCounts() const { return blockCounts_; }
  CColoredListCtrl& attributeList() { return attributeList_; }
  CColoredListCtrl& blockCountList() { return blockCountList_; }
  // The filter's text as the export writes it: "All files in project" for "*".
  CString FileFilterText() const;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnAttributeDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnBlockCountDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnFilterChanged();
  afx_msg void OnOptions();
  afx_msg void OnOpenResults();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowSelectedList();
  void SetUpList(CColoredListCtrl& list, CFont& font, std::initializer_list<std::pair<const wchar_t*, int>> columns,
                 int blockNameColumn);
  int AddHeadingRow(CColoredListCtrl& list, const CString& path);

  DialogLayout layout_;
  BlockCounts blockCounts_;
  CColoredListCtrl attributeList_;
  CColoredListCtrl blockCountList_;
  CTabCtrl tabs_;
  CComboBox fileFilter_;
  // The lists' and the hint's smaller fonts, living as long as the window.
  CFont attributeFont_;
  CFont blockCountFont_;
  CFont hintFont_;
};

// Asks for an output file ("Select Report File"), starting in the folder `dialogName` keeps as
// "BlockAttReportViewerDlg.WorkPath" and remembering the chosen one there, and reads it into
// `data`. False when the user cancelled, or, after the message "Error reading file %s.", when
// the file cannot be read or holds no report settings; the running command then fails with it.
bool AskAndReadBlockAttOutput(const wchar_t* dialogName, BlockAttReportData& data);

// Opens a viewer page for a copy of the results: a palette named after the output file (without
// folder) that owns the viewer, added to the report viewer's palette set and made active. The
// viewer, or null when the set or the page cannot be made.
BlockAttReportViewerDlg* OpenBlockAttReportViewer(const BlockAttReportData& data);
