// The editor's drawing tools: identify, add and find features by the elements of the drawing,
// the feature preview window, and the feature icons of the drafting tools.
#include <memory>
#include <vector>

#include "autocad/batch/featurepreviewwindow.h"
#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxselection.h"
#include "autocad/common/commands.h"
#include "autocad/common/programstate.h"
#include "autocad/conform/featurepreviewfolders.h"
#include "autocad/conform/featurepreviews.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/ftefindfeature.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/symbology/symbology.h"
#include "autocad/tools/dwgentviewer.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"

namespace {

// The key-ins a temporary or new feature shows, and the precision its regenerated ones use.
constexpr int kShownPrecision = 3;
constexpr int kStoredPrecision = 10;

// The element viewer of Find Feature in dwg; a new search replaces it.
std::unique_ptr<CDwgEntViewer>& EditorEntityViewer() {
  // Built on first use and kept between commands, because the viewer window is modeless and has to
  // outlive the command that opened it.
  static std::unique_ptr<CDwgEntViewer> viewer;
  return viewer;
}

// The drawing scale is switched off for one comparison and put back on every way out.
class DrawingScaleOff {
 public:
  // The old switch value is saved in the initializer list, before the body sets the shared state
  // to 0. Copying is deleted because a second copy would write the value back a second time, at
  // some later moment.
  DrawingScaleOff() : state_(GetDrawingScaleState()), applied_(state_.apply) { state_.apply = 0; }
  ~DrawingScaleOff() { state_.apply = applied_; }
  DrawingScaleOff(const DrawingScaleOff&) = delete;
  DrawingScaleOff& operator=(const DrawingScaleOff&) = delete;

 private:
  // Must stay declared before applied_: members are initialized in declaration order, though both
  // are read from the same shared state here. It is a reference, so the state has to outlive this
  // object.
  DrawingScaleState& state_;
  int applied_;
};

// The allowed scales the checks match against (kept in `matched`), null when there are none.
const wchar_t* AllowedScalesText(const DrawingScaleState& state, CString& matched) {
  // The returned pointer looks into the buffer of `matched`, so the caller must keep that string
  // alive and unchanged for as long as the comparison uses the result.
  matched = state.MatchedScalesText();
  return matched.IsEmpty() ? nullptr : matched.GetString();
}

// Certification entities and references of anonymous blocks never become features.
bool IsPassedOver(const AcDbEntity* entity) {
  if (IsKindOfClassNamed(entity, kWatermarkClassName) || IsKindOfClassNamed(entity, kMarkerClassName)) return true;
  if (!entity->isKindOf(AcDbBlockReference::desc())) return false;
  // Anonymous blocks have names such as "*U12". The star is then found at position 0, which is why
  // the test is >= 0 and not > 0.
  return AcadGfxGetBlockName(static_cast<const AcDbBlockReference*>(entity)).Find(L'*') >= 0;
}

}  // namespace

// Gives the first feature, in table order, that accepts the entity's symbology. The table is not
// const because each candidate tried gets its Commands and IsBound set before the comparison.
// `feature` is null whenever the result is false; otherwise it points into the table, which keeps
// ownership.
bool AcadFTEDialog::FindMatchingFeature(FeatureTable& table, const AcDbEntity* entity, Feature*& feature) {
  feature = nullptr;
  if (entity == nullptr) return false;
  Symbology element;
  element.ReadFromEntity(entity);
  DrawingScaleState& state = GetDrawingScaleState();
  CString matched;
  // The allowed scales are read while the scale switch still has its own value. The guard below
  // then holds the switch at 0 for the whole loop and restores it on both returns.
  const wchar_t* scales = AllowedScalesText(state, matched);
  const DrawingScaleOff scaleOff;
  for (const std::unique_ptr<Feature>& candidate : table.Features()) {
    candidate->Commands = commands;
    candidate->IsBound = 1;
    // Only a result of 1 counts as a match. The scale passed is a fixed 1.0, in keeping with the
    // switched-off drawing scale, whereas OnFindFeatureInDwg passes the current one.
    if (element.CompareWithFeature(&candidate->Symbology, 1.0, scales, nullptr, GlobalCommands.state.allowRanges, 0,
                                   nullptr, 1) == 1) {
      feature = candidate.get();
      return true;
    }
  }
  return false;
}

