/*
 * Builds and runs the window that presents a finished drawing comparison, from constant tables
 * that describe its controls, pages and resizing. OnInitDialog sets the controls up once. The fill
 * message then opens both drawings, FillResults copies the engine's results into the pages, and a
 * delayed click on "First" follows. The engine must be in place through ReplaceEngine before a
 * fill, since FillResults does nothing without one. The Layouts and Merge pages share one zoom
 * factor, held by the highlighter, and one flash flag, so a change on either page is mirrored in
 * the other's slider or check box. OnClose takes the whole arrangement down in a fixed order.
 */
#include "autocad/compare/dcresultdlg.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

#include "autocad/branding/dcscansettings.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxunits.h"
#include "autocad/common/controlfont.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/compare/dcresultdlgparts.h"
#include "autocad/compare/dcsavereactor.h"
#include "autocad/compare/dczoomslider.h"
#include "autocad/reports/dccomautomation.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/ui/acui.h"
#include "platform/ui/templateregistry.h"

namespace {

using Page = std::initializer_list<int>;

// There is no sort style here, so the lists keep rows at the index given to InsertItem.
// FillBasicLists depends on that for its row order.
constexpr DWORD kListStyle = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
// A static control reports clicks only with SS_NOTIFY, and the three link texts need them.
constexpr DWORD kLink = SS_NOTIFY;
constexpr DWORD kPath = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// Controls of different pages overlap on purpose: 5185, 5202 and 5211 all sit at 7, 92, and only
// the page switch keeps them apart. A new page control therefore also needs its id in
// kPageControls. Count texts such as "Layer comparison" only hold the place until the first fill
// overwrites them.
constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, WC_BUTTONW, L"Files", BS_GROUPBOX, 3, 3, 204, 56},
    {5177, WC_STATICW, L"File One", SS_LEFT, 9, 17, 35, 8},
    {CDcResultDlg::kEditOne, WC_EDITW, L"", kPath, 45, 14, 156, 14},
    {5178, WC_STATICW, L"File Two", SS_LEFT, 9, 30, 35, 8},
    {CDcResultDlg::kEditTwo, WC_EDITW, L"", kPath, 45, 27, 156, 14},
    {4149, WC_STATICW, L"SAVEBMP", SS_BITMAP, 104, 43, 12, 12},
    {CDcResultDlg::kSaveMenu, WC_BUTTONW, L"Save ...", BS_BITMAP | BS_FLAT | WS_TABSTOP, 116, 43, 12, 12},
    {CDcResultDlg::kDispose, WC_BUTTONW, L"Dispose", kButton, 129, 43, 40, 12},
    {CDcResultDlg::kRescan, WC_BUTTONW, L"Rescan", kButton, 169, 43, 32, 12},
    {CDcResultDlg::kTotalIssues, WC_STATICW, L"TOTAL ISSUES :", SS_LEFT, 3, 61, 95, 8},
    {CDcResultDlg::kTotalFixed, WC_STATICW, L"TOTAL FIXED : 0", SS_RIGHT, 105, 61, 95, 8},
    {CDcResultDlg::kTabs, WC_TABCONTROLW, L"", WS_TABSTOP, 3, 70, 205, 13},
    {CDcResultDlg::kMergeList, WC_LISTVIEWW, L"", kListStyle, 7, 92, 194, 180},
    {5226, WC_BUTTONW, L"Zoom", BS_GROUPBOX, 7, 277, 194, 31},
    {5227, WC_STATICW, L"Extents", kLink, 13, 288, 36, 8},
    {CDcResultDlg::kMergeZoomIn, WC_BUTTONW, L"+", kButton, 143, 286, 15, 15},
    {CDcResultDlg::kMergeSlider, TRACKBAR_CLASSW, L"", WS_TABSTOP, 64, 287, 80, 20},
    {CDcResultDlg::kMergeZoomOut, WC_BUTTONW, L"-", kButton, 49, 286, 15, 15},
    {CDcResultDlg::kMergeFlash, WC_BUTTONW, L"Flash", kCheck, 165, 288, 30, 10},
    {CDcResultDlg::kCopyOneToTwo, WC_BUTTONW, L"COPY1TO2BMP", BS_OWNERDRAW | WS_TABSTOP, 79, 313, 16, 12},
    {CDcResultDlg::kCopyTwoToOne, WC_BUTTONW, L"COPY2TO1BMP", BS_OWNERDRAW | WS_TABSTOP, 96, 313, 16, 12},
    {CDcResultDlg::kDeleteElement, WC_BUTTONW, L"DELETEBMP", BS_OWNERDRAW | WS_TABSTOP, 113, 313, 16, 12},
    {CDcResultDlg::kUndo, WC_BUTTONW, L"Undo", kButton, 169, 313, 32, 12},
    {CDcResultDlg::kSettingsList, WC_LISTVIEWW, L"", kListStyle, 7, 92, 194, 120},
    {5209, WC_STATICW, L"Sys variables", SS_LEFT, 7, 222, 75, 8},
    {CDcResultDlg::kSysVarList, WC_LISTVIEWW, L"", kListStyle, 7, 232, 194, 110},
    {5185, WC_STATICW, L"Layer comparison", SS_LEFT, 7, 92, 75, 8},
    {5186, WC_STATICW, L"Linetypes comparison", SS_LEFT, 7, 104, 75, 8},
    {5187, WC_STATICW, L"Text style comparison", SS_LEFT, 7, 116, 75, 8},
    {5188, WC_STATICW, L"Dim style comparison", SS_LEFT, 7, 128, 75, 8},
    {5189, WC_STATICW, L"MLeader style comparison", SS_LEFT, 7, 140, 75, 8},
    {CDcResultDlg::kLayerCount, WC_STATICW, L"Layer comparison", SS_LEFT, 87, 92, 35, 8},
    {CDcResultDlg::kLinetypeCount, WC_STATICW, L"Linetypes comparison", SS_LEFT, 87, 104, 35, 8},
    {CDcResultDlg::kTextStyleCount, WC_STATICW, L"Text style comparison", SS_LEFT, 87, 116, 35, 8},
    {CDcResultDlg::kDimStyleCount, WC_STATICW, L"Dim style comparison", SS_LEFT, 87, 128, 35, 8},
    {CDcResultDlg::kMLeaderStyleCount, WC_STATICW, L"MLeader style comparison", SS_LEFT, 87, 140, 35, 8},
    {CDcResultDlg::kLayerDetails, WC_BUTTONW, L"Details ...", kButton, 169, 92, 32, 12},
    {CDcResultDlg::kLinetypeDetails, WC_BUTTONW, L"Details ...", kButton, 169, 104, 32, 12},
    {CDcResultDlg::kTextStyleDetails, WC_BUTTONW, L"Details ...", kButton, 169, 116, 32, 12},
    {CDcResultDlg::kDimStyleDetails, WC_BUTTONW, L"Details ...", kButton, 169, 128, 32, 12},
    {CDcResultDlg::kMLeaderStyleDetails, WC_BUTTONW, L"Details ...", kButton, 169, 140, 32, 12},
    {5202, WC_STATICW, L"Block comparison", SS_LEFT, 7, 92, 75, 8},
    {CDcResultDlg::kBlockCount, WC_STATICW, L"Layer comparison", SS_LEFT, 87, 92, 35, 8},
    {CDcResultDlg::kBlockDetails, WC_BUTTONW, L"Details ...", kButton, 169, 92, 32, 12},
    {CDcResultDlg::kBlockCrcState, WC_STATICW, L"", SS_LEFT, 7, 104, 155, 8},
    {CDcResultDlg::kBlockScan, WC_BUTTONW, L"Scan", kButton, 169, 104, 32, 12},
    {5211, WC_STATICW, L"Xref comparison", SS_LEFT, 7, 92, 75, 8},
    {CDcResultDlg::kXrefCount, WC_STATICW, L"", SS_LEFT, 87, 92, 35, 8},
    {CDcResultDlg::kXrefDetails, WC_BUTTONW, L"Details ...", kButton, 169, 92, 32, 12},
    {CDcResultDlg::kLayoutCategory, WC_COMBOBOXW, L"", kDropList, 55, 94, 100, 60},
    {CDcResultDlg::kLayoutList, WC_COMBOBOXW, L"", kDropList, 55, 114, 100, 60},
    {CDcResultDlg::kElementIndex, WC_STATICW, L"Element index", SS_CENTER, 55, 134, 100, 8},
    {CDcResultDlg::kFirst, WC_BUTTONW, L"First", kButton, 25, 144, 39, 14},
    {CDcResultDlg::kPrevious, WC_BUTTONW, L"Previous", kButton, 65, 144, 39, 14},
    {CDcResultDlg::kNext, WC_BUTTONW, L"Next", kButton, 105, 144, 39, 14},
    {CDcResultDlg::kLast, WC_BUTTONW, L"Last", kButton, 145, 144, 39, 14},
    {5236, WC_BUTTONW, L"Zoom", BS_GROUPBOX, 7, 162, 194, 31},
    {5235, WC_STATICW, L"Extents", kLink, 13, 173, 36, 8},
    {CDcResultDlg::kLayoutsZoomIn, WC_BUTTONW, L"+", kButton, 143, 171, 15, 15},
    {CDcResultDlg::kLayoutsSlider, TRACKBAR_CLASSW, L"", WS_TABSTOP, 64, 172, 80, 20},
    {CDcResultDlg::kLayoutsZoomOut, WC_BUTTONW, L"-", kButton, 49, 171, 15, 15},
    {CDcResultDlg::kLayoutsFlash, WC_BUTTONW, L"Flash", kCheck, 165, 173, 30, 10},
    {5231, WC_STATICW, L"Group veiw in new dwg", kLink, 7, 195, 77, 8},
    {CDcResultDlg::kElementDetails, WC_BUTTONW, L"Details ...", kButton, 169, 327, 32, 12},
    {CDcResultDlg::kDetailsText, RICHEDIT_CLASSW, L"", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 7, 207, 194, 115},
};
constexpr nw::ui::DialogTemplate kTemplate{CDcResultDlg::kTemplateId,
                                           L"Dwg Compare/Merge Tool",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                                           0,
                                           0,
                                           210,
                                           390,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<CDcResultDlg>);

