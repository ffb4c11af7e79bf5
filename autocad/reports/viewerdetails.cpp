// The detail tabs of a viewer page and the navigation from a detail row to its elements.
#include <algorithm>
#include <cstddef>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/main/pluginstate.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/reports/reportservices.h"
#include "autocad/reports/reportviewerframe.h"
#include "autocad/reports/resultorders.h"
#include "autocad/reports/viewernavigation.h"
#include "autocad/standards/standardsdocs.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
// Buffer size for a tab's text with its terminator; longer text comes back cut.
constexpr int kTabTextLength = 256;

constexpr const wchar_t* kSysVarsTab = L"AutoCAD System Variables";
constexpr const wchar_t* kBlocksTab = L"Blocks";
constexpr const wchar_t* kOpenPlineTab = L"Open Pline";
constexpr const wchar_t* kCustomCommandsTab = L"Custom Commands";
constexpr const wchar_t* kFeatureSummaryTab = L"Feature Summary";
constexpr const wchar_t* kAcadStatisticsTab = L"AutoCAD Statistics";
constexpr const wchar_t* kNcadStatisticsTab = L"Normwright Statistics";
constexpr const wchar_t* kNamingConventionsTab = L"Naming Conventions";

// The kinds of detail tab. Layout stands for as many tabs as the drawing has layouts, so the tab
// index is needed beside it to tell which layout is meant.
enum class DetailTab { SysVars, Blocks, OpenPline, CustomCommands, FeatureSummary, AcadStatistics, NcadStatistics,
                       NamingConventions, Layout, GlobalSettings };

// The tabs of a drawing with layouts start with the global settings tab and a tab per layout,
// before the tabs of fixed texts: those places decide, so a layout named "Blocks" is a layout.
DetailTab ClassifyTab(const CString& text, int index, std::size_t layoutCount) {
  // With two layouts, index 0 is the global settings, 1 and 2 are the layouts, and from index 3 on
  // the text decides.
  if (layoutCount > 0 && index >= 0) {
    if (index == 0) return DetailTab::GlobalSettings;
    if (static_cast<std::size_t>(index) <= layoutCount) return DetailTab::Layout;
  }
  const std::pair<const wchar_t*, DetailTab> fixed[] = {
      {kSysVarsTab, DetailTab::SysVars},
      {kBlocksTab, DetailTab::Blocks},
      {kOpenPlineTab, DetailTab::OpenPline},
      {kCustomCommandsTab, DetailTab::CustomCommands},
      {kFeatureSummaryTab, DetailTab::FeatureSummary},
      {kAcadStatisticsTab, DetailTab::AcadStatistics},
      {kNcadStatisticsTab, DetailTab::NcadStatistics},
      {kNamingConventionsTab, DetailTab::NamingConventions}};
  for (const auto& [name, tab] : fixed)
    if (text.CompareNoCase(name) == 0) return tab;
  // Text that matches no fixed name falls back on its place. A result without layouts can come
  // here too; FillLayoutTab then finds no layout at index - 1 and shows its columns without rows.
  return index > 0 ? DetailTab::Layout : DetailTab::GlobalSettings;
}

CString Number(long long value) {
  CString text;
  text.Format(L"%lld", value);
  return text;
}

// An empty text covers both no selected tab (index -1) and a failed read; the callers here take it
// as nothing to do.
CString TabText(const CTabCtrl& tabs, int index) {
  if (index < 0) return CString();
  wchar_t buffer[kTabTextLength] = {};
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = kTabTextLength;
  if (!tabs.GetItem(index, &item)) return CString();
  return buffer;
}

// Inserts from index 0 on, so the list must have no columns yet; FillDetailList removes the old
// ones first.
void AddColumns(CListCtrl& list, std::initializer_list<std::pair<const wchar_t*, int>> columns) {
  int index = 0;
  for (const auto& [heading, width] : columns) list.InsertColumn(index++, heading, LVCFMT_LEFT, width);
}

