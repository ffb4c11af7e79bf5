#include "autocad/standards/fixsettings.h"

#include <vector>

#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/commands.h"
#include "autocad/standards/dwgreaders.h"
#include "autocad/standards/ensureindrawing.h"
#include "autocad/standards/settingswalk.h"
#include "autocad/standards/standardlayervalues.h"
#include "autocad/standards/standardsmessages.h"
#include "platform/cad/dbdict.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"

namespace {

constexpr const wchar_t* kNoDrawing = L"Invalid database pointer.\r\n";

// What one fix run did: the entries it changed and the entries it could not write.
class FixTally {
 public:
  void changed() { ++fixed_; }
  // `why`, when given, follows the name after a colon.
  void failed(const wchar_t* kind, const CString& name, const wchar_t* why = nullptr) {
    CString line;
    line.Format(L"Could not fix %s %s%s%s.\r\n", kind, name.GetString(), why ? L": " : L"", why ? why : L"");
    failures_ += line;
  }
  // A style whose arrowhead block is neither in the drawing nor to be had is left as it is: written
  // with the default arrowhead, it would still be faulty.
  void lacksArrowhead(const wchar_t* kind, const CString& name) {
    failed(kind, name, L"an arrowhead block it names is neither in the drawing nor in the drawings the standard was "
                       L"memorised from");
  }
  // True when every entry was written; the count is stored either way, since the changes that were
  // made stay in the drawing.
  bool finish(int* fixedCount) const {
    if (fixedCount) *fixedCount = fixed_;
    if (failures_.IsEmpty()) return true;
    NcadGfxSetLastError(failures_);
    return false;
  }

