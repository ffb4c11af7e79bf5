// CAcadWatermarkInfo (template 221, "Watermark Status"): the modeless window that shows one
// watermark of the current space with its certification data and a description of what it
// certifies. It steps through the space's watermarks (listed once, when it opens), zooms to the
// shown one, shows more information, verifies it (the found checksum and the state are written
// into the watermark, no history), locks or unlocks it (login and 'Certify' needed), opens its
// file history and, while it is unlocked, changes its certification threshold (login and
// 'Certify' needed). "Ok" and the close box only hide it; the window deletes itself when it is
// destroyed. Handlers that touch the watermark lock the working drawing and close the
// watermark before they return; a button whose watermark cannot be opened (gone since it was
// shown) says so and fails the command. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "autocad/common/acadgfxplacements.h"
#include "autocad/scan/watermarkdata.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"

class AcDbDatabase;
class KnDbWatermark;

// "Ok", "Invalid", "File modified", "Conform Failed" for states 0 to 3; empty for others.
CString WatermarkStateText(int state);

// The description of what a watermark of the record's version certifies (CR LF lines); empty
// for a version other than 1 or 2 and later.
CString DescribeWatermark(const watermarkDataContainer& record);

class CAcadWatermarkInfo : public CDialog {
 public:
  static constexpr UINT kTemplateId = 221;
  static constexpr int kHiddenList = 4188;
  static constexpr int kTypeValue = 5297, kCellValue = 5298, kFileValue = 5299, kUserValue = 5300,
                       kDateValue = 5301, kExpiryValue = 5302, kComputerValue = 5303, kCheckedValue = 5304,
                       kFilesValue = 5305, kStatusValue = 5306, kLockValue = 5314;
  static constexpr int kDescription = 5307;
  static constexpr int kMoreInfo = 5309, kHistory = 5310, kVerify = 5311, kLock = 5312, kPrevious = 4621,
                       kNext = 4622, kZoom = 4904, kChangeLevel = 5325;

  explicit CAcadWatermarkInfo(CWnd* parent = nullptr);

  // Creates the window without a parent, shows it and fills it; false when it was not created.
  BOOL ShowModeless();
  void LoadSpaceWatermarks();
  void ShowWatermarkDetails();
  // Destroys the window, then this object.
  BOOL DestroyWindow() override;
  // A modeless window is closed for good by its buttons, not hidden: it owns itself.
  void OnOK() override;
  void OnCancel() override;

  AcDbObjectId shownWatermark;
  std::vector<MarkerCell> watermarks;
  std::vector<MarkerCell> markers;
  int position = -1;

 protected:
  afx_msg void OnPrevious();
  afx_msg void OnNext();
  afx_msg void OnZoom();
  afx_msg void OnLock();
  // Asks for a new certification threshold (login and 'Certify' needed) and rewrites the
  // watermark's texts with it.
  afx_msg void OnChangeLevel();
  afx_msg void OnMoreInfo();
  afx_msg void OnShowHistory();
  afx_msg void OnVerify();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void SetItemText(int id, const CString& text);
  void EnableItem(int id, bool enable);
  // Opens the neighbouring entry for read to see that it is there; the failure box otherwise.
  bool CanOpenEntry(int index);
  // Opens the shown watermark for write for a button. The window is modeless, so the watermark
  // may have gone since it was shown: then the command line says so and the command fails
  // ("Watermark not found.", or "Can not open watermark for writing !!!" when it is there).
  KnDbWatermark* OpenShownWatermark();
  // The opening lines of the More Info and Verify Status boxes.
  CString InformationHeader(const CString& fileName) const;
  // A locked watermark keeps its threshold; version 1 watermarks have none to change.
  static bool CanChangeLevel(const watermarkDataContainer& record);
  // Opens the shown watermark for write, lets `change` edit its record, then refreshes the
  // record's replacement texts, writes them into the placed watermark and closes it.
  void ChangeShownWatermark(AcDbDatabase* database, const std::function<void(watermarkDataContainer&)>& change);
};
