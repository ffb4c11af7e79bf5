/*
 * Runs the mapping editor's window: one set of controls serves all seven pages, and showPage
 * refits it to the page whose tab is chosen. The constructor builds the pages, OnInitDialog lays
 * the window out and loads the file, and Save writes every page back through LoadOrSave. The
 * pages' maps are the data that is saved; the list control is a view, so each edit must change
 * both. Imports write into the maps directly, also into pages not on display, and then refill the
 * list. Closing goes through QueryClose, which saves or asks about unsaved changes first.
 */
#include "switchyard/mappingsheet.h"

#include <algorithm>
#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/pathresolve.h"
#include "switchyard/remapimport.h"
#include "switchyard/strings.h"
#include "switchyard/switchyardapp.h"

namespace nw::switchyard {

namespace {

// BS_NOTIFY makes a button report that it gained the focus; without it OnCommand gets no
// BN_SETFOCUS and the help area would not follow the buttons.
constexpr DWORD kButton = BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// A drop-down list takes no typed text, so a combo page can only offer the fixed choices.
constexpr DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// The page's controls at their places on the page (every page has this layout), then the
// sheet's own: the tab control, the buttons and the help area, which the sheet places in pixels
// when it initialises, as a property sheet places its tab control and buttons around its page
// (so their template rectangles are empty).
constexpr nw::ui::ControlTemplate kControls[] = {
    {CCMSheet::kTabs, L"SysTabControl32", L"", WS_TABSTOP, 0, 0, 0, 0},
    {CCMSheet::kLabel, L"Static", L"", SS_LEFT, 7, 7, 234, 11},
    {CCMSheet::kList, L"SysListView32", L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 20, 234, 108},
    {CCMSheet::kEditKey, L"Edit", L"", kEdit, 7, 132, 115, 14},
    {CCMSheet::kComboKey, L"ComboBox", L"", kCombo, 7, 132, 115, 73},
    {CCMSheet::kEditValue, L"Edit", L"", kEdit, 126, 132, 115, 14},
    {CCMSheet::kComboValue, L"ComboBox", L"", kCombo, 126, 132, 115, 73},
    {CCMSheet::kInsert, L"Button", L"&Insert", kButton, 245, 96, 50, 14},
    {CCMSheet::kDelete, L"Button", L"&Delete", kButton, 245, 114, 50, 14},
    {CCMSheet::kLoadColorTable, L"Button", L"&Load Table...", kButton, 245, 132, 50, 14},
    {IDOK, L"Button", L"&Save", kButton, 0, 0, 0, 0},
    {IDCANCEL, L"Button", L"Cancel", kButton, 0, 0, 0, 0},
    {CCMSheet::kHelpLabel, L"Static", L"", SS_LEFT, 0, 0, 0, 0},
    {CCMSheet::kHelpEdit, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_TABSTOP, 0, 0, 0, 0},
};
// The controls that belong to the page rather than to the sheet. Both layout steps shift them as
// one group, so a new page control must be listed here or it stays behind when the tabs move.
constexpr int kPageControls[] = {CCMSheet::kLabel,     CCMSheet::kList,   CCMSheet::kEditKey, CCMSheet::kComboKey,
                                 CCMSheet::kEditValue, CCMSheet::kComboValue, CCMSheet::kInsert, CCMSheet::kDelete,
                                 CCMSheet::kLoadColorTable};
// Every page's size, in the pages' dialog units.
constexpr short kPageWidth = 302, kPageHeight = 153;

// The sheet and its page in one template, in the pages' font (Verdana 10), whose base units
// place the page's controls; the sheet takes its size from the page when it initialises.
constexpr nw::ui::DialogTemplate kTemplate{CCMSheet::kTemplateId, L"Commands Mapping",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, kPageWidth, kPageHeight,
                                           kControls, L"Verdana", 10, CCMSheet::kMenuResource};
// The editor as it opens over the mapping file of the working folder (none there: an empty
// one), on its first page, for the template gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  // The empty file name makes the constructor fall back to commands.mapping in the current
  // directory.
  auto sheet = std::make_unique<CCMSheet>(CCMSheet::kCaptionId, L"", nullptr, 0, TheApp().toolTip(),
                                          TheApp().GetCurrentDir());
  if (!sheet->CreateModeless()) return nullptr;
  return sheet;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

// Detach hands the popup's handle over to the menu; otherwise the local CMenu would destroy, on
// leaving its scope, a popup the menu bar still shows.
bool AppendPopup(CMenu& menu, CMenu& popup, const wchar_t* text) {
  return menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), text) != FALSE;
}

