// AcDbObject and AcDbEntity: open state, erase, groups, xdata, filing.
#include <algorithm>
#include <array>
#include <boost/container/small_vector.hpp>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbnamerefs.h"
#include "platform/cad/dbreactor.h"
#include "platform/cad/dbstored.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxfio.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/cad/rxbuiltins.h"
#include "platform/cad/valuegroups.h"
#include "platform/win/numtext.h"

using nw::cad::Group;
using nw::cad::GroupList;

NW_RX_DEFINE_MEMBERS(AcDbObject)
NW_RX_DEFINE_MEMBERS(AcDbEntity)
NW_RX_DEFINE_MEMBERS(AcDbProxyObject)
NW_RX_DEFINE_MEMBERS(AcDbProxyEntity)

// ---- ids and handles -------------------------------------------------------------------

AcDbHandle::AcDbHandle(const ACHAR* hexText) {
  std::uint64_t value = 0;
  if (hexText && nw::dxf::parseHandle(nw::cad::utf8(hexText), value)) value_ = value;
}

// Upper-case hex without leading zeros, "0" for none, as handleText spells it; written
// straight into the wide text.
std::wstring AcDbHandle::text() const {
  static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  wchar_t digits[16];
  std::size_t n = std::size(digits);
  std::uint64_t rest = value_;
  do {
    digits[--n] = kHex[rest & 15];
    rest >>= 4;
  } while (rest != 0);
  return std::wstring(digits + n, std::size(digits) - n);
}

bool AcDbHandle::getIntoAsciiBuffer(ACHAR* buffer, std::size_t size) const {
  std::wstring t = text();
  if (!buffer || size <= t.size()) return false;
  std::wcsncpy(buffer, t.c_str(), size);
  return true;
}

bool AcDbObjectId::isErased() const { return stub_ && stub_->erased; }
AcDbHandle AcDbObjectId::handle() const { return stub_ ? AcDbHandle(stub_->handle) : AcDbHandle(); }
AcDbDatabase* AcDbObjectId::database() const { return stub_ ? stub_->database : nullptr; }

const ACHAR* AcDbObjectId::objectClassName() const {
  if (!stub_) return L"";
  if (!stub_->object && !stub_->database->nwImpl().materialize(stub_)) return L"";
  return stub_->object->isA()->name();
}

// ---- opening -------------------------------------------------------------------------

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  object = nullptr;
  AcDbStub* stub = id.stub();
  if (!stub) return Acad::eNullObjectId;
  if (stub->erased && !openErased) return Acad::eWasErased;
  if (!stub->object && !stub->database->nwImpl().materialize(stub)) return Acad::eUnknownHandle;
  switch (mode) {
    case AcDb::kForRead:
      if (stub->writer) return Acad::eWasOpenForWrite;
      ++stub->readers;
      break;
    case AcDb::kForWrite:
      if (stub->writer) return Acad::eWasOpenForWrite;
      if (stub->readers > 0) return Acad::eWasOpenForRead;
      // The journal snapshots the filed state here, before the first change.
      stub->database->nwImpl().journal.noteOpenForWrite(stub);
      stub->writer = true;
      stub->database->nwImpl().noteRecordWritten(stub);
      break;
    case AcDb::kForNotify:
      if (stub->notifying) return Acad::eWasOpenForNotify;
      stub->notifying = true;
      break;
  }
  object = stub->object.get();
  if (mode == AcDb::kForWrite) nw::cad::notifyOpenedForModify(*object);
  return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& entity, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  return acdbOpenObject(entity, id, mode, openErased);
}

// The statuses acdbOpenAcDbObject answers for a read open, but the object made only when its
// class is not known from the file.
const AcRxClass* nwClassOpenedForRead(AcDbObjectId id) {
  AcDbStub* stub = id.stub();
  if (!stub || stub->erased || stub->writer) return nullptr;
  return stub->database->nwImpl().classOf(stub);
}

std::optional<nw::cad::StoredGroups> nwStoredGroups(AcDbObjectId id, const AcRxClass* cls) {
  const AcDbStub* stub = id.stub();
  if (!stub || stub->object || stub->tagBegin == 0 || !cls) return std::nullopt;
  return nw::cad::DxfReader::storedGroups(*stub, cls);
}

AcDb::DwgDataType acdbGroupCodeToType(int code) {
  if ((code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013))
    return AcDb::kDwg3Real;
  if (code >= 280 && code <= 289) return AcDb::kDwgInt8;
  if (code >= 330 && code <= 339) return AcDb::kDwgSoftPointerId;
  if (code >= 340 && code <= 349) return AcDb::kDwgHardPointerId;
  if (code >= 350 && code <= 359) return AcDb::kDwgSoftOwnershipId;
  if (code >= 360 && code <= 369) return AcDb::kDwgHardOwnershipId;
  switch (nw::dxf::valueKind(code)) {
    case nw::dxf::ValueKind::Text: return AcDb::kDwgText;
    case nw::dxf::ValueKind::Real: return AcDb::kDwgReal;
    case nw::dxf::ValueKind::Int16: return AcDb::kDwgInt16;
    case nw::dxf::ValueKind::Int32: return AcDb::kDwgInt32;
    case nw::dxf::ValueKind::Int64: return AcDb::kDwgInt64;
    case nw::dxf::ValueKind::Bool: return AcDb::kDwgInt8;
    case nw::dxf::ValueKind::Handle: return AcDb::kDwgHandle;
    case nw::dxf::ValueKind::Binary: return AcDb::kDwgBChunk;
    default: return AcDb::kDwgNotRecognized;
  }
}

// ---- AcDbObject ----------------------------------------------------------------------

namespace nw::cad {
namespace {
// Each thread counts its own: the blanks of a copy are made ahead on worker threads while this
// thread makes other objects in full. Asked by every constructor: kept in the static block of
// thread storage (the library is loaded with the program), read without a call.
[[gnu::tls_model("initial-exec")]] thread_local int readConstructions = 0;
}  // namespace

ReadConstruction::ReadConstruction(bool active) : active_(active) {
  if (active_) ++readConstructions;
}
ReadConstruction::~ReadConstruction() {
  if (active_) --readConstructions;
}
bool ReadConstruction::inProgress() { return readConstructions > 0; }
}  // namespace nw::cad

using nw::cad::ReadConstruction;

// Room for the groups a class's constructor writes, so making an object does not grow them
// group by group (an object being read gets its groups whole instead).
AcDbObject::AcDbObject() {
  if (!ReadConstruction::inProgress()) groups_.reserve(16);
}
AcDbObject::~AcDbObject() {
  if (links_ && !links_->transientReactors.empty()) nw::cad::notifyObjectGoodbye(*this);
}

