// The drawing database: AcDbDatabase, database objects, entities and opening objects by id.
//
// A database holds one drawing: its header variables, symbol tables, named-objects dictionary
// and the objects they reach, each with a handle kept across saves. Drawings are read from and
// written to DXF (ASCII R12..R2018; R2018 written by default). What this model does not type is
// kept as DXF groups and written back unchanged, so a load-save-load loses nothing.
//
// Objects are reached by AcDbObjectId and opened with acdbOpenObject for read (many readers),
// write (one writer, no readers) or notify, and must be closed (AcDbObject::close) by the
// opener. Opening fails with eWasOpenForWrite (83) when the object is open for write, with
// eWasOpenForRead (82) when a write is asked while readers hold it, with eWasErased for an
// erased object (unless asked to open erased ones), eNullObjectId for a null id. A database owns
// its objects; an object created with new is owned by the caller until it is appended to a
// database (appendAcDbEntity, a table's add, a dictionary's setAt, addAcDbObject), after which
// it is open for write and the caller closes it.
//
// Every object files its whole state through dwgOutFields/dwgInFields (see dbfiler.h). For the
// platform's classes the filed sequence is: owner (soft pointer id), the reactor count (Int32)
// and reactors (soft pointer ids), the extension dictionary (hard ownership id), then the
// object's DXF groups. Undo and clone filers get the groups as held, in file order, led by the
// 102 "{APP" ... "}" groups of other applications the object carries, if any; every other
// filer (checksums, copies) gets the object's value groups (valuegroups.h: rebuilt from its
// values, optional defaults filled in, fields in a fixed order), so what it reads does not
// depend on the program that wrote the file. Each group goes as Int16 group code and the
// value by its kind (text String, real Double, 16-bit Int16, 32-bit Int32, 64-bit Int64, bool
// Bool, handles as the id kind of the code: 330 soft pointer, 340 hard pointer, 350 soft
// owner, 360 hard owner, binary BChunk), ended by Int16 -1, then the xdata the same way ended
// by Int16 -1. Clone filers (kDeepCloneFiler, kWblockCloneFiler) get an xdata handle (1005) as
// a soft pointer id, so that cloning translates it like any other reference. An undo filer
// (kUndoFiler) gets each group as Int16 code, Int32 length and the value's UTF-8 DXF text, so
// an undo restores the text exactly as read. The sequence is deterministic: no addresses, no
// unordered containers, no locale.
//
// Databases are used from the host's main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/acadstrc.h"
#include "platform/cad/acarray.h"
#include "platform/cad/acdb.h"
#include "platform/cad/adsdef.h"
#include "platform/cad/dbcolor.h"
#include "platform/cad/dbfiler.h"
#include "platform/cad/dbgrip.h"
#include "platform/cad/dbid.h"
#include "platform/cad/gegeom.h"
#include "platform/cad/groupsview.h"
#include "platform/cad/rxobject.h"

class AcDbDatabase;
class AcDbDictionary;
class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbTextStyleTable;
class AcDbDimStyleTable;
class AcDbRegAppTable;
class AcDbViewTable;
class AcDbViewportTable;
class AcDbUCSTable;
class AcDbBlockTableRecord;
class AcDbDatabaseReactor;
class AcDbObjectReactor;
class AcDbIdMapping;
class AcGiWorldDraw;
struct SecurityParams;

namespace nw::cad {
class DatabaseImpl;
class UndoJournal;
class DeepCloner;
class DxfReader;
class DxfWriter;
struct FiledGroupLists;
}  // namespace nw::cad

// Extents: the smallest box holding a set of points; empty until the first point.
class AcDbExtents {
 public:
  AcDbExtents() = default;
  AcDbExtents(const AcGePoint3d& minPoint, const AcGePoint3d& maxPoint) : min_(minPoint), max_(maxPoint), empty_(false) {}
  AcGePoint3d minPoint() const { return min_; }
  AcGePoint3d maxPoint() const { return max_; }
  bool isEmpty() const { return empty_; }
  void addPoint(const AcGePoint3d& p);
  void addExt(const AcDbExtents& other);
  void transformBy(const AcGeMatrix3d& m);

