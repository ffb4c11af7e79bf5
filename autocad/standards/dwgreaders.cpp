/*
 * Reads a drawing's symbol tables and its multileader style dictionary into maps of standard
 * records. The symbol table readers share readTable, which opens the table, walks it and calls a
 * lambda with each record it can open; the lambda converts the record and usually passes it to
 * store. Multileader styles live in a dictionary, so their reader has its own loop but the same
 * error reporting and the same store step. The maps are filled in addition to what they already
 * hold, so a caller wanting just this drawing's entries passes empty ones.
 */
#include "autocad/standards/dwgreaders.h"

#include "autocad/common/acadgfxsupport.h"
#include "autocad/standards/standardsmessages.h"
#include "platform/cad/dbdict.h"

namespace {

// The error texts for one kind of table: the first for a table that does not open, the second for
// an iterator that cannot be made.
struct TableMessages {
  const wchar_t* table;
  const wchar_t* iterator;
};

constexpr TableMessages kLayerMessages{L"Can not open dwg layer table.\r\n", L"Can not open dwg layer table iterator.\r\n"};
constexpr TableMessages kLinetypeMessages{L"Can not open linetype table.\r\n", L"Can not open linetype table iterator.\r\n"};
constexpr TableMessages kTextStyleMessages{L"Can not open dwg txt style table.\r\n",
                                           L"Can not open dwg txt style table iterator.\r\n"};
constexpr TableMessages kDimStyleMessages{L"Can not open  dimension style table.\r\n",
                                          L"Can not open dimension style table iterator.\r\n"};

// Walks the records of one symbol table, handing each opened record with its id and name to
// `take`. The scheme every reader shares.
template <typename Table, typename Record, typename Take>
int readTable(AcDbDatabase* database, const TableMessages& messages, Take take) {
  NcadGfxSetLastError(CString());
  acadgfx::Opened<Table> table;
  // The type of the output pointer tells getSymbolTable which table to fetch, so Table must match
  // the record type and the messages passed along.
  if (!database || database->getSymbolTable(table.out(), AcDb::kForRead) != Acad::eOk) {
    NcadGfxSetLastError(messages.table);
    return 0;
  }
  std::unique_ptr<AcDbSymbolTableIterator> iterator = table->newIterator(true);
  if (!iterator) {
    NcadGfxSetLastError(messages.iterator);
    return 0;
  }
  for (; !iterator->done(); iterator->step()) {
    Record* opened = nullptr;
    if (iterator->getRecord(opened, AcDb::kForRead) != Acad::eOk) continue;
    // Opened takes over the raw pointer and closes the record at the end of the pass. The
    // reference handed to take is therefore valid during the call alone, and take must copy what
    // it keeps.
    acadgfx::Opened<Record> record(opened);
    take(*record.get(), record->objectId(), CString(record->name()));
  }
  return 1;
}

template <typename Value>
void store(std::map<CString, Value>& map, DwgIdNames* ids, const CString& name, AcDbObjectId id, const Value& value) {
  // A record without a name gets no entry in the map, yet its id is still noted below with the
  // empty name. The id map can thus hold more entries than the record map.
  if (!name.IsEmpty()) map[name] = value;
  if (ids) (*ids)[id] = name;
}

}  // namespace

int NcadGfxReadDwgLayers(AcDbDatabase* database, std::map<CString, LayerRecord>& layers, DwgIdNames* ids) {
  return readTable<AcDbLayerTable, AcDbLayerTableRecord>(
      database, kLayerMessages, [&](const AcDbLayerTableRecord& layer, AcDbObjectId id, const CString& name) {
        LayerRecord record;
        record.FromDwg(layer, database);
        // The key is the name held by the converted record, not the name argument that readTable
        // supplies. The linetype, text style and dimension style readers do the same.
        store(layers, ids, record.Layer, id, record);
      });
}

int NcadGfxReadDwgLinetypes(AcDbDatabase* database, std::map<CString, LinetypeRecord>& linetypes, DwgIdNames* ids) {
  return readTable<AcDbLinetypeTable, AcDbLinetypeTableRecord>(
      database, kLinetypeMessages, [&](const AcDbLinetypeTableRecord& linetype, AcDbObjectId id, const CString& name) {
        LinetypeRecord record;
        record.FromDwg(linetype);
        store(linetypes, ids, record.name, id, record);
      });
}

// Maps names to ids without converting the records, for callers that need to refer to a linetype
// rather than compare it. Here the key is the name from readTable.
int NcadGfxReadDwgLinetypeIds(AcDbDatabase* database, std::map<CString, AcDbObjectId>& linetypes) {
  return readTable<AcDbLinetypeTable, AcDbLinetypeTableRecord>(
      database, kLinetypeMessages, [&](const AcDbLinetypeTableRecord&, AcDbObjectId id, const CString& name) {
        if (!name.IsEmpty()) linetypes[name] = id;
      });
}

int NcadGfxReadDwgTextStyles(AcDbDatabase* database, std::map<CString, AcadTextStyleInfo>& styles, DwgIdNames* ids) {
  return readTable<AcDbTextStyleTable, AcDbTextStyleTableRecord>(
      database, kTextStyleMessages, [&](const AcDbTextStyleTableRecord& style, AcDbObjectId id, const CString& name) {
        AcadTextStyleInfo record(style);
        store(styles, ids, record.NAME, id, record);
      });
}

int NcadGfxReadDwgDimStyles(AcDbDatabase* database, std::map<CString, DimStyleRecord>& styles, DwgIdNames* ids) {
  return readTable<AcDbDimStyleTable, AcDbDimStyleTableRecord>(
      database, kDimStyleMessages, [&](const AcDbDimStyleTableRecord& style, AcDbObjectId id, const CString& name) {
        DimStyleRecord record;
        record.FromDwg(style);
        store(styles, ids, record.NAME, id, record);
      });
}

// NcadGfxReadDwgMLeaderStyles returns 0 for such a drawing, as it does after a real failure to
// open the dictionary. This test tells the two apart. A null database gives false, since nothing
// is known about it.
bool HoldsNoMLeaderStyleDictionary(AcDbDatabase* database) {
  return database != nullptr && database->mleaderStyleDictionaryId().isNull();
}

int NcadGfxReadDwgMLeaderStyles(AcDbDatabase* database, std::map<CString, MLeaderStyleRecord>& styles, DwgIdNames* ids) {
  NcadGfxSetLastError(CString());
  if (!database) {
    NcadGfxSetLastError(L"Invalid database pointer.\r\n");
    return 0;
  }
  acadgfx::Opened<AcDbDictionary> dictionary;
  if (dictionary.open(database->mleaderStyleDictionaryId(), AcDb::kForRead) != Acad::eOk) {
    NcadGfxSetLastError(L"Can not open mleader style dictionary.\r\n");
    return 0;
  }
  for (const AcDbDictionaryIterator::Entry& entry : dictionary->nwEntries()) {
    acadgfx::Opened<AcDbMLeaderStyle> style;
    if (style.open(entry.id, AcDb::kForRead) != Acad::eOk) continue;
    MLeaderStyleRecord record;
    record.FromDwg(*style.get());
    // The key is the style's NAME from the record, not the key of the dictionary entry.
    store(styles, ids, record.NAME, entry.id, record);
  }
  return 1;
}
