/*
 * Keeps layer standards in a database table and mirrors them in an XML cache that lookups and
 * iteration read. Rows reach the cache through writeRow, which table_ calls back when the cache is
 * opened, refreshed or rebuilt; Find and the iterator then turn cache entries back into records.
 * InsertRecord writes to the table only and closes the cache, and the next reader opens it again
 * through openCache. The column order is one contract shared by the kind, the insert list, the row
 * reader and both cache methods. The store has a single cache_ with one current position, which
 * Find and its iterators share.
 */
#include "qvslib/src/ftm/layertabledb.h"

#include "qvslib/src/ftm/leadingnumbers.h"

namespace {

const StyleStandardKind& layerKind() {
  using T = StandardsColumnType;
  // Column positions matter: InsertRecord supplies its values in this order and ReadFromRow reads
  // cells by index, Layer being 0 and the last real 15. Spare is index 16; it is inserted empty
  // and never read back.
  static const StyleStandardKind kind{L"Layers_",
                                      L"Layer",
                                      {{L"Layer", T::Text},
                                       {L"LayerNumber", T::Integer},
                                       {L"Description", T::Text},
                                       {L"Flags", T::Integer},
                                       {L"Color", T::Integer},
                                       {L"Lineweight", T::Integer},
                                       {L"Linetype", T::Text},
                                       {L"Override_Color", T::Integer},
                                       {L"Override_Lineweight", T::Integer},
                                       {L"Override_Linetype", T::Text},
                                       {L"Custom_Linetype_Origin", T::Real},
                                       {L"Custom_Linetype_End", T::Real},
                                       {L"Custom_Linetype_Scale", T::Real},
                                       {L"Override_Custom_Linetype_Origin", T::Real},
                                       {L"Override_Custom_Linetype_End", T::Real},
                                       {L"Override_Custom_Linetype_Scale", T::Real},
                                       {L"Spare", T::Text}}};
  return kind;
}

// The row passes through a LayerRecord, so numeric cells are parsed to numbers before they are
// cached.
void writeRow(XmlObjectCache& cache, const StandardsRow& row) {
  LayerRecord record;
  LayerTableDb::ReadFromRow(record, row);
  LayerTableDb::WriteToCache(cache, record);
}


}  // namespace

LayerTableDb::LayerTableDb() : table_(layerKind()) {}

int LayerTableDb::Open(const CString& featureTableName) { return table_.Open(featureTableName); }

// Makes a fresh, empty table: CreateTable drops what is bound under this name first, so existing
// rows are lost. Returns null when binding or creation fails. Open goes through table_.Open and
// does not take this path.
std::unique_ptr<LayerTableDb> LayerTableDb::Factory(const CString& featureTableName, const CString& userName) {
  auto store = std::make_unique<LayerTableDb>();
  store->userName_ = userName;
  if (!store->table_.Bind(featureTableName) || !store->CreateTable()) return nullptr;
  return store;
}

bool LayerTableDb::CreateTable() {
  // The drop's result is ignored, and only the creation decides success.
  DropTable();
  return table_.Create(false);
}

int LayerTableDb::DropTable() {
  // The cache file goes together with the table, so entries of the dropped table are not left
  // behind for a later Find.
  cache_.DeleteFile();
  return table_.Drop();
}

void LayerTableDb::ReadTableVersion(const CString& featureTableName) { table_.ReadTableVersion(featureTableName); }

bool LayerTableDb::RebuildCache(XmlObjectCache& cache) { return table_.RebuildCache(cache, writeRow); }

void LayerTableDb::RefreshCache() { table_.RefreshCache(cache_, writeRow); }

void LayerTableDb::openCache() { table_.OpenCurrent(cache_, writeRow); }

// False for an unbound table or a layer not found; `record` is then untouched.
bool LayerTableDb::Find(const CString& layerName, LayerRecord& record) {
  if (!table_.IsBound()) return false;
  openCache();
  if (!cache_.FindObject(layerName) || !cache_.currentExists()) return false;
  ReadFromCache(record, cache_);
  return true;
}

int LayerTableDb::InsertRecord(const LayerRecord& r) {
  if (!table_.IsBound()) return kStandardsUnbound;
  // Closed before the row is written, so that Find or an iterator has to go through openCache
  // before reading again. An iteration under way loses its cache here.
  cache_.Close();
  return table_.Insert({r.Layer, r.LayerNumber, r.Description, r.Flags, r.Color, r.Lineweight, r.Linetype,
                        r.Override_Color, r.Override_Lineweight, r.Override_Linetype,
                        ExactReal{r.Custom_Linetype_Origin}, ExactReal{r.Custom_Linetype_End},
                        ExactReal{r.Custom_Linetype_Scale}, ExactReal{r.Override_Custom_Linetype_Origin},
                        ExactReal{r.Override_Custom_Linetype_End}, ExactReal{r.Override_Custom_Linetype_Scale},
                        CString()});
}

