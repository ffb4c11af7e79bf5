/*
 * Builds the set of unmatched elements from scan results, then filters, counts, orders and edits
 * it. BuildConformDataSet makes one group per table entry, so at first an element's symbologyIndex
 * is also its group's position; removing or sorting groups ends that match, and FindGroupOf then
 * leads from an element to its group. Targets are reached through a tag that TargetOf resolves
 * against the holding group. The methods that return group or element pointers lend them from the
 * set, which keeps ownership. Layer mappings and the file error summary are handled separately
 * from the set.
 */
#include "autocad/conform/conformdataset.h"

#include <algorithm>
#include <exception>
#include <string>

#include "autocad/common/taggedtext.h"
#include "autocad/standards/standardsshared.h"

namespace {

bool SameNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// An empty layout matches any layout, but an empty file matches just elements whose file is empty.
bool InDrawingAndLayout(const GroupElement& element, const CString& file, const CString& layout) {
  return SameNoCase(element.file, file) && (layout.IsEmpty() || SameNoCase(element.layout, layout));
}

// Insertion in front of the first group whose count is less than or equal to the new one's:
// largest first, and among equal counts the later group first.
void InsertByElementCount(std::vector<SymbologyGroup*>& ordered, SymbologyGroup* group) {
  // Relies on the list already being in descending order, which holds when it is filled through
  // this function alone. Inserting a new group of 3 into counts 5, 3, 1 puts it at position 1,
  // ahead of the older 3.
  const auto place = std::find_if(ordered.begin(), ordered.end(), [group](const SymbologyGroup* placed) {
    return placed->ElementCount() <= group->ElementCount();
  });
  ordered.insert(place, group);
}

}  // namespace

RemapTarget::RemapTarget(const RemapTarget& other) { Assign(other); }

RemapTarget& RemapTarget::operator=(const RemapTarget& other) {
  if (this != &other) Assign(other);
  return *this;
}

// The id keeps its default of -1, which IsDeletionMarker also requires.
RemapTarget RemapTarget::DeletionMarker() {
  RemapTarget marker;
  marker.dataSource = kDeleteTargetName;
  marker.featureTable = kDeleteTargetName;
  return marker;
}

// The exact lookup comes first, so with both "WALL" and "Wall" mapped, each finds its own remap;
// the scan serves other spellings. The scan writes every association it visits into entry, so
// entry has meaning only when the result is true.
bool LookupLayerMapping(const LayerMapping& mapping, const CString& layer, CBatchConformLayerMap& entry) {
  if (mapping.Lookup(layer, entry)) return true;
  CString key;
  for (POSITION position = mapping.GetStartPosition(); position;) {
    mapping.GetNextAssoc(position, key, entry);
    if (SameNoCase(key, layer)) return true;
  }
  return false;
}

// Removal by earlier.DwgLayer works because each remap is stored under its own DwgLayer. If
// "Walls" is mapped and an entry for "WALLS" arrives, the scan finds "Walls", its key is removed,
// and "WALLS" is stored in its place.
void SetLayerMapping(LayerMapping& mapping, const CBatchConformLayerMap& entry) {
  // Else both would remap the one layer, in the map's order.
  if (CBatchConformLayerMap earlier; LookupLayerMapping(mapping, entry.DwgLayer, earlier)) mapping.RemoveKey(earlier.DwgLayer);
  mapping.SetAt(entry.DwgLayer, entry);
}

bool RemapTarget::IsDeletionMarker() const {
  // The id test keeps a real feature apart from the marker: a table named "Delete" with feature id
  // 7 is not a deletion.
  return featureId == -1 && dataSource.CompareNoCase(kDeleteTargetName) == 0 &&
         featureTable.CompareNoCase(kDeleteTargetName) == 0;
}

bool RemapTarget::HasTarget() const { return IsDeletionMarker() || !featureTable.IsEmpty() || featureSymbology; }

