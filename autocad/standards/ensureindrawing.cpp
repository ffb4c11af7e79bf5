/*
 * Makes sure that a named layer, linetype, text style, dimension style, multileader style or
 * arrowhead block exists in a drawing, adding it from the feature table's standard when it is
 * missing. The ensure functions look in the drawing first, so an item already there is left as it
 * is. Otherwise they lock the document, build a new record from the stored definition and add it,
 * after the items it refers to. Without a definition, layers ask the user, while linetypes and
 * styles are copied from one the drawing has and a message is reported.
 * InstallDrawingStandardsServices exposes these functions to other code as a set of callbacks.
 */
#include "autocad/standards/ensureindrawing.h"

#include <memory>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commands.h"
#include "autocad/standards/standardsmessages.h"
#include "platform/cad/dbarrowheads.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/edfindfile.h"
#include "platform/win/shellfolders.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"
#include "platform/win/pathresolve.h"

namespace {

AcDbDatabase* workingDrawing() { return acdbHostApplicationServices()->workingDatabase(); }

// A null pointer selects GlobalCommands, so callers without translations of their own can pass
// nullptr.
ICommands& commandsOr(ICommands* commands) { return commands ? *commands : GlobalCommands; }

// Compares without regard to case because the drawing does too: with "Walls" present, adding
// "WALLS" would be refused.
bool hasLayer(AcDbDatabase* drawing, const CString& name) {
  for (const auto& [id, layerName] : AcadGfxGetLayerList(drawing))
    if (layerName.CompareNoCase(name) == 0) return true;
  return false;
}

// Adds a new record to an open table; the record is closed when added and deleted otherwise.
template <typename Table, typename Record>
bool addRecord(Table& table, std::unique_ptr<Record> record) {
  AcDbObjectId id;
  // When the table refuses the record, the unique_ptr still owns it and deletes it.
  if (table.add(id, record.get()) != Acad::eOk) return false;
  // Once added, the record belongs to the database. Ownership must be released and the object
  // closed, since deleting it here would destroy an object the drawing still uses.
  record.release()->close();
  return true;
}

// A linetype named `name` with the comments and definition text, added to the drawing.
bool addLinetype(AcDbDatabase* drawing, const CString& name, const CString& comments, const CString& definition) {
  acadgfx::Opened<AcDbLinetypeTable> table;
  if (drawing->getLinetypeTable(table.out(), AcDb::kForWrite) != Acad::eOk) return false;
  auto linetype = std::make_unique<AcDbLinetypeTableRecord>();
  linetype->setName(name);
  linetype->setComments(comments);
  // The new record belongs to no database yet, so the drawing is passed along explicitly.
  LinetypeRecord::ApplyDefinition(*linetype, definition, drawing);
  return addRecord(*table.get(), std::move(linetype));
}

// A linetype named `name` copying the drawing's "Continuous".
bool addContinuousCopy(AcDbDatabase* drawing, const CString& name) {
  CString comments;
  CString definition;
  {
    acadgfx::Opened<AcDbLinetypeTableRecord> continuous;
    if (continuous.open(AcadGfxGetLinetypeId(L"Continuous", drawing), AcDb::kForRead) != Acad::eOk) return false;
    comments = CString(continuous->comments());
    definition = LinetypeRecord::WriteDefinition(*continuous.get(), drawing);
  }
  return addLinetype(drawing, name, comments, definition);
}

CString continuousMessage(const CString& linetype) {
  CString message;
  message.Format(L"Could not find a definition for the linetype %s, used continuous instead", linetype.GetString());
  return message;
}

// The linetype a new layer of the standard gets: the drawing's, else one made from the
// linetype standard, else "Continuous". Null when the linetype standard cannot be bound.
AcDbObjectId layerLinetype(AcDbDatabase* drawing, const LayerRecord& record, const CString& featureTableName,
                           ICommands& commands) {
  // Two names are in play. The record holds the line style name, under which the linetype store is
  // searched, and the translated name is what the drawing uses.
  const CString translated = commands.LineStyleToLinetype(record.Linetype);
  AcDbObjectId id = AcadGfxGetLinetypeId(translated, drawing);
  if (!id.isNull()) return id;
  LinetypeTableDb store;
  // Open of the linetype and layer stores returns 0 on success, while the stores for text,
  // dimension and multileader styles return true. The tests must not be swapped.
  if (store.Open(featureTableName) != 0) return AcDbObjectId();
  CString name = record.Linetype;
  CString description;
  CString definition;
  if (store.Find(name, description, definition) && addLinetype(drawing, translated, description, definition))
    return AcadGfxGetLinetypeId(translated, drawing);
  // Also reached when a definition was found but could not be added, so the message does not prove
  // that the standard lacks the linetype.
  ReportStandardsMessage(continuousMessage(translated));
  return AcadGfxGetLinetypeId(L"Continuous", drawing);
}

// With a null standard the layer gets its name and otherwise keeps AutoCAD's default properties.
bool addLayer(AcDbDatabase* drawing, const CString& layerName, const LayerRecord* standard,
              const CString& featureTableName, ICommands& commands) {
  auto layer = std::make_unique<AcDbLayerTableRecord>();
  if (layer->setName(layerName) != Acad::eOk) return false;
  if (standard) {
    AcCmColor color;
    // The translation functions take text, so the stored number is turned into a string first. The
    // line weight below goes the same way.
    color.setColorIndex(static_cast<Adesk::UInt16>(commands.ColorToColorIndex(CString(std::to_wstring(standard->Color)))));
    layer->setColor(color);
    layer->setLineWeight(
        static_cast<AcDb::LineWeight>(commands.WeightToLineWeight(CString(std::to_wstring(standard->Lineweight)))));
    // Bits of Flags: 1 frozen, 2 off, 4 locked, 8 plottable. Flags of 12 therefore give a locked,
    // plottable layer that is thawed and on.
    layer->setIsFrozen((standard->Flags & 1) != 0);
    layer->setIsLocked((standard->Flags & 4) != 0);
    layer->setIsOff((standard->Flags & 2) != 0);
    layer->setIsPlottable((standard->Flags & 8) != 0);
    // Resolved before the layer table is opened for write, because this step may itself add a
    // linetype to the drawing. A null result leaves the default linetype. The linetype stays in
    // the drawing even if adding the layer fails afterwards.
    const AcDbObjectId linetype = layerLinetype(drawing, *standard, featureTableName, commands);
    if (!linetype.isNull()) layer->setLinetypeObjectId(linetype);
  }
  acadgfx::Opened<AcDbLayerTable> table;
  if (drawing->getLayerTable(table.out(), AcDb::kForWrite) != Acad::eOk) return false;
  AcDbObjectId id;
  if (table->add(id, layer.get()) != Acad::eOk) return false;
  AcDbLayerTableRecord* added = layer.release();
  // The description is set once the layer is in the table, while the record is still open from
  // being added.
  if (standard) added->setDescription(standard->Description);
  added->close();
  return true;
}

bool hasTextStyle(AcDbDatabase* drawing, const CString& name) { return !AcadGfxGetTextStyleId(name, drawing).isNull(); }

bool addTextStyle(AcDbDatabase* drawing, const AcadTextStyleInfo& style) {
  acadgfx::Opened<AcDbTextStyleTable> table;
  if (drawing->getTextStyleTable(table.out(), AcDb::kForWrite) != Acad::eOk) return false;
  auto record = std::make_unique<AcDbTextStyleTableRecord>();
  style.ToDwg(*record);
  return addRecord(*table.get(), std::move(record));
}

// False also when the table does not open, so a false result does not prove that the style is
// missing.
bool hasDimStyle(AcDbDatabase* drawing, const CString& name) {
  acadgfx::Opened<AcDbDimStyleTable> table;
  return drawing->getDimStyleTable(table.out(), AcDb::kForRead) == Acad::eOk && table->has(name);
}

bool addDimStyle(AcDbDatabase* drawing, const DimStyleRecord& style) {
  auto record = std::make_unique<AcDbDimStyleTableRecord>();
  // Done before the table is opened for write: ToDwg looks up text styles, linetypes and arrowhead
  // blocks in the drawing and may create a block. The new record has no database, so the drawing
  // must be passed.
  style.ToDwg(*record, drawing);
  acadgfx::Opened<AcDbDimStyleTable> table;
  if (drawing->getDimStyleTable(table.out(), AcDb::kForWrite) != Acad::eOk) return false;
  return addRecord(*table.get(), std::move(record));
}

// The style a dimension style without definition copies: "Standard", else "ISO-25", else the
// first style of the table that opens.
bool readDimStyleTemplate(AcDbDatabase* drawing, DimStyleRecord& copy) {
  acadgfx::Opened<AcDbDimStyleTable> table;
  if (drawing->getDimStyleTable(table.out(), AcDb::kForRead) != Acad::eOk) return false;
  std::vector<AcDbObjectId> candidates;
  for (const wchar_t* name : {L"Standard", L"ISO-25"}) {
    AcDbObjectId id;
    if (table->getAt(name, id) == Acad::eOk) candidates.push_back(id);
  }
  const std::vector<AcDbObjectId> all = table->nwRecordIds();
  // Preferred styles come first, then the whole table. A table of A, ISO-25, B without "Standard"
  // gives ISO-25, A, ISO-25, B. The repetition does no harm, as a style tried twice is one that
  // did not open.
  candidates.insert(candidates.end(), all.begin(), all.end());
  for (AcDbObjectId id : candidates) {
    acadgfx::Opened<AcDbDimStyleTableRecord> style;
    if (style.open(id, AcDb::kForRead) != Acad::eOk) continue;
    copy.FromDwg(*style.get());
    return true;
  }
  return false;
}

// A new multileader style built from the record, stored in the drawing's style dictionary
// under the record's name; false (nothing stored) when the dictionary does not open for write
// or refuses the entry.
bool addMLeaderStyle(AcDbDatabase* drawing, const MLeaderStyleRecord& style) {
  auto created = std::make_unique<AcDbMLeaderStyle>();
  style.ToDwg(*created, drawing);
  acadgfx::Opened<AcDbDictionary> dictionary;
  if (dictionary.open(drawing->mleaderStyleDictionaryId(), AcDb::kForWrite) != Acad::eOk) return false;
  AcDbObjectId id;
  // If the dictionary refuses the entry, created still owns the style and deletes it. After
  // success the drawing owns it, hence the release and close below.
  if (dictionary->setAt(style.NAME, created.get(), id) != Acad::eOk) return false;
  created.release()->close();
  return true;
}

bool endsWithNoCase(const CString& text, const wchar_t* suffix) {
  const CString tail(suffix);
  // The length is compared first, so a text shorter than the suffix fails at once. "ARIAL.TTF"
  // ends with ".ttf" here.
  return text.GetLength() >= tail.GetLength() && text.Right(tail.GetLength()).CompareNoCase(tail) == 0;
}

}  // namespace