// The first cell becomes the item itself, so cells must not be empty; the others become its
// subitems. A negative at appends the row.
int AddRow(CListCtrl& list, std::initializer_list<CString> cells, int image = -1, int at = -1) {
  const int row = list.InsertItem(at < 0 ? list.GetItemCount() : at, cells.begin()->GetString(), image);
  int column = 0;
  for (const CString& cell : cells) {
    // Uses the row that InsertItem returned, not the one asked for, since a list may place an item
    // elsewhere.
    if (column > 0) list.SetItemText(row, column, cell);
    ++column;
  }
  return row;
}

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// Count and names are separate inputs: a negative count leaves the block out, zero writes only the
// none sentence, and a positive count without names gets a note in place of the list.
void AppendTableBlock(CString& text, int count, const std::vector<CString>& names, const wchar_t* none,
                      const wchar_t* some) {
  if (count < 0) return;
  if (count == 0) {
    text += none;
    return;
  }
  CString line;
  line.Format(some, count);
  // The format is written for the plural; a count of 1 turns it into "There is 1 faulty layer(s)."
  if (count == 1) line.Replace(L"There are", L"There is");
  text += line;
  if (names.empty()) text += L"\tThere is no additional information.";
  for (const CString& name : names) text += L"\t" + name + L"\r\n";
  text += L"\r\n";
}

}  // namespace

CString BuildGlobalSettingsErrorDetails(const FileReportResult& result) {
  // Has to outlive the reference below, which binds to it when the drawing has no layouts.
  const LayoutResult none;
  const LayoutResult& first = result.layouts.empty() ? none : result.layouts.front();
  CString text;
  AppendTableBlock(text, first.faultyLayerCount, first.faultyLayers, L"There are no faulty layers.\r\n",
                   L"There are %d faulty layer(s).\r\n");
  AppendTableBlock(text, first.faultyLinetypeCount, first.faultyLinetypes, L"There are no faulty line types.\r\n",
                   L"There are %d faulty line type(s).\r\n");
  AppendTableBlock(text, first.faultyTextStyleCount, first.faultyTextStyles, L"There are no faulty text styles.\r\n",
                   L"There are %d faulty text style(s).\r\n");
  AppendTableBlock(text, first.faultyDimStyleCount, first.faultyDimStyles,
                   L"There are no faulty dimension styles.\r\n", L"There are %d faulty dimension style(s).\r\n");
  AppendTableBlock(text, first.faultyMleaderStyleCount, first.faultyMleaderStyles,
                   L"There are no faulty mleader styles.\r\n", L"There are %d faulty mleader style(s).\r\n");
  return text;
}

// The handles are looked up in whatever drawing is the working database, so a caller has to
// activate the right document first. Within a layout they keep their input order, and a handle
// given twice is listed twice.
std::map<CString, std::vector<CString>> GroupHandlesByLayout(const std::vector<CString>& handles) {
  std::map<CString, std::vector<CString>> grouped;
  try {
    AcDbDatabase* database = WorkingDatabase();
    if (database == nullptr) return grouped;
    const std::map<AcDbObjectId, CString> layoutBlocks = AcadGfxGetLayoutNamesByBlock(database);
    for (const CString& handle : handles) {
      AcDbEntity* entity = AcadGfxOpenEntityByHandle(database, handle, AcDb::kForRead);
      if (entity == nullptr) continue;
      // The owner of an entity is the block table record that holds it, so its layout is found by
      // that id.
      const auto layout = layoutBlocks.find(entity->ownerId());
      if (layout != layoutBlocks.end()) grouped[layout->second].push_back(handle);
      // Closed whether or not a layout was found: an entity left open for read would block a later
      // open for write.
      entity->close();
    }
  } catch (const std::exception&) {
  }
  return grouped;
}

// The detail list ---------------------------------------------------------------------------------

void CReportViewer::OnDetailTabChanged(NMHDR*, LRESULT* result) {
  // Null is accepted, so the handler can also be called directly, without a notification.
  if (result != nullptr) *result = 0;
  FillDetailList();
  detailList_.ShowWindow(SW_SHOW);
}

