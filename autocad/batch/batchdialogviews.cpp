// The Batch Conform dialog's views: the three source views, the right panel (candidate features,
// standard layers, feature tree), filter and sorting, the descriptions and the counters.
#include <algorithm>
#include <cstring>
#include <exception>

#include "autocad/batch/batchconformdialog.h"
#include "autocad/batch/featurepreviewwindow.h"
#include "autocad/common/commands.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/standards/standardslookups.h"
#include "autocad/standards/standardsshared.h"
#include "autocad/symbology/symbology.h"
#include "autocad/tools/featuretree.h"
#include "autocad/tools/toolsdisplay.h"
#include "platform/cad/acedads.h"
#include "platform/ui/combobox.h"
#include "platform/ui/popupmenu.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/matchscore.h"

namespace {

constexpr wchar_t kRecoverText[] =
    L"We had to stop current operation.\r\nYour file is probably corrupt.\r\nPlease, run RECOVER on the file and try "
    L"again!!!";

void Tell(const wchar_t* text) { ::MessageBoxW(adsw_acadMainWnd(), text, L"", MB_OK); }

void TellRecover(const wchar_t* title) { ::MessageBoxW(adsw_acadMainWnd(), kRecoverText, title, MB_OK | MB_ICONERROR); }

// Folds multi-line descriptions so that they fit on one tree label or into one sentence. Only the
// pair "\r\n" is replaced; a lone "\n" stays as it is.
CString OneLine(CString text) {
  text.Replace(L"\r\n", L",");
  return text;
}

// The feature-tree picture of an element class.
int FeatureTypeImageIndex(int elementClass) {
  switch (elementClass) {
    case FEATURETYPE_CELL: return 1;
    case FEATURETYPE_LINEAR: return 2;
    case FEATURETYPE_SHAPE: return 3;
    case FEATURETYPE_TEXT: return 4;
    case FEATURETYPE_COMMAND: return 5;
    case FEATURETYPE_SEPARATOR: return 6;
    case FEATURETYPE_DIMENSION: return 7;
    case FEATURETYPE_LEADER: return 9;
    case FEATURETYPE_HATCH: return 10;
    case FEATURETYPE_SOLID: return 11;
    case FEATURETYPE_ALL: return 12;
    default: return 0;
  }
}

// Must stay above the highest index FeatureTypeImageIndex returns: 12 there needs 13 images here.
// A new class with a higher index has to raise this count too.
constexpr int kFeatureTreeImageCount = 13;

}  // namespace

// Deletion is tested first, so a deletion marker gets its own colour whatever else the target
// holds. A target that names no feature table gets colour 0.
COLORREF TargetColour(const RemapTarget& target) {
  if (target.IsDeletionMarker()) return CBatchConformDialog::kDeletedColour;
  return target.featureTable.IsEmpty() ? 0 : CBatchConformDialog::kMappedColour;
}

// The order matters: spaces around colons are stripped first, then one space is put after each
// colon, so text that already has "x: y" does not gain a second space. Semicolons come last and
// turn into colons as well. "Layer : A;B" becomes "Layer: A;B", then "Layer:A;B", then "Layer:
// A;B" and finally "Layer: A: B".
CString NormaliseColons(CString text) {
  text.Replace(L" :", L":");
  text.Replace(L": ", L":");
  text.Replace(L":", L": ");
  text.Replace(L";", L": ");
  return text;
}

// Gives null for a null item and also for an item whose data FreeItemData has already set to 0.
// The record belongs to itemRecords, so the pointer must not be kept beyond a refill of the tree.
SourceItemData* CBatchConformDialog::DataOf(HTREEITEM item) const {
  if (item == nullptr) return nullptr;
  return reinterpret_cast<SourceItemData*>(sourceTree.GetItemData(item));
}

// Returns -1 when there is no item or no record, so callers can pass the current selection without
// testing it first.
int CBatchConformDialog::KindOf(HTREEITEM item) const {
  const SourceItemData* data = DataOf(item);
  return data != nullptr ? data->kind : -1;
}

// Finds the group behind a group item or behind one of its element items. Element records point
// only at the element, so their group is read from the parent item. Layer and feature type items
// give null.
SymbologyGroup* CBatchConformDialog::GroupOfItem(HTREEITEM item) const {
  const SourceItemData* data = DataOf(item);
  if (data == nullptr) return nullptr;
  if (data->kind == SourceItemData::kGroup) return static_cast<SymbologyGroup*>(data->object);
  if (data->kind != SourceItemData::kElement) return nullptr;
  const SourceItemData* parent = DataOf(sourceTree.GetParentItem(item));
  return parent != nullptr && parent->kind == SourceItemData::kGroup ? static_cast<SymbologyGroup*>(parent->object)
                                                                     : nullptr;
}

