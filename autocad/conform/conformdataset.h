// The conform data set: everything a scan found that matches no feature, grouped by identical
// symbology, with the target (a feature to take, or deletion) that each group and each element
// is given by interactive or batch conform. Also the file error summary built from the same scan
// and the layer mappings that the batch dialog keeps beside the set.
//
// Promises:
// - A set owns its groups; groups hold their elements by value. Filtered sets and copies own
//   their own groups and elements, so releasing one set never touches another.
// - An element's target in force is a tag (none, its group's target, its own target), never a
//   pointer: copying an element or a group never leaves it referring to another's target.
// - Texts of files and layouts are compared ignoring case; excluded-layer lists and layer
//   mappings exactly; layer names of groups ignoring case where the operation says so.
// - Names written into a group's level field are cut to the field's size.
//
// Main thread only; nothing is locked.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "autocad/scan/resultrecords.h"
#include "autocad/symbology/packedsymbology.h"
#include "platform/mfc/afx.h"
#include "platform/mfc/afxtempl.h"
#include "qvslib/src/ftm/featuresymbology.h"
#include "qvslib/src/ftm/symbologyrecord.h"

// Data source and feature table of the deletion marker.
inline constexpr wchar_t kDeleteTargetName[] = L"DELETE";

// What an element or a whole group is to become: a feature of a table (optionally written with
// its own symbology instead of the feature's) or the deletion marker. Copies are deep.
struct RemapTarget {
  CString dataSource;
  CString featureTable;
  CString featureName;
  int featureId = -1;
  CString auxText;  // may hold <BlockName>name</BlockName>
  std::unique_ptr<FeatureSymbology> featureSymbology;

  RemapTarget() = default;
  RemapTarget(const RemapTarget& other);
  RemapTarget& operator=(const RemapTarget& other);
  RemapTarget(RemapTarget&&) noexcept = default;
  RemapTarget& operator=(RemapTarget&&) noexcept = default;
  ~RemapTarget() = default;

  static RemapTarget DeletionMarker();
  // Data source and feature table both "DELETE" (ignoring case) and no feature id.
  bool IsDeletionMarker() const;
  // The deletion marker, a feature table, or a feature symbology.
  bool HasTarget() const;
  // Empties the texts, sets the id to -1 and frees the feature symbology.
  void Clear();
  // Copies the texts and the id and deep-copies the feature symbology.
  void Assign(const RemapTarget& source);
  // The text of the aux text's <BlockName> element; empty when there is none.
  CString BlockName() const;
};

enum class TargetInForce { None, Group, Own };

// One unmatched element of a scanned drawing.
struct GroupElement {
  int number = 0;          // running number over the whole set at build, from 1
  int symbologyIndex = 0;  // into the unmatched-symbology table
  CString handle;          // hexadecimal
  CString layout;          // "Model" for model space
  CString file;            // full path of the drawing
  TargetInForce targetInForce = TargetInForce::None;
  RemapTarget ownTarget;

  bool HasTargetInForce() const { return targetInForce != TargetInForce::None; }
};

// One distinct unmatched symbology and the elements that carry it.
struct SymbologyGroup {
  SymbologyRecord symbology;
  std::vector<GroupElement> elements;
  RemapTarget target;

  CString LayerName() const { return TextOf(symbology.cLevelNameA); }
  int RawElementType() const { return symbology.elm.iType; }
  int ElementCount() const { return static_cast<int>(elements.size()); }
  int CountTargetedElements() const;
  // Clears every element's own target and puts the group's target in force for each.
  void TargetAllElements();
  // The target that applies to the element (the group's or its own); null when none is in force.
  const RemapTarget* TargetOf(const GroupElement& element) const;
};

// An element with a target in force and the group it belongs to (which may hold its target).
struct TargetedElement {
  SymbologyGroup* group = nullptr;
  GroupElement* element = nullptr;

  const RemapTarget* Target() const { return group->TargetOf(*element); }
};

// One layer remap of the batch dialog: drawing layer to standard layer.
struct CBatchConformLayerMap {
  CString DwgLayer;
  CString DbLayer;
  CString DbFeatureTable;  // the table whose layer standard defines DbLayer
  CString DbDataSrc;
};

// Drawing layer name (as mapped) to its remap.
using LayerMapping = CMap<CString, const CString&, CBatchConformLayerMap, const CBatchConformLayerMap&>;

// The remap of a drawing layer, whose name, as layer names do, ignores case; false when none.
bool LookupLayerMapping(const LayerMapping& mapping, const CString& layer, CBatchConformLayerMap& entry);
// Maps the entry's drawing layer, replacing its earlier remap under that name in any letter case.
void SetLayerMapping(LayerMapping& mapping, const CBatchConformLayerMap& entry);