AcDbObject::Links& AcDbObject::links() const {
  if (!links_) links_ = std::make_unique<Links>();
  return *links_;
}

const GroupList& AcDbObject::nwXdataGroups() const {
  static const GroupList none;
  return links_ ? links_->xdata : none;
}

const GroupList& AcDbObject::appData() const {
  static const GroupList none;
  return links_ ? links_->appData : none;
}

const std::vector<AcDbObjectId>& AcDbObject::reactors() const {
  static const std::vector<AcDbObjectId> none;
  return links_ ? links_->reactors : none;
}

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(stub_); }

AcDbObjectId AcDbObject::ownerId() const {
  return stub_ && stub_->ownerHandle ? stub_->database->nwImpl().idOf(stub_->ownerHandle) : AcDbObjectId();
}

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner) {
  if (!stub_) return Acad::eNotInDatabase;
  stub_->ownerHandle = owner.handle().value();
  return Acad::eOk;
}

AcDbDatabase* AcDbObject::database() const { return stub_ ? stub_->database : nullptr; }

Acad::ErrorStatus AcDbObject::close() {
  if (!stub_) return Acad::eNotInDatabase;
  // A notify open is closed first and alone: it never ends the read or write opens the object
  // also has.
  if (stub_->notifying) {
    stub_->notifying = false;
    return Acad::eOk;
  }
  if (stub_->writer) {
    stub_->writer = false;
    stub_->database->nwImpl().noteModified();
    nw::cad::notifyObjectModified(stub_->database->nwImpl(), this);
    nw::cad::notifyModified(*this);
    return Acad::eOk;
  }
  if (stub_->readers > 0) {
    --stub_->readers;
    return Acad::eOk;
  }
  return Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (!stub_) return Acad::eOk;
  if (stub_->writer) return Acad::eOk;
  if (stub_->readers == 0) return Acad::eNotOpenForRead;
  if (stub_->readers > 1) return Acad::eHadMultipleReaders;
  stub_->database->nwImpl().journal.noteOpenForWrite(stub_);
  stub_->readers = 0;
  stub_->writer = true;
  stub_->database->nwImpl().noteRecordWritten(stub_);
  nw::cad::notifyOpenedForModify(*this);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!stub_) return Acad::eOk;
  if (!stub_->writer) return Acad::eNotOpenForWrite;
  stub_->writer = false;
  stub_->readers = 1;
  stub_->database->nwImpl().noteModified();
  return Acad::eOk;
}

bool AcDbObject::isReadEnabled() const { return !stub_ || stub_->readers > 0 || stub_->writer; }
bool AcDbObject::isWriteEnabled() const { return !stub_ || stub_->writer; }
bool AcDbObject::isNotifyEnabled() const { return stub_ && stub_->notifying; }
Acad::ErrorStatus AcDbObject::assertWriteEnabled() const { return isWriteEnabled() ? Acad::eOk : Acad::eNotOpenForWrite; }
Acad::ErrorStatus AcDbObject::assertReadEnabled() const { return isReadEnabled() ? Acad::eOk : Acad::eNotOpenForRead; }

namespace {

// What an object owns: its extension dictionary and, for a dictionary, the entries it owns
// (erased ones too, so a restore finds them).
std::vector<AcDbObjectId> ownedObjects(const AcDbObject& owner) {
  std::vector<AcDbObjectId> owned;
  if (const AcDbObjectId dictionary = owner.extensionDictionary(); !dictionary.isNull()) owned.push_back(dictionary);
  if (AcDbDictionary::cast(&owner) && owner.database()) {
    for (const Group& g : owner.nwGroups()) {
      std::uint64_t handle = 0;
      if ((g.code != 350 && g.code != 360) || !nw::dxf::parseHandle(g.value, handle)) continue;
      const AcDbObjectId id = owner.database()->nwImpl().idOf(handle);
      if (!id.isNull() && id.stub()->ownerHandle == owner.objectId().handle().value()) owned.push_back(id);
    }
  }
  return owned;
}

}  // namespace

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (!stub_) return Acad::eNotInDatabase;
  if (!stub_->writer) return Acad::eNotOpenForWrite;
  if (stub_->erased == erasing) return erasing ? Acad::eWasErased : Acad::eWasNotErased;
  // A record still named or pointed at stays: erasing it would leave references to nothing.
  if (erasing && nw::cad::isRecordInUse(stub_->database->nwImpl(), *this)) return Acad::eCannotBeErasedByCaller;
  Acad::ErrorStatus status = subErase(erasing);
  if (status != Acad::eOk) return status;
  stub_->erased = erasing;
  auto& impl = stub_->database->nwImpl();
  auto subs = impl.subentities.find(stub_);
  if (subs != impl.subentities.end())
    for (AcDbObjectId sub : subs->second) sub.stub()->erased = erasing;
  impl.noteModified();
  nw::cad::notifyObjectErased(impl, this, erasing);
  nw::cad::notifyErased(*this, erasing);
  // What the object owns goes and comes back with it, each step journalled as its own erase;
  // left, it would stay in the drawing owned by nothing, which a reader's audit deletes.
  for (const AcDbObjectId id : ownedObjects(*this)) {
    AcDbObject* owned = nullptr;
    if (id.isErased() == erasing || acdbOpenObject(owned, id, AcDb::kForWrite, true) != Acad::eOk) continue;
    owned->erase(erasing);
    owned->close();
  }
  return Acad::eOk;
}

bool AcDbObject::isErased() const { return stub_ && stub_->erased; }

// ---- groups --------------------------------------------------------------------------

namespace {

bool hasSubclass(const nw::cad::GroupsView& groups, std::string_view subclass) {
  bool found = false;
  groups.forEach([&](const nw::cad::GroupView& g) { found = found || (g.code == 100 && g.value == subclass); });
  return found;
}
bool hasSubclass(const GroupList& groups, std::string_view subclass) {
  return hasSubclass(nw::cad::GroupsView(groups), subclass);
}

constexpr std::size_t kNoGroup = static_cast<std::size_t>(-1);

// One pass: the index of the nth group of the code inside the subclass's parts when the groups
// have that subclass marker, else of the nth of the code anywhere; kNoGroup when there is none.
std::size_t findIndex(const nw::cad::GroupsView& groups, std::string_view subclass, int code, int nth) {
  const std::size_t size = groups.size();
  if (subclass.empty()) {
    const std::size_t i = groups.findIf([&](const nw::cad::GroupView& g) { return g.code == code && nth-- == 0; });
    return i == size ? kNoGroup : i;
  }
  std::size_t at = 0, anywhere = kNoGroup;
  int anywhereLeft = nth, insideLeft = nth;
  bool inside = false, marked = false;
  const std::size_t i = groups.findIf([&](const nw::cad::GroupView& g) {
    const std::size_t here = at++;
    if (g.code == 100) {
      if (code == 100 && anywhere == kNoGroup && anywhereLeft-- == 0) anywhere = here;
      inside = g.value == subclass;
      marked = marked || inside;
      return false;
    }
    if (g.code != code) return false;
    if (inside && insideLeft-- == 0) return true;
    if (anywhere == kNoGroup && anywhereLeft-- == 0) anywhere = here;
    return false;
  });
  if (i != size) return i;
  return marked ? kNoGroup : anywhere;
}

// The value findIndex finds, or none.
std::optional<std::string_view> findValue(const nw::cad::GroupsView& groups, std::string_view subclass, int code,
                                          int nth = 0) {
  const std::size_t i = findIndex(groups, subclass, code, nth);
  if (i == kNoGroup) return std::nullopt;
  return groups.value(i);
}

}  // namespace

