/*
 * Shows one check result in a modeless window and steps through the entities it names. SetResult
 * must come before the window is created, because OnInitDialog fills the controls from the stored
 * result. AddPage keeps pageNames_ in step with the tab indexes, so ShowSelectedPage can turn the
 * selected tab back into a page of pages_. The stepping buttons move entityIndex_ and, like the
 * zoom box, end in ShowEntity, which fills highlighter_ for the timer to blink. The dialog object
 * and the remembered window place live in function-local statics, beyond the life of any one
 * window.
 */
#include "autocad/reports/customreportinspectdlg.h"

#include <exception>
#include <memory>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/controlfont.h"
#include "autocad/scan/customreportrun.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/acui.h"
#include "platform/ui/ddx.h"
#include "platform/ui/templateregistry.h"
#include "platform/ui/wingdi.h"
#include "platform/win/fileops.h"
#include "platform/win/process.h"
#include "qvslib/src/base/filepaths.h"

namespace {

using Dlg = CCustomReportInspectResDlg;

constexpr double kZoomFactor = 1.2;
constexpr COLORREF kTableRowColour = 0xFAFAFA;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kReadOnlyText = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_BORDER;

// Each name is both the tab's text and the key its controls are registered under in pages_, so
// AddControl, AddPage and ShowPage have to use the same one.
constexpr const wchar_t* kCommentPage = L"Comment";
constexpr const wchar_t* kMoreInformationPage = L"More information";
constexpr const wchar_t* kEntitiesPage = L"Entities";
constexpr const wchar_t* kDataTablePage = L"DataTable";
constexpr const wchar_t* kImagePage = L"Image";

// The pages' controls overlap inside the tab control's area, so their visibility is left to
// pages_. SS_NOTIFY on the image makes the static control send the double click that
// OnImageDoubleClick handles.
constexpr nw::ui::ControlTemplate kControls[] = {
    {5720, L"Static", L"Check title", SS_LEFT, 7, 7, 60, 10},
    {Dlg::kCheckName, L"Static", L"", SS_LEFT, 70, 7, 141, 10},
    {5725, L"Static", L"Result", SS_LEFT, 7, 19, 60, 10},
    {Dlg::kResult, L"Static", L"", SS_LEFT, 70, 19, 141, 10},
    {5722, L"Static", L"File name", SS_LEFT, 7, 31, 60, 8},
    {Dlg::kFileName, L"Static", L"", SS_LEFT, 70, 31, 141, 8},
    {5727, L"Static", L"Additional information", SS_CENTER, 7, 43, 204, 8},
    {Dlg::kTabs, L"SysTabControl32", L"", WS_TABSTOP, 7, 54, 204, 84},
    {Dlg::kComment, L"Edit", L"", kReadOnlyText, 12, 70, 194, 62, true},
    {Dlg::kMoreInformation, L"Edit", L"", kReadOnlyText | WS_VSCROLL, 12, 70, 194, 62, true},
    {Dlg::kFirst, L"Button", L"First", kPush, 12, 70, 40, 14, true},
    {Dlg::kNext, L"Button", L"Next", kPush, 55, 70, 40, 14, true},
    {Dlg::kPrevious, L"Button", L"Previous", kPush, 98, 70, 40, 14, true},
    {Dlg::kLast, L"Button", L"Last", kPush, 141, 70, 40, 14, true},
    {Dlg::kTotalEntities, L"Static", L"", SS_LEFT, 12, 90, 120, 8, true},
    {Dlg::kEntityPosition, L"Static", L"", SS_LEFT, 12, 100, 120, 8, true},
    {Dlg::kZoomToEntity, L"Button", L"Zoom to entity", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 112, 100, 10},
    {Dlg::kImage, L"Static", L"", SS_BITMAP | SS_NOTIFY | SS_CENTERIMAGE, 12, 70, 194, 52, true},
    {5733, L"Static", L"Double click image to open in default viewer", SS_LEFT, 12, 124, 194, 8, true},
    {Dlg::kDataTable, L"SysListView32", L"", LVS_REPORT | WS_BORDER | WS_TABSTOP, 12, 70, 194, 62, true},
};
constexpr nw::ui::DialogTemplate kTemplate{Dlg::kTemplateId, L"",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT, 0, 0,
                                           218, 145, kControls, L"MS Shell Dlg", 8};
// The details of a drawing-name check, its comment and further information on two tabs, for
// the template gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  CheckResult result;
  result.name = L"Drawing name";
  result.result = L"PLAN.DXF";
  result.comment = L"Named";
  result.moreinformation = L"DWGNAME,DWGPREFIX";
  auto dialog = std::make_unique<Dlg>();
  dialog->SetResult(L"C:\\Drawings\\plan.dxf", result);
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

// The one inspect dialog, and where the last closed one stood.
std::unique_ptr<CCustomReportInspectResDlg>& OpenDialog() {
  // Made on first use and then kept. The object stays here after the user closes the window, so a
  // filled pointer alone does not mean that a window is open.
  static std::unique_ptr<CCustomReportInspectResDlg> dialog;
  return dialog;
}
RECT& LastClosedRect() {
  // All zero until a window has been closed, which the kPlaceMessage handler reads as "no place
  // remembered".
  static RECT rect{};
  return rect;
}

// Each "," ends a line, so a list of values reads one per line.
CString BreakAfterCommas(const CString& text) {
  // The comma stays at the end of its line: "DWGNAME,DWGPREFIX" becomes "DWGNAME," and "DWGPREFIX"
  // on two lines. A multiline edit control needs the full "\r\n" to break a line.
  CString broken = text;
  broken.Replace(L",", L",\r\n");
  return broken;
}

// The name must be longer than its extension, so ".bmp" alone fails, as does a folder called
// "x.bmp". "PLAN.BMP" passes because case is ignored, while "plan.bmp.exe" fails because its last
// four characters are ".exe".
bool IsExistingBitmapFile(const CString& path) {
  const DWORD attributes = GetFileAttributesW(path);
  return path.GetLength() > 4 && path.Right(4).CompareNoCase(L".bmp") == 0 &&
         attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCustomReportInspectResDlg, CDialog)
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_TIMER()
ON_BN_CLICKED(CCustomReportInspectResDlg::kFirst, &CCustomReportInspectResDlg::OnFirst)
ON_BN_CLICKED(CCustomReportInspectResDlg::kNext, &CCustomReportInspectResDlg::OnNext)
ON_BN_CLICKED(CCustomReportInspectResDlg::kPrevious, &CCustomReportInspectResDlg::OnPrevious)
ON_BN_CLICKED(CCustomReportInspectResDlg::kLast, &CCustomReportInspectResDlg::OnLast)
ON_BN_CLICKED(CCustomReportInspectResDlg::kZoomToEntity, &CCustomReportInspectResDlg::OnZoomClicked)
ON_NOTIFY(TCN_SELCHANGE, CCustomReportInspectResDlg::kTabs, &CCustomReportInspectResDlg::OnTabChanged)
ON_STN_DBLCLK(CCustomReportInspectResDlg::kImage, &CCustomReportInspectResDlg::OnImageDoubleClick)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CCustomReportInspectResDlg::OnKeepFocus)
END_MESSAGE_MAP()

