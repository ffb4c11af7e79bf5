#include "autocad/batch/mappingfile.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "autocad/common/taggedtext.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/symbologyxml.h"

namespace {

std::wstring Wide(const CString& text) { return std::wstring(text.GetString()); }

// A leaf element, its value escaped.
std::wstring Leaf(const wchar_t* tag, const CString& value) {
  return MakeTaggedValue(tag, EscapeTaggedValue(Wide(value)));
}
std::wstring Leaf(const wchar_t* tag, int value) { return Leaf(tag, IntToString(value)); }
// An element holding others: its content starts on a line of its own.
std::wstring Parent(const wchar_t* tag, const std::wstring& children) { return MakeTaggedValue(tag, L"\r\n" + children); }

CString LeafValue(const std::wstring& text, const wchar_t* tag) {
  return CString(UnescapeTaggedValue(GetTaggedValue(text, tag)).c_str());
}
int IntValue(const std::wstring& text, const wchar_t* tag) {
  int value = 0;
  return ParseInt(LeafValue(text, tag), &value) ? value : 0;
}

CString SymbologyXml(const SymbologyRecord& record) {
  CString xml;
  return WriteSymbologyXml(record, xml) ? xml : CString();
}

// The table's version as the standards database holds it.
CString StoredTableVersion(const CString& name) {
  FeatureTableDB database;
  database.SetTableName(name);
  CString version = database.GetTableVersion();
  version.Trim();
  return version;
}

std::wstring MappingHeader(const std::map<CString, FeatureTable*>& tables) {
  CString dataSource;
  std::wstring tableElements;
  for (const auto& [name, table] : tables) {
    if (table && dataSource.IsEmpty()) dataSource = table->GetDataSourceName();
    tableElements +=
        Parent(L"FeatureTable", Leaf(L"FeatureTableName", name) + Leaf(L"FeatureTableVersion", StoredTableVersion(name)));
  }
  return Parent(L"Header", Leaf(L"NWXVersion", kMappingFileVersion) +
                               Parent(L"DbInfo", Leaf(L"DataSource", dataSource) + tableElements));
}

std::wstring LayerMappingSection(const LayerMapping& mapping) {
  std::wstring items;
  CString key;
  CBatchConformLayerMap entry;
  for (POSITION position = mapping.GetStartPosition(); position;) {
    mapping.GetNextAssoc(position, key, entry);
    items += Parent(L"LayerMappingItem", Leaf(L"DwgLayer", entry.DwgLayer) + Leaf(L"DbDataSrc", entry.DbDataSrc) +
                                             Leaf(L"DbFeatureTable", entry.DbFeatureTable) + Leaf(L"DbLayer", entry.DbLayer));
  }
  return Parent(L"LayerMapping", items);
}

std::wstring SymbologyMappingSection(const ConformDataSet& set, const std::vector<std::wstring>& carried) {
  std::wstring items;
  // Carried items first: on reading, the set's own mapping of a symbology comes later and wins.
  for (const std::wstring& item : carried) items += MakeTaggedValue(L"SymMappingItem", item);
  for (const auto& group : set.groups) {
    const RemapTarget& target = group->target;
    if (!target.HasTarget()) continue;
    const CString targetXml = target.featureSymbology ? SymbologyXml(target.featureSymbology->rec) : CString();
    items += Parent(L"SymMappingItem",
                    Leaf(L"DwgSym", SymbologyXml(group->symbology)) + Leaf(L"DbDataSrc", target.dataSource) +
                        Leaf(L"DbFeatureTable", target.featureTable) + Leaf(L"DbFeatureId", target.featureId) +
                        Leaf(L"DbFeatureName", target.featureName) + Leaf(L"DbFeatureSymAux", target.auxText) +
                        Leaf(L"DbSym", targetXml));
  }
  return Parent(L"SymMapping", items);
}

std::wstring AssociationSection(const LayerToFeatureMapping& associations) {
  std::wstring items;
  for (const LayerToFeatureMappingItem& item : associations) {
    items += Parent(L"LayerToFeatureMappingItem",
                    Leaf(L"DwgLayerName", item.DwgLayerName) + Leaf(L"DbDataSrc", item.DbDataSrc) +
                        Leaf(L"DbFeatureTable", item.DbFeatureTable) + Leaf(L"DbFeatureName", item.DbFeatureName) +
                        Leaf(L"DbFeatureId", item.DbFeatureId) + Leaf(L"DbFeatureType", item.DbFeatureType) +
                        Leaf(L"DbFeatureSym", item.DbFeatureSym) + Leaf(L"DbFeatureSymAux", item.DbFeatureSymAux));
  }
  return Parent(L"LayerToFeatureMapping", items);
}

bool ContainsNoCase(const std::vector<CString>& names, const CString& name) {
  return std::any_of(names.begin(), names.end(), [&name](const CString& listed) { return listed.CompareNoCase(name) == 0; });
}

// The feature a mapping item names, when its table is loaded and still holds a feature of that
// id and name; else null, and a loaded table's feature that is gone is added to `gone` (once).
const Feature* MappedFeature(const std::map<CString, FeatureTable*>& tables, const std::vector<CString>& missing,
                             const CString& tableName, int featureId, const CString& featureName,
                             std::vector<CString>& gone) {
  if (ContainsNoCase(missing, tableName)) return nullptr;
  const auto table = tables.find(tableName);
  if (table == tables.end() || !table->second) return nullptr;
  const Feature* feature = table->second->FindById(featureId);
  if (feature && feature->Name.CompareNoCase(featureName) == 0) return feature;
  CString named;
  named.Format(L"%s: %s (%d)", tableName.GetString(), featureName.GetString(), featureId);
  if (!ContainsNoCase(gone, named)) gone.push_back(named);
  return nullptr;
}

// A copy of the feature's symbology with the record read from the XML; null for no XML.
std::unique_ptr<FeatureSymbology> SymbologyFromXml(const Feature& feature, const CString& xml) {
  if (xml.IsEmpty()) return nullptr;
  auto symbology = std::make_unique<FeatureSymbology>(feature.Symbology);
  ReadSymbologyXml(symbology->rec, xml);
  return symbology;
}

bool SymbologyReads(const CString& xml) {
  SymbologyRecord record;
  return xml.IsEmpty() || ReadSymbologyXml(record, xml);
}

// The first mapping item of the file whose symbology XML does not read, as the user can find it
// ("symbology mapping 2 (to Notes)"); empty when every item reads. Such an item would map a
// zeroed or half-read symbology: it would silently map nothing, or map the wrong elements.
CString UnreadableItem(const std::wstring& file) {
  CString named;
  int number = 0;
  for (const std::wstring& item : GetTaggedValues(GetTaggedValue(file, L"SymMapping"), L"SymMappingItem")) {
    ++number;
    if (SymbologyReads(LeafValue(item, L"DwgSym")) && SymbologyReads(LeafValue(item, L"DbSym"))) continue;
    named.Format(L"symbology mapping %d (to %s) does not read", number, LeafValue(item, L"DbFeatureName").GetString());
    return named;
  }
  number = 0;
  for (const std::wstring& item :
       GetTaggedValues(GetTaggedValue(file, L"LayerToFeatureMapping"), L"LayerToFeatureMappingItem")) {
    ++number;
    if (SymbologyReads(LeafValue(item, L"DbFeatureSym"))) continue;
    named.Format(L"layer to feature association %d (%s to %s) does not read", number,
                 LeafValue(item, L"DwgLayerName").GetString(), LeafValue(item, L"DbFeatureName").GetString());
    return named;
  }
  return named;
}

// False when there is no group to target.
bool TargetGroups(const std::vector<SymbologyGroup*>& groups, const RemapTarget& target) {
  for (SymbologyGroup* group : groups) {
    group->target.Assign(target);
    group->TargetAllElements();
  }
  return !groups.empty();
}

// One symbology mapping item; false when it targeted no group.
bool ApplySymbologyMapping(const std::map<CString, FeatureTable*>& tables, ConformDataSet& set,
                           const std::vector<CString>& missing, const std::wstring& item, std::vector<CString>& gone) {
  SymbologyRecord record;
  const CString recordXml = LeafValue(item, L"DwgSym");
  if (!recordXml.IsEmpty()) ReadSymbologyXml(record, recordXml);
  RemapTarget target;
  target.dataSource = LeafValue(item, L"DbDataSrc");
  target.featureTable = LeafValue(item, L"DbFeatureTable");
  target.featureId = IntValue(item, L"DbFeatureId");
  target.featureName = LeafValue(item, L"DbFeatureName");
  target.auxText = LeafValue(item, L"DbFeatureSymAux");
  if (!target.IsDeletionMarker()) {
    const Feature* feature =
        MappedFeature(tables, missing, target.featureTable, target.featureId, target.featureName, gone);
    if (!feature) return false;
    target.featureSymbology = SymbologyFromXml(*feature, LeafValue(item, L"DbSym"));
  }
  return TargetGroups(set.FindGroupsWithSymbology(record), target);
}

void ApplySymbologyMappings(const std::map<CString, FeatureTable*>& tables, ConformDataSet& set,
                            const std::vector<CString>& missing, const std::wstring& section,
                            std::vector<std::wstring>* unapplied, std::vector<CString>& gone) {
  for (const std::wstring& item : GetTaggedValues(section, L"SymMappingItem")) {
    if (!ApplySymbologyMapping(tables, set, missing, item, gone) && unapplied) unapplied->push_back(item);
  }
}

void ApplyAssociations(const std::map<CString, FeatureTable*>& tables, ConformDataSet& set,
                       const std::vector<CString>& missing, const LayerToFeatureMapping& associations,
                       std::vector<CString>& gone) {
  for (const LayerToFeatureMappingItem& item : associations) {
    const Feature* feature =
        MappedFeature(tables, missing, item.DbFeatureTable, item.DbFeatureId, item.DbFeatureName, gone);
    if (!feature) continue;
    RemapTarget target;
    target.dataSource = item.DbDataSrc;
    target.featureTable = item.DbFeatureTable;
    target.featureId = feature->Id;
    target.featureName = TextOf(feature->Symbology.cFeatureNameA);
    target.auxText = item.DbFeatureSymAux;
    target.featureSymbology = SymbologyFromXml(*feature, item.DbFeatureSym);
    TargetGroups(set.GroupsOnLayerOfClass(item.DwgLayerName, item.DbFeatureType), target);
  }
}

CString ApplySummary(const ConformDataSet& set, int layerMappings, const std::vector<CString>& missing,
                     const std::vector<CString>& newer, const std::vector<CString>& gone) {
  int groups = 0;
  int elements = 0;
  for (const auto& group : set.groups) {
    if (!group->target.HasTarget()) continue;
    ++groups;
    elements += group->ElementCount();
  }
  CString message;
  message.Format(L"Mappings created from file :\r\nLayer mappings\t\t%d\r\nSymbology mappings\t%d\r\nElement mappings\t\t%d\r\n",
                 layerMappings, groups, elements);
  if (!missing.empty()) {
    message += L"\r\nFollowing feature tables exist in mapping file, but not in report data set : \r\n";
    for (const CString& name : missing) message += name + L"\r\n";
  }
  if (!gone.empty()) {
    message += L"\r\nFollowing mappings name features that are no longer in their feature tables : \r\n";
    for (const CString& name : gone) message += name + L"\r\n";
  }
  if (!newer.empty()) {
    message += L"\r\nVersion of following feature tables is newer than it was when mapping file has been created : \r\n";
    for (const CString& name : newer) message += name + L"\r\n";
  }
  return message;
}

// The parts of a dotted version; false when a part is not a whole number.
bool VersionParts(const CString& version, std::vector<int>& parts) {
  int start = 0;
  CString text = version;
  text.Trim();
  if (text.IsEmpty()) return false;
  while (start <= text.GetLength()) {
    int dot = text.Find(L'.', start);
    if (dot < 0) dot = text.GetLength();
    int part = 0;
    if (!ParseInt(text.Mid(start, dot - start), &part)) return false;
    parts.push_back(part);
    start = dot + 1;
  }
  return true;
}

}  // namespace

