/*
 * Holds a data-source name and a list of table names in a custom database object and files them as
 * name, count, tables. dwgInFields takes the items purely by position, so any change of order or
 * type in dwgOutFields has to be made there too. rxInit hands `create` to the registration and
 * fills brandClass, which desc and rxUninit also use.
 */
#include "autocad/scan/knbrand.h"

#include "autocad/scan/filertext.h"
#include "autocad/scan/pluginclass.h"

namespace {
AcRxClass* brandClass = nullptr;
constexpr wchar_t kClassName[] = L"KnBrand";
}  // namespace

AcRxClass* KnBrand::desc() { return CachedPlugInClass(brandClass, kClassName); }
AcRxClass* KnBrand::isA() const { return desc(); }
void KnBrand::rxInit() { RegisterPlugInClass(brandClass, kClassName, L"VAVIREDUVIVAVO", &KnBrand::create); }
void KnBrand::rxUninit() { UnregisterPlugInClass(brandClass); }

CString KnBrand::dataSourceName() const {
  assertReadEnabled();
  return dataSource_;
}

std::vector<CString> KnBrand::featureTables() const {
  assertReadEnabled();
  return tables_;
}

void KnBrand::setDataSourceName(const CString& name) {
  // The name changes only when the object is open for write; otherwise the old one stays and the
  // caller is not told.
  if (assertWriteEnabled() == Acad::eOk) dataSource_ = name;
}

void KnBrand::SetFeatureTables(const std::vector<CString>& tables) {
  if (assertWriteEnabled() == Acad::eOk) tables_ = tables;
}

Acad::ErrorStatus KnBrand::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus s = AcDbObject::dwgOutFields(filer); s != Acad::eOk) return s;
  filer->writeString(dataSource_.GetString());
  // The count goes first because the reader loops by it: two tables are filed as name, 2, first,
  // second.
  filer->writeInt32(static_cast<Adesk::Int32>(tables_.size()));
  for (const CString& table : tables_) filer->writeString(table.GetString());
  return filer->filerStatus();
}

Acad::ErrorStatus KnBrand::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (Acad::ErrorStatus s = AcDbObject::dwgInFields(filer); s != Acad::eOk) return s;
  CString name;
  if (Acad::ErrorStatus s = ReadFilerText(filer, name); s != Acad::eOk) return s;
  dataSource_ = name;
  // The loop below appends, so an object that is read again would otherwise keep its old tables in
  // front of the new ones.
  tables_.clear();
  Adesk::Int32 count = 0;
  if (Acad::ErrorStatus s = filer->readInt32(&count); s != Acad::eOk) return s;
  for (Adesk::Int32 i = 0; i < count; ++i) {
    CString table;
    // A failed read returns at once; the tables read before it stay in the list.
    if (Acad::ErrorStatus s = ReadFilerText(filer, table); s != Acad::eOk) return s;
    tables_.push_back(table);
  }
  return filer->filerStatus();
}