// One association of a drawing layer's unmatched groups of one element class with a feature.
struct LayerToFeatureMappingItem {
  CString DwgLayerName;
  CString DbDataSrc;
  CString DbFeatureTable;
  CString DbFeatureName;
  int DbFeatureId = -1;
  int DbFeatureType = 0;  // element-class code
  CString DbFeatureSym;   // symbology XML written instead of the feature's own, or empty
  CString DbFeatureSymAux;
};
using LayerToFeatureMapping = std::vector<LayerToFeatureMappingItem>;

class ConformDataSet {
 public:
  ConformDataSet() = default;
  ConformDataSet(const ConformDataSet&) = delete;
  ConformDataSet& operator=(const ConformDataSet&) = delete;

  std::vector<std::unique_ptr<SymbologyGroup>> groups;

  // A new set with copies of the elements of one drawing and, unless `layout` is empty, one
  // layout (both ignoring case); groups without such elements are left out; targets in force
  // are none in the copy.
  std::unique_ptr<ConformDataSet> Filter(const CString& file, const CString& layout) const;
  // Elements of the drawing (and layout unless empty) in groups whose layer is not excluded.
  int CountUnmatched(const CString& file, const CString& layout, const std::vector<CString>& excludedLayers) const;
  // Elements and targeted elements of the groups on the layer (ignoring case).
  void CountLayerElements(const CString& layer, int& elements, int& targeted) const;
  // The same over the groups whose raw element type belongs to the element class.
  void CountClassElements(int elementClass, int& elements, int& targeted) const;
  void CountTargeted(int& elements, int& targeted) const;
  int CountElements() const;
  // Removes the groups on any of the layers (ignoring case); the rest keep their order.
  void RemoveLayers(const std::vector<CString>& layers);
  // The elements of drawing `from` (ignoring case) name drawing `to` instead.
  void RenameFile(const CString& from, const CString& to);
  // Removes every element with a target in force, then every group left without elements.
  void RemoveTargetedElements();
  // Destroys the groups; the set itself stays, empty.
  void Release();
  // Exchange sort by element count; equal counts are never swapped directly.
  void SortByElementCount(bool ascending);
  // The groups by element count, largest first; among equal counts the later group first.
  std::vector<SymbologyGroup*> SortedByElementCount() const;
  // Groups on the layer (ignoring case) of the element class, ordered as SortedByElementCount.
  std::vector<SymbologyGroup*> GroupsOnLayerOfClass(const CString& layer, int elementClass) const;
  // Groups, in set order, whose symbology has no field differing from the record.
  std::vector<SymbologyGroup*> FindGroupsWithSymbology(const SymbologyRecord& record) const;
  // Clears `out`, then adds the elements of the drawing (ignoring case) that have a target in
  // force, groups in order and elements in order.
  void CollectTargetedElements(const CString& file, std::vector<TargetedElement>& out) const;
  // Gives each group whose layer is a key of the mapping the mapped standard layer and appends
  // it to `renamed`.
  void RenameMappedLayers(std::vector<SymbologyGroup*>& renamed, const LayerMapping& mapping);
  // The group that holds the element (by address), or null; unlike the element's symbology
  // index it stays right after groups were removed or reordered.
  SymbologyGroup* FindGroupOf(const GroupElement& element) const;
};

// A new set: one group per entry of the unmatched-symbology table (in table order, possibly
// without elements), and one element per element error whose index lies inside the table,
// numbered from 1 in file, layout and error order.
std::unique_ptr<ConformDataSet> BuildConformDataSet(
    const std::vector<std::shared_ptr<const PackedSymbology>>& unmatchedTable,
    const std::vector<FileReportResult>& results);

struct LayoutErrorSummary {
  CString file;
  CString layout;
  int entityCount = 0;
  int errorCount = 0;  // entity count less conformed count
};

struct FileErrorSummary {
  CString file;
  int faultyLayers = 0;
  int faultyLinetypes = 0;
  int faultyTextStyles = 0;
  int faultyDimStyles = 0;
  int faultyMleaderStyles = 0;
  std::map<CString, LayoutErrorSummary> layouts;
};

// File path to its summary (plain, case-sensitive text order).
using FileErrorSummaryMap = std::map<CString, FileErrorSummary>;

// Per drawing the faulty counts of its first layout result and per layout the entity and error
// counts; a later result of the same path replaces an earlier one. Stops at the first drawing
// whose entry fails and keeps what was built.
void BuildFileErrorSummary(FileErrorSummaryMap& out, const std::vector<FileReportResult>& results);