nw::cad::GroupsView AcDbObject::nwGroupsView() const {
  if (!stored_) return nw::cad::GroupsView(groups_);
  const nw::cad::DatabaseImpl& impl = stub_->database->nwImpl();
  const nw::dxf::RawTag* first = storedNamedFirst_ ? impl.tags.data() + stub_->tagBegin : nullptr;
  return nw::cad::GroupsView(impl.text.data(), first, impl.tags.data() + storedFrom_, storedCount_);
}

const GroupList& AcDbObject::bodyGroups() const {
  if (stored_) {
    nwGroupsView().appendTo(groups_);
    stored_ = false;
  }
  return groups_;
}

GroupList& AcDbObject::bodyGroups() { return const_cast<GroupList&>(std::as_const(*this).bodyGroups()); }

const Group* AcDbObject::findGroup(std::string_view subclass, int code, int nth) const {
  const GroupList& groups = bodyGroups();
  const std::size_t i = findIndex(nw::cad::GroupsView(groups), subclass, code, nth);
  return i == kNoGroup ? nullptr : &groups[i];
}

std::optional<std::string_view> AcDbObject::valueText(std::string_view subclass, int code, int nth) const {
  return findValue(nwGroupsView(), subclass, code, nth);
}

Group& AcDbObject::ensureGroup(std::string_view subclass, int code, int nth) {
  if (const Group* g = findGroup(subclass, code, nth)) return const_cast<Group&>(*g);
  appendGroup(subclass, code, std::string());
  return const_cast<Group&>(*findGroup(subclass, code, nth));
}

void AcDbObject::appendGroup(std::string_view subclass, int code, std::string value) {
  if (ReadConstruction::inProgress()) return;
  auto& groups = bodyGroups();
  bool anyMarker = std::any_of(groups.begin(), groups.end(), [](const Group& g) { return g.code == 100; });
  if (subclass.empty() || !anyMarker) {
    groups.push_back({code, std::move(value)});
    return;
  }
  std::size_t insertAt = groups.size();
  bool found = false;
  for (std::size_t i = 0; i < groups.size() && !found; ++i) {
    if (groups[i].code != 100 || groups[i].value != subclass) continue;
    std::size_t j = i + 1;
    while (j < groups.size() && groups[j].code != 100) ++j;
    insertAt = j;
    found = true;
  }
  if (!found) {
    groups.push_back({100, std::string(subclass)});
    insertAt = groups.size();
  }
  groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(insertAt), Group{code, std::move(value)});
}

void AcDbObject::addSubclass(std::string_view subclass) {
  if (!ReadConstruction::inProgress()) bodyGroups().push_back({100, std::string(subclass)});
}

std::wstring AcDbObject::textOf(std::string_view subclass, int code, std::wstring_view fallback) const {
  const std::optional<std::string_view> value = findValue(nwGroupsView(), subclass, code);
  return value ? nw::dxf::decodeValue(*value) : std::wstring(fallback);
}

double AcDbObject::realOf(std::string_view subclass, int code, double fallback) const {
  const std::optional<std::string_view> value = findValue(nwGroupsView(), subclass, code);
  if (!value) return fallback;
  return nw::parseDouble(*value).value_or(fallback);
}

long long AcDbObject::intOf(std::string_view subclass, int code, long long fallback) const {
  const std::optional<std::string_view> value = findValue(nwGroupsView(), subclass, code);
  if (!value) return fallback;
  return nw::parseInteger(*value).value_or(fallback);
}

std::optional<std::string_view> nw::cad::valueIn(const GroupsView& groups, std::string_view subclass, int code) {
  return findValue(groups, subclass, code);
}

// A point's y and z are the groups of code + 10 and code + 20 right after its x.
std::optional<AcDbObject::PointTexts> nw::cad::pointTextsIn(const GroupsView& groups, std::string_view subclass,
                                                            int code) {
  const std::size_t i = findIndex(groups, subclass, code, 0);
  if (i == kNoGroup) return std::nullopt;
  AcDbObject::PointTexts texts{groups.value(i), std::nullopt, std::nullopt};
  if (i + 1 < groups.size() && groups.code(i + 1) == code + 10) texts.y = groups.value(i + 1);
  if (i + 2 < groups.size() && groups.code(i + 2) == code + 20) texts.z = groups.value(i + 2);
  return texts;
}

std::optional<AcDbObject::PointTexts> AcDbObject::pointTextsOf(std::string_view subclass, int code) const {
  return nw::cad::pointTextsIn(nwGroupsView(), subclass, code);
}

AcGePoint3d AcDbObject::pointOf(std::string_view subclass, int code, const AcGePoint3d& fallback) const {
  const std::optional<PointTexts> texts = pointTextsOf(subclass, code);
  if (!texts) return fallback;
  const auto read = [](const std::optional<std::string_view>& text) {
    return text ? nw::parseDouble(*text).value_or(0) : 0.0;
  };
  return AcGePoint3d(read(texts->x), read(texts->y), read(texts->z));
}

AcDbObjectId AcDbObject::idOf(std::string_view subclass, int code, int nth) const {
  const std::optional<std::string_view> value = findValue(nwGroupsView(), subclass, code, nth);
  std::uint64_t handle = 0;
  if (!value || !stub_ || !nw::dxf::parseHandle(*value, handle) || handle == 0) return AcDbObjectId();
  return stub_->database->nwImpl().idOf(handle);
}

void AcDbObject::setText(std::string_view subclass, int code, std::wstring_view value) {
  if (ReadConstruction::inProgress()) return;
  ensureGroup(subclass, code).value = nw::dxf::encodeValue(value);
}

void AcDbObject::setReal(std::string_view subclass, int code, double value) {
  if (ReadConstruction::inProgress()) return;
  ensureGroup(subclass, code).value = nw::cad::realText(value);
}