// The sheet's menu bar, through which the remap files are imported.
void BuildSheetMenu(CMenu& menuBar) {
  CMenu file, import;
  file.CreatePopupMenu();
  import.CreatePopupMenu();
  import.AppendMenu(MF_STRING, CCMSheet::kImportV7, L"MicroStation v&7 Mapping Table");
  import.AppendMenu(MF_STRING, CCMSheet::kImportV8, L"MicroStation v&8 Mapping Table");
  AppendPopup(file, import, L"&Import");
  AppendPopup(menuBar, file, L"&File");
}

// A null window gives an empty text.
CString textOf(const CWnd* window) {
  std::wstring text;
  if (window != nullptr) window->GetWindowText(text);
  return CString(text.c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(CCMSheet, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, CCMSheet::kTabs, &CCMSheet::OnTabChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, CCMSheet::kList, &CCMSheet::OnItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, CCMSheet::kList, &CCMSheet::OnColumnClick)
  ON_BN_CLICKED(CCMSheet::kInsert, &CCMSheet::OnInsert)
  ON_BN_CLICKED(CCMSheet::kDelete, &CCMSheet::OnDelete)
  ON_EN_CHANGE(CCMSheet::kEditKey, &CCMSheet::OnInputChanged)
  ON_EN_CHANGE(CCMSheet::kEditValue, &CCMSheet::OnInputChanged)
  ON_CBN_SELCHANGE(CCMSheet::kComboKey, &CCMSheet::OnInputChanged)
  ON_CBN_SELCHANGE(CCMSheet::kComboValue, &CCMSheet::OnInputChanged)
  ON_COMMAND(CCMSheet::kImportV7, &CCMSheet::OnImportV7)
  ON_COMMAND(CCMSheet::kImportV8, &CCMSheet::OnImportV8)
  ON_BN_CLICKED(CCMSheet::kLoadColorTable, &CCMSheet::OnLoadColorTable)
END_MESSAGE_MAP()

CCMSheet::CCMSheet(UINT captionId, const CString& mappingFile, CWnd* parent, UINT startPage, CCMToolTipCtrl& tips,
                   const CString& defaultFolder)
    : CDialog(kTemplate, parent), tips_(tips), m_strMappingFile(mappingFile) {
  // A static initialiser runs once, so the menu is registered by the first sheet made and not
  // again by later ones. The comma expression only supplies a value to store.
  static const bool menuDeclared = (nw::ui::registerMenuResource(kMenuResource, BuildSheetMenu), true);
  (void)menuDeclared;
  if (m_strMappingFile.IsEmpty()) m_strMappingFile = defaultFolder + L"\\commands.mapping";
  const auto& specs = PageSpecs();
  for (std::size_t tab = 0; tab < specs.size(); ++tab) {
    // Each page is reachable by two indexes: pages_ by section, matching the order of
    // MappingSections, and tabPages_ by tab. The Colors page is tabPages_[1] and pages_[2]. Mixing
    // them up would save entries under another section's name.
    const auto slot = static_cast<std::size_t>(specs[tab].section);
    // All pages write to the same flag word, so the sheet learns of a change on any of them.
    pages_[slot] = std::make_unique<CBasePage>(specs[tab], &m_nChangeFlags);
    tabPages_[tab] = pages_[slot].get();
  }
  // A start page past the last tab opens the first one: 7 or more becomes 0.
  currentTab_ = startPage < specs.size() ? static_cast<int>(startPage) : 0;
  caption_ = LoadEditorString(captionId);
}

// The order matters: the window is laid out first, then the page is shown so that the list has its
// columns, and only then is the file loaded, which fills that list.
BOOL CCMSheet::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(caption_);
  SetDlgItemText(kHelpLabel, LoadEditorString(1016));
  SetDlgItemText(IDOK, LoadEditorString(1001));
  // The template's font is the pages'; the tabs and the Save and Cancel buttons are the sheet's
  // own, in the property sheet's font.
  sheetFont_.CreateFontW(-nw::ui::fontPixelHeight(8), L"MS Shell Dlg");
  SetFont(&sheetFont_, FALSE);
  // These three need the font set one by one, while the page's controls keep the template's font
  // that their positions were worked out from.
  for (const int id : {static_cast<int>(kTabs), IDOK, IDCANCEL}) GetDlgItem(id)->SetFont(&sheetFont_, FALSE);
  auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(kTabs));
  for (std::size_t tab = 0; tab < tabPages_.size(); ++tab)
    tabs->InsertItem(static_cast<int>(tab), tabPages_[tab]->spec().caption);
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
  list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  // LayoutSheet enlarges and shifts what PlaceAsPropertySheet has placed, so the two cannot change
  // places.
  PlaceAsPropertySheet();
  LayoutSheet();
  // Save and Cancel keep the same help on every page and are registered once; the page's controls
  // are registered anew by showPage.
  tips_.AddTool(GetDlgItem(IDOK), 5001);
  tips_.AddTool(GetDlgItem(IDCANCEL), 5002);
  // Selecting a tab from code sends no TCN_SELCHANGE, so the page has to be shown by the call that
  // follows.
  tabs->SetCurSel(currentTab_);
  showPage(currentTab_);
  // The result is not used: when there is no file to read, the sheet still opens, with empty
  // pages.
  LoadOrSave(true);
  // Anything flagged while the window was being built is no edit by the user, and Cancel must not
  // ask about it.
  m_nChangeFlags = 0;
  return TRUE;
}

