#include "autocad/paletteset/palettecatalogue.h"

#include <algorithm>

#include "autocad/common/blocklibrarypath.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

constexpr int kFirstTableIndex = 16777216;
constexpr int kTableIndexStep = 1048576;

bool HasSeparator(const CString& text) { return text.Find(L'\\') >= 0 || text.Find(L'/') >= 0; }

PaletteFeatureItem MakeItem(const Feature& feature, const CString& requestedName, const FeatureTable& table) {
  PaletteFeatureItem item;
  item.name = feature.Name;
  item.id = feature.Id;
  item.parentId = feature.ParentId;
  item.type = feature.GetClassName();
  item.keyinText = feature.Keyins;
  item.tableName = requestedName;
  item.hidden = feature.IsGreyed() ? 1 : 0;
  item.symbology = feature.Symbology;
  item.description = feature.Description;
  item.dataSourceName = table.GetDataSourceName();
  item.iconPath = feature.IconName;
  if (!item.iconPath.IsEmpty() && !HasSeparator(item.iconPath)) {
    CString found;
    item.iconPath = ResolveBlockLibraryPath(feature.IconName, found) ? found : CString();
  }
  if (item.type == L"Unknown" && !item.keyinText.IsEmpty()) item.type = L"Command";
  const FeatureSymbology& s = feature.Symbology;
  if (s.Check(bCheckCellName) != 0 && s.Check(bAttachLibrary) != 0) {
    CString path;
    if (ResolveBlockLibraryPath(CString(s.rec.elm.cell.cCellLibNameA), path)) item.libraryPath = path;
    item.blockName = CString(s.rec.elm.cell.cCellNameA);
    item.type = L"BlockPreview";
  }
  return item;
}

const PaletteTableRecord* TableOf(int index) {
  const PaletteCatalogue* catalogue = DraftCatalogue();
  return catalogue != nullptr ? catalogue->table(index) : nullptr;
}

const PaletteFeatureItem* FirstItem(int tableIndex, int id) {
  const PaletteTableRecord* record = TableOf(tableIndex);
  if (record == nullptr) return nullptr;
  for (const PaletteFeatureItem& item : record->items)
    if (item.id == id) return &item;
  return nullptr;
}

bool Listable(const PaletteFeatureItem& item) {
  return !item.isRoot() && item.hidden == 0 && (!item.name.IsEmpty() || item.type != L"Unknown");
}

}  // namespace

PaletteCatalogue::PaletteCatalogue() = default;
PaletteCatalogue::~PaletteCatalogue() = default;

void PaletteCatalogue::Load(const std::vector<CString>& tableNames) {
  for (size_t i = 0; i < tableNames.size(); ++i) {
    const CString& requested = tableNames[i];
    auto table = std::make_unique<FeatureTable>(kFirstTableIndex + static_cast<int>(i) * kTableIndexStep);
    table->Load(requested);
    PaletteTableRecord* record = nullptr;
    for (const std::unique_ptr<Feature>& feature : table->Features()) {
      PaletteFeatureItem item = MakeItem(*feature, requested, *table);
      if (item.isRoot() || record == nullptr) {
        PaletteTableRecord fresh;
        fresh.tableName = item.isRoot() ? item.name : requested;
        fresh.requestedName = requested;
        fresh.dataSourceName = table->GetDataSourceName();
        tables_.push_back(std::move(fresh));
        record = &tables_.back();
      }
      record->items.push_back(std::move(item));
    }
    tableMap_[requested] = std::move(table);
  }
}

void PaletteCatalogue::Release() {
  tableMap_.clear();
  tables_.clear();
}

FeatureTable* PaletteCatalogue::loadedTable(const CString& requestedName) const {
  const auto found = tableMap_.find(requestedName);
  return found != tableMap_.end() ? found->second.get() : nullptr;
}

const PaletteTableRecord* PaletteCatalogue::table(int index) const {
  if (index < 0 || index >= static_cast<int>(tables_.size())) return nullptr;
  return &tables_[static_cast<size_t>(index)];
}

PaletteTableRecord* PaletteCatalogue::table(int index) {
  return const_cast<PaletteTableRecord*>(static_cast<const PaletteCatalogue&>(*this).table(index));
}

