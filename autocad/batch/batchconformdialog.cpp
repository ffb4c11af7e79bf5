// The Batch Conform dialog: template, message map, start-up, tables and standard layers, tool
// tips and closing.
#include "autocad/batch/batchconformdialog.h"

#include <exception>
#include <memory>

#include "autocad/batch/featurepreviewwindow.h"
#include "autocad/standards/standardsshared.h"
#include "platform/cad/acedads.h"
#include "platform/ui/acui.h"
#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/layertabledb.h"

namespace {

using Dialog = CBatchConformDialog;

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// Without CBS_SORT the items keep the order in which they are added. OnInitDialog relies on that:
// SetCurSel(1) on the node combo has to select "Only symbologies".
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kReadOnly = ES_READONLY | ES_AUTOHSCROLL | WS_BORDER;
constexpr DWORD kReadOnlyText = ES_MULTILINE | ES_READONLY | WS_BORDER;
// TVS_SHOWSELALWAYS keeps the selected item marked when the focus moves to another control, so the
// user still sees which item is selected while working in the right-hand panel or pressing a
// button.
constexpr DWORD kTree = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_FULLROWSELECT |
                        WS_BORDER | WS_TABSTOP;
// A static control reports no clicks to its parent without SS_NOTIFY, and the links are static
// controls.
constexpr DWORD kLink = SS_NOTIFY;

// Positions and sizes are in dialog units, and some controls share a place. The list and the
// feature tree both lie at 250, 24 with size 213 by 93, and the View button lies over the View
// label and combo box. OnInitDialog hides the ones not needed at first; a control moved or added
// here has to be checked against those that are hidden.
constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kViewLabel, L"Static", L"View :", SS_LEFT, 7, 8, 25, 8},
    {Dialog::kViewCombo, L"ComboBox", L"", kDropList, 33, 7, 70, 60},
    {Dialog::kNodeCombo, L"ComboBox", L"", kDropList, 104, 7, 70, 60},
    {Dialog::kViewButton, L"Button", L"View", kButton, 7, 7, 43, 12},
    {Dialog::kViewName, L"Static", L"", SS_LEFT, 53, 9, 120, 8},
    {Dialog::kOptionsButton, L"Button", L"Options", kButton, 177, 7, 43, 12},
    {Dialog::kLoadMappingsButton, L"Button", L"4248|", kButton, 206, 7, 14, 14},
    {Dialog::kZoomPreviewButton, L"Button", L"4247|", kButton, 206, 7, 14, 14},
    {Dialog::kSourceTree, L"SysTreeView32", L"", kTree, 7, 24, 213, 93},
    {Dialog::kSourceDescription, L"Edit", L"", kReadOnlyText, 7, 120, 213, 50},
    {Dialog::kFilterEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 250, 7, 123, 14},
    {Dialog::kClearButton, L"Button", L"4189|Clear", kButton, 377, 7, 16, 14},
    {Dialog::kPanelButton, L"Button", L"Features tree", kButton, 395, 7, 51, 14},
    {Dialog::kPreviewWindowButton, L"Button", L"4247|", kButton, 447, 7, 16, 14},
    {Dialog::kList, L"SysListView32", L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     250, 24, 213, 93},
    {Dialog::kFeatureTree, L"SysTreeView32", L"", kTree, 250, 24, 213, 93},
    {Dialog::kDifference, L"Edit", L"", kReadOnlyText | WS_VSCROLL, 250, 120, 213, 50},
    {Dialog::kMapButton, L"Button", L"Map", kButton, 222, 54, 26, 14},
    {Dialog::kUnmapButton, L"Button", L"UnMap", kButton, 222, 70, 26, 14},
    {Dialog::kDeleteButton, L"Button", L"Del", kButton, 222, 86, 26, 14},
    {Dialog::kSourcePicture, L"Static", L"", SS_BITMAP, 7, 173, 0, 0},
    {Dialog::kFeaturePicture, L"Static", L"", SS_BITMAP, 250, 173, 0, 0},
    {Dialog::kSourcePreviewText, L"Edit", L"", kReadOnlyText, 7, 173, 0, 0},
    {Dialog::kFeaturePreviewText, L"Edit", L"", kReadOnlyText, 250, 173, 0, 0},
    {Dialog::kGroupBox, L"Button", L"", BS_GROUPBOX, 7, 173, 456, 55},
    {Dialog::kSettingsLink, L"Static", L"Scanning settings", kLink, 10, 180, 120, 8},
    {4951, L"Static", L"Total Errors :", SS_LEFT, 10, 190, 120, 8},
    // One line high, so that the Mapped Errors row below does not cover it.
    {Dialog::kTotalErrors, L"Edit", L"", kReadOnly, 131, 190, 100, 10},
    {4952, L"Static", L"Mapped Errors :", SS_LEFT, 10, 200, 120, 8},
    {Dialog::kMappedErrors, L"Edit", L"", kReadOnly, 131, 200, 20, 12},
    {Dialog::kUnmapAllButton, L"Button", L"Unmap All", kButton, 155, 199, 40, 12},
    {Dialog::kRemappedLayersLink, L"Static", L"Remapped layers :", kLink, 10, 215, 120, 8},
    {Dialog::kRemappedLayers, L"Edit", L"", kReadOnly, 131, 215, 100, 12},
    {Dialog::kBrandCheck, L"Button", L"Brand Drawings", kCheck, 250, 180, 112, 10},
    {Dialog::kFixStylesCheck, L"Button", L"Fix Layers and Styles", kCheck, 250, 190, 82, 10},
    // Details and File save format end inside the lower area's frame, as the save format's combo box does.
    {Dialog::kDetailsLink, L"Static", L"Details", kLink, 390, 191, 70, 8},
    {Dialog::kCertifyCheck, L"Button", L"Certify drawings", kCheck, 250, 200, 112, 10},
    {Dialog::kSaveFormatCheck, L"Button", L"File save format", kCheck, 390, 205, 70, 10},
    {Dialog::kSaveFormatCombo, L"ComboBox", L"", kDropList | WS_DISABLED, 390, 215, 70, 60},
    {Dialog::kAssociationsLink, L"Static", L"Layer To Feature Associations", kLink, 250, 215, 120, 8},
    {Dialog::kAssociations, L"Edit", L"", kReadOnly, 361, 215, 30, 12},
    {IDOK, L"Button", L"Process", BS_DEFPUSHBUTTON | WS_TABSTOP, 160, 230, 70, 16},
    {IDCANCEL, L"Button", L"Cancel", kButton, 240, 230, 70, 16},
};