void AcDbObject::setInt(std::string_view subclass, int code, long long value) {
  if (ReadConstruction::inProgress()) return;
  ensureGroup(subclass, code).value = std::to_string(value);
}

void AcDbObject::setPoint(std::string_view subclass, int code, const AcGePoint3d& p, bool withZ) {
  if (ReadConstruction::inProgress()) return;
  const Group* x = findGroup(subclass, code);
  if (!x) {
    appendGroup(subclass, code, nw::cad::realText(p.x));
    x = findGroup(subclass, code);
  }
  auto& groups = bodyGroups();
  std::size_t i = static_cast<std::size_t>(x - groups.data());
  groups[i].value = nw::cad::realText(p.x);
  auto place = [&](std::size_t at, int c, double v) {
    if (at < groups.size() && groups[at].code == c) {
      groups[at].value = nw::cad::realText(v);
    } else {
      groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at), Group{c, nw::cad::realText(v)});
    }
  };
  place(i + 1, code + 10, p.y);
  if (withZ) place(i + 2, code + 20, p.z);
}

void AcDbObject::setId(std::string_view subclass, int code, AcDbObjectId id, int nth) {
  if (ReadConstruction::inProgress()) return;
  ensureGroup(subclass, code, nth).value = nw::dxf::handleText(id.handle().value());
}

Acad::ErrorStatus AcDbObject::writeText(std::string_view subclass, int code, std::wstring_view value) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  setText(subclass, code, value);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbObject::writeReal(std::string_view subclass, int code, double value) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // "inf" or "nan" in a drawing could not be saved and read again.
  if (!std::isfinite(value)) return Acad::eInvalidInput;
  setReal(subclass, code, value);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbObject::writeInt(std::string_view subclass, int code, long long value) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  setInt(subclass, code, value);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbObject::writePoint(std::string_view subclass, int code, const AcGePoint3d& p, bool withZ) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || (withZ && !std::isfinite(p.z))) return Acad::eInvalidInput;
  setPoint(subclass, code, p, withZ);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbObject::writeId(std::string_view subclass, int code, AcDbObjectId id, int nth) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  setId(subclass, code, id, nth);
  return Acad::eOk;
}

void AcDbObject::removeGroups(std::string_view subclass, int code) {
  if (ReadConstruction::inProgress()) return;
  auto& groups = bodyGroups();
  bool whole = subclass.empty() || !hasSubclass(groups, subclass);
  bool in = whole;
  GroupList kept;
  kept.reserve(groups.size());
  for (Group& g : groups) {
    if (g.code == 100 && !whole) in = g.value == subclass;
    if (in && g.code == code) continue;
    kept.push_back(std::move(g));
  }
  groups = std::move(kept);
}

GroupList AcDbObject::sectionGroups(std::string_view subclass) const {
  GroupList out;
  visitSection(subclass, [&out](const nw::cad::GroupView& g) { out.push_back({g.code, g.value}); });
  return out;
}

void AcDbObject::replaceSection(std::string_view subclass, const GroupList& groups) {
  if (ReadConstruction::inProgress()) return;
  auto& body = bodyGroups();
  bool whole = subclass.empty() || !hasSubclass(body, subclass);
  GroupList out;
  bool in = whole, placed = false;
  for (const Group& g : body) {
    if (g.code == 100 && !whole) {
      if (in && !placed) out.insert(out.end(), groups.begin(), groups.end()), placed = true;
      in = g.value == subclass;
      out.push_back(g);
      continue;
    }
    if (!in) out.push_back(g);
  }
  if (!placed) {
    if (!whole && !hasSubclass(out, subclass)) out.push_back({100, std::string(subclass)});
    out.insert(out.end(), groups.begin(), groups.end());
  }
  body = std::move(out);
}

// ---- xdata ---------------------------------------------------------------------------

resbuf* AcDbObject::xData(const ACHAR* appName) const {
  if (!appName || !*appName) return nw::cad::groupsToResbuf(database(), nwXdataGroups());
  GroupList selected;
  bool in = false;
  for (const Group& g : nwXdataGroups()) {
    if (g.code == 1001) in = nw::cad::sameName(nw::dxf::decodeValue(g.value), appName);
    if (in) selected.push_back(g);
  }
  return selected.empty() ? nullptr : nw::cad::groupsToResbuf(database(), selected);
}

Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  GroupList incoming = nw::cad::resbufToGroups(xdata);
  if (incoming.empty() || incoming.front().code != 1001) return Acad::eInvalidInput;
  // Split the incoming groups per application, check registration, then replace.
  std::vector<std::pair<std::wstring, GroupList>> apps;
  for (Group& g : incoming) {
    if (g.code == 1001) apps.push_back({nw::dxf::decodeValue(g.value), {}});
    apps.back().second.push_back(std::move(g));
  }
  if (AcDbDatabase* db = database()) {
    for (const auto& [name, groups] : apps)
      if (db->nwImpl().findRecord(nw::cad::TableKind::Appid, name).isNull()) return Acad::eRegappIdNotFound;
  }
  for (const auto& [name, groups] : apps) {
    GroupList kept;
    bool in = false;
    for (const Group& g : nwXdataGroups()) {
      if (g.code == 1001) in = nw::cad::sameName(nw::dxf::decodeValue(g.value), name);
      if (!in) kept.push_back(g);
    }
    if (groups.size() > 1) kept.insert(kept.end(), groups.begin(), groups.end());
    if (links_ || !kept.empty()) links().xdata = std::move(kept);
  }
  return Acad::eOk;
}

// ---- extension dictionary and reactors -----------------------------------------------

AcDbObjectId AcDbObject::extensionDictionary() const { return links_ ? links_->extensionDictionary : AcDbObjectId(); }

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
  if (!stub_) return Acad::eNotInDatabase;
  if (!stub_->writer) return Acad::eNotOpenForWrite;
  if (const AcDbObjectId known = extensionDictionary(); !known.isNull() && !known.isErased()) return Acad::eAlreadyInDb;
  auto dictionary = std::make_unique<AcDbDictionary>();
  auto& impl = stub_->database->nwImpl();
  AcDbObjectId id = impl.addObject(std::move(dictionary), objectId(), false);
  impl.objectsOrder.push_back(id);
  id.stub()->object->addPersistentReactor(objectId());
  id.stub()->object->close();
  links().extensionDictionary = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (extensionDictionary().isNull()) return Acad::eOk;
  AcDbDictionary* dictionary = nullptr;
  if (acdbOpenObject(dictionary, links_->extensionDictionary, AcDb::kForWrite) == Acad::eOk) {
    bool empty = dictionary->numEntries() == 0;
    if (empty) dictionary->erase();
    dictionary->close();
    if (!empty) return Acad::eInvalidInput;
  }
  links_->extensionDictionary.setNull();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::addPersistentReactor(AcDbObjectId reactor) {
  std::vector<AcDbObjectId>& reactors = links().reactors;
  if (std::find(reactors.begin(), reactors.end(), reactor) == reactors.end()) reactors.push_back(reactor);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId reactor) {
  if (links_) std::erase(links_->reactors, reactor);
  return Acad::eOk;
}