// Resize anchors of the template's controls.
constexpr int kFixed = 3, kStretchX = 7, kRight = 6, kStretchXY = 15, kLowerRight = 12, kCentre = 18, kBottom = 9,
              kCentreBottom = 24, kStretchXBottom = 13, kCentreBothBottom = 56;
// OnInitDialog hands each pair to layout_, and OnSize applies them. The group box "Files" has the
// id -1 and is not listed, so it takes no part in this.
constexpr std::pair<int, int> kAnchors[] = {
    {5177, kStretchX}, {CDcResultDlg::kEditOne, kStretchX}, {5178, kFixed}, {CDcResultDlg::kEditTwo, kStretchX},
    {4149, kRight}, {CDcResultDlg::kSaveMenu, kRight}, {CDcResultDlg::kDispose, kRight}, {CDcResultDlg::kRescan, kRight},
    {CDcResultDlg::kTotalIssues, kFixed}, {CDcResultDlg::kTotalFixed, kRight}, {CDcResultDlg::kTabs, kStretchX},
    {CDcResultDlg::kMergeList, kStretchXY}, {5226, kStretchXBottom}, {5227, kBottom},
    {CDcResultDlg::kMergeZoomIn, kCentreBottom}, {CDcResultDlg::kMergeSlider, kCentreBothBottom},
    {CDcResultDlg::kMergeZoomOut, kCentreBottom}, {CDcResultDlg::kMergeFlash, kLowerRight},
    {CDcResultDlg::kCopyOneToTwo, kCentreBottom}, {CDcResultDlg::kCopyTwoToOne, kCentreBottom},
    {CDcResultDlg::kDeleteElement, kCentreBottom}, {CDcResultDlg::kUndo, kLowerRight},
    {CDcResultDlg::kSettingsList, kStretchXY}, {5209, kLowerRight}, {CDcResultDlg::kSysVarList, kStretchXY},
    {5185, kFixed}, {5186, kFixed}, {5187, kFixed}, {5188, kFixed}, {5189, kFixed},
    {CDcResultDlg::kLayerCount, kFixed}, {CDcResultDlg::kLinetypeCount, kFixed}, {CDcResultDlg::kTextStyleCount, kFixed},
    {CDcResultDlg::kDimStyleCount, kFixed}, {CDcResultDlg::kMLeaderStyleCount, kFixed},
    {CDcResultDlg::kLayerDetails, kRight}, {CDcResultDlg::kLinetypeDetails, kRight},
    {CDcResultDlg::kTextStyleDetails, kRight}, {CDcResultDlg::kDimStyleDetails, kRight},
    {CDcResultDlg::kMLeaderStyleDetails, kRight}, {5202, kFixed}, {CDcResultDlg::kBlockCount, kFixed},
    {CDcResultDlg::kBlockDetails, kRight}, {CDcResultDlg::kBlockCrcState, kFixed}, {CDcResultDlg::kBlockScan, kRight},
    {5211, kFixed}, {CDcResultDlg::kXrefCount, kFixed}, {CDcResultDlg::kXrefDetails, kRight},
    {CDcResultDlg::kLayoutCategory, kCentre}, {CDcResultDlg::kLayoutList, kCentre},
    {CDcResultDlg::kElementIndex, kCentre}, {CDcResultDlg::kFirst, kCentre}, {CDcResultDlg::kPrevious, kCentre},
    {CDcResultDlg::kNext, kCentre}, {CDcResultDlg::kLast, kCentre}, {5236, kStretchXBottom}, {5235, kBottom},
    {CDcResultDlg::kLayoutsZoomIn, kCentreBottom}, {CDcResultDlg::kLayoutsSlider, kCentre},
    {CDcResultDlg::kLayoutsZoomOut, kCentreBottom}, {CDcResultDlg::kLayoutsFlash, kCentre}, {5231, kBottom},
    {CDcResultDlg::kElementDetails, kLowerRight}, {CDcResultDlg::kDetailsText, kStretchXY},
};