namespace {

int heightOf(const CWnd* control) {
  RECT rect{};
  control->GetWindowRect(&rect);
  return rect.bottom - rect.top;
}

// Shifts a control and keeps its size; negative distances move it left or up.
void moveBy(CWnd* control, int dx, int dy) {
  RECT rect{};
  control->GetWindowRect(&rect);
  control->MoveWindow(rect.left + dx, rect.top + dy, rect.right - rect.left, rect.bottom - rect.top);
}

}  // namespace

// What the property sheet does before the sheet's own layout: the page at its template size in
// its font fills the tab control's display area; the tab control stands 7 dialog units (of the
// sheet's font) from the window's corner and its side, the buttons' row under it; the menu set
// afterwards takes its bar's height from the client area, the window keeping its size.
void CCMSheet::PlaceAsPropertySheet() {
  // Two unit systems meet here: margins and buttons are measured in the sheet's font, while
  // MapDialogRect converts the page size with the dialog's own.
  const nw::ui::DialogBaseUnits sheetUnits = nw::ui::dialogBaseUnits(8);
  const RECT margin = nw::ui::dialogUnitsToPixels(0, 0, 7, 7, sheetUnits);
  const RECT button = nw::ui::dialogUnitsToPixels(0, 0, 50, 14, sheetUnits);
  const int padX = margin.right, padY = margin.bottom;
  const int buttonWidth = button.right, buttonHeight = button.bottom;
  RECT page{0, 0, kPageWidth, kPageHeight};
  MapDialogRect(&page);
  auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(kTabs));
  RECT tab = page;
  // With TRUE the call turns a display area into the full tab control around it, so left and top
  // come out at or below zero.
  tabs->AdjustRect(TRUE, &tab);
  const int tabWidth = tab.right - tab.left, tabHeight = tab.bottom - tab.top;
  tabs->MoveWindow(padX, padY, tabWidth, tabHeight);
  // Subtracting the negative edge adds the tab control's border to the margin: with padX 10 and
  // tab.left -4 the controls move right by 14, onto the display area.
  for (const int id : kPageControls) moveBy(GetDlgItem(id), padX - tab.left, padY - tab.top);
  const int width = tabWidth + 2 * padX;
  // The three vertical margins lie above the tabs, between tabs and buttons, and below the
  // buttons.
  const int height = tabHeight + buttonHeight + 3 * padY - nw::ui::kMenuBarHeight;
  RECT window{};
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, width, height);
  // OK and Cancel right-aligned beside the hidden Apply, as the sheet lays its buttons out.
  int x = width - 3 * (buttonWidth + padX);
  // Three button places are reserved from the right edge, and the last stays empty. With a width
  // of 400, buttons of 75 and a margin of 10, x starts at 145, so Save stands at 145 and Cancel at
  // 230.
  for (const int id : {IDOK, IDCANCEL}) {
    GetDlgItem(id)->MoveWindow(x, height - padY - buttonHeight, buttonWidth, buttonHeight);
    x += buttonWidth + padX;
  }
}