 private:
  AcGePoint3d min_, max_;
  bool empty_ = true;
};

class AcDbObject : public AcRxObject {
  NW_RX_DECLARE_MEMBERS(AcDbObject)

 public:
  AcDbObject();
  ~AcDbObject() override;
  AcDbObject(const AcDbObject&) = delete;
  AcDbObject& operator=(const AcDbObject&) = delete;

  AcDbObjectId objectId() const;
  AcDbObjectId ownerId() const;
  Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
  AcDbHandle getHandle() const { return objectId().handle(); }
  void getAcDbHandle(AcDbHandle& handle) const { handle = getHandle(); }
  AcDbDatabase* database() const;
  bool isNewObject() const { return objectId().isNull(); }

  // Ends this opener's access. A non-resident object cannot be closed (eNotInDatabase).
  Acad::ErrorStatus close();
  Acad::ErrorStatus upgradeOpen();    // read -> write; eHadMultipleReaders with other readers
  Acad::ErrorStatus downgradeOpen();  // write -> read
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const;
  // eOk when open for write (or not yet in a database), else eNotOpenForWrite.
  Acad::ErrorStatus assertWriteEnabled() const;
  Acad::ErrorStatus assertReadEnabled() const;

  // Erases (true) or restores (false), with what the object owns (its extension dictionary, a
  // dictionary's own entries). Requires write access; subErase may refuse.
  Acad::ErrorStatus erase(bool erasing = true);
  bool isErased() const;

  // Extended data: the chain of all applications' data (1001 name, then its groups), or of one
  // application when appName is given; null when there is none. The caller releases the chain.
  resbuf* xData(const ACHAR* appName = nullptr) const;
  // Replaces the data of each application named (1001) in the chain; an application with no
  // groups after its name loses its data. The application names must be registered
  // (eRegappIdNotFound otherwise). Requires write access.
  Acad::ErrorStatus setXData(const resbuf* xdata);

  AcDbObjectId extensionDictionary() const;
  Acad::ErrorStatus createExtensionDictionary();
  Acad::ErrorStatus releaseExtensionDictionary();
  Acad::ErrorStatus addPersistentReactor(AcDbObjectId reactor);
  Acad::ErrorStatus removePersistentReactor(AcDbObjectId reactor);
  // Valid until the object's persistent reactors change.
  const std::vector<AcDbObjectId>& nwPersistentReactors() const;
  // Transient reactors (dbreactor.h): not owned, not filed, not saved; an object of any open
  // state (or none) takes them. Adding one twice keeps one; removing one not there gives
  // eKeyNotFound.
  void addReactor(AcDbObjectReactor* reactor) const;
  Acad::ErrorStatus removeReactor(AcDbObjectReactor* reactor) const;
  const std::vector<AcDbObjectReactor*>& nwReactors() const;

  // Notifications an object gets as the persistent reactor of another (the notifier), opened
  // for notify while it is told; see AcDbObjectReactor for when each is sent.
  virtual void openedForModify(const AcDbObject* notifier) {}
  virtual void modified(const AcDbObject* notifier) {}
  virtual void erased(const AcDbObject* notifier, bool erasing = true) {}
  virtual void copied(const AcDbObject* notifier, const AcDbObject* copy) {}

  // Files the object: its handle (writeAcDbHandle), then dwgOutFields.
  Acad::ErrorStatus dwgOut(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgIn(AcDbDwgFiler* filer);
  virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);