// The index ties a name to its row in kPageControls and to its tab position. The name is also the
// key of the page: OnTabSelChange reads it back from the tab and passes it to ShowPage, so names
// must be unique and fit into 255 characters.
const wchar_t* const kPageNames[] = {L"Basic", L"Global Settings", L"Layouts", L"Blocks", L"Xref", L"Merge"};
// One row for each name in kPageNames, in the same order. The numbers are the ids of the Control
// enum, for example 5207 and 5208 for the two lists of "Basic", mixed with ids of labels that have
// no enumerator, such as 5209.
const Page kPageControls[] = {
    {5207, 5209, 5208},
    {5185, 5186, 5187, 5188, 5189, 5179, 5180, 5181, 5183, 5184, 5190, 5191, 5192, 5193, 5194},
    {5176, 5175, 5198, 4620, 4621, 4622, 4623, 4078, 4746, 5199, 5197, 5231, 5236, 5237, 5238, 5235},
    {5202, 5203, 5204, 5205, 5206},
    {5211, 5212, 5213},
    {5217, 5214, 5215, 5216, 4443, 5226, 5221, 5220, 5224, 5225, 5227},
};
// These are on the Merge page but can be switched off by an option, so each showing of a page has
// to be followed by hiding them again.
constexpr int kMergeButtons[] = {CDcResultDlg::kCopyOneToTwo, CDcResultDlg::kCopyTwoToOne, CDcResultDlg::kDeleteElement,
                                 CDcResultDlg::kUndo};

// Thirty steps span the whole range: (10 - 0.3) / 30 = 0.32333.
constexpr double kZoomStep = 0.3233333333333333;
constexpr double kMinZoom = 0.3;
constexpr double kMaxZoom = 10;
constexpr int kTrackEnd = 8;  // TB_ENDTRACK

CString IssuesText(const DcTableComparison& comparison) {
  CString text;
  text.Format(L"%d issues", comparison.GetIssueCount());
  return text;
}

}  // namespace

using dcresult::ActivateWithDatabase;
using dcresult::kTitle;

// Hands out the pointer itself by reference, so callers can set it as well as read it. It is null
// while no dialog is open, and each reader has to check for that.
CDcResultDlg*& DcCurrentResultDlg() {
  static CDcResultDlg* dialog = nullptr;
  return dialog;
}