void RemapTarget::Clear() {
  dataSource.Empty();
  featureTable.Empty();
  featureName.Empty();
  auxText.Empty();
  featureId = -1;
  featureSymbology.reset();
}

void RemapTarget::Assign(const RemapTarget& source) {
  dataSource = source.dataSource;
  featureTable = source.featureTable;
  featureName = source.featureName;
  featureId = source.featureId;
  auxText = source.auxText;
  // An existing symbology object is overwritten in place and a new one is allocated only when
  // there is none, so the two targets never share one.
  if (!source.featureSymbology)
    featureSymbology.reset();
  else if (featureSymbology)
    *featureSymbology = *source.featureSymbology;
  else
    featureSymbology = std::make_unique<FeatureSymbology>(*source.featureSymbology);
}

CString RemapTarget::BlockName() const {
  return CString(GetTaggedValue(std::wstring(auxText.GetString()), L"BlockName").c_str());
}

// Counts tags, not targets: a group whose target is filled in but whose elements are tagged None
// counts 0.
int SymbologyGroup::CountTargetedElements() const {
  return static_cast<int>(std::count_if(elements.begin(), elements.end(),
                                        [](const GroupElement& element) { return element.HasTargetInForce(); }));
}

void SymbologyGroup::TargetAllElements() {
  for (GroupElement& element : elements) {
    element.ownTarget.Clear();
    // The tag refers to the group's target as it stands when read, so a later change to that
    // target reaches these elements as well.
    element.targetInForce = TargetInForce::Group;
  }
}

// The element must belong to this group, since a Group tag is answered with this group's target
// whatever group the element came from.
const RemapTarget* SymbologyGroup::TargetOf(const GroupElement& element) const {
  switch (element.targetInForce) {
    case TargetInForce::Group: return &target;
    case TargetInForce::Own: return &element.ownTarget;
    case TargetInForce::None: break;
  }
  return nullptr;
}

std::unique_ptr<ConformDataSet> ConformDataSet::Filter(const CString& file, const CString& layout) const {
  auto filtered = std::make_unique<ConformDataSet>();
  for (const auto& group : groups) {
    std::vector<GroupElement> kept;
    for (const GroupElement& element : group->elements) {
      if (!InDrawingAndLayout(element, file, layout)) continue;
      kept.push_back(element);
      // The new group is created without a target, so a copied Group tag would lead to an empty
      // one. The element's own target is still copied, merely out of force; its number and
      // symbologyIndex keep their values from the source set.
      kept.back().targetInForce = TargetInForce::None;
    }
    if (kept.empty()) continue;
    auto copy = std::make_unique<SymbologyGroup>();
    copy->symbology = group->symbology;
    copy->elements = std::move(kept);
    filtered->groups.push_back(std::move(copy));
  }
  return filtered;
}

int ConformDataSet::CountUnmatched(const CString& file, const CString& layout,
                                   const std::vector<CString>& excludedLayers) const {
  int count = 0;
  for (const auto& group : groups) {
    const CString layer = group->LayerName();
    // This comparison is exact, unlike the one in RemoveLayers: excluding "Walls" still counts the
    // elements on "WALLS".
    if (std::find(excludedLayers.begin(), excludedLayers.end(), layer) != excludedLayers.end()) continue;
    count += static_cast<int>(std::count_if(group->elements.begin(), group->elements.end(),
                                            [&](const GroupElement& e) { return InDrawingAndLayout(e, file, layout); }));
  }
  return count;
}

void ConformDataSet::CountLayerElements(const CString& layer, int& elements, int& targeted) const {
  // Zeroed first, so the results replace what the caller passed in and do not add to it.
  elements = targeted = 0;
  for (const auto& group : groups) {
    if (!SameNoCase(group->LayerName(), layer)) continue;
    elements += group->ElementCount();
    targeted += group->CountTargetedElements();
  }
}