 private:
  int fixed_ = 0;
  CString failures_;
};

struct LayerFixOutcome {
  bool changed = false;
  bool failed = false;
  CString why;  // the first value refused, when one was refused for a reason
};

// Gives a layer open for write the standard's colour, lineweight, linetype, flags and description.
// `translated` holds the standard in AutoCAD values, `standard` as stored (the linetype standard is
// searched under the stored line style). A new description is a fix like any other. A lineweight "by
// default" is replaced by the standard's explicit one even where the verification accepts it, so
// the fixed layer no longer depends on LWDEFAULT.
LayerFixOutcome applyStandardLayer(AcDbDatabase* database, AcDbLayerTableRecord& layer, const LayerRecord& standard,
                                   const LayerRecord& translated, const CString& featureTable) {
  LayerFixOutcome outcome;
  auto apply = [&](Acad::ErrorStatus status) {
    if (status == Acad::eOk)
      outcome.changed = true;
    else
      outcome.failed = true;
  };
  // A value no layer can hold is refused by the layer, which keeps its own.
  auto refused = [&](const wchar_t* what, int value) {
    outcome.failed = true;
    if (outcome.why.IsEmpty()) outcome.why.Format(L"the standard's %s %d is no %s a layer can hold", what, value, what);
  };
  if (layer.color().colorIndex() != translated.Color) {
    AcCmColor color;
    const Acad::ErrorStatus status = color.setColorIndex(static_cast<Adesk::UInt16>(translated.Color)) == Acad::eOk
                                         ? layer.setColor(color)
                                         : Acad::eInvalidInput;
    if (status == Acad::eInvalidInput)
      refused(L"colour", translated.Color);
    else
      apply(status);
  }
  if (static_cast<int>(layer.lineWeight()) != translated.Lineweight) {
    const Acad::ErrorStatus status = layer.setLineWeight(static_cast<AcDb::LineWeight>(translated.Lineweight));
    if (status == Acad::eInvalidInput)
      refused(L"lineweight", translated.Lineweight);
    else
      apply(status);
  }
  if (AcadGfxGetLinetypeName(database, layer.linetypeObjectId()).CompareNoCase(translated.Linetype) != 0) {
    const AcDbObjectId linetype = StandardLayerLinetype(database, standard, featureTable, &GlobalCommands);
    if (!linetype.isNull() && linetype != layer.linetypeObjectId()) apply(layer.setLinetypeObjectId(linetype));
  }
  auto setFlag = [&](int bit, bool actual, Acad::ErrorStatus (AcDbLayerTableRecord::*set)(bool)) {
    const bool expected = (translated.Flags & bit) != 0;
    if (actual != expected) apply((layer.*set)(expected));
  };
  setFlag(kLayerFrozen, layer.isFrozen(), &AcDbLayerTableRecord::setIsFrozen);
  setFlag(kLayerLocked, layer.isLocked(), &AcDbLayerTableRecord::setIsLocked);
  setFlag(kLayerOff, layer.isOff(), &AcDbLayerTableRecord::setIsOff);
  setFlag(kLayerPlottable, layer.isPlottable(), &AcDbLayerTableRecord::setIsPlottable);
  // Compared as the verification compares it: a description that differs only in case is no
  // fault, so it keeps the user's spelling and counts as no fix.
  if (translated.Description.CompareNoCase(CString(layer.description().c_str())) != 0)
    apply(layer.setDescription(translated.Description));
  return outcome;
}

bool canOpenLinetypeTable(AcDbDatabase* database) {
  acadgfx::Opened<AcDbLinetypeTable> linetypes;
  return database->getLinetypeTable(linetypes.out(), AcDb::kForRead) == Acad::eOk;
}

// The shared scheme of the text and dimension style fixes: every drawing style whose name the
// standard holds (FindNamed) and from which the standard differs gets the standard's values,
// written by write(record, style, feature table, tally); write gives false when it left the style
// as it was (it has told the tally why).
template <typename Table, typename TableRecord, typename Record, typename Store, typename Write>
bool fixStyleTable(AcDbDatabase* database, const CStringList& featureTables, int* fixedCount, const wchar_t* kind,
                   const wchar_t* tableMessage, Write write) {
  acadgfx::Opened<Table> table;
  if (database->getSymbolTable(table.out(), AcDb::kForRead) != Acad::eOk) {
    NcadGfxSetLastError(tableMessage);
    return false;
  }
  FixTally tally;
  ForEachBoundStore<Store>(featureTables, [&](Store& store) {
    // Taken while the store is bound: loading the standard unbinds it.
    const CString featureTable = store.standardTable().featureTable();
    const std::shared_ptr<const std::map<CString, Record>> standards = LoadStandard<Record>(store);
    const std::map<CString, Record>& standard = *standards;
    for (AcDbObjectId id : table->nwRecordIds()) {
      acadgfx::Opened<TableRecord> style;
      if (style.open(id, AcDb::kForRead) != Acad::eOk) continue;
      Record drawn;
      drawn.FromDwg(*style.get());
      const auto found = FindNamed(standard, drawn.NAME);
      if (found == standard.end() || !found->second.Differs(drawn)) continue;
      if (style->upgradeOpen() != Acad::eOk) {
        tally.failed(kind, drawn.NAME);
        continue;
      }
      // The style takes the standard's settings under its own spelling of the name.
      Record fixed = found->second;
      fixed.NAME = drawn.NAME;
      if (write(fixed, *style.get(), featureTable, tally)) tally.changed();
    }
  });
  return tally.finish(fixedCount);
}

}  // namespace

bool NcadGfxFixLayersInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, int* fixedCount) {
  NcadGfxSetLastError(CString());
  try {
    if (!database) {
      NcadGfxSetLastError(kNoDrawing);
      return false;
    }
    acadgfx::Opened<AcDbLayerTable> table;
    if (database->getLayerTable(table.out(), AcDb::kForRead) != Acad::eOk || !canOpenLinetypeTable(database)) {
      NcadGfxSetLastError(L"Can not open dwg layer or linetype table.\r\n");
      return false;
    }
    FixTally tally;
    for (const CString& featureTable : StringListToVector(featureTables)) {
      LayerTableDb store;
      if (!BindStore(store, featureTable)) continue;
      std::unique_ptr<layerTableDbIterator> records = layerTableDbIterator::Create(store);
      for (records->Start(); !records->IsDone(); records->Next()) {
        LayerRecord standard;
        records->GetRecord(standard);
        LayerRecord translated = standard;
        TranslateLayerRecord(translated);
        AcDbObjectId id;
        if (table->getAt(translated.Layer, id) != Acad::eOk) continue;
        acadgfx::Opened<AcDbLayerTableRecord> layer;
        if (layer.open(id, AcDb::kForWrite) != Acad::eOk) {
          tally.failed(L"layer", translated.Layer);
          continue;
        }
        const LayerFixOutcome outcome = applyStandardLayer(database, *layer.get(), standard, translated, featureTable);
        // A layer left with a value of its own is still faulty, so it is not counted fixed.
        if (outcome.failed)
          tally.failed(L"layer", translated.Layer, outcome.why.IsEmpty() ? nullptr : outcome.why.GetString());
        else if (outcome.changed)
          tally.changed();
      }
    }
    return tally.finish(fixedCount);
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxFixLayersInRespectToDb.");
    return false;
  }
}

bool NcadGfxFixLinetypesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, int* fixedCount) {
  NcadGfxSetLastError(CString());
  try {
    if (!database) {
      NcadGfxSetLastError(kNoDrawing);
      return false;
    }
    acadgfx::Opened<AcDbLinetypeTable> table;
    if (database->getLinetypeTable(table.out(), AcDb::kForRead) != Acad::eOk) {
      NcadGfxSetLastError(L"Can not open linetype table.\r\n");
      return false;
    }
    FixTally tally;
    ForEachBoundStore<LinetypeTableDb>(featureTables, [&](LinetypeTableDb& store) {
      ForEachStandardLinetype(store,
                              [&](const CString& translated, const CString& description, const CString& definition) {
                                AcDbObjectId id;
                                if (table->getAt(translated, id) != Acad::eOk) return;
                                acadgfx::Opened<AcDbLinetypeTableRecord> linetype;
                                if (linetype.open(id, AcDb::kForWrite) != Acad::eOk) {
                                  tally.failed(L"linetype", translated);
                                  return;
                                }
                                bool changed = false;
                                if (CString(linetype->comments().c_str()) != description) {
                                  if (linetype->setComments(description) == Acad::eOk)
                                    changed = true;
                                  else
                                    tally.failed(L"linetype", translated);
                                }
                                if (LinetypeRecord::WriteDefinition(*linetype.get(), database) != definition) {
                                  LinetypeRecord::ApplyDefinition(*linetype.get(), definition, database);
                                  changed = true;
                                }
                                if (changed) tally.changed();
                              });
    });
    return tally.finish(fixedCount);
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxFixLinetypesInRespectToDb.");
    return false;
  }
}

bool NcadGfxFixTxtStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, int* fixedCount) {
  NcadGfxSetLastError(CString());
  if (!database) {
    NcadGfxSetLastError(kNoDrawing);
    return false;
  }
  try {
    return fixStyleTable<AcDbTextStyleTable, AcDbTextStyleTableRecord, AcadTextStyleInfo, TextStyleTableDbImpl>(
        database, featureTables, fixedCount, L"text style", L"Can not open dwg txt style table.\r\n",
        [](const AcadTextStyleInfo& standard, AcDbTextStyleTableRecord& style, const CString&, FixTally& tally) {
          CString refused;
          if (standard.ToDwg(style, &refused)) return true;
          // The style keeps that value of its own, so it is still faulty and not counted fixed.
          tally.failed(L"text style", standard.NAME,
                       (L"the standard's " + refused + L" is no value a text style can hold").GetString());
          return false;
        });
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxFixTxtStylesInRespectToDb.");
    return false;
  }
}

bool NcadGfxFixDimStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, int* fixedCount) {
  NcadGfxSetLastError(CString());
  if (!database) {
    NcadGfxSetLastError(kNoDrawing);
    return false;
  }
  try {
    return fixStyleTable<AcDbDimStyleTable, AcDbDimStyleTableRecord, DimStyleRecord, CDimStyleTableDbImpl>(
        database, featureTables, fixedCount, L"dimension style", L"Can not open dimension style table.\r\n",
        [database](const DimStyleRecord& standard, AcDbDimStyleTableRecord& style, const CString& featureTable,
                   FixTally& tally) {
          // What the style names comes first, from the same standard: a text style or linetype
          // that is not there would leave the style on "Standard" or on none, still faulty.
          if (!EnsureDimStyleArrowheadsIn(database, standard, featureTable)) {
            tally.lacksArrowhead(L"dimension style", standard.NAME);
            return false;
          }
          EnsureDimStyleReferencesIn(database, standard, featureTable);
          standard.ToDwg(style, nullptr);
          return true;
        });
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxFixDimStylesInRespectToDb.");
    return false;
  }
}

bool NcadGfxFixMleaderStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, int* fixedCount) {
  NcadGfxSetLastError(CString());
  if (!database) {
    NcadGfxSetLastError(kNoDrawing);
    return false;
  }
  if (HoldsNoMLeaderStyleDictionary(database)) {
    if (fixedCount) *fixedCount = 0;
    return true;
  }
  try {
    acadgfx::DocumentLock lock(database);
    if (!lock.granted()) {
      NcadGfxSetLastError(L"Can not lock the document.\r\n");
      return false;
    }
    std::map<CString, MLeaderStyleRecord> drawn;
    if (!NcadGfxReadDwgMLeaderStyles(database, drawn, nullptr)) return false;
    acadgfx::Opened<AcDbDictionary> dictionary;
    if (dictionary.open(database->mleaderStyleDictionaryId(), AcDb::kForWrite) != Acad::eOk) {
      NcadGfxSetLastError(L"Can not open mleader style dictionary.\r\n");
      return false;
    }
    FixTally tally;
    ForEachBoundStore<CMLeaderStyleTableDbImpl>(featureTables, [&](CMLeaderStyleTableDbImpl& store) {
      // Taken while the store is bound: loading the standard unbinds it.
      const CString featureTable = store.standardTable().featureTable();
      const std::shared_ptr<const std::map<CString, MLeaderStyleRecord>> standards =
          LoadStandard<MLeaderStyleRecord>(store);
      for (const auto& [name, standard] : *standards) {
        const auto found = FindNamed(drawn, name);
        if (found == drawn.end() || !found->second.Differs(standard)) continue;
        const CString& drawnName = found->first;
        acadgfx::Opened<AcDbMLeaderStyle> style;
        AcDbObjectId id;
        if (dictionary->getAt(drawnName, id) != Acad::eOk || style.open(id, AcDb::kForWrite) != Acad::eOk) {
          tally.failed(L"multileader style", drawnName);
          continue;
        }
        // Its arrowhead, text style and leader linetype first, as for a dimension style.
        if (!EnsureArrowheadBlockIn(database, standard.ARROWSYMBOLID, featureTable)) {
          tally.lacksArrowhead(L"multileader style", drawnName);
          continue;
        }
        if (!standard.GetTextStyle().IsEmpty()) EnsureTextStyleIn(database, standard.GetTextStyle(), featureTable);
        if (!standard.GetLeaderLinetype().IsEmpty())
          EnsureLinetypeIn(database, standard.GetLeaderLinetype(), featureTable, nullptr);
        // Its content block too: the comparison passes it over, but the style is written naming it.
        EnsureArrowheadBlockIn(database, standard.BLOCKID, featureTable);
        MLeaderStyleRecord fixed = standard;
        fixed.NAME = drawnName;
        fixed.ToDwg(*style.get(), nullptr);
        tally.changed();
      }
    });
    return tally.finish(fixedCount);
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxFixMleaderStylesInRespectToDb.");
    return false;
  }
}

bool RemapDwgLayer(AcDbDatabase* database, AcDbLayerTableRecord* layer, const CString& standardName,
                   const CString& featureTable) {
  try {
    if (!database || !canOpenLinetypeTable(database)) {
      ReportStandardsMessage(L"Can not open linetype table !!!");
      return false;
    }
    if (!layer) return false;
    LayerTableDb store;
    LayerRecord standard;
    if (!BindStore(store, featureTable) || !store.Find(standardName, standard)) return false;
    LayerRecord translated = standard;
    TranslateLayerRecord(translated);
    // A layer that cannot take the standard name keeps its own style: restyling it would give a
    // wrong layer the standard's look.
    if (layer->setName(translated.Layer) != Acad::eOk) return false;
    applyStandardLayer(database, *layer, standard, translated, featureTable);
    return true;
  } catch (...) {
    return false;
  }
}