// WS_VISIBLE is absent, so the window stays hidden after Create until ShowWindow is called.
// WS_THICKFRAME lets the user resize it, which is what the rules in anchors are for.
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId,
                                           L"Batch Conform",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT,
                                           0,
                                           0,
                                           470,
                                           251,
                                           kControls,
                                           L"MS Shell Dlg",
                                           8};
// The window as it opens over a scan that found nothing to map, for the template gallery: the
// controls of the other views and of the preview hidden, the feature list's columns shown.
std::unique_ptr<CDialog> TypicalWindow() {
  // The dialog keeps the addresses of these three and outlives this function, so they have to be
  // static.
  static ConformDataSet nothingFound;
  static CStringList noTables;
  static CStringList noFiles;
  auto dialog = std::make_unique<Dialog>(&nothingFound, &noTables, &noFiles);
  if (!dialog->Create()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

constexpr wchar_t kTriangle[] = L"\u25BC ";

}  // namespace

// A pointer that owns nothing, returned by reference so that it can be assigned too. OnInitDialog
// sets it and the dialog's destructor clears it.
CBatchConformDialog*& ActiveBatchConformDialog() {
  static CBatchConformDialog* dialog = nullptr;
  return dialog;
}

// The offset of one keeps the first column apart from "no sorting": column 0 is stored as 1 or -1,
// column 2 as 3 or -3.
int& ListSortState() {
  static int state = 0;
  return state;
}

SymbologyRecord& LastListedSymbology() {
  static SymbologyRecord record;
  return record;
}

bool& SourceTreeFilling() {
  static bool filling = false;
  return filling;
}

// ON_COMMAND and ON_BN_CLICKED both answer to notification code 0, so OnLoadMappings serves a menu
// command and a button with that id alike. The range 5529 to 5534 covers six view commands, three
// views with two node settings each, and hands the id to OnViewCommand. Process and Cancel have no
// entry because the base class routes IDOK and IDCANCEL to the virtual OnOK and OnCancel.
BEGIN_MESSAGE_MAP(CBatchConformDialog, CDialog)
  ON_BN_CLICKED(kMapButton, &CBatchConformDialog::OnMap)
  ON_BN_CLICKED(kUnmapButton, &CBatchConformDialog::OnUnmap)
  ON_BN_CLICKED(kDeleteButton, &CBatchConformDialog::OnDelete)
  ON_BN_CLICKED(kUnmapAllButton, &CBatchConformDialog::OnUnmapAll)
  ON_BN_CLICKED(kFixStylesCheck, &CBatchConformDialog::OnFixStyles)
  ON_BN_CLICKED(kSaveFormatCheck, &CBatchConformDialog::OnSaveFormat)
  ON_BN_CLICKED(kOptionsButton, &CBatchConformDialog::OnOptions)
  ON_COMMAND(kSaveMappingsCommand, &CBatchConformDialog::SaveMappingsInFile)
  ON_COMMAND(kLoadMappingsButton, &CBatchConformDialog::OnLoadMappings)
  ON_BN_CLICKED(kViewButton, &CBatchConformDialog::OnViewMenu)
  ON_COMMAND_RANGE(kViewLayerAll, kViewSymbologyOnly, &CBatchConformDialog::OnViewCommand)
  ON_BN_CLICKED(kClearButton, &CBatchConformDialog::OnClearFilter)
  ON_BN_CLICKED(kPanelButton, &CBatchConformDialog::OnPanelSwitch)
  ON_EN_CHANGE(kFilterEdit, &CBatchConformDialog::OnFilterChange)
  ON_CBN_SELCHANGE(kViewCombo, &CBatchConformDialog::OnViewCombo)
  ON_CBN_SELCHANGE(kNodeCombo, &CBatchConformDialog::OnNodeCombo)
  ON_NOTIFY(TVN_SELCHANGED, kSourceTree, &CBatchConformDialog::OnSourceSelChanged)
  ON_NOTIFY(TVN_SELCHANGED, kFeatureTree, &CBatchConformDialog::OnFeatureTreeSelChanged)
  ON_NOTIFY(NM_DBLCLK, kSourceTree, &CBatchConformDialog::OnSourceDoubleClick)
  ON_NOTIFY(NM_DBLCLK, kList, &CBatchConformDialog::OnListDoubleClick)
  ON_BN_CLICKED(kPreviewWindowButton, &CBatchConformDialog::OnFeaturePreview)
  ON_BN_CLICKED(kZoomPreviewButton, &CBatchConformDialog::OnZoomPreviewButton)
  ON_NOTIFY(LVN_ITEMCHANGED, kList, &CBatchConformDialog::OnListItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, kList, &CBatchConformDialog::OnListColumnClick)
  ON_NOTIFY(CSplitterControl::kNotifyMoved, kSplitter, &CBatchConformDialog::OnSplitterMoved)
  ON_MESSAGE(kLinkClickedMessage, &CBatchConformDialog::OnLinkMessage)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CBatchConformDialog::OnKeepFocus)
  ON_WM_SIZE()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CBatchConformDialog::CBatchConformDialog(ConformDataSet* set, CStringList* names, CStringList* files, CWnd* parent)
    : CDialog(kTemplate, parent), dataSet(set), tableNames(names), fileNames(files) {}

