// The editor's menu resource and the members of AcadFTEDialog that drop parts of it down.
#include "autocad/fte/ftemenu.h"

#include <algorithm>
#include <initializer_list>

#include "autocad/fte/acadftedialog.h"
#include "platform/ui/winuser.h"

namespace {

using Dialog = AcadFTEDialog;

// In the texts, a single & marks the access key, && shows a real ampersand, and what follows a tab
// is the shortcut shown at the right edge. The tab text is display only and does not make the key
// work.
struct Command {
  UINT id;
  const wchar_t* text;
};

// Top-level positions inside the editor's popup, and of "Element Locate" inside "&Tools".
constexpr int kEditPopup = 1, kToolsPopup = 2, kElementLocatePopup = 0;

constexpr UINT kDraftCommand = 40010, kDrawingScaleCommand = 40009;

// Appends a popup with its commands to the parent and returns it, so the caller can add further
// items while building. The order of calls on one parent is the order on screen.
CMenu& AddPopup(CMenu& parent, const wchar_t* text, std::initializer_list<Command> commands = {}) {
  CMenu popup;
  popup.CreatePopupMenu();
  for (const Command& command : commands) popup.AppendMenu(MF_STRING, command.id, command.text);
  // Detached because the local CMenu would otherwise destroy the menu when it goes out of scope.
  // Once appended, the popup belongs to the parent and is destroyed with it.
  const HMENU handle = popup.Detach();
  parent.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(handle), text);
  return *CMenu::FromHandle(handle);
}

// Positions matter here, since TrackEditorMenu finds popups by index and not by text. The bar
// holds one popup, and inside it File is 0, Edit is 1 and Tools is 2. Inserting a popup ahead of
// one of these means changing kEditPopup or kToolsPopup as well.
void BuildEditorMenu(CMenu& bar) {
  CMenu& editor = AddPopup(bar, L"Feature Table Editor");
  CMenu& file = AddPopup(editor, L"&File");
  AddPopup(file, L"&Import",
           {{Dialog::kImportDictionaryCommand, L"Normwright Dictionary..."},
            {Dialog::kImportDrawingCommand, L"Drawing File..."},
            {Dialog::kImportSpreadsheetCommand, L"Excel Spreadsheet..."},
            {Dialog::kImportLayerStateCommand, L"Layer State File..."},
            {Dialog::kImportToolPaletteCommand, L"Tool Palette\u2026"}});
  AddPopup(file, L"&Export",
           {{Dialog::kExportToDictionaryCommand, L"Export to dictionary \u2026"},
            {Dialog::kExportSelectionCommand, L"Export selection to dictionary\u2026"},
            {Dialog::kExportToDatabase, L"Export to &Database"},
            {Dialog::kExportToHtmlCommand, L"Export to &HTML"},
            {Dialog::kExportToCsvCommand, L"Export to &CSV"}});
  AddPopup(file, L"Layers, Linetypes && Styles",
           {{Dialog::kMemorizeCommand, L"Memorize Layers, Linetypes && Styles"},
            {Dialog::kViewLayersStylesCommand, L"View Layers, Linetypes && Styles"},
            {Dialog::kSynchronizationDataCommand, L"Synchronization data"}});
  CMenu& edit = AddPopup(editor, L"&Edit");
  AddPopup(edit, L"New", {{Dialog::kNewFeatureCommand, L"New &Feature"}, {Dialog::kNewGroupCommand, L"New &Group"}});
  for (const Command& command : {Command{Dialog::kCutCommand, L"C&ut\tCtrl+X"},
                                 Command{Dialog::kCopyCommand, L"&Copy\tCtrl+C"},
                                 Command{Dialog::kPasteCommand, L"&Paste\tCtrl+V"},
                                 Command{Dialog::kDeleteCommand, L"&Delete\tDel"},
                                 Command{Dialog::kSortCommand, L"Sort"},
                                 Command{Dialog::kFeaturePreviewCommand, L"Feature Preview"},
                                 Command{Dialog::kFindFeatureCommand, L"&Find Feature"},
                                 Command{Dialog::kMultiEditCommand, L"&Multi Edit Symbology"},
                                 Command{Dialog::kSelectAllCommand, L"&Select All\tCtrl+A"}})
    edit.AppendMenu(MF_STRING, command.id, command.text);
  CMenu& tools = AddPopup(editor, L"&Tools");
  // Must stay the first item of Tools, because kElementLocatePopup is 0. The position counts plain
  // commands too, so even an ordinary item placed before it would break the lookup.
  AddPopup(tools, L"Element Locate",
           {{Dialog::kIdentifyFeatureCommand, L"Identify Feature from dwg"},
            {Dialog::kAddFeaturesCommand, L"Add Feature(s)"},
            {Dialog::kFindInDrawingCommand, L"Find Feature in dwg"}});
  tools.AppendMenu(MF_STRING, kDraftCommand, L"&Normwright Draft");
  tools.AppendMenu(MF_STRING, kDrawingScaleCommand, L"D&rawing Scale");
  AddPopup(tools, L"Feature Icons",
           {{Dialog::kGenerateIconsCommand, L"Generate Feature Icons(for drafting)"},
            {Dialog::kDeleteIconsCommand, L"Delete Feature Icons"}});
}

}  // namespace