CCustomReportInspectResDlg::CCustomReportInspectResDlg(CWnd* parent) : CDialog(kTemplate, parent) {
  highlighter_.zoomFactor = kZoomFactor;
}

CCustomReportInspectResDlg::~CCustomReportInspectResDlg() {
  // STM_SETIMAGE leaves the bitmap with its caller, so the handle loaded in OnInitDialog is freed
  // here.
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

// Keeps copies, so the window does not depend on the caller's report staying alive. A window that
// already exists is not refreshed by this.
void CCustomReportInspectResDlg::SetResult(const CString& drawingPath, const CheckResult& result) {
  drawingPath_ = drawingPath;
  result_ = result;
  hasResult_ = true;
}

void CCustomReportInspectResDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kDataTable, table_);
  DDX_Control(dx, kTabs, tabs_);
}

BOOL CCustomReportInspectResDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without a result there is nothing to fill in, and the controls stay as the template made them.
  if (!hasResult_) return TRUE;
  layout_.Clear();
  for (const int id : {kCheckName, kResult, kTabs, 5727}) layout_.AddControl(*this, id, 7);
  for (const int id : {kComment, kMoreInformation, kImage, kDataTable}) layout_.AddControl(*this, id, 15);
  layout_.AddControl(*this, 5733, 13);
  // The titles bold (their labels two units taller), the heading underlined, the tabs semibold;
  // the fonts are made once and kept while the plug-in is loaded.
  static CFont labelFont, valueFont, headingFont, tabFont;
  // The three rows that share valueFont ask for the same look, since one font can hold just one. A
  // control that needs another weight or size needs a font of its own.
  const struct {
    int id;
    CFont& font;
    LONG weight;
    int grow;
    bool underline;
  } looks[] = {{5720, labelFont, FW_BOLD, 2, false},     {5725, labelFont, FW_BOLD, 2, false},
               {kCheckName, valueFont, FW_BOLD, 0, false}, {kResult, valueFont, FW_BOLD, 0, false},
               {5733, valueFont, FW_BOLD, 0, false},       {5727, headingFont, FW_NORMAL, 0, true},
               {kTabs, tabFont, FW_SEMIBOLD, 0, false}};
  for (const auto& look : looks)
    if (CWnd* control = GetDlgItem(look.id)) SetFontLook(*control, look.font, look.weight, look.grow, look.underline);
  SetDlgItemText(kCheckName, result_.name);
  SetDlgItemText(kResult, result_.result);
  SetDlgItemText(kFileName, GetPathFileName(drawingPath_));
  table_.SetExtendedStyle(table_.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

  // Registers the controls of all five pages, whether or not they have content, before ShowPage is
  // first called. Which pages the user can reach is decided by AddPage below.
  pages_.AddControl(kCommentPage, GetDlgItem(kComment));
  pages_.AddControl(kMoreInformationPage, GetDlgItem(kMoreInformation));
  for (const int id : {kFirst, kNext, kPrevious, kLast, kTotalEntities, kEntityPosition, kZoomToEntity})
    pages_.AddControl(kEntitiesPage, GetDlgItem(id));
  pages_.AddControl(kDataTablePage, GetDlgItem(kDataTable));
  pages_.AddControl(kImagePage, GetDlgItem(kImage));
  pages_.AddControl(kImagePage, GetDlgItem(5733));

  // The order of these blocks is the order of the tabs, and the first page added is the one shown
  // at the start. With just a comment and an image, pageNames_ holds Comment and Image, so tab 1
  // is the image.
  if (!result_.comment.IsEmpty()) {
    AddPage(kCommentPage);
    SetDlgItemText(kComment, result_.comment);
  }
  if (!result_.moreinformation.IsEmpty()) {
    AddPage(kMoreInformationPage);
    SetDlgItemText(kMoreInformation, BreakAfterCommas(result_.moreinformation));
  }
  // Setting the check mark from code sends no BN_CLICKED, so OnZoomClicked does not run here.
  CheckDlgButton(kZoomToEntity, BST_CHECKED);
  if (!result_.handles.empty()) {
    AddPage(kEntitiesPage);
    // The timer runs only for results with entities. entityIndex_ is still -1, so the ticks have
    // nothing to blink until the user steps to an entity.
    SetTimer(kBlinkTimer, kBlinkMs);
    CString total;
    total.Format(L"Total entities : %d", static_cast<int>(result_.handles.size()));
    SetDlgItemText(kTotalEntities, total);
  }
  if (!result_.datatable.empty()) {
    AddPage(kDataTablePage);
    FillDataTable();
  }
  if (!result_.imagepath.IsEmpty()) {
    AddPage(kImagePage);
    // Width and height 0 without LR_DEFAULTSIZE load the bitmap at its own size. A file that
    // cannot be loaded gives null: the Image tab is still there, but without a picture.
    bitmap_ = LoadImageW(nullptr, result_.imagepath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (bitmap_ != nullptr) SendDlgItemMessage(kImage, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap_));
  }
  // Leaves before front() is called on an empty list, which would be undefined.
  if (pageNames_.empty()) {
    tabs_.ShowWindow(SW_HIDE);
    return TRUE;
  }
  // Selecting a tab from code sends no TCN_SELCHANGE, so the first page has to be shown
  // explicitly.
  tabs_.SetCurSel(0);
  pages_.ShowPage(pageNames_.front());
  return TRUE;
}

