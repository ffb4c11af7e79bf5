// Dictionaries and the objects kept in them: xrecords, layouts, plot settings, multileader and
// multiline styles, annotation scales, groups, the draw-order table, layer filters and states.
//
// A dictionary maps names (case-insensitive, as AutoCAD compares them) to object ids, in the
// order entries were added. setAt makes the dictionary the owner of a new object (the database
// then owns it, open for write); remove detaches an entry without erasing its object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cad/dbmain.h"

class AcDbDictionaryIterator {
 public:
  struct Entry {
    std::wstring name;
    AcDbObjectId id;
  };
  explicit AcDbDictionaryIterator(std::vector<Entry> entries);
  bool done() const { return index_ >= entries_.size(); }
  bool next();
  const ACHAR* name() const { return entries_[index_].name.c_str(); }
  AcDbObjectId objectId() const { return entries_[index_].id; }
  template <typename T>
  Acad::ErrorStatus getObject(T*& object, AcDb::OpenMode mode = AcDb::kForRead) const {
    return acdbOpenObject(object, objectId(), mode);
  }

 private:
  std::vector<Entry> entries_;
  std::size_t index_ = 0;
};

class AcDbDictionary : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbDictionary)

 public:
  AcDbDictionary();
  Adesk::UInt32 numEntries() const;
  Acad::ErrorStatus getAt(const ACHAR* name, AcDbObjectId& id) const;  // eKeyNotFound
  template <typename T>
  Acad::ErrorStatus getAt(const ACHAR* name, T*& object, AcDb::OpenMode mode) const {
    object = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus status = getAt(name, id);
    return status == Acad::eOk ? acdbOpenObject(object, id, mode) : status;
  }
  Acad::ErrorStatus nameAt(AcDbObjectId id, std::wstring& name) const;
  bool has(const ACHAR* name) const;
  bool has(AcDbObjectId id) const;
  // Adds or replaces an entry. A new (non-resident) object is added to the database, owned by
  // this dictionary and left open for write. REQUIRES: open for write.
  Acad::ErrorStatus setAt(const ACHAR* name, AcDbObject* object, AcDbObjectId& id);
  Acad::ErrorStatus setAt(const ACHAR* name, AcDbObjectId id);
  // Removes the entry (the object stays in the database, detached). REQUIRES: open for write.
  Acad::ErrorStatus remove(const ACHAR* name);
  Acad::ErrorStatus remove(const ACHAR* name, AcDbObjectId& removed);
  Acad::ErrorStatus remove(AcDbObjectId id);
  Acad::ErrorStatus setName(const ACHAR* oldName, const ACHAR* newName);
  std::unique_ptr<AcDbDictionaryIterator> newIterator() const;
  // Entries whose objects are not erased, in order.
  std::vector<AcDbDictionaryIterator::Entry> nwEntries() const;
  bool isHardOwner() const;  // 280
  // The default entry of a dictionary with a default (ACDBDICTIONARYWDFLT, 340), or null.
  AcDbObjectId nwDefaultId() const;

 private:
  void storeEntries(const std::vector<AcDbDictionaryIterator::Entry>& entries);
};

class AcDbXrecord : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbXrecord)

 public:
  AcDbXrecord();
  // The data as a result-buffer chain (released by the caller); eOk with null when empty.
  Acad::ErrorStatus rbChain(resbuf** chain) const;
  Acad::ErrorStatus setFromRbChain(const resbuf& chain);
  int mergeStyle() const;  // 280
};

class AcDbPlotSettings : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbPlotSettings)

 public:
  AcDbPlotSettings();
  std::wstring plotSettingsName() const;  // AcDbPlotSettings group 1
  std::wstring plotCfgName() const;       // 2
  std::wstring canonicalMediaName() const;  // 4
  // Copies the plot settings part (subclass AcDbPlotSettings) of another object.
  Acad::ErrorStatus copyFrom(const AcDbPlotSettings* other);
};

class AcDbLayout : public AcDbPlotSettings {
  NW_RX_DECLARE_MEMBERS(AcDbLayout)

 public:
  AcDbLayout();
  Acad::ErrorStatus getLayoutName(const ACHAR*& name) const;
  std::wstring getLayoutName() const;  // group 1 of AcDbLayout
  Acad::ErrorStatus setLayoutName(const ACHAR* name);
  int getTabOrder() const;  // 71
  Acad::ErrorStatus setTabOrder(int order);
  AcDbObjectId getBlockTableRecordId() const;  // 330 of AcDbLayout
  Acad::ErrorStatus setBlockTableRecordId(AcDbObjectId record);
  bool modelType() const;
  AcGePoint2d getLimitsMin() const;
  AcGePoint2d getLimitsMax() const;

 private:
  mutable std::wstring nameBuffer_;
};

