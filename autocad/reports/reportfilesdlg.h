// The report files pages: ReportFilesDlg (template 4096), the "Files" page of the report
// settings palette, and ReportFilesPlusDlg (template 5481, "Select Files"), the modal files
// dialog of ReportSettingsPlusDlg. Both list and edit the drawings of the current report of the
// open-report registry; with the report's "External References" flag they list each drawing's
// xrefs below it (item data 1, drawn in red). ReportFilesPlusDlg in mode "BlockAttMode" edits a
// plain list of paths its caller hands over instead (no registry, no xrefs).
//
// Promises:
// - A path is added to the report, or to the plain list, only when no entry names the same
//   drawing yet (NameSameFile: a name that differs only in case and has a file of its own is
//   another drawing); only an added path adds a row and marks the report modified.
// - Xref rows cannot be removed on their own: removing one names it in a notice; removing its
//   drawing removes both.
// - The Plus dialog remembers the folder of the last added drawing in
//   "reportfilesplus_addfile.txt" of the client cache folder, written whole when it changes (a
//   disk that cannot take it keeps the folder remembered before, and a box says so; adding
//   goes on).
// - Enter does nothing. Main thread only.
#pragma once

#include <set>
#include <vector>

#include "autocad/reports/deletekeycontrol.h"
#include "platform/mfc/afxstr.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"

class ReportSettingsBase;

// A list view whose rows with item data above 0 are drawn in red.
class CCustomListCtrl : public CListCtrl {
 public:
  static constexpr COLORREF kXrefColour = 0x0000FF;
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);

 protected:
  DECLARE_MESSAGE_MAP()
};

// The drawing list of the files pages: the Delete key removes the selected drawings.
class CFileListCtrl : public DeleteKeyCommandControl<CCustomListCtrl> {};

// The xref paths of a drawing read from its file, else from its open document; false when
// neither could be read.
bool CollectDrawingXrefs(const CString& path, std::set<CString>& xrefs, bool fileOnly);

class ReportFilesBase : public CDialog {
 public:
  static constexpr int kXrefCheck = 4206, kList = 4176, kAdd = 4208, kRemove = 4154;
  static constexpr int kDrawingRow = 0, kXrefRow = 1;

  ReportFilesBase(const nw::ui::DialogTemplate& dialogTemplate, CWnd* parent);

  // The settings dialog through which changes mark the report modified.
  ReportSettingsBase* settings = nullptr;

  // Enables the list, both buttons and the check box and keeps the flag.
  void EnableControls(bool enable);
  // Shows the current report's files when the page has started and the path is not empty.
  void ShowReportFiles(const CString& reportPath);
  // Fills the list from the current report (drawing rows in map order, their xrefs below).
  void FillFromReport();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override {}

  afx_msg void OnAdd();
  afx_msg void OnRemove();
  afx_msg void OnXrefsToggled();
  afx_msg void OnSize(UINT type, int cx, int cy);

  CFileListCtrl& list() { return list_; }

 protected:
  virtual const wchar_t* ClassName() const = 0;
  // The folder the Add picker starts in.
  virtual CString AddStartFolder() const = 0;
  // Called for each added drawing before it is added (the Plus dialog remembers its folder).
  virtual void OnDrawingAdded(const CString&) {}
  // The plain-file-list mode of the Plus dialog takes over filling, adding and removing.
  virtual bool PlainListMode() const { return false; }
  virtual void FillPlainList() {}
  virtual void AddToPlainList() {}
  virtual void RemoveFromPlainList() {}

  int InsertRow(int index, const CString& path, int kind);
  void MarkModified();
  DECLARE_MESSAGE_MAP()

  CFileListCtrl list_;
  bool enabled_ = false;

 private:
  bool initialised_ = false;
  int lastWidth_ = 0, lastHeight_ = 0;
};

class ReportFilesDlg : public ReportFilesBase {
 public:
  static constexpr UINT kTemplateId = 4096;
  explicit ReportFilesDlg(CWnd* parent = nullptr);

 protected:
  const wchar_t* ClassName() const override { return L"ReportFilesDlg"; }
  CString AddStartFolder() const override;
};

class ReportFilesPlusDlg : public ReportFilesBase {
 public:
  static constexpr UINT kTemplateId = 5481;
  static constexpr const wchar_t* kClassicMode = L"ClassicReport";
  static constexpr const wchar_t* kPlainListMode = L"BlockAttMode";
  static constexpr const wchar_t* kFolderMemoryFile = L"reportfilesplus_addfile.txt";
  explicit ReportFilesPlusDlg(CWnd* parent = nullptr);

  CString modeText = kClassicMode;
  std::vector<CString> paths;  // the plain file list
  CString presetFolder;

  // The process-wide last folder of the plain file list.
  static CString& LastPlainListFolder();
  // The folder memory file's path.
  static CString FolderMemoryPath();

 protected:
  const wchar_t* ClassName() const override { return L"ReportFilesPlusDlg"; }
  CString AddStartFolder() const override;
  void OnDrawingAdded(const CString& path) override;
  bool PlainListMode() const override { return modeText == kPlainListMode; }
  void FillPlainList() override;
  void AddToPlainList() override;
  void RemoveFromPlainList() override;
};

// The current drawing's folder (the full document name up to its last separator), or empty
// when there is none or it is a relative one.
CString CurrentDrawingFolder();
