// Dictionaries and the objects kept in them.
#include "platform/cad/dbdict.h"

#include <algorithm>
#include <numeric>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/cad/rxbuiltins.h"
#include "platform/win/numtext.h"

using nw::cad::Group;
using nw::cad::GroupList;

// The objects here keep their data as DXF groups in named subclass sections: getters parse a value
// out on demand and setters put it back. Dictionaries and draw-order tables hold no second copy of
// their lists. They build a list from the section, change it and replace the section, so each edit
// costs a full pass. Most changes first check that the object is open for write. Custom summary
// properties differ in that they live in the database header, not in an object.
NW_RX_DEFINE_MEMBERS(AcDbDictionary)
NW_RX_DEFINE_MEMBERS(AcDbXrecord)
NW_RX_DEFINE_MEMBERS(AcDbPlotSettings)
NW_RX_DEFINE_MEMBERS(AcDbLayout)
NW_RX_DEFINE_MEMBERS(AcDbMLeaderStyle)
NW_RX_DEFINE_MEMBERS(AcDbMlineStyle)
NW_RX_DEFINE_MEMBERS(AcDbAnnotationScale)
NW_RX_DEFINE_MEMBERS(AcDbGroup)
NW_RX_DEFINE_MEMBERS(AcDbSortentsTable)
NW_RX_DEFINE_MEMBERS(AcDbLayerFilter)

#define NW_WRITE_GUARD \
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s

namespace {
constexpr const char* kDictionary = "AcDbDictionary";

// An entry's object takes its new owner journalled first, as an open for write would, so that
// an undo gives it back its owner with the entry.
void setOwnerHandle(AcDbStub* stub, std::uint64_t owner) {
  nw::cad::DatabaseImpl& database = stub->database->nwImpl();
  // The journal entry has to come before the assignment below, since it must record the old owner.
  // It is made only when the stub yields an object, while the handle is set either way.
  if (database.materialize(stub)) database.journal.noteOpenForWrite(stub);
  stub->ownerHandle = owner;
}
}  // namespace

// The iterator works on its own list, so changing the dictionary during a walk neither disturbs
// the walk nor shows up in it.
AcDbDictionaryIterator::AcDbDictionaryIterator(std::vector<Entry> entries) : entries_(std::move(entries)) {}

// A new iterator already stands on the first entry, so a loop tests done() first and calls next()
// at its end. With two entries next() returns true, then false, and the index stops at the size
// however often it is called. name() and objectId() index without a check and need done() to be
// false.
bool AcDbDictionaryIterator::next() {
  if (!done()) ++index_;
  return !done();
}

AcDbDictionary::AcDbDictionary() {
  addSubclass(kDictionary);
  setInt(kDictionary, 281, 1);
}

std::vector<AcDbDictionaryIterator::Entry> AcDbDictionary::nwEntries() const {
  std::vector<AcDbDictionaryIterator::Entry> out;
  std::wstring name;
  for (const Group& g : sectionGroups(kDictionary)) {
    // An entry is a name group (3) followed by an id group (350 or 360), so the name is carried
    // along until its id turns up.
    if (g.code == 3) {
      name = nw::dxf::decodeValue(g.value);
    } else if (g.code == 350 || g.code == 360) {
      std::uint64_t h = 0;
      AcDbObjectId id;
      // Handles resolve only through the database, so a dictionary outside one reports no entries.
      // A handle that does not parse leaves the id null, and the entry is skipped.
      if (database() && nw::dxf::parseHandle(g.value, h)) id = database()->nwImpl().idOf(h);
      if (!id.isNull() && !id.isErased()) out.push_back({name, id});
    }
  }
  return out;
}

void AcDbDictionary::storeEntries(const std::vector<AcDbDictionaryIterator::Entry>& entries) {
  // Both codes read back as entries; which one is written follows the 280 flag, 360 for a hard
  // owner and 350 otherwise.
  int ownerCode = isHardOwner() ? 360 : 350;
  GroupList section;
  // The remaining groups, the 280 flag among them, are carried over ahead of the rebuilt entries.
  // Without this the dictionary would lose its ownership kind on the first edit.
  for (const Group& g : sectionGroups(kDictionary))
    if (g.code != 3 && g.code != 350 && g.code != 360) section.push_back(g);
  for (const auto& e : entries) {
    section.push_back({3, nw::dxf::encodeValue(e.name)});
    section.push_back({ownerCode, nw::cad::handleText(e.id)});
  }
  replaceSection(kDictionary, section);
}

