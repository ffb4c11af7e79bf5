/*
 * Lists the blocks of one library drawing, filters them, draws the highlighted one live and hands
 * back the choice with its scales. FillList reads the library into a side database and keeps the
 * rows in blockRows, from which RunFilter rebuilds the list without reading the drawing again.
 * Selecting a row, by hand or through SelectRow, notifies OnBlockChanged, which sets selectedBlock
 * and draws from the open database. listsBlocks_ tells block rows from the "No Blocks Found" row.
 * The library and the public options must be set before the dialog opens, since OnInitDialog acts
 * on them.
 */
#include "autocad/blockpreview/acadselectblockdlg.h"

#include <algorithm>
#include <memory>
#include <string>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/scan/blocklists.h"
#include "autocad/symbology/elementclassicon.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/cad/adsdef.h"
#include "platform/ui/acui.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/casefold.h"

namespace {

using Dlg = AcadSelectBlockDlg;

// Key of the dialog's stored data: both the window's persistency and the last selection go under
// it, so changing it forgets the remembered block.
constexpr const wchar_t* kDialogName = L"Normwright::AcadSelectBlockDlg";
constexpr const wchar_t* kLastSelectionValue = L"LastSelection";
constexpr const wchar_t* kNoBlocks = L"No Blocks Found";
constexpr const wchar_t* kDefaultBlock = L"Default Block";
constexpr const wchar_t* kNoDescription = L"None";
// Library search: a drawing in a folder of the library search path comes back by its bare name,
// which the fill resolves again.
constexpr int kLibrarySearchFlag = 8;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Places are in dialog units and last only until the first OnSize, which works in pixels and moves
// or sizes the controls it names.
constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Static", L"Library:", SS_RIGHT, 6, 8, 33, 8},
    {Dlg::kLibraryBox, L"ComboBox", L"", CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 41, 6,
     278, 14},
    {Dlg::kBrowse, L"Button", L"&Browse…", kPush, 324, 6, 50, 14},
    {Dlg::kFilter, L"Edit", L"", kEdit, 6, 24, 343, 14},
    {Dlg::kClearFilter, L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 360, 24, 14, 14},
    {Dlg::kGroup, L"Button", L"Blocks", BS_GROUPBOX, 6, 42, 350, 136},
    {Dlg::kBlockList, L"SysListView32", L"",
     LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SORTASCENDING | WS_BORDER | WS_TABSTOP, 12, 52, 256, 138},
    {Dlg::kPreview, L"Static", L"", SS_LEFT, 298, 52, 72, 72},
    {Dlg::kApplyScale, L"Button", L"Apply Scale", kCheck, 285, 130, 55, 10},
    {Dlg::kLabelX, L"Static", L"X", SS_LEFT, 285, 146, 8, 8},
    {Dlg::kScaleX, L"Edit", L"", kEdit, 298, 142, 75, 14},
    {Dlg::kLabelY, L"Static", L"Y", SS_LEFT, 285, 163, 8, 8},
    {Dlg::kScaleY, L"Edit", L"", kEdit, 298, 160, 75, 14},
    {Dlg::kLabelZ, L"Static", L"Z", SS_LEFT, 285, 180, 8, 8},
    {Dlg::kScaleZ, L"Edit", L"", kEdit, 298, 178, 75, 14},
    {Dlg::kUniformScale, L"Button", L"Uniform Scale", kCheck, 298, 196, 105, 10},
    {Dlg::kStatus, L"Static", L"", SS_LEFT, 6, 204, 227, 8},
    {IDOK, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 248, 201, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", kPush, 304, 201, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dlg::kTemplateId,
                                           L"Select Block",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                                           0,
                                           0,
                                           380,
                                           220,
                                           kControls};
// The window as the block selection command opens it without a library name (browsing on, no
// scale controls), for the template gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  auto dialog = std::make_unique<Dlg>();
  // The library must be set before the window is created, because OnInitDialog fills the list from
  // it.
  dialog->SetLibrary(L"", 1);
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

CString ReadLastSelection() {
  std::wstring value;
  // With nothing stored the text is empty, which FillList reads as no row to look for.
  return nw::ui::LoadDialogData(kDialogName, kLastSelectionValue, value) ? CString(value.c_str()) : CString();
}

void WriteLastSelection(const CString& block) {
  nw::ui::StoreDialogData(kDialogName, kLastSelectionValue, std::wstring(block.GetString()));
}

// Takes its text by value, so the names and descriptions in blockRows keep their own letter case
// when the filter compares them.
CString Upper(CString text) {
  text.MakeUpper();
  return text;
}

}  // namespace