const std::vector<AcDbObjectId>& AcDbObject::nwPersistentReactors() const { return reactors(); }

const std::vector<AcDbObjectReactor*>& AcDbObject::nwReactors() const {
  static const std::vector<AcDbObjectReactor*> none;
  return links_ ? links_->transientReactors : none;
}

void AcDbObject::addReactor(AcDbObjectReactor* reactor) const {
  if (!reactor) return;
  std::vector<AcDbObjectReactor*>& reactors = links().transientReactors;
  if (std::find(reactors.begin(), reactors.end(), reactor) == reactors.end()) reactors.push_back(reactor);
}

Acad::ErrorStatus AcDbObject::removeReactor(AcDbObjectReactor* reactor) const {
  if (!links_) return Acad::eKeyNotFound;
  std::vector<AcDbObjectReactor*>& reactors = links_->transientReactors;
  const auto at = std::find(reactors.begin(), reactors.end(), reactor);
  if (at == reactors.end()) return Acad::eKeyNotFound;
  reactors.erase(at);
  return Acad::eOk;
}

// ---- filing --------------------------------------------------------------------------

namespace {

AcDbObjectId resolve(AcDbDatabase* db, std::string_view value) {
  std::uint64_t handle = 0;
  if (!db || !nw::dxf::parseHandle(value, handle) || handle == 0) return AcDbObjectId();
  AcDbObjectId id;
  db->getAcDbObjectId(id, true, AcDbHandle(handle));
  return id;
}

// An undo filer keeps each group's value text as it is (an Int32 length and the UTF-8 bytes),
// so undoing gives back the very text a drawing was read with; other filers file typed values.
void fileOutVerbatim(AcDbDwgFiler* filer, const nw::cad::GroupView& g) {
  filer->writeInt16(static_cast<Adesk::Int16>(g.code));
  filer->writeInt32(static_cast<Adesk::Int32>(g.value.size()));
  filer->writeBytes(g.value.data(), g.value.size());
}

Acad::ErrorStatus fileInVerbatim(AcDbDwgFiler* filer, GroupList& groups) {
  groups.clear();
  for (;;) {
    Adesk::Int16 code = 0;
    if (Acad::ErrorStatus s = filer->readInt16(&code); s != Acad::eOk) return s;
    if (code == -1) return Acad::eOk;
    Adesk::Int32 size = 0;
    if (Acad::ErrorStatus s = filer->readInt32(&size); s != Acad::eOk || size < 0) return Acad::eFilerError;
    std::string text(static_cast<std::size_t>(size), '\0');
    if (Acad::ErrorStatus s = filer->readBytes(text.data(), text.size()); s != Acad::eOk) return s;
    groups.push_back(Group{code, text});
  }
}

bool isCloneFiler(const AcDbDwgFiler* filer) {
  return filer->filerType() == AcDb::kDeepCloneFiler || filer->filerType() == AcDb::kWblockCloneFiler;
}

constexpr int kXdataHandle = 1005;

// Filers that copy an object's whole state into another (or back into it) get its 102
// application groups too; the others (files, checksums) keep the stream they always had.
bool copiesState(const AcDbDwgFiler* filer) { return isCloneFiler(filer) || filer->filerType() == AcDb::kUndoFiler; }

// Recent answers of a function of one question alone, in 256 slots chosen by the caller's hash
// of the question. A copy files the same few reals over and over, and converting them between
// value and text is most of what filing them costs.
template <class Question, class Answer>
class RecentAnswers {
 public:
  template <class Asked, class Work>
  const Answer& Get(const Asked& question, std::uint8_t slotIndex, Work work) {
    Slot& slot = slots_[slotIndex];
    if (!slot.known || slot.question != question) {
      slot.question = question;
      slot.answer = work();
      slot.known = true;
    }
    return slot.answer;
  }

  // This thread's answers, made at its first question: a thread's static room would otherwise
  // hold them in every thread, the loader's workers too, which never ask.
  static RecentAnswers& OfThisThread() {
    thread_local const std::unique_ptr<RecentAnswers> own = std::make_unique<RecentAnswers>();
    return *own;
  }

