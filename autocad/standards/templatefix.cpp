#include "autocad/standards/templatefix.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <set>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/standards/dwgreaders.h"
#include "autocad/standards/oldtemplates.h"
#include "autocad/standards/recorddwg.h"
#include "autocad/standards/standardsmessages.h"
#include "platform/cad/dbdict.h"

namespace {

struct FixMessages {
  const wchar_t* current;
  const wchar_t* templateDrawing;
  const wchar_t* tableForWrite;  // null: none
  const wchar_t* entryFailed = nullptr;  // null: failed entries leave no text
};

// Adds `name` and the template's other spellings of it to `clashing`; false when it has none.
template <typename Record>
bool addCaseTwins(const std::map<CString, Record>& templateEntries, const CString& name, std::set<CString>& clashing) {
  bool found = false;
  for (const auto& [other, record] : templateEntries)
    if (other != name && other.CompareNoCase(name) == 0) {
      clashing.insert(other);
      found = true;
    }
  if (found) clashing.insert(name);
  return found;
}

CString clashMessage(const std::set<CString>& clashing) {
  CString names;
  for (const CString& name : clashing) names += (names.IsEmpty() ? L"" : L", ") + name;
  return L"The template holds names that differ only in case: " + names + L".\r\n";
}

constexpr const wchar_t* kCannotLock = L"Can not lock current dwg file.\r\n";

// Writes the template's record into the table's entry of that name (an existing one found
// without case is overwritten, else a new one is added). False when the entry could not be
// opened or added.
template <typename TableRecord, typename Table, typename Fill>
bool writeRecord(Table& table, const CString& name, Fill fill) {
  AcDbObjectId id;
  if (table.getAt(name, id) == Acad::eOk) {
    acadgfx::Opened<TableRecord> existing;
    if (existing.open(id, AcDb::kForWrite) != Acad::eOk) return false;
    return fill(*existing.get());
  }
  auto created = std::make_unique<TableRecord>();
  if (!fill(*created)) return false;
  if (table.add(id, created.get()) != Acad::eOk) return false;
  created.release()->close();
  return true;
}

// The shared frame of the symbol-table kinds: read both sides, lock, open the table for write,
// then `each(table, name, templateRecord)` for every name the template holds once; a name the
// template also holds in another case is not written and counts as failed, its spellings named
// in the last error. The number of entries that failed, or -1 when a whole step failed (the
// last error then says which). Layers and dimension styles keep what an old template lacks as
// the drawing has it.
template <typename Record, typename Table, typename ReadCurrent, typename ReadTemplate, typename OpenTable,
          typename Each>
int fixEntries(AcDbDatabase* current, AcDbDatabase* templateDrawing, const std::vector<CString>& names,
               const FixMessages& messages, ReadCurrent readCurrent, ReadTemplate readTemplate, OpenTable openTable,
               Each each) {
  NcadGfxSetLastError(CString());
  std::map<CString, Record> currentEntries;
  if (!readCurrent(current, currentEntries)) {
    NcadGfxSetLastError(messages.current);
    return -1;
  }
  std::map<CString, Record> templateEntries;
  if (!readTemplate(templateDrawing, templateEntries)) {
    NcadGfxSetLastError(messages.templateDrawing);
    return -1;
  }
  KeepWhatAnOldTemplateLacks(templateDrawing, currentEntries, templateEntries);
  acadgfx::DocumentLock lock(current);
  if (!lock.granted()) {
    NcadGfxSetLastError(kCannotLock);
    return -1;
  }
  acadgfx::Opened<Table> table;
  if (!openTable(current, table)) {
    if (messages.tableForWrite) NcadGfxSetLastError(messages.tableForWrite);
    return -1;
  }
  int notWritten = 0, clashed = 0;
  std::set<CString> clashing;
  for (const CString& name : names) {
    const auto found = templateEntries.find(name);
    if (found == templateEntries.end()) continue;
    // The drawing holds one entry for all spellings: which definition is meant cannot be told.
    if (addCaseTwins(templateEntries, name, clashing))
      ++clashed;
    else if (!each(*table.get(), name, found->second))
      ++notWritten;
  }
  // Set after the loop: the dependency calls inside it clear the last error.
  NcadGfxSetLastError(CString(notWritten > 0 && messages.entryFailed ? messages.entryFailed : L"") +
                      (clashing.empty() ? CString() : clashMessage(clashing)));
  return notWritten + clashed;
}

template <typename Record>
auto readerOf(int (*read)(AcDbDatabase*, std::map<CString, Record>&, DwgIdNames*)) {
  return [read](AcDbDatabase* database, std::map<CString, Record>& entries) {
    return read(database, entries, nullptr) != 0;
  };
}

bool hasLinetype(AcDbDatabase* database, const CString& name) {
  acadgfx::Opened<AcDbLinetypeTable> table;
  return database->getLinetypeTable(table.out(), AcDb::kForRead) == Acad::eOk && table->has(name);
}

int resultOf(int failed) { return failed == 0 ? 1 : 0; }

// The blocks a style names (arrowheads, a multileader's content) come along from the template
// when the drawing lacks them; built-in arrowheads the template lacks too are made as the style
// is written. "." and "" name none.
void bringBlocksAlong(AcDbDatabase* current, AcDbDatabase* templateDrawing, std::initializer_list<CString> blocks) {
  for (const CString& block : blocks)
    if (block != L"." && !block.IsEmpty() && BlockIdByName(current, block).isNull())
      AcadGfxCloneBlock(templateDrawing, block, current);
}

}  // namespace

int NcadGfxSyncLinetypesFromTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing, std::vector<CString> names) {
  try {
    // Only the current drawing's names matter; its records are not compared.
    auto readCurrent = [](AcDbDatabase* database, std::map<CString, LinetypeRecord>& entries) {
      std::map<CString, AcDbObjectId> ids;
      if (!NcadGfxReadDwgLinetypeIds(database, ids)) return false;
      for (const auto& [name, id] : ids) entries[name].name = name;
      return true;
    };
    const int failed = fixEntries<LinetypeRecord, AcDbLinetypeTable>(
        current, templateDrawing, names,
        {L"Can not get current dwg linetype table ids.\r\n", L"Can not get template dwg linetype definitions.\r\n",
         L"Can not open current dwg linetype table for write.\r\n"},
        readCurrent, readerOf(&NcadGfxReadDwgLinetypes),
        [](AcDbDatabase* database, acadgfx::Opened<AcDbLinetypeTable>& table) {
          return database->getLinetypeTable(table.out(), AcDb::kForWrite) == Acad::eOk;
        },
        [current, templateDrawing](AcDbLinetypeTable& table, const CString& name, const LinetypeRecord& record) {
          // The template's own pattern, not its definition text, which cannot hold every text.
          acadgfx::Opened<AcDbLinetypeTableRecord> source;
          if (source.open(AcadGfxGetLinetypeId(record.name, templateDrawing), AcDb::kForRead) != Acad::eOk)
            return false;
          return writeRecord<AcDbLinetypeTableRecord>(table, name, [&](AcDbLinetypeTableRecord& linetype) {
            if (linetype.isNewObject() && linetype.setName(record.name) != Acad::eOk) return false;
            linetype.setComments(record.description);
            // The shapes and texts of the pattern need their styles in the drawing written to.
            LinetypeRecord::CopyPattern(linetype, *source.get(), current);
            return true;
          });
        });
    return failed < 0 ? 0 : resultOf(failed);
  } catch (...) {
    return 0;
  }
}

int NcadGfxSyncLayersFromTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing, std::vector<CString> names) {
  try {
    CString lacking;
    const int failed = fixEntries<LayerRecord, AcDbLayerTable>(
        current, templateDrawing, names,
        {L"Can not get current dwg layers definitions.\r\n", L"Can not get template dwg layers definitions.\r\n",
         L"Can not open current dwg layer table for writing.\r\n"},
        readerOf(&NcadGfxReadDwgLayers), readerOf(&NcadGfxReadDwgLayers),
        [](AcDbDatabase* database, acadgfx::Opened<AcDbLayerTable>& table) {
          return database->getLayerTable(table.out(), AcDb::kForWrite) == Acad::eOk;
        },
        [current, templateDrawing, &lacking](AcDbLayerTable& table, const CString& name, const LayerRecord& record) {
          const CString linetype = record.GetLinetype();
          if (!linetype.IsEmpty() && !hasLinetype(current, linetype))
            NcadGfxSyncLinetypesFromTemplate(current, templateDrawing, {linetype});
          const bool written = writeRecord<AcDbLayerTableRecord>(
              table, name, [&](AcDbLayerTableRecord& layer) { return record.ToDwg(layer, current); });
          // A linetype the layer cannot be given (one the template names but does not hold reads
          // as none): the layer takes the rest and is not counted as brought in.
          if (!written || (!linetype.IsEmpty() && hasLinetype(current, linetype))) return written;
          lacking += linetype.IsEmpty() ? L"The template's layer " + name +
                                              L" names a linetype the template does not hold.\r\n"
                                        : L"The template's layer " + name + L" is on the linetype " + linetype +
                                              L", which could not be brought in.\r\n";
          return false;
        });
    if (!lacking.IsEmpty()) NcadGfxSetLastError(NcadGfxGetLastError() + lacking);
    return failed < 0 ? 0 : resultOf(failed);
  } catch (...) {
    return 0;
  }
}

int NcadGfxSyncTextStylesFromTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing, std::vector<CString> names) {
  try {
    const int failed = fixEntries<AcadTextStyleInfo, AcDbTextStyleTable>(
        current, templateDrawing, names,
        {L"Can not get current dwg txt style definitions.\r\n", L"Can not get template dwg txt style definitions.\r\n",
         L"Can not opent current dwg text table.\r\n", L"There were error during crete/fix text styles.\r\n"},
        readerOf(&NcadGfxReadDwgTextStyles), readerOf(&NcadGfxReadDwgTextStyles),
        [](AcDbDatabase* database, acadgfx::Opened<AcDbTextStyleTable>& table) {
          return database->getTextStyleTable(table.out(), AcDb::kForWrite) == Acad::eOk;
        },
        [](AcDbTextStyleTable& table, const CString& name, const AcadTextStyleInfo& record) {
          return writeRecord<AcDbTextStyleTableRecord>(
              table, name, [&](AcDbTextStyleTableRecord& style) { return record.ToDwg(style); });
        });
    return failed < 0 ? 0 : resultOf(failed);
  } catch (...) {
    return 0;
  }
}

int NcadGfxSyncDimStylesFromTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing, std::vector<CString> names) {
  try {
    const int failed = fixEntries<DimStyleRecord, AcDbDimStyleTable>(
        current, templateDrawing, names,
        {L"Can not get current dwg dim style definitions.\r\n", L"Can not get template dwg dim style definitions.\r\n",
         nullptr},
        readerOf(&NcadGfxReadDwgDimStyles), readerOf(&NcadGfxReadDwgDimStyles),
        [](AcDbDatabase* database, acadgfx::Opened<AcDbDimStyleTable>& table) {
          return database->getDimStyleTable(table.out(), AcDb::kForWrite) == Acad::eOk;
        },
        [current, templateDrawing](AcDbDimStyleTable& table, const CString& name, const DimStyleRecord& record) {
          NcadGfxSyncLinetypesFromTemplate(current, templateDrawing,
                                           {record.value(L"DIMLTYPE").text, record.value(L"DIMLTEX1").text,
                                            record.value(L"DIMLTEX2").text});
          NcadGfxSyncTextStylesFromTemplate(current, templateDrawing, {record.GetTextStyle()});
          bringBlocksAlong(current, templateDrawing,
                           {record.value(L"DIMBLK").text, record.value(L"DIMBLK1").text,
                            record.value(L"DIMBLK2").text, record.value(L"DIMLDRBLK").text});
          return writeRecord<AcDbDimStyleTableRecord>(table, name, [&](AcDbDimStyleTableRecord& style) {
            record.ToDwg(style, current);
            return true;
          });
        });
    return failed < 0 ? 0 : resultOf(failed);
  } catch (...) {
    return 0;
  }
}

int NcadGfxSyncMLeaderStylesFromTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                         std::vector<CString> names) {
  try {
    const int failed = fixEntries<MLeaderStyleRecord, AcDbDictionary>(
        current, templateDrawing, names,
        {L"Can not get current dwg mleader style definitions.\r\n",
         L"Can not get template dwg mleader style definitions.\r\n", L"Can not open mleader style dictionary.\r\n"},
        readerOf(&NcadGfxReadDwgMLeaderStyles), readerOf(&NcadGfxReadDwgMLeaderStyles),
        [](AcDbDatabase* database, acadgfx::Opened<AcDbDictionary>& dictionary) {
          return dictionary.open(database->mleaderStyleDictionaryId(), AcDb::kForWrite) == Acad::eOk;
        },
        [current, templateDrawing](AcDbDictionary& dictionary, const CString& name, const MLeaderStyleRecord& record) {
          NcadGfxSyncLinetypesFromTemplate(current, templateDrawing, {record.GetLeaderLinetype()});
          NcadGfxSyncTextStylesFromTemplate(current, templateDrawing, {record.GetTextStyle()});
          bringBlocksAlong(current, templateDrawing, {record.ARROWSYMBOLID, record.BLOCKID});
          AcDbObjectId id;
          if (dictionary.getAt(name, id) == Acad::eOk) {
            acadgfx::Opened<AcDbMLeaderStyle> existing;
            if (existing.open(id, AcDb::kForWrite) != Acad::eOk) return false;
            record.ToDwg(*existing.get(), current);
            return true;
          }
          auto created = std::make_unique<AcDbMLeaderStyle>();
          record.ToDwg(*created, current);
          if (dictionary.setAt(name, created.get(), id) != Acad::eOk) return false;
          created.release()->close();
          return true;
        });
    return failed < 0 ? 0 : resultOf(failed);
  } catch (...) {
    return 0;
  }
}