// The comparison matters when another dialog has become the active one in the meantime: its
// pointer must survive the end of this one.
CBatchConformDialog::~CBatchConformDialog() {
  if (ActiveBatchConformDialog() == this) ActiveBatchConformDialog() = nullptr;
}

// Creates a modeless window. OnInitDialog runs inside this call, so the caller has to fill in the
// start-up fields first.
BOOL CBatchConformDialog::Create(CWnd* parent) { return CDialog::Create(kTemplate, parent); }

void CBatchConformDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // DDX_Control ties each member to its window. The base OnInitDialog triggers this exchange, so
  // these members cannot be used before that call.
  DDX_Control(dx, kFeatureTree, featureTree);
  DDX_Control(dx, kSourceTree, sourceTree);
  DDX_Control(dx, kList, list);
  DDX_Control(dx, kSettingsLink, settingsLink);
  DDX_Control(dx, kRemappedLayersLink, remappedLayersLink);
  DDX_Control(dx, kAssociationsLink, associationsLink);
  DDX_Control(dx, kDetailsLink, detailsLink);
}

// Sets up the window in dependent steps: tables and standard layers, the choice between full and
// reduced tree, images, the first view, then the mapping file and the automatic run. An exception
// ends the set-up at the step where it arose and is not passed on; the function still returns
// TRUE.
BOOL CBatchConformDialog::OnInitDialog() {
  try {
    SetPersistency(TRUE);
    CDialog::OnInitDialog();
    LoadFeatureTables();
    BuildStandardLayerMap();
    layerMap.RemoveAll();

    auto* nodeCombo = dynamic_cast<CComboBox*>(GetDlgItem(kNodeCombo));
    if (nodeCombo != nullptr) {
      nodeCombo->AddString(L"Full (all nodes)");
      nodeCombo->AddString(L"Only symbologies");
      nodeCombo->SetCurSel(0);
    }
    int elements = 0;
    int targeted = 0;
    if (dataSet != nullptr) dataSet->CountTargeted(elements, targeted);
    // A very large set would make the element items unmanageable: the tree starts with
    // symbology items only and stays so.
    const bool large = elements > kFullTreeLimit;
    if (large && nodeCombo != nullptr) {
      nodeCombo->SetCurSel(1);
      nodeCombo->EnableWindow(FALSE);
    }

    CreateFeatureTypeImageList(&treeImages);
    // Adding one slot at the end leaves the indexes of the feature type images unchanged and gives
    // the marker the old count as its index: after 20 images, numbered 0 to 19, it is 20.
    treeImages.SetImageCount(treeImages.GetImageCount() + 1);  // the mapped marker, last
    // A tree view does not take ownership of its image list, so the list is a member and lives as
    // long as the dialog.
    sourceTree.SetImageList(&treeImages, TVSIL_NORMAL);
    // The 4 is the initial capacity and the 1 the growth step; neither creates an image.
    // SetImageCount makes the indexes 0 to 2 valid.
    buttonImages.Create(16, 16, ILC_MASK | ILC_COLOR24, 4, 1);
    buttonImages.SetImageCount(3);

    if (auto* viewCombo = dynamic_cast<CComboBox*>(GetDlgItem(kViewCombo))) {
      viewCombo->AddString(L"1. Per Layer");
      viewCombo->AddString(L"2. Per Feature Type");
      viewCombo->AddString(L"3. Per Symbology");
      viewCombo->SetCurSel(0);
    }
    // Set before the first fill of the tree, so that a set of 100001 elements never has its
    // element items inserted. Exactly 100000 still starts with the full tree, because the test is
    // "greater than".
    onlySymbologies = large;
    ShowSourceView(0, true);
    SetDlgItemText(kViewName, L"Per Layer");
    SetFeatureListColumns();
    UpdateCounters();
    // Assigned once the first view and the counters are in place; an exception before this line
    // leaves the previous value.
    ActiveBatchConformDialog() = this;
    CreateSplitter();
    BuildAnchors();

    for (int id : {kOptionsButton, kViewButton})
      if (CWnd* button = GetDlgItem(id)) button->SetWindowText(CString(kTriangle) + CString(button->windowText().c_str()));
    // The View button and the view name occupy the place of these three controls. The combo boxes
    // were filled and given a selection above all the same.
    for (int id : {kViewCombo, kNodeCombo, kViewLabel})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    // No item is selected here, and without a valid choice SaveFormatVersion falls back to its
    // default. The box starts disabled, as in the template.
    if (auto* format = dynamic_cast<CComboBox*>(GetDlgItem(kSaveFormatCombo))) {
      for (const wchar_t* item : {L"2004 dwg format", L"2007 dwg format", L"2010 dwg format", L"2013 dwg format"})
        format->AddString(item);
      format->EnableWindow(FALSE);
    }
    // Without the mappings asked for, the automatic Process would conform without them.
    if (loadMappingFileAtStart && !LoadMappingFile(mappingFilePath, false)) processAtStart = false;
    // The right-hand side starts with the list; the tree at the same place is hidden, and the
    // button names the panel that is not showing.
    featureTree.ShowWindow(SW_HIDE);
    SetDlgItemText(kPanelButton, L"Features tree");
    for (int id : {kZoomPreviewButton, kPreviewWindowButton, kLoadMappingsButton})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    // Has to stay last, since the run needs the tables, the tree and the mappings loaded above. It
    // takes place inside Create, before the opener shows the window.
    if (processAtStart) Process();
  } catch (const std::exception&) {
  }
  // TRUE leaves it to the system to give the focus to the first control that can take it.
  return TRUE;
}