// Works on objects selected before the command starts; it does not prompt for any. With several
// selected, the user is told and the first one is used.
void AcadFTEDialog::OnIdentifyFeature() {
  const std::vector<AcDbObjectId> selection = AcadGfxGetCurrentSelectionSet();
  if (selection.empty()) {
    MessageBoxW(GetSafeHwnd(), L"You need to select object(s) first.", nullptr, MB_OK);
    return;
  }
  if (selection.size() > 1)
    MessageBoxW(GetSafeHwnd(),
                L"You have multiple entities in selection.\r\nOnly first entity in selection set will be identified.",
                nullptr, MB_OK);
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, selection.front(), AcDb::kForRead) != Acad::eOk) return;
  FeatureTable* table = GetCurrentTable() != nullptr ? GetCurrentTable() : model_.GetTableAt(0);
  Feature* found = nullptr;
  const bool matched = table != nullptr && FindMatchingFeature(*table, entity, found);
  // The entity is closed before any message box or tree work. `found` stays usable because it
  // belongs to the table, not to the entity.
  entity->close();
  // A match that has no item in the tree ends up null here too, so it gets the same message as no
  // match at all.
  HTREEITEM item = matched ? FindTreeItem(*found) : nullptr;
  if (item == nullptr) {
    MessageBoxW(GetSafeHwnd(), L"There is no matching feature in feature table.", nullptr, MB_OK);
    return;
  }
  tree_.SetFocus();
  tree_.EnsureVisible(item);
  tree_.SelectItem(item);
}

// Makes a feature from an entity the caller has opened and will close again. Null means that
// nothing was added: the entity is passed over, already matched, without key-ins, or refused by
// the model. The new Id comes from `table` while the insertion goes to table index 0, so the
// caller must pass that table.
Feature* AcadFTEDialog::AddFeatureFromEntity(const AcDbEntity* entity, FeatureTable& table, int parentId,
                                             bool reportMatch) {
  if (entity == nullptr || IsPassedOver(entity)) return nullptr;
  Feature* match = nullptr;
  if (FindMatchingFeature(table, entity, match)) {
    if (!reportMatch) return nullptr;
    Symbology element;
    element.ReadFromEntity(entity);
    // A temporary feature that never enters the table; it exists to build the key-in text of the
    // message and ends with this block.
    Feature shown;
    shown.Commands = commands;
    shown.IsBound = 1;
    shown.SetSymbology(element.record);
    shown.GenerateKeyins(kShownPrecision);
    shown.SetDefaultDraftCommand();
    shown.ClassFromElementType();
    const CString message = shown.Keyins + L" \r\n" + L"entity has it's match in feature table.";
    MessageBoxW(GetSafeHwnd(), message.GetString(), nullptr, MB_OK);
    return nullptr;
  }
  Symbology element;
  element.ReadFromEntity(entity);
  auto feature = std::make_unique<Feature>();
  feature->Id = table.GetNextId();
  feature->ParentId = parentId;
  feature->SetSymbology(element.record);
  feature->Commands = commands;
  feature->IsBound = 1;
  // A block reference names the current drawing as its cell library, or an empty text when no
  // document is current. The check of the cell definition is switched off and the library is
  // marked for attaching.
  if (entity->isKindOf(AcDbBlockReference::desc())) {
    const AcApDocument* document = acDocManager->curDocument();
    SetText(feature->Symbology.rec.elm.cell.cCellLibNameA, document != nullptr ? document->fileName() : L"");
    feature->Symbology.Check(iCheckCellDefinition) = 0;
    feature->Settings.SetAttachLibrary(true);
  }
  // The order matters: the name is taken from key-ins made at precision 10, and only afterwards
  // are the key-ins generated again at precision 3 for showing. Swapped, the name would come from
  // the coarser text. Empty key-ins drop the feature before the model has seen it.
  feature->UpdateKeyins(kStoredPrecision, false);
  if (feature->Keyins.IsEmpty()) return nullptr;
  feature->Name = FeatureNameAfter(feature->Keyins);
  feature->UpdateElementClass(true);
  feature->GenerateKeyins(kShownPrecision);
  feature->SetDefaultDraftCommand();
  // The plain pointer is taken first because InsertFeature receives the owning pointer by
  // reference and may leave `feature` empty.
  Feature* added = feature.get();
  if (!model_.InsertFeature(feature, parentId, CFeatureTree::kLastChild, 0)) return nullptr;
  currentFeature_ = added;
  return added;
}