// Adds one tree item together with its record. itemRecords owns the record and the item data holds
// only a raw pointer to it, so both must be set and released together. The object pointer is
// borrowed: groups and elements have to outlive the tree items that show them.
HTREEITEM CBatchConformDialog::InsertSourceItem(int kind, const CString& label, const CString& text,
                                                const CString& name, void* object, int image, HTREEITEM parent) {
  const HTREEITEM item = sourceTree.InsertItem(label.GetString(), image, image, parent);
  auto record = std::make_unique<SourceItemData>();
  record->kind = kind;
  record->text = text;
  record->name = name;
  record->object = object;
  sourceTree.SetItemData(item, reinterpret_cast<DWORD_PTR>(record.get()));
  itemRecords[item] = std::move(record);
  return item;
}

// Works depth first, because the children can only be reached while their parent is still in the
// tree. The item data is zeroed before the record is destroyed, so a later DataOf on this item
// returns null and not a dangling pointer.
void CBatchConformDialog::FreeItemData(HTREEITEM item) {
  for (HTREEITEM child = sourceTree.GetChildItem(item); child != nullptr; child = sourceTree.GetNextSiblingItem(child))
    FreeItemData(child);
  sourceTree.SetItemData(item, 0);
  itemRecords.erase(item);
}

// Walks the root items and frees each subtree. This has to run before the tree items are deleted,
// since the walk depends on them. Without a window the walk is skipped and the final clear alone
// releases the records.
void CBatchConformDialog::FreeAllItemData() {
  if (sourceTree.GetSafeHwnd() != nullptr)
    for (HTREEITEM item = sourceTree.GetRootItem(); item != nullptr; item = sourceTree.GetNextSiblingItem(item))
      FreeItemData(item);
  itemRecords.clear();
}

// Adds a group with its element count, for example a label ending in " (3)", and below it one
// numbered child for each element. The group is coloured by its own target, each child by the
// target that TargetOf reports for it.
void CBatchConformDialog::InsertGroupItem(SymbologyGroup& group, HTREEITEM parent) {
  CString text = NormaliseColons(OneLine(DescribeSymbology(group.symbology)));
  CString count;
  count.Format(L" (%d)", group.ElementCount());
  text += count;
  const HTREEITEM item = InsertSourceItem(SourceItemData::kGroup, text, text, text, &group,
                                          GetElementClass(group.RawElementType()), parent);
  if (group.target.HasTarget()) sourceTree.SetItemColour(item, TargetColour(group.target), false);
  // In the symbology-only display the tree stops at the groups; no element items or records are
  // made.
  if (onlySymbologies) return;
  // The marker for targeted elements is taken to be the last picture in treeImages, so a picture
  // appended after it would replace it here.
  const int markerImage = treeImages.GetImageCount() - 1;
  int number = 1;
  for (GroupElement& element : group.elements) {
    CString elementText;
    elementText.Format(L"%d.  Layout : %s, File : %s", number++, element.layout.GetString(),
                       GetPathFileName(element.file).GetString());
    const RemapTarget* target = group.TargetOf(element);
    const HTREEITEM child = InsertSourceItem(SourceItemData::kElement, elementText, elementText, elementText, &element,
                                             target != nullptr ? markerImage : kNoImage, item);
    if (target != nullptr) sourceTree.SetItemColour(child, TargetColour(*target), false);
  }
}

// Builds layer nodes, then the groups on each layer. Names are sorted with case so that the choice
// of spelling is stable: "Wall" and "WALL" give one node named "WALL", because upper case sorts
// first, and its count sums the groups of both spellings.
void CBatchConformDialog::FillPerLayer() {
  std::vector<CString> names;
  for (const auto& group : dataSet->groups) names.push_back(group->LayerName());
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
  // The host compares layer names without case: spellings of one name are one layer, shown
  // under its first spelling in that order.
  std::vector<CString> layers;
  for (const CString& name : names) {
    const auto sameLayer = [&](const CString& taken) { return taken.CompareNoCase(name) == 0; };
    if (std::none_of(layers.begin(), layers.end(), sameLayer)) layers.push_back(name);
  }
  for (const CString& layer : layers) {
    std::vector<SymbologyGroup*> groups;
    int count = 0;
    for (const auto& group : dataSet->groups) {
      if (group->LayerName().CompareNoCase(layer) != 0) continue;
      count += group->ElementCount();
      // Ascending element type; a group of a type already taken goes before it.
      auto at = std::find_if(groups.begin(), groups.end(), [&](const SymbologyGroup* taken) {
        return taken->RawElementType() >= group->RawElementType();
      });
      // The vector stays sorted because each group is inserted at the first place whose type is
      // not lower. Types 5, 3, 5 end up as 3, 5, 5 with the later 5 in front.
      groups.insert(at, group.get());
    }
    CString label;
    label.Format(L"%s (%d)", layer.GetString(), count);
    // The label carries the count, but the record keeps the bare layer name.
    // UpdateSourceDescription needs that name to count elements and to look up the layer mapping.
    const HTREEITEM item = InsertSourceItem(SourceItemData::kLayer, label, layer, layer, nullptr, kNoImage, TVI_ROOT);
    CBatchConformLayerMap entry;
    if (LookupLayerMapping(layerMap, layer, entry)) sourceTree.SetItemColour(item, kRemappedLayerColour, false);
    for (SymbologyGroup* group : groups) InsertGroupItem(*group, item);
  }
}

