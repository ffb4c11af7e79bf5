// Name references to symbol table records: finding them and renaming them.
#include "platform/cad/dbnamerefs.h"

#include <array>
#include <unordered_set>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/casefold.h"

namespace nw::cad {

namespace {

// Maps DXF groups to the symbol table whose record they name, and uses that one mapping both to
// find references and to rewrite them. namedRecordTable decides for a single group, and the
// forEachNameGroup templates apply it to an object's class groups and xdata, handing matches to a
// visitor. isRecordInUse queries the sets collectRecordReferences builds, while
// renameRecordReferences edits matching groups in place and then the header variables. Both walks
// materialize objects as they go, so each call costs a pass over the whole drawing.
bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view candidate : names)
    if (name == candidate) return true;
  return false;
}

// Header variables that hold a record's name.
struct HeaderName {
  const char* variable;
  TableKind kind;
};
// Collecting and renaming both read this table, so an entry added here counts as a use and is also
// renamed. The array size must grow with it.
constexpr std::array<HeaderName, 11> kHeaderNames = {{{"$CLAYER", TableKind::Layer},
                                                      {"$CELTYPE", TableKind::Ltype},
                                                      {"$TEXTSTYLE", TableKind::Style},
                                                      {"$DIMTXSTY", TableKind::Style},
                                                      {"$DIMSTYLE", TableKind::Dimstyle},
                                                      {"$DIMBLK", TableKind::BlockRecord},
                                                      {"$DIMBLK1", TableKind::BlockRecord},
                                                      {"$DIMBLK2", TableKind::BlockRecord},
                                                      {"$DIMLDRBLK", TableKind::BlockRecord},
                                                      {"$UCSNAME", TableKind::Ucs},
                                                      {"$PUCSNAME", TableKind::Ucs}}};

// The objects of the drawing's layer states: the xrecords of the layer table's
// "ACAD_LAYERSTATES" dictionary.
std::unordered_set<const AcDbStub*> layerStateObjects(DatabaseImpl& database) {
  // Any missing step on the way returns this set empty, and then no object is treated as a layer
  // state. Stub addresses are the keys, which the walks look up with &stub.
  std::unordered_set<const AcDbStub*> states;
  AcDbObjectId layers = database.table(TableKind::Layer);
  if (layers.isNull() || !database.materialize(layers.stub())) return states;
  AcDbObjectId extension = layers.stub()->object->extensionDictionary();
  if (extension.isNull()) return states;
  AcDbObjectId stateDictionary = database.dictionaryEntry(extension, L"ACAD_LAYERSTATES");
  AcDbDictionary* dictionary = nullptr;
  if (stateDictionary.isNull() || acdbOpenObject(dictionary, stateDictionary, AcDb::kForRead) != Acad::eOk) return states;
  for (const auto& entry : dictionary->nwEntries()) states.insert(entry.id.stub());
  // Without this the reader count would stay raised, and a later open for write would answer
  // eWasOpenForRead.
  dictionary->close();
  return states;
}

// Calls visit(kind, group) for every name-reference group of a live object; visit may change
// the group's value.
template <class Visit>
void forEachNameGroup(DatabaseImpl& database, AcDbStub& stub, bool inLayerState, GroupList& groups, Visit&& visit) {
  const std::string& dxfName = database.dxfNameOf(&stub);
  // The visitor gets a reference into the list being walked, so it may change a value but must not
  // add or remove groups.
  for (Group& group : groups)
    if (auto kind = namedRecordTable(dxfName, stub.isEntity, inLayerState, group.code)) visit(*kind, group);
}

std::wstring folded(std::string_view storedName) { return foldCase(dxf::decodeValue(storedName)); }

template <class Visit>
void forEachNameGroupOf(DatabaseImpl& database, AcDbStub& stub, bool inLayerState, Visit&& visit) {
  // The object must already be materialized, which both callers check first.
  forEachNameGroup(database, stub, inLayerState, DatabaseImpl::classGroupsOf(*stub.object), visit);
  forEachNameGroup(database, stub, inLayerState, DatabaseImpl::xdataOf(*stub.object), visit);
}

}  // namespace

std::optional<TableKind> namedRecordTable(std::string_view dxfName, bool isEntity, bool inLayerState, int code) {
  // Tested before the object's type because xdata can sit on any object: a LAYER with code 1001
  // gives Appid, where the LAYER rule below would give nullopt.
  if (code == 1001) return TableKind::Appid;
  // These objects are not entities, so they must be answered before the isEntity test turns them
  // away.
  if (inLayerState || dxfName == "LAYER_FILTER") {
    if (code == 8) return TableKind::Layer;
    if (code == 6) return TableKind::Ltype;
    return std::nullopt;
  }
  if (dxfName == "LAYER") return code == 6 ? std::optional(TableKind::Ltype) : std::nullopt;
  if (!isEntity) return std::nullopt;
  switch (code) {
    case 8: return TableKind::Layer;
    case 6: return TableKind::Ltype;
    // From here the code alone is not enough: 7 names a style in a TEXT but nothing in an INSERT.
    // A DIMENSION answers to both 3 (Dimstyle) and 2 (BlockRecord).
    case 7:
      if (isOneOf(dxfName, {"TEXT", "MTEXT", "ATTDEF", "ATTRIB", "RTEXT", "ARCALIGNEDTEXT"})) return TableKind::Style;
      return std::nullopt;
    case 3:
      if (isOneOf(dxfName, {"DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION", "LEADER", "TOLERANCE"}))
        return TableKind::Dimstyle;
      return std::nullopt;
    case 2:
      if (isOneOf(dxfName, {"INSERT", "DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION"})) return TableKind::BlockRecord;
      return std::nullopt;
    default: return std::nullopt;
  }
}