// The count before the append is the new tab's index, so pageNames_[n] names tab n. Adding a tab
// any other way would break ShowSelectedPage.
void CCustomReportInspectResDlg::AddPage(const wchar_t* name) {
  tabs_.InsertItem(static_cast<int>(pageNames_.size()), name);
  pageNames_.emplace_back(name);
}

// Row 0 of the data table holds the headings and sets the number of columns, so the table must not
// be empty. Under three headings, a row of two cells leaves the third blank and a row of five
// loses its last two.
void CCustomReportInspectResDlg::FillDataTable() {
  table_.evenRowColor = kTableRowColour;
  table_.oddRowColor = kTableRowColour;
  table_.selectionColors = 0;
  const std::vector<CString>& headings = result_.datatable.front();
  for (std::size_t column = 0; column < headings.size(); ++column)
    table_.InsertColumn(static_cast<int>(column), headings[column], LVCFMT_CENTER);
  FitTableColumns();
  const int columns = table_.columnCount();
  for (std::size_t k = 1; k < result_.datatable.size(); ++k) {
    const std::vector<CString>& cells = result_.datatable[k];
    // A row without cells has no text for column 0, so it is left out and later rows move up.
    if (cells.empty() || columns == 0) continue;
    const int row = table_.InsertItem(table_.GetItemCount(), cells.front());
    for (int column = 1; column < columns && column < static_cast<int>(cells.size()); ++column)
      table_.SetItemText(row, column, cells[static_cast<std::size_t>(column)]);
  }
}