// Makes a root node for every known class, including classes without groups. The code and name
// tables are read with the same index, so their order must agree. A group is listed under each
// class that ElementClassMatches accepts for it.
void CBatchConformDialog::FillPerFeatureType() {
  const auto& codes = GetElementClassCodes();
  const auto& names = GetElementClassNames();
  for (int index = 0; index < GetElementClassCount(); ++index) {
    const CString name = names[static_cast<std::size_t>(index)];
    const HTREEITEM item = InsertSourceItem(SourceItemData::kFeatureType, name, name, name, nullptr, kNoImage, TVI_ROOT);
    std::vector<SymbologyGroup*> groups;
    for (const auto& group : dataSet->groups) {
      if (!ElementClassMatches(group->RawElementType(), codes[static_cast<std::size_t>(index)])) continue;
      // Descending element count; a group as large as one already taken goes before it.
      auto at = std::find_if(groups.begin(), groups.end(), [&](const SymbologyGroup* taken) {
        return taken->ElementCount() <= group->ElementCount();
      });
      // Keeps the largest groups on top: counts 4, 9, 4 end up as 9, 4, 4, with the later 4 before
      // the earlier one.
      groups.insert(at, group.get());
    }
    for (SymbologyGroup* group : groups) InsertGroupItem(*group, item);
  }
}

void CBatchConformDialog::FillPerSymbology() {
  for (SymbologyGroup* group : dataSet->SortedByElementCount()) InsertGroupItem(*group, TVI_ROOT);
}

// Rebuilds the source tree for view 0, 1 or 2; any other number leaves it empty. Asking for the
// current view does nothing unless forced, so callers that change what the view shows, and not
// which view it is, must pass force.
void CBatchConformDialog::ShowSourceView(int view, bool force) {
  if (view == sourceView && !force) return;
  // While this flag is set OnSourceSelChanged returns at once. Otherwise selection changes caused
  // by deleting and inserting items would refill the right panel from a half-built tree.
  SourceTreeFilling() = true;
  try {
    // The records go first, while the items still exist to be walked; only then are the items and
    // their colours removed.
    FreeAllItemData();
    sourceTree.DeleteAllItems();
    sourceTree.ClearAllColours();
    sourceView = view;
    if (dataSet != nullptr) {
      if (view == 0) FillPerLayer();
      if (view == 1) FillPerFeatureType();
      if (view == 2) FillPerSymbology();
    }
    sourceTree.Invalidate();
  } catch (const std::exception&) {
    Tell(L"Error during initialization !!!");
  }
  // Stands after the catch so that a fill that failed with a standard exception also clears the
  // flag. If it stayed set, selecting a source item would have no effect.
  SourceTreeFilling() = false;
}

void CBatchConformDialog::OnViewMenu() {
  try {
    CMenu menu;
    menu.CreatePopupMenu();
    const wchar_t* views[] = {L"View Per Layer", L"View Per Feature Type", L"View Per Symbology"};
    // Each view takes two consecutive command ids, the even offset for all nodes and the odd one
    // for symbologies only. Per Symbology with symbologies only is kViewLayerAll + 5.
    for (int view = 0; view < 3; ++view) {
      menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(kViewLayerAll + view * 2),
                      (CString(views[view]) + L" - display all nodes").GetString());
      menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(kViewLayerAll + view * 2 + 1),
                      (CString(views[view]) + L" - display only symbology").GetString());
    }
    RECT rect{};
    if (CWnd* button = GetDlgItem(kViewButton)) button->GetWindowRect(&rect);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, rect.left, rect.bottom + 1, this);
  } catch (const std::exception&) {
  }
}

// Reverses the numbering of OnViewMenu: offset 5 gives view 5 / 2 = 2 and, being odd, symbologies
// only. The id must lie in the six ids from kViewLayerAll, as offset / 2 indexes a table of three
// names.
void CBatchConformDialog::OnViewCommand(UINT id) {
  const int offset = static_cast<int>(id) - kViewLayerAll;
  const wchar_t* names[] = {L"Per Layer", L"Per Feature Type", L"Per Symbology"};
  // Set before the refill because InsertGroupItem reads it. The refill is forced, since the same
  // view may be asked for with the other node setting.
  onlySymbologies = offset % 2 == 1;
  ShowSourceView(offset / 2, true);
  SetDlgItemText(kViewName, names[offset / 2]);
}