Adesk::UInt32 AcDbDictionary::numEntries() const { return static_cast<Adesk::UInt32>(nwEntries().size()); }

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* name, AcDbObjectId& id) const {
  // Cleared before any test, so each failure leaves a null id and not the caller's old one.
  id.setNull();
  if (!name) return Acad::eInvalidKey;
  for (const auto& e : nwEntries())
    if (nw::cad::sameName(e.name, name)) {
      id = e.id;
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

// Searches in entry order, so an object listed under two names reports the earlier one. On failure
// the name is left as it was, which is why getName of the multileader style clears it first.
Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, std::wstring& name) const {
  for (const auto& e : nwEntries())
    if (e.id == id) {
      name = e.name;
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

AcDbObjectId AcDbDictionary::nwDefaultId() const { return idOf("AcDbDictionaryWithDefault", 340); }

AcDbDictionary* acdbOpenPlotStyleNames(AcDbDatabase* database) {
  AcDbDictionary* named = nullptr;
  if (!database || database->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbDictionary* names = nullptr;
  if (named->getAt(L"ACAD_PLOTSTYLENAME", names, AcDb::kForRead) != Acad::eOk) names = nullptr;
  // The named objects dictionary is closed on both outcomes, while the dictionary returned stays
  // open for read and is the caller's to close.
  named->close();
  return names;
}

AcDbObjectId acdbDefaultPlotStyleNameId(AcDbDatabase* database) {
  AcDbObjectId id;
  if (AcDbDictionary* names = acdbOpenPlotStyleNames(database)) {
    id = names->nwDefaultId();
    // A default counts only while it is still an entry of the dictionary. Otherwise "Normal" is
    // looked up, and as getAt nulls the id first, a missing "Normal" gives null and not the stale
    // default.
    if (id.isNull() || !names->has(id)) names->getAt(L"Normal", id);
    names->close();
  }
  return id;
}

bool AcDbDictionary::has(const ACHAR* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}

bool AcDbDictionary::has(AcDbObjectId id) const {
  std::wstring name;
  return nameAt(id, name) == Acad::eOk;
}

// The argument tests come before the database takes the object, so a call they reject leaves the
// object with the caller.
Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* name, AcDbObject* object, AcDbObjectId& id) {
  NW_WRITE_GUARD;
  if (!name || !*name) return Acad::eInvalidKey;
  if (!object) return Acad::eNullObjectPointer;
  if (!database()) return Acad::eNotInDatabase;
  // A null id marks an object not yet in a database. Only then does it pass to the database
  // through the unique_ptr, after which the caller must not delete it. A resident object just gets
  // an entry.
  if (object->objectId().isNull()) {
    auto& impl = database()->nwImpl();
    id = impl.addObject(std::unique_ptr<AcDbObject>(object), objectId(), false);
    impl.objectsOrder.push_back(id);
    object->addPersistentReactor(objectId());
  } else {
    id = object->objectId();
  }
  return setAt(name, id);
}

Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* name, AcDbObjectId id) {
  NW_WRITE_GUARD;
  if (!name || !*name) return Acad::eInvalidKey;
  auto entries = nwEntries();
  bool replaced = false;
  for (auto& e : entries)
    if (nw::cad::sameName(e.name, name)) e.id = id, replaced = true;
  if (!replaced) entries.push_back({name, id});
  storeEntries(entries);
  // Only an object without an owner is adopted. One that already belongs elsewhere is listed here
  // but keeps its owner.
  if (id.stub() && id.stub()->ownerHandle == 0) setOwnerHandle(id.stub(), getHandle().value());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* name) {
  AcDbObjectId removed;
  return remove(name, removed);
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* name, AcDbObjectId& removed) {
  NW_WRITE_GUARD;
  if (Acad::ErrorStatus s = getAt(name, removed); s != Acad::eOk) return s;
  return remove(removed);
}

Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId id) {
  NW_WRITE_GUARD;
  auto entries = nwEntries();
  // All entries with this id go, so an object listed under two names loses both, also when removed
  // by one of the names.
  auto end = std::remove_if(entries.begin(), entries.end(), [&](const auto& e) { return e.id == id; });
  if (end == entries.end()) return Acad::eKeyNotFound;
  entries.erase(end, entries.end());
  storeEntries(entries);
  // A detached object keeps its data but no longer has this dictionary as owner.
  if (id.stub() && id.stub()->ownerHandle == getHandle().value()) setOwnerHandle(id.stub(), 0);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::setName(const ACHAR* oldName, const ACHAR* newName) {
  NW_WRITE_GUARD;
  if (!newName || !*newName) return Acad::eInvalidKey;
  if (has(newName)) return Acad::eDuplicateKey;
  auto entries = nwEntries();
  for (auto& e : entries)
    if (nw::cad::sameName(e.name, oldName ? oldName : L"")) {
      e.name = newName;
      storeEntries(entries);
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

std::unique_ptr<AcDbDictionaryIterator> AcDbDictionary::newIterator() const {
  return std::make_unique<AcDbDictionaryIterator>(nwEntries());
}

bool AcDbDictionary::isHardOwner() const { return intOf(kDictionary, 280, 0) != 0; }

// ---- xrecord -------------------------------------------------------------------------

AcDbXrecord::AcDbXrecord() {
  addSubclass("AcDbXrecord");
  setInt("AcDbXrecord", 280, 1);
}

Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** chain) const {
  GroupList data;
  for (const Group& g : sectionGroups("AcDbXrecord"))
    if (!(g.code == 280 && data.empty())) data.push_back(g);
  *chain = data.empty() ? nullptr : nw::cad::groupsToResbuf(database(), data);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& chain) {
  NW_WRITE_GUARD;
  GroupList data = nw::cad::resbufToGroups(&chain);
  // The merge style is read from the old section before that is replaced, and goes in front, where
  // rbChain leaves it out of the data.
  data.insert(data.begin(), Group{280, std::to_string(mergeStyle())});
  replaceSection("AcDbXrecord", data);
  return Acad::eOk;
}

int AcDbXrecord::mergeStyle() const { return static_cast<int>(intOf("AcDbXrecord", 280, 1)); }

// ---- plot settings and layouts -------------------------------------------------------

AcDbPlotSettings::AcDbPlotSettings() { addSubclass("AcDbPlotSettings"); }
std::wstring AcDbPlotSettings::plotSettingsName() const { return textOf("AcDbPlotSettings", 1); }
std::wstring AcDbPlotSettings::plotCfgName() const { return textOf("AcDbPlotSettings", 2); }
std::wstring AcDbPlotSettings::canonicalMediaName() const { return textOf("AcDbPlotSettings", 4); }
Acad::ErrorStatus AcDbPlotSettings::copyFrom(const AcDbPlotSettings* other) {
  NW_WRITE_GUARD;
  if (!other) return Acad::eNullObjectPointer;
  // Only this one section is replaced, so a layout that receives the settings keeps its own name,
  // tab order and block.
  replaceSection("AcDbPlotSettings", other->sectionGroups("AcDbPlotSettings"));
  return Acad::eOk;
}

// The base constructor has already run and added the plot settings section. Group codes count per
// section: group 1 here is the layout name, while group 1 of AcDbPlotSettings is the settings
// name.
AcDbLayout::AcDbLayout() {
  addSubclass("AcDbLayout");
  setText("AcDbLayout", 1, L"");
  setInt("AcDbLayout", 70, 1);
  setInt("AcDbLayout", 71, 1);
}
std::wstring AcDbLayout::getLayoutName() const { return textOf("AcDbLayout", 1); }
Acad::ErrorStatus AcDbLayout::getLayoutName(const ACHAR*& name) const {
  // The returned pointer refers to this buffer, so it holds only until the next call on the same
  // layout or the layout's end.
  nameBuffer_ = getLayoutName();
  name = nameBuffer_.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLayout::setLayoutName(const ACHAR* name) {
  NW_WRITE_GUARD;
  if (!name || !*name) return Acad::eInvalidInput;
  setText("AcDbLayout", 1, name);
  return Acad::eOk;
}
int AcDbLayout::getTabOrder() const { return static_cast<int>(intOf("AcDbLayout", 71, 0)); }
Acad::ErrorStatus AcDbLayout::setTabOrder(int order) { return writeInt("AcDbLayout", 71, order); }
AcDbObjectId AcDbLayout::getBlockTableRecordId() const { return idOf("AcDbLayout", 330); }
Acad::ErrorStatus AcDbLayout::setBlockTableRecordId(AcDbObjectId record) { return writeId("AcDbLayout", 330, record); }
// Decided by the name alone, ignoring case, so "MODEL" counts too and renaming a layout can change
// the answer.
bool AcDbLayout::modelType() const { return nw::cad::sameName(getLayoutName(), L"Model"); }
AcGePoint2d AcDbLayout::getLimitsMin() const {
  AcGePoint3d p = pointOf("AcDbLayout", 10);
  return AcGePoint2d(p.x, p.y);
}
AcGePoint2d AcDbLayout::getLimitsMax() const {
  AcGePoint3d p = pointOf("AcDbLayout", 11);
  return AcGePoint2d(p.x, p.y);
}

// ---- styles and scales ---------------------------------------------------------------

namespace {
constexpr const char* kMLeaderStyle = "AcDbMLeaderStyle";
}  // namespace

AcDbMLeaderStyle::AcDbMLeaderStyle() { addSubclass(kMLeaderStyle); }
std::wstring AcDbMLeaderStyle::description() const { return textOf(kMLeaderStyle, 3); }
Acad::ErrorStatus AcDbMLeaderStyle::setDescription(const ACHAR* text) { return writeText(kMLeaderStyle, 3, text ? text : L""); }

Acad::ErrorStatus AcDbMLeaderStyle::getName(std::wstring& name) const {
  name.clear();
  AcDbDictionary* owner = nullptr;
  // A style whose owner cannot be opened as a dictionary has an empty name and still returns eOk,
  // so callers must look at the text, not the status.
  if (acdbOpenObject(owner, ownerId(), AcDb::kForRead) != Acad::eOk) return Acad::eOk;
  owner->nameAt(objectId(), name);
  owner->close();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMLeaderStyle::setName(const ACHAR* name) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (!name || !*name) return Acad::eInvalidInput;
  std::wstring current;
  // getName opens the owner for read and closes it again, so it has to finish before the same
  // owner is opened for write below.
  getName(current);
  AcDbDictionary* owner = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(owner, ownerId(), AcDb::kForWrite); s != Acad::eOk) return s;
  Acad::ErrorStatus status = owner->has(name) && !nw::cad::sameName(current, name) ? Acad::eDuplicateKey
                                                                                    : owner->setName(current.c_str(), name);
  // The outcome is held in a variable so that success and failure both pass through this close.
  owner->close();
  return status;
}

namespace {
// The value kinds of the table, read and written in the style's section.
template <typename T>
struct StyleValue;
// The primary template has no body, so an Integral row of the value table with a type not
// specialised here fails to compile.
template <>
struct StyleValue<int> {
  static int get(long long raw) { return static_cast<int>(raw); }
  static long long put(int v) { return v; }
};
template <>
struct StyleValue<bool> {
  // Any non-zero value reads as true, but only 1 or 0 is written.
  static bool get(long long raw) { return raw != 0; }
  static long long put(bool v) { return v ? 1 : 0; }
};
template <>
struct StyleValue<AcDb::LineWeight> {
  static AcDb::LineWeight get(long long raw) { return static_cast<AcDb::LineWeight>(raw); }
  static long long put(AcDb::LineWeight v) { return v; }
};
template <>
struct StyleValue<AcCmColor> {
  static AcCmColor get(long long raw) { return AcCmColor::nwFromPacked(raw); }
  static long long put(const AcCmColor& c) { return c.nwPacked(); }
};
}  // namespace

// Integral rows all travel as long long, and StyleValue converts at both ends. For
// leaderLineWeight the getter becomes an intOf for code 92 with default -2, cast back to a line
// weight.
#define NW_MLEADERSTYLE_DEFINE_Integral(TYPE, GET, SET, CODE, DEFAULT)                                             \
  TYPE AcDbMLeaderStyle::GET() const {                                                                           \
    return StyleValue<TYPE>::get(intOf(kMLeaderStyle, CODE, static_cast<long long>(DEFAULT)));                   \
  }                                                                                                              \
  Acad::ErrorStatus AcDbMLeaderStyle::SET(TYPE value) { return writeInt(kMLeaderStyle, CODE, StyleValue<TYPE>::put(value)); }
#define NW_MLEADERSTYLE_DEFINE_Real(TYPE, GET, SET, CODE, DEFAULT)                                       \
  TYPE AcDbMLeaderStyle::GET() const { return realOf(kMLeaderStyle, CODE, DEFAULT); }                 \
  Acad::ErrorStatus AcDbMLeaderStyle::SET(TYPE value) { return writeReal(kMLeaderStyle, CODE, value); }
// Ids take no default: the 0 in their table rows only fills the column.
#define NW_MLEADERSTYLE_DEFINE_Id(TYPE, GET, SET, CODE, DEFAULT)                                         \
  TYPE AcDbMLeaderStyle::GET() const { return idOf(kMLeaderStyle, CODE); }                            \
  Acad::ErrorStatus AcDbMLeaderStyle::SET(TYPE value) { return writeId(kMLeaderStyle, CODE, value); }
// KIND is pasted onto the macro name, so a row starting with Real expands through the Real macro
// above.
#define NW_MLEADERSTYLE_DEFINE(KIND, TYPE, GET, SET, CODE, DEFAULT) NW_MLEADERSTYLE_DEFINE_##KIND(TYPE, GET, SET, CODE, DEFAULT)
// The header expands the same table into the declarations, so a new row there yields both
// declaration and definition. This line must stay ahead of the undefs, as the helper macros are
// looked up when it expands.
NW_MLEADERSTYLE_VALUES(NW_MLEADERSTYLE_DEFINE)
#undef NW_MLEADERSTYLE_DEFINE
#undef NW_MLEADERSTYLE_DEFINE_Id
#undef NW_MLEADERSTYLE_DEFINE_Real
#undef NW_MLEADERSTYLE_DEFINE_Integral

AcGeScale3d AcDbMLeaderStyle::blockScale() const {
  return AcGeScale3d(realOf(kMLeaderStyle, 47, 1), realOf(kMLeaderStyle, 49, 1), realOf(kMLeaderStyle, 140, 1));
}
Acad::ErrorStatus AcDbMLeaderStyle::setBlockScale(const AcGeScale3d& scale) {
  // One check covers the three writes, so either all parts of the scale change or none does.
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  setReal(kMLeaderStyle, 47, scale.sx);
  setReal(kMLeaderStyle, 49, scale.sy);
  setReal(kMLeaderStyle, 140, scale.sz);
  return Acad::eOk;
}
// Reports only what is stored. With no group 44 this returns false, although arrowSize() still
// answers 0.18 from the table.
bool AcDbMLeaderStyle::nwValue(int code, Group& value) const {
  const Group* g = findGroup(kMLeaderStyle, code);
  if (!g) return false;
  value = *g;
  return true;
}
Acad::ErrorStatus AcDbMLeaderStyle::nwSetValue(int code, std::string_view value) {
  NW_WRITE_GUARD;
  // The text is stored as given, without a check against the type the table has for this code. The
  // typed getters interpret it on the next read.
  ensureGroup(kMLeaderStyle, code).value = std::string(value);
  return Acad::eOk;
}

AcDbMlineStyle::AcDbMlineStyle() { addSubclass("AcDbMlineStyle"); }
std::wstring AcDbMlineStyle::name() const { return textOf("AcDbMlineStyle", 2); }
std::wstring AcDbMlineStyle::description() const { return textOf("AcDbMlineStyle", 3); }
int AcDbMlineStyle::numElements() const { return static_cast<int>(intOf("AcDbMlineStyle", 71, 0)); }
Acad::ErrorStatus AcDbMlineStyle::getElementAt(int index, double& offset, AcCmColor& color, std::wstring& linetype) const {
  // The offsets decide which indexes exist, not the count in group 71 that numElements returns.
  const Group* o = findGroup("AcDbMlineStyle", 49, index);
  if (!o) return Acad::eInvalidIndex;
  offset = nw::parseDouble(o->value).value_or(0);
  // The first 62 is the style's own fill colour, which comes before the elements, so element 0
  // takes the second 62, element 1 the third.
  const Group* c = findGroup("AcDbMlineStyle", 62, index + 1);
  // Colour index 256 means by layer, the same fallback as the linetype name below.
  color.setColorIndex(static_cast<Adesk::UInt16>(c ? nw::parseInteger(c->value).value_or(256) : 256));
  const Group* l = findGroup("AcDbMlineStyle", 6, index);
  linetype = l ? nw::dxf::decodeValue(l->value) : L"BYLAYER";
  return Acad::eOk;
}

AcDbAnnotationScale::AcDbAnnotationScale() {
  addSubclass("AcDbScale");
  setInt("AcDbScale", 70, 0);
  setText("AcDbScale", 300, L"");
  setReal("AcDbScale", 140, 1);
  setReal("AcDbScale", 141, 1);
  setInt("AcDbScale", 290, 0);
}
std::wstring AcDbAnnotationScale::name() const { return textOf("AcDbScale", 300); }
Acad::ErrorStatus AcDbAnnotationScale::setName(const ACHAR* name) {
  if (!name || !*name) return Acad::eInvalidInput;
  return writeText("AcDbScale", 300, name);
}
double AcDbAnnotationScale::paperUnits() const { return realOf("AcDbScale", 140, 1); }
Acad::ErrorStatus AcDbAnnotationScale::setPaperUnits(double units) {
  // Written as a negation so that NaN is refused as well; a test for units <= 0 would let it
  // through.
  if (!(units > 0)) return Acad::eInvalidInput;
  return writeReal("AcDbScale", 140, units);
}
double AcDbAnnotationScale::drawingUnits() const { return realOf("AcDbScale", 141, 1); }
Acad::ErrorStatus AcDbAnnotationScale::setDrawingUnits(double units) {
  if (!(units > 0)) return Acad::eInvalidInput;
  return writeReal("AcDbScale", 141, units);
}
double AcDbAnnotationScale::scale() const {
  // The setter refuses 0, but the getter returns whatever the group holds, so the division is
  // guarded and falls back to 1. With 1 paper unit to 48 drawing units the result is 1/48.
  double d = drawingUnits();
  return d != 0 ? paperUnits() / d : 1;
}
bool AcDbAnnotationScale::isUnitScale() const { return intOf("AcDbScale", 290, 0) != 0; }

// ---- groups, draw order, layer filters -----------------------------------------------

AcDbGroup::AcDbGroup() {
  addSubclass("AcDbGroup");
  setText("AcDbGroup", 300, L"");
  setInt("AcDbGroup", 70, 0);
  setInt("AcDbGroup", 71, 1);
}
std::wstring AcDbGroup::description() const { return textOf("AcDbGroup", 300); }
bool AcDbGroup::isSelectable() const { return intOf("AcDbGroup", 71, 1) != 0; }
std::vector<AcDbObjectId> AcDbGroup::nwEntityIds() const {
  std::vector<AcDbObjectId> out;
  // Asks for the first, second and further 340 groups until one is missing, so the ids come out in
  // the order they were appended.
  for (int i = 0; findGroup("AcDbGroup", 340, i); ++i) out.push_back(idOf("AcDbGroup", 340, i));
  return out;
}
Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) {
  NW_WRITE_GUARD;
  // There is no test for an id already in the group: appending it twice lists it twice.
  appendGroup("AcDbGroup", 340, nw::cad::handleText(id));
  return Acad::eOk;
}

AcDbSortentsTable::AcDbSortentsTable() { addSubclass("AcDbSortentsTable"); }
AcDbObjectId AcDbSortentsTable::blockId() const { return idOf("AcDbSortentsTable", 330); }
void AcDbSortentsTable::nwSetBlockId(AcDbObjectId block) { setId("AcDbSortentsTable", 330, block); }

Acad::ErrorStatus AcDbSortentsTable::getFullDrawOrder(std::vector<AcDbObjectId>& ids, Adesk::UInt8) const {
  ids.clear();
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId(), AcDb::kForRead) != Acad::eOk) return Acad::eInvalidInput;
  std::vector<AcDbObjectId> entities = block->nwEntityIds();
  block->close();
  // Sort keys: the sort handle (5) of an entity (331) listed here, else its own handle.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> keys;  // entity handle -> sort handle
  GroupList section = sectionGroups("AcDbSortentsTable");
  // Adding 1 to i, not subtracting 1 from the size, keeps an empty section from wrapping the
  // unsigned bound.
  for (std::size_t i = 0; i + 1 < section.size(); ++i) {
    // A sort handle belongs to an entity only when it directly follows it, so any other group
    // between the two voids the pair.
    if (section[i].code != 331 || section[i + 1].code != 5) continue;
    std::uint64_t e = 0, s = 0;
    nw::dxf::parseHandle(section[i].value, e);
    nw::dxf::parseHandle(section[i + 1].value, s);
    keys.push_back({e, s});
  }
  // For entities 20, 21 and 22 with the pairs 20 to 22 and 22 to 20, the keys are 22, 21 and 20,
  // so 22 is drawn first and 20 last. Pairs for entities no longer in the block are never asked
  // for.
  auto keyOf = [&](AcDbObjectId id) {
    std::uint64_t h = id.handle().value();
    for (const auto& [e, s] : keys)
      if (e == h) return s;
    return h;
  };
  std::vector<std::size_t> order(entities.size());
  std::iota(order.begin(), order.end(), 0);
  // The sort is stable, so entities with equal keys keep the order they have in the block.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keyOf(entities[a]) < keyOf(entities[b]); });
  for (std::size_t i : order) ids.push_back(entities[i]);
  return Acad::eOk;
}