// The style's values by DXF group code (MLEADERSTYLE), with AutoCAD's defaults of "Standard":
// (kind, type, getter, setter, code, default). Colours are stored in 32 bits (0xC3000000 | index,
// 0xC2RRGGBB, 0xC0000000 by layer, 0xC1000000 by block).
#define NW_MLEADERSTYLE_VALUES(X)                                                       \
  X(Integral, int, contentType, setContentType, 170, 2)                                           \
  X(Integral, int, drawMLeaderOrderType, setDrawMLeaderOrderType, 171, 1)                         \
  X(Integral, int, drawLeaderOrderType, setDrawLeaderOrderType, 172, 0)                           \
  X(Integral, int, maxLeaderSegmentsPoints, setMaxLeaderSegmentsPoints, 90, 2)                    \
  X(Integral, int, firstSegmentAngleConstraint, setFirstSegmentAngleConstraint, 40, 0)            \
  X(Integral, int, secondSegmentAngleConstraint, setSecondSegmentAngleConstraint, 41, 0)          \
  X(Integral, int, leaderLineType, setLeaderLineType, 173, 1)                                     \
  X(Integral, AcCmColor, leaderLineColor, setLeaderLineColor, 91, 0xC1000000LL)                   \
  X(Id, AcDbObjectId, leaderLineTypeId, setLeaderLineTypeId, 340, 0)                        \
  X(Integral, AcDb::LineWeight, leaderLineWeight, setLeaderLineWeight, 92, -2)                    \
  X(Integral, bool, enableLanding, setEnableLanding, 290, 1)                                      \
  X(Real, double, landingGap, setLandingGap, 42, 0.09)                                        \
  X(Integral, bool, enableDogleg, setEnableDogleg, 291, 1)                                        \
  X(Real, double, doglegLength, setDoglegLength, 43, 0.36)                                    \
  X(Id, AcDbObjectId, arrowSymbolId, setArrowSymbolId, 341, 0)                              \
  X(Real, double, arrowSize, setArrowSize, 44, 0.18)                                          \
  X(Id, AcDbObjectId, textStyleId, setTextStyleId, 342, 0)                                  \
  X(Integral, int, textLeftAttachmentType, setTextLeftAttachmentType, 174, 1)                     \
  X(Integral, int, textRightAttachmentType, setTextRightAttachmentType, 178, 1)                   \
  X(Integral, int, textTopAttachmentType, setTextTopAttachmentType, 273, 9)                       \
  X(Integral, int, textBottomAttachmentType, setTextBottomAttachmentType, 272, 9)                 \
  X(Integral, int, textAngleType, setTextAngleType, 175, 1)                                       \
  X(Integral, int, textAlignmentType, setTextAlignmentType, 176, 0)                               \
  X(Integral, AcCmColor, textColor, setTextColor, 93, 0xC1000000LL)                               \
  X(Real, double, textHeight, setTextHeight, 45, 0.18)                                        \
  X(Integral, bool, enableFrameText, setEnableFrameText, 292, 0)                                  \
  X(Integral, bool, textAlignAlwaysLeft, setTextAlignAlwaysLeft, 297, 0)                          \
  X(Real, double, alignSpace, setAlignSpace, 46, 4.0)                                         \
  X(Id, AcDbObjectId, blockId, setBlockId, 343, 0)                                          \
  X(Integral, AcCmColor, blockColor, setBlockColor, 94, 0xC1000000LL)                             \
  X(Integral, bool, enableBlockScale, setEnableBlockScale, 293, 1)                                \
  X(Real, double, blockRotation, setBlockRotation, 141, 0)                                    \
  X(Integral, bool, enableBlockRotation, setEnableBlockRotation, 294, 1)                          \
  X(Integral, int, blockConnectionType, setBlockConnectionType, 177, 0)                           \
  X(Real, double, scale, setScale, 142, 1)                                                    \
  X(Integral, bool, overwritePropChanged, setOverwritePropChanged, 295, 0)                        \
  X(Integral, bool, annotative, setAnnotative, 296, 0)                                            \
  X(Real, double, breakSize, setBreakSize, 143, 0.125)                                        \
  X(Integral, int, textAttachmentDirection, setTextAttachmentDirection, 271, 0)

class AcDbMLeaderStyle : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbMLeaderStyle)

 public:
  AcDbMLeaderStyle();
  // The name is the style's key in "ACAD_MLEADERSTYLE" ("" while it is in none); setName
  // renames that entry (eDuplicateKey when the name is taken).
  Acad::ErrorStatus getName(std::wstring& name) const;
  Acad::ErrorStatus setName(const ACHAR* name);
  std::wstring description() const;  // 3
  Acad::ErrorStatus setDescription(const ACHAR* text);
  // Every value of the table above; setters require write access.
#define NW_MLEADERSTYLE_DECLARE(KIND, TYPE, GET, SET, CODE, DEFAULT) \
  TYPE GET() const;                                            \
  Acad::ErrorStatus SET(TYPE value);
  NW_MLEADERSTYLE_VALUES(NW_MLEADERSTYLE_DECLARE)