 private:
  struct Slot {
    Question question{};
    Answer answer{};
    bool known = false;
  };
  std::array<Slot, 256> slots_;
};

// The slot of a text's answers: FNV-1a, as these texts are short.
std::uint8_t textSlot(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return static_cast<std::uint8_t>(hash);
}

// The value of a real's text filed out.
double realTextValue(std::string_view text) {
  auto& recent = RecentAnswers<std::string, double>::OfThisThread();
  return recent.Get(text, textSlot(text), [&] { return nw::parseDouble(text).value_or(0); });
}

// Whether a group names an object by handle: it is filed as the id (a plain handle for the
// codes that name none), which a clone translates.
bool isHandleGroup(bool cloning, int code) {
  return (cloning && code == kXdataHandle) || nw::dxf::valueKind(code) == nw::dxf::ValueKind::Handle;
}

void fileOutHandle(AcDbDwgFiler* filer, AcDbDatabase* db, bool cloning, const nw::cad::GroupView& g) {
  if (cloning && g.code == kXdataHandle) {
    filer->writeSoftPointerId(resolve(db, g.value));
  } else if (g.code >= 330 && g.code <= 339) {
    filer->writeSoftPointerId(resolve(db, g.value));
  } else if (g.code >= 350 && g.code <= 359) {
    filer->writeSoftOwnershipId(resolve(db, g.value));
  } else if (g.code >= 360 && g.code <= 369) {
    filer->writeHardOwnershipId(resolve(db, g.value));
  } else if ((g.code >= 340 && g.code <= 349) || g.code >= 390) {
    filer->writeHardPointerId(resolve(db, g.value));
  } else {
    std::uint64_t h = 0;
    nw::dxf::parseHandle(g.value, h);
    filer->writeAcDbHandle(AcDbHandle(h));
  }
}

// The handle fileOutHandle filed, as the filer reads it back.
std::uint64_t fileInHandle(AcDbDwgFiler* filer, bool cloning, int code) {
  AcDbObjectId id;
  AcDbHandle h;
  if (cloning && code == kXdataHandle) filer->readSoftPointerId(&id), h = id.handle();
  else if (code >= 330 && code <= 339) filer->readSoftPointerId(&id), h = id.handle();
  else if (code >= 350 && code <= 359) filer->readSoftOwnershipId(&id), h = id.handle();
  else if (code >= 360 && code <= 369) filer->readHardOwnershipId(&id), h = id.handle();
  else if ((code >= 340 && code <= 349) || code >= 390) filer->readHardPointerId(&id), h = id.handle();
  else filer->readAcDbHandle(&h);
  return h.value();
}

// A binary group's bytes from its hex text, and the hex text of bytes.
std::string binaryBytes(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}
std::string binaryText(const char* bytes, std::size_t size) {
  static const char* kHex = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(2 * size);
  for (std::size_t i = 0; i < size; ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

void fileOutTyped(AcDbDwgFiler* filer, AcDbDatabase* db, bool cloning, const nw::cad::GroupView& g) {
  filer->writeInt16(static_cast<Adesk::Int16>(g.code));
  if (isHandleGroup(cloning, g.code)) {
    fileOutHandle(filer, db, cloning, g);
    return;
  }
  using nw::dxf::ValueKind;
  switch (nw::dxf::valueKind(g.code)) {
    case ValueKind::Real: filer->writeDouble(realTextValue(g.value)); break;
    case ValueKind::Int16: filer->writeInt16(static_cast<Adesk::Int16>(nw::parseInteger(g.value).value_or(0))); break;
    case ValueKind::Int32: filer->writeInt32(static_cast<Adesk::Int32>(nw::parseInteger(g.value).value_or(0))); break;
    case ValueKind::Int64: filer->writeInt64(nw::parseInteger(g.value).value_or(0)); break;
    case ValueKind::Bool: filer->writeBool(nw::parseInteger(g.value).value_or(0) != 0); break;
    case ValueKind::Binary: {
      std::string bytes = binaryBytes(g.value);
      ads_binary chunk{0, nullptr};
      chunk.clen = static_cast<short>(bytes.size());
      chunk.buf = bytes.data();
      filer->writeBChunk(chunk);
      break;
    }
    default: filer->nwWriteValueText(g.value); break;
  }
}

// The text of a real filed in: a function of the value's bits alone.
const nw::cad::GroupValue& realValueText(double value) {
  auto& recent = RecentAnswers<std::uint64_t, nw::cad::GroupValue>::OfThisThread();
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const auto slot = static_cast<std::uint8_t>((bits * 0x9E3779B97F4A7C15ull) >> 56);  // a Fibonacci hash's high bits
  return recent.Get(bits, slot, [&] { return nw::cad::realText(value); });
}

// What a real's text comes back as from its typed item: a function of the text alone, answered
// in one step for the texts a copy files over and over.
using RealTextsFiledBack = RecentAnswers<std::string, nw::cad::GroupValue>;
const nw::cad::GroupValue& realTextFiledBack(RealTextsFiledBack& recent, std::string_view text) {
  return recent.Get(text, textSlot(text), [&] { return realValueText(realTextValue(text)); });
}

// Whether `text` is the decimal an integer of [lowest, highest] prints as (no sign but a minus,
// no leading zero or blank): filed as that integer it reads back as the same text.
bool printedInteger(std::string_view text, long long lowest, long long highest) {
  const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  // Up to 18 digits cannot overflow; a longer text takes the general way.
  if (digits.empty() || digits.size() > 18 || (digits.front() == '0' && digits.size() > 1)) return false;
  long long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = 10 * value + (c - '0');
  }
  if (digits.size() != text.size()) {
    if (value == 0) return false;  // "-0" reads back as "0"
    value = -value;
  }
  return value >= lowest && value <= highest;
}

// What an integer group's text comes back as from its typed item of type Int: most texts are
// already what the integer prints as, and pass unchanged.
template <class Int>
nw::cad::GroupValue integerFiledBack(std::string_view text) {
  if (printedInteger(text, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max())) return text;
  return std::to_string(static_cast<Int>(nw::parseInteger(text).value_or(0)));
}

// What a group's value (not a handle's) of that kind comes back as from its typed item through
// a buffer filer: fileOutTyped and readTypedGroups in one step (`reals`: this thread's answers for
// reals).
nw::cad::GroupValue valueFiledBack(nw::dxf::ValueKind kind, std::string_view value, RealTextsFiledBack& reals) {
  using nw::dxf::ValueKind;
  switch (kind) {
    case ValueKind::Real: return realTextFiledBack(reals, value);
    case ValueKind::Int16: return integerFiledBack<Adesk::Int16>(value);
    case ValueKind::Int32: return integerFiledBack<Adesk::Int32>(value);
    case ValueKind::Int64: return integerFiledBack<Adesk::Int64>(value);
    case ValueKind::Bool:
      if (value == "0" || value == "1") return value;
      return nw::parseInteger(value).value_or(0) != 0 ? "1" : "0";
    case ValueKind::Binary: {
      // A chunk holds as many bytes as its 16-bit length says, none when that is negative.
      const std::string bytes = binaryBytes(value);
      const auto length = static_cast<short>(bytes.size());
      return binaryText(bytes.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
    }
    default: return nw::cad::bufferedValueText(value);
  }
}

// The groups of parts as a copy's list holds them, appended to `list`: each value as it would be
// read back, a group naming an object with an empty value (its handle goes through the stream).
// How many name an object.
std::size_t keptValues(std::initializer_list<nw::cad::GroupsView> parts, GroupList& list) {
  std::size_t count = 0, handles = 0;
  for (const nw::cad::GroupsView& part : parts) count += part.size();
  if (count == 0) return 0;
  list.reserve(count);
  // Found once for the list: each look-up of a thread's own answers is a call.
  RealTextsFiledBack& reals = RealTextsFiledBack::OfThisThread();
  for (const nw::cad::GroupsView& part : parts)
    part.forEach([&](const nw::cad::GroupView& g) {
      const nw::dxf::ValueKind kind = nw::dxf::valueKind(g.code);
      if (g.code == kXdataHandle || kind == nw::dxf::ValueKind::Handle) {
        list.push_back({g.code, {}});
        ++handles;
      } else {
        list.push_back({g.code, valueFiledBack(kind, g.value, reals)});
      }
    });
  return handles;
}

// A clone's groups handed over as a list (made ahead, or now), the handles of the groups naming
// objects filed in the stream in the list's order for the reader to translate.
void keepGroups(nw::cad::KeptGroupLists& kept, AcDbDwgFiler* filer, AcDbDatabase* db,
                std::initializer_list<nw::cad::GroupsView> parts) {
  GroupList list;
  std::size_t handles = 0;
  // An object files its own groups first, then its extended data.
  if (nw::cad::FiledGroupLists* prepared = kept.lists.size() < 2 ? kept.prepared : nullptr) {
    const bool groups = kept.lists.empty();
    list = std::move(groups ? prepared->groups : prepared->xdata);
    handles = groups ? prepared->groupHandles : prepared->xdataHandles;
  } else {
    handles = keptValues(parts, list);
  }
  if (handles != 0)
    for (const nw::cad::GroupsView& part : parts)
      part.forEach([&](const nw::cad::GroupView& g) {
        if (g.code == kXdataHandle || nw::dxf::valueKind(g.code) == nw::dxf::ValueKind::Handle) fileOutHandle(filer, db, true, g);
      });
  kept.lists.push_back(std::move(list));
  kept.handleCounts.push_back(handles);
}

// Files the groups of each part in turn, then the end mark. A loaded object's groups are filed
// from the file's tags as they are, without being made into its list.
Acad::ErrorStatus fileOutGroups(AcDbDwgFiler* filer, AcDbDatabase* db, std::initializer_list<nw::cad::GroupsView> parts) {
  const bool verbatim = filer->filerType() == AcDb::kUndoFiler;
  const bool cloning = isCloneFiler(filer);
  if (nw::cad::KeptGroupLists* kept = cloning ? filer->nwKeptGroupLists() : nullptr) {
    keepGroups(*kept, filer, db, parts);
    return filer->filerStatus();
  }
  for (const nw::cad::GroupsView& part : parts)
    part.forEach([&](const nw::cad::GroupView& g) {
      if (verbatim) fileOutVerbatim(filer, g);
      else fileOutTyped(filer, db, cloning, g);
    });
  filer->writeInt16(-1);
  return filer->filerStatus();
}

// Groups as they are read in, where adding one costs no allocation.
using ReadGroups = boost::container::small_vector<Group, 24>;

// The typed groups up to the end mark, appended to `groups`.
Acad::ErrorStatus readTypedGroups(AcDbDwgFiler* filer, ReadGroups& groups) {
  const bool cloning = isCloneFiler(filer);
  std::string text;  // one buffer for every string group
  for (;;) {
    Adesk::Int16 code = 0;
    if (Acad::ErrorStatus s = filer->readInt16(&code); s != Acad::eOk) return s;
    if (code == -1) return Acad::eOk;
    Group g{code, {}};
    if (isHandleGroup(cloning, code)) {
      g.value = nw::dxf::handleText(fileInHandle(filer, cloning, code));
      groups.push_back(std::move(g));
      continue;
    }
    using nw::dxf::ValueKind;
    switch (nw::dxf::valueKind(code)) {
      case ValueKind::Real: {
        double v = 0;
        filer->readDouble(&v);
        g.value = realValueText(v);
        break;
      }
      case ValueKind::Int16: {
        Adesk::Int16 v = 0;
        filer->readInt16(&v);
        g.value = std::to_string(v);
        break;
      }
      case ValueKind::Int32: {
        Adesk::Int32 v = 0;
        filer->readInt32(&v);
        g.value = std::to_string(v);
        break;
      }
      case ValueKind::Int64: {
        Adesk::Int64 v = 0;
        filer->readInt64(&v);
        g.value = std::to_string(v);
        break;
      }
      case ValueKind::Bool: {
        bool v = false;
        filer->readBool(&v);
        g.value = v ? "1" : "0";
        break;
      }
      case ValueKind::Binary: {
        ads_binary chunk{0, nullptr};
        filer->readBChunk(&chunk);
        g.value = binaryText(chunk.buf, static_cast<std::size_t>(std::max<short>(chunk.clen, 0)));
        delete[] chunk.buf;
        break;
      }
      default:
        filer->nwReadValueText(text);
        g.value = text;
        break;
    }
    groups.push_back(std::move(g));
  }
}

Acad::ErrorStatus fileInGroups(AcDbDwgFiler* filer, GroupList& groups) {
  if (filer->filerType() == AcDb::kUndoFiler) return fileInVerbatim(filer, groups);
  nw::cad::KeptGroupLists* kept = isCloneFiler(filer) ? filer->nwKeptGroupLists() : nullptr;
  if (kept && kept->taken < kept->lists.size()) {
    // Translated in the list's order before the object gets them, as the typed read does.
    const std::size_t handles = kept->handleCounts[kept->taken];
    GroupList list = std::move(kept->lists[kept->taken++]);
    if (handles != 0)
      for (Group& g : list)
        if (isHandleGroup(true, g.code)) g.value = nw::dxf::handleText(fileInHandle(filer, true, g.code));
    groups = std::move(list);
    return Acad::eOk;
  }
  // Then kept in a list of their number.
  ReadGroups read;
  const Acad::ErrorStatus status = readTypedGroups(filer, read);
  groups.assign(std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  return status;
}

// The 102 "{APP" ... "}" sequences that lead a filed group list are the application groups
// (an object's own groups never start with one: the reader takes those apart).
void splitApplicationGroups(GroupList& groups, GroupList& applicationGroups) {
  applicationGroups.clear();
  std::size_t end = 0;
  while (end < groups.size() && groups[end].code == 102 && !groups[end].value.empty() && groups[end].value[0] == '{') {
    std::size_t close = end + 1;
    while (close < groups.size() && !(groups[close].code == 102 && groups[close].value == "}")) ++close;
    if (close == groups.size()) break;
    end = close + 1;
  }
  if (end == 0) return;
  applicationGroups.assign(std::make_move_iterator(groups.begin()),
                           std::make_move_iterator(groups.begin() + static_cast<std::ptrdiff_t>(end)));
  groups.erase(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

Acad::ErrorStatus AcDbObject::dwgOut(AcDbDwgFiler* filer) const {
  filer->writeAcDbHandle(getHandle());
  return dwgOutFields(filer);
}

Acad::ErrorStatus AcDbObject::dwgIn(AcDbDwgFiler* filer) {
  AcDbHandle handle;
  filer->readAcDbHandle(&handle);
  return dwgInFields(filer);
}

Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* filer) const {
  if (!filer->nwFilesBaseParts()) return Acad::eOk;
  filer->writeSoftPointerId(ownerId());
  filer->writeInt32(static_cast<Adesk::Int32>(reactors().size()));
  for (AcDbObjectId r : reactors()) filer->writeSoftPointerId(r);
  filer->writeHardOwnershipId(extensionDictionary());
  if (!copiesState(filer)) {
    // Filers that read what the object is (checksums, copies) get its values, the same
    // whichever program wrote the file; undo and clone filers get the groups exactly as held.
    const GroupList values = nw::cad::valueGroups(*this);
    fileOutGroups(filer, database(), {nw::cad::GroupsView(values)});
  } else {
    fileOutGroups(filer, database(), {nw::cad::GroupsView(appData()), nwGroupsView()});
  }
  return fileOutGroups(filer, database(), {nw::cad::GroupsView(nwXdataGroups())});
}

nw::cad::FiledGroupLists AcDbObject::nwFiledGroupLists() const {
  // The parts dwgOutFields files for a copy, in its order.
  nw::cad::FiledGroupLists lists;
  lists.groupHandles = keptValues({nw::cad::GroupsView(appData()), nwGroupsView()}, lists.groups);
  lists.xdataHandles = keptValues({nw::cad::GroupsView(nwXdataGroups())}, lists.xdata);
  return lists;
}

Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* filer) {
  if (!filer->nwFilesBaseParts()) return Acad::eOk;
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  AcDbObjectId owner;
  filer->readSoftPointerId(&owner);
  if (stub_) stub_->ownerHandle = owner.handle().value();
  Adesk::Int32 count = 0;
  filer->readInt32(&count);
  if (links_) links_->reactors.clear();
  for (Adesk::Int32 i = 0; i < count && filer->filerStatus() == Acad::eOk; ++i) {
    AcDbObjectId r;
    if (filer->readSoftPointerId(&r) != Acad::eOk) return Acad::eFilerError;
    links().reactors.push_back(r);
  }
  AcDbObjectId dictionary = extensionDictionary();
  filer->readHardOwnershipId(&dictionary);
  if (links_ || !dictionary.isNull()) links().extensionDictionary = dictionary;
  auto& groups = bodyGroups();
  if (Acad::ErrorStatus s = fileInGroups(filer, groups); s != Acad::eOk) return s;
  // Undo, clones and copies file a record's name in without opening it.
  if (stub_) stub_->database->nwImpl().noteRecordWritten(stub_);
  if (copiesState(filer)) {
    GroupList applicationGroups;
    splitApplicationGroups(groups, applicationGroups);
    if (links_ || !applicationGroups.empty()) links().appData = std::move(applicationGroups);
  }
  GroupList xdata;
  const Acad::ErrorStatus status = fileInGroups(filer, xdata);
  if (links_ || !xdata.empty()) links().xdata = std::move(xdata);
  return status;
}

namespace {

// A handle as a clone filer's round trip gives it back: what fileOutHandle files and
// fileInHandle reads, the ids to translate as the filer reads them, a plain handle as it is.
struct FiledHandle {
  std::uint64_t handle = 0;
  std::optional<nw::cad::CopyReference> reference;  // none: a plain handle, not translated
};

FiledHandle filedHandle(AcDbDatabase* db, const nw::cad::GroupView& g) {
  using nw::cad::CopyReference;
  const auto id = [&](CopyReference reference) { return FiledHandle{resolve(db, g.value).handle().value(), reference}; };
  if (g.code == kXdataHandle || (g.code >= 330 && g.code <= 339)) return id(CopyReference::Soft);
  if (g.code >= 350 && g.code <= 369) return id(CopyReference::Ownership);
  if ((g.code >= 340 && g.code <= 349) || g.code >= 390) return id(CopyReference::Hard);
  std::uint64_t h = 0;
  nw::dxf::parseHandle(g.value, h);
  return {h, std::nullopt};
}

}  // namespace

Acad::ErrorStatus AcDbObject::nwFileInCopy(const AcDbObject& source, nw::cad::FiledGroupLists* prepared,
                                           nw::cad::CopyIdTranslator& ids) {
  using nw::cad::CopyReference;
  // The filer has the whole source filed before anything is read back (and translated).
  const std::uint64_t owner = source.ownerId().handle().value();
  boost::container::small_vector<std::uint64_t, 4> reactorHandles;
  for (AcDbObjectId r : source.reactors()) reactorHandles.push_back(r.handle().value());
  const std::uint64_t dictionary = source.extensionDictionary().handle().value();
  nw::cad::FiledGroupLists lists = prepared ? std::move(*prepared) : source.nwFiledGroupLists();
  boost::container::small_vector<FiledHandle, 8> handles;
  AcDbDatabase* db = source.database();
  const auto fileHandles = [&](std::initializer_list<nw::cad::GroupsView> parts) {
    for (const nw::cad::GroupsView& part : parts)
      part.forEach([&](const nw::cad::GroupView& g) {
        if (isHandleGroup(true, g.code)) handles.push_back(filedHandle(db, g));
      });
  };
  // As the filer, a part none of whose groups names an object is not walked again.
  if (lists.groupHandles != 0) fileHandles({nw::cad::GroupsView(source.appData()), source.nwGroupsView()});
  const std::size_t groupHandles = handles.size();
  if (lists.xdataHandles != 0) fileHandles({nw::cad::GroupsView(source.nwXdataGroups())});

  // Read back as dwgInFields reads them.
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const AcDbObjectId ownerId = ids.translated(owner, CopyReference::Soft);
  if (stub_) stub_->ownerHandle = ownerId.handle().value();
  if (links_) links_->reactors.clear();
  for (std::uint64_t r : reactorHandles) links().reactors.push_back(ids.translated(r, CopyReference::Soft));
  const AcDbObjectId dictionaryId = ids.translated(dictionary, CopyReference::Ownership);
  if (links_ || !dictionaryId.isNull()) links().extensionDictionary = dictionaryId;
  std::size_t next = 0;
  const auto translate = [&](GroupList& list, std::size_t count) {
    if (count == 0) return;
    for (Group& g : list) {
      if (!isHandleGroup(true, g.code)) continue;
      const FiledHandle& filed = handles[next++];
      g.value = nw::dxf::handleText(filed.reference ? ids.translated(filed.handle, *filed.reference).handle().value() : filed.handle);
    }
  };
  translate(lists.groups, lists.groupHandles);
  next = groupHandles;
  auto& groups = bodyGroups();
  groups = std::move(lists.groups);
  if (stub_) stub_->database->nwImpl().noteRecordWritten(stub_);
  GroupList applicationGroups;
  splitApplicationGroups(groups, applicationGroups);
  if (links_ || !applicationGroups.empty()) links().appData = std::move(applicationGroups);
  translate(lists.xdata, lists.xdataHandles);
  if (links_ || !lists.xdata.empty()) links().xdata = std::move(lists.xdata);
  return Acad::eOk;
}

nw::cad::GroupList AcDbObject::nwDxfGroups() const { return nw::cad::DxfWriter::objectGroups(*this); }

// ---- proxies -------------------------------------------------------------------------

std::wstring AcDbProxyObject::originalDxfName() const {
  AcDbStub* s = objectId().stub();
  return s ? nw::cad::wide(s->database->nwImpl().dxfNameOf(s)) : std::wstring();
}

std::wstring AcDbProxyEntity::originalDxfName() const {
  AcDbStub* s = objectId().stub();
  return s ? nw::cad::wide(s->database->nwImpl().dxfNameOf(s)) : std::wstring();
}
