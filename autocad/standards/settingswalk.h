// The walks the verifications and fixes of drawing settings share: binding a feature table's style
// store, loading its records, and visiting the records of a drawing's symbol table. Internal to
// autocad/standards.
#pragma once

#include <map>
#include <memory>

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

// Calls visit(linetype, description, definition) for every linetype of a bound store, in store
// order, its line style translated to the drawing's linetype name.
template <typename Visit>
void ForEachStandardLinetype(LinetypeTableDb& store, Visit visit) {
  std::unique_ptr<linetypeTableDbIterator> records = linetypeTableDbIterator::Create(store);
  for (records->Start(); !records->IsDone(); records->Next()) {
    CString name;
    CString description;
    CString definition;
    records->GetRecord(name, description, definition);
    visit(GlobalCommands.LineStyleToLinetype(name), description, definition);
  }
}

// Every record of a bound style store keyed by its exact name; the store is unbound after.
template <typename Record, typename Store>
std::map<CString, Record> LoadStandard(Store& store) {
  std::map<CString, Record> records;
  store.LoadAll(records);
  store.Close();
  return records;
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
