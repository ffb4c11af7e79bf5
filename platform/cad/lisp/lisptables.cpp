// The host LISP's symbol-table functions: tblsearch, tblnext and tblobjname over the working
// drawing's tables (LAYER, LTYPE, STYLE, VIEW, UCS, APPID, DIMSTYLE, VPORT, BLOCK).
//
// A record's list is (0 . type) and its value groups as the DXF file gets them, without what
// only the file's object structure holds (handle, owner, subclass markers, reactors, references
// to other objects); a block's is (0 . "BLOCK") (2 . name) (70 . flags) (10 origin) and, when it
// has entities, (-2 . first entity). tblnext walks a table from its first record (again after a
// true rewind argument, or after the record tblsearch found when asked to); nil at the end, for
// an unknown table or name, as in AutoLISP.
#include <algorithm>
#include <cwctype>
#include <map>
#include <utility>
#include <vector>

#include "platform/cad/acdbads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/lisp/lispargs.h"
#include "platform/cad/lisp/lispengine.h"
#include "platform/cad/lisp/lispgroups.h"

namespace nw::lisp {
namespace {

std::wstring upper(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

AcDbDatabase* database() { return acdbHostApplicationServices()->workingDatabase(); }

AcDbObjectId tableId(AcDbDatabase& db, const std::wstring& tableName) {
  const std::wstring name = upper(tableName);
  if (name == L"LAYER") return db.layerTableId();
  if (name == L"LTYPE") return db.linetypeTableId();
  if (name == L"STYLE") return db.textStyleTableId();
  if (name == L"VIEW") return db.viewTableId();
  if (name == L"UCS") return db.UCSTableId();
  if (name == L"APPID") return db.regAppTableId();
  if (name == L"DIMSTYLE") return db.dimStyleTableId();
  if (name == L"VPORT") return db.viewportTableId();
  if (name == L"BLOCK") return db.blockTableId();
  return {};
}

std::vector<AcDbObjectId> recordIds(AcDbObjectId table) {
  AcDbSymbolTable* opened = nullptr;
  if (table.isNull() || acdbOpenObject(opened, table, AcDb::kForRead) != Acad::eOk) return {};
  std::vector<AcDbObjectId> ids = opened->nwRecordIds();
  opened->close();
  return ids;
}

AcDbObjectId recordId(AcDbObjectId table, const std::wstring& name) {
  AcDbSymbolTable* opened = nullptr;
  if (table.isNull() || acdbOpenObject(opened, table, AcDb::kForRead) != Acad::eOk) return {};
  AcDbObjectId id;
  if (opened->getAt(name.c_str(), id) != Acad::eOk) id = AcDbObjectId();
  opened->close();
  return id;
}

bool onlyInTheFile(const Value& group) {
  const List& items = group.list();
  const long long code = items.front().integer;
  if (code == -1 || code == 5 || code == 105 || code == 100 || code == 102 || code == 330 || code == 360) return true;
  return group.dotted && items.back().type == Value::Type::Ename;
}

Value blockList(AcDbObjectId id) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, id, AcDb::kForRead) != Acad::eOk) return Value::nil();
  const int flags = (block->isAnonymous() ? 1 : 0) | (block->hasAttributeDefinitions() ? 2 : 0) |
                    (block->isFromExternalReference() ? 4 : 0) | (block->isFromOverlayReference() ? 8 : 0);
  const AcGePoint3d origin = block->origin();
  const std::vector<AcDbObjectId> entities = block->nwEntityIds();
  List items = {Value::ofList({Value::ofInt(0), Value::ofString(L"BLOCK")}, true),
                Value::ofList({Value::ofInt(2), Value::ofString(block->name())}, true),
                Value::ofList({Value::ofInt(70), Value::ofInt(flags)}, true),
                Value::ofList({Value::ofInt(10), Value::ofReal(origin.x), Value::ofReal(origin.y), Value::ofReal(origin.z)})};
  block->close();
  if (!entities.empty()) items.push_back(Value::ofList({Value::ofInt(-2), entityName(entities.front())}, true));
  return Value::ofList(std::move(items));
}

Value recordList(AcDbObjectId table, AcDbDatabase& db, AcDbObjectId id) {
  if (table == db.blockTableId()) return blockList(id);
  ads_name name = {0, 0};
  acdbGetAdsName(name, id);
  const nw::ResbufList groups(nw::cad::writtenGroups(name));
  const Value all = groupList(groups.get());
  List items;
  for (const Value& group : all.list())
    if (!onlyInTheFile(group)) items.push_back(group);
  return Value::ofList(std::move(items));
}

// Where tblnext goes on, by drawing and table: the index of the next record.
std::map<std::pair<const AcDbDatabase*, std::wstring>, std::size_t>& cursors() {
  static std::map<std::pair<const AcDbDatabase*, std::wstring>, std::size_t> positions;
  return positions;
}

Value tblsearch(Engine&, const List& a) {
  need(a, 2, 3);
  const std::wstring& tableName = string(a[0]);
  const std::wstring& name = string(a[1]);
  AcDbDatabase* db = database();
  if (!db) return Value::nil();
  const AcDbObjectId table = tableId(*db, tableName);
  const AcDbObjectId id = recordId(table, name);
  if (id.isNull()) return Value::nil();
  if (a.size() == 3 && !a[2].isNil()) {
    const std::vector<AcDbObjectId> ids = recordIds(table);
    const auto at = std::find(ids.begin(), ids.end(), id);
    cursors()[{db, upper(tableName)}] = static_cast<std::size_t>(at - ids.begin()) + 1;
  }
  return recordList(table, *db, id);
}

Value tblnext(Engine&, const List& a) {
  need(a, 1, 2);
  const std::wstring& tableName = string(a[0]);
  AcDbDatabase* db = database();
  if (!db) return Value::nil();
  const AcDbObjectId table = tableId(*db, tableName);
  if (table.isNull()) return Value::nil();
  std::size_t& next = cursors()[{db, upper(tableName)}];
  if (a.size() == 2 && !a[1].isNil()) next = 0;
  const std::vector<AcDbObjectId> ids = recordIds(table);
  if (next >= ids.size()) return Value::nil();
  return recordList(table, *db, ids[next++]);
}

Value tblobjname(Engine&, const List& a) {
  need(a, 2, 2);
  const std::wstring& tableName = string(a[0]);
  const std::wstring& name = string(a[1]);
  AcDbDatabase* db = database();
  if (!db) return Value::nil();
  return entityName(recordId(tableId(*db, tableName), name));
}

}  // namespace

void installTableFunctions(Engine& e) {
  e.defineBuiltin(L"tblsearch", tblsearch);
  e.defineBuiltin(L"tblnext", tblnext);
  e.defineBuiltin(L"tblobjname", tblobjname);
}

}  // namespace nw::lisp