// The taller tabs, the help area and the bottom row, in pixels from the window's outer edges and
// the client area's bottom, whatever the template's font.
void CCMSheet::LayoutSheet() {
  auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(kTabs));
  tabs->SetMinTabWidth(60);
  // The width counts for fixed-width tabs only, which these are not.
  tabs->SetItemSize(SIZE{0, tabs->itemHeight() + 6});
  // Read again after the height was raised, so everything below is shifted by the new, taller row.
  const int tabRow = tabs->itemHeight();
  RECT window{};
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, window.right - window.left, window.bottom - window.top + tabRow + 102);
  // The rectangle is fetched anew because the window has just grown and the positions below depend
  // on its present size.
  GetWindowRect(&window);
  RECT tab{};
  tabs->GetWindowRect(&tab);
  tabs->MoveWindow(tab.left, tab.top, tab.right - tab.left, tab.bottom - tab.top + tabRow);
  for (const int id : kPageControls) moveBy(GetDlgItem(id), 0, tabRow + 6);
  // The window's corner in client coordinates is zero or negative by the width of the frame. With
  // a frame of 3 pixels outer.x is -3 and left becomes 4, which is 7 pixels from the window's
  // outer edge.
  POINT outer{window.left, window.top};
  ScreenToClient(&outer);
  RECT client{};
  GetClientRect(&client);
  const int windowWidth = window.right - window.left;
  const int left = outer.x + 7;
  const int right = outer.x + windowWidth - 7;
  // A sixth of the width between the side margins: a window 614 pixels wide gives buttons of 100.
  const int buttonWidth = (windowWidth - 14) / 6;
  CWnd* save = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  // The bottom row is placed first, and the help area is stacked upwards from it. The help box
  // starts 68 above the row and is 60 high, leaving a gap of 8; its label ends 4 above the box.
  const int top = client.bottom - 4 - heightOf(save);
  save->MoveWindow(left, top, buttonWidth, heightOf(save));
  cancel->MoveWindow(right - buttonWidth, top, buttonWidth, heightOf(cancel));
  auto* help = dynamic_cast<CEdit*>(GetDlgItem(kHelpEdit));
  help->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  help->MoveWindow(left, top - 68, windowWidth - 14, 60);
  help->SetReadOnly(TRUE);
  CWnd* label = GetDlgItem(kHelpLabel);
  label->MoveWindow(left, top - 68 - 16, windowWidth - 14, 12);
  CFont* font = TheApp().GetHelpFont(this);
  for (CWnd* control : {static_cast<CWnd*>(help), label}) control->SetFont(font, FALSE);
}

void CCMSheet::showPage(int tab) {
  // Set before anything else, because current() and the handlers called during the refit look up
  // the page through it.
  currentTab_ = tab;
  CBasePage& page = current();
  const PageSpec& spec = page.spec();
  SetDlgItemText(kLabel, spec.label);
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
  while (list->columnCount() > 0) list->DeleteColumn(0);
  RECT rect{};
  list->GetClientRect(&rect);
  const int width = rect.right - rect.left;
  // The columns take 50 and 49 hundredths of the client width; at 400 pixels that is 200 and 196,
  // so together they stay inside the list and need no horizontal scrolling.
  list->InsertColumn(0, LoadEditorString(spec.keyHeading), LVCFMT_LEFT, width * 50 / 100);
  list->InsertColumn(1, LoadEditorString(spec.valueHeading), LVCFMT_LEFT, width * 49 / 100);
  const bool combos = spec.comboInputs;
  for (int id : {kEditKey, kEditValue}) GetDlgItem(id)->ShowWindow(combos ? SW_HIDE : SW_SHOW);
  for (int id : {kComboKey, kComboValue}) GetDlgItem(id)->ShowWindow(combos ? SW_SHOW : SW_HIDE);
  GetDlgItem(kLoadColorTable)->ShowWindow(spec.section == Section::Colors ? SW_SHOW : SW_HIDE);
  // Colors and Weights are the pages with combo inputs, so other pages leave the hidden combos as
  // they were. A further page with comboInputs set would need its own lists here.
  if (spec.section == Section::Colors) {
    fillCombo(kComboKey, MicroStationColors());
    fillCombo(kComboValue, AutoCADColors());
  } else if (spec.section == Section::Weights) {
    fillCombo(kComboKey, MicroStationWeights());
    fillCombo(kComboValue, AutoCADWeights());
  }
  // The edit boxes are shared, so text typed on the page just left, but not inserted, is dropped.
  SetDlgItemText(kEditKey, L"");
  SetDlgItemText(kEditValue, L"");
  fillList();
  registerTips();
  // Comes after fillList, which leaves no row selected, so Delete is disabled on a page just
  // shown.
  UpdateButtons();
}