void CBatchConformDialog::OnViewCombo() {
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kViewCombo))) ShowSourceView(combo->GetCurSel(), false);
}

void CBatchConformDialog::OnNodeCombo() {
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kNodeCombo))) {
    // Entry 0 shows all nodes, a later entry only the symbologies. The view number stays the same,
    // so the refill has to be forced.
    onlySymbologies = combo->GetCurSel() > 0;
    ShowSourceView(sourceView, true);
  }
}

// Swaps the list and the feature tree, which share the panel, and disables the filter controls for
// the tree because the filter works on the list only. It leaves rightPanelMode to the caller: 0 is
// the feature list, 1 the standard layers, 2 the feature tree.
void CBatchConformDialog::ShowRightPanel(bool tree) {
  list.ShowWindow(tree ? SW_HIDE : SW_SHOW);
  featureTree.ShowWindow(tree ? SW_SHOW : SW_HIDE);
  for (int id : {kFilterEdit, kClearButton})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(tree ? FALSE : TRUE);
  // The feature tree is filled on first display and then kept, so going back to it does not
  // rebuild it.
  if (tree && featureTree.GetCount() == 0) FillFeatureTree();
}

// Switches the list to feature rows and leaves it empty; the caller fills it. Clearing rowMap
// matters beyond tidiness: FillFeatureList skips its work for an unchanged symbology only while
// rowMap has entries, so this forces the next fill to run.
void CBatchConformDialog::SetFeatureListColumns() {
  list.DeleteAllItems();
  while (list.columnCount() > 0) list.DeleteColumn(0);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  constexpr int kAverageCharWidth = 10;  // the host's dialog font has no text metrics
  const int narrow = kAverageCharWidth * 6 + 3;
  RECT rect{};
  list.GetWindowRect(&rect);
  // The name column takes what the two narrow ones leave. narrow is 10 * 6 + 3 = 63, so a list 400
  // wide gets a name column of 400 - 126 = 274.
  list.InsertColumn(0, L"Feature Name", LVCFMT_LEFT, (rect.right - rect.left) - 2 * narrow);
  list.InsertColumn(1, L"Score", LVCFMT_LEFT, narrow);
  list.InsertColumn(2, L"Layer", LVCFMT_LEFT, narrow);
  rowMap.clear();
  ListSortState() = 0;
  rightPanelMode = 0;
}

// Switches the list to standard layer rows. From here on the row data are indexes into
// standardLayers and not Feature pointers, so code that reads row data must check rightPanelMode
// first.
void CBatchConformDialog::SetLayerListColumns() {
  list.DeleteAllItems();
  while (list.columnCount() > 0) list.DeleteColumn(0);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  RECT rect{};
  list.GetWindowRect(&rect);
  const int half = (rect.right - rect.left) / 2;
  list.InsertColumn(0, L"Layer", LVCFMT_LEFT, half);
  list.InsertColumn(1, L"Feature Table", LVCFMT_LEFT, half);
  ListSortState() = 0;
  rightPanelMode = 1;
}

void CBatchConformDialog::AddFeatureRow(Feature& feature) {
  const int row = list.InsertItem(list.GetItemCount(), feature.Name.GetString());
  CString score;
  // The width of two pads single digits with a space, so 7 is shown as " 7".
  score.Format(L"%2d", feature.Score);
  list.SetItemText(row, 1, score.GetString());
  list.SetItemText(row, 2, TextOf(feature.Symbology.rec.cLevelNameA).GetString());
  // The row points straight at the feature in its table. The table must therefore stay loaded and
  // keep the feature while the row exists.
  list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&feature));
}

