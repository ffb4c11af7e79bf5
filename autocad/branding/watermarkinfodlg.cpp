/*
 * Runs a modeless window that shows one watermark of the current space at a time and lets the user
 * step to another, zoom, verify, lock or change its level. LoadSpaceWatermarks fills the lists,
 * and position and shownWatermark together mark the entry on show. The watermark is opened again
 * by its id when an action needs it, because the drawing can change while the window is up. Lock
 * and level changes go through ChangeShownWatermark, which edits a copy of the record and writes
 * it back. The object deletes itself together with its window.
 */
#include "autocad/branding/watermarkinfodlg.h"

#include "autocad/branding/certblocktexts.h"
#include "autocad/branding/certprivileges.h"
#include "autocad/branding/drawingchecksums.h"
#include "autocad/branding/watermarkcertleveldlg.h"
#include "autocad/branding/watermarkhistorydlg.h"
#include "autocad/branding/watermarklock.h"
#include "autocad/branding/watermarkverify.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/acadgfxxrefs.h"
#include "autocad/common/certhistory.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/taggedtext.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/ui/acui.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"

namespace {

using Info = CAcadWatermarkInfo;

constexpr DWORD kLabel = SS_RIGHT;
constexpr DWORD kValue = SS_LEFT;
constexpr DWORD kButton = BS_DEFPUSHBUTTON | WS_TABSTOP;

// The labels carry plain numbers because the code does not address them. The empty value fields
// have named ids, through which ShowWatermarkDetails fills them.
constexpr nw::ui::ControlTemplate kControls[] = {
    {Info::kHiddenList, L"SysListView32", L"", LVS_REPORT | WS_BORDER, 4, 4, 30, 30},
    {5287, L"Static", L"Watermark Type:", kLabel, 57, 8, 72, 8},
    {5288, L"Static", L"Watermark Cell:", kLabel, 57, 20, 72, 8},
    {5289, L"Static", L"File Info:", kLabel, 57, 32, 72, 8},
    {5290, L"Static", L"Stamped by User:", kLabel, 57, 44, 72, 8},
    {5291, L"Static", L"Date Stamped:", kLabel, 57, 56, 72, 8},
    {5292, L"Static", L"Expiry Date:", kLabel, 57, 68, 72, 8},
    {5293, L"Static", L"Computer Name:", kLabel, 57, 80, 72, 8},
    {5294, L"Static", L"Total Elements Verified:", kLabel, 37, 92, 92, 8},
    {5295, L"Static", L"Number of Files:", kLabel, 57, 104, 72, 8},
    {5296, L"Static", L"Watermark Status:", kLabel, 57, 116, 72, 8},
    {5313, L"Static", L"Lock Status:", kLabel, 57, 128, 72, 8},
    {Info::kTypeValue, L"Static", L"", kValue, 133, 8, 173, 8},
    {Info::kCellValue, L"Static", L"", kValue, 133, 20, 173, 8},
    {Info::kFileValue, L"Static", L"", kValue, 133, 32, 173, 8},
    {Info::kUserValue, L"Static", L"", kValue, 133, 44, 173, 8},
    {Info::kDateValue, L"Static", L"", kValue, 133, 56, 173, 8},
    {Info::kExpiryValue, L"Static", L"", kValue, 133, 68, 173, 8},
    {Info::kComputerValue, L"Static", L"", kValue, 133, 80, 173, 8},
    {Info::kCheckedValue, L"Static", L"", kValue, 133, 92, 173, 8},
    {Info::kFilesValue, L"Static", L"", kValue, 133, 104, 173, 8},
    {Info::kStatusValue, L"Static", L"", kValue, 133, 116, 173, 8},
    {Info::kLockValue, L"Static", L"", kValue, 133, 128, 173, 8},
    {Info::kDescription, L"Edit", L"", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, 10,
     142, 308, 130},
    {IDOK, L"Button", L"Ok", kButton, 4, 282, 80, 14},
    {Info::kMoreInfo, L"Button", L"More Info", kButton, 88, 282, 80, 14},
    {Info::kHistory, L"Button", L"Show File History", kButton, 172, 282, 80, 14},
    {Info::kVerify, L"Button", L"Verify Status", kButton, 256, 282, 80, 14},
    {Info::kPrevious, L"Button", L"Previous", kButton, 4, 312, 52, 14},
    {Info::kNext, L"Button", L"Next", kButton, 60, 312, 52, 14},
    {Info::kZoom, L"Button", L"Zoom", kButton, 115, 312, 52, 14},
    {Info::kChangeLevel, L"Button", L"Change Certify Level", kButton, 172, 312, 80, 14},
    {Info::kLock, L"Button", L"Lock", kButton, 256, 312, 80, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Info::kTemplateId, L"Watermark Status",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                           0,
                                           0,
                                           338,
                                           330,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

// Asked before locking; OnLock has a shorter question for unlocking.
constexpr wchar_t kLockQuestion[] =
    L"After locking, watermark conformance level will not be updated.\r\n"
    L"However, watermark validation(i.e. comparison of \r\n"
    L"actual file checksum with watermark checksum)\r\n"
    L"will be evalueted whenever file is opened.\r\n\r\n"
    L"Watermark validation will also be perfomed\r\n"
    L"on user request by 'watermark' command with 've' switch.\r\n\r\n"
    L"Are you sure that you want to lock watermark ?\r\n\r\n";

// Handlers ask for the drawing again instead of keeping the pointer, because the user can switch
// drawings while the modeless window is open. LoadSpaceWatermarks and OnMoreInfo also allow for
// null.
AcDbDatabase* WorkingDrawing() { return acdbHostApplicationServices()->workingDatabase(); }

// The format must hold exactly five %u conversions, which take words 0 to 4 in order. The compiler
// cannot check a format passed in like this, and a different conversion would read the wrong
// arguments.
CString Formatted(const wchar_t* format, const ChecksumWords& words) {
  CString text;
  text.Format(format, words[0], words[1], words[2], words[3], words[4]);
  return text;
}

// The datatable field is a comma-separated list: "Layers,Styles" gives the lines "Layers." and
// "Styles." below the heading.
CString DictionaryLines(const watermarkDataContainer& record) {
  CString text = L"This watermark was certified against following dictionaries.\r\n";
  std::vector<CString> items;
  SplitString(record.datatable, L",", items);
  for (const CString& item : items) text += item + L".\r\n";
  return text;
}

// An empty exclusion list gives an empty text, even if criteria were recorded. Otherwise the
// criteria line comes first, then the header, then the list: criteria "A-*" and list "A-TEXT" give
// "Exclude layer criteria:A-*", the header and "A-TEXT". The criteriaFormat argument must contain
// one %s.
CString ExclusionLines(const watermarkDataContainer& record, const wchar_t* listTag, const wchar_t* criteriaTag,
                       const wchar_t* criteriaFormat, const wchar_t* header) {
  const CString excluded = GetTaggedValue(record.checksumexcludeelements.str(), listTag).c_str();
  if (excluded.IsEmpty()) return CString();
  CString criteria;
  criteria.Format(criteriaFormat, GetTaggedValue(record.checksumexcludecriteria.str(), criteriaTag).c_str());
  return criteria + header + excluded + L"\r\n";
}

// Works on the xref data kept in the watermark's record. It returns an empty text when there is no
// data or no node in it, so the heading does not appear without nodes. Nodes that yield no name
// are left out.
CString XrefLines(const watermarkDataContainer& record) {
  if (record.checksumxrefinfo.IsEmpty()) return CString();
  const std::vector<std::wstring> nodes = GetTaggedValues(record.checksumxrefinfo.str(), L"xRefNode");
  if (nodes.empty()) return CString();
  CString text = L"\r\nFollowing xRefs are included in file.\r\n";
  for (const std::wstring& node : nodes) {
    const XrefInfo xref = ParseXrefInfo(MakeTaggedValue(L"xRefNode", node).c_str());
    if (xref.name.IsEmpty()) continue;
    CString lines;
    lines.Format(L"Name:%s\r\nPath:%s\r\nFull path:%s\r\nLast modified date:%s\r\n", xref.name.GetString(),
                 xref.path.GetString(), xref.fullPath.GetString(), xref.lastModTime.GetString());
    text += lines + Formatted(L"Checksum:%u,%u,%u,%u,%u\r\n\r\n", xref.checksum);
  }
  return text;
}

}  // namespace

// Gives the wording for both dialogs; the history lists show it in lower case. An unknown number
// gives an empty text, so the status field goes blank instead of naming a wrong state.
CString WatermarkStateText(int state) {
  switch (state) {
    case 0:
      return L"Ok";
    case 1:
      return L"Invalid";
    case 2:
      return L"File modified";
    case 3:
      return L"Conform Failed";
    default:
      return CString();
  }
}

// The version picks the text: 1 gets the short description, 2 and above the long one with creator,
// exclusions and xrefs. Lines end in \r\n because the multiline edit box that shows them does not
// break at a bare \n.
CString DescribeWatermark(const watermarkDataContainer& record) {
  CString version;
  version.Format(L"This is version %d watermark.\r\n", record.watermarkversion);
  const CString raster = L"This watermark does not certify raster images.\r\n\r\n\r\n";
  if (record.watermarkversion == 1) {
    return version + L"This watermark certifies graphical elements only.\r\n"
                     L"This watermark does not certify layers, line types, text styles, dimension styles and "
                     L"mleader styles.\r\n"
                     L"This watermark does not certify mline styles, point styles and table styles.\r\n"
                     L"This watermark does not certify blocks and xref files.\r\n" +
           raster + DictionaryLines(record);
  }
  // Version 1 has already returned, so this catches 0 and negative numbers.
  if (record.watermarkversion < 2) return CString();
  CString creator;
  creator.Format(L"This watermark was created by Normwright v%s.\r\n", record.normwrightversion.GetString());
  // The exclusion and xref parts are empty strings when nothing was recorded, so they can be
  // joined here without tests.
  return version + creator +
         L"This watermark certifies graphical elements, block content, global settings and xref files.\r\n"
         L"Global settings are layers, line types, text styles, dimension styles and mleader styles.\r\n"
         L"This watermark does not certify mline styles point styles and table styles.\r\n" +
         raster + DictionaryLines(record) +
         ExclusionLines(record, L"ChecksumLayersExcluded", L"ChecksumExcludeLayer",
                        L"\r\nExclude layer criteria:%s\r\n",
                        L"Following layers were excluded from certification process:\r\n") +
         ExclusionLines(record, L"ChecksumBlocksExcluded", L"ChecksumExcludeBlock",
                        L"\r\nExclude block criteria:%s\r\n",
                        L"Following blocks were excluded from certification process:\r\n") +
         ExclusionLines(record, L"ChecksumXrefsExcluded", L"ChecksumExcludeXref", L"\r\nExclude xRef criteria:%s\r\n",
                        L"Following Xrefs were excluded from certification process:\r\n") +
         XrefLines(record);
}

// The Ok button needs no entry, and neither does closing the window: CDialog routes IDOK and
// IDCANCEL to the virtual OnOK and OnCancel.
BEGIN_MESSAGE_MAP(CAcadWatermarkInfo, CDialog)
ON_BN_CLICKED(CAcadWatermarkInfo::kPrevious, &CAcadWatermarkInfo::OnPrevious)
ON_BN_CLICKED(CAcadWatermarkInfo::kNext, &CAcadWatermarkInfo::OnNext)
ON_BN_CLICKED(CAcadWatermarkInfo::kZoom, &CAcadWatermarkInfo::OnZoom)
ON_BN_CLICKED(CAcadWatermarkInfo::kLock, &CAcadWatermarkInfo::OnLock)
ON_BN_CLICKED(CAcadWatermarkInfo::kChangeLevel, &CAcadWatermarkInfo::OnChangeLevel)
ON_BN_CLICKED(CAcadWatermarkInfo::kMoreInfo, &CAcadWatermarkInfo::OnMoreInfo)
ON_BN_CLICKED(CAcadWatermarkInfo::kHistory, &CAcadWatermarkInfo::OnShowHistory)
ON_BN_CLICKED(CAcadWatermarkInfo::kVerify, &CAcadWatermarkInfo::OnVerify)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CAcadWatermarkInfo::OnKeepFocus)
END_MESSAGE_MAP()

CAcadWatermarkInfo::CAcadWatermarkInfo(CWnd* parent) : CDialog(kTemplate, parent) {}

// Returns while the window stays open, so the object has to live until DestroyWindow deletes it.
// The level button is disabled before loading, because ShowWatermarkDetails returns early when no
// watermark opens and would leave it enabled. LoadSpaceWatermarks must run before
// ShowWatermarkDetails, since it chooses shownWatermark.
BOOL CAcadWatermarkInfo::ShowModeless() {
  if (!Create(kTemplate, nullptr)) return FALSE;
  ShowWindow(SW_SHOW);
  if (CWnd* list = GetDlgItem(kHiddenList)) list->ShowWindow(SW_HIDE);
  EnableItem(kChangeLevel, false);
  LoadSpaceWatermarks();
  ShowWatermarkDetails();
  return TRUE;
}

// The CDialog versions call EndDialog, which merely hides a modeless window, so both ways of
// closing destroy it instead.
void CAcadWatermarkInfo::OnOK() { DestroyWindow(); }
void CAcadWatermarkInfo::OnCancel() { DestroyWindow(); }

// Ends the object along with its window, so it must have been created with new and must not be
// touched after this call. The result is kept in a local because the members are gone after the
// delete. If the base call throws, the object is not deleted and the caller gets FALSE.
BOOL CAcadWatermarkInfo::DestroyWindow() {
  try {
    const BOOL destroyed = CDialog::DestroyWindow();
    delete this;
    return destroyed;
  } catch (...) {
    return FALSE;
  }
}

// Does nothing if the control does not exist, so callers need no test; EnableItem behaves the same
// way.
void CAcadWatermarkInfo::SetItemText(int id, const CString& text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text.GetString());
}