// --- CPreviewWin --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPreviewWin, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CPreviewWin::OnPaint() {
  if (dialog) dialog->Preview().Refresh();
}

// --- CMyBitmapButton ----------------------------------------------------------------------

BOOL CMyBitmapButton::LoadBitmap(UINT resourceId) {
  // The old picture goes before the new one is loaded, so after a failure the header is all zero
  // and DrawItem paints the face, frame and caption alone.
  bitmap.DeleteObject();
  header = BITMAP{};
  HBITMAP loaded = LoadInstalledIcon(static_cast<int>(resourceId));
  if (!loaded || !bitmap.Attach(loaded)) return FALSE;
  bitmap.GetBitmap(&header);
  return TRUE;
}

// A 16 by 16 bitmap on a 40 by 30 button at 0,0 lands at 12,7, or at 14,9 while pushed. One larger
// than the button overhangs it on both sides.
RECT CMyBitmapButton::BitmapRect(const RECT& button, bool pushed) const {
  const int shift = pushed ? 2 : 0;
  const LONG left = button.left + (button.right - button.left - header.bmWidth) / 2 + shift;
  const LONG top = button.top + (button.bottom - button.top - header.bmHeight) / 2 + shift;
  return RECT{left, top, left + header.bmWidth, top + header.bmHeight};
}

void CMyBitmapButton::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  if (!dc) return;
  // The selected state alone does not count as pushed: the button must have the focus too.
  const bool pushed = (item->itemState & ODS_FOCUS) != 0 && (item->itemState & ODS_SELECTED) != 0;
  const RECT& face = item->rcItem;
  dc->FillSolidRect(face, pushed ? RGB(160, 160, 160) : RGB(240, 240, 240));
  // The push button's frame: light along the top and left, dark along the bottom and right, the
  // other way round while pushed.
  CPen light(PS_SOLID, 1, RGB(255, 255, 255)), dark(PS_SOLID, 1, RGB(105, 105, 105));
  CPen* old = dc->SelectObject(pushed ? &dark : &light);
  dc->MoveTo(face.left, face.bottom - 1);
  dc->LineTo(face.left, face.top);
  dc->LineTo(face.right - 1, face.top);
  // Changing the pen leaves the current position at the top right corner, so the next two lines
  // carry on from there and close the frame.
  dc->SelectObject(pushed ? &light : &dark);
  dc->LineTo(face.right - 1, face.bottom - 1);
  dc->LineTo(face.left, face.bottom - 1);
  // Both pens are locals; the device context needs its former pen back before they are destroyed.
  dc->SelectObject(old);
  RECT text = item->rcItem;
  std::wstring caption;
  GetWindowText(caption);
  dc->DrawText(caption, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  // White is the bitmap's transparent colour, so the face shows around the picture.
  if (bitmap.GetSafeHandle() != nullptr) dc->DrawBitmap(bitmap, BitmapRect(item->rcItem, pushed), true);
}

// --- AcadSelectBlockDlg -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(AcadSelectBlockDlg, CDialog)
ON_BN_CLICKED(AcadSelectBlockDlg::kBrowse, &AcadSelectBlockDlg::OnBrowse)
ON_CBN_SELCHANGE(AcadSelectBlockDlg::kLibraryBox, &AcadSelectBlockDlg::OnLibraryChange)
ON_NOTIFY(NM_DBLCLK, AcadSelectBlockDlg::kBlockList, &AcadSelectBlockDlg::OnBlockDoubleClick)
ON_NOTIFY(LVN_ITEMCHANGED, AcadSelectBlockDlg::kBlockList, &AcadSelectBlockDlg::OnBlockChanged)
ON_BN_CLICKED(AcadSelectBlockDlg::kClearFilter, &AcadSelectBlockDlg::OnClearFilter)
ON_EN_CHANGE(AcadSelectBlockDlg::kFilter, &AcadSelectBlockDlg::OnFilterChange)
ON_EN_KILLFOCUS(AcadSelectBlockDlg::kScaleX, &AcadSelectBlockDlg::OnUniformUpdate)
ON_BN_CLICKED(AcadSelectBlockDlg::kUniformScale, &AcadSelectBlockDlg::OnUniformUpdate)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadSelectBlockDlg::OnAcadKeepFocus)
ON_WM_SIZE()
END_MESSAGE_MAP()