// One object for the whole run, so the colours outlive the dialog in which they were chosen.
DcColorSettings& DcGroupViewSettings() {
  static DcColorSettings settings;
  return settings;
}

// Looks the dialog up through the shared pointer on each tick. Once OnClose has cleared that
// pointer, a tick still under way does nothing.
void DcFlashTimerProc() {
  if (CDcResultDlg* dialog = DcCurrentResultDlg()) dialog->Highlighter().ToggleAll();
}

// WM_HSCROLL is mapped as a plain message so that OnHScroll gets the raw parameters. The kFirst
// entry serves both the user's click and the command posted by the worker of OnFill.
BEGIN_MESSAGE_MAP(CDcResultDlg, CDialog)
  ON_MESSAGE(CDcResultDlg::kFillMessage, &CDcResultDlg::OnFill)
  ON_MESSAGE(CDcResultDlg::kArrangeMessage, &CDcResultDlg::OnArrange)
  ON_MESSAGE(WM_HSCROLL, &CDcResultDlg::OnHScroll)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CDcResultDlg::OnKeepFocus)
  ON_MESSAGE(kLinkClickedMessage, &CDcResultDlg::OnLinkClicked)
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_WM_TIMER()
  ON_NOTIFY(TCN_SELCHANGE, CDcResultDlg::kTabs, &CDcResultDlg::OnTabSelChange)
  ON_NOTIFY(LVN_ITEMCHANGED, CDcResultDlg::kMergeList, &CDcResultDlg::OnMergeItemChanged)
  ON_CBN_SELCHANGE(CDcResultDlg::kLayoutCategory, &CDcResultDlg::OnLayoutCategoryChange)
  ON_CBN_SELCHANGE(CDcResultDlg::kLayoutList, &CDcResultDlg::OnLayoutChange)
  ON_BN_CLICKED(CDcResultDlg::kFirst, &CDcResultDlg::OnFirstElement)
  ON_BN_CLICKED(CDcResultDlg::kPrevious, &CDcResultDlg::OnPreviousElement)
  ON_BN_CLICKED(CDcResultDlg::kNext, &CDcResultDlg::OnNextElement)
  ON_BN_CLICKED(CDcResultDlg::kLast, &CDcResultDlg::OnLastElement)
  ON_BN_CLICKED(CDcResultDlg::kElementDetails, &CDcResultDlg::OnElementDetails)
  ON_BN_CLICKED(CDcResultDlg::kLayerDetails, &CDcResultDlg::OnLayerDetails)
  ON_BN_CLICKED(CDcResultDlg::kLinetypeDetails, &CDcResultDlg::OnLinetypeDetails)
  ON_BN_CLICKED(CDcResultDlg::kTextStyleDetails, &CDcResultDlg::OnTextStyleDetails)
  ON_BN_CLICKED(CDcResultDlg::kDimStyleDetails, &CDcResultDlg::OnDimStyleDetails)
  ON_BN_CLICKED(CDcResultDlg::kMLeaderStyleDetails, &CDcResultDlg::OnMLeaderStyleDetails)
  ON_BN_CLICKED(CDcResultDlg::kBlockDetails, &CDcResultDlg::OnBlockDetails)
  ON_BN_CLICKED(CDcResultDlg::kXrefDetails, &CDcResultDlg::OnXrefDetails)
  ON_BN_CLICKED(CDcResultDlg::kBlockScan, &CDcResultDlg::OnBlockScan)
  ON_BN_CLICKED(CDcResultDlg::kRescan, &CDcResultDlg::OnRescan)
  ON_BN_CLICKED(CDcResultDlg::kDispose, &CDcResultDlg::OnDispose)
  ON_BN_CLICKED(CDcResultDlg::kSaveMenu, &CDcResultDlg::OnSaveMenu)
  ON_COMMAND(CDcResultDlg::kSaveFileOne, &CDcResultDlg::OnSaveFileOne)
  ON_COMMAND(CDcResultDlg::kSaveFileOneAs, &CDcResultDlg::OnSaveFileOneAs)
  ON_COMMAND(CDcResultDlg::kSaveFileTwo, &CDcResultDlg::OnSaveFileTwo)
  ON_COMMAND(CDcResultDlg::kSaveFileTwoAs, &CDcResultDlg::OnSaveFileTwoAs)
  ON_BN_CLICKED(CDcResultDlg::kLayoutsFlash, &CDcResultDlg::OnFlashLayouts)
  ON_BN_CLICKED(CDcResultDlg::kMergeFlash, &CDcResultDlg::OnFlashMerge)
  ON_BN_CLICKED(CDcResultDlg::kCopyOneToTwo, &CDcResultDlg::OnCopyOneToTwo)
  ON_BN_CLICKED(CDcResultDlg::kCopyTwoToOne, &CDcResultDlg::OnCopyTwoToOne)
  ON_BN_CLICKED(CDcResultDlg::kDeleteElement, &CDcResultDlg::OnDeleteElement)
  ON_BN_CLICKED(CDcResultDlg::kUndo, &CDcResultDlg::OnUndo)
  ON_BN_CLICKED(CDcResultDlg::kLayoutsZoomIn, &CDcResultDlg::OnLayoutsZoomIn)
  ON_BN_CLICKED(CDcResultDlg::kLayoutsZoomOut, &CDcResultDlg::OnLayoutsZoomOut)
  ON_BN_CLICKED(CDcResultDlg::kMergeZoomIn, &CDcResultDlg::OnMergeZoomIn)
  ON_BN_CLICKED(CDcResultDlg::kMergeZoomOut, &CDcResultDlg::OnMergeZoomOut)
