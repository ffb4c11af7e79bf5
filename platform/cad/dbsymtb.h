// Symbol tables and their records: blocks, layers, linetypes, text styles, dimension styles,
// registered applications, views, viewports and UCSs.
//
// A table keeps its records in drawing order; iteration skips erased records unless asked not
// to. Names compare without regard to case (Unicode simple folding), as getAt and has do; add
// refuses a name in use (eDuplicateRecordName) and a record without a name (eInvalidInput).
// Records keep every DXF group of their drawing; the accessors below read and set the typed
// ones. Setters require the record to be open for write.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/cad/dbrecordindex.h"
#include "platform/cad/dbxref.h"

class AcDbSymbolTableRecord;
class AcDbBlockTableRecordIterator;

namespace nw::cad {

// A forward walk over a list of ids taken when the walk began, optionally skipping the erased
// ones: the common part of the table and block-record iterators.
class IdCursor {
 public:
  IdCursor(std::vector<AcDbObjectId> ids, bool skipErased);
  void start(bool atBeginning = true, bool skipErased = true);
  bool done() const { return index_ >= ids_.size(); }
  void step(bool forward = true, bool skipErased = true);

 protected:
  // eInvalidIndex when the walk is done.
  Acad::ErrorStatus currentId(AcDbObjectId& id) const;

 private:
  void skip();
  std::vector<AcDbObjectId> ids_;
  std::size_t index_ = 0;
  bool skipErased_ = true;
};

}  // namespace nw::cad

class AcDbSymbolTableIterator : public nw::cad::IdCursor {
 public:
  using IdCursor::IdCursor;
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const { return currentId(id); }
  template <typename R>
  Acad::ErrorStatus getRecord(R*& record, AcDb::OpenMode mode = AcDb::kForRead, bool openErased = false) const {
    record = nullptr;
    AcDbObjectId id;
    if (const auto status = currentId(id); status != Acad::eOk) return status;
    return acdbOpenObject(record, id, mode, openErased);
  }
};

class AcDbSymbolTable : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbSymbolTable)

 public:
  // The record of that name (case-insensitive); eKeyNotFound when none (erased ones count only
  // with getErasedRecord).
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id, bool getErasedRecord = false) const;
  template <typename R>
  Acad::ErrorStatus getAt(const ACHAR* name, R*& record, AcDb::OpenMode mode, bool openErased = false) const {
    record = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus status = getAt(name, id, openErased);
    return status == Acad::eOk ? acdbOpenObject(record, id, mode, openErased) : status;
  }
  bool has(const ACHAR* name) const;
  bool has(AcDbObjectId id) const;
  // getAt for a name as a drawing stores it (UTF-8 DXF text), not decoded to look a plain one up.
  AcDbObjectId nwFindStored(std::string_view storedName) const;
  // Adds a new record (owned by the database afterwards, open for write). REQUIRES: the table
  // open for write and the record of this table's kind.
  Acad::ErrorStatus add(AcDbSymbolTableRecord* record);
  Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
  // The same for a record a deep clone files in at once: a block's begin and end, which the
  // copied ones replace, are stand-ins that take the handles they would have, and no reactor
  // is told of them. REQUIRES: no record of the table has the record's name.
  Acad::ErrorStatus nwAddForCopy(AcDbObjectId& id, AcDbSymbolTableRecord* record);
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true, bool skipErased = true) const;
  std::unique_ptr<AcDbSymbolTableIterator> newIterator(bool skipErased = true) const;
  // The record ids in order (erased ones included only when asked).
  std::vector<AcDbObjectId> nwRecordIds(bool includeErased = false) const;
  // The DXF table name ("LAYER", "BLOCK_RECORD", …).
  std::wstring nwTableName() const;

  // Files AcDbObject's sequence, then the record count (Int32) and the records in order (hard
  // ownership ids, erased ones included).
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;

 private:
  friend class nw::cad::DatabaseImpl;
  friend class nw::cad::DxfReader;
  friend class nw::cad::DxfWriter;
  Acad::ErrorStatus addRecord(AcDbObjectId& id, AcDbSymbolTableRecord* record, bool forCopy);
  std::vector<AcDbObjectId> records_;
  mutable nw::cad::RecordNameIndex nameIndex_;
};