AcadSelectBlockDlg::AcadSelectBlockDlg(CWnd* parent)
    : CDialog(kTemplate, parent), preview_(std::make_unique<AcadBlockPreviewGenerator>()) {}

// Left to themselves, members are destroyed in reverse order of declaration, which would close the
// database before the preview that draws from it.
AcadSelectBlockDlg::~AcadSelectBlockDlg() {
  preview_.reset();
  libraryDatabase_.reset();
}

void AcadSelectBlockDlg::SetLibrary(const CString& libraryNameOrPath, int allowBrowse) {
  library = libraryNameOrPath;
  allowBrowsing = allowBrowse;
}

// An edit text that does not convert to a number makes UpdateData(TRUE) fail; UniformUpdate and
// OnOK both stop on that.
void AcadSelectBlockDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kLibraryBox, libraryBox_);
  DDX_Control(dx, kBrowse, browseButton_);
  DDX_Control(dx, kBlockList, blockList_);
  DDX_Control(dx, kStatus, statusLine_);
  DDX_Control(dx, kFilter, filterEdit_);
  DDX_Control(dx, kClearFilter, clearFilterButton_);
  DDX_Control(dx, kApplyScale, applyScaleCheck_);
  DDX_Control(dx, kUniformScale, uniformScaleCheck_);
  DDX_Control(dx, kScaleX, scaleEditX_);
  DDX_Control(dx, kScaleY, scaleEditY_);
  DDX_Control(dx, kScaleZ, scaleEditZ_);
  DDX_Check(dx, kApplyScale, applyScale);
  DDX_Check(dx, kUniformScale, uniformScale);
  DDX_Text(dx, kScaleX, scaleX);
  DDX_Text(dx, kScaleY, scaleY);
  DDX_Text(dx, kScaleZ, scaleZ);
}