END_MESSAGE_MAP()

CDcResultDlg::CDcResultDlg(CWnd* parent) : CDialog(kTemplate, parent) {
  // Holds only until OnInitDialog sets 2.0.
  highlighter_.zoomFactor = 1.2;
  // The history is given the address of a member. The highlighter is declared before the history,
  // so it is destroyed after it and the pointer stays valid for the history's whole life.
  mergeHistory_.SetHighlighter(&highlighter_);
}

// A newer dialog may already have taken the shared pointer, so it is cleared only when it still
// names this one.
CDcResultDlg::~CDcResultDlg() {
  if (DcCurrentResultDlg() == this) DcCurrentResultDlg() = nullptr;
}

// The assignment deletes the previous engine, while the history and the highlighter hold plain
// pointers to it, so both are redirected at once. A null engine reaches them as null. The pages
// are not refreshed here: they show the old results until FillResults runs.
void CDcResultDlg::ReplaceEngine(std::unique_ptr<DcEngine> engine) {
  engine_ = std::move(engine);
  mergeHistory_.SetEngine(engine_.get());
  highlighter_.engine = engine_.get();
}

// Ties the member objects to their windows, which must happen before any of them is used. Only the
// Layouts flash box is exchanged with flash_; the Merge box is kept equal to it by the two flash
// handlers.
void CDcResultDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kEditOne, editOne_);
  DDX_Control(dx, kEditTwo, editTwo_);
  DDX_Control(dx, kSettingsList, settingsList_);
  DDX_Control(dx, kSysVarList, sysVarList_);
  DDX_Control(dx, kMergeList, mergeList_);
  DDX_Control(dx, kMergeExtents, mergeExtentsLink_);
  DDX_Control(dx, kLayoutsExtents, layoutsExtentsLink_);
  DDX_Control(dx, kGroupView, groupViewLink_);
  DDX_Check(dx, kLayoutsFlash, flash_);
}

BOOL CDcResultDlg::OnInitDialog() {
  SetPersistency(TRUE);
  // The base call runs DoDataExchange, so the list, edit and link members have no window before
  // it. All set-up of controls has to stay below.
  CDialog::OnInitDialog();
  saveReactor_ = std::make_unique<DcSaveReactor>(*this);
  settingsList_.SetExtendedStyle(settingsList_.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  settingsList_.InsertColumn(0, L"Property", LVCFMT_LEFT, 120);
  settingsList_.InsertColumn(1, L"File One", LVCFMT_LEFT, 100);
  settingsList_.InsertColumn(2, L"File Two", LVCFMT_LEFT, 100);
  sysVarList_.SetExtendedStyle(sysVarList_.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  sysVarList_.InsertColumn(0, L"Sys var. name", LVCFMT_LEFT, 120);
  sysVarList_.InsertColumn(1, L"File One", LVCFMT_LEFT, 100);
  sysVarList_.InsertColumn(2, L"File Two", LVCFMT_LEFT, 100);
  InitMergeList();
  // Makes the links report a click to this dialog, where OnLinkClicked decides by control id what
  // to do.
  for (CHyperLink* link : {&mergeExtentsLink_, &layoutsExtentsLink_, &groupViewLink_}) link->SetNotifyParent(true);
  // A control uses the font it is given without owning it, so the bold fonts are members that last
  // as long as the dialog object.
  SetBoldFont(*GetDlgItem(kTotalIssues), totalIssuesFont_);
  SetBoldFont(*GetDlgItem(kTotalFixed), totalFixedFont_);
  DcCurrentResultDlg() = this;
  KillTimer(kFlashTimer);
  // Each tick toggles the highlighting, so a full blink, on and off, takes one second.
  SetTimer(kFlashTimer, 500);
  highlighter_.zoomFactor = 2.0;
  // The range comes before SetSlidersFromZoomFactor because a track bar limits a position to its
  // range.
  for (int id : {kLayoutsSlider, kMergeSlider}) {
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(id))) slider->SetRange(0, 100);
  }
  SetSlidersFromZoomFactor();
  // The data exchange above has already put the initial 0 into the check box, so the flag and both
  // boxes are set explicitly to start with flashing on.
  flash_ = 1;
  CheckDlgButton(kLayoutsFlash, BST_CHECKED);
  CheckDlgButton(kMergeFlash, BST_CHECKED);
  for (std::size_t page = 0; page < std::size(kPageNames); ++page)
    for (int id : kPageControls[page]) pages_.AddControl(kPageNames[page], GetDlgItem(id));
  if (auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(kTabs))) {
    for (std::size_t page = 0; page < std::size(kPageNames); ++page)
      tabs->InsertItem(static_cast<int>(page), kPageNames[page]);
    // Selecting a tab from code sends no TCN_SELCHANGE, so the first page is shown by hand below.
    tabs->SetCurSel(0);
  }
  pages_.ShowPage(kPageNames[0]);
  // Read once and kept, because OnTabSelChange needs the answer again at each page change. A
  // change of the option does not reach a dialog that is already open.
  showMergeButtons_ = GetDcCompareOptions().showMergeButtons;
  if (!showMergeButtons_)
    for (int id : kMergeButtons)
      if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
  layout_.Clear();
  for (const auto& [id, flags] : kAnchors) layout_.AddControl(*this, id, flags);
  return TRUE;
}