// Loads each table named in the borrowed list and numbers them from 1 in list order. The map,
// however, is ordered by name: for the list "Roads", "Areas" the numbers are Roads 1 and Areas 2,
// while position 0 is Areas. A number and a position must therefore never be exchanged.
void CBatchConformDialog::LoadFeatureTables() {
  tables.clear();
  if (tableNames == nullptr) return;
  int number = 1;
  for (POSITION position = tableNames->GetHeadPosition(); position; ++number) {
    const CString name = tableNames->GetNext(position);
    auto table = std::make_unique<FeatureTable>(number);
    table->Load(name);
    // A name listed twice replaces its earlier table, which is freed, and takes the later number:
    // A, B, A gives B number 2 and A number 3, and number 1 is unused.
    tables[name] = std::move(table);
  }
}

// Collects the layer names of the specification's tables in the order they are met. If the first
// table has 0 and WALL and the second WALL and DOOR, the result is 0 and WALL from the first and
// DOOR from the second. It reads reportSpec, not tableNames, so the specification must be in place
// before Create.
void CBatchConformDialog::BuildStandardLayerMap() {
  standardLayers.clear();
  for (const CString& tableName : reportSpec.featureTables) {
    LayerTableDb store;
    // Open returns 0 on success. A table that cannot be opened, or gives no iterator, is skipped
    // and the others still contribute.
    if (store.Open(tableName) != 0) continue;
    std::unique_ptr<layerTableDbIterator> iterator = layerTableDbIterator::Create(store);
    if (!iterator) continue;
    for (iterator->Start(); !iterator->IsDone(); iterator->Next()) {
      LayerRecord record;
      iterator->GetRecord(record);
      const CString name = record.Layer;
      bool present = false;
      // The search goes through the whole vector for each record. The vector keeps the order of
      // discovery, and GetStandardLayerEntry addresses its entries by that index.
      for (const auto& entry : standardLayers) present = present || entry.first == name;
      if (!present) standardLayers.emplace_back(name, tableName);
    }
  }
}