// Shares the list's width equally, dropping the remainder: a client area 300 wide with four
// columns gives 301 / 4 = 75 each. OnSize calls this for results without a data table too, where
// the early return avoids a division by zero.
void CCustomReportInspectResDlg::FitTableColumns() {
  const int columns = table_.columnCount();
  if (columns == 0) return;
  RECT client{};
  table_.GetClientRect(&client);
  const int width = (client.right - client.left + 1) / columns;
  for (int column = 0; column < columns; ++column) table_.SetColumnWidth(column, width);
}

void CCustomReportInspectResDlg::ShowSelectedPage() {
  const int selected = tabs_.GetCurSel();
  if (selected < 0 || selected >= static_cast<int>(pageNames_.size())) return;
  if (pageNames_[static_cast<std::size_t>(selected)].IsEmpty()) return;
  pages_.ShowPage(pageNames_[static_cast<std::size_t>(selected)]);
}

// An index out of range, such as the initial -1, returns before the highlight or the active
// document is touched.
void CCustomReportInspectResDlg::ShowEntity(int index) {
  if (index < 0 || index >= static_cast<int>(result_.handles.size())) return;
  // The previous entity is released first, so at most one is highlighted, and none when the
  // drawing turns out to be unreachable.
  highlighter_.Clear();
  AcApDocument* document = AcadGfxGetDocument(drawingPath_);
  if (document != nullptr) {
    acDocManager->activateDocument(document);
  } else {
    bool wasOpen = false;
    // Success is judged by looking the document up again. A drawing opened here is left open for
    // the user.
    OpenDrawingForCheck(drawingPath_, wasOpen);
    document = AcadGfxGetDocument(drawingPath_);
    if (document == nullptr) {
      // Gone or renamed since the results were made: nothing is shown, and the command says so.
      TellCannotActivateDocument(drawingPath_);
      return;
    }
  }
  // A handle is unique only within one database, and AcadGfxGetOwnerNameOfHandle is given no
  // drawing. The current document and the working database therefore have to be this drawing's
  // before the handle is looked up. kNone asks for no document lock.
  acDocManager->setCurDocument(document, AcAp::kNone, false);
  acdbHostApplicationServices()->setWorkingDatabase(document->database());
  const bool zoom = IsDlgButtonChecked(kZoomToEntity) == BST_CHECKED;
  const CString& handle = result_.handles[static_cast<std::size_t>(index)];
  const CString layout = AcadGfxGetOwnerNameOfHandle(handle);
  highlighter_.Add(drawingPath_, handle);
  ZoomToElementInDocument(highlighter_, drawingPath_, layout, handle, zoom);
  CString position;
  // The index counts from 0, the text from 1: index 0 of three handles reads "Entity 1 of 3".
  position.Format(L"Entity %d of %d", index + 1, static_cast<int>(result_.handles.size()));
  SetDlgItemText(kEntityPosition, position);
}

BOOL CCustomReportInspectResDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Handled here because the message map has no entry for it. A remembered rectangle with left and
  // top both 0 counts as none, and the window stays where it was created.
  if (message == kPlaceMessage) {
    const RECT& last = LastClosedRect();
    if (last.left != 0 || last.top != 0) MoveWindow(&last);
    *result = 0;
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CCustomReportInspectResDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  layout_.Apply(*this, false);
  // Comes after the layout, since the column widths are measured from the table's new client area.
  FitTableColumns();
}