// The base class goes first, as it may set colours of its own in the device context. The text
// colour set afterwards wins, and the background brush stays the one the base chose.
HBRUSH CDcResultDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  const HBRUSH brush = CDialog::OnCtlColor(dc, control, kind);
  if (control != nullptr && control->GetDlgCtrlID() == kTotalFixed) dc->SetTextColor(kTotalFixedColour);
  return brush;
}

// Keeps the sliders of both pages on the shared factor. Setting a position from code sends no
// WM_HSCROLL, so this does not come back through OnHScroll.
void CDcResultDlg::SetSlidersFromZoomFactor() {
  const int position = SliderFromZoomFactor(highlighter_.zoomFactor);
  for (int id : {kLayoutsSlider, kMergeSlider})
    if (auto* slider = dynamic_cast<CSliderCtrl*>(GetDlgItem(id))) slider->SetPos(position);
}

// The drawings are opened before the fill because FillResults zooms only those that are open.
LRESULT CDcResultDlg::OnFill(WPARAM, LPARAM) {
  OpenDrawings();
  FillResults();
  // Both handles are fetched here on the main thread; the worker gets plain handles and does not
  // touch the dialog object.
  const HWND window = GetSafeHwnd();
  const HWND first = GetDlgItem(kFirst) ? GetDlgItem(kFirst)->GetSafeHwnd() : nullptr;
  // If an earlier worker is still waiting, the assignment asks it to stop and joins it, so one
  // poster at most is left.
  firstElementPoster_ = std::jthread([window, first](std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate never holds, so the wait ends either after the full 300 ms or at once on a
    // stop request. Closing is therefore not held up by the delay.
    wake.wait_for(lock, stop, std::chrono::milliseconds(300), [] { return false; });
    // Tells a finished delay from a stop request. PostMessage only queues the command, so the
    // click is handled on the main thread and the worker never waits for it, which a join from
    // that thread requires.
    if (!stop.stop_requested())
      ::PostMessage(window, WM_COMMAND, MAKEWPARAM(kFirst, BN_CLICKED), reinterpret_cast<LPARAM>(first));
  });
  return 0;
}

// Brings the drawings back without a fill, so the merge history and the lists stay as they are.
LRESULT CDcResultDlg::OnArrange(WPARAM, LPARAM) {
  OpenDrawings();
  return 0;
}

// Can run repeatedly on the same window: each list is emptied before it is filled. A failure in
// the middle ends the fill silently, and the pages handled by then keep their new contents.
void CDcResultDlg::FillResults() {
  if (!engine_) return;
  try {
    editOne_.SetWindowText(dcresult::SavedFileName(engine_->drawingOne.fileName));
    // The paths are for display; the engine's file names decide which drawings are compared.
    editOne_.EnableWindow(FALSE);
    editTwo_.SetWindowText(dcresult::SavedFileName(engine_->drawingTwo.fileName));
    editTwo_.EnableWindow(FALSE);
    CString total;
    total.Format(L"TOTAL ISSUES : %d", engine_->GetTotalIssueCount());
    SetDlgItemText(kTotalIssues, total);
    // The undo history and the row colours belong to the previous merge list, so they go before
    // FillMergeList builds the new one. The fixed count at the end then starts from an empty
    // history.
    mergeHistory_.Clear();
    mergeList_.ClearRowColors();
    FillBasicLists();
    FillTableCounts();
    FillBlockSummary();
    FillXrefSummary();
    FillMergeList();
    if (auto* categories = dynamic_cast<CComboBox*>(GetDlgItem(kLayoutCategory))) {
      categories->ResetContent();
      categories->InsertString(0, L"Common layouts");
      categories->InsertString(1, L"Layouts of file1 not present in file2");
      categories->InsertString(2, L"Layouts of file2 not present in file1");
    }
    for (const CString& path : {engine_->drawingOne.fileName, engine_->drawingTwo.fileName}) {
      // A drawing that is not open gives null and is skipped.
      if (AcApDocument* document = AcadGfxGetDocument(path)) {
        ActivateWithDatabase(document);
        // The command names no drawing, so the document is activated first. The underscore selects
        // the command's English name in localized AutoCAD, and the trailing space acts as Enter.
        SendComCommand(L"_ZOOM E ");
      }
    }
    UpdateFixedCount();
  } catch (...) {
  }
}