class AcDbSymbolTableRecord : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbSymbolTableRecord)

 public:
  Acad::ErrorStatus getName(const ACHAR*& name) const;
  Acad::ErrorStatus getName(std::wstring& name) const;
  std::wstring name() const;
  // The name as the drawing stores it (UTF-8 DXF text).
  std::string_view nwStoredName() const;
  // Renames; eDuplicateRecordName when another record of the table has the name.
  Acad::ErrorStatus setName(const ACHAR* name);
  // Renames as setName does, but the drawing's references to the old name stay: a copy named
  // anew (an anonymous block given a free number) is not the record the drawing's own objects
  // name by its source's name.
  Acad::ErrorStatus nwSetNameLeavingReferences(const ACHAR* name);
  // Names a record not yet in a database as a drawing stores the name: a copy takes its
  // source's name without decoding it and encoding it again.
  void nwSetStoredName(std::string_view storedName);
  bool isDependent() const;  // an xref-dependent name "xref|name"
  bool isResolved() const;

 protected:
  // The record's flags (group 70).
  int flags() const;
  void setFlag(int bit, bool on);
  // The texts a caller was last given a pointer to: the name getName(const ACHAR*&) gave, and a
  // block's path. Made at the first such call: a drawing of many blocks makes a record per
  // block, and most are never asked so.
  struct GivenTexts {
    std::wstring name, path;
  };
  GivenTexts& givenTexts() const;

 private:
  mutable std::unique_ptr<GivenTexts> givenTexts_;
};

#define NW_DECLARE_TABLE(TABLE, RECORD)                                    \
  class RECORD;                                                            \
  class TABLE : public AcDbSymbolTable {                                   \
    NW_RX_DECLARE_MEMBERS(TABLE)                                           \
   public:                                                                 \
    using AcDbSymbolTable::getAt;                                          \
    Acad::ErrorStatus getAt(const ACHAR* name, RECORD*& record, AcDb::OpenMode mode, bool openErased = false) const { \
      return AcDbSymbolTable::getAt<RECORD>(name, record, mode, openErased); \
    }                                                                      \
  };

NW_DECLARE_TABLE(AcDbBlockTable, AcDbBlockTableRecord)
NW_DECLARE_TABLE(AcDbLayerTable, AcDbLayerTableRecord)
NW_DECLARE_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord)
NW_DECLARE_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord)
NW_DECLARE_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord)
NW_DECLARE_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord)
NW_DECLARE_TABLE(AcDbViewTable, AcDbViewTableRecord)
NW_DECLARE_TABLE(AcDbViewportTable, AcDbViewportTableRecord)
NW_DECLARE_TABLE(AcDbUCSTable, AcDbUCSTableRecord)
#undef NW_DECLARE_TABLE