bool EnsureLayerInDrawing(const CString& layerName, int warn, const CString& featureTableName, ICommands* commands) {
  AcDbDatabase* drawing = workingDrawing();
  if (!drawing) return false;
  // An existing layer returns before the lock, the store and the question, so repeated calls for
  // the same layer do not disturb the user.
  if (hasLayer(drawing, layerName)) return true;
  acadgfx::DocumentLock lock(drawing);
  if (!lock.granted()) return false;
  LayerTableDb store;
  LayerRecord standard;
  // A store that does not open and a layer it does not know are treated alike: both lead to the
  // question below.
  const bool defined = store.Open(featureTableName) == 0 && store.Find(layerName, standard);
  bool added = false;
  if (defined) {
    added = addLayer(drawing, layerName, &standard, featureTableName, commandsOr(commands));
  } else {
    CString question;
    question.Format(L"Could not find a definition for the layer %s.\r\nPress Cancel and verify the correct template was "
                    L"used.\r\n(clicking OK will create the layer with default AutoCAD values, not recommended)",
                    layerName.GetString());
    if (!ConfirmStandardsMessage(question)) {
      // Lets the code that started the operation tell a refusal by the user from a failure. The
      // flag is set here and not cleared in this function, and a refusal gives no warning.
      LayerCreationCancelled = true;
      return false;
    }
    added = addLayer(drawing, layerName, nullptr, featureTableName, commandsOr(commands));
  }
  // warn governs just this message about a failed creation. The question about a missing
  // definition is asked regardless.
  if (!added && warn) {
    CString warning;
    warning.Format(L"WARNING: Couldn't create Layer '%s'.", layerName.GetString());
    ReportStandardsMessage(warning);
  }
  return added;
}