// For the order 2C, 2A, 2B the sorted handles are 2A, 2B, 2C, giving the pairs 2C with 2A, 2A with
// 2B and 2B with 2C. As no key exceeds the largest handle listed, an entity added later with a
// higher handle is drawn above them all.
void AcDbSortentsTable::storeOrder(const std::vector<AcDbObjectId>& ids) {
  // Sort handles are the entities' own handles, sorted, handed out in the new order.
  std::vector<std::uint64_t> handles;
  for (AcDbObjectId id : ids) handles.push_back(id.handle().value());
  std::sort(handles.begin(), handles.end());
  GroupList section;
  for (const Group& g : sectionGroups("AcDbSortentsTable"))
    if (g.code == 330) section.push_back(g);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    section.push_back({331, nw::cad::handleText(ids[i])});
    section.push_back({5, nw::dxf::handleText(handles[i])});
  }
  replaceSection("AcDbSortentsTable", section);
}

namespace {
// Takes the order by value, so the caller's list is left alone. The ids that remain keep their
// sequence.
std::vector<AcDbObjectId> without(std::vector<AcDbObjectId> order, const std::vector<AcDbObjectId>& ids) {
  order.erase(std::remove_if(order.begin(), order.end(),
                             [&](AcDbObjectId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }),
              order.end());
  return order;
}
}  // namespace