// The same controls serve every page with different help texts, so this has to run on each page
// change; only the input pair the page shows is registered.
void CCMSheet::registerTips() {
  const PageSpec& spec = current().spec();
  const bool combos = spec.comboInputs;
  tips_.AddTool(GetDlgItem(kList), spec.listHelp);
  tips_.AddTool(GetDlgItem(kInsert), spec.insertHelp);
  tips_.AddTool(GetDlgItem(kDelete), spec.deleteHelp);
  tips_.AddTool(GetDlgItem(combos ? kComboKey : kEditKey), spec.keyHelp);
  tips_.AddTool(GetDlgItem(combos ? kComboValue : kEditValue), spec.valueHelp);
  if (spec.section == Section::Colors) tips_.AddTool(GetDlgItem(kLoadColorTable), 5038);
}

void CCMSheet::fillCombo(int id, const std::vector<CString>& entries) {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
  combo->ResetContent();
  for (const CString& entry : entries) combo->AddString(entry);
  // Selecting the first entry keeps Insert enabled on combo pages, which test for a selection.
  combo->SetCurSel(0);
}

// Refills the list from the current page's map in ascending key order, whichever column was
// clicked last. The selection is lost, so a caller that may have had one should update the
// buttons.
void CCMSheet::fillList() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
  list->DeleteAllItems();
  int index = 0;
  for (const auto& [key, value] : current().ListRows()) {
    list->InsertItem(index, key);
    list->SetItemText(index, 1, value);
    ++index;
  }
}

void CCMSheet::RefreshPages() {
  // Imports and loading also work on a sheet that has no window; the maps are then filled and
  // there is no list to refresh.
  if (GetSafeHwnd() != nullptr) fillList();
}

// Mirrors in the list what SetEntry does in the map, with the same comparison without case:
// inserting "RED" over "Red" replaces that row where it stands. A new key goes to the end, and the
// list is not sorted again.
void CCMSheet::insertOrReplaceRow(const CString& key, const CString& value) {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
  int index = list->GetItemCount();
  for (int row = 0; row < list->GetItemCount(); ++row) {
    if (key.CompareNoCase(list->GetItemText(row, 0).c_str()) == 0) {
      list->DeleteItem(row);
      index = row;
      break;
    }
  }
  list->InsertItem(index, key);
  list->SetItemText(index, 1, value);
}

// Sorts the rows as the list shows them, not the map, so the order lasts only until the next
// fillList.
void CCMSheet::sortList() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
  std::vector<std::pair<CString, CString>> rows;
  for (int row = 0; row < list->GetItemCount(); ++row)
    rows.emplace_back(list->GetItemText(row, 0).c_str(), list->GetItemText(row, 1).c_str());
  const int column = m_nSortColumn;
  std::stable_sort(rows.begin(), rows.end(), [column](const auto& a, const auto& b) {
    return column == 0 ? MappingTextLess(a.first, b.first) : MappingTextLess(a.second, b.second);
  });
  // Descending order is the ascending result turned round, so rows that compare equal change
  // places as well.
  if (!m_bSortAscending) std::reverse(rows.begin(), rows.end());
  list->DeleteAllItems();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    list->InsertItem(static_cast<int>(i), rows[i].first);
    list->SetItemText(static_cast<int>(i), 1, rows[i].second);
  }
}

// With nothing selected, the key side falls back to the first entry when asked to, while the value
// side gives an empty text.
CString CCMSheet::comboText(int id, bool firstWhenNone) const {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
  int selected = combo->GetCurSel();
  if (selected < 0 && firstWhenNone && combo->GetCount() > 0) selected = 0;
  std::wstring text;
  if (selected >= 0) combo->GetLBText(selected, text);
  return CString(text.c_str());
}

