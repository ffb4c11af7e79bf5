// "Select Block" (template 4082): the modal dialog in which the user picks one block of a block
// library drawing.
//
// The caller names the library (SetLibrary: a name resolved through ResolveBlockLibraryPath, or
// a full path) and whether Browse may choose another; it may preset the scale members and, with
// showScale, show their controls. The list holds the library's blocks (names without "*"),
// headed by an entry named like the library's title with the description "Default Block" that
// stands for the whole drawing; a block without description reads "None". The filter keeps the
// rows whose name or description contains its text (without case). The highlighted row is
// shown live (AcadBlockPreviewGenerator) and becomes selectedBlock; OK takes the row chosen in
// the list, stores it as the dialog data "LastSelection" and sets library to the library box's
// entry; with no row chosen (a filter that hides every block) OK leaves the dialog open. A
// library that cannot be read lists the single row "No Blocks Found", which is not a block:
// choosing it leaves selectedBlock empty, as callers read "no choice". A fill preselects the row
// of the last selection when the library holds it.
// Main thread only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "autocad/blockpreview/blockpreviewgen.h"
#include "platform/cad/dbmain.h"
#include "platform/mfc/afx.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/gdibitmap.h"
#include "platform/ui/paintdc.h"

class AcadSelectBlockDlg;

// The preview area: painting it redraws the dialog's live preview.
class CPreviewWin : public CStatic {
 public:
  AcadSelectBlockDlg* dialog = nullptr;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// A push button that shows a bitmap centred under its text, white drawn transparent.
class CMyBitmapButton : public CButton {
 public:
  // Takes the installed bitmap of that number (the plug-in's "Icons" folder) and records its
  // header; FALSE when it cannot be loaded.
  BOOL LoadBitmap(UINT resourceId);
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  // The rectangle the bitmap is drawn into for a button rectangle (pushed: 2 pixels right and
  // down).
  RECT BitmapRect(const RECT& button, bool pushed) const;

  CBitmap bitmap;
  BITMAP header{};
};

class AcadSelectBlockDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4082;
  static constexpr int kLibraryBox = 4162, kBrowse = 4147, kGroup = 4204, kBlockList = 4161, kPreview = 4171;
  static constexpr int kStatus = 4205, kApplyScale = 4992, kUniformScale = 4991;
  static constexpr int kLabelX = 4988, kLabelY = 4989, kLabelZ = 4990, kScaleX = 4985, kScaleY = 4986, kScaleZ = 4987;
  static constexpr int kFilter = 4201, kClearFilter = 4203;
  static constexpr UINT kClearFilterBitmap = 4189;
  static constexpr int kMinimumWidth = 548, kMinimumHeight = 359;

  explicit AcadSelectBlockDlg(CWnd* parent = nullptr);
  ~AcadSelectBlockDlg() override;

  void SetLibrary(const CString& libraryNameOrPath, int allowBrowse);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  // Fills the list from a library text (see the header comment).
  void FillList(const CString& libraryText);
  void RunFilter();
  // The dialog's live preview.
  AcadBlockPreviewGenerator& Preview() { return *preview_; }

  CString selectedBlock;
  CString library;
  int allowBrowsing = 0;
  int showScale = 0;
  int applyScale = 0;
  int uniformScale = 0;
  double scaleX = 1.0, scaleY = 1.0, scaleZ = 1.0;

  // (name, description text) of every block of the current library, in list order.
  std::vector<std::pair<CString, CString>> blockRows;

 protected:
  afx_msg void OnBrowse();
  afx_msg void OnLibraryChange();
  afx_msg void OnBlockDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnBlockChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnClearFilter();
  afx_msg void OnFilterChange();
  afx_msg void OnUniformUpdate();
  afx_msg LRESULT OnAcadKeepFocus(WPARAM, LPARAM);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // Adds a row at its name-sorted place; its index.
  int AddRow(const CString& name, const CString& description);
  void SetStatus(std::size_t visible);
  void SelectRow(int row);
  void UniformUpdate();

  std::unique_ptr<AcadBlockPreviewGenerator> preview_;
  std::unique_ptr<AcDbDatabase> libraryDatabase_;
  bool listsBlocks_ = false;

  CComboBox libraryBox_;
  CButton browseButton_;
  CListCtrl blockList_;
  CPreviewWin previewWin_;
  CStatic statusLine_;
  CEdit filterEdit_;
  CMyBitmapButton clearFilterButton_;
  CButton applyScaleCheck_, uniformScaleCheck_;
  CEdit scaleEditX_, scaleEditY_, scaleEditZ_;
};