// Rebuilds the list for the selected file and tab. The columns go as well as the rows, because the
// tabs have different columns; without a file or a tab text the list stays bare.
void CReportViewer::FillDetailList() {
  detailList_.DeleteAllItems();
  // Runs backwards because deleting a column shifts the indexes of the columns after it.
  for (int column = detailList_.GetHeaderCtrl()->GetItemCount() - 1; column >= 0; --column)
    detailList_.DeleteColumn(column);
  FileReportResult* file = GetSelectedResult();
  if (file == nullptr) return;
  // The default pictures. The global settings and system variable tabs put the status images in
  // their place, so this has to come before the switch.
  detailList_.SetImageList(&elementClassImages_, LVSIL_SMALL);
  const int index = detailTabs_.GetCurSel();
  const CString text = TabText(detailTabs_, index);
  if (text.IsEmpty()) return;
  switch (ClassifyTab(text, index, file->layouts.size())) {
    case DetailTab::SysVars:
      FillSysVarTab(*file);
      break;
    case DetailTab::Blocks:
      FillBlocksTab(*file);
      break;
    case DetailTab::OpenPline:
      FillOpenPolylineTab(*file);
      break;
    case DetailTab::CustomCommands:
      FillCustomCommandsTab(*file);
      break;
    case DetailTab::FeatureSummary:
      FillFeatureSummaryTab(*file);
      break;
    case DetailTab::AcadStatistics:
      FillAcadClassTab(*file);
      break;
    case DetailTab::NcadStatistics:
      FillElementClassTab(*file);
      break;
    case DetailTab::NamingConventions:
      FillNamingConventionsTab(*file);
      break;
    case DetailTab::Layout:
      // Tab 0 is the global settings tab, so tab 1 shows layout 0.
      FillLayoutTab(*file, index - 1);
      break;
    case DetailTab::GlobalSettings:
      FillGlobalSettingsTab(*file);
      break;
  }
}

// The counts come from the first layout alone, the same source as the details window uses.
void CReportViewer::FillGlobalSettingsTab(const FileReportResult& result) {
  detailList_.SetImageList(&statusImages_, LVSIL_SMALL);
  AddColumns(detailList_, {{L"Global Settings Error", 200}, {L"Error Count", 200}});
  if (result.layouts.empty()) return;
  const LayoutResult& first = result.layouts.front();
  const std::pair<const wchar_t*, int> rows[] = {{L"Faulty Layers", first.faultyLayerCount},
                                                 {L"Faulty Line Types", first.faultyLinetypeCount},
                                                 {L"Faulty Text Styles", first.faultyTextStyleCount},
                                                 {L"Faulty Dimension Styles", first.faultyDimStyleCount},
                                                 {L"Faulty MLeader Styles", first.faultyMleaderStyleCount}};
  // Picture 1 marks a row with errors, picture 0 a row without.
  for (const auto& [name, count] : rows) AddRow(detailList_, {name, Number(count)}, count > 0 ? 1 : 0);
}

// Besides the rows, this sets the state that navigation needs: currentLayoutName_ is the layout
// NavigateToLayoutElement makes current, and currentElementHandle_ starts at the first error. The
// handle has to stay in column 1, where that method and OnDetailSelectionChanged read it back.
void CReportViewer::FillLayoutTab(const FileReportResult& result, int layoutIndex) {
  AddColumns(detailList_, {{L"N\u00BA", 50}, {L"Handle", 100}, {L"Location", 120}, {L"Description", 200}});
  // Cleared before the range check, so an index without a layout does not leave the handle of an
  // earlier one behind.
  currentElementHandle_.Empty();
  if (layoutIndex < 0 || layoutIndex >= static_cast<int>(result.layouts.size())) return;
  const LayoutResult& layout = result.layouts[static_cast<std::size_t>(layoutIndex)];
  currentLayoutName_ = layout.name;
  int number = 0;
  for (const ElementError& error : layout.elementErrors) {
    // The class is kept as decimal text and its number is the picture index: "12" picks picture
    // 12, and text that starts with no number gives 0.
    const int image = static_cast<int>(std::wcstol(error.elementClass.get(), nullptr, 10));
    AddRow(detailList_, {Number(++number), error.Handle(), error.Location(), error.description}, image);
  }
  if (!layout.elementErrors.empty()) currentElementHandle_ = layout.elementErrors.front().Handle();
}