void CCustomReportInspectResDlg::OnClose() {
  // The place has to be read while the window still exists. Only the window goes here; the object
  // stays in OpenDialog until it is released.
  GetWindowRect(&LastClosedRect());
  highlighter_.Clear();
  KillTimer(kBlinkTimer);
  DestroyWindow();
}

void CCustomReportInspectResDlg::OnTimer(UINT_PTR id) {
  if (id != kBlinkTimer) return;
  try {
    highlighter_.ToggleAll();
  } catch (const std::exception&) {
    // The entity stays as it is shown.
  }
}

void CCustomReportInspectResDlg::OnFirst() {
  try {
    entityIndex_ = 0;
    ShowEntity(entityIndex_);
  } catch (const std::exception&) {
    // The drawing stays as it was.
  }
}

// Starting from -1, Next shows the first entity. With three handles the index runs 0, 1, 2 and
// then stays, without wrapping round.
void CCustomReportInspectResDlg::OnNext() {
  try {
    if (entityIndex_ + 1 >= static_cast<int>(result_.handles.size())) return;
    ShowEntity(++entityIndex_);
  } catch (const std::exception&) {
    // The drawing stays as it was.
  }
}

void CCustomReportInspectResDlg::OnPrevious() {
  try {
    // Covers both the first entity and the -1 from before any step.
    if (entityIndex_ <= 0) return;
    ShowEntity(--entityIndex_);
  } catch (const std::exception&) {
    // The drawing stays as it was.
  }
}

void CCustomReportInspectResDlg::OnLast() {
  try {
    if (result_.handles.empty()) return;
    entityIndex_ = static_cast<int>(result_.handles.size()) - 1;
    ShowEntity(entityIndex_);
  } catch (const std::exception&) {
    // The drawing stays as it was.
  }
}

// Ticking the box shows the current entity again, this time zoomed. Clearing it leaves the view
// alone and takes effect at the next step.
void CCustomReportInspectResDlg::OnZoomClicked() {
  try {
    if (IsDlgButtonChecked(kZoomToEntity) == BST_CHECKED && entityIndex_ >= 0) ShowEntity(entityIndex_);
  } catch (const std::exception&) {
    // The drawing stays as it was.
  }
}

void CCustomReportInspectResDlg::OnTabChanged(NMHDR*, LRESULT* result) {
  ShowSelectedPage();
  *result = 0;
}

void CCustomReportInspectResDlg::OnImageDoubleClick() {
  // The path comes from a check or a results file: only a bitmap is handed to the shell.
  if (IsExistingBitmapFile(result_.imagepath))
    ShellExecuteW(nullptr, L"open", result_.imagepath, nullptr, nullptr, SW_SHOWNORMAL);
}

// TRUE tells AutoCAD to leave the keyboard focus with this modeless window.
LRESULT CCustomReportInspectResDlg::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

CCustomReportInspectResDlg* OpenCustomReportInspectDialog(const CString& drawingPath, const CheckResult& result) {
  // The old window goes first, which also removes its highlight from the drawing. If the new one
  // cannot be created, none is open afterwards.
  ReleaseCustomReportInspectDialog();
  auto dialog = std::make_unique<CCustomReportInspectResDlg>();
  dialog->SetResult(drawingPath, result);
  if (!dialog->CreateModeless(nullptr)) return nullptr;
  dialog->ShowWindow(SW_SHOW);
  // Posted rather than sent, so the move happens from the message loop, once the dialog is shown
  // and stored in OpenDialog.
  dialog->PostMessage(CCustomReportInspectResDlg::kPlaceMessage);
  OpenDialog() = std::move(dialog);
  return OpenDialog().get();
}

CCustomReportInspectResDlg* CurrentCustomReportInspectDialog() {
  CCustomReportInspectResDlg* dialog = OpenDialog().get();
  // After the user closes the window the object is still held but has no window handle, and that
  // counts as not open.
  return dialog != nullptr && dialog->GetSafeHwnd() != nullptr ? dialog : nullptr;
}

// DestroyWindow sends no WM_CLOSE, so the highlight is cleared here by hand. OnClose alone writes
// LastClosedRect, so a window replaced while open leaves the remembered place unchanged. The reset
// also frees an object whose window the user closed earlier.
void ReleaseCustomReportInspectDialog() {
  if (OpenDialog() && OpenDialog()->GetSafeHwnd() != nullptr) {
    OpenDialog()->ClearHighlight();
    OpenDialog()->DestroyWindow();
  }
  OpenDialog().reset();
}
