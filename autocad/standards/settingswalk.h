// The walks the verifications and fixes of drawing settings share: binding a feature table's style
// store, loading its records, finding a drawing entry's standard by name (without case, as the
// drawing's tables do) and visiting the records of a drawing's symbol table. A store's
// records are read once per table and version while a StandardVersionsReadOnce lives (a report
// run reads them for its first drawing only), afresh otherwise. Internal to autocad/standards.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commands.h"
#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afxcoll.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetypetabledb.h"

inline bool BindStore(LayerTableDb& store, const CString& featureTable) { return store.Open(featureTable) == 0; }
inline bool BindStore(LinetypeTableDb& store, const CString& featureTable) { return store.Open(featureTable) == 0; }
template <typename Store>
bool BindStore(Store& store, const CString& featureTable) {
  return store.Open(featureTable);
}

// Calls visit(store) for every feature table, in list order, whose store of that kind binds.
template <typename Store, typename Visit>
void ForEachBoundStore(const CStringList& featureTables, Visit visit) {
  for (const CString& name : StringListToVector(featureTables)) {
    Store store;
    if (BindStore(store, name)) visit(store);
  }
}

// The layer records of a bound store in store order, as stored (not translated).
inline std::shared_ptr<const std::vector<LayerRecord>> StandardLayers(LayerTableDb& store) {
  return ReadOnceInScope<std::vector<LayerRecord>>(store.standardTable(), [&store] {
    std::vector<LayerRecord> layers;
    std::unique_ptr<layerTableDbIterator> records = layerTableDbIterator::Create(store);
    for (records->Start(); !records->IsDone(); records->Next()) records->GetRecord(layers.emplace_back());
    return layers;
  });
}

// Calls visit(linetype, description, definition) for every linetype of a bound store, in store
// order, its line style translated to the drawing's linetype name.
template <typename Visit>
void ForEachStandardLinetype(LinetypeTableDb& store, Visit visit) {
  // Name, description and definition as stored.
  using Linetypes = std::vector<std::array<CString, 3>>;
  const std::shared_ptr<const Linetypes> linetypes = ReadOnceInScope<Linetypes>(store.standardTable(), [&store] {
    Linetypes read;
    std::unique_ptr<linetypeTableDbIterator> records = linetypeTableDbIterator::Create(store);
    for (records->Start(); !records->IsDone(); records->Next()) {
      std::array<CString, 3>& linetype = read.emplace_back();
      records->GetRecord(linetype[0], linetype[1], linetype[2]);
    }
    return read;
  });
  for (const auto& [name, description, definition] : *linetypes)
    visit(GlobalCommands.LineStyleToLinetype(name), description, definition);
}

// Every record of a bound style store keyed by its exact name; the store is unbound after.
template <typename Record, typename Store>
std::shared_ptr<const std::map<CString, Record>> LoadStandard(Store& store) {
  using Records = std::map<CString, Record>;
  std::shared_ptr<const Records> records = ReadOnceInScope<Records>(store.standardTable(), [&store] {
    Records read;
    store.LoadAll(read);
    return read;
  });
  store.Close();
  return records;
}

// The entry for `name` as the drawing's tables look names up, without case: the entry of exactly
// that name, else the first that differs from it only in case; end() when there is none. A
// drawing style "notes" is the standard's NOTES, whose settings it must have.
template <typename Record>
typename std::map<CString, Record>::const_iterator FindNamed(const std::map<CString, Record>& entries,
                                                             const CString& name) {
  const auto exact = entries.find(name);
  if (exact != entries.end()) return exact;
  return std::find_if(entries.begin(), entries.end(),
                      [&name](const auto& entry) { return entry.first.CompareNoCase(name) == 0; });
}

// Calls visit(record) for every record of the open table, in table order, that opens in `mode`;
// records that do not open are passed over.
template <typename Record, typename Table, typename Visit>
void ForEachTableRecord(const Table& table, AcDb::OpenMode mode, Visit visit) {
  for (AcDbObjectId id : table.nwRecordIds()) {
    acadgfx::Opened<Record> record;
    if (record.open(id, mode) == Acad::eOk) visit(*record.get());
  }
}

// The record of that name (AutoCAD's look-up, without case) opened in `mode`; false when there is
// none or it does not open.
template <typename Record, typename Table>
bool OpenTableRecord(const Table& table, const CString& name, AcDb::OpenMode mode, acadgfx::Opened<Record>& record) {
  AcDbObjectId id;
  return table.getAt(name, id) == Acad::eOk && record.open(id, mode) == Acad::eOk;
}