void CReportViewer::FillNamingConventionsTab(const FileReportResult& result) {
  AddColumns(detailList_, {{L"", 450}});
  if (!result.fileNameViolation.IsEmpty()) {
    AddRow(detailList_, {L"Invalid file name :" + result.fileNameViolation});
    // The blank row sets the file name apart from the layer names, and is there even when no layer
    // follows.
    AddRow(detailList_, {CString()});
  }
  for (const CString& layer : result.layerNameViolations) AddRow(detailList_, {L"Invalid layer name :" + layer});
}

// ShowClassElements reads the name in column 0 and turns it back into a code with
// ElementClassFromName, so the two name functions have to agree.
void CReportViewer::FillElementClassTab(const FileReportResult& result) {
  AddColumns(detailList_, {{L"Type", 250}, {L"Count", 100}});
  for (const auto& [code, count] : result.ncadClassCounts) AddRow(detailList_, {ElementClassName(code), Number(count)});
}

// The name in column 0 is the key that ShowClassElements looks up in acadClassHandles, so it has
// to be shown unchanged.
void CReportViewer::FillAcadClassTab(const FileReportResult& result) {
  AddColumns(detailList_, {{L"Type", 250}, {L"Count", 100}});
  for (const CString& name : KeysOrderedByValue(result.acadClassCounts, false))
    AddRow(detailList_, {name, Number(result.acadClassCounts.at(name))});
}

// Sorts the stored entries themselves, hence the non-const parameter. Row n then shows entry n,
// and NavigateToFeatureSummaryElements relies on that match.
void CReportViewer::FillFeatureSummaryTab(FileReportResult& result) {
  AddColumns(detailList_, {{L"Design File", 250}, {L"Feature", 100}, {L"Symbology", 250}, {L"Num_Features", 100}});
  SortFeatureSummaryEntries(result.featureSummaries);
  for (const FeatureSummaryEntry& entry : result.featureSummaries) {
    CString symbology = entry.description;
    // A report cell shows a single line, so "a\r\nb" is shown as "a;b".
    symbology.Replace(L"\r\n", L";");
    AddRow(detailList_, {GetPathFileName(entry.fileName) + L"(" + entry.fileName + L")",
                         entry.featureName.IsEmpty() ? CString(L"***UNKNOWN***") : entry.featureName, symbology,
                         Number(entry.elementCount)});
  }
}

void CReportViewer::FillCustomCommandsTab(const FileReportResult& result) {
  AddColumns(detailList_, {{L"Command Title", 250}, {L"Command Result", 350}});
  for (const CustomCommandResult& command : result.customCommands) AddRow(detailList_, {command.name, command.result});
}

// NavigateToOpenPolyline takes the handle from column 0 and the layout from column 1, so these two
// places are fixed.
void CReportViewer::FillOpenPolylineTab(const FileReportResult& result) {
  AddColumns(detailList_, {{L"Handle", 70}, {L"Layout", 150}, {L"Layer", 150}});
  // Each row goes on top, so the list shows the stored order reversed.
  for (const auto& [handle, polyline] : result.openPolylines)
    AddRow(detailList_, {handle, polyline.layout, polyline.layer}, 1, 0);
}