// Lists the candidate features for a symbology with their scores, or, with all set, every feature
// that is not a folder with score 0. Repeating the last symbology returns early and keeps the
// rows, including any filter applied to them. The comparison is bytewise, so records that differ
// in any byte count as different.
void CBatchConformDialog::FillFeatureList(const SymbologyRecord& symbology, bool all) {
  if (!all && std::memcmp(&symbology, &LastListedSymbology(), sizeof(SymbologyRecord)) == 0 && !rowMap.empty())
    return;
  LastListedSymbology() = symbology;
  list.DeleteAllItems();
  rowMap.clear();
  const int elementClass = DraftTypeToElementClass(symbology.elm.iType);
  const bool shapeAsLinear = GlobalCommands.state.elementMatchMode != 0;
  DrawingScaleState& scale = GetDrawingScaleState();
  for (const auto& [name, table] : tables) {
    for (const std::unique_ptr<Feature>& feature : table->Features()) {
      if (!feature || (feature->Flags & FEATUREFLAG_TYPE_FOLDER) != 0) continue;
      // Set before the compatibility test, so features that are then left out of the list are
      // prepared as well.
      feature->Commands = &GlobalCommands;
      feature->IsBound = 1;
      if (!all && !ElementClassesCompatible(elementClass, feature->Symbology.iElementClass, shapeAsLinear)) continue;
      feature->Score = all ? 0
                           : static_cast<int>(ScoreFeatureMatch(&feature->Symbology, feature->Flags, shapeAsLinear,
                                                                scale.apply != 0, scale.CurrentScale(), &symbology));
      AddFeatureRow(*feature);
      // rowMap keeps the unfiltered candidates in table order. OnFilterChange rebuilds the rows
      // from it without scoring again.
      rowMap.push_back(feature.get());
    }
  }
  list.SortItems(CompareFeatureRows, static_cast<DWORD_PTR>(ListSortState()));
  // Selection comes after sorting, so row 0 is the first candidate in the current sort order. It
  // is what UpdateDifference then compares with the source group.
  if (list.GetItemCount() > 0) list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Appends the matching layers without clearing the list, so callers empty it first. The match
// ignores case and looks at the layer name only, not at the feature table: "wall" finds
// "A-WALL-EXT". An empty filter takes every layer.
void CBatchConformDialog::FillLayerList(const CString& filter) {
  CString upper = filter;
  upper.MakeUpper();
  for (std::size_t index = 0; index < standardLayers.size(); ++index) {
    CString layer = standardLayers[index].first;
    layer.MakeUpper();
    if (!upper.IsEmpty() && layer.Find(upper) < 0) continue;
    const int row = list.InsertItem(list.GetItemCount(), standardLayers[index].first.GetString());
    list.SetItemText(row, 1, standardLayers[index].second.GetString());
    // Stores the index in standardLayers rather than the row number, because sorting and filtering
    // change the rows.
    list.SetItemData(row, static_cast<DWORD_PTR>(index));
  }
}

void CBatchConformDialog::InsertFeatureNode(const CFeatureTreeNode& node, int position, HTREEITEM parent) {
  // Returning here drops the node together with everything below it.
  if (node.GetFeatureName().Find(L"Tear Off") >= 0) return;
  const Feature* feature = node.GetFeature();
  const int image = feature != nullptr ? FeatureTypeImageIndex(feature->Symbology.iElementClass) : 0;
  const HTREEITEM item = featureTree.InsertItem(node.GetFeatureName().GetString(), image, image, parent);
  // The item refers to its feature by table position and feature id, held in featureTreeRefs, and
  // its data is the index of that entry. GetSelectedTreeFeature looks the feature up again from
  // these. Child nodes inherit the position of their root.
  featureTreeRefs.emplace_back(position, node.GetFeatureId());
  featureTree.SetItemData(item, static_cast<DWORD_PTR>(featureTreeRefs.size() - 1));
  for (const auto& child : node.Children())
    if (child) InsertFeatureNode(*child, position, item);
}

void CBatchConformDialog::FillFeatureTree() {
  CFeatureTreeBC& tree = GlobalFeatureTreeBC();
  tree.Clear();
  tree.AttachTables(TablePointers());
  featureTree.DeleteAllItems();
  // Cleared together with the items, since each item's data is an index into this vector and
  // numbering starts again at 0.
  featureTreeRefs.clear();
  if (featureTree.images.GetImageCount() == 0) {
    featureTree.images.Create(16, 16, ILC_MASK, 8, 8);
    featureTree.images.SetImageCount(kFeatureTreeImageCount);
  }
  featureTree.SetImageList(&featureTree.images, TVSIL_NORMAL);
  // A table without rows has a null root but keeps its position, so positions match the tables.
  int position = 0;
  for (const auto& root : tree.Roots()) {
    if (root) InsertFeatureNode(*root, position, TVI_ROOT);
    // Counted for null roots too. With tables A, B, C and no rows in B, the nodes of C get
    // position 2; skipping B would make them refer to B.
    ++position;
  }
}

// Resolves the selected tree node to its feature. With no selection it shows a message, so callers
// that only refresh the display should test the selection beforehand. The result can be null, when
// the table or the feature is not found.
Feature* CBatchConformDialog::GetSelectedTreeFeature() {
  const HTREEITEM item = featureTree.GetSelectedItem();
  if (item == nullptr) {
    Tell(L"Select feature for remapping !!!");
    return nullptr;
  }
  const auto index = static_cast<std::size_t>(featureTree.GetItemData(item));
  FeatureTable* table = index < featureTreeRefs.size() ? TableAtPosition(featureTreeRefs[index].first) : nullptr;
  if (table == nullptr) {
    Tell(L"Error : Can not get feature table : code 0x0001 !!!");
    return nullptr;
  }
  return table->FindById(featureTreeRefs[index].second);
}

void CBatchConformDialog::OnPanelSwitch() {
  try {
    ClearMappingPreview();
    SetDlgItemText(kFilterEdit, L"");
    const int kind = KindOf(sourceTree.GetSelectedItem());
    // Without a selected source item the panel keeps its mode; only the preview and the filter
    // text have been cleared.
    if (kind < 0) return;
    // On a layer the button cycles through feature list, feature tree, standard layers and back to
    // the feature list. On other items it only toggles between list and tree. The caption names
    // the view that the next press brings up.
    if (kind == SourceItemData::kLayer) {
      if (rightPanelMode == 0) {
        ShowRightPanel(true);
        rightPanelMode = 2;
        SetDlgItemText(kPanelButton, L"Layers");
      } else if (rightPanelMode == 1) {
        SetFeatureListColumns();
        FillFeatureList(SymbologyRecord(), true);
        SetDlgItemText(kPanelButton, L"Features tree");
      } else {
        ShowRightPanel(false);
        SetLayerListColumns();
        FillLayerList(L"");
        SetDlgItemText(kPanelButton, L"Features filter");
      }
      return;
    }
    if (rightPanelMode == 0) {
      ShowRightPanel(true);
      rightPanelMode = 2;
      SetDlgItemText(kPanelButton, L"Features filter");
    } else if (rightPanelMode == 2) {
      ShowRightPanel(false);
      // Lists the candidates of the last symbology again. SetFeatureListColumns has to run before
      // the fill: it empties rowMap, and without that FillFeatureList would see an unchanged
      // symbology and return.
      const SymbologyRecord last = LastListedSymbology();
      SetFeatureListColumns();
      FillFeatureList(last, false);
      SetDlgItemText(kPanelButton, L"Features tree");
    }
  } catch (const std::exception&) {
  }
}

void CBatchConformDialog::OnSourceSelChanged(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  const HTREEITEM item = sourceTree.GetSelectedItem();
  if (SourceTreeFilling() || item == nullptr) return;
  try {
    ToolsDisplay::Instance()->Reset();
    const int kind = KindOf(item);
    if (kind == SourceItemData::kGroup || kind == SourceItemData::kFeatureType || kind == SourceItemData::kElement) {
      // Standard layers are offered only for layer items, so any other kind of item puts the list
      // back to feature columns.
      if (rightPanelMode == 1) {
        SetFeatureListColumns();
        SetDlgItemText(kPanelButton, L"Features tree");
      } else if (rightPanelMode == 2) {
        SetDlgItemText(kPanelButton, L"Features filter");
      }
    } else if (kind == SourceItemData::kLayer && rightPanelMode == 0) {
      FillFeatureList(SymbologyRecord(), true);
    }
    if (kind == SourceItemData::kGroup || kind == SourceItemData::kElement)
      if (SymbologyGroup* group = GroupOfItem(item)) FillFeatureList(group->symbology, false);
    UpdateSourceDescription();
    UpdateDifference();
    RefreshMappingPreview();
  } catch (const std::exception&) {
    TellRecover(L"Error1");
  }
}

void CBatchConformDialog::OnFeatureTreeSelChanged(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  try {
    RefreshMappingPreview();
    SetDlgItemText(kDifference, L"");
    UpdateDifference();
  } catch (const std::exception&) {
  }
}

void CBatchConformDialog::OnListItemChanged(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  const auto* info = reinterpret_cast<const NMLISTVIEW*>(header);
  // Selecting another row also reports the row that loses its selection; such changes carry
  // neither flag in the new state and are ignored here.
  if (info == nullptr || (info->uNewState & (LVIS_FOCUSED | LVIS_SELECTED)) == 0) return;
  try {
    SetDlgItemText(kDifference, L"");
    // The mode test guards the cast below, because in the standard layer list the row data is an
    // index and not a Feature pointer. The preview is filled only when its window already exists.
    if (rightPanelMode != 1 && GlobalFeaturePreviewDlg() != nullptr) {
      POSITION position = list.GetFirstSelectedItemPosition();
      const int row = position != nullptr ? list.GetNextSelectedItem(position) : -1;
      const auto* feature = row >= 0 ? reinterpret_cast<const Feature*>(list.GetItemData(row)) : nullptr;
      if (feature != nullptr) {
        const auto found = tables.find(TableNameByNumber(feature->TableIndex));
        if (found != tables.end()) FillFeaturePreview(feature, found->second.get(), GetSafeHwnd());
      }
    }
    if (rightPanelMode != 1) RefreshMappingPreview();
    UpdateDifference();
  } catch (const std::exception&) {
    TellRecover(L"Error4");
  }
}

void CBatchConformDialog::OnListColumnClick(NMHDR* header, LRESULT* result) {
  if (result != nullptr) *result = 0;
  const auto* info = reinterpret_cast<const NMLISTVIEW*>(header);
  if (info == nullptr) return;
  // The sort state is the column number plus one, with the sign as direction; counting from one
  // lets the first column have a sign too. Clicking column 0 twice gives 1, then -1, and clicking
  // column 1 after that gives 2.
  const int column = info->iSubItem + 1;
  ListSortState() = (ListSortState() == column || ListSortState() == -column) ? -ListSortState() : column;
  // The layer comparator reads the active dialog: this one is sorting.
  ActiveBatchConformDialog() = this;
  list.SortItems(rightPanelMode == 1 ? CompareLayerRows : CompareFeatureRows,
                 static_cast<DWORD_PTR>(static_cast<LPARAM>(ListSortState())));
}

void CBatchConformDialog::OnFilterChange() {
  try {
    std::wstring text;
    GetDlgItemText(kFilterEdit, text);
    CString filter(text.c_str());
    filter.MakeUpper();
    if (rightPanelMode == 0 && !rowMap.empty()) {
      list.DeleteAllItems();
      // Starts from the full candidate set each time, so shortening the filter text brings rows
      // back. The scores shown are those of the last FillFeatureList.
      for (Feature* feature : rowMap) {
        CString name = feature->Name;
        name.MakeUpper();
        if (filter.IsEmpty() || name.Find(filter) >= 0) AddFeatureRow(*feature);
      }
      list.SortItems(CompareFeatureRows, static_cast<DWORD_PTR>(static_cast<LPARAM>(ListSortState())));
    } else if (rightPanelMode == 1 && !standardLayers.empty()) {
      list.DeleteAllItems();
      FillLayerList(filter);
      ActiveBatchConformDialog() = this;
      list.SortItems(CompareLayerRows, static_cast<DWORD_PTR>(static_cast<LPARAM>(ListSortState())));
    }
  } catch (const std::exception&) {
  }
}

void CBatchConformDialog::OnClearFilter() {
  SetDlgItemText(kFilterEdit, L"");
  if (CWnd* edit = GetDlgItem(kFilterEdit)) edit->SetFocus();
  OnFilterChange();
}

// Describes the selected source item: counts for a layer or feature type, the mapping for a group
// or element. Without a selection the text is emptied, but the number of remapped layers is still
// refreshed.
void CBatchConformDialog::UpdateSourceDescription() {
  CString text;
  const HTREEITEM item = sourceTree.GetSelectedItem();
  if (const SourceItemData* data = DataOf(item)) {
    int elements = 0;
    int targeted = 0;
    switch (data->kind) {
      case SourceItemData::kLayer: {
        dataSet->CountLayerElements(data->name, elements, targeted);
        text.Format(L"Layer\t\t%s\r\nErrors on layer\t%d\r\nMapped\t\t%d", data->name.GetString(), elements, targeted);
        CBatchConformLayerMap entry;
        if (LookupLayerMapping(layerMap, data->name, entry)) {
          CString remap;
          remap.Format(L"\r\nLayer remapped to layer\t%s\r\nin feature table\t\t%s", entry.DbLayer.GetString(),
                       entry.DbFeatureTable.GetString());
          text += remap;
        }
        break;
      }
      case SourceItemData::kFeatureType:
        dataSet->CountClassElements(ElementClassFromName(data->name), elements, targeted);
        text.Format(L"Feature type\t%s\r\nErrors\t\t%d\r\nMapped\t\t%d", data->name.GetString(), elements, targeted);
        break;
      case SourceItemData::kGroup:
        if (const auto* group = static_cast<const SymbologyGroup*>(data->object)) text = DescribeTarget(group->target);
        break;
      case SourceItemData::kElement: {
        const SymbologyGroup* group = GroupOfItem(item);
        const auto* element = static_cast<const GroupElement*>(data->object);
        // Asks the group for the target in force for this element, as InsertGroupItem does when
        // colouring it, so text and colour agree.
        const RemapTarget* target = group != nullptr && element != nullptr ? group->TargetOf(*element) : nullptr;
        text = target != nullptr ? DescribeTarget(*target) : CString(L"Mapped to : not mapped");
        break;
      }
      default: break;
    }
  }
  SetDlgItemText(kSourceDescription, text.GetString());
  CString count;
  count.Format(L"%d", static_cast<int>(layerMap.GetCount()));
  SetDlgItemText(kRemappedLayers, count.GetString());
}

// Tests in order of precedence: deletion marker, then no feature table, then a feature. Without a
// table the target is either a custom symbology or not mapped at all. With one, a symbology stored
// in the target replaces the feature's own description.
CString CBatchConformDialog::DescribeTarget(const RemapTarget& target) const {
  CString text = L"Mapped to :";
  if (target.IsDeletionMarker()) {
    text += L"delete";
  } else if (target.featureTable.IsEmpty()) {
    if (target.featureSymbology) {
      CString custom;
      custom.Format(L"custom symbology : \r\n%s", OneLine(DescribeSymbology(target.featureSymbology->rec)).GetString());
      text += custom;
    } else {
      text += L"not mapped.";
    }
  } else {
    const auto found = tables.find(target.featureTable);
    Feature* feature = found != tables.end() ? found->second->FindById(target.featureId) : nullptr;
    CString part;
    // A table that is loaded but no longer holds the feature is as inaccessible as a missing one.
    if (feature != nullptr) {
      CString description;
      if (target.featureSymbology) {
        description = DescribeSymbology(target.featureSymbology->rec);
      } else {
        feature->UpdateElementClass(true);
        description = feature->GetDescription(true);
      }
      part.Format(L"feature \"%s\"(id = %d) in table \"%s\" with following description : \r\n%s\r\n",
                  feature->Name.GetString(), target.featureId, target.featureTable.GetString(),
                  OneLine(description).GetString());
      if (!target.auxText.IsEmpty()) {
        CString aux;
        aux.Format(L"Additional sym. data : %s.", target.auxText.GetString());
        part += aux;
      }
    } else {
      part.Format(L"feature with id = %d in table %s that is not accessible.", target.featureId,
                  target.featureTable.GetString());
    }
    text += part;
  }
  return NormaliseColons(text);
}

// Shows how the selected source group differs from the selected candidate. The field is emptied
// first, so each early return leaves it blank. In standard layer mode it shows information on the
// chosen layer instead and needs no source group.
void CBatchConformDialog::UpdateDifference() {
  SetDlgItemText(kDifference, L"");
  const Feature* feature = nullptr;
  if (rightPanelMode == 1) {
    POSITION position = list.GetFirstSelectedItemPosition();
    const int row = position != nullptr ? list.GetNextSelectedItem(position) : -1;
    CString layer, table;
    if (row >= 0 && GetStandardLayerEntry(static_cast<int>(list.GetItemData(row)), layer, table))
      SetDlgItemText(kDifference, LayerInfoText(layer, table).GetString());
    return;
  }
  const SymbologyGroup* group = GroupOfItem(sourceTree.GetSelectedItem());
  if (rightPanelMode == 2) {
    // Tested here because GetSelectedTreeFeature would open a message box, which must not happen
    // on a mere refresh.
    if (featureTree.GetSelectedItem() == nullptr) return;
    feature = GetSelectedTreeFeature();
    if (feature == nullptr || (feature->Flags & FEATUREFLAG_TYPE_FOLDER) != 0) return;
    // The tree offers features of all classes, so the class must be equal before a comparison
    // makes sense. List rows were already narrowed by FillFeatureList when a symbology was listed.
    if (group == nullptr || GetElementClass(group->RawElementType()) != feature->Symbology.iElementClass) return;
  } else {
    POSITION position = list.GetFirstSelectedItemPosition();
    const int row = position != nullptr ? list.GetNextSelectedItem(position) : -1;
    feature = row >= 0 ? reinterpret_cast<const Feature*>(list.GetItemData(row)) : nullptr;
    if (feature == nullptr) return;
  }
  if (group == nullptr) return;
  CString difference;
  // Only the difference text is used; the return value is dropped and the other two pointer
  // arguments are passed as null.
  Symbology(group->symbology).CompareWithFeature(&feature->Symbology, 1.0, nullptr, &difference, 0, 0, nullptr, 0);
  CString text;
  text.Format(L"Difference:       %s", difference.GetString());
  SetDlgItemText(kDifference, text.GetString());
}

// Refreshes the totals after the data or the mappings change; without a data set both error counts
// show 0. The source description is renewed as well, because it contains mapped counts and targets
// of its own.
void CBatchConformDialog::UpdateCounters() {
  int elements = 0;
  int targeted = 0;
  if (dataSet != nullptr) dataSet->CountTargeted(elements, targeted);
  SetDlgItemInt(kTotalErrors, static_cast<UINT>(elements));
  SetDlgItemInt(kMappedErrors, static_cast<UINT>(targeted));
  SetDlgItemInt(kAssociations, static_cast<UINT>(layerToFeatureMappings.size()));
  UpdateSourceDescription();
  if (CWnd* certify = GetDlgItem(kCertifyCheck)) certify->EnableWindow(TRUE);
}