bool IsNewerTableVersion(const CString& current, const CString& recorded) {
  std::vector<int> now, then;
  if (!VersionParts(current, now) || !VersionParts(recorded, then)) return current.CompareNoCase(recorded) > 0;
  const std::size_t length = std::max(now.size(), then.size());
  now.resize(length, 0);
  then.resize(length, 0);
  return now > then;
}

CString BuildMappingFileText(const std::map<CString, FeatureTable*>& tables, const ConformDataSet& set,
                             const LayerMapping& layerMapping, const LayerToFeatureMapping& associations,
                             const std::vector<std::wstring>& carried) {
  std::wstring header;
  try {
    header = MappingHeader(tables);
  } catch (const std::exception&) {
    header.clear();
  }
  return CString(Parent(L"BatchConformMappings", header + LayerMappingSection(layerMapping) +
                                                     SymbologyMappingSection(set, carried) + AssociationSection(associations))
                     .c_str());
}

bool ReadLayerMapping(LayerMapping& mapping, const CString& text, int* count) {
  try {
    const std::wstring section = GetTaggedValue(Wide(text), L"LayerMapping");
    if (section.empty()) return false;
    mapping.RemoveAll();
    for (const std::wstring& item : GetTaggedValues(section, L"LayerMappingItem")) {
      CBatchConformLayerMap entry{LeafValue(item, L"DwgLayer"), LeafValue(item, L"DbLayer"),
                                  LeafValue(item, L"DbFeatureTable"), LeafValue(item, L"DbDataSrc")};
      SetLayerMapping(mapping, entry);
    }
    // Entries, not items: a drawing layer named twice, in any letters, is one mapping.
    if (count) *count = static_cast<int>(mapping.GetCount());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadLayerToFeatureMapping(LayerToFeatureMapping& associations, const CString& text, int* count) {
  try {
    const std::wstring section = GetTaggedValue(Wide(text), L"LayerToFeatureMapping");
    if (section.empty()) return false;
    associations.clear();
    for (const std::wstring& item : GetTaggedValues(section, L"LayerToFeatureMappingItem")) {
      associations.push_back(LayerToFeatureMappingItem{
          LeafValue(item, L"DwgLayerName"), LeafValue(item, L"DbDataSrc"), LeafValue(item, L"DbFeatureTable"),
          LeafValue(item, L"DbFeatureName"), IntValue(item, L"DbFeatureId"), IntValue(item, L"DbFeatureType"),
          LeafValue(item, L"DbFeatureSym"), LeafValue(item, L"DbFeatureSymAux")});
    }
    if (count) *count = static_cast<int>(associations.size());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ApplyMappingFile(const std::map<CString, FeatureTable*>& tables, ConformDataSet& set, LayerMapping& layerMapping,
                      LayerToFeatureMapping& associations, const CString& text, CString* message,
                      std::vector<std::wstring>* unapplied) {
  try {
    if (tables.empty()) {
      if (message) *message = L"Empty Data Set";
      return false;
    }
    const FeatureTable* first = tables.begin()->second;
    if (!first) return false;
    const std::wstring file = Wide(text);
    // A file cut short would apply the mappings before the cut and silently lose the rest.
    if (file.find(L"</BatchConformMappings>") == std::wstring::npos) {
      if (message)
        *message = file.find(L"<BatchConformMappings>") == std::wstring::npos ? L"the file holds no mappings"
                                                                               : L"the file ends before its mappings do";
      return false;
    }
    if (LeafValue(file, L"DataSource").CompareNoCase(first->GetDataSourceName()) != 0) {
      if (message) *message = L"Datasources not matching!!!";
      return false;
    }
    // Checked before anything is applied: the file's other mappings alone are not what the user made.
    if (const CString unreadable = UnreadableItem(file); !unreadable.IsEmpty()) {
      if (message) *message = unreadable;
      return false;
    }
    std::vector<CString> missing, newer;
    for (const std::wstring& table : GetTaggedValues(file, L"FeatureTable")) {
      const CString name = LeafValue(table, L"FeatureTableName");
      if (tables.contains(name)) {
        if (IsNewerTableVersion(StoredTableVersion(name), LeafValue(table, L"FeatureTableVersion"))) newer.push_back(name);
      } else {
        missing.push_back(name);
      }
    }
    int layerMappings = 0;
    ReadLayerMapping(layerMapping, text, &layerMappings);
    std::vector<CString> gone;
    ApplySymbologyMappings(tables, set, missing, GetTaggedValue(file, L"SymMapping"), unapplied, gone);
    // Associations are read also from a file without symbology mappings.
    ReadLayerToFeatureMapping(associations, text, nullptr);
    ApplyAssociations(tables, set, missing, associations, gone);
    if (message) *message = ApplySummary(set, layerMappings, missing, newer, gone);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