BOOL AcadSelectBlockDlg::OnInitDialog() {
  SetDialogName(kDialogName);
  SetPersistency(TRUE);
  // The base call runs the first data exchange, which attaches the control members; the code below
  // depends on them.
  CDialog::OnInitDialog();
  // The template's list and preview run past the Blocks frame; the layout of a resize places
  // them inside it from the start, before the list's columns take the list's width.
  RECT client{};
  GetClientRect(&client);
  OnSize(SIZE_RESTORED, static_cast<int>(client.right - client.left), static_cast<int>(client.bottom - client.top));
  // Set before the subclassing, so the first paint that reaches OnPaint already finds the dialog.
  previewWin_.dialog = this;
  previewWin_.SubclassDlgItem(kPreview, this);
  RECT listRect{};
  blockList_.GetClientRect(&listRect);
  // The second column takes the remainder, so no pixel is lost to rounding: a client width of 311
  // gives 301, split into 100 and 201.
  const int width = static_cast<int>(listRect.right - listRect.left) - 10;
  blockList_.InsertColumn(0, L"Block Name", LVCFMT_LEFT, width / 3);
  blockList_.InsertColumn(1, L"Block Description", LVCFMT_LEFT, width - width / 3);
  blockList_.SetExtendedStyle(blockList_.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  clearFilterButton_.LoadBitmap(kClearFilterBitmap);
  if (!allowBrowsing) libraryBox_.ModifyStyle(CBS_DROPDOWN, CBS_DROPDOWNLIST);
  browseButton_.EnableWindow(allowBrowsing ? TRUE : FALSE);
  // The columns must exist by now, since the fill writes descriptions into column 1 and sets the
  // width of column 0.
  FillList(library);
  UniformUpdate();
  // Hidden controls still take part in the data exchange, so scales preset by the caller come back
  // on OK.
  if (!showScale)
    for (int id : {kApplyScale, kUniformScale, kLabelX, kLabelY, kLabelZ, kScaleX, kScaleY, kScaleZ})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  // FALSE leaves the focus where the fill put it; TRUE would let the dialog manager move it to the
  // first control.
  return FALSE;
}

int AcadSelectBlockDlg::AddRow(const CString& name, const CString& description) {
  // The list sorts its rows by name.
  const std::wstring key = nw::foldCase(std::wstring_view(name.GetString()));
  // Stops at the first greater name, so equal names keep the order in which they were added: with
  // "Bolt" and "Door" listed, "bolt" goes to index 1.
  int at = 0;
  while (at < blockList_.GetItemCount() && nw::foldCase(blockList_.GetItemText(at, 0)) <= key) ++at;
  // The control has a sorting style of its own, so the description goes to the index it returns,
  // not to the one asked for.
  const int row = blockList_.InsertItem(at, name);
  if (row >= 0) blockList_.SetItemText(row, 1, description);
  return row;
}

void AcadSelectBlockDlg::SetStatus(std::size_t visible) {
  CString text;
  // The total is read from blockRows, which therefore has to be filled or cleared before this
  // call.
  text.Format(L"Visible: %u, Total: %u.", static_cast<unsigned>(visible), static_cast<unsigned>(blockRows.size()));
  statusLine_.SetWindowText(text);
}

// A row out of range is ignored, so RunFilter may ask for row 0 of an empty list. Setting the
// state raises the notification that OnBlockChanged handles.
void AcadSelectBlockDlg::SelectRow(int row) {
  if (row < 0 || row >= blockList_.GetItemCount()) return;
  blockList_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  blockList_.SetSelectionMark(row);
  blockList_.EnsureVisible(row, FALSE);
}

void AcadSelectBlockDlg::FillList(const CString& libraryText) {
  // The argument may be the member itself, as in OnInitDialog, so the member must not be cleared
  // before the text is used.
  library = libraryText;
  blockList_.DeleteAllItems();
  blockRows.clear();
  listsBlocks_ = false;
  selectedBlock.Empty();
  // The entry of exactly that library (without case), so the box never names another one.
  int entry = libraryBox_.FindStringExact(-1, libraryText);
  // InsertString does not follow the box's sort style: a library new to the box goes to the top.
  if (entry == CB_ERR) entry = libraryBox_.InsertString(0, libraryText);
  // Selecting from code sends no selection change, so this does not come back through
  // OnLibraryChange.
  libraryBox_.SetCurSel(entry);
  if (libraryDatabase_) {
    // The preview lets go of its graphics while the database they came from is still open.
    preview_->ReleaseGraphics();
    libraryDatabase_.reset();
  }
  CString path;
  ResolveBlockLibraryPath(libraryText, path);
  Acad::ErrorStatus status = Acad::eOk;
  // Stays open after the list is filled, because OnBlockChanged draws from it until the next fill.
  libraryDatabase_ = acadgfx::ReadSideDatabase(path, AcDbDatabase::kForReadAndReadShare, status);
  if (!libraryDatabase_) {
    AddRow(kNoBlocks, L"");
    return;
  }
  AcadBlockInfoList blocks;
  if (!ListDatabaseBlocks(libraryDatabase_.get(), blocks)) {
    AddRow(kNoBlocks, L"");
    SetStatus(0);
    return;
  }
  CString title;
  GetFileBaseName(libraryText, title);
  if (!title.IsEmpty()) {
    AcadBlockInfo whole;
    whole.name = title;
    whole.description = kDefaultBlock;
    // First in blockRows only: in the list control AddRow sorts this entry among the blocks by
    // name.
    blocks.AddHead(whole);
  }
  // Least width of the name column, in pixels: names measuring 80 and 90 leave it at 100, one of
  // 140 widens it to 140.
  int nameWidth = 100;
  CDC measure;
  for (POSITION at = blocks.GetHeadPosition(); at != nullptr;) {
    const AcadBlockInfo& block = blocks.GetNext(at);
    // The substitute text is stored in blockRows as well, so filtering for "none" finds the blocks
    // without a description.
    const CString description = block.description.IsEmpty() ? CString(kNoDescription) : block.description;
    AddRow(block.name, description);
    blockRows.emplace_back(block.name, description);
    nameWidth = std::max<int>(nameWidth, static_cast<int>(measure.GetTextExtent(std::wstring(block.name) + L"00").cx));
  }
  blockList_.SetColumnWidth(0, static_cast<int>(static_cast<WORD>(nameWidth)));
  // Must be true before SelectRow below: OnBlockChanged ignores selections until then, and the
  // preselected row would get no preview and leave selectedBlock empty.
  listsBlocks_ = true;
  int preselected = 0;
  // Searches the list control, not blockRows, because the sorted order decides the index. The loop
  // runs to the end, so of several matches the last is taken; without a match it is row 0.
  if (const CString last = ReadLastSelection(); !last.IsEmpty())
    for (int row = 0; row < blockList_.GetItemCount(); ++row)
      if (CString(blockList_.GetItemText(row, 0).c_str()).CompareNoCase(last) == 0) preselected = row;
  if (blockList_.GetItemCount() > 0) {
    blockList_.SetFocus();
    SelectRow(preselected);
  }
  SetStatus(blockRows.size());
}

void AcadSelectBlockDlg::RunFilter() {
  std::wstring filterText;
  filterEdit_.GetWindowText(filterText);
  blockList_.DeleteAllItems();
  const CString filter = Upper(CString(filterText.c_str()));
  std::size_t added = 0;
  for (const auto& [name, description] : blockRows) {
    // The filter "bol" keeps "Bolt M8" by its name and a block described as "Symbol" by its
    // description; an empty filter keeps every row.
    if (!filter.IsEmpty() && Upper(name).Find(filter) < 0 && Upper(description).Find(filter) < 0) continue;
    AddRow(name, description);
    ++added;
  }
  SetStatus(added);
  // When no row is left this does nothing and selectedBlock keeps its earlier value, which is why
  // OnOK asks the list itself.
  SelectRow(0);
  // Typing can go on after each rebuild of the list.
  filterEdit_.SetFocus();
}

void AcadSelectBlockDlg::OnFilterChange() { RunFilter(); }

void AcadSelectBlockDlg::OnClearFilter() {
  filterEdit_.SetWindowText(L"");
  RunFilter();
}

void AcadSelectBlockDlg::OnLibraryChange() {
  const int entry = libraryBox_.GetCurSel();
  std::wstring text;
  // The text comes from the list entry, since the box's edit field may still show the former
  // choice while a selection change is being handled.
  if (entry == CB_ERR || libraryBox_.GetLBText(entry, text) == CB_ERR) return;
  FillList(text.c_str());
  OnClearFilter();
}

void AcadSelectBlockDlg::OnBrowse() {
  resbuf* chosen = nullptr;
  if (acedGetFileNavDialog(L"Select Block Library", nullptr, L"dwg", L"AcadSelectBlockDlg::Browse", kLibrarySearchFlag,
                           &chosen) != RTNORM)
    return;
  // The name is copied out before the result buffer is released. A result that is not a string
  // gives an empty name, and the current library stays.
  const CString file = chosen && chosen->restype == RTSTR && chosen->resval.rstring ? chosen->resval.rstring : L"";
  acutRelRb(chosen);
  if (!file.IsEmpty()) FillList(file);
}

void AcadSelectBlockDlg::OnBlockChanged(NMHDR*, LRESULT* result) {
  *result = 1;
  POSITION at = blockList_.GetFirstSelectedItemPosition();
  // Notifications also come when a row loses its selection; with none selected, the last preview
  // and selectedBlock stay.
  if (at == nullptr) return;
  const int row = blockList_.GetNextSelectedItem(at);
  if (!listsBlocks_) return;
  selectedBlock = blockList_.GetItemText(row, 0).c_str();
  preview_->ShowBlock(previewWin_.GetSafeHwnd(), libraryDatabase_.get(), selectedBlock);
}

void AcadSelectBlockDlg::OnBlockDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // Passes through the checks of OnOK: a double click that leaves no row selected does not close
  // the dialog while blocks are listed.
  OnOK();
}