Acad::ErrorStatus AcDbSortentsTable::moveToBottom(const std::vector<AcDbObjectId>& ids) {
  NW_WRITE_GUARD;
  std::vector<AcDbObjectId> order;
  getFullDrawOrder(order);
  std::vector<AcDbObjectId> rest = without(order, ids);
  // First in the list is drawn first and so lies at the bottom. Moving D, B in the order A, B, C,
  // D gives D, B, A, C: the moved ids keep the sequence of the argument.
  std::vector<AcDbObjectId> result(ids);
  result.insert(result.end(), rest.begin(), rest.end());
  storeOrder(result);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::moveToTop(const std::vector<AcDbObjectId>& ids) {
  NW_WRITE_GUARD;
  std::vector<AcDbObjectId> order;
  getFullDrawOrder(order);
  std::vector<AcDbObjectId> result = without(order, ids);
  // With the same input as for moveToBottom, the order becomes A, C, D, B.
  result.insert(result.end(), ids.begin(), ids.end());
  storeOrder(result);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::moveAbove(const std::vector<AcDbObjectId>& ids, AcDbObjectId target) {
  NW_WRITE_GUARD;
  std::vector<AcDbObjectId> order;
  getFullDrawOrder(order);
  std::vector<AcDbObjectId> result = without(order, ids);
  // The target is looked up after the moved ids are taken out, so a target that is itself among
  // them gives eInvalidInput and nothing is stored.
  auto at = std::find(result.begin(), result.end(), target);
  if (at == result.end()) return Acad::eInvalidInput;
  // Above means drawn later, hence the place after the target: moving A above C in A, B, C, D
  // gives B, C, A, D.
  result.insert(at + 1, ids.begin(), ids.end());
  storeOrder(result);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::moveBelow(const std::vector<AcDbObjectId>& ids, AcDbObjectId target) {
  NW_WRITE_GUARD;
  std::vector<AcDbObjectId> order;
  getFullDrawOrder(order);
  std::vector<AcDbObjectId> result = without(order, ids);
  auto at = std::find(result.begin(), result.end(), target);
  if (at == result.end()) return Acad::eInvalidInput;
  // Inserting at the target's own place pushes it back: moving D below B in A, B, C, D gives A, D,
  // B, C.
  result.insert(at, ids.begin(), ids.end());
  storeOrder(result);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::getRelativeDrawOrder(std::vector<AcDbObjectId>& ids) const {
  std::vector<AcDbObjectId> order;
  if (Acad::ErrorStatus s = getFullDrawOrder(order); s != Acad::eOk) return s;
  std::vector<AcDbObjectId> sorted;
  // Walking the full order and not the argument does the sorting, and an id given twice comes out
  // once. When the order cannot be read, the argument is left unchanged.
  for (AcDbObjectId id : order)
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) sorted.push_back(id);
  ids = std::move(sorted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::setRelativeDrawOrder(const std::vector<AcDbObjectId>& ids) {
  NW_WRITE_GUARD;
  std::vector<AcDbObjectId> order;
  if (Acad::ErrorStatus s = getFullDrawOrder(order); s != Acad::eOk) return s;
  std::vector<std::size_t> positions;
  for (AcDbObjectId id : ids) {
    auto at = std::find(order.begin(), order.end(), id);
    // Returns before anything is stored, so one unknown id leaves the whole table as it was.
    if (at == order.end()) return Acad::eInvalidInput;
    positions.push_back(static_cast<std::size_t>(at - order.begin()));
  }
  // Sorting the positions frees them from the ids that held them. In A, B, C, D the ids D, A hold
  // 3 and 0; sorted to 0 and 3 they give D, B, C, A.
  std::sort(positions.begin(), positions.end());
  for (std::size_t i = 0; i < ids.size(); ++i) order[positions[i]] = ids[i];
  storeOrder(order);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::firstEntityIsDrawnBeforeSecond(AcDbObjectId first, AcDbObjectId second, bool& result) const {
  std::vector<AcDbObjectId> order;
  if (Acad::ErrorStatus s = getFullDrawOrder(order); s != Acad::eOk) return s;
  auto a = std::find(order.begin(), order.end(), first), b = std::find(order.begin(), order.end(), second);
  if (a == order.end() || b == order.end()) return Acad::eInvalidInput;
  // Both iterators point into the same vector, so comparing them compares draw positions. An
  // entity compared with itself gives false.
  result = a < b;
  return Acad::eOk;
}

std::vector<std::wstring> AcDbLayerFilter::nwLayerNames() const {
  std::vector<std::wstring> out;
  for (const Group& g : nwGroups())
    if (g.code == 8) out.push_back(nw::dxf::decodeValue(g.value));
  return out;
}

// ---- custom summary properties -------------------------------------------------------

std::vector<AcDbCustomProperty> acdbGetCustomProperties(const AcDbDatabase* database) {
  std::vector<AcDbCustomProperty> out;
  if (!database) return out;
  for (const nw::cad::HeaderVar& v : database->nwImpl().header) {
    // Skipped because front() below needs at least one group.
    if (v.groups.empty()) continue;
    // A tag opens a property with an empty value, and the value variable after it fills the latest
    // one. A value before any tag is ignored.
    if (v.name == "$CUSTOMPROPERTYTAG") out.push_back({nw::dxf::decodeValue(v.groups.front().value), {}});
    else if (v.name == "$CUSTOMPROPERTY" && !out.empty()) out.back().value = nw::dxf::decodeValue(v.groups.front().value);
  }
  return out;
}

Acad::ErrorStatus acdbSetCustomProperty(AcDbDatabase* database, const ACHAR* key, const ACHAR* value) {
  if (!database || !key || !*key) return Acad::eInvalidInput;
  auto& header = database->nwImpl().header;
  // The bound stops one short of the end because the value is looked for right behind its tag.
  for (std::size_t i = 0; i + 1 < header.size(); ++i) {
    if (header[i].name == "$CUSTOMPROPERTYTAG" && !header[i].groups.empty() &&
        nw::cad::sameName(nw::dxf::decodeValue(header[i].groups.front().value), key) && header[i + 1].name == "$CUSTOMPROPERTY") {
      // Only the value changes, so the key keeps the spelling it was first stored with. A null
      // value is stored as empty text.
      header[i + 1].groups = {{1, nw::dxf::encodeValue(value ? value : L"")}};
      // The header is changed directly, with no object opened for write, so the database has to be
      // told of the change here.
      database->nwImpl().noteModified();
      return Acad::eOk;
    }
  }
  // The tag must go in before its value, as acdbGetCustomProperties gives a value to the tag last
  // seen.
  header.push_back({"$CUSTOMPROPERTYTAG", {{1, nw::dxf::encodeValue(key)}}});
  header.push_back({"$CUSTOMPROPERTY", {{1, nw::dxf::encodeValue(value ? value : L"")}}});
  database->nwImpl().noteModified();
  return Acad::eOk;
}