// Table pointers handed out by TablePointers, FindTableByNumber or TableAtPosition are invalid
// after this. The name list is emptied but not deleted, as it belongs to the opener;
// LoadFeatureTables would then find nothing to load.
void CBatchConformDialog::ReleaseFeatureTables() {
  tables.clear();
  if (tableNames != nullptr) tableNames->RemoveAll();
}

// The map returned is a copy, but its pointers are borrowed and hold only until the tables are
// loaded again or released.
std::map<CString, FeatureTable*> CBatchConformDialog::TablePointers() const {
  std::map<CString, FeatureTable*> pointers;
  for (const auto& [name, table] : tables) pointers[name] = table.get();
  return pointers;
}

// Searches by the number LoadFeatureTables gave the table, not by position. An unknown number,
// such as 0, gives an empty name.
CString CBatchConformDialog::TableNameByNumber(int number) const {
  for (const auto& [name, table] : tables)
    if (table->GetTableIndex() == number) return name;
  return L"";
}

FeatureTable* CBatchConformDialog::FindTableByNumber(int number) const {
  for (const auto& [name, table] : tables)
    if (table->GetTableIndex() == number) return table.get();
  return nullptr;
}

// Counts from 0 in the map's name order, the position that featureTreeRefs stores. A negative or
// too large position matches nothing and gives null.
FeatureTable* CBatchConformDialog::TableAtPosition(int position) const {
  int at = 0;
  for (const auto& [name, table] : tables)
    if (at++ == position) return table.get();
  return nullptr;
}

