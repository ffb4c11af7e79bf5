// Symbology: one drawing element's symbology as the system sees it — the id of the entity it was
// read from and a SymbologyRecord in the standard's vocabulary — with the three operations every
// checking, drafting and conforming subsystem relies on:
//   ReadFromEntity      fills the record from an entity opened for read (never writes);
//   CompareWithFeature  the one rule of conformance: 1 when the element conforms to a feature,
//                       0 with the differences in words when it does not;
//   ApplyToEntity       writes a feature's checked properties to an entity, answering the mask of
//                       the writes that failed.
// Plain value type, copied whole. Main thread only.
#pragma once

#include <span>

#include "autocad/symbology/symbologyenvironment.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbrecordnames.h"
#include "qvslib/src/ftm/featuresymbology.h"

class ICommands;

// The cell type read from a reference to an external drawing.
inline constexpr int kExternalReferenceCellType = 101;

// Failure bits of ApplyToEntity; 0 means every write that was tried succeeded.
enum SymbologyApplyFailure : int {
  kApplyBlockCopyFailed = 0x2,
  kApplyBlockReferenceFailed = 0x4,
  kApplyMTextLineSpacingFailed = 0x8,
  kApplyTextHeightFailed = 0x10,
  kApplyTextWidthFailed = 0x20,
  kApplyMTextHeightFailed = 0x40,
  kApplyDimTextHeightFailed = 0x80,
  kApplyDimTextColourFailed = 0x100,
  kApplyDimTextGapFailed = 0x200,
  kApplyDimTextPlacementFailed = 0x400,
  kApplyDimExtOffsetFailed = 0x800,
  kApplyDimExtExtentFailed = 0x1000,
  kApplyDimExtColourFailed = 0x2000,
  kApplyDimExtWeightFailed = 0x4000,
  kApplyColourFailed = 0x8000,
  kApplyWeightFailed = 0x10000,
  kApplyLinetypeFailed = 0x20000,
  kApplyLayerFailed = 0x40000,
  kApplyLinetypeScaleFailed = 0x80000,
  kApplyNoBlockChosen = 0x100000,
  kApplyBlockScaleFailed = 0x200000,
  kApplyDimStyleFailed = 0x400000,
  kApplyBlockRotationFailed = 0x800000,
  kApplyHatchFailed = 0x1000000,
  kApplyMLeaderFailed = 0x2000000,
  kApplyMlineFailed = 0x4000000,
  kApplyLeaderFailed = 0x8000000,
};

class Symbology {
 public:
  // A zeroed record, no entity.
  Symbology() = default;
  explicit Symbology(const SymbologyRecord& source) : record(source) {}

  // Back to a fresh Symbology, in place (the record is some 32 KB).
  void Clear();
  // Fills entityId and the fields the entity's kind defines; other fields keep their values, so
  // read into a fresh Symbology. Civil-design objects (class names beginning "AECC" or "CIMF")
  // only get type 0 and "Unknown <class>". A null entity changes nothing. Null database: the
  // working one.
  void ReadFromEntity(const AcDbEntity* entity, AcDbDatabase* database = nullptr);
  // The same, the layer and linetype names and a text's style found through `names`: a walk's,
  // during which no table of the drawing changes.
  void ReadFromEntity(const AcDbEntity* entity, AcDbDatabase* database, nw::cad::RecordNames& names);
  // The parts of the record where ReadFromEntity may leave non-zero bytes when it sets the element
  // type `elementType` (in order, apart): read into a fresh Symbology, the rest of the record is
  // zero.
  static std::span<const SymbologyRecordPart> PartsReadFor(int elementType);
  // The annotative state and scale list text (elm.bIsAnnotative, elm.cAnnoScale; a list of 255
  // characters or more is not stored). False when the entity has no annotative protocol.
  bool ReadAnnotation(const AcDbEntity* entity, AcDbDatabase* database = nullptr);
  // Style name and font of a text style into the text group ("Standard" for the null id). With
  // stripExtension the font name loses its extension.
  void ReadTextStyle(AcDbObjectId textStyleId, bool stripExtension);

  // 1 when the element conforms to the feature, else 0. The feature is not changed. When
  // `differences` is given it is set empty and, on 0, holds the differences joined by ", "
  // (texts are only built when it is given). scaleList: allowed drawing-scale factors or null;
  // useRanges: the feature's range texts may widen its checks; skipDimScale: no dimension scale
  // check; state: the drawing-scale state, null for the process-wide one; drawingAnnotation:
  // dimensions check annotation against the drawing-scale state instead of the feature's record.
  int CompareWithFeature(const FeatureSymbology* feature, double scale, const wchar_t* scaleList,
                         CString* differences, int useRanges, int skipDimScale, const DrawingScaleFacts* state,
                         int drawingAnnotation) const;

  // Writes the feature's checked properties to *entity (open for write) and closes it. A null
  // feature, pointer or entity: nothing happens, 0, the entity stays open. Layers, linetypes and
  // styles are made to exist first through `commands` (its current feature table's standard);
  // without commands the linetype is not set and the layer only when the drawing has it. A
  // multiline given another style is drawn anew in it: *entity then points to the new one (the
  // old one is erased). A block reference's attributes follow its block's definitions
  // afterwards. A block definition replaced from its library serves the block's other
  // references too, which keep their own scale. Leader and multileader writes that fail, and the styles, linetypes and
  // arrowheads they name that the drawing lacks, answer kApplyLeaderFailed and
  // kApplyMLeaderFailed. No message box is shown while an unattended flag is set. Answers the
  // failure bits.
  // REQUIRES: the entity belongs to `database` (null: the working database).
  int ApplyToEntity(const FeatureSymbology* feature, AcDbEntity** entity, double scale, ICommands* commands,
                    const DrawingScaleFacts* state, AcDbDatabase* database);

  AcDbObjectId entityId;
  SymbologyRecord record;
  int xrefStrict = 0;
  unsigned char replaced = 0;

 private:
  // ReadFromEntity's reading; names through `names` when given, else as the entity reads them.
  void Read(const AcDbEntity* entity, AcDbDatabase* database, nw::cad::RecordNames* names);
};

// The current layer, colour, lineweight and linetype of the working drawing as the feature's
// required values, with their main checks on (layer and linetype only when their names can be
// read). Nothing happens when the drawing's document cannot be locked.
void TakeCurrentDrawingSettings(FeatureSymbology& feature);

// The object as the class when it is one (or derived), else null.
inline AcDbHatch* CastToHatch(AcRxObject* object) { return AcDbHatch::cast(object); }
inline AcDbLeader* CastToLeader(AcRxObject* object) { return AcDbLeader::cast(object); }
inline AcDbMLeader* CastToMLeader(AcRxObject* object) { return AcDbMLeader::cast(object); }
inline AcDbMline* CastToMline(AcRxObject* object) { return AcDbMline::cast(object); }
inline AcDbSolid* CastToSolid(AcRxObject* object) { return AcDbSolid::cast(object); }
