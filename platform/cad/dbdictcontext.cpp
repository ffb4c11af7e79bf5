// The annotation scale collection and the object context protocol.
#include "platform/cad/dbdictcontext.h"

#include <algorithm>
#include <string>

#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/numtext.h"

using nw::cad::Group;
using nw::cad::GroupList;

namespace {

// Reads and edits a drawing's list of annotation scales, and the context objects through which a
// single entity carries some of those scales. Nothing is cached: queries walk the dictionaries
// again through short-lived Opened holders, so the database is the one shared state. The
// collection half goes from the named-object dictionary to the scale list; the protocol half goes
// from an entity's extension dictionary through two nested dictionaries to objects that point at a
// scale. Both halves create missing dictionaries only when something is added, and register the
// DXF class after the new object is filed.
constexpr const ACHAR* kScaleList = L"ACAD_SCALELIST";
constexpr const ACHAR* kContextManager = L"AcDbContextDataManager";

// Closes an opened object when the holder goes.
template <typename T>
struct Opened {
  // Null means nothing is open, and the destructor then does nothing. A holder is for one open: a
  // second would overwrite this pointer and leave the first object unclosed.
  T* object = nullptr;
  Opened() = default;
  // Copies are barred because two holders of one pointer would both close it.
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  ~Opened() {
    if (object) object->close();
  }
  Acad::ErrorStatus open(AcDbObjectId id, AcDb::OpenMode mode) { return acdbOpenObject(object, id, mode); }
  T* operator->() const { return object; }
};

// A CLASS entry the drawing's CLASSES section needs for objects of a DXF class the platform
// writes as plain groups; added once (AutoCAD's own flags for these classes).
void ensureDxfClass(AcDbDatabase* database, const char* dxfName, const char* className) {
  // The class list is flat: a record is a 0 group followed by its own groups. The search therefore
  // compares only code 1 values, which hold the DXF name, and the eight new groups go in at the
  // end in one insert so that no record is split.
  GroupList& classes = database->nwImpl().classes;
  for (const Group& g : classes)
    if (g.code == 1 && nw::cad::sameName(std::string_view(g.value), std::string_view(dxfName))) return;
  classes.insert(classes.end(), {{0, "CLASS"},
                                 {1, dxfName},
                                 {2, className},
                                 {3, "ObjectDBX Classes"},
                                 {90, "1153"},
                                 {91, "0"},
                                 {280, "0"},
                                 {281, "0"}});
}

// The entry of `name` in an open dictionary, made as a new empty dictionary when missing.
Acad::ErrorStatus subDictionary(AcDbDictionary& parent, const ACHAR* name, AcDbObjectId& id) {
  // When the entry exists the parent keeps the mode it was opened in; only a missing entry makes
  // the parent switch to write.
  if (parent.getAt(name, id) == Acad::eOk) return Acad::eOk;
  if (!parent.isWriteEnabled())
    if (Acad::ErrorStatus s = parent.upgradeOpen(); s != Acad::eOk) return s;
  auto dictionary = std::make_unique<AcDbDictionary>();
  // If the parent refuses the entry, the unique_ptr still owns the new dictionary and deletes it.
  // After success the database owns it, so it is released and only closed.
  if (Acad::ErrorStatus s = parent.setAt(name, dictionary.get(), id); s != Acad::eOk) return s;
  dictionary.release()->close();
  return Acad::eOk;
}

// The first key "<prefix><n>" (n from `first`) the dictionary does not have.
std::wstring freeKey(const AcDbDictionary& dictionary, const wchar_t* prefix, int first) {
  // Gaps are filled first: with A0, A1 and A3 present and `first` 0 the result is A2. The loop has
  // no bound of its own and ends because a dictionary holds finitely many keys.
  for (int n = first;; ++n) {
    std::wstring key = prefix + std::to_wstring(n);
    if (!dictionary.has(key.c_str())) return key;
  }
}

// The id a hard pointer group of `object` names; null when there is none.
AcDbObjectId pointerIn(const AcDbObject& object, int code) {
  std::uint64_t handle = 0;
  // The first group with this code and a readable, nonzero handle decides; later ones are not
  // looked at. Handles are hexadecimal text, so "1F" asks the database for handle 31. The object
  // must belong to a database, since that is where the handle is looked up.
  for (const Group& g : object.nwGroups())
    if (g.code == code && nw::dxf::parseHandle(g.value, handle) && handle) {
      AcDbObjectId id;
      object.database()->getAcDbObjectId(id, false, AcDbHandle(handle));
      return id;
    }
  return AcDbObjectId();
}

// A new context object: the context part (class version 3; an object's first context is its
// default) and the pointer to the scale. Filed as the plain groups of its DXF class.
class ContextData : public AcDbProxyObject {
 public:
  ContextData(bool isDefault, AcDbObjectId scale) {
    // The order matters: each 100 group opens a subclass section, and the groups after it belong
    // to that section until the next 100. The scale must already have a handle, because the
    // pointer is stored as handle text.
    bodyGroups() = {{100, "AcDbObjectContextData"},
               {70, "3"},
               {290, isDefault ? "1" : "0"},
               {100, "AcDbAnnotScaleObjectContextData"},
               {340, nw::cad::handleText(scale)}};
  }
};

}  // namespace