// The order of the AddValue calls is what ReadFromCache relies on, since it steps through the
// values by position and does not look at their names. Moving one line here without moving its
// partner there would put values into the wrong fields.
void LayerTableDb::WriteToCache(XmlObjectCache& cache, const LayerRecord& r) {
  cache.AddObject(r.Layer, true);
  cache.AddValue(L"Layer", r.Layer);
  cache.AddValue(L"LayerNumber", r.LayerNumber);
  cache.AddValue(L"Description", r.Description);
  cache.AddValue(L"Flags", r.Flags);
  cache.AddValue(L"Color", r.Color);
  cache.AddValue(L"Lineweight", r.Lineweight);
  cache.AddValue(L"Linetype", r.Linetype);
  cache.AddValue(L"Override_color", r.Override_Color);
  cache.AddValue(L"Override_Lineweight", r.Override_Lineweight);
  cache.AddValue(L"Override_Linetype", r.Override_Linetype);
  cache.AddValue(L"Custom_Linetype_Origin", r.Custom_Linetype_Origin);
  cache.AddValue(L"Custom_Linetype_End", r.Custom_Linetype_End);
  cache.AddValue(L"Custom_Linetype_Scale", r.Custom_Linetype_Scale);
  cache.AddValue(L"Override_Custom_Linetype_Origin", r.Override_Custom_Linetype_Origin);
  cache.AddValue(L"Override_Custom_Linetype_End", r.Override_Custom_Linetype_End);
  cache.AddValue(L"Override_Custom_Linetype_Scale", r.Override_Custom_Linetype_Scale);
}

void LayerTableDb::ReadFromCache(LayerRecord& r, XmlObjectCache& cache) {
  // The first value repeats the name, which the object's name already gives.
  r.Layer = cache.currentName();
  // Moves on first and reads afterwards, so the first call passes over the Layer value and returns
  // LayerNumber. Each field takes exactly one call, and the statements below must keep the order
  // of WriteToCache.
  auto next = [&cache] {
    cache.NextValue();
    return cache.GetValue();
  };
  r.LayerNumber = LeadingInt(next());
  r.Description = next();
  r.Flags = LeadingInt(next());
  r.Color = LeadingInt(next());
  r.Lineweight = LeadingInt(next());
  r.Linetype = next();
  r.Override_Color = LeadingInt(next());
  r.Override_Lineweight = LeadingInt(next());
  r.Override_Linetype = next();
  r.Custom_Linetype_Origin = LeadingReal(next());
  r.Custom_Linetype_End = LeadingReal(next());
  r.Custom_Linetype_Scale = LeadingReal(next());
  r.Override_Custom_Linetype_Origin = LeadingReal(next());
  r.Override_Custom_Linetype_End = LeadingReal(next());
  r.Override_Custom_Linetype_Scale = LeadingReal(next());
}

// Reads by column index in the order of layerKind, with the numbers parsed from the cell text.
void LayerTableDb::ReadFromRow(LayerRecord& r, const StandardsRow& row) {
  r.Layer = StandardsCell(row, 0);
  r.LayerNumber = LeadingInt(StandardsCell(row, 1));
  r.Description = StandardsCell(row, 2);
  r.Flags = LeadingInt(StandardsCell(row, 3));
  r.Color = LeadingInt(StandardsCell(row, 4));
  r.Lineweight = LeadingInt(StandardsCell(row, 5));
  r.Linetype = StandardsCell(row, 6);
  r.Override_Color = LeadingInt(StandardsCell(row, 7));
  r.Override_Lineweight = LeadingInt(StandardsCell(row, 8));
  r.Override_Linetype = StandardsCell(row, 9);
  r.Custom_Linetype_Origin = LeadingReal(StandardsCell(row, 10));
  r.Custom_Linetype_End = LeadingReal(StandardsCell(row, 11));
  r.Custom_Linetype_Scale = LeadingReal(StandardsCell(row, 12));
  r.Override_Custom_Linetype_Origin = LeadingReal(StandardsCell(row, 13));
  r.Override_Custom_Linetype_End = LeadingReal(StandardsCell(row, 14));
  r.Override_Custom_Linetype_Scale = LeadingReal(StandardsCell(row, 15));
}

std::unique_ptr<layerTableDbIterator> layerTableDbIterator::Create(LayerTableDb& store) {
  return std::unique_ptr<layerTableDbIterator>(new layerTableDbIterator(store));
}

void layerTableDbIterator::Start() {
  // Set first, so that an unbound table leaves the iteration finished before the cache is touched;
  // an empty cache ends it through First.
  done_ = true;
  if (!store_.table_.IsBound()) return;
  store_.openCache();
  done_ = !store_.cache_.First();
}

// Reads whatever entry the store's cache currently stands on. A Find on the same store between
// Start and the last Next moves that position, and the iteration would go on from the found layer.
void layerTableDbIterator::GetRecord(LayerRecord& record) { LayerTableDb::ReadFromCache(record, store_.cache_); }

void layerTableDbIterator::Next() {
  if (!store_.cache_.Next()) done_ = true;
}