// The block name has to stay in column 0, where NavigateToBlockReferences reads it.
void CReportViewer::FillBlocksTab(const FileReportResult& result) {
  AddColumns(detailList_, {{L"Block Name", 150},
                           {L"Size(KB)", 100},
                           {L"Element Count", 120},
                           {L"Reference Count", 120},
                           {L"Nesting Blocks Count", 120},
                           {L"Nesting Depth", 120},
                           {L"Nesting Path", 120}});
  const int maximumDepth = nw::plugin::Plugin().settings.blockNestMaxDepth;
  // The last picture of the class image list serves as the warning mark, so that list has to end
  // with it.
  const int warningImage = elementClassImages_.GetImageCount() - 1;
  for (const BlockStatRecord& block : GetBlockStatsBySize(result.blockInfo)) {
    // The limit itself is still allowed: with a maximum of 3, depth 3 gets no mark, while depth 4
    // gets the warning picture and its nesting path.
    const bool tooDeep = block.nestingDepth > maximumDepth;
    AddRow(detailList_,
           {block.name, Number(BlockSizeInKilobytes(block)), Number(block.totalEntityCount), Number(block.referenceCount),
            Number(block.nestedBlockCount), Number(block.nestingDepth), tooDeep ? block.nestingPath : CString()},
           tooDeep ? warningImage : -1);
  }
}

// Sorts the stored checks in place before showing them, so the order stays changed in the result.
// A passed check gets picture 0 and a failed one picture 1 of the status images.
void CReportViewer::FillSysVarTab(FileReportResult& result) {
  detailList_.SetImageList(&statusImages_, LVSIL_SMALL);
  AddColumns(detailList_, {{L"Variable", 150},
                           {L"Type", 100},
                           {L"Value", 150},
                           {L"Operation", 70},
                           {L"CompareTo", 70},
                           {L"Result", 50},
                           {L"Error Message", 150}});
  SortSysVarCheckResults(result.sysVarChecks);
  for (const SysVarCheckResult& check : result.sysVarChecks)
    AddRow(detailList_,
           {check.variableName, check.variableType, check.sysVarValue, check.compareCriteria, check.compareToValue,
            check.checkResult ? CString(L"Ok") : CString(L"error"), check.errorMessage},
           check.checkResult ? 0 : 1);
}

// Keeps currentElementHandle_ in step with the selected row; on a layout tab column 1 is the
// handle. The first tab, or a list without a selected row, clears it.
void CReportViewer::OnDetailSelectionChanged(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  const int row = GetSelectedDetailRow();
  if (detailTabs_.GetCurSel() > 0 && row >= 0)
    currentElementHandle_ = detailList_.GetItemText(row, 1).c_str();
  else
    currentElementHandle_.Empty();
}

// Navigation --------------------------------------------------------------------------------------

void CReportViewer::OnDetailDoubleClick(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  // A standard exception from the navigation ends here quietly instead of passing through the
  // window's message dispatch.
  try {
    const int index = detailTabs_.GetCurSel();
    const CString text = TabText(detailTabs_, index);
    if (text.IsEmpty()) return;
    const FileReportResult* file = GetSelectedResult();
    // The first tab is decided by its place, before any text is compared, and opens the details
    // window only for a result with layouts.
    if (index == 0) {
      if (file != nullptr && !file->layouts.empty()) ShowGlobalSettingsErrorDetails();
      return;
    }
    // Without a file the layout count is 0 and the text or place decides; the methods called below
    // check the file again and return.
    switch (ClassifyTab(text, index, file != nullptr ? file->layouts.size() : 0)) {
      case DetailTab::Blocks:
        NavigateToBlockReferences();
        break;
      case DetailTab::AcadStatistics:
        ShowAcadClassElements();
        break;
      case DetailTab::NcadStatistics:
        ShowElementClassElements();
        break;
      case DetailTab::OpenPline:
        NavigateToOpenPolyline();
        break;
      case DetailTab::FeatureSummary:
        NavigateToFeatureSummaryElements();
        break;
      default:
        NavigateToLayoutElement();
        break;
    }
  } catch (const std::exception&) {
  }
}