  // The DXF group list the drawing writer uses for this object (after the type and handle),
  // and what the model keeps of it. For tests and checksums over DXF data.
  const nw::cad::GroupList& nwGroups() const { return bodyGroups(); }
  // The same groups read where they are, without making the list (see groupsview.h).
  nw::cad::GroupsView nwGroupsView() const;
  const nw::cad::GroupList& nwXdataGroups() const;
  // Every group the drawing writer writes for this object after its (0, type) tag: handle,
  // reactors, extension dictionary, owner, the class's groups, an application class's own part
  // and the xdata. Stable across saves, so checksums over DXF data can use it.
  nw::cad::GroupList nwDxfGroups() const;
  // The texts of a point as an object holds them: x, and y and z where their groups follow it.
  // The views hold while the object is unchanged.
  struct PointTexts {
    std::string_view x;
    std::optional<std::string_view> y, z;
  };

 protected:
  // Called by erase(); a class may refuse (return a status other than eOk).
  virtual Acad::ErrorStatus subErase(bool erasing) { return Acad::eOk; }

  // Typed access to this object's DXF groups within one subclass section ("AcDbLine"). An
  // object without subclass markers (R12) searches all its groups. nth counts repeats.
  const nw::cad::Group* findGroup(std::string_view subclass, int code, int nth = 0) const;
  // The value of the group findGroup finds, read where it is held: asking makes no group list.
  std::optional<std::string_view> valueText(std::string_view subclass, int code, int nth = 0) const;
  nw::cad::Group& ensureGroup(std::string_view subclass, int code, int nth = 0);
  std::wstring textOf(std::string_view subclass, int code, std::wstring_view fallback = {}) const;
  double realOf(std::string_view subclass, int code, double fallback = 0) const;
  long long intOf(std::string_view subclass, int code, long long fallback = 0) const;
  AcGePoint3d pointOf(std::string_view subclass, int code, const AcGePoint3d& fallback = AcGePoint3d()) const;
  // The texts pointOf reads (PointTexts).
  std::optional<PointTexts> pointTextsOf(std::string_view subclass, int code) const;
  AcDbObjectId idOf(std::string_view subclass, int code, int nth = 0) const;
  void setText(std::string_view subclass, int code, std::wstring_view value);
  void setReal(std::string_view subclass, int code, double value);
  void setInt(std::string_view subclass, int code, long long value);
  void setPoint(std::string_view subclass, int code, const AcGePoint3d& p, bool withZ = true);
  void setId(std::string_view subclass, int code, AcDbObjectId id, int nth = 0);
  // The setters' common form: eNotOpenForWrite unless open for write, else set and eOk.
  Acad::ErrorStatus writeText(std::string_view subclass, int code, std::wstring_view value);
  Acad::ErrorStatus writeReal(std::string_view subclass, int code, double value);
  Acad::ErrorStatus writeInt(std::string_view subclass, int code, long long value);
  Acad::ErrorStatus writePoint(std::string_view subclass, int code, const AcGePoint3d& p, bool withZ = true);
  Acad::ErrorStatus writeId(std::string_view subclass, int code, AcDbObjectId id, int nth = 0);
  void removeGroups(std::string_view subclass, int code);
  // Appends a group at the end of the subclass section (creating the section when missing).
  void appendGroup(std::string_view subclass, int code, std::string value);
  // The groups of one subclass section, in order, and their replacement.
  nw::cad::GroupList sectionGroups(std::string_view subclass) const;
  // The same groups handed one by one to visit (as nw::cad::GroupView), without copying them.
  template <class Visit>
  void visitSection(std::string_view subclass, Visit&& visit) const {
    nwGroupsView().forEachInSection(subclass, visit);
  }
  void replaceSection(std::string_view subclass, const nw::cad::GroupList& groups);
  // Starts a new object's group list with a subclass marker.
  void addSubclass(std::string_view subclass);
  // The class groups as a list, made from the stored tags on first use: for changes, and for
  // callers that want the list itself.
  const nw::cad::GroupList& bodyGroups() const;
  nw::cad::GroupList& bodyGroups();
  // The lists filing this object for a copy keeps (dbfiler.h), made without filing it: a
  // function of the object's groups alone, so a copy of many objects makes them on several
  // threads ahead, while nothing changes the objects.
  nw::cad::FiledGroupLists nwFiledGroupLists() const;
  // What filing `source`, of this object's class, through a clone filer and reading it back into
  // this object does, without the stream: dwgOutFields's items in its order, each id translated
  // by `ids` in the order the filer reads it (`prepared`: the source's lists made ahead, taken;
  // null: made here). A class that files more than AcDbObject's items files them here too; a
  // symbol table is filed through the stream.
  virtual Acad::ErrorStatus nwFileInCopy(const AcDbObject& source, nw::cad::FiledGroupLists* prepared,
                                         nw::cad::CopyIdTranslator& ids);