// ---- the collection --------------------------------------------------------------------

std::vector<AcDbObjectId> AcDbObjectContextCollection::scaleIds() const {
  // Any dictionary that is missing or does not open gives an empty list, so callers cannot tell a
  // drawing without scales from one whose list could not be read.
  std::vector<AcDbObjectId> ids;
  Opened<AcDbDictionary> named;
  if (database_->getNamedObjectsDictionary(named.object, AcDb::kForRead) != Acad::eOk) return ids;
  AcDbObjectId listId;
  if (named->getAt(kScaleList, listId) != Acad::eOk) return ids;
  Opened<AcDbDictionary> list;
  if (list.open(listId, AcDb::kForRead) != Acad::eOk) return ids;
  for (const auto& entry : list->nwEntries()) {
    Opened<AcDbAnnotationScale> scale;
    // Opening the entry as a scale is the filter: an erased entry or one of another class fails
    // here and is left out. The holder closes the scale at the end of each pass, so only ids leave
    // this method.
    if (scale.open(entry.id, AcDb::kForRead) == Acad::eOk) ids.push_back(entry.id);
  }
  return ids;
}

std::unique_ptr<AcDbObjectContextCollectionIterator> AcDbObjectContextCollection::newIterator() const {
  // The ids are gathered at this moment, so a scale added afterwards does not turn up in the walk.
  return std::make_unique<AcDbObjectContextCollectionIterator>(scaleIds(), true);
}

AcDbObjectId AcDbObjectContextCollection::getContext(const ACHAR* name) const {
  // A null name gives a null id, which hasContext turns into false and removeContext into
  // eKeyNotFound.
  if (!name) return AcDbObjectId();
  for (AcDbObjectId id : scaleIds()) {
    Opened<AcDbAnnotationScale> scale;
    if (scale.open(id, AcDb::kForRead) == Acad::eOk && nw::cad::sameName(scale->name(), name)) return id;
  }
  return AcDbObjectId();
}

Acad::ErrorStatus AcDbObjectContextCollection::addContext(const AcDbAnnotationScale* context) {
  AcDbObjectId added;
  return addContext(context, added);
}

Acad::ErrorStatus AcDbObjectContextCollection::addContext(const AcDbAnnotationScale* context, AcDbObjectId& added) {
  // Cleared first so that the early returns below leave the caller with a null id rather than an
  // old one.
  added.setNull();
  if (!context) return Acad::eNullObjectPointer;
  const std::wstring name = context->name();
  auto scale = std::make_unique<AcDbAnnotationScale>();
  // The setters of the new scale do the validation, before the drawing is touched. Bad units are
  // thus reported as eInvalidInput even when the name is also a duplicate.
  if (scale->setName(name.c_str()) != Acad::eOk || scale->setPaperUnits(context->paperUnits()) != Acad::eOk ||
      scale->setDrawingUnits(context->drawingUnits()) != Acad::eOk)
    return Acad::eInvalidInput;
  // This check opens the named-object dictionary and the scale list for read by itself, so it has
  // to finish before both are opened for write below.
  if (hasContext(name.c_str())) return Acad::eDuplicateRecordName;
  Opened<AcDbDictionary> named;
  if (Acad::ErrorStatus s = database_->getNamedObjectsDictionary(named.object, AcDb::kForWrite); s != Acad::eOk) return s;
  AcDbObjectId listId;
  if (Acad::ErrorStatus s = subDictionary(*named.object, kScaleList, listId); s != Acad::eOk) return s;
  Opened<AcDbDictionary> list;
  if (Acad::ErrorStatus s = list.open(listId, AcDb::kForWrite); s != Acad::eOk) return s;
  // On failure the copy is still owned here and is deleted on return; on success it passes to the
  // database and is only closed.
  if (Acad::ErrorStatus s = list->setAt(freeKey(*list.object, L"A", 0).c_str(), scale.get(), added); s != Acad::eOk) return s;
  scale.release()->close();
  ensureDxfClass(database_, "SCALE", "AcDbScale");
  return Acad::eOk;
}