void CCMSheet::selectComboText(int id, const CString& text) {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
  if (combo->GetCount() == 0) return;
  // Starting at 0 makes the first entry the fallback: a text the combo does not hold, such as
  // "300" among the colours, selects "ByLevel" on the key side.
  int match = 0;
  for (int i = 0; i < combo->GetCount(); ++i) {
    std::wstring entry;
    combo->GetLBText(i, entry);
    if (text.CompareNoCase(entry.c_str()) == 0) {
      match = i;
      break;
    }
  }
  combo->SetCurSel(match);
}

void CCMSheet::UpdateButtons() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
  GetDlgItem(kDelete)->EnableWindow(list->GetSelectedCount() > 0);
  // Blanks alone enable Insert on an edit page; OnInsert trims them and then does nothing.
  const bool insert = current().spec().comboInputs
                          ? dynamic_cast<CComboBox*>(GetDlgItem(kComboKey))->GetCurSel() >= 0
                          : GetDlgItem(kEditKey)->GetWindowTextLength() > 0;
  GetDlgItem(kInsert)->EnableWindow(insert);
}

void CCMSheet::OnInputChanged() { UpdateButtons(); }

void CCMSheet::OnTabChanged(NMHDR*, LRESULT* result) {
  showPage(dynamic_cast<CTabCtrl*>(GetDlgItem(kTabs))->GetCurSel());
  *result = 0;
}

void CCMSheet::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* info = reinterpret_cast<const NMLISTVIEW*>(header);
  // The list reports other kinds of item change too; only a change of state can alter the
  // selection.
  if ((info->uChanged & LVIF_STATE) == 0) return;
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
  // With several rows selected, the topmost one fills the inputs. With none selected the inputs
  // keep their text, so clearing the selection does not wipe what was typed.
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  if (row >= 0) {
    const CString key = list->GetItemText(row, 0).c_str();
    const CString value = list->GetItemText(row, 1).c_str();
    if (current().spec().comboInputs) {
      selectComboText(kComboKey, key);
      selectComboText(kComboValue, value);
    } else {
      SetDlgItemText(kEditKey, key);
      SetDlgItemText(kEditValue, value);
    }
  }
  UpdateButtons();
}

void CCMSheet::OnColumnClick(NMHDR* header, LRESULT* result) {
  const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
  // A click on another column starts ascending, and a click on the same one reverses it. The old
  // column is compared here, so it must not be overwritten before this line.
  m_bSortAscending = column != m_nSortColumn ? true : !m_bSortAscending;
  m_nSortColumn = column;
  sortList();
  *result = 0;
}

void CCMSheet::OnInsert() {
  CString key, value;
  if (current().spec().comboInputs) {
    key = comboText(kComboKey, true);
    value = comboText(kComboValue, false);
  } else {
    // The trimmed text is put back into the boxes so that they show the key and value as stored.
    // Reading the file trims both sides too, so outer blanks would not survive a save anyway.
    key = textOf(GetDlgItem(kEditKey));
    value = textOf(GetDlgItem(kEditValue));
    key.Trim();
    value.Trim();
    SetDlgItemText(kEditKey, key);
    SetDlgItemText(kEditValue, value);
  }
  // An empty value is allowed, an empty key is not. A key holding "=" is accepted at this point;
  // it is SaveMappingFile that refuses it.
  if (key.IsEmpty()) return;
  insertOrReplaceRow(key, value);
  // The map is what gets saved; the row above is only its display.
  current().SetValue(key, value);
}

void CCMSheet::OnDelete() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
  const int count = static_cast<int>(list->GetSelectedCount());
  if (count == 0) return;
  // Only a deletion of several rows asks first; a single row goes at once.
  if (count > 1) {
    CString question;
    question.Format(LoadEditorString(1017), count);
    if (MessageBoxW(GetSafeHwnd(), question, LoadEditorString(1003),
                    MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND | MB_TOPMOST) != IDYES)
      return;
  }
  int single = -1;
  // The loop changes the map only. Deleting rows while walking them would shift the later row
  // numbers and skip entries.
  for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED)) {
    current().RemoveValue(list->GetItemText(row, 0).c_str());
    single = row;
  }
  // Removing a single row in place keeps the order the user sorted the list into; after several
  // deletions the list is refilled in key order.
  if (count == 1) {
    list->DeleteItem(single);
  } else {
    fillList();
  }
  UpdateButtons();
}