 private:
  friend class nw::cad::DatabaseImpl;
  friend class nw::cad::DxfReader;
  friend class nw::cad::DxfWriter;
  friend class AcDbDatabase;
  friend class nw::cad::DeepCloner;
  // What most objects lack, kept apart so that a plain entity stays small: extended data, other
  // applications' 102 groups (kept as read), persistent and transient reactors, the extension
  // dictionary.
  struct Links {
    nw::cad::GroupList xdata;
    nw::cad::GroupList appData;
    std::vector<AcDbObjectId> reactors;
    std::vector<AcDbObjectReactor*> transientReactors;
    AcDbObjectId extensionDictionary;
  };
  // The links, made on first use.
  Links& links() const;
  const nw::cad::GroupList& appData() const;
  const std::vector<AcDbObjectId>& reactors() const;

  AcDbStub* stub_ = nullptr;
  mutable nw::cad::GroupList groups_;
  mutable std::unique_ptr<Links> links_;
  // While the class groups are only the loaded file's tags (the list is empty): storedCount_
  // tags from index storedFrom_ of the database's tags, after the object's first tag when
  // storedNamedFirst_ (a table's name).
  std::uint32_t storedFrom_ = 0, storedCount_ = 0;
  mutable bool stored_ = false;
  bool storedNamedFirst_ = false;
};