bool CBatchConformDialog::GetStandardLayerEntry(int index, CString& layer, CString& table) const {
  // The check comes before the cast, which would turn -1 into a huge index. On false both output
  // strings keep what they held.
  if (index < 0 || index >= static_cast<int>(standardLayers.size())) return false;
  layer = standardLayers[static_cast<std::size_t>(index)].first;
  table = standardLayers[static_cast<std::size_t>(index)].second;
  return true;
}

CString CBatchConformDialog::ToolTipText(int controlId) {
  return controlId == kLoadMappingsButton ? CString(L"Load mappings from external file.") : CString();
}

// Handles the two preview messages and the tool-tip request itself and leaves the rest to the
// message map through the base class. A handled message sets its result, if the caller wants one,
// and returns TRUE so that it goes no further.
BOOL CBatchConformDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kPreviewReadyMessage || message == kPreviewOpenedMessage) {
    if (message == kPreviewReadyMessage) {
      // The preview window may have closed by the time this message is handled; it is then
      // answered without any action.
      if (GlobalFeaturePreviewDlg() != nullptr) OnFeaturePreviewReady();
    } else {
      OnPreviewWindowOpened();
    }
    if (result != nullptr) *result = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY && lParam != 0) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == TTN_NEEDTEXTW) {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      // With this flag idFrom holds the window handle of the control rather than its id, so the id
      // has to be fetched from the window. Requests without the flag go on to the base class.
      if ((info->uFlags & TTF_IDISHWND) != 0) {
        CWnd* tool = CWnd::FromHandle(reinterpret_cast<HWND>(header->idFrom));
        toolTipText_ = ToolTipText(tool != nullptr ? tool->GetDlgCtrlID() : 0);
        info->lpszText = const_cast<wchar_t*>(toolTipText_.GetString());
        if (result != nullptr) *result = 0;
        return TRUE;
      }
    }
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

// Releases in order of dependence. The preview is closed with SendMessage, which returns after the
// window has handled it, so this happens before anything is freed. The item records go next
// because they point to groups and elements of the data set, then the set's contents, and finally
// the tables.
void CBatchConformDialog::ReleaseAtClose() {
  if (releasedAtClose_) return;
  // Set before the work starts, so a nested or second close does not release again, not even after
  // an exception half-way.
  releasedAtClose_ = true;
  if (CFeaturePreviewDlg* preview = GlobalFeaturePreviewDlg())
    if (preview->GetSafeHwnd() != nullptr) preview->SendMessage(WM_CLOSE);
  FreeAllItemData();
  if (dataSet != nullptr) dataSet->Release();
  ReleaseFeatureTables();
}

void CBatchConformDialog::OnClose() {
  try {
    ReleaseAtClose();
  } catch (const std::exception&) {
  }
  // Outside the try block, so the window goes away even when the release fails. The dialog object
  // itself remains with its owner.
  DestroyWindow();
}

// The base version is not called: it would call EndDialog, which merely hides a modeless window.
void CBatchConformDialog::OnOK() { Process(); }

// Cancel releases the same as closing the window, so the data set and the tables never outlive
// the dialog.
void CBatchConformDialog::OnCancel() {
  try {
    ReleaseAtClose();
  } catch (const std::exception&) {
  }
  // DestroyWindow replaces the base OnCancel here, since EndDialog would leave a modeless window
  // hidden but alive.
  DestroyWindow();
}