// The second parameter is accepted to match the layer function but has no effect: the message
// about a missing definition is reported either way.
bool EnsureLinetypeInDrawing(const CString& linetypeName, int, const CString& featureTableName, ICommands* commands) {
  return EnsureLinetypeIn(workingDrawing(), linetypeName, featureTableName, commands);
}

bool EnsureLinetypeIn(AcDbDatabase* drawing, const CString& linetypeName, const CString& featureTableName,
                      ICommands* commands) {
  if (!drawing) return false;
  if (!AcadGfxGetLinetypeId(linetypeName, drawing).isNull()) return true;
  acadgfx::DocumentLock lock(drawing);
  if (!lock.granted()) return false;
  LinetypeTableDb store;
  if (store.Open(featureTableName) == 0) {
    // The reverse of the translation in layerLinetype: the caller gives the drawing's linetype
    // name, and the store is searched by line style name.
    CString name = commandsOr(commands).LinetypeToLineStyle(linetypeName);
    CString description;
    CString definition;
    // Returns the outcome directly, so a known definition that cannot be added gives false and is
    // not replaced by a copy of "Continuous".
    if (store.Find(name, description, definition)) return addLinetype(drawing, linetypeName, description, definition);
  }
  ReportStandardsMessage(continuousMessage(linetypeName));
  return addContinuousCopy(drawing, linetypeName);
}