class AcDbEntity : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbEntity)

 public:
  AcDbEntity();
  AcDbObjectId blockId() const { return ownerId(); }

  AcCmColor color() const;
  virtual Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
  Adesk::UInt16 colorIndex() const;
  virtual Acad::ErrorStatus setColorIndex(Adesk::UInt16 index, bool doSubents = true);
  // Layer by name (the record must exist) or id. The symbology setters are virtual so that an
  // application entity can refuse changes. Names read as their record spells them, whatever
  // case the file wrote; the linetype words ByLayer and ByBlock read "BYLAYER" and "BYBLOCK".
  std::wstring layer() const;
  AcDbObjectId layerId() const;
  virtual Acad::ErrorStatus setLayer(const ACHAR* layerName, bool doSubents = true);
  virtual Acad::ErrorStatus setLayer(AcDbObjectId layerId, bool doSubents = true);
  std::wstring linetype() const;  // "BYLAYER" also when none is set
  AcDbObjectId linetypeId() const;
  virtual Acad::ErrorStatus setLinetype(const ACHAR* name, bool doSubents = true);
  virtual Acad::ErrorStatus setLinetype(AcDbObjectId linetypeId, bool doSubents = true);
  double linetypeScale() const;
  Acad::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);
  AcDb::LineWeight lineWeight() const;  // kLnWtByLayer when none is set
  virtual Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight, bool doSubents = true);
  // "ByLayer", "ByBlock", "Normal" or the name of a named plot style of the drawing.
  std::wstring plotStyleName() const;
  // eKeyNotFound when the drawing has no named plot style of that name.
  Acad::ErrorStatus setPlotStyleName(const ACHAR* name, bool doSubents = true);
  AcDb::Visibility visibility() const;
  Acad::ErrorStatus setVisibility(AcDb::Visibility visibility, bool doSubents = true);
  // Transparency as DXF group 440 stores it (0 = by layer).
  Adesk::UInt32 transparency() const;
  Acad::ErrorStatus setTransparency(Adesk::UInt32 value);
  // Takes the source's colour, layer, linetype and its scale, lineweight, plot style,
  // visibility and transparency; the first setter's failure is returned.
  Acad::ErrorStatus setPropertiesFrom(const AcDbEntity& source, bool doSubents = true);
  bool isInPaperSpace() const;
  // Group 67: the entity belongs to a paper space (set when appended to one).
  void nwSetInPaperSpace(bool paper);

  // Geometric extents of the entity's own geometry (eInvalidExtents when it has none known).
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& transform);
  Acad::ErrorStatus recordGraphicsModified(bool setModified = true);
  // The highlight is display state only: never filed, undone or saved. An application entity
  // may decline it (subHighlight).
  Acad::ErrorStatus highlight() const { return subHighlight(); }
  Acad::ErrorStatus unhighlight() const { return subUnhighlight(); }
  bool nwIsHighlighted() const { return highlighted_; }

  // Operations an application entity changes by overriding their sub functions.
  // The display draws every entity through worldDraw (acgi.h).
  Adesk::Boolean worldDraw(AcGiWorldDraw* mode) const { return subWorldDraw(mode); }
  // The LIST command's description of the entity, printed on the command line.
  void list() const { subList(); }
  // The entities that replace this one when it is broken up, new and not in a database (the
  // caller owns them, as AcDbEntity*); eNotApplicable when it does not break up.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const { return subExplode(entitySet); }
  // Grips. The grip-data form gives eNotImplementedYet when the entity offers only the point form;
  // moveGripPointsAt moves the point form's grips of the indices by the offset.
  Acad::ErrorStatus getGripPoints(AcDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                                  const AcGeVector3d& viewDirection, int flags) const {
    return subGetGripPoints(grips, viewUnitSize, gripSize, viewDirection, flags);
  }
  Acad::ErrorStatus getGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const {
    return subGetGripPoints(gripPoints, osnapModes, geomIds);
  }
  Acad::ErrorStatus moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveGripPointsAt(indices, offset);
  }
  // Stretching (the STRETCH command's points are the grips here).
  Acad::ErrorStatus moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveStretchPointsAt(indices, offset);
  }

 protected:
  // Defaults: the display's own drawing; the entity's kind, layer and handle; nothing to explode
  // into (eNotApplicable); no grips (the grip-data form eNotImplementedYet); grip and stretch
  // moves of the grips there are; the highlight set and cleared.
  virtual Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) const;
  virtual void subList() const;
  virtual Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const;
  virtual Acad::ErrorStatus subGetGripPoints(AcDbGripDataPtrArray& grips, double viewUnitSize, int gripSize,
                                             const AcGeVector3d& viewDirection, int flags) const;
  virtual Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                             AcDbIntArray& geomIds) const;
  virtual Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
  virtual Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
  virtual Acad::ErrorStatus subHighlight() const;
  virtual Acad::ErrorStatus subUnhighlight() const;

  // The four corners (10..13 of one subclass) of 3DFACE and SOLID; eInvalidIndex outside 0..3.
  void initCorners(std::string_view subclass, const AcGePoint3d* corners);
  Acad::ErrorStatus cornerAt(std::string_view subclass, int index, AcGePoint3d& p) const;
  Acad::ErrorStatus setCornerAt(std::string_view subclass, int index, const AcGePoint3d& p);
  Acad::ErrorStatus cornerExtents(std::string_view subclass, AcDbExtents& extents) const;

 private:
  mutable bool highlighted_ = false;
};

// An object the model does not type (a class no application registered, or a platform object
// kept as groups). Its groups are written back unchanged.
class AcDbProxyObject : public AcDbObject {
  NW_RX_DECLARE_MEMBERS(AcDbProxyObject)
 public:
  // The DXF name the object had in its drawing.
  std::wstring originalDxfName() const;
};

class AcDbProxyEntity : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbProxyEntity)
 public:
  std::wstring originalDxfName() const;
};

