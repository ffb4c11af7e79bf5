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

class AcDbMLeaderStyle : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbMLeaderStyle)

 public:
  AcDbMLeaderStyle();
  std::wstring description() const;  // 3
  AcDbObjectId textStyleId() const;  // 342
  double textHeight() const;         // 45
  double arrowSize() const;          // 44
  double scale() const;              // 142
  double landingGap() const;         // 42
  AcDbObjectId arrowSymbolId() const;  // 341
  AcCmColor leaderLineColor() const;   // 91
  AcCmColor textColor() const;         // 93
  AcDb::LineWeight leaderLineWeight() const;  // 92
  int contentType() const;           // 170
  bool isAnnotative() const;         // 296
  // Any value of the style by its group code (the style has about forty).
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

// An annotation scale of "ACDB_ANNOTATIONSCALES" (DXF SCALE).
class AcDbAnnotationScale : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbAnnotationScale)

 public:
  AcDbAnnotationScale();
  std::wstring name() const;         // 300
  double paperUnits() const;         // 140
  double drawingUnits() const;       // 141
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

// Custom summary properties of a drawing ($CUSTOMPROPERTYTAG / $CUSTOMPROPERTY pairs).
struct AcDbCustomProperty {
  std::wstring key;
  std::wstring value;
};
std::vector<AcDbCustomProperty> acdbGetCustomProperties(const AcDbDatabase* database);
Acad::ErrorStatus acdbSetCustomProperty(AcDbDatabase* database, const ACHAR* key, const ACHAR* value);