AcDbObjectId AcDbObjectContextCollection::currentContext() const {
  const std::wstring current = database_->nwHeaderText(L"CANNOSCALE");
  // The header holds a name, not an id, so the current scale is found by searching the list. A
  // name that no listed scale has gives null.
  return current.empty() ? AcDbObjectId() : getContext(current.c_str());
}

Acad::ErrorStatus AcDbObjectContextCollection::setCurrentContext(AcDbObjectId scaleId) {
  const std::vector<AcDbObjectId> ids = scaleIds();
  // Membership is tested by id, so a scale object that exists in the drawing but is not filed in
  // the scale list is refused and the header stays as it was.
  if (std::find(ids.begin(), ids.end(), scaleId) == ids.end()) return Acad::eKeyNotFound;
  Opened<AcDbAnnotationScale> scale;
  if (Acad::ErrorStatus s = scale.open(scaleId, AcDb::kForRead); s != Acad::eOk) return s;
  database_->nwSetHeaderText(L"CANNOSCALE", 1, scale->name());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObjectContextCollection::removeContext(const ACHAR* name) {
  const AcDbObjectId scaleId = getContext(name);
  if (scaleId.isNull()) return Acad::eKeyNotFound;
  // Must come before the scale is opened for write, because currentContext opens the scales for
  // read to compare their names.
  if (scaleId == currentContext()) return Acad::eInvalidInput;
  Opened<AcDbAnnotationScale> scale;
  if (Acad::ErrorStatus s = scale.open(scaleId, AcDb::kForWrite); s != Acad::eOk) return s;
  Opened<AcDbDictionary> list;
  // The list is reached through the scale's owner, so the named-object dictionary need not be
  // opened again.
  if (Acad::ErrorStatus s = list.open(scale->ownerId(), AcDb::kForWrite); s != Acad::eOk) return s;
  // The entry goes first and the object second. If the list refuses the removal, the scale is not
  // erased and the list does not point at an erased object.
  if (Acad::ErrorStatus s = list->remove(scaleId); s != Acad::eOk) return s;
  return scale->erase();
}

// Without a database the optional stays empty, and contextCollection then answers null for every
// name.
AcDbObjectContextManager::AcDbObjectContextManager(AcDbDatabase* database) {
  if (database) annotationScales_.emplace(database);
}

AcDbObjectContextCollection* AcDbObjectContextManager::contextCollection(const ACHAR* name) {
  if (!annotationScales_ || !name || !nw::cad::sameName(std::wstring_view(name), std::wstring_view(ACDB_ANNOTATIONSCALES_COLLECTION)))
    return nullptr;
  // The pointer leads into the manager itself, so it must not be used after the manager is gone,
  // and the caller must not delete it.
  return &*annotationScales_;
}

// ---- the object context protocol -------------------------------------------------------

const AcDbObjectContextInterface* AcDbObjectContextInterface::forObject(const AcDbObject* object) {
  // One protocol per context data class, in the order the kinds are told apart (a table is a
  // block reference without the protocol).
  static const AcDbObjectContextInterface kText("ACDB_TEXTOBJECTCONTEXTDATA_CLASS", "AcDbTextObjectContextData");
  // These are function statics, built on the first call and kept until the program ends. Callers
  // may hold the returned pointer, and two objects of the same kind get the same one.
  static const AcDbObjectContextInterface kMText("ACDB_MTEXTOBJECTCONTEXTDATA_CLASS", "AcDbMTextObjectContextData");
  static const AcDbObjectContextInterface kAligned("ACDB_ALDIMOBJECTCONTEXTDATA_CLASS", "AcDbAlignedDimensionObjectContextData");
  static const AcDbObjectContextInterface kAngular("ACDB_ANGDIMOBJECTCONTEXTDATA_CLASS", "AcDbAngularDimensionObjectContextData");
  static const AcDbObjectContextInterface kDiametric("ACDB_DMDIMOBJECTCONTEXTDATA_CLASS", "AcDbDiametricDimensionObjectContextData");
  static const AcDbObjectContextInterface kRadial("ACDB_RADIMOBJECTCONTEXTDATA_CLASS", "AcDbRadialDimensionObjectContextData");
  static const AcDbObjectContextInterface kRadialLarge("ACDB_RADIMLGOBJECTCONTEXTDATA_CLASS", "AcDbRadialDimensionLargeObjectContextData");
  static const AcDbObjectContextInterface kOrdinate("ACDB_ORDDIMOBJECTCONTEXTDATA_CLASS", "AcDbOrdinateDimensionObjectContextData");
  static const AcDbObjectContextInterface kLeader("ACDB_LEADEROBJECTCONTEXTDATA_CLASS", "AcDbLeaderObjectContextData");
  static const AcDbObjectContextInterface kMLeader("ACDB_MLEADEROBJECTCONTEXTDATA_CLASS", "AcDbMLeaderObjectContextData");
  static const AcDbObjectContextInterface kHatch("ACDB_HATCHSCALECONTEXTDATA_CLASS", "AcDbHatchScaleContextData");
  static const AcDbObjectContextInterface kBlockReference("ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", "AcDbBlkRefObjectContextData");
  // The table test must stay ahead of the block reference test at the end, which a table would
  // pass as well.
  if (!object || AcDbTable::cast(object)) return nullptr;
  if (AcDbText::cast(object)) return &kText;
  if (AcDbMText::cast(object)) return &kMText;
  // Rotated and aligned dimensions share one context class, as do the two angular kinds below. A
  // dimension that matches none of the casts falls through to null.
  if (AcDbRotatedDimension::cast(object) || AcDbAlignedDimension::cast(object)) return &kAligned;
  if (AcDb2LineAngularDimension::cast(object) || AcDb3PointAngularDimension::cast(object)) return &kAngular;
  if (AcDbDiametricDimension::cast(object)) return &kDiametric;
  if (AcDbRadialDimensionLarge::cast(object)) return &kRadialLarge;
  if (AcDbRadialDimension::cast(object)) return &kRadial;
  if (AcDbOrdinateDimension::cast(object)) return &kOrdinate;
  if (AcDbLeader::cast(object)) return &kLeader;
  if (AcDbMLeader::cast(object)) return &kMLeader;
  if (AcDbHatch::cast(object)) return &kHatch;
  if (AcDbBlockReference::cast(object)) return &kBlockReference;
  return nullptr;
}

// The object is not looked at; the answer depends on the collection name alone.
bool AcDbObjectContextInterface::supportsCollection(const AcDbObject*, const ACHAR* collectionName) const {
  return collectionName &&
         nw::cad::sameName(std::wstring_view(collectionName), std::wstring_view(ACDB_ANNOTATIONSCALES_COLLECTION));
}

std::vector<AcDbObjectId> AcDbObjectContextInterface::nwContexts(const AcDbObject* object) const {
  std::vector<AcDbObjectId> scales;
  if (!object || !object->database()) return scales;
  AcDbObjectId id = object->extensionDictionary();
  // `id` is both input and output: it starts as the extension dictionary, and each pass opens it
  // and replaces it with the named entry. After two passes it is the dictionary of contexts. An
  // object that lacks a step simply carries no scales.
  for (const ACHAR* name : {kContextManager, ACDB_ANNOTATIONSCALES_COLLECTION}) {
    Opened<AcDbDictionary> dictionary;
    if (id.isNull() || dictionary.open(id, AcDb::kForRead) != Acad::eOk || dictionary->getAt(name, id) != Acad::eOk)
      return scales;
  }
  Opened<AcDbDictionary> contexts;
  if (contexts.open(id, AcDb::kForRead) != Acad::eOk) return scales;
  for (const auto& entry : contexts->nwEntries()) {
    Opened<AcDbObject> context;
    if (context.open(entry.id, AcDb::kForRead) != Acad::eOk) continue;
    // An entry whose 340 pointer is missing or leads nowhere is skipped, so the result can be
    // shorter than the dictionary.
    const AcDbObjectId scale = pointerIn(*context.object, 340);
    if (!scale.isNull()) scales.push_back(scale);
  }
  return scales;
}

bool AcDbObjectContextInterface::hasContext(const AcDbObject* object, const AcDbAnnotationScale& context) const {
  const std::vector<AcDbObjectId> scales = nwContexts(object);
  // Scales are matched by id, not by name. One that is not in a drawing has a null id and is never
  // carried.
  return !context.objectId().isNull() && std::find(scales.begin(), scales.end(), context.objectId()) != scales.end();
}

Acad::ErrorStatus AcDbObjectContextInterface::addContext(AcDbObject* object, const AcDbAnnotationScale& context) const {
  if (!object) return Acad::eNullObjectPointer;
  // The missing database is reported ahead of the wrong open mode, so an object that fails both
  // tests returns eNotInDatabase.
  if (!object->database() || !object->isWriteEnabled()) return object->database() ? Acad::eNotOpenForWrite : Acad::eNotInDatabase;
  if (!context.database()) return Acad::eInvalidInput;
  if (context.database() != object->database()) return Acad::eWrongDatabase;
  const std::vector<AcDbObjectId> carried = nwContexts(object);
  // Tested before anything is created, so asking for a scale already carried adds no dictionaries.
  if (std::find(carried.begin(), carried.end(), context.objectId()) != carried.end()) return Acad::eOk;
  if (object->extensionDictionary().isNull())
    if (Acad::ErrorStatus s = object->createExtensionDictionary(); s != Acad::eOk) return s;
  AcDbObjectId id = object->extensionDictionary();
  for (const ACHAR* name : {kContextManager, ACDB_ANNOTATIONSCALES_COLLECTION}) {
    Opened<AcDbDictionary> dictionary;
    // Read mode is enough here, since subDictionary upgrades the dictionary only when it has to
    // add the entry. The new id then feeds the next pass.
    if (Acad::ErrorStatus s = dictionary.open(id, AcDb::kForRead); s != Acad::eOk) return s;
    if (Acad::ErrorStatus s = subDictionary(*dictionary.object, name, id); s != Acad::eOk) return s;
  }
  Opened<AcDbDictionary> contexts;
  if (Acad::ErrorStatus s = contexts.open(id, AcDb::kForWrite); s != Acad::eOk) return s;
  // The list read before the change decides the default flag: the first scale gets 290 = 1, and
  // later ones get 0.
  auto data = std::make_unique<ContextData>(carried.empty(), context.objectId());
  AcDbObjectId dataId;
  if (Acad::ErrorStatus s = contexts->setAt(freeKey(*contexts.object, L"*A", 1).c_str(), data.get(), dataId); s != Acad::eOk)
    return s;
  AcDbDatabase* database = object->database();
  // The DXF class is set on the id's stub, which is there only after setAt has filled dataId.
  dataId.stub()->dxfName = database->nwImpl().nameIndex(dataClass_);
  data.release()->close();
  ensureDxfClass(database, dataClass_, className_);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObjectContextInterface::removeContext(AcDbObject* object, const AcDbAnnotationScale& context) const {
  if (!object) return Acad::eNullObjectPointer;
  if (!object->database()) return Acad::eNotInDatabase;
  if (!object->isWriteEnabled()) return Acad::eNotOpenForWrite;
  AcDbObjectId id = object->extensionDictionary();
  for (const ACHAR* name : {kContextManager, ACDB_ANNOTATIONSCALES_COLLECTION}) {
    Opened<AcDbDictionary> dictionary;
    // A missing step means that the object has no contexts, which counts as success.
    if (id.isNull() || dictionary.open(id, AcDb::kForRead) != Acad::eOk || dictionary->getAt(name, id) != Acad::eOk)
      return Acad::eOk;
  }
  Opened<AcDbDictionary> contexts;
  if (Acad::ErrorStatus s = contexts.open(id, AcDb::kForWrite); s != Acad::eOk) return s;
  for (const auto& entry : contexts->nwEntries()) {
    Opened<AcDbObject> data;
    // Each candidate is opened for write up front, because the match is erased through this same
    // holder.
    if (data.open(entry.id, AcDb::kForWrite) != Acad::eOk || pointerIn(*data.object, 340) != context.objectId()) continue;
    if (Acad::ErrorStatus s = contexts->remove(entry.id); s != Acad::eOk) return s;
    // Returning at once also ends the loop, which must not go on over entries that the removal has
    // just changed. The emptied dictionaries stay in place.
    return data->erase();
  }
  return Acad::eOk;
}