// Opens an object (see the header comment for the statuses). On success `object` points to it
// until it is closed.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);

// Opens an object as T; eNotThatKindOfClass (and nothing open) when it is not a T.
template <typename T>
Acad::ErrorStatus acdbOpenObject(T*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
  object = nullptr;
  AcDbObject* opened = nullptr;
  Acad::ErrorStatus status = acdbOpenAcDbObject(opened, id, mode, openErased);
  if (status != Acad::eOk) return status;
  T* typed = T::cast(opened);
  if (!typed) {
    opened->close();
    return Acad::eNotThatKindOfClass;
  }
  object = typed;
  return Acad::eOk;
}

// Group-code kind of a DXF group code.
AcDb::DwgDataType acdbGroupCodeToType(int code);

class AcDbDatabase {
 public:
  // Share modes of readDwgFile.
  enum OpenMode { kForReadAndReadShare = 1, kForReadAndWriteNoShare = 2, kForReadAndAllShare = 3, kTryForReadShare = 4 };

  // buildDefaultDrawing: the standard tables and records (layer "0", linetypes ByBlock,
  // ByLayer and Continuous, style "Standard", dimension style "Standard", model and paper
  // space with their layouts, the named-objects dictionary). Without it the database is empty
  // until readDwgFile fills it. noDocument marks a side database no document owns.
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase();
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;

  // Reads a DXF drawing into an empty database (built without a default drawing, or holding
  // only its untouched default drawing; eInvalidInput otherwise).
  // Missing file: eFileNotFound (76); unreadable: eFileAccessErr (72); binary DWG or binary DXF:
  // eUnsupportedFileFormat with a message saying to save it as ASCII DXF; damaged DXF:
  // eBadDxfFile with file name and line. Safe repairs are noted in nwRepairLog().
  Acad::ErrorStatus readDwgFile(const ACHAR* fileName, OpenMode shareMode = kForReadAndReadShare,
                                bool allowCPConversion = false, const wchar_t* password = nullptr);
  // The whole file is read by readDwgFile; with closeFile the file's hold (its share mode) is
  // released, else it is held until the database is destroyed (see dbopenfiles.h).
  Acad::ErrorStatus closeInput(bool closeFile = false);
  // The document manager marks the drawing a document opened or saved under another name
  // (taking a hold on its file when it holds none): others reading it then get
  // eFileSharingViolation (433). False when another holder's share mode denies it.
  bool nwHoldAsDocument();

  // Database reactors (not owned; see dbreactor.h).
  void addReactor(AcDbDatabaseReactor* reactor);
  void removeReactor(AcDbDatabaseReactor* reactor);
  // Undo recording (on by default). While off, changes are not journalled for UNDO.
  bool undoRecording() const;
  void disableUndoRecording(bool disable);
  // The undo journal (see dbundo.h), for the editor's UNDO command and document locks.
  nw::cad::UndoJournal& nwUndo() const;