// Ties the resource number to the builder, so that LoadMenu in TrackEditorMenu can find a menu
// under it.
void RegisterFeatureTableEditorMenu() { nw::ui::registerMenuResource(kFeatureTableEditorMenu, &BuildEditorMenu); }

// Commands are addressed by id, which reaches into nested popups, so two calls on the whole menu
// are enough whichever part is shown. The menu is loaded afresh for each display, so the state
// fits the moment it opens.
void AcadFTEDialog::PrepareEditorMenu(CMenu& menu) const {
  // Paste works on tree rows only; Add Feature(s) changes the table.
  menu.EnableMenuItem(kPasteCommand, InListView() ? MF_GRAYED : MF_ENABLED);
  menu.EnableMenuItem(kAddFeaturesCommand, IsReadOnly() ? MF_GRAYED : MF_ENABLED);
}

// Starts at the editor's popup and goes one level down for each position. An empty list shows the
// whole menu, {1} shows Edit, and {2, 0} goes through Tools to Element Locate. A position that
// holds no popup gives false and shows nothing. The point is in screen coordinates, and the chosen
// command is sent to this dialog as the owner.
bool AcadFTEDialog::TrackEditorMenu(std::initializer_list<int> positions, POINT at) {
  RegisterFeatureTableEditorMenu();
  CMenu menu;
  if (!menu.LoadMenu(kFeatureTableEditorMenu)) return false;
  PrepareEditorMenu(menu);
  CMenu* popup = menu.GetSubMenu(0);
  for (int position : positions)
    if (popup != nullptr) popup = popup->GetSubMenu(position);
  if (popup == nullptr) return false;
  return popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, this) != FALSE;
}

void AcadFTEDialog::OnEditorMenu() {
  if (IsReadOnly()) return;
  RECT window;
  GetWindowRect(&window);
  TrackEditorMenu({}, POINT{window.left, window.bottom});
}

// Unlike the other two openers this one also works read only, where PrepareEditorMenu greys Add
// Feature(s) and leaves the rest.
void AcadFTEDialog::OnLocateToolsMenu() {
  RECT bar{};
  int index = 0;
  if (toolBar_.GetSafeHwnd() != nullptr) {
    toolBar_.GetWindowRect(&bar);
    // A button that is not on the bar gives a negative index, which is raised to 0 so the menu
    // opens at the bar's left edge. Index 3 opens it three button widths further right, which
    // relies on all buttons having the same width.
    index = std::max(0, toolBar_.CommandToIndex(kLocateMenuButton));
  }
  TrackEditorMenu({kToolsPopup, kElementLocatePopup},
                  POINT{bar.left + index * CToolBar::kButtonWidth, bar.bottom + 1});
}

void AcadFTEDialog::ShowEditContextMenu() {
  if (IsReadOnly()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  TrackEditorMenu({kEditPopup}, cursor);
}