bool EnsureTextStyleInDrawing(const CString& styleName, const CString& featureTableName) {
  return EnsureTextStyleIn(workingDrawing(), styleName, featureTableName);
}

bool EnsureTextStyleIn(AcDbDatabase* drawing, const CString& styleName, const CString& featureTableName) {
  if (!drawing) return false;
  if (hasTextStyle(drawing, styleName)) return true;
  TextStyleTableDbImpl store;
  AcadTextStyleInfo style;
  const bool defined = store.Open(featureTableName) && store.Find(styleName, style);
  // The store is closed whether or not it opened, and before the lock is requested. The definition
  // has been copied into style by then.
  store.Close();
  acadgfx::DocumentLock lock(drawing);
  if (!lock.granted()) return false;
  if (defined) {
    // A missing font is reported but does not stop the style from being created.
    if (!FontFileExists(style.FONTFILE)) {
      CString message;
      message.Format(L"Font %s from textstyle %s is missing", style.FONTFILE.GetString(), style.NAME.GetString());
      ReportStandardsMessage(message);
    }
    return addTextStyle(drawing, style);
  }
  CString message;
  message.Format(L"Could not find a definition for the text style '%s'.", styleName.GetString());
  ReportStandardsMessage(message);
  AcadTextStyleInfo copy;
  {
    acadgfx::Opened<AcDbTextStyleTableRecord> standard;
    if (standard.open(AcadGfxGetTextStyleId(L"Standard", drawing), AcDb::kForRead) != Acad::eOk) return false;
    copy.FromDwg(*standard.get());
  }
  // Must follow FromDwg, which fills the record from "Standard"; otherwise the copy would be added
  // under the name it was copied from.
  copy.NAME = styleName;
  return addTextStyle(drawing, copy);
}

bool EnsureArrowheadBlockIn(AcDbDatabase* drawing, const CString& block, const CString& featureTableName) {
  if (!drawing) return false;
  // These names stand for the default filled arrowhead, which needs no block in the drawing. Empty
  // and "." are also what DimStyleRecord::ToDwg writes as a null handle.
  if (block.IsEmpty() || block == L"." || block.CompareNoCase(L"_ClosedFilled") == 0) return true;
  if (!nw::cad::arrowheadBlock(*drawing, block.str()).isNull()) return true;
  // The standard keeps no block definitions; the drawings it was memorised from held the block.
  // They are found as the login's synchronisation finds them.
  FeatureTableDB history;
  // The files are tried in the order of the history until one of them yields the block. Entries
  // whose file is not found are skipped.
  for (const SyncHistoryEntry& memorised : history.GetSyncHistory(featureTableName)) {
    const CString found = AcadGfxFindFile(memorised.name);
    if (!found.IsEmpty() && AcadGfxImportBlockFromFile(found, block, drawing)) return true;
  }
  return false;
}