// Takes only the block name from the list and collects the references from the drawing itself, so
// the display shows what the drawing holds now, not what the report counted.
void CReportViewer::NavigateToBlockReferences() {
  const FileReportResult* file = GetSelectedResult();
  const int row = GetSelectedDetailRow();
  if (file == nullptr || row < 0) return;
  const CString blockName = detailList_.GetItemText(row, 0).c_str();
  if (blockName.IsEmpty()) return;
  if (!ActivateDocumentByPath(file->filePath)) {
    TellCannotActivateDocument(file->filePath);
    return;
  }
  // Fetched only after the activation, because the host's working database goes with the active
  // document.
  AcDbDatabase* database = WorkingDatabase();
  AcDbBlockTableRecord* record = AcadGfxOpenBlockRecord(database, blockName);
  if (record == nullptr) {
    ::MessageBox(nullptr, L"Cannot open block", kTitle, MB_OK | MB_ICONERROR);
    return;
  }
  const AcDbObjectId blockId = record->objectId();
  // From here on the id is enough, so the record is closed before the references are read.
  record->close();
  LayoutHandleMap handles;
  for (const AcDbObjectId& reference : AcadGfxGetBlockReferenceIds(blockId)) {
    const CString owner = AcadGfxGetEntityOwnerName(reference);
    const CString handle = AcadGfxGetHandleTextInDatabase(database, reference);
    // A reference whose owner name or handle cannot be read is left out; when none remains, no
    // display opens.
    if (!owner.IsEmpty() && !handle.IsEmpty()) handles[owner].push_back(handle);
  }
  if (!handles.empty()) OpenObjectDisplay(file->filePath, std::move(handles), CString(), 0);
}

// Builds a display request for one element from the texts of the row alone. Nothing is read from
// the drawing here, so no document is activated first.
void CReportViewer::NavigateToOpenPolyline() {
  const FileReportResult* file = GetSelectedResult();
  const int row = GetSelectedDetailRow();
  if (file == nullptr || row < 0) return;
  LayoutHandleMap handles;
  handles[detailList_.GetItemText(row, 1).c_str()].push_back(detailList_.GetItemText(row, 0).c_str());
  OpenObjectDisplay(file->filePath, std::move(handles), CString(), 0);
}

void CReportViewer::NavigateToFeatureSummaryElements() {
  FileReportResult* file = GetSelectedResult();
  const int row = GetSelectedDetailRow();
  if (file == nullptr || row < 0) return;
  if (!ActivateDocumentByPath(currentFilePath_)) {
    TellCannotActivateDocument(currentFilePath_);
    return;
  }
  // Sorted again with the same function that filled the list, so that the row number is the index
  // of the entry shown there.
  SortFeatureSummaryEntries(file->featureSummaries);
  // The entries may have become fewer since the list was filled.
  if (row >= static_cast<int>(file->featureSummaries.size())) return;
  const FeatureSummaryEntry& entry = file->featureSummaries[static_cast<std::size_t>(row)];
  if (entry.handles.empty()) return;
  // Needs the activation above, since the handles are resolved in the working database.
  LayoutHandleMap handles = GroupHandlesByLayout(entry.handles.Texts());
  OpenObjectDisplay(file->filePath, std::move(handles), CString(), 0);
}

// Makes the layout of the chosen error current, then opens the display with every error handle of
// that layout, starting at the chosen one. It depends on currentLayoutName_, which FillLayoutTab
// sets, so the layout tab has to be filled first.
void CReportViewer::NavigateToLayoutElement() {
  const FileReportResult* file = GetSelectedResult();
  const int row = GetSelectedDetailRow();
  if (file == nullptr) return;
  if (row < 0) {
    currentElementHandle_.Empty();
    return;
  }
  currentElementHandle_ = detailList_.GetItemText(row, 1).c_str();
  if (!ActivateDocumentByPath(currentFilePath_)) {
    TellCannotActivateDocument(currentFilePath_);
    return;
  }
  AcDbDatabase* database = WorkingDatabase();
  AcDbObjectId id;
  // With false no object is created for an unknown handle; a handle that this drawing does not
  // know ends the navigation without a message.
  if (database == nullptr ||
      database->getAcDbObjectId(id, false, AcDbHandle(currentElementHandle_.GetString())) != Acad::eOk)
    return;
  AcApDocument* document = acDocManager->mdiActiveDocument();
  // Changing the current layout writes to the drawing, and code that runs from a window, outside a
  // command, has to lock the document for that.
  if (document == nullptr || acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk)
    return;
  // The outcome is kept and tested only after the unlock, so the document does not stay locked
  // when the layout cannot be made current.
  const bool layoutMade = MakeLayoutCurrent(database, currentLayoutName_);
  if (acDocManager->unlockDocument(document) != Acad::eOk || !layoutMade) return;
  const LayoutResult* layout = file->FindLayout(currentLayoutName_);
  if (layout == nullptr) return;
  std::vector<CString> handles;
  int current = 0;
  for (const ElementError& error : layout->elementErrors) {
    CString handle = error.Handle();
    // The size before the push is the position of this handle: with A1, B2, C3 and "b2" chosen,
    // current becomes 1. Case is ignored, the last of several equal handles wins, and without a
    // match the display starts at 0.
    if (handle.CompareNoCase(currentElementHandle_) == 0) current = static_cast<int>(handles.size());
    handles.push_back(std::move(handle));
  }
  LayoutHandleMap grouped;
  grouped[currentLayoutName_] = std::move(handles);
  OpenObjectDisplay(currentFilePath_, std::move(grouped), CString(), current);
  if (CReportViewerFrame* frame = ShowReportViewerFrame()) frame->RollUp();
}