// Needs an engine; FillResults checks for it before calling. The same holds for the count and
// summary methods below.
void CDcResultDlg::FillBasicLists() {
  const DcDrawingData& one = engine_->drawingOne;
  const DcDrawingData& two = engine_->drawingTwo;
  // Pairs a field of DcDrawingData with the function that words its value. The pointer to member
  // lets one row serve both drawings, so a further setting needs only one more line in the table.
  struct Setting {
    const wchar_t* name;
    std::int32_t DcDrawingData::*value;
    CString (*text)(int);
  };
  const Setting settings[] = {
      {L"Measurement", &DcDrawingData::measurement, &MeasurementName},
      {L"Linear units", &DcDrawingData::linearUnits, &LinearUnitsName},
      {L"Linear precision", &DcDrawingData::linearPrecision, &LinearPrecisionText},
      {L"Angle units", &DcDrawingData::angularUnits, &AngularUnitsName},
      {L"Angle precision", &DcDrawingData::angularPrecision, &AngularPrecisionText},
      {L"Angle direction", &DcDrawingData::angleDirection, &AngleDirectionName},
      {L"Unitmode", &DcDrawingData::unitMode, &UnitModeName},
  };
  settingsList_.DeleteAllItems();
  for (const Setting& setting : settings) {
    const int row = settingsList_.InsertItem(settingsList_.GetItemCount(), setting.name);
    settingsList_.SetItemText(row, 1, setting.text(one.*setting.value));
    settingsList_.SetItemText(row, 2, setting.text(two.*setting.value));
  }
  sysVarList_.DeleteAllItems();
  for (const auto& [name, variable] : one.sysVars) {
    const int row = sysVarList_.InsertItem(sysVarList_.GetItemCount(), name);
    sysVarList_.SetItemText(row, 1, variable.value);
    // A variable that drawing two lacks leaves its third column blank.
    if (const auto other = two.sysVars.find(name); other != two.sysVars.end())
      sysVarList_.SetItemText(row, 2, other->second.value);
  }
  // Each variable of drawing two alone goes to the same place after drawing one's rows, so
  // they end up in descending name order.
  const int afterOne = sysVarList_.GetItemCount();
  // With 3 rows from drawing one, a variable A found only in drawing two goes to row 3; B then
  // goes to row 3 as well and pushes A to row 4. The second column of these rows stays blank.
  for (const auto& [name, variable] : two.sysVars) {
    // Variables present in both drawings already have their row from the first loop.
    if (one.sysVars.count(name) != 0) continue;
    const int row = sysVarList_.InsertItem(afterOne, name);
    sysVarList_.SetItemText(row, 2, variable.value);
  }
}

void CDcResultDlg::FillTableCounts() {
  SetDlgItemText(kLayerCount, IssuesText(engine_->layers));
  SetDlgItemText(kLinetypeCount, IssuesText(engine_->linetypes));
  SetDlgItemText(kTextStyleCount, IssuesText(engine_->textStyles));
  SetDlgItemText(kDimStyleCount, IssuesText(engine_->dimStyles));
  SetDlgItemText(kMLeaderStyleCount, IssuesText(engine_->mleaderStyles));
}

void CDcResultDlg::FillBlockSummary() {
  const bool computed = engine_->IsBlockCrcComputed();
  SetDlgItemText(kBlockCrcState, computed ? L"Block checksum calculated" : L"Block checksum not calculated");
  // Scanning is offered only while the checksums are missing.
  if (CWnd* scan = GetDlgItem(kBlockScan)) scan->EnableWindow(computed ? FALSE : TRUE);
  SetDlgItemText(kBlockCount, IssuesText(engine_->blocks));
}

void CDcResultDlg::FillXrefSummary() { SetDlgItemText(kXrefCount, IssuesText(engine_->xrefs)); }

// The report is written completely before DoModal, so the comparison is not read while the box is
// open. AutoCAD's main window is the parent, not this dialog. The bold runs are positions in
// exactly this text, so the text must not be altered after it is built.
void CDcResultDlg::ShowDetails(const DcTableComparison& comparison) {
  try {
    AcadMultiLineRichEditDlg dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    DcTableComparison::BuildReportText(dialog.text, comparison, dialog.runs);
    dialog.title = kTitle;
    dialog.DoModal();
  } catch (...) {
  }
}

// The seven handlers differ only in the table they pass on. Without an engine a click does
// nothing.
void CDcResultDlg::OnLayerDetails() { if (engine_) ShowDetails(engine_->layers); }
void CDcResultDlg::OnLinetypeDetails() { if (engine_) ShowDetails(engine_->linetypes); }
void CDcResultDlg::OnTextStyleDetails() { if (engine_) ShowDetails(engine_->textStyles); }
void CDcResultDlg::OnDimStyleDetails() { if (engine_) ShowDetails(engine_->dimStyles); }
void CDcResultDlg::OnMLeaderStyleDetails() { if (engine_) ShowDetails(engine_->mleaderStyles); }
void CDcResultDlg::OnBlockDetails() { if (engine_) ShowDetails(engine_->blocks); }
void CDcResultDlg::OnXrefDetails() { if (engine_) ShowDetails(engine_->xrefs); }

void CDcResultDlg::OnBlockScan() {
  if (!engine_) return;
  try {
    // For this compare only: the settings, which later compares and certification's records
    // follow, stay as they are.
    engine_->RescanBlocks();
    // Follows the rescan so that it reads the new state: the checksum line changes, the block
    // count is renewed and Scan is disabled once the checksums exist.
    FillBlockSummary();
    // The block issues are part of the total, which would otherwise show the old count.
    CString total;
    total.Format(L"TOTAL ISSUES : %d", engine_->GetTotalIssueCount());
    SetDlgItemText(kTotalIssues, total);
  } catch (...) {
  }
}

// The base class is not called, which is what keeps Enter from closing the dialog. Only the first
// failing check is reported, and two different paths produce no reaction at all.
void CDcResultDlg::OnOK() {
  std::wstring one, two;
  editOne_.GetWindowText(one);
  editTwo_.GetWindowText(two);
  if (one.empty()) {
    MessageBox(L"Select File");
    editOne_.SetFocus();
  } else if (two.empty()) {
    MessageBox(L"Select File");
    // The comparison below looks at the text alone: C:\A.dwg and c:\a.dwg count as the same file,
    // while two spellings of one path that differ in more than case pass as different.
    editTwo_.SetFocus();
  } else if (CString(one.c_str()).CompareNoCase(two.c_str()) == 0) {
    MessageBox(L"Select different files.");
    editOne_.SetFocus();
  }
}