bool RecordReferences::uses(TableKind kind, std::wstring_view name, std::uint64_t handle) const {
  // Either match is enough. A zero handle stands for none, leaving the name to decide; the set
  // holds folded names, so only the argument is folded here.
  return (handle != 0 && handles.count(handle) > 0) || names.count({kind, foldCase(name)}) > 0;
}

RecordReferences collectRecordReferences(DatabaseImpl& database) {
  RecordReferences references;
  const auto states = layerStateObjects(database);
  for (AcDbStub& stub : database.stubs) {
    if (stub.erased || !stub.handle || !database.materialize(&stub)) continue;
    AcDbObject& object = *stub.object;
    for (const Group& g : object.nwGroups()) {
      // Codes 5 and 105 carry an object's own handle, so counting them would make a record seem to
      // use itself. Code 330 is a soft pointer, as to an owner, and does not count as use.
      if (dxf::valueKind(g.code) != dxf::ValueKind::Handle || g.code == 5 || g.code == 105 || g.code == 330) continue;
      std::uint64_t handle = 0;
      if (dxf::parseHandle(g.value, handle)) references.handles.insert(handle);
    }
    auto note = [&](TableKind kind, Group& group) {
      if (!group.value.empty()) references.names.insert({kind, folded(group.value)});
    };
    forEachNameGroupOf(database, stub, states.count(&stub) > 0, note);
  }
  for (const HeaderName& name : kHeaderNames)
    if (const HeaderVar* variable = database.headerVar(name.variable))
      for (const Group& g : variable->groups)
        if (!g.value.empty()) references.names.insert({name.kind, folded(g.value)});
  return references;
}

void renameRecordReferences(DatabaseImpl& database, TableKind kind, std::wstring_view oldName,
                            std::wstring_view newName) {
  const std::wstring oldFolded = foldCase(oldName);
  const std::string newValue = dxf::encodeValue(std::wstring(newName));
  auto names = [&](TableKind groupKind, const Group& group) {
    // The kind must match because a layer and a style may share a name. Comparing stored text with
    // newValue skips groups already right, yet lets a change of case through: "Walls" to "WALLS"
    // folds alike but is still rewritten.
    return groupKind == kind && group.value != newValue && folded(group.value) == oldFolded;
  };
  const auto states = layerStateObjects(database);
  for (AcDbStub& stub : database.stubs) {
    // Erased objects are not skipped here, unlike in collectRecordReferences, so one restored
    // later carries the new name.
    if (!stub.handle || !database.materialize(&stub)) continue;
    const bool inLayerState = states.count(&stub) > 0;
    bool found = false;
    auto find = [&](TableKind groupKind, Group& group) { found = found || names(groupKind, group); };
    // This first pass only looks, so an object without the name gets no journal entry.
    forEachNameGroupOf(database, stub, inLayerState, find);
    if (!found) continue;
    // Snapshotted before the change, as an open for write would; an object open for write
    // already has its snapshot.
    database.journal.noteOpenForWrite(&stub);
    auto rename = [&](TableKind groupKind, Group& group) {
      if (names(groupKind, group)) group.value = newValue;
    };
    forEachNameGroupOf(database, stub, inLayerState, rename);
  }
  for (const HeaderName& name : kHeaderNames) {
    const HeaderVar* variable = database.headerVar(name.variable);
    if (name.kind != kind || variable == nullptr) continue;
    // The edit is made on a copy and handed to setHeaderVar only when a value changed.
    GroupList groups = variable->groups;
    bool changed = false;
    for (Group& g : groups)
      if (names(kind, g)) {
        g.value = newValue;
        changed = true;
      }
    if (changed) database.setHeaderVar(name.variable, std::move(groups));
  }
  database.noteModified();
}

bool isRecordInUse(DatabaseImpl& database, const AcDbObject& object) {
  const auto* record = AcDbSymbolTableRecord::cast(&object);
  if (record == nullptr) return false;
  const auto kind = tableKindOf(database, record->ownerId());
  // An owner that is no symbol table stops here before the costly walk. Otherwise each call
  // collects all references afresh, so checking many records repeats the full pass.
  return kind && collectRecordReferences(database).uses(*kind, record->name(), record->objectId().handle().value());
}

std::optional<TableKind> tableKindOf(const DatabaseImpl& database, AcDbObjectId owner) {
  // The enum value is the index into database.tables, so the two must keep the same order. The
  // null test keeps a null owner from matching a table slot that is itself null.
  for (int k = 0; k < static_cast<int>(TableKind::Count); ++k)
    if (!owner.isNull() && database.tables[k] == owner) return static_cast<TableKind>(k);
  return std::nullopt;
}

}  // namespace nw::cad