// Well-known names.
inline constexpr const ACHAR* ACDB_MODEL_SPACE = L"*Model_Space";
inline constexpr const ACHAR* ACDB_PAPER_SPACE = L"*Paper_Space";

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
  NW_RX_DECLARE_MEMBERS(AcDbBlockTableRecord)

 public:
  AcDbBlockTableRecord();
  // Appends an entity (owned by the database afterwards, open for write). REQUIRES: this
  // record in a database and open for write.
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity);
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true, bool skipErased = true) const;
  std::unique_ptr<AcDbBlockTableRecordIterator> newIterator(bool skipErased = true) const;
  // The entity ids in drawing order (erased ones included only when asked).
  std::vector<AcDbObjectId> nwEntityIds(bool includeErased = false) const;

  bool isLayout() const;       // model space and the paper spaces
  AcDbObjectId getLayoutId() const;
  Acad::ErrorStatus setLayoutId(AcDbObjectId layout);
  bool isAnonymous() const;    // name starts with '*' (and flag 1)
  // Whether a block of that name is anonymous (a name starting with '*', no layout's): what
  // isAnonymous tells of the block's own name, for a caller that has the name already.
  static bool nwIsAnonymousName(std::wstring_view name);
  bool isFromExternalReference() const;  // flag 4
  bool isFromOverlayReference() const;   // flag 8
  Acad::ErrorStatus setIsFromOverlayReference(bool overlay);
  // Marks the block an xref (flag 4); acdbAttachXref uses it. REQUIRES: in a database.
  Acad::ErrorStatus nwSetIsFromExternalReference(bool xref);
  // Marks an anonymous block ("*D1", "*U2": flag 1). REQUIRES: in a database.
  Acad::ErrorStatus nwSetIsAnonymous(bool anonymous);
  // Xref state (see dbxref.h for how the drawing is found): the status number, and the
  // xref's drawing (owned by this database) when it resolved, else null. An unresolved xref
  // has no partial drawing here, so includeUnresolved changes nothing.
  AcDb::XrefStatus xrefStatus() const;
  AcDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
  bool isUnloaded() const { return xrefStatus() == AcDb::kXrfUnloaded; }
  bool hasAttributeDefinitions() const;
  Acad::ErrorStatus pathName(const ACHAR*& path) const;  // xref path (group 1 of the BLOCK)
  std::wstring pathName() const;
  Acad::ErrorStatus setPathName(const ACHAR* path);
  std::wstring comments() const;
  Acad::ErrorStatus setComments(const ACHAR* text);
  AcGePoint3d origin() const;
  Acad::ErrorStatus setOrigin(const AcGePoint3d& origin);
  AcDb::UnitsValue blockInsertUnits() const;
  Acad::ErrorStatus setBlockInsertUnits(AcDb::UnitsValue units);
  bool explodable() const;
  Acad::ErrorStatus setExplodable(bool explodable);
  bool blockScaling() const;   // true: uniform scaling only
  Acad::ErrorStatus setBlockScaling(bool uniform);
  // Block references whose block is this record, in drawing order.
  Acad::ErrorStatus getBlockReferenceIds(std::vector<AcDbObjectId>& ids, bool directOnly = true, bool forceValidity = false) const;
  // The draw-order (sort entities) table, created on request.
  Acad::ErrorStatus getSortentsTable(AcDbObjectId& table, bool createIfNecessary = false);
  AcDbObjectId blockBeginId() const;
  AcDbObjectId blockEndId() const;

  // Files AcDbObject's sequence, then the entity count (Int32) and the entities in drawing
  // order (hard ownership ids, erased ones included), then the BLOCK and ENDBLK objects.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;

 protected:
  // Model space and the current paper space refuse to be erased (eCannotBeErasedByCaller).
  Acad::ErrorStatus subErase(bool erasing) override;

 private:
  friend class nw::cad::DatabaseImpl;
  friend class nw::cad::DxfReader;
  friend class nw::cad::DxfWriter;
  friend class AcDbSymbolTable;
  Acad::ErrorStatus setBeginFlag(int bit, bool on);
  Acad::ErrorStatus nwFileInCopy(const AcDbObject& source, nw::cad::FiledGroupLists* prepared,
                                 nw::cad::CopyIdTranslator& ids) override;
  std::vector<AcDbObjectId> entities_;
  AcDbObjectId blockBegin_;
  AcDbObjectId blockEnd_;
};

class AcDbBlockTableRecordIterator : public nw::cad::IdCursor {
 public:
  using IdCursor::IdCursor;
  Acad::ErrorStatus getEntityId(AcDbObjectId& id) const { return currentId(id); }
  Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode = AcDb::kForRead, bool openErased = false) const;
};

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
  NW_RX_DECLARE_MEMBERS(AcDbLayerTableRecord)

 public:
  AcDbLayerTableRecord();
  bool isFrozen() const;             // flag 1
  Acad::ErrorStatus setIsFrozen(bool frozen);
  bool isOff() const;                // negative colour number
  Acad::ErrorStatus setIsOff(bool off);
  bool isLocked() const;             // flag 4
  Acad::ErrorStatus setIsLocked(bool locked);
  bool VPDFLT() const;               // frozen in new viewports, flag 2
  bool isPlottable() const;          // group 290
  Acad::ErrorStatus setIsPlottable(bool plottable);
  AcCmColor color() const;
  // A layer holds an index colour 1-255 or a true colour; any other (by layer, by block) is
  // refused with eInvalidInput and the layer keeps its own.
  Acad::ErrorStatus setColor(const AcCmColor& color);
  AcDbObjectId linetypeObjectId() const;
  Acad::ErrorStatus setLinetypeObjectId(AcDbObjectId linetype);
  AcDb::LineWeight lineWeight() const;
  // A standard weight or by default; by layer, by block and other numbers give eInvalidInput.
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);
  std::wstring plotStyleName() const;  // its key in the drawing's plot style names (390)
  // Points a layer that names no plot style at the drawing's default one (when it has plot
  // style names), as a layer added to a drawing does.
  void nwTakeDefaultPlotStyle();
  // The description: xdata of "AcAecLayerStandard" (second text), as AutoCAD stores it.
  std::wstring description() const;
  Acad::ErrorStatus setDescription(const ACHAR* text);
  Adesk::UInt32 transparency() const;
};

class AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
  NW_RX_DECLARE_MEMBERS(AcDbLinetypeTableRecord)

 public:
  AcDbLinetypeTableRecord();
  std::wstring comments() const;  // group 3
  Acad::ErrorStatus setComments(const ACHAR* text);
  double patternLength() const;   // group 40
  Acad::ErrorStatus setPatternLength(double length);
  int numDashes() const;          // group 73
  Acad::ErrorStatus setNumDashes(int count);
  double dashLengthAt(int index) const;
  Acad::ErrorStatus setDashLengthAt(int index, double length);
  // Shape or text of a dash: 74 flags (1 rotation absolute, 2 text, 4 shape), 75 shape number,
  // 340 style, 46 scale, 50 rotation, 44/45 offset, 9 text. The setters keep the groups in that
  // order and 74 in step: a dash with a text is a text element, else one with a shape number a
  // shape element. They give eInvalidIndex for a dash that does not exist. Rotations are
  // radians.
  int shapeFlagsAt(int index) const;
  int shapeNumberAt(int index) const;
  Acad::ErrorStatus setShapeNumberAt(int index, int shapeNumber);
  AcDbObjectId shapeStyleAt(int index) const;
  Acad::ErrorStatus setShapeStyleAt(int index, AcDbObjectId style);
  double shapeScaleAt(int index) const;
  Acad::ErrorStatus setShapeScaleAt(int index, double scale);
  double shapeRotationAt(int index) const;
  Acad::ErrorStatus setShapeRotationAt(int index, double rotation);
  AcGeVector2d shapeOffsetAt(int index) const;
  Acad::ErrorStatus setShapeOffsetAt(int index, const AcGeVector2d& offset);
  std::wstring textAt(int index) const;
  Acad::ErrorStatus setTextAt(int index, const ACHAR* text);
  // Rotation absolute (to the UCS), not relative to the line (74 flag 1).
  bool shapeIsUcsOrientedAt(int index) const;
  Acad::ErrorStatus setShapeIsUcsOrientedAt(int index, bool ucsOriented);
  bool isScaledToFit() const;  // group 72 'S'?  AutoCAD: flag 72 = 65 ('A')

 private:
  // The groups of dash `index` (from its 49 to the next 49); empty when there is no such dash.
  nw::cad::GroupList dashGroups(int index) const;
  // Sets group `code` of dash `index` to `value` in the element's group order and brings 74 in
  // step. REQUIRES: open for write.
  Acad::ErrorStatus setDashGroup(int index, int code, std::string value);
};

class AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
  NW_RX_DECLARE_MEMBERS(AcDbTextStyleTableRecord)

 public:
  AcDbTextStyleTableRecord();
  std::wstring fileName() const;         // group 3
  Acad::ErrorStatus setFileName(const ACHAR* file);
  std::wstring bigFontFileName() const;  // group 4
  Acad::ErrorStatus setBigFontFileName(const ACHAR* file);
  // The setters refuse what no style can hold with eInvalidInput, keeping the style's own value: a
  // negative height, a width factor not above 0, an obliquing angle beyond 85 degrees either way.
  double textSize() const;               // fixed height, group 40
  Acad::ErrorStatus setTextSize(double size);
  double xScale() const;                 // width factor, group 41
  Acad::ErrorStatus setXScale(double scale);
  double obliquingAngle() const;         // group 50, radians
  Acad::ErrorStatus setObliquingAngle(double radians);
  double priorSize() const;              // group 42
  bool isShapeFile() const;              // flag 1
  Acad::ErrorStatus setIsShapeFile(bool shapeFile);
  bool isVertical() const;               // flag 4
  Acad::ErrorStatus setIsVertical(bool vertical);
  // The text generation flags (group 71): 2 backwards, 4 upside down; other bits are dropped.
  Adesk::UInt8 flagBits() const;
  Acad::ErrorStatus setFlagBits(Adesk::UInt8 bits);
  // The TrueType face (xdata "ACAD" 1000) with bold/italic/charset/pitch (xdata 1071).
  Acad::ErrorStatus font(std::wstring& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
  Acad::ErrorStatus setFont(const ACHAR* typeface, bool bold, bool italic, int charset, int pitchAndFamily);
};

class AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
  NW_RX_DECLARE_MEMBERS(AcDbDimStyleTableRecord)

 public:
  AcDbDimStyleTableRecord();
  // Any dimension variable by name ("DIMTXT", case-insensitive) as its DXF group; false when
  // the name is not a dimension variable. Unset variables give AutoCAD's defaults (imperial).
  bool nwGetVar(std::wstring_view name, nw::cad::Group& value) const;
  Acad::ErrorStatus nwSetVar(std::wstring_view name, std::string_view value);
  double dimReal(std::wstring_view name) const;
  int dimInt(std::wstring_view name) const;
  // The record a handle variable names; null when none, but DIMTXSTY without one gives the
  // drawing's Standard text style, which such a style uses.
  AcDbObjectId dimId(std::wstring_view name) const;
  double dimtxt() const { return dimReal(L"DIMTXT"); }
  double dimscale() const { return dimReal(L"DIMSCALE"); }
  double dimasz() const { return dimReal(L"DIMASZ"); }
  double dimexo() const { return dimReal(L"DIMEXO"); }
  double dimexe() const { return dimReal(L"DIMEXE"); }
  double dimgap() const { return dimReal(L"DIMGAP"); }
  double dimcen() const { return dimReal(L"DIMCEN"); }
  int dimtad() const { return dimInt(L"DIMTAD"); }
  AcCmColor dimclrt() const;
  AcCmColor dimclre() const;
  AcCmColor dimclrd() const;
  AcDb::LineWeight dimlwe() const { return static_cast<AcDb::LineWeight>(dimInt(L"DIMLWE")); }
  AcDb::LineWeight dimlwd() const { return static_cast<AcDb::LineWeight>(dimInt(L"DIMLWD")); }
  AcDbObjectId dimtxsty() const { return dimId(L"DIMTXSTY"); }
  AcDbObjectId dimltype() const { return dimId(L"DIMLTYPE"); }
  AcDbObjectId dimblk() const { return dimId(L"DIMBLK"); }
  Acad::ErrorStatus setDimtxt(double v);
  Acad::ErrorStatus setDimscale(double v);
  Acad::ErrorStatus setDimclrt(const AcCmColor& c);
  // The names of the dimension variables this record knows, in DXF order.
  static std::vector<std::wstring> nwVarNames();
};

class AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
  NW_RX_DECLARE_MEMBERS(AcDbRegAppTableRecord)
 public:
  AcDbRegAppTableRecord();
};

class AcDbAbstractViewTableRecord : public AcDbSymbolTableRecord {
  NW_RX_DECLARE_MEMBERS(AcDbAbstractViewTableRecord)
 public:
  AcGePoint2d centerPoint() const;
  Acad::ErrorStatus setCenterPoint(const AcGePoint2d& p);
  double height() const;
  Acad::ErrorStatus setHeight(double h);
  double width() const;
  Acad::ErrorStatus setWidth(double w);
  AcGePoint3d target() const;
  AcGeVector3d viewDirection() const;
  double viewTwist() const;

 protected:
  // VIEW and VPORT store the same values under different codes.
  virtual int centerCode() const = 0;
  virtual int heightCode() const = 0;
  virtual int widthCode() const = 0;
  virtual int targetCode() const = 0;
  virtual int directionCode() const = 0;
  virtual int twistCode() const = 0;
  virtual const char* subclassName() const = 0;
};

class AcDbViewTableRecord : public AcDbAbstractViewTableRecord {
  NW_RX_DECLARE_MEMBERS(AcDbViewTableRecord)
 public:
  AcDbViewTableRecord();

 protected:
  int centerCode() const override { return 10; }
  int heightCode() const override { return 40; }
  int widthCode() const override { return 41; }
  int targetCode() const override { return 12; }
  int directionCode() const override { return 11; }
  int twistCode() const override { return 50; }
  const char* subclassName() const override { return "AcDbViewTableRecord"; }
};

class AcDbViewportTableRecord : public AcDbAbstractViewTableRecord {
  NW_RX_DECLARE_MEMBERS(AcDbViewportTableRecord)
 public:
  AcDbViewportTableRecord();
  // The window corners of the viewport on the screen (0..1).
  AcGePoint2d lowerLeftCorner() const;
  AcGePoint2d upperRightCorner() const;

 protected:
  int centerCode() const override { return 12; }
  int heightCode() const override { return 40; }
  int widthCode() const override { return -1; }
  int targetCode() const override { return 17; }
  int directionCode() const override { return 16; }
  int twistCode() const override { return 51; }
  const char* subclassName() const override { return "AcDbViewportTableRecord"; }
};

class AcDbUCSTableRecord : public AcDbSymbolTableRecord {
  NW_RX_DECLARE_MEMBERS(AcDbUCSTableRecord)
 public:
  AcDbUCSTableRecord();
  AcGePoint3d origin() const;
  AcGeVector3d xAxis() const;
  AcGeVector3d yAxis() const;
};