int GetPaletteKeyMultiplier() {
  int largest = 0;
  if (const PaletteCatalogue* catalogue = DraftCatalogue())
    for (const PaletteTableRecord& record : catalogue->tables())
      for (const PaletteFeatureItem& item : record.items) largest = std::max(largest, item.id);
  return largest + 2;
}

int MakePaletteKey(int tableIndex, int featureId) { return tableIndex * GetPaletteKeyMultiplier() + featureId; }

PaletteFeatureRef DecodePaletteKey(int key) {
  const int multiplier = GetPaletteKeyMultiplier();
  const int tableIndex = key / multiplier;
  return PaletteFeatureRef{tableIndex, key - tableIndex * multiplier};
}

int FindPaletteTableIndex(const CString& name) {
  const PaletteCatalogue* catalogue = DraftCatalogue();
  if (catalogue == nullptr) return -1;
  const auto& tables = catalogue->tables();
  for (size_t i = 0; i < tables.size(); ++i)
    if (tables[i].tableName == name) return static_cast<int>(i);
  return -1;
}

CString GetPaletteTableName(int tableIndex) {
  const PaletteTableRecord* record = TableOf(tableIndex);
  return record != nullptr ? record->tableName : CString();
}

CString GetPaletteFeatureName(int tableIndex, int id) {
  const PaletteFeatureItem* item = FirstItem(tableIndex, id);
  return item != nullptr ? item->name : CString();
}

CString GetFolderName(int tableIndex, int id) {
  if (const PaletteTableRecord* record = TableOf(tableIndex))
    for (const PaletteFeatureItem& item : record->items)
      if (item.id == id && item.type == L"Unknown") return item.name;
  return {};
}

std::optional<PaletteFeatureItem> FindPaletteFeatureItem(const PaletteFeatureRef& ref) {
  if (const PaletteTableRecord* record = TableOf(ref.tableIndex))
    for (const PaletteFeatureItem& item : record->items)
      if (item.id == ref.featureId && Listable(item)) return item;
  return std::nullopt;
}

bool IsFolderTornOff(int tableIndex, int id) {
  const PaletteFeatureItem* item = FirstItem(tableIndex, id);
  return item != nullptr && (item->tornOff & 0xFF) != 0;
}

CString GetPaletteFeaturePath(const PaletteFeatureRef& ref) {
  const PaletteTableRecord* record = TableOf(ref.tableIndex);
  if (record == nullptr) return {};
  // Walks up by parent ids; a path never visits an item twice, so a loop in the data ends.
  std::vector<const PaletteFeatureItem*> chain;
  int id = ref.featureId;
  for (;;) {
    const PaletteFeatureItem* found = nullptr;
    for (const PaletteFeatureItem& item : record->items) {
      if (item.id != id) continue;
      if (item.isRoot() || (item.hidden == 0 && (!item.name.IsEmpty() || item.type != L"Unknown"))) {
        found = &item;
        break;
      }
    }
    if (found == nullptr || std::find(chain.begin(), chain.end(), found) != chain.end()) break;
    chain.push_back(found);
    if (found->isRoot()) break;
    id = found->parentId;
  }
  if (chain.empty()) return {};
  CString path = chain.back()->isRoot() ? chain.back()->name : CString();
  const size_t last = chain.back()->isRoot() ? chain.size() - 1 : chain.size();
  for (size_t i = last; i-- > 0;) path += L":" + chain[i]->name;
  return path;
}

CString MakePaletteDisplayText(const CString& text) {
  CString doubled = text;
  doubled.Replace(L"&", L"&&");
  return doubled;
}

int GetElementTypeImageIndex(const CString& type) {
  static const std::pair<const wchar_t*, int> kIndexes[] = {
      {L"Linear", 2}, {L"Shape", 2}, {L"Text", 3}, {L"Command", 4}, {L"Dimension", 5}, {L"Block", 6},
      {L"Separator", 7}, {L"Leader", 8}, {L"Hatch", 9}, {L"Solid", 10}, {L"All", 11}};
  for (const auto& [name, index] : kIndexes)
    if (type == name) return index;
  return 0;
}
