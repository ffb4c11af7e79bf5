// Where a drawing names its symbol table records, and what keeps those names true.
//
// A drawing refers to most records by name rather than by handle: an entity's layer (8) and
// linetype (6), a text's style (7), a dimension's or leader's dimension style (3), a block
// reference's and a dimension's block (2), a layer's linetype (6), the layers and linetypes of
// layer states and layer filters, the application names of extended data (1001), and header
// variables ($CLAYER, $CELTYPE, $TEXTSTYLE, $DIMSTYLE, $DIMTXSTY, $DIMBLK …). Other references
// (a dimension style's text style and arrow blocks, a multileader's style and the header's
// current multileader style) are handles and follow a record by themselves.
//
// Promises:
// - renameRecordReferences makes every name reference to a record (compared without regard to
//   case) hold its new name, in live objects and in the header, each change journalled like
//   any other, so UNDO and a transaction's abort take it back with the rename. A record is thus
//   renamed everywhere it is used, in memory and in the saved file.
// - AcDbSymbolTableRecord::setName calls renameRecordReferences for a record of a drawing, and
//   AcDbObject::erase refuses (eCannotBeErasedByCaller) to erase a record isRecordInUse.
// - collectRecordReferences lists what live objects and the header refer to, by name and by
//   handle; purge and the refusal to erase a record still in use read it.
// Every object of the drawing is read (made from its tags) by these walks.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/cad/dbimpl.h"

namespace nw::cad {

// The table whose record a group names, when the group is a name reference. `dxfName` is the
// object's DXF name; `inLayerState` is true for the objects of layer states and filters.
std::optional<TableKind> namedRecordTable(std::string_view dxfName, bool isEntity, bool inLayerState, int code);

struct RecordReferences {
  std::set<std::pair<TableKind, std::wstring>> names;  // names folded to one case
  std::set<std::uint64_t> handles;
  // True when the record of that table, name and handle is referred to.
  bool uses(TableKind kind, std::wstring_view name, std::uint64_t handle) const;
};

// What the live (not erased) objects and the header refer to.
RecordReferences collectRecordReferences(DatabaseImpl& database);

// Every name reference to (kind, oldName) becomes newName.
void renameRecordReferences(DatabaseImpl& database, TableKind kind, std::wstring_view oldName,
                            std::wstring_view newName);

// True for a symbol table record that a live object or the header refers to, by name or handle.
bool isRecordInUse(DatabaseImpl& database, const AcDbObject& object);

// The table a record's owner is; nullopt when the owner is not one of the symbol tables.
std::optional<TableKind> tableKindOf(const DatabaseImpl& database, AcDbObjectId owner);

}  // namespace nw::cad