bool EnsureDimStyleArrowheadsIn(AcDbDatabase* drawing, const DimStyleRecord& style, const CString& featureTableName) {
  bool every = true;
  for (const wchar_t* field : {L"DIMBLK", L"DIMBLK1", L"DIMBLK2", L"DIMLDRBLK"})
    every = EnsureArrowheadBlockIn(drawing, style.value(field).text, featureTableName) && every;
  return every;
}

// Must run before the style is written, because DimStyleRecord::ToDwg turns names into handles of
// items the drawing already has. Results are ignored here, as the style is still wanted when a
// reference cannot be supplied.
void EnsureDimStyleReferencesIn(AcDbDatabase* drawing, const DimStyleRecord& style, const CString& featureTableName) {
  if (!style.GetTextStyle().IsEmpty()) EnsureTextStyleIn(drawing, style.GetTextStyle(), featureTableName);
  for (const wchar_t* field : {L"DIMLTYPE", L"DIMLTEX1", L"DIMLTEX2"}) {
    const CString& linetype = style.value(field).text;
    if (!linetype.IsEmpty()) EnsureLinetypeIn(drawing, linetype, featureTableName, nullptr);
  }
}

bool EnsureDimStyleInDrawing(const CString& styleName, const CString& featureTableName) {
  AcDbDatabase* drawing = workingDrawing();
  if (!drawing) return false;
  if (hasDimStyle(drawing, styleName)) return true;
  CDimStyleTableDbImpl store;
  DimStyleRecord style;
  std::vector<DimStyleRecord> family;
  if (store.Open(featureTableName) && store.Find(styleName, style)) {
    // The requested style goes first and the variants from the store after it. An empty family
    // means that the store did not open or does not know the style.
    family.push_back(style);
    std::vector<DimStyleRecord> children;
    store.FindVariants(styleName, children);
    family.insert(family.end(), children.begin(), children.end());
  }
  store.Close();
  if (family.empty()) {
    CString message;
    message.Format(L"Could not find a definition for the dimension style '%s'.", styleName.GetString());
    ReportStandardsMessage(message);
    DimStyleRecord copy;
    // Reading the template needs no lock, so the document is locked just for the addition that
    // follows.
    if (!readDimStyleTemplate(drawing, copy)) return false;
    copy.NAME = styleName;
    acadgfx::DocumentLock lock(drawing);
    return lock.granted() && addDimStyle(drawing, copy);
  }
  // The lock covers the whole family. EnsureTextStyleIn and EnsureLinetypeIn may lock the same
  // drawing again inside it, so DocumentLock has to allow nesting.
  acadgfx::DocumentLock lock(drawing);
  if (!lock.granted()) return false;
  for (const DimStyleRecord& member : family) {
    // Members already in the drawing keep their values, even where they differ from the standard.
    if (hasDimStyle(drawing, member.NAME)) continue;
    // The style is needed by name even where an arrowhead cannot be had (it keeps the default).
    EnsureDimStyleArrowheadsIn(drawing, member, featureTableName);
    EnsureDimStyleReferencesIn(drawing, member, featureTableName);
    addDimStyle(drawing, member);
  }
  // The requested style alone decides the result. A variant that could not be added does not turn
  // it into false.
  return hasDimStyle(drawing, styleName);
}