void AcadFTEDialog::OnAddFeatures() {
  const std::vector<AcDbObjectId> selection = AcadGfxGetCurrentSelectionSet();
  if (selection.empty()) {
    MessageBoxW(GetSafeHwnd(), L"You need to select object(s) first.", nullptr, MB_OK);
    return;
  }
  FeatureTable* table = model_.GetTableAt(0);
  if (table == nullptr) return;
  int parentId = 0;
  // A selected group takes the new features itself; a selected feature passes them to its own
  // parent. With a feature of Id 42 and ParentId 7 selected, they go under 7; with nothing found,
  // under the root, 0.
  if (const Feature* selected = GetTreeItemFeature(tree_.GetSelectedItem()))
    parentId = (selected->Flags & FEATUREFLAG_TYPE_FOLDER) != 0 ? selected->Id : selected->ParentId;
  int made = 0;
  Feature* last = nullptr;
  for (AcDbObjectId id : selection) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    // Only a single selected entity reports its existing match. In a larger selection matches are
    // silent and show up as the difference between the two numbers of the final message, such as 5
    // selected and 3 added.
    Feature* added = AddFeatureFromEntity(entity, *table, parentId, selection.size() == 1);
    entity->close();
    if (added == nullptr) continue;
    ++made;
    last = added;
  }
  // Leaves the tree and the modified state alone when nothing was added. Past this point `last` is
  // not null, which the dereference below relies on.
  if (made == 0) return;
  ReloadTree();
  if (selection.size() > 1) {
    CString message;
    message.Format(L"You have selected %d elements in dwg.\r\n%d new features is added in feature table.",
                   static_cast<int>(selection.size()), made);
    MessageBoxW(GetSafeHwnd(), message.GetString(), nullptr, MB_OK);
  }
  tree_.SetFocus();
  if (HTREEITEM item = FindTreeItem(*last)) {
    tree_.EnsureVisible(item);
    tree_.SelectItem(item);
  }
  SetModified(true);
}

// Takes a copy of the given feature into the table of that name, compared without regard to case.
// Only the first such table is used, and an unknown name changes nothing.
void AcadFTEDialog::OnFeatureAdded(const Feature& feature, const CString& tableName) {
  const int tables = static_cast<int>(model_.TableNames().size());
  for (int index = 0; index < tables; ++index) {
    FeatureTable* table = model_.GetTableAt(index);
    if (table == nullptr || table->GetName().CompareNoCase(tableName) != 0) continue;
    auto copy = std::make_unique<Feature>(feature);
    // The incoming Id is replaced by a fresh one from the receiving table, since the old one may
    // already be taken there.
    copy->Id = table->GetNextId();
    copy->Commands = commands;
    copy->IsBound = 1;
    // A group the editor no longer holds leaves the feature at the top.
    const int parentId = feature.ParentId != 0 && table->FindById(feature.ParentId) != nullptr ? feature.ParentId : 0;
    Feature* added = copy.get();
    if (!model_.InsertFeature(copy, parentId, CFeatureTree::kLastChild, index)) return;
    currentFeature_ = added;
    ReloadTree();
    if (HTREEITEM item = FindTreeItem(*added)) tree_.SelectItem(item);
    SetModified(true);
    return;
  }
}