// Detail views ------------------------------------------------------------------------------------

void CReportViewer::ShowGlobalSettingsErrorDetails() {
  try {
    // Tests the tab itself, so a caller other than the double click cannot open the window from
    // another tab.
    if (detailTabs_.GetCurSel() != 0) return;
    const FileReportResult* file = GetSelectedResult();
    if (file == nullptr) return;
    // AutoCAD's main window is the parent, so it takes no input while the modal dialog is open.
    AcadMultiLineRichEditDlg dialog(CWnd::FromHandle(adsw_acadMainWnd()));
    dialog.title = L"Global settings errors details";
    dialog.text = BuildGlobalSettingsErrorDetails(*file);
    dialog.DoModal();
  } catch (const std::exception&) {
  }
}

void CReportViewer::ShowAcadClassElements() { ShowClassElements(true); }

void CReportViewer::ShowElementClassElements() { ShowClassElements(false); }

// Serves both statistics tabs. The flag picks the tab that has to be showing, the handle map and
// the kind of key: AutoCAD classes are found by name, the others by the code made from the shown
// name.
void CReportViewer::ShowClassElements(bool acadClasses) {
  try {
    const FileReportResult* file = GetSelectedResult();
    if (file == nullptr) return;
    const CString tab = TabText(detailTabs_, detailTabs_.GetCurSel());
    if (tab.CompareNoCase(acadClasses ? kAcadStatisticsTab : kNcadStatisticsTab) != 0) return;
    if (!ActivateDocumentByPath(file->filePath)) {
      TellCannotActivateDocument(file->filePath);
      return;
    }
    const int row = GetSelectedDetailRow();
    if (row < 0) return;
    const CString className = detailList_.GetItemText(row, 0).c_str();
    // Points into the file result, which therefore must not change before the texts are copied
    // below. Null means the class has no entry and leads to the message; an entry with an empty
    // list goes on.
    const std::vector<AcDbHandle>* handles = nullptr;
    if (acadClasses) {
      const auto found = file->acadClassHandles.find(className);
      if (found != file->acadClassHandles.end()) handles = &found->second;
    } else {
      const auto found = file->ncadClassHandles.find(ElementClassFromName(className));
      if (found != file->ncadClassHandles.end()) handles = &found->second;
    }
    if (handles == nullptr) {
      ::MessageBox(nullptr, L"There are no info for this object.", kTitle, MB_OK | MB_SYSTEMMODAL);
      return;
    }
    std::vector<CString> handleTexts;
    handleTexts.reserve(handles->size());
    for (AcDbHandle handle : *handles) handleTexts.emplace_back(handle.text());
    // Grouping works on the document activated above. For the class "AcDbLine" the text passed
    // along is "AcDbLine elements".
    OpenObjectDisplay(file->filePath, GroupHandlesByLayout(handleTexts), className + L" " + L"elements", 0);
  } catch (const std::exception&) {
  }
}