  // Copies objects of this database into owner (see dbclone.h for what is copied and how
  // references and duplicate records are treated). deepCloneObjects keeps a record the owner
  // table already has (as kDrcIgnore). Deferred translation is not needed here: every id is
  // translated when its object is copied.
  Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& map,
                                     bool deferXlation = false);
  Acad::ErrorStatus wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& map,
                                       AcDb::DuplicateRecordCloning drc, bool deferXlation = false);
  // New documentless databases the caller deletes: the whole drawing; the entities of ids in
  // a default drawing's model space with $INSBASE at basePoint; or one block's entities with
  // its origin as $INSBASE.
  Acad::ErrorStatus wblock(AcDbDatabase*& output);
  Acad::ErrorStatus wblock(AcDbDatabase*& output, const AcDbObjectIdArray& ids, const AcGePoint3d& basePoint,
                           AcDb::DuplicateRecordCloning drc = AcDb::kDrcIgnore);
  Acad::ErrorStatus wblock(AcDbDatabase*& output, AcDbObjectId blockId);
  // Inserts source's model space as a new block `name` (origin = source's $INSBASE;
  // eDuplicateRecordName when the name is taken), or into this model space transformed. The
  // records its entities use are found here by name or copied. The source's contents are never
  // changed; with preserveSourceDatabase false (the caller destroys the source right after)
  // every entity of the source is made from the file ahead, for a faster copy of many.
  Acad::ErrorStatus insert(AcDbObjectId& blockId, const ACHAR* name, AcDbDatabase* source, bool preserveSourceDatabase = true);
  Acad::ErrorStatus insert(const AcGeMatrix3d& transform, AcDbDatabase* source, bool preserveSourceDatabase = true);
  // Removes from ids every object something refers to (by handle, or by name as layers,
  // linetypes, text and dimension styles and blocks are named), and the records a drawing
  // always keeps (layer "0", the layouts' blocks, the current layer, style …). What is left
  // can be erased.
  Acad::ErrorStatus purge(AcDbObjectIdArray& ids);

  // Saves atomically as DXF of the version (R2018 by default). With bBakAndRename, an existing
  // file is kept as "<name>.bak" (extension replaced). On failure the file on disk is unchanged.
  Acad::ErrorStatus saveAs(const ACHAR* fileName, const SecurityParams* security = nullptr);
  Acad::ErrorStatus saveAs(const ACHAR* fileName, bool bBakAndRename, AcDb::AcDbDwgVersion version = AcDb::kDHL_CURRENT,
                           const SecurityParams* security = nullptr);
  // Exports as DXF (atomically, no .bak): the database keeps its file, its hold and its
  // modified state. Reals get at most `precision` decimal places (0..16, else eInvalidInput;
  // 16 keeps every real exactly).
  Acad::ErrorStatus dxfOut(const ACHAR* fileName, int precision = 16, AcDb::AcDbDwgVersion version = AcDb::kDHL_CURRENT,
                           bool saveThumbnailImage = false);
  // The file last read or saved ("" for a new database).
  Acad::ErrorStatus getFilename(const ACHAR*& fileName) const;
  // The text of the last failure, with file and line, e.g. "a.dxf line 12: expected a group code".
  std::wstring nwLastError() const;
  // Repairs made while reading, one line each ("a.dxf line 40: …; removed").
  std::vector<std::wstring> nwRepairLog() const;
  bool nwIsDocumentless() const;
  // The drawing as DXF text of the version, as saveAs writes it.
  std::string nwDxfText(AcDb::AcDbDwgVersion version = AcDb::kDHL_CURRENT) const;

  AcDbObjectId blockTableId() const;
  AcDbObjectId layerTableId() const;
  AcDbObjectId linetypeTableId() const;
  AcDbObjectId textStyleTableId() const;
  AcDbObjectId dimStyleTableId() const;
  AcDbObjectId regAppTableId() const;
  AcDbObjectId viewTableId() const;
  AcDbObjectId viewportTableId() const;
  AcDbObjectId UCSTableId() const;
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getDimStyleTable(AcDbDimStyleTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getViewTable(AcDbViewTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getViewportTable(AcDbViewportTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getUCSTable(AcDbUCSTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return getBlockTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return getLayerTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) { return getLinetypeTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) { return getTextStyleTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbDimStyleTable*& t, AcDb::OpenMode m) { return getDimStyleTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbRegAppTable*& t, AcDb::OpenMode m) { return getRegAppTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbViewTable*& t, AcDb::OpenMode m) { return getViewTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbViewportTable*& t, AcDb::OpenMode m) { return getViewportTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbUCSTable*& t, AcDb::OpenMode m) { return getUCSTable(t, m); }

  AcDbObjectId namedObjectsDictionaryId() const;
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode = AcDb::kForRead);
  // Entries of the named-objects dictionary; null when the drawing has none.
  AcDbObjectId layoutDictionaryId() const;
  AcDbObjectId groupDictionaryId() const;
  AcDbObjectId mLStyleDictionaryId() const;
  AcDbObjectId mleaderStyleDictionaryId() const;
  AcDbObjectId plotSettingsDictionaryId() const;

  // The object of a handle. With createIfNotFound a stub id is made for a handle not in use.
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle,
                                    Adesk::UInt32 xRefId = 0);
  // Adds an object with no owner yet (it gets a handle; the database owns it, open for write).
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object);
  Adesk::Int32 approxNumObjects() const;
  AcDbHandle handseed() const;

  // Model space's block record, and the space new entities go to (model or current paper).
  AcDbObjectId modelSpaceId() const;
  AcDbObjectId paperSpaceId() const;
  AcDbObjectId currentSpaceId() const;

  // Header variables by name ("$CLAYER" or "CLAYER"): the groups as stored.
  bool nwHeaderVar(std::wstring_view name, nw::cad::GroupList& groups) const;
  void nwSetHeaderVar(std::wstring_view name, const nw::cad::GroupList& groups);
  std::wstring nwHeaderText(std::wstring_view name, std::wstring_view fallback = {}) const;
  double nwHeaderReal(std::wstring_view name, double fallback = 0) const;
  long long nwHeaderInt(std::wstring_view name, long long fallback = 0) const;
  void nwSetHeaderText(std::wstring_view name, int code, std::wstring_view value);
  void nwSetHeaderReal(std::wstring_view name, double value);
  void nwSetHeaderInt(std::wstring_view name, int code, long long value);

  AcDbObjectId clayer() const;
  Acad::ErrorStatus setClayer(AcDbObjectId layer);
  AcDbObjectId celtype() const;
  Acad::ErrorStatus setCeltype(AcDbObjectId linetype);
  AcCmColor cecolor() const;
  Acad::ErrorStatus setCecolor(const AcCmColor& color);
  AcDb::LineWeight celweight() const;
  Acad::ErrorStatus setCelweight(AcDb::LineWeight weight);
  AcDbObjectId textstyle() const;
  AcDbObjectId dimstyle() const;
  AcDb::UnitsValue insunits() const;
  Acad::ErrorStatus setInsunits(AcDb::UnitsValue units);
  AcDb::LineWeight lwdefault() const;
  bool measurement() const;  // true: metric
  bool tilemode() const;
  double ltscale() const;
  double dimtxt() const;
  double dimscale() const;
  Adesk::Int16 luprec() const;
  bool lineWeightDisplay() const;
  Acad::ErrorStatus setLineWeightDisplay(bool display);
  // The drawing's version as read (AC1032 → kDHL_3200, …), and of the last save.
  AcDb::AcDbDwgVersion originalFileVersion() const;
  AcDb::AcDbDwgVersion originalFileSavedByVersion() const;
  AcDb::AcDbDwgVersion lastSavedAsVersion() const;
  // Count of changes since the last read or save (the DBMOD flag's source).
  int nwModificationCount() const;
  // Counts the drawing as unmodified (DBMOD 0) until its next change.
  void nwMarkUnmodified();
  // Differs for every set of contents a database has had in this process: it changes when a
  // file is read into the database (its objects and ids are then all new). Lets what is kept
  // about a drawing's objects be known to belong to what the database holds now.
  std::uint64_t nwContentsSerial() const;
  // Whether an object of the DXF name (compared without case) was read into or added to the
  // contents the database holds, erased ones included. False says it holds none, and is told
  // without looking at any object: a walk for objects of a rare class can be spared.
  bool nwHasHeldDxfName(const ACHAR* dxfName) const;

  nw::cad::DatabaseImpl& nwImpl() const { return *impl_; }

 private:
  void resetImpl();
  std::unique_ptr<nw::cad::DatabaseImpl> impl_;
};

// The DXF version text ("AC1032") of a save format; an unknown format gives "".
const char* acdbDxfVersionOf(AcDb::AcDbDwgVersion version);