void ConformDataSet::CountClassElements(int elementClass, int& elements, int& targeted) const {
  elements = targeted = 0;
  for (const auto& group : groups) {
    if (!ElementClassMatches(group->RawElementType(), elementClass)) continue;
    elements += group->ElementCount();
    targeted += group->CountTargetedElements();
  }
}

void ConformDataSet::CountTargeted(int& elements, int& targeted) const {
  elements = targeted = 0;
  for (const auto& group : groups) {
    elements += group->ElementCount();
    targeted += group->CountTargetedElements();
  }
}

int ConformDataSet::CountElements() const {
  int elements = 0;
  int targeted = 0;
  CountTargeted(elements, targeted);
  return elements;
}

// Destroys the removed groups, so group pointers obtained earlier for them become invalid, and the
// positions of later groups shift.
void ConformDataSet::RemoveLayers(const std::vector<CString>& layers) {
  std::erase_if(groups, [&layers](const std::unique_ptr<SymbologyGroup>& group) {
    const CString layer = group->LayerName();
    return std::any_of(layers.begin(), layers.end(), [&layer](const CString& name) { return SameNoCase(layer, name); });
  });
}

void ConformDataSet::RenameFile(const CString& from, const CString& to) {
  for (auto& group : groups)
    for (GroupElement& element : group->elements)
      if (SameNoCase(element.file, from)) element.file = to;
}

// Erasing moves the remaining elements within their vectors, so element pointers from
// CollectTargetedElements must not be used afterwards. The second pass also drops groups that were
// empty before the call, such as table entries that no element referred to.
void ConformDataSet::RemoveTargetedElements() {
  for (auto& group : groups)
    std::erase_if(group->elements, [](const GroupElement& element) { return element.HasTargetInForce(); });
  std::erase_if(groups, [](const std::unique_ptr<SymbologyGroup>& group) { return group->elements.empty(); });
}

// Destroying groups cannot fail here (elements and targets free their memory without throwing),
// so the set is always left empty.
void ConformDataSet::Release() { groups.clear(); }

// Not stable: ascending with A=2, B=2, C=1, the swap of A and C gives C, B, A and so reverses A
// and B. Only the owning pointers change places, so group addresses stay valid.
void ConformDataSet::SortByElementCount(bool ascending) {
  const std::size_t n = groups.size();
  // Written as i + 1 < n because n - 1 would wrap around for an empty set, n being unsigned.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      // Read again on each pass, as the previous swap may have put another group at position i.
      const int countI = groups[i]->ElementCount();
      const int countJ = groups[j]->ElementCount();
      if (ascending ? countJ < countI : countI < countJ) std::swap(groups[i], groups[j]);
    }
  }
}

std::vector<SymbologyGroup*> ConformDataSet::SortedByElementCount() const {
  std::vector<SymbologyGroup*> ordered;
  for (const auto& group : groups) InsertByElementCount(ordered, group.get());
  return ordered;
}

std::vector<SymbologyGroup*> ConformDataSet::GroupsOnLayerOfClass(const CString& layer, int elementClass) const {
  std::vector<SymbologyGroup*> ordered;
  for (const auto& group : groups) {
    if (SameNoCase(group->LayerName(), layer) && ElementClassMatches(group->RawElementType(), elementClass))
      InsertByElementCount(ordered, group.get());
  }
  return ordered;
}

std::vector<SymbologyGroup*> ConformDataSet::FindGroupsWithSymbology(const SymbologyRecord& record) const {
  std::vector<SymbologyGroup*> found;
  for (const auto& group : groups) {
    CString differences;
    if (CompareFeatureSymbologyFields(group->symbology, record, differences) == 1) found.push_back(group.get());
  }
  return found;
}

// The results point into the set's own vectors, so use them before elements or groups are added or
// removed.
void ConformDataSet::CollectTargetedElements(const CString& file, std::vector<TargetedElement>& out) const {
  out.clear();
  for (const auto& group : groups) {
    for (GroupElement& element : group->elements) {
      if (element.HasTargetInForce() && SameNoCase(element.file, file)) out.push_back({group.get(), &element});
    }
  }
}

