/*
 * Stores and lists the linetype standard of a feature table. The shared table object runs the
 * database work, and writeRow turns its rows into cache objects with the values Description and
 * Definition, in that order. Find and the iterator read the values back by position. The iterator
 * walks the store's own cache, while Find opens a separate one.
 */
#include "qvslib/src/ftm/linetypetabledb.h"

namespace {

const StyleStandardKind& linetypeKind() {
  using T = StandardsColumnType;
  // writeRow reads cells by this column order and InsertRecord supplies them in it, so the three
  // must change together.
  static const StyleStandardKind kind{
      L"Linetypes_",
      L"Linetype",
      {{L"Linetype", T::Text}, {L"Description", T::Text}, {L"Definition", T::Text}, {L"Spare", T::Text}}};
  return kind;
}

void writeRow(XmlObjectCache& cache, const StandardsRow& row) {
  // A row without all three texts is skipped, which keeps the indexes below in range.
  if (row.size() < 3) return;
  cache.AddObject(row[0], true);
  cache.AddValue(L"Description", row[1]);
  cache.AddValue(L"Definition", row[2]);
}

}  // namespace

LinetypeTableDb::LinetypeTableDb() : table_(linetypeKind()) {}

int LinetypeTableDb::Open(const CString& featureTableName) { return table_.Open(featureTableName); }

std::unique_ptr<LinetypeTableDb> LinetypeTableDb::Factory(const CString& featureTableName, const CString& userName) {
  auto store = std::make_unique<LinetypeTableDb>();
  store->userName_ = userName;
  // The name must be bound before the table is created; if either step fails, the store is
  // discarded and the caller gets null.
  if (!store->table_.Bind(featureTableName) || !store->CreateTable()) return nullptr;
  return store;
}

bool LinetypeTableDb::CreateTable() {
  DropTable();
  return table_.Create(false);
}

int LinetypeTableDb::DropTable() {
  // The cache file goes with the table, so that dropped linetypes are not read from it later.
  cache_.DeleteFile();
  return table_.Drop();
}

void LinetypeTableDb::ReadTableVersion(const CString& featureTableName) { table_.ReadTableVersion(featureTableName); }

bool LinetypeTableDb::RebuildCache(XmlObjectCache& cache) { return table_.RebuildCache(cache, writeRow); }

void LinetypeTableDb::RefreshCache() {
  XmlObjectCache cache;
  table_.RefreshCache(cache, writeRow);
}

bool LinetypeTableDb::Find(CString& name, CString& description, CString& definition) {
  if (!table_.IsBound()) return false;
  XmlObjectCache cache;
  table_.OpenCurrent(cache, writeRow);
  // The arguments are written only after this test, so a failed look-up leaves the caller's texts
  // as they were.
  if (!cache.FindObject(name) || !cache.currentExists()) return false;
  // The caller's name is replaced by the one the cache holds.
  name = cache.currentName();
  description = cache.GetValue();
  cache.NextValue();
  definition = cache.GetValue();
  return true;
}

int LinetypeTableDb::InsertRecord(const CString& name, const CString& description, const CString& definition) {
  if (!table_.IsBound()) return kStandardsUnbound;
  // Closing the cache makes the next Start open it again instead of listing from the state before
  // the insert.
  cache_.Close();
  // The fourth cell fills the Spare column.
  return table_.Insert({name, description, definition, CString()});
}

std::unique_ptr<linetypeTableDbIterator> linetypeTableDbIterator::Create(LinetypeTableDb& store) {
  return std::unique_ptr<linetypeTableDbIterator>(new linetypeTableDbIterator(store));
}

void linetypeTableDbIterator::Start() {
  // An unbound store or an empty cache leaves the listing done at once, so GetRecord is not
  // reached.
  done_ = true;
  if (!store_.table_.IsBound()) return;
  store_.table_.OpenCurrent(store_.cache_, writeRow);
  done_ = !store_.cache_.First();
}

void linetypeTableDbIterator::GetRecord(CString& name, CString& description, CString& definition) {
  name = store_.cache_.currentName();
  description = store_.cache_.GetValue();
  // This moves the cache from Description to Definition and nothing here moves it back, so call
  // GetRecord once per record. Iterators on the same store share this position.
  store_.cache_.NextValue();
  definition = store_.cache_.GetValue();
}

void linetypeTableDbIterator::Next() {
  if (!store_.cache_.Next()) done_ = true;
}