bool EnsureMLeaderStyleInDrawing(const CString& styleName, const CString& featureTableName) {
  AcDbDatabase* drawing = workingDrawing();
  if (!drawing) return false;
  {
    acadgfx::Opened<AcDbDictionary> dictionary;
    if (dictionary.open(drawing->mleaderStyleDictionaryId(), AcDb::kForRead) != Acad::eOk) return false;
    if (dictionary->has(styleName)) return true;
  }
  CMLeaderStyleTableDbImpl store;
  MLeaderStyleRecord style;
  const bool defined = store.Open(featureTableName) && store.Find(styleName, style);
  store.Close();
  if (defined) {
    acadgfx::DocumentLock lock(drawing);
    if (!lock.granted()) return false;
    // The linetype, text style and arrowhead come first so that they are in the drawing when
    // addMLeaderStyle builds the style. Their results do not affect the outcome.
    EnsureLinetypeInDrawing(style.GetLeaderLinetype(), 1, featureTableName, &GlobalCommands);
    if (!style.GetTextStyle().IsEmpty()) EnsureTextStyleInDrawing(style.GetTextStyle(), featureTableName);
    EnsureArrowheadBlockIn(drawing, style.ARROWSYMBOLID, featureTableName);
    return addMLeaderStyle(drawing, style);
  }
  CString message;
  message.Format(L"Could not find a definition for the mleader style '%s'.", styleName.GetString());
  ReportStandardsMessage(message);
  acadgfx::DocumentLock lock(drawing);
  if (!lock.granted()) return false;
  MLeaderStyleRecord copy;
  {
    acadgfx::Opened<AcDbDictionary> dictionary;
    acadgfx::Opened<AcDbMLeaderStyle> standard;
    if (dictionary.open(drawing->mleaderStyleDictionaryId(), AcDb::kForRead) != Acad::eOk ||
        dictionary->getAt(L"Standard", standard.out(), AcDb::kForRead) != Acad::eOk)
      return false;
    copy.FromDwg(*standard.get());
  }
  // addMLeaderStyle uses NAME as the dictionary key, so the copy must be renamed before it is
  // stored.
  copy.NAME = styleName;
  return addMLeaderStyle(drawing, copy);
}

bool FontFileExists(const CString& fontFileName) {
  using nw::ed::FindHint;
  // A font not found on the support paths falls through to the Fonts folder, as do names with
  // other extensions.
  if (endsWithNoCase(fontFileName, L".ttf") && nw::ed::findSupportFile(fontFileName.str(), FindHint::TrueTypeFontFile))
    return true;
  if (endsWithNoCase(fontFileName, L".shx") && nw::ed::findSupportFile(fontFileName.str(), FindHint::CompiledShapeFile))
    return true;
  std::error_code error;
  // The error_code overload returns false instead of throwing when the file cannot be examined. An
  // empty name gives the folder itself, which is no regular file, and an absolute path replaces
  // the folder altogether.
  return std::filesystem::is_regular_file(nw::specialFolder(nw::SpecialFolder::Fonts) / nw::pathFromWide(fontFileName.str()), error);
}

// The callbacks capture nothing, so they can outlive this call. They look up the working drawing
// each time they run, and so follow the user from one drawing to another. Results are turned from
// bool into 1 or 0.
void InstallDrawingStandardsServices() {
  DrawingStandardsServices services;
  services.ensureLayer = [](const CString& layer, bool warn, const CString& table, ICommands& commands) {
    return EnsureLayerInDrawing(layer, warn ? 1 : 0, table, &commands) ? 1 : 0;
  };
  services.ensureLinetype = [](const CString& linetype, bool warn, const CString& table, ICommands& commands) {
    return EnsureLinetypeInDrawing(linetype, warn ? 1 : 0, table, &commands) ? 1 : 0;
  };
  services.ensureTextStyle = [](const CString& style, const CString& table) {
    return EnsureTextStyleInDrawing(style, table) ? 1 : 0;
  };
  services.ensureDimStyle = [](const CString& style, const CString& table) {
    return EnsureDimStyleInDrawing(style, table) ? 1 : 0;
  };
  services.ensureMLeaderStyle = [](const CString& style, const CString& table) {
    return EnsureMLeaderStyleInDrawing(style, table) ? 1 : 0;
  };
  services.ensureArrowhead = [](const CString& block, const CString& table) {
    return EnsureArrowheadBlockIn(workingDrawing(), block, table) ? 1 : 0;
  };
  // Reads the setting when it is called, so a change made after installation takes effect.
  services.interactiveWarnings = [] { return ShowMessagesInBoxes; };
  SetDrawingStandardsServices(std::move(services));
}

// May add a linetype to the drawing but takes no document lock itself, unlike EnsureLinetypeIn.
// The caller must hold one. A null id means that the linetype standard did not open or that even
// "Continuous" was not found.
AcDbObjectId StandardLayerLinetype(AcDbDatabase* drawing, const LayerRecord& record, const CString& featureTableName,
                                   ICommands* commands) {
  return layerLinetype(drawing, record, featureTableName, commandsOr(commands));
}