void CDcResultDlg::OnClose() {
  // Cleared first, so that the timer and other users of the shared pointer no longer find a dialog
  // that is being taken down. The reactor goes next, which ends its reports of saves.
  // DestroyWindow stays last because KillTimer still needs the window.
  DcCurrentResultDlg() = nullptr;
  saveReactor_.reset();
  highlighter_.Clear();
  KillTimer(kFlashTimer);
  DestroyWindow();
}

// A size message can arrive while the window is being created, before OnInitDialog has given
// layout_ its controls.
void CDcResultDlg::OnSize(UINT, int, int) { layout_.Apply(*this, false); }

void CDcResultDlg::OnTimer(UINT_PTR id) {
  if (id == kFlashTimer) DcFlashTimerProc();
}

void CDcResultDlg::OnTabSelChange(NMHDR*, LRESULT* result) {
  *result = 0;
  auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(kTabs));
  if (tabs == nullptr) return;
  // One character longer than the length passed on, so the text always ends in a terminator.
  wchar_t text[257] = {};
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 256;
  // With no tab selected the index is -1, the call fails and the current page stays.
  if (!tabs->GetItem(tabs->GetCurSel(), &item)) return;
  pages_.ShowPage(text);
  // Hidden merge buttons stay hidden on the Merge page too.
  if (!showMergeButtons_)
    for (int id : kMergeButtons)
      if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
}

LRESULT CDcResultDlg::OnHScroll(WPARAM request, LPARAM sliderWindow) {
  // Positions reported during a drag are ignored, so the drawings are zoomed once at the end and
  // not at each movement.
  const int code = LOWORD(request);
  // The platform's track bar reports a finished move as the thumb's new position only.
  if (code != kTrackEnd && code != SB_THUMBPOSITION) return 0;
  auto* slider = dynamic_cast<CSliderCtrl*>(CWnd::FromHandle(reinterpret_cast<HWND>(sliderWindow)));
  if (slider == nullptr) return 0;
  const bool layouts = slider->GetDlgCtrlID() == kLayoutsSlider;
  if (!layouts && slider->GetDlgCtrlID() != kMergeSlider) return 0;
  const double factor = ZoomFactorFromSlider(slider->GetPos());
  // A move can end where it began; the drawings are then left alone.
  if (factor != highlighter_.zoomFactor) {
    highlighter_.zoomFactor = factor;
    if (layouts) ShowCurrentElement();
    else ShowSelectedMergeItem();
  }
  // The other page's slider follows, since both stand for the same factor.
  if (auto* other = dynamic_cast<CSliderCtrl*>(GetDlgItem(layouts ? kMergeSlider : kLayoutsSlider)))
    other->SetPos(slider->GetPos());
  return 0;
}

// An automatic check box has already changed when the click arrives, so its state is the new one.
// CheckDlgButton sends no click, so the mirrored box does not call back. Showing the element again
// applies the new flag.
void CDcResultDlg::OnFlashLayouts() {
  flash_ = IsDlgButtonChecked(kLayoutsFlash) == BST_CHECKED ? 1 : 0;
  CheckDlgButton(kMergeFlash, flash_ ? BST_CHECKED : BST_UNCHECKED);
  ShowCurrentElement();
}

void CDcResultDlg::OnFlashMerge() {
  flash_ = IsDlgButtonChecked(kMergeFlash) == BST_CHECKED ? 1 : 0;
  CheckDlgButton(kLayoutsFlash, flash_ ? BST_CHECKED : BST_UNCHECKED);
  ShowSelectedMergeItem();
}

// A smaller factor means a closer view, hence the minus for zooming in: 2.0 becomes about 1.68,
// and 0.5 would become 0.18 but stops at 0.3. Only the factor and the sliders change here; the
// caller has to show its element again.
void CDcResultDlg::StepZoomFactor(bool zoomIn) {
  const double factor = highlighter_.zoomFactor + (zoomIn ? -kZoomStep : kZoomStep);
  highlighter_.zoomFactor = std::clamp(factor, kMinZoom, kMaxZoom);
  SetSlidersFromZoomFactor();
}

// The step comes before the display, which uses the new factor. The Merge pair below does the same
// with the selected merge item in place of the current element.
void CDcResultDlg::OnLayoutsZoomIn() {
  StepZoomFactor(true);
  ShowCurrentElement();
}

void CDcResultDlg::OnLayoutsZoomOut() {
  StepZoomFactor(false);
  ShowCurrentElement();
}

void CDcResultDlg::OnMergeZoomIn() {
  StepZoomFactor(true);
  ShowSelectedMergeItem();
}

void CDcResultDlg::OnMergeZoomOut() {
  StepZoomFactor(false);
  ShowSelectedMergeItem();
}

LRESULT CDcResultDlg::OnLinkClicked(WPARAM controlId, LPARAM) {
  try {
    // Both extents links do the same for both drawings, whichever page they are on. Without an
    // engine there are no paths, and the click is ignored.
    if ((controlId == kMergeExtents || controlId == kLayoutsExtents) && engine_) {
      for (const CString& path : {engine_->drawingOne.fileName, engine_->drawingTwo.fileName}) {
        if (AcApDocument* document = AcadGfxGetDocument(path)) {
          // ComZoomExtents takes no document, so each drawing is made current before the call.
          acDocManager->setCurDocument(document);
          ComZoomExtents();
        }
      }
    } else if (controlId == kGroupView) {
      ShowGroupViewDrawing();
    }
  } catch (...) {
  }
  return 0;
}