bool CCMSheet::AskDiscardChanges() {
  return MessageBoxW(GetSafeHwnd(), LoadEditorString(1005), LoadEditorString(1003),
                     MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND | MB_TOPMOST) == IDYES;
}

BOOL CCMSheet::SaveAll() { return LoadOrSave(false); }

// Decides whether the sheet may close. Save writes even when nothing was changed, and closing
// depends on the write succeeding; Cancel passes without a question only while bit 0 is clear.
BOOL CCMSheet::QueryClose(UINT commandId) {
  if (commandId == IDOK) return SaveAll();
  return (m_nChangeFlags & 1) == 0 || AskDiscardChanges();
}

void CCMSheet::OnOK() {
  if (QueryClose(IDOK)) {
    EndDialog(IDOK);
    return;
  }
  // A failed write keeps the sheet open with its edits, so nothing is lost.
  CString text = L"The commands mapping file could not be saved:\n" + m_strMappingFile;
  // The reason comes from LoadOrSave, which keeps the file object's error text after each save
  // attempt.
  if (!lastError_.IsEmpty()) text += L"\n" + lastError_;
  MessageBoxW(GetSafeHwnd(), text, LoadEditorString(1003), MB_OK | MB_ICONSTOP);
}

void CCMSheet::OnCancel() {
  if (QueryClose(IDCANCEL)) EndDialog(IDCANCEL);
}