void ConformDataSet::RenameMappedLayers(std::vector<SymbologyGroup*>& renamed, const LayerMapping& mapping) {
  for (const auto& group : groups) {
    CBatchConformLayerMap remap;
    // Each group is looked up once, under the name it has at that moment. With A mapped to B and B
    // to C, a group on A ends on B; a second call would move it on to C.
    if (!LookupLayerMapping(mapping, group->LayerName(), remap)) continue;
    SetText(group->symbology.cLevelNameA, remap.DbLayer.GetString());
    // Appends without clearing, so groups already in the list stay.
    renamed.push_back(group.get());
  }
}

SymbologyGroup* ConformDataSet::FindGroupOf(const GroupElement& element) const {
  for (const auto& group : groups) {
    const GroupElement* first = group->elements.data();
    // Compares addresses, so a copy of an element, for instance from Filter, is not found here. An
    // empty group spans no addresses and cannot match.
    if (&element >= first && &element < first + group->elements.size()) return group.get();
  }
  return nullptr;
}

std::unique_ptr<ConformDataSet> BuildConformDataSet(
    const std::vector<std::shared_ptr<const PackedSymbology>>& unmatchedTable,
    const std::vector<FileReportResult>& results) {
  auto set = std::make_unique<ConformDataSet>();
  // Entries are dereferenced unchecked, so the table must hold no null pointers.
  for (const std::shared_ptr<const PackedSymbology>& packed : unmatchedTable) {
    auto group = std::make_unique<SymbologyGroup>();
    group->symbology = packed->Unpacked().record;
    set->groups.push_back(std::move(group));
  }
  const int tableSize = static_cast<int>(unmatchedTable.size());
  int number = 1;
  for (const FileReportResult& result : results) {
    for (const LayoutResult& layout : result.layouts) {
      for (const ElementError& error : layout.elementErrors) {
        const int index = error.symbologyIndex;
        // A skipped error uses up no number: with a table of 3 and error indexes 0, 7, 1, the
        // first becomes element 1, the second is dropped and the third becomes element 2.
        if (index < 0 || index >= tableSize) continue;
        GroupElement element;
        element.number = number++;
        element.symbologyIndex = index;
        element.handle = error.Handle();
        element.layout = layout.name;
        element.file = result.filePath;
        // The index can serve as the group's position because the groups were just added in table
        // order and none has been removed.
        set->groups[static_cast<std::size_t>(index)]->elements.push_back(std::move(element));
      }
    }
  }
  return set;
}

// Does not clear the map, so entries for drawings absent from the results remain.
void BuildFileErrorSummary(FileErrorSummaryMap& out, const std::vector<FileReportResult>& results) {
  for (const FileReportResult& result : results) {
    try {
      FileErrorSummary summary;
      summary.file = result.filePath;
      if (!result.layouts.empty()) {
        // The faulty counts come from the first layout alone and are not summed over the layouts.
        const LayoutResult& first = result.layouts.front();
        summary.faultyLayers = first.faultyLayerCount;
        summary.faultyLinetypes = first.faultyLinetypeCount;
        summary.faultyTextStyles = first.faultyTextStyleCount;
        summary.faultyDimStyles = first.faultyDimStyleCount;
        summary.faultyMleaderStyles = first.faultyMleaderStyleCount;
      }
      for (const LayoutResult& layout : result.layouts) {
        // With 120 entities of which 100 conform, the error count is 20. A second layout result of
        // the same name replaces the first.
        summary.layouts[layout.name] = LayoutErrorSummary{result.filePath, layout.name, layout.entityCount,
                                                          layout.entityCount - layout.conformingCount};
      }
      // Stored last, so an exception while the summary is being filled leaves no partial entry for
      // the drawing.
      out[result.filePath] = std::move(summary);
    } catch (const std::exception&) {
      return;
    }
  }
}