void AcadSelectBlockDlg::UniformUpdate() {
  if (!UpdateData(TRUE)) return;
  // With X 2, Y 1 and Z 1 a checked box makes all three 2 and locks Y and Z. Clearing it unlocks
  // them with the values they have.
  if (uniformScale) scaleY = scaleZ = scaleX;
  scaleEditY_.EnableWindow(uniformScale ? FALSE : TRUE);
  scaleEditZ_.EnableWindow(uniformScale ? FALSE : TRUE);
  UpdateData(FALSE);
}

void AcadSelectBlockDlg::OnUniformUpdate() { UniformUpdate(); }

// TRUE tells AutoCAD that the dialog wants to keep the keyboard focus.
LRESULT AcadSelectBlockDlg::OnAcadKeepFocus(WPARAM, LPARAM) { return TRUE; }

void AcadSelectBlockDlg::OnOK() {
  // A scale that cannot be read keeps the dialog open, before library or the stored selection is
  // touched.
  if (!UpdateData(TRUE)) return;
  const int entry = libraryBox_.GetCurSel();
  std::wstring text;
  if (entry != CB_ERR && libraryBox_.GetLBText(entry, text) != CB_ERR) library = text.c_str();
  POSITION at = blockList_.GetFirstSelectedItemPosition();
  // Without listed blocks the dialog still closes with IDOK; selectedBlock is as FillList emptied
  // it, and the stored last selection is not overwritten.
  if (listsBlocks_) {
    // With no row chosen (a filter that hides every block) there is nothing to load: the block
    // highlighted before is not the user's choice, so the dialog stays open.
    if (at == nullptr) return;
    selectedBlock = blockList_.GetItemText(blockList_.GetNextSelectedItem(at), 0).c_str();
    WriteLastSelection(selectedBlock);
  }
  EndDialog(IDOK);
}

void AcadSelectBlockDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  struct Place {
    int id;
    int left, top, width, height;  // kKeep: the control's own value
  };
  // Lies far below any computed place, so a negative result in a narrow window, such as 100 - 144
  // = -44, is not mistaken for it.
  constexpr int kKeep = -100000;
  // Controls at the right and bottom keep their distance from those edges, and the list takes up
  // the growth: a client area of 600 by 400 gives a list of 434 by 267, the preview at 477 and OK
  // at 432,369.
  const Place places[] = {
      {kLibraryBox, kKeep, kKeep, cx - 144, 21},
      {kBrowse, cx - 84, 10, kKeep, kKeep},
      {kFilter, kKeep, kKeep, cx - 55, 23},
      {kClearFilter, cx - 30, 39, kKeep, kKeep},
      {kGroup, kKeep, kKeep, cx - 15, cy - 104},
      {kBlockList, kKeep, kKeep, cx - 166, cy - 133},
      {kPreview, cx - 123, 85, kKeep, kKeep},
      {kApplyScale, cx - 137, 200, kKeep, kKeep},
      {kLabelX, cx - 137, 219, kKeep, kKeep},
      {kLabelY, cx - 137, 239, kKeep, kKeep},
      {kLabelZ, cx - 137, 259, kKeep, kKeep},
      {kScaleX, cx - 123, 218, kKeep, kKeep},
      {kScaleY, cx - 123, 238, kKeep, kKeep},
      {kScaleZ, cx - 123, 258, kKeep, kKeep},
      {kUniformScale, cx - 123, 280, kKeep, kKeep},
      {kStatus, 9, cy - 26, cx - 190, 13},
      {IDOK, cx - 168, cy - 31, kKeep, kKeep},
      {IDCANCEL, cx - 84, cy - 31, kKeep, kKeep},
  };
  for (const Place& place : places) {
    CWnd* control = GetDlgItem(place.id);
    // A size message can arrive before the controls are created; those not there yet are passed
    // over.
    if (!control) continue;
    // A control's rectangle is kept in the dialog's client coordinates.
    RECT rect{};
    control->GetWindowRect(&rect);
    const int width = place.width == kKeep ? static_cast<int>(rect.right - rect.left) : place.width;
    const int height = place.height == kKeep ? static_cast<int>(rect.bottom - rect.top) : place.height;
    control->MoveWindow(place.left == kKeep ? static_cast<int>(rect.left) : place.left,
                        place.top == kKeep ? static_cast<int>(rect.top) : place.top, width, height);
  }
}