void AcadFTEDialog::OnFindFeatureInDwg() {
  int id = -1;
  // The list has its own selection, so it is asked when it is the view in use; otherwise the tree
  // is. The -1 set above stands for nothing selected.
  if (toolBar_.listView && findList_) {
    id = findList_->GetSelectedFeatureId();
  } else if (HTREEITEM item = tree_.GetSelectedItem()) {
    // The feature Id is the low 32 bits of the item data; the cast through an unsigned 32-bit
    // value drops anything above them. Data 0x10000002A thus gives 0x2A, which is Id 42.
    id = static_cast<int>(static_cast<std::uint32_t>(tree_.GetItemData(item)));
  }
  if (id < 0) return;
  CFeatureTreeNode* node = model_.FindNode(id, 0);
  Feature* feature = node != nullptr ? node->GetFeature() : nullptr;
  if (feature == nullptr) return;
  if ((feature->Flags & FEATUREFLAG_TYPE_FOLDER) != 0) {
    MessageBoxW(GetSafeHwnd(), L"Please, select non-group featue.", nullptr, MB_OK);
    return;
  }
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (database == nullptr) return;
  // Only the current space is searched, model space or the active layout, and not the other
  // layouts.
  const AcDbObjectId spaceId = database->currentSpaceId();
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, spaceId, AcDb::kForRead) != Acad::eOk) return;
  // The ids are copied out so that the space can be closed before its entities are opened one by
  // one.
  const std::vector<AcDbObjectId> elements = space->nwEntityIds();
  space->close();
  BindToCommands(*feature);
  DrawingScaleState& state = GetDrawingScaleState();
  const double scale = state.CurrentScale();
  CString matched;
  const wchar_t* scales = AllowedScalesText(state, matched);
  AcDbObjectIdArray matching;
  for (AcDbObjectId elementId : elements) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, elementId, AcDb::kForRead) != Acad::eOk) continue;
    Symbology element;
    element.ReadFromEntity(entity);
    entity->close();
    // The entity is already closed here, as its symbology has been read into `element`. The
    // argument that follows the allowed scales and null is a fixed 1, where FindMatchingFeature
    // passes the user's allowRanges setting.
    if (element.CompareWithFeature(&feature->Symbology, scale, scales, nullptr, 1, 0, nullptr, 1) == 1)
      matching.append(elementId);
  }
  if (matching.isEmpty()) {
    MessageBoxW(GetSafeHwnd(), L"There is no matching entities.", nullptr, MB_OK);
    return;
  }
  std::unique_ptr<CDwgEntViewer>& viewer = EditorEntityViewer();
  // The old viewer is destroyed before the new one is built, so two never exist at once.
  viewer.reset();
  viewer = std::make_unique<CDwgEntViewer>(this);
  viewer->ids = matching;
  viewer->space = spaceId;
  if (!viewer->CreateModeless(this)) {
    viewer.reset();
    return;
  }
  // Registers a plain pointer for others to reach the window; ownership stays with the static
  // holder.
  FeatureTableEditorViewer() = viewer.get();
  viewer->ShowWindow(SW_SHOW);
  viewer->UpdateWindow();
}

void AcadFTEDialog::OnFeaturePreview() {
  try {
    OpenFeaturePreviewWindow(this, GetSafeHwnd(), true);
  } catch (...) {
    // A preview that cannot be opened ends the command; the editor stays usable.
  }
}

// Works on the whole of table 0; the selection in the tree is not looked at.
void AcadFTEDialog::OnGenerateFeatureIcons() {
  const FeatureTable* table = model_.GetTableAt(0);
  if (table == nullptr) {
    MessageBoxW(adsw_acadMainWnd(), L"No feature / feature group selected.", L"Normwright", MB_OK);
    return;
  }
  try {
    GenerateFeaturePreviews(*table);
  } catch (...) {
    // The icons made so far stay; the command ends quietly.
  }
}

void AcadFTEDialog::OnDeleteFeatureIcons() {
  const FeatureTable* table = model_.GetTableAt(0);
  if (table == nullptr) {
    MessageBoxW(adsw_acadMainWnd(), L"No feature / feature group selected.", L"Normwright", MB_OK);
    return;
  }
  try {
    DeleteFeaturePreviews(*table);
  } catch (...) {
    // The command ends quietly.
  }
}