BOOL CCMSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD code = HIWORD(wParam);
  const int id = LOWORD(wParam);
  // Focus on the help box itself is left out, so clicking into it to scroll or copy does not
  // replace the text being read.
  if ((code == EN_SETFOCUS && id != kHelpEdit) || code == CBN_SETFOCUS || code == BN_SETFOCUS) showHelpFor(id);
  // Enter never saves by default: it presses the focused button, and does nothing elsewhere.
  if (id == IDOK && code == BN_CLICKED && lParam == 0) {
    // An IDOK command without a control handle is taken as the Enter key, while a click on Save
    // carries the button's handle and passes on to the end of the method. With the focus on
    // Insert, Enter is sent on as a click on Insert; with the focus on Save, it saves.
    CWnd* focus = CWnd::GetFocus();
    if (auto* button = dynamic_cast<CButton*>(focus); button != nullptr && button->GetParent() == this)
      return CDialog::OnCommand(MAKEWPARAM(button->GetDlgCtrlID(), BN_CLICKED),
                                reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CCMSheet::showHelpFor(int controlId) {
  // Focus coming back to the same control, as after a message box, leaves the help text alone.
  if (controlId == lastHelpControl_) return;
  lastHelpControl_ = controlId;
  CWnd* control = GetDlgItem(controlId);
  if (control == nullptr || !control->IsWindowVisible()) return;
  helpText_ = tips_.GetDescription(control);
  SetDlgItemText(kHelpEdit, helpText_);
}

BOOL CCMSheet::LoadOrSave(bool load) {
  // The file object lives for this one call. What must last from load to save, the lines read and
  // their text form, is kept in readFile_; the line end given here is used when the file shows
  // none of its own.
  CCMTextFile file(L"mapping", L"\n");
  std::array<MappingMap, 7> sections;
  BOOL result;
  if (load) {
    // The pages' maps are copied in first because LoadMappingFile leaves them untouched when it
    // fails or finds no lines. Starting from empty maps would clear the pages in the move back
    // below.
    for (std::size_t i = 0; i < sections.size(); ++i) sections[i] = pages_[i]->map();
    result = LoadMappingFile(file, m_strMappingFile, sections, readFile_);
    // Assigned straight to the maps, past SetValue, so loading raises no change flag.
    for (std::size_t i = 0; i < sections.size(); ++i) pages_[i]->map() = std::move(sections[i]);
  } else {
    for (std::size_t i = 0; i < sections.size(); ++i) sections[i] = pages_[i]->map();
    // Only a successful save updates readFile_, so after a refused one the next attempt still
    // compares the file with what was last read or written.
    result = SaveMappingFile(file, m_strMappingFile, sections, readFile_);
    lastError_ = file.GetError();
  }
  RefreshPages();
  return result;
}

BOOL CCMSheet::ImportRemapFile(BOOL v7) {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING,
                     v7 ? L"MicroStation v7 Files (TBL)|*.TBL||" : L"MicroStation v8 Files (CSV)|*.CSV||", this);
  const CString title = LoadEditorString(1018);
  // The dialog structure holds only a pointer, so the title must stay alive in its own variable
  // until DoModal returns.
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return FALSE;
  const CString path = dialog.GetPathName().c_str();
  if (path.IsEmpty()) return FALSE;
  m_strLastImportFile = path;
  int kind = kRemapSectioned;
  if (v7) {
    // A v7 table's kind is taken from its file name, and 0 means the name tells none; a v8 file is
    // always read as kRemapSectioned.
    kind = RemapKindOfFileName(FileNameOfPath(path));
    if (kind == 0) {
      MessageBoxW(GetSafeHwnd(), LoadEditorString(1019), LoadEditorString(1003), MB_OK | MB_ICONINFORMATION);
      return FALSE;
    }
  }
  return ImportRemapTable(path, kind);
}

BOOL CCMSheet::ImportRemapTable(const CString& path, int kind) {
  if (path.IsEmpty() || kind < 0 || kind > 6) return FALSE;
  RemapReader reader;
  switch (reader.Read(path, kind)) {
    case RemapReadResult::Unreadable:
      MessageBoxW(GetSafeHwnd(), LoadEditorString(1020), LoadEditorString(1003), MB_OK | MB_ICONSTOP);
      return FALSE;
    // Ends without a message, unlike an unreadable file; in both cases no page has been changed.
    case RemapReadResult::NotRecognised: return FALSE;
    case RemapReadResult::Parsed: break;
  }
  // Pairs are merged into the pages: a key already there gets the imported value, a later pair
  // overrides an earlier one with the same key, and other entries stay. SetValue raises the change
  // flag, so Cancel asks even when only a page not on display was changed.
  for (const RemapPair& pair : reader.BuildPairs()) {
    switch (pair.kind) {
      case kRemapLevel: GetLevelsPage().SetValue(pair.key, pair.value); break;
      case kRemapColor: GetColorsPage().SetValue(pair.key, pair.value); break;
      case kRemapWeight: GetWeightsPage().SetValue(pair.key, pair.value); break;
      case kRemapLineStyle: GetLineStylesPage().SetValue(pair.key, pair.value); break;
      case kRemapCellName: GetCellsPage().SetValue(pair.key, pair.value); break;
      default: break;
    }
  }
  RefreshPages();
  return TRUE;
}

void CCMSheet::OnLoadColorTable() {
  // The file need not exist for the dialog; a path of no file then does nothing.
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING,
                     L"Colour Table (*.tbl)|*.tbl||", this);
  const CString title = LoadEditorString(5040);
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName().c_str();
  if (path.IsEmpty() || !nw::resolveExisting(std::wstring_view(static_cast<LPCTSTR>(path)))) return;
  LoadColorTable(path);
}

BOOL CCMSheet::LoadColorTable(const CString& path) {
  // Read in full before any row goes, so a damaged table leaves the page as it was.
  CString error;
  if (!ReadColorTable(path, m_colorTable, error)) {
    MessageBoxW(GetSafeHwnd(), error, LoadEditorString(1003), MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  // Unlike a remap import, a colour table replaces the whole page instead of merging into it.
  CBasePage& colors = GetColorsPage();
  std::vector<CString> keys;
  // The keys are copied first because RemoveValue erases from the map, which would invalidate the
  // iterator of a loop running over it.
  for (const auto& entry : colors.map()) keys.push_back(entry.first);
  // Removing any entry raises the change flag, so loading a table that gives the same mapping
  // again still counts as a change.
  for (const CString& key : keys) colors.RemoveValue(key);
  for (const auto& [key, value] : MatchColorTable(m_colorTable)) colors.SetValue(key, value);
  if (GetSafeHwnd() != nullptr) {
    fillList();
    // The refill has dropped the selection, so Delete must be disabled again.
    UpdateButtons();
  }
  return TRUE;
}

}  // namespace nw::switchyard