void CAcadWatermarkInfo::EnableItem(int id, bool enable) {
  if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

// Reads the current space again and works out which entry is on show. Without a chosen watermark
// the first one is taken; a chosen one is looked up by id, because its index can change between
// loads. With no drawing the old lists stay as they are.
void CAcadWatermarkInfo::LoadSpaceWatermarks() {
  AcDbDatabase* database = WorkingDrawing();
  if (database == nullptr) return;
  watermarks.clear();
  markers.clear();
  AcadGfxGetWatermarkAndMarkerPlacements(database, database->currentSpaceId(), watermarks, markers);
  if (watermarks.empty()) {
    position = -1;
  } else if (shownWatermark.isNull()) {
    shownWatermark = watermarks.front().entityId;
    position = 0;
  } else {
    for (std::size_t i = 0; i < watermarks.size(); ++i)
      if (watermarks[i].entityId == shownWatermark) {
        position = static_cast<int>(i);
        break;
      }
    if (position < 0) position = 0;
  }
  // The count is an int so that it compares correctly with a position of -1. With three
  // watermarks, position 0 enables Next, 1 enables both buttons and 2 enables Previous. With none,
  // position is -1 and both are disabled.
  const int count = static_cast<int>(watermarks.size());
  EnableItem(kPrevious, position > 0);
  EnableItem(kNext, position >= 0 && position + 1 < count);
}

// Copies state and record and closes the watermark before it touches the controls, so the object
// is not held open while the window updates. If the watermark cannot be opened, the fields keep
// their contents and no refusal is noted, unlike in OpenShownWatermark. The type, the expiry and
// the file count are fixed texts, not read from the record.
void CAcadWatermarkInfo::ShowWatermarkDetails() {
  KnDbWatermark* watermark = OpenWatermarkForWrite(shownWatermark);
  if (watermark == nullptr) return;
  const int state = watermark->state();
  const watermarkDataContainer record = watermark->record();
  watermark->close();
  CString checked;
  checked.Format(L"%d", record.checked);
  CString when;
  FormatAscTime(when, &record.timestamp);
  SetItemText(kTypeValue, L"Certification Stamp");
  SetItemText(kCellValue, record.blockname);
  SetItemText(kFileValue, GetPathFileName(AcadGfxGetWorkingDatabaseFileName()) + L"(" + record.layout + L")");
  SetItemText(kUserValue, record.username);
  SetItemText(kDateValue, when);
  SetItemText(kExpiryValue, L"No Expiry");
  SetItemText(kComputerValue, record.computername);
  SetItemText(kCheckedValue, checked);
  SetItemText(kFilesValue, L"1");
  SetItemText(kStatusValue, WatermarkStateText(state));
  SetItemText(kLockValue, record.watermarklocked != 0 ? L"Locked" : L"Not Locked");
  // The button names the action and the field names the state, so "Locked" stands with a button
  // that reads "Unlock".
  SetItemText(kLock, record.watermarklocked != 0 ? L"Unlock" : L"Lock");
  SetItemText(kDescription, DescribeWatermark(record));
  // Version 1 watermarks cannot be locked, while 2 and above can. A version below 1 leaves the
  // button as it was.
  if (record.watermarkversion == 1) EnableItem(kLock, false);
  if (record.watermarkversion >= 2) EnableItem(kLock, true);
  EnableItem(kChangeLevel, CanChangeLevel(record));
}

// Tests an entry before OnNext or OnPrevious moves to it, so one that will not open does not
// become the shown watermark. The index is not checked here; both callers test the range first.
bool CAcadWatermarkInfo::CanOpenEntry(int index) {
  acadgfx::Opened<AcDbEntity> entity;
  if (entity.open(watermarks[static_cast<std::size_t>(index)].entityId, AcDb::kForRead) == Acad::eOk) return true;
  MessageBoxW(nullptr, L"Can not open watermark for writing !!!", L"Normwright warning", MB_OK | MB_ICONINFORMATION);
  return false;
}

// Returns the watermark open for write, and the caller has to close it. On null the refusal has
// already been noted, so callers can simply return. A null or erased id is noted as not found, and
// a live id that still does not open gets the other text.
KnDbWatermark* CAcadWatermarkInfo::OpenShownWatermark() {
  KnDbWatermark* watermark = OpenWatermarkForWrite(shownWatermark);
  if (watermark == nullptr)
    NoteCommandRefusal(shownWatermark.isNull() || shownWatermark.isErased() ? L"Watermark not found."
                                                                            : L"Can not open watermark for writing !!!");
  return watermark;
}

// Position and shownWatermark change together, or the buttons would describe a different entry
// than the details. With three watermarks, a click at position 1 moves to 2, where 2 < 2 is false
// and Next is disabled. If the next entry does not open, the zoom still runs and goes to the one
// already shown. The catch keeps exceptions from leaving the message handler.
void CAcadWatermarkInfo::OnNext() {
  try {
    const int count = static_cast<int>(watermarks.size());
    if (position + 1 >= count) return;
    if (CanOpenEntry(position + 1)) {
      ++position;
      shownWatermark = watermarks[static_cast<std::size_t>(position)].entityId;
      EnableItem(kNext, position < count - 1);
      EnableItem(kPrevious, position > 0);
      ShowWatermarkDetails();
    }
    OnZoom();
  } catch (...) {
  }
}

// Mirrors OnNext. At position 0, or at -1 with nothing loaded, the click is ignored. Moving from 1
// to 0 in a list of three disables Previous and enables Next.
void CAcadWatermarkInfo::OnPrevious() {
  try {
    const int count = static_cast<int>(watermarks.size());
    if (position <= 0 || count == 0) return;
    if (CanOpenEntry(position - 1)) {
      --position;
      shownWatermark = watermarks[static_cast<std::size_t>(position)].entityId;
      EnableItem(kPrevious, position > 0);
      EnableItem(kNext, position < count - 1);
      ShowWatermarkDetails();
    }
    OnZoom();
  } catch (...) {
  }
}

// The extents serve as a test: a watermark that cannot report any is not zoomed to, but is still
// closed. The lock is declared first and therefore released last, after the close.
void CAcadWatermarkInfo::OnZoom() {
  try {
    const acadgfx::DocumentLock lock(WorkingDrawing());
    KnDbWatermark* watermark = OpenShownWatermark();
    if (watermark == nullptr) return;
    AcDbExtents extents;
    if (watermark->getGeomExtents(extents) == Acad::eOk) AcadGfxZoomToEntity(watermark, 1.0, nullptr);
    watermark->close();
  } catch (...) {
  }
}

// Forms the heading for both the information box and the verification box. The totals are the
// sizes of the lists from the last load, not a new count of the drawing.
CString CAcadWatermarkInfo::InformationHeader(const CString& fileName) const {
  CString file, counts;
  file.Format(L"'%s'\r\n\r\n", fileName.GetString());
  counts.Format(L"Total found marker cells: %d\r\nTotal found watermarks: %d\r\n\r\n", static_cast<int>(markers.size()),
                static_cast<int>(watermarks.size()));
  return CString(L"Watermark information for design file.\r\n") + file + counts + L"Watermark details...\r\n";
}

void CAcadWatermarkInfo::OnMoreInfo() {
  try {
    watermarkDataContainer record;
    {
      // The inner block ends before the message box opens, so the drawing is not kept locked, nor
      // the watermark open, while the box waits. The text is then built from the copied record.
      const acadgfx::DocumentLock lock(WorkingDrawing());
      KnDbWatermark* watermark = OpenShownWatermark();
      if (watermark == nullptr) return;
      record = watermark->record();
      watermark->close();
    }
    AcDbDatabase* database = WorkingDrawing();
    const wchar_t* path = nullptr;
    // The name is empty when there is no drawing or its file name cannot be read, and the box
    // still appears.
    const CString fileName = database != nullptr && database->getFilename(path) == Acad::eOk && path ? path : L"";
    CString figures;
    figures.Format(L"Watermark version: %d\r\nNumber elements scanned: %d\r\nNumber of errors: %d\r\n"
                   L"Number of elements excluded from certification: %d\r\nConformance level: %5.2f%%\r\n"
                   L"Certification level: %5.2f%%\r\n\r\n",
                   record.watermarkversion, record.checked, record.errors, record.checksumexcludecount,
                   RoundDownToDecimals(record.conformancelevel * 100.0, 2), RoundDownToDecimals(record.certlevel * 100.0, 2));
    CString text = InformationHeader(fileName) + figures +
                   Formatted(L"Watermark checksum:\r\n%u,%u,%u,%u,%u\r\n", record.checksum);
    const CString lockLine = GetLockStatusText(record);
    // Both conditions are needed: the lock line belongs to a locked watermark, and an empty one
    // would add a blank line.
    if (record.watermarklocked != 0 && !lockLine.IsEmpty()) text += lockLine + L"\r\n";
    CString size;
    size.Format(L"\r\nSize of watermark: %dbytes\r\n", EstimateRecordSize(record));
    MessageBoxW(nullptr, (text + size).GetString(), L"Normwright", MB_OK | MB_ICONINFORMATION);
  } catch (...) {
  }
}

// Works from the current document and makes its database the working one for the duration, so that
// the drawing and the file name in the report agree. It recomputes the file checksum, stores it in
// the watermark, sets the state to fit and reports the outcome.
void CAcadWatermarkInfo::OnVerify() {
  try {
    AcApDocument* document = acDocManager->curDocument();
    AcDbDatabase* database = document != nullptr ? document->database() : nullptr;
    if (database == nullptr) return;
    const acadgfx::WorkingDatabaseSwitch working(database);
    const acadgfx::DocumentLock lock(database);
    KnDbWatermark* watermark = OpenShownWatermark();
    if (watermark == nullptr) return;
    // This is a reference into the open watermark and not a copy. Assigning filechecksum below
    // changes the watermark itself, and stored must not be used after the close.
    watermarkDataContainer& stored = watermark->record();
    int excluded = 0;
    // The calculation runs on a separate record so that the certified checksum in stored stays as
    // it is; just the file checksum is copied back. For versions outside this range nothing is
    // recomputed, and the verdict rests on the filechecksum already in the record.
    if (stored.watermarkversion >= 1 && stored.watermarkversion <= kSubEntitiesChecksumVersion) {
      watermarkDataContainer recomputed = RecomputationRecordOf(stored);
      // The space the watermark certifies, as verification takes it: the window is modeless,
      // so the current space may have changed since it listed the watermark.
      ComputeChecksums(recomputed, watermark->ownerId());
      stored.filechecksum = recomputed.filechecksum;
      if (stored.watermarkversion >= 2) excluded = recomputed.checksumexcludecount;
    }
    CString figures;
    figures.Format(L"Watermark version: %d\r\nElements scanned:%d\r\nElements excluded from certification:%d\r\n",
                   stored.watermarkversion, stored.checked, excluded);
    CString text = InformationHeader(AcadGfxGetWorkingDatabaseFileName()) + figures +
                   Formatted(L"Watermark checksum:\r\n%u,%u,%u,%u,%u\r\n", stored.checksum) +
                   Formatted(L"Calculated file checksum:\r\n%u,%u,%u,%u,%u\r\n", stored.filechecksum);
    CString when;
    FormatAscTime(when, &stored.timestamp);
    CString verdict;
    // A difference in a single word is enough to call the file modified.
    const bool unmodified = stored.filechecksum == stored.checksum;
    verdict.Format(unmodified ? L"\r\nFile is unmodified since last certification on %s\r\n"
                              : L"\r\nFile is modified since last certification on %s\r\n",
                   when.GetString());
    text += verdict;
    const int wanted = unmodified ? 0 : 2;
    // Matching checksums call for state 0, differing ones for 2. A watermark that already has the
    // right state is left alone, so it is not marked as graphically changed for nothing. The
    // protection is lifted just for setState and put back directly after it.
    if (watermark->state() != wanted) {
      watermark->setProtected(false);
      watermark->setState(wanted, false);
      watermark->setProtected(true);
      watermark->recordGraphicsModified(true);
    }
    // Read before the close, because the pointer must not be used afterwards. The status field
    // then shows the state the watermark really holds.
    const int state = watermark->state();
    watermark->close();
    acedUpdateDisplay();
    MessageBoxW(nullptr, text.GetString(), L"Normwright", MB_OK | MB_ICONINFORMATION);
    SetItemText(kStatusValue, WatermarkStateText(state));
  } catch (...) {
  }
}

// Locking requires state 0, unlocking does not. An unlocked watermark in state 2 is refused with
// "File modified" in the message, while a locked one in state 2 goes on to the question. The
// watermark is closed before any box opens, and it has to be, because ChangeShownWatermark opens
// it for write again.
void CAcadWatermarkInfo::OnLock() {
  try {
    if (!HasCertifyPrivilege(true)) return;
    AcDbDatabase* database = WorkingDrawing();
    const acadgfx::DocumentLock lock(database);
    KnDbWatermark* watermark = OpenShownWatermark();
    if (watermark == nullptr) return;
    const int state = watermark->state();
    const int locked = watermark->record().watermarklocked;
    watermark->close();
    if (locked == 0 && state != 0) {
      constexpr wchar_t kRefusal[] = L"You can lock watermark only if it's status is 'ok'.";
      CString current;
      current.Format(L"Current watermark status is '%s'.\r\n", WatermarkStateText(state).GetString());
      MessageBoxW(nullptr, (CString(kRefusal) + L"\r\n" + current).GetString(), L"Normwright", MB_OK | MB_ICONERROR);
      // The watermark stays unlocked: a script must not take it for locked.
      nw::ed::commandProcessor().noteFailed(kRefusal);
      return;
    }
    const wchar_t* question =
        locked > 0 ? L"Are you sure that you want to change watermark status to unlock ?" : kLockQuestion;
    if (MessageBoxW(nullptr, question, L"Normwright", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The function is called before ChangeShownWatermark returns and sees the record after the
    // toggle, so the button, the field and the level button follow the new lock state.
    ChangeShownWatermark(database, [this](watermarkDataContainer& record) {
      ToggleWatermarkLock(record);
      SetItemText(kLock, record.watermarklocked != 0 ? L"Unlock" : L"Lock");
      SetItemText(kLockValue, record.watermarklocked != 0 ? L"Locked" : L"Not Locked");
      EnableItem(kChangeLevel, CanChangeLevel(record));
    });
  } catch (...) {
  }
}

// Just the current level is kept while the dialog waits, with the watermark closed. Leaving the
// dialog without OK changes nothing. The lambda can hold the dialog by reference because it runs
// before this function returns. The window's fields need no update, as they do not show the level.
void CAcadWatermarkInfo::OnChangeLevel() {
  try {
    if (!HasCertifyPrivilege(true)) return;
    AcDbDatabase* database = WorkingDrawing();
    const acadgfx::DocumentLock lock(database);
    KnDbWatermark* watermark = OpenShownWatermark();
    if (watermark == nullptr) return;
    const double current = watermark->record().certlevel;
    watermark->close();
    CAcadWatermarkCertLevelDlg dialog(current);
    if (dialog.DoModal() != IDOK) return;
    ChangeShownWatermark(database, [&dialog](watermarkDataContainer& record) { SetCertificationLevel(record, dialog.level); });
  } catch (...) {
  }
}

// The answer depends on version and lock state, so the button has to be set again after either
// changes, as ShowWatermarkDetails and OnLock do.
bool CAcadWatermarkInfo::CanChangeLevel(const watermarkDataContainer& record) {
  return record.watermarkversion >= 2 && record.watermarklocked <= 0;
}

// Applies the change to a copy of the record and stores it in a second open. The watermark must be
// closed on entry, and both callers already hold the document lock. The change comes first because
// the replacement texts are made from the changed record, and the record is stored last, once the
// texts are done.
void CAcadWatermarkInfo::ChangeShownWatermark(AcDbDatabase* database,
                                              const std::function<void(watermarkDataContainer&)>& change) {
  // The texts are rewritten and checksummed with the watermark closed, as verification does.
  KnDbWatermark* watermark = OpenShownWatermark();
  if (watermark == nullptr) return;
  // The owner is read while the watermark is open, because rewriting the texts needs the space
  // after the close.
  const AcDbObjectId space = watermark->ownerId();
  watermarkDataContainer record = watermark->record();
  watermark->close();
  change(record);
  RefreshReplacementTexts(record, record.replaceTexts);
  RewriteWatermarkTexts(database, record, space);
  watermark = OpenShownWatermark();
  if (watermark == nullptr) return;
  // If the watermark is not writable it keeps its old record, but it is still closed below.
  if (watermark->assertWriteEnabled() == Acad::eOk) {
    watermark->record() = record;
    watermark->recordGraphicsModified(true);
  }
  watermark->close();
  acedUpdateDisplay();
}

// Gives the dialog copies: the entries parsed from the tagged history in the order they stand
// there, and the record for its checksum line. The watermark is closed and the lock released
// before the dialog opens. Without history elements the lists are empty, and the graph buttons
// report too few records.
void CAcadWatermarkInfo::OnShowHistory() {
  try {
    CAcadWatermarkHistoryDlg history(nullptr);
    {
      const acadgfx::DocumentLock lock(WorkingDrawing());
      KnDbWatermark* watermark = OpenShownWatermark();
      if (watermark == nullptr) return;
      for (const std::wstring& element :
           GetTaggedValues(watermark->record().dynamicwatermarkhistory.str(), L"certhistoryelement"))
        history.entries.push_back(ParseHistoryElement(element.c_str()));
      history.record = watermark->record();
      watermark->close();
    }
    // Both values must be nonzero, or the dialog falls back to its own default for width and
    // height alike.
    history.width = 1000;
    history.height = 400;
    history.DoModal();
  } catch (...) {
  }
}