#undef NW_MLEADERSTYLE_DECLARE
  bool isAnnotative() const { return annotative(); }
  // Block content scale (47, 49, 140).
  AcGeScale3d blockScale() const;
  Acad::ErrorStatus setBlockScale(const AcGeScale3d& scale);
  // The bit flags AutoCAD keeps with a style (read only: 0 here, as the file stores none).
  int bitFlags() const { return 0; }
  // Any value of the style by its group code.
  bool nwValue(int code, nw::cad::Group& value) const;
  Acad::ErrorStatus nwSetValue(int code, std::string_view value);
};

class AcDbMlineStyle : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbMlineStyle)

 public:
  AcDbMlineStyle();
  std::wstring name() const;         // 2
  std::wstring description() const;  // 3
  int numElements() const;           // 71
  // Element offset (49), colour (62) and linetype name (6).
  Acad::ErrorStatus getElementAt(int index, double& offset, AcCmColor& color, std::wstring& linetype) const;
};

// An annotation scale of "ACDB_ANNOTATIONSCALES" (DXF SCALE; dbdictcontext.h adds scales to a
// drawing). A new scale is "" at 1:1. The setters require write access (or a new scale); a
// name must not be empty and units must be above 0 (eInvalidInput).
class AcDbAnnotationScale : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbAnnotationScale)

 public:
  AcDbAnnotationScale();
  std::wstring name() const;         // 300
  Acad::ErrorStatus setName(const ACHAR* name);
  double paperUnits() const;         // 140
  Acad::ErrorStatus setPaperUnits(double units);
  double drawingUnits() const;       // 141
  Acad::ErrorStatus setDrawingUnits(double units);
  double scale() const;              // paper / drawing
  bool isUnitScale() const;          // 290
};

class AcDbGroup : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbGroup)

 public:
  AcDbGroup();
  std::wstring description() const;
  bool isSelectable() const;
  std::vector<AcDbObjectId> nwEntityIds() const;  // 340
  Acad::ErrorStatus append(AcDbObjectId id);
};

// The draw-order table of a block (DXF SORTENTSTABLE): entity ids with sort handles.
class AcDbSortentsTable : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbSortentsTable)

 public:
  AcDbSortentsTable();
  AcDbObjectId blockId() const;  // 330 of AcDbSortentsTable
  void nwSetBlockId(AcDbObjectId block);
  // The block's entities in draw order: entities without a sort handle use their own handle.
  Acad::ErrorStatus getFullDrawOrder(std::vector<AcDbObjectId>& ids, Adesk::UInt8 honorSortentsMask = 0) const;
  Acad::ErrorStatus moveToBottom(const std::vector<AcDbObjectId>& ids);
  Acad::ErrorStatus moveToTop(const std::vector<AcDbObjectId>& ids);
  Acad::ErrorStatus moveAbove(const std::vector<AcDbObjectId>& ids, AcDbObjectId target);
  Acad::ErrorStatus moveBelow(const std::vector<AcDbObjectId>& ids, AcDbObjectId target);
  // Draws `first` before (under) `second`: true when first is drawn first.
  Acad::ErrorStatus firstEntityIsDrawnBeforeSecond(AcDbObjectId first, AcDbObjectId second, bool& result) const;
  // Sorts the ids into their draw order (ids of entities not in the block are dropped).
  Acad::ErrorStatus getRelativeDrawOrder(std::vector<AcDbObjectId>& ids) const;
  // The listed entities take the draw positions they hold among themselves in the order given;
  // every other entity keeps its position. eInvalidInput for an id not in the block.
  Acad::ErrorStatus setRelativeDrawOrder(const std::vector<AcDbObjectId>& ids);

 private:
  void storeOrder(const std::vector<AcDbObjectId>& ids);
};

// Kept objects of layer filters (LAYER_FILTER / the layer filter tree's xrecords) and of
// layer states (xrecords under "ACAD_LAYERSTATES"): reached as xrecords and dictionaries.
class AcDbLayerFilter : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbLayerFilter)

 public:
  std::vector<std::wstring> nwLayerNames() const;  // 8
};

// The drawing's dictionary of plot style names ("ACAD_PLOTSTYLENAME" of the named objects)
// open for read, or null when it has none.
AcDbDictionary* acdbOpenPlotStyleNames(AcDbDatabase* database);
// The plot style name a layer added to the drawing points at: the dictionary's default, else
// its "Normal"; null in a drawing without plot style names.
AcDbObjectId acdbDefaultPlotStyleNameId(AcDbDatabase* database);

// Custom summary properties of a drawing ($CUSTOMPROPERTYTAG / $CUSTOMPROPERTY pairs).
struct AcDbCustomProperty {
  std::wstring key;
  std::wstring value;
};
std::vector<AcDbCustomProperty> acdbGetCustomProperties(const AcDbDatabase* database);
Acad::ErrorStatus acdbSetCustomProperty(AcDbDatabase* database, const ACHAR* key, const ACHAR* value);
