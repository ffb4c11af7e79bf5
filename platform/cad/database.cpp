// AcDbDatabase and its inside: stubs, handles, header variables, reading and saving files.
#include <algorithm>
#include <cerrno>
#include <cwctype>
#include <filesystem>
#include <unordered_map>

#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbreactor.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbtrans.h"
#include "platform/cad/dxf/dxffile.h"
#include "platform/cad/dxf/dxfio.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/codepage.h"
#include "platform/win/fileops.h"
#include "platform/win/filewrite.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"

namespace nw::cad {

// ---- text helpers --------------------------------------------------------------------

std::string utf8(std::wstring_view text) { return nw::toUtf8(text); }
std::wstring wide(std::string_view utf8Text) { return nw::dxf::decodeValue(utf8Text); }

namespace {
// Simple case folding for the scripts drawings name things in (Latin, Greek, Cyrillic).
wchar_t fold(wchar_t c) {
  if (c < 0x80) return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<wchar_t>(c + 32);
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    bool evenUpper = (c < 0x139) || (c > 0x148 && c < 0x179);
    if (evenUpper ? (c % 2 == 0) : (c % 2 == 1)) return static_cast<wchar_t>(c + 1);
    return c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<wchar_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<wchar_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<wchar_t>(c + 80);
  return c;
}
}  // namespace

bool sameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::wstring foldedName(std::wstring_view name) {
  std::wstring folded(name);
  for (wchar_t& c : folded) c = fold(c);
  return folded;
}

bool sameName(std::string_view a, std::string_view b) {
  bool ascii = true;
  if (a.size() == b.size()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
      if (x >= 0x80 || y >= 0x80 || x == '\\' || y == '\\' || x == '^' || y == '^') {
        ascii = false;
        break;
      }
      if (std::tolower(x) != std::tolower(y)) return false;
    }
    if (ascii) return true;
  } else {
    for (char c : a) ascii = ascii && static_cast<unsigned char>(c) < 0x80 && c != '\\' && c != '^';
    for (char c : b) ascii = ascii && static_cast<unsigned char>(c) < 0x80 && c != '\\' && c != '^';
    if (ascii) return false;
  }
  return sameName(wide(a), wide(b));
}

std::string realText(double value) { return nw::formatDoubleShortest(value); }
std::string handleText(AcDbObjectId id) { return nw::dxf::handleText(id.handle().value()); }

// Never destroyed: a database a plug-in keeps in a static of its own may outlive the
// registries at exit.
std::vector<DatabaseImpl*>& liveDatabases() {
  static auto* databases = new std::vector<DatabaseImpl*>;
  return *databases;
}

DatabaseImpl* liveDatabaseOfSerial(std::uint64_t serial) {
  for (DatabaseImpl* db : liveDatabases())
    if (db->serial() == serial) return db;
  return nullptr;
}

const char* tableName(TableKind kind) {
  static const char* kNames[] = {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"};
  return kNames[static_cast<int>(kind)];
}

// ---- stubs ---------------------------------------------------------------------------

std::uint16_t DatabaseImpl::nameIndex(std::string_view dxfName) {
  // A drawing has few kinds, and a section may alternate several (a block drawing's BLOCK, its
  // entity and ENDBLK): each kind keeps the slot of its own size and ends, so the kinds that
  // take turns do not push each other out as one last name would.
  RecentName& recent = recentNames[dxfName.empty() ? 0
                                                   : (dxfName.size() * 7 + static_cast<unsigned char>(dxfName.front()) * 3 +
                                                      static_cast<unsigned char>(dxfName.back())) % recentNames.size()];
  const dxf::TextWords words = dxf::textWords(dxfName);
  if (recent.size == dxfName.size() && recent.words == words && (dxfName.size() <= dxf::kWordedText || dxfNames[recent.index] == dxfName))
      [[likely]]
    return recent.index;
  recent = {words, dxfName.size(), indexInMap(dxfName)};
  return recent.index;
}

std::uint16_t DatabaseImpl::indexInMap(std::string_view dxfName) {
  if (auto it = dxfNameIndex.find(dxfName); it != dxfNameIndex.end()) return it->second;
  const auto index = static_cast<std::uint16_t>(dxfNames.size());
  dxfNames.emplace_back(dxfName);
  dxfNameIndex.emplace(std::string(dxfName), index);
  return index;
}

AcDbStub* DatabaseImpl::newStub(std::uint64_t handle, std::string_view dxfName) { return newStub(handle, nameIndex(dxfName)); }

AcDbStub* DatabaseImpl::newStub(std::uint64_t handle, std::uint16_t dxfName) {
  AcDbStub& stub = stubs.emplace_back();
  stub.database = owner_;
  stub.handle = handle;
  stub.dxfName = dxfName;
  if (handle) {
    byHandle.set(handle, &stub);
    if (handle >= nextHandle) nextHandle = handle + 1;
  }
  return &stub;
}

void DatabaseImpl::reserveStubs(std::size_t count) {
  stubRoom.reserve(kStubsPerBlock * sizeof(AcDbStub), (count + kStubsPerBlock - 1) / kStubsPerBlock);
}

AcDbStub* DatabaseImpl::stubOf(std::uint64_t handle) const {
  return byHandle.find(handle);
}

namespace {

// The flags of a stub's tags as classForDxfName asks them, each code looked for once.
class StubFlags {
 public:
  StubFlags(const dxf::RawTag* tags, std::uint32_t count, const char* text) : tags_(tags), count_(count), text_(text) {}
  int operator()(int code) {
    for (std::size_t i = 0; i < read_; ++i)
      if (values_[i].first == code) return values_[i].second;
    int value = 0;
    // The text after a value is its line end, so atoi stops there.
    for (std::uint32_t i = 0; i < count_; ++i)
      if (tags_[i].code == code) {
        value = std::atoi(text_ + tags_[i].offset);
        break;
      }
    if (read_ < values_.size()) values_[read_++] = {code, value};
    return value;
  }

 private:
  const dxf::RawTag* tags_;
  std::uint32_t count_;
  const char* text_;
  std::array<std::pair<int, int>, 2> values_{};
  std::size_t read_ = 0;
};

// At most this many flagged classes are kept per name; others are decided each time.
constexpr std::size_t kFlaggedClassesKept = 8;

}  // namespace

AcRxClass* DatabaseImpl::classToMake(const AcDbStub* stub) {
  if (classesSeen != classesGeneration()) {
    classOfName.clear();
    madeAsItself = nullptr;
    classesSeen = classesGeneration();
  }
  if (classOfName.size() < 2 * dxfNames.size()) classOfName.resize(2 * dxfNames.size());
  ClassesOfName& known = classOfName[2 * std::size_t{stub->dxfName} + (stub->isEntity ? 1 : 0)];
  if (known.unflagged) return known.unflagged;
  StubFlags flags(tags.data() + stub->tagBegin, stub->tagCount, text.data());
  // The class follows from the name and the flags it asks: equal answers, equal class.
  for (const FlaggedClass& flagged : known.flagged) {
    bool same = true;
    for (std::size_t i = 0; i < flagged.flagCount && same; ++i)
      same = flags(flagged.flags[i].first) == flagged.flags[i].second;
    if (same) return flagged.cls;
  }
  FlaggedClass asked;
  bool keepable = true;
  const auto ask = [&](int code) {
    const int value = flags(code);
    if (asked.flagCount < asked.flags.size())
      asked.flags[asked.flagCount++] = {code, value};
    else
      keepable = false;
    return value;
  };
  asked.cls = classForDxfName(dxfNameOf(stub), ask, stub->isEntity);
  if (asked.flagCount == 0)
    known.unflagged = asked.cls;
  else if (keepable && known.flagged.size() < kFlaggedClassesKept)
    known.flagged.push_back(asked);
  return asked.cls;
}

const AcRxClass* DatabaseImpl::classOf(AcDbStub* stub) {
  if (stub->object) return stub->object->isA();
  if (stub->tagBegin == 0) return nullptr;
  // A built-in class makes its object as itself; another may end as a proxy, which only making
  // the object tells.
  const AcRxClass* cls = classToMake(stub);
  if (cls == madeAsItself) return cls;
  if (cls->isBuiltIn() && cls->canCreate() && cls->isDerivedFrom(AcDbObject::desc())) {
    madeAsItself = cls;
    return cls;
  }
  return materialize(stub) ? stub->object->isA() : nullptr;
}

std::unique_ptr<AcDbObject> DatabaseImpl::createdFor(AcDbStub* stub, AcRxClass* cls) {
  std::unique_ptr<AcRxObject> made;
  {
    ReadConstruction reading(cls->isBuiltIn());
    made.reset(cls->create());
  }
  std::unique_ptr<AcDbObject> object(AcDbObject::cast(made.get()));
  if (object) (void)made.release();
  if (object) object->stub_ = stub;
  return object;
}

std::unique_ptr<AcDbObject> DatabaseImpl::storedProxy(AcDbStub* stub) {
  AcRxClass* proxy = stub->isEntity ? AcDbProxyEntity::desc() : AcDbProxyObject::desc();
  std::unique_ptr<AcDbObject> object;
  {
    ReadConstruction reading(true);
    object.reset(AcDbObject::cast(proxy->create()));
  }
  object->stub_ = stub;
  DxfReader::loadStoredGroups(*object);
  return object;
}

void DatabaseImpl::makeBuiltIn(AcDbStub* stub, AcRxClass* cls) {
  std::unique_ptr<AcDbObject> object = createdFor(stub, cls);
  if (object) {
    DxfReader::loadStoredGroups(*object);
  } else {
    object = storedProxy(stub);
  }
  stub->object = std::move(object);
}

bool DatabaseImpl::materialize(AcDbStub* stub) {
  if (stub->object) return true;
  // Only a record read from a file has tags (after its type tag, so from 1 on).
  if (stub->tagBegin == 0) return false;
  AcRxClass* cls = classToMake(stub);
  if (cls->isBuiltIn()) {
    makeBuiltIn(stub, cls);
    return true;
  }
  std::unique_ptr<AcDbObject> object = createdFor(stub, cls);
  if (object) {
    const dxf::RawTag* stored = tags.data() + stub->tagBegin;
    GroupList groups;
    groups.reserve(stub->tagCount);
    for (std::uint32_t i = 0; i < stub->tagCount; ++i) groups.push_back({stored[i].code, value(stored[i])});
    if (!DxfReader::loadGroups(*object, std::move(groups), cls)) object.reset();
  }
  stub->object = object ? std::move(object) : storedProxy(stub);
  return true;
}

namespace {

// A class's DXF name as stubs hold it, made once per class: every added object asks, and a
// drawing has few classes. Kept while no class is registered or removed (an address may then
// come to hold another class).
std::string_view dxfNameOfClass(const AcRxClass* cls) {
  static std::unordered_map<const AcRxClass*, std::string> known;
  static std::uint64_t seen = classesGeneration();
  if (seen != classesGeneration()) {
    known.clear();
    seen = classesGeneration();
  }
  auto [at, isNew] = known.try_emplace(cls);
  if (isNew) at->second = utf8(cls->dxfName());
  return at->second;
}

}  // namespace

AcDbObjectId DatabaseImpl::addObject(std::unique_ptr<AcDbObject> object, AcDbObjectId owner, bool isEntity) {
  std::string_view dxfName = dxfNameOfClass(object->isA());
  if (dxfName.empty()) dxfName = isEntity ? "ACAD_PROXY_ENTITY" : "ACAD_PROXY_OBJECT";
  AcDbStub* stub = newStub(allocateHandle(), dxfName);
  stub->isEntity = isEntity;
  stub->ownerHandle = owner.handle().value();
  object->stub_ = stub;
  stub->object = std::move(object);
  stub->writer = true;
  journal.noteAdded(stub);
  noteModified();
  notifyObjectAppended(*this, stub->object.get());
  return AcDbObjectId(stub);
}

void DatabaseImpl::repair(std::uint32_t line, const std::string& what) {
  const std::wstring name = nw::shownPath(nw::pathFromWide(fileName).filename());
  repairLog.push_back(name + (line ? L" line " + std::to_wstring(line) : L"") + L": " + wide(nw::shownInput(what)));
}

void DatabaseImpl::rebindClass(const AcRxClass* cls, bool registered) {
  std::string dxfName = utf8(cls->dxfName());
  for (AcDbStub& stub : stubs) {
    if (!stub.object || stub.erased) continue;
    bool rebind = registered ? (stub.object->isA() == AcDbProxyObject::desc() || stub.object->isA() == AcDbProxyEntity::desc()) &&
                                   sameName(dxfNameOf(&stub), dxfName)
                             : stub.object->isA() == cls;
    if (!rebind) continue;
    GroupList groups = DxfWriter::objectGroups(*stub.object);
    AcRxClass* target = registered ? const_cast<AcRxClass*>(cls)
                                   : (stub.isEntity ? AcDbProxyEntity::desc() : AcDbProxyObject::desc());
    std::unique_ptr<AcRxObject> made(target->create());
    std::unique_ptr<AcDbObject> object(AcDbObject::cast(made.get()));
    if (!object) continue;
    (void)made.release();
    object->stub_ = &stub;
    if (!DxfReader::loadGroups(*object, groups, target)) continue;
    stub.object = std::move(object);
  }
}

// ---- header --------------------------------------------------------------------------

HeaderVar* DatabaseImpl::headerVar(std::string_view name) {
  for (HeaderVar& v : header)
    if (sameName(v.name, name)) return &v;
  return nullptr;
}

const HeaderVar* DatabaseImpl::headerVar(std::string_view name) const {
  return const_cast<DatabaseImpl*>(this)->headerVar(name);
}

void DatabaseImpl::setHeaderVar(std::string_view name, GroupList groups) {
  journal.noteHeaderChange(std::string(name));
  if (HeaderVar* v = headerVar(name)) {
    v->groups = std::move(groups);
  } else {
    header.push_back({std::string(name), std::move(groups)});
  }
  noteModified();
}

// ---- structure -----------------------------------------------------------------------

DatabaseImpl::DatabaseImpl(AcDbDatabase* owner) : owner_(owner) {
  // Databases are used from the main thread only.
  static std::uint64_t serials = 0;
  serial_ = ++serials;
}

void DatabaseImpl::noteRecordWritten(AcDbStub* record) {
  // Every object filed in by a copy or an undo passes here: an entity is no table's record.
  if (record->isEntity) return;
  AcDbStub* owner = record->ownerHandle ? stubOf(record->ownerHandle) : nullptr;
  if (owner == nullptr || !owner->object) return;
  if (auto* table = AcDbSymbolTable::cast(owner->object.get())) table->nameIndex_.noteWritten(table->records_, record);
}

namespace {
// The table `tableId` names, when it is made (its records are then indexed by name).
AcDbSymbolTable* madeTable(AcDbObjectId tableId) {
  if (tableId.isNull() || !tableId.stub()->object) return nullptr;
  return static_cast<AcDbSymbolTable*>(tableId.stub()->object.get());
}
}  // namespace

AcDbObjectId DatabaseImpl::findRecord(TableKind kind, std::wstring_view name) const {
  AcDbSymbolTable* symbolTable = madeTable(table(kind));
  if (!symbolTable) return AcDbObjectId();
  // Asked of the index in place, as getAt asks it of a name up to its end: a copy asks for every
  // record its copies name, and a copied name would be made only to be thrown away.
  return symbolTable->nameIndex_.find(symbolTable->records_, name.substr(0, name.find(L'\0')), false);
}

AcDbObjectId DatabaseImpl::findStoredRecord(TableKind kind, std::string_view storedName) const {
  AcDbSymbolTable* symbolTable = madeTable(table(kind));
  if (!symbolTable) return AcDbObjectId();
  return symbolTable->nameIndex_.findStored(symbolTable->records_, storedName);
}

void DatabaseImpl::reserveRecords(TableKind kind, std::size_t more) {
  AcDbSymbolTable* symbolTable = madeTable(table(kind));
  if (!symbolTable) return;
  symbolTable->records_.reserve(symbolTable->records_.size() + more);
  symbolTable->nameIndex_.reserve(symbolTable->records_.size() + more);
}

std::size_t DatabaseImpl::recordCount(TableKind kind) const {
  const AcDbSymbolTable* symbolTable = madeTable(table(kind));
  return symbolTable ? symbolTable->records_.size() : 0;
}

AcDbObjectId DatabaseImpl::dictionaryEntry(AcDbObjectId dictionary, std::wstring_view key) const {
  AcDbDictionary* d = nullptr;
  if (acdbOpenObject(d, dictionary, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
  AcDbObjectId id;
  std::wstring k(key);
  d->getAt(k.c_str(), id);
  d->close();
  return id;
}

}  // namespace nw::cad

using nw::cad::DatabaseImpl;
using nw::cad::TableKind;

namespace {

std::string varName(std::wstring_view name) {
  std::string n = nw::cad::utf8(name);
  if (n.empty() || n[0] != '$') n.insert(n.begin(), '$');
  return n;
}

const char* kVersions[][2] = {{"AC1009", nullptr}, {"AC1012", "16"}, {"AC1014", "21"}, {"AC1015", "23"}, {"AC1018", "25"},
                              {"AC1021", "27"},    {"AC1024", "29"}, {"AC1027", "31"}, {"AC1032", "33"}};

AcDb::AcDbDwgVersion versionOf(const std::string& acadver) {
  for (auto& v : kVersions)
    if (v[1] && acadver == v[0]) return static_cast<AcDb::AcDbDwgVersion>(std::atoi(v[1]));
  return acadver < "AC1012" ? AcDb::kDHL_1012 : AcDb::kDHL_CURRENT;
}

}  // namespace

const char* acdbDxfVersionOf(AcDb::AcDbDwgVersion version) {
  for (auto& v : kVersions)
    if (v[1] && std::atoi(v[1]) == static_cast<int>(version)) return v[0];
  return "";
}

void AcDbExtents::addPoint(const AcGePoint3d& p) {
  if (empty_) {
    min_ = max_ = p;
    empty_ = false;
    return;
  }
  min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z)};
  max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z)};
}

void AcDbExtents::addExt(const AcDbExtents& other) {
  if (other.empty_) return;
  addPoint(other.min_);
  addPoint(other.max_);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& m) {
  if (empty_) return;
  AcGePoint3d corners[8];
  for (int i = 0; i < 8; ++i)
    corners[i] = AcGePoint3d(i & 1 ? max_.x : min_.x, i & 2 ? max_.y : min_.y, i & 4 ? max_.z : min_.z).transformBy(m);
  empty_ = true;
  for (const auto& c : corners) addPoint(c);
}

// ---- AcDbDatabase --------------------------------------------------------------------

AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool noDocument) : impl_(std::make_unique<DatabaseImpl>(this)) {
  impl_->documentless = noDocument;
  nw::cad::liveDatabases().push_back(impl_.get());
  if (buildDefaultDrawing) impl_->buildDefaultDrawing();
  acdbTransactionManagerInstance()->nwEnroll(*impl_);
}

AcDbDatabase::~AcDbDatabase() {
  nw::cad::notifyGoodbye(*impl_);
  acdbTransactionManagerInstance()->nwForget(*impl_);
  auto& live = nw::cad::liveDatabases();
  live.erase(std::remove(live.begin(), live.end(), impl_.get()), live.end());
  if (acdbHostApplicationServices()->workingDatabase() == this) acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName, OpenMode shareMode, bool, const wchar_t*) {
  DatabaseImpl& impl = *impl_;
  if (!fileName || !*fileName) {
    impl.lastError = L"no file name given";
    return Acad::eInvalidInput;
  }
  const std::filesystem::path path = nw::pathFromWide(fileName);
  const std::string displayName = nw::toUtf8(nw::shownPath(path.filename()));
  if (!impl.stubs.empty()) {
    // A database holding only its untouched default drawing is emptied for the file.
    if (impl.modificationCount != 0 || !impl.fileName.empty()) {
      impl.lastError = nw::shownPath(path) + L": the database already holds a drawing";
      return Acad::eInvalidInput;
    }
    resetImpl();
    return readDwgFile(fileName, shareMode);
  }
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    impl.lastError = nw::shownPath(path) + L": file not found";
    return Acad::eFileNotFound;
  }
  // A FIFO would block the read and a device never end it: only a regular file is a drawing.
  if (const auto type = std::filesystem::status(path, ec).type(); type != std::filesystem::file_type::regular) {
    const wchar_t* what = type == std::filesystem::file_type::directory ? L"a folder"
                          : type == std::filesystem::file_type::fifo    ? L"a FIFO"
                                                                        : L"a device or special file";
    impl.lastError = nw::shownPath(path) + L": not a drawing file but " + what;
    return Acad::eInvalidInput;
  }
  if (Acad::ErrorStatus held = impl.fileHold.acquire(nw::wideFromPath(path), static_cast<nw::cad::ShareMode>(shareMode));
      held != Acad::eOk) {
    impl.lastError = nw::shownPath(path) + (held == Acad::eFileSharingViolation ? L": the drawing is open in a document"
                                                                            : L": the file is in use with a share mode that denies this access");
    return held;
  }
  nw::dxf::FileBytes bytes;
  nw::FileStatus read = nw::dxf::readFileBytes(path, bytes);
  if (!read) {
    impl.lastError = nw::cad::wide(read.message);
    return read.error == ENOENT ? Acad::eFileNotFound : Acad::eFileAccessErr;
  }
  switch (nw::dxf::detectFileKind(std::string_view(bytes.data(), bytes.size()))) {
    case nw::dxf::FileKind::BinaryDwg:
      impl.lastError = nw::shownPath(path) + L" is a binary DWG file; save it as DXF (ASCII) to open it here";
      return Acad::eUnsupportedFileFormat;
    case nw::dxf::FileKind::BinaryDxf:
      impl.lastError = nw::shownPath(path) + L" is a binary DXF file; save it as ASCII DXF to open it here";
      return Acad::eUnsupportedFileFormat;
    case nw::dxf::FileKind::AsciiDxf:
      break;
  }
  impl.fileName = nw::wideFromPath(path);
  if (!nw::cad::DxfReader::read(impl, std::move(bytes), displayName)) {
    // A failed read leaves the database empty.
    std::wstring error = impl.lastError;
    resetImpl();
    impl_->lastError = error;
    return Acad::eBadDxfFile;
  }
  impl.addMissingSpaceLayouts();
  impl.modificationCount = 0;
  // Reading is not a change to undo or to abort.
  impl.journal.clear();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::closeInput(bool closeFile) {
  if (closeFile) impl_->fileHold.release();
  return Acad::eOk;
}

bool AcDbDatabase::nwHoldAsDocument() {
  nw::cad::OpenFileHold& hold = impl_->fileHold;
  // A drawing first saved holds no file yet: it takes its file as a document's at once.
  if (!hold.held()) return hold.acquire(impl_->fileName, nw::cad::ShareMode::Document) == Acad::eOk;
  return hold.becomeDocument();
}

void AcDbDatabase::addReactor(AcDbDatabaseReactor* reactor) {
  auto& reactors = impl_->reactors;
  if (reactor && std::find(reactors.begin(), reactors.end(), reactor) == reactors.end()) reactors.push_back(reactor);
}

void AcDbDatabase::removeReactor(AcDbDatabaseReactor* reactor) {
  auto& reactors = impl_->reactors;
  reactors.erase(std::remove(reactors.begin(), reactors.end(), reactor), reactors.end());
}

bool AcDbDatabase::undoRecording() const { return impl_->journal.undoRecording(); }
void AcDbDatabase::disableUndoRecording(bool disable) { impl_->journal.setUndoRecording(!disable); }
nw::cad::UndoJournal& AcDbDatabase::nwUndo() const { return impl_->journal; }

void AcDbDatabase::resetImpl() {
  auto fresh = std::make_unique<DatabaseImpl>(this);
  fresh->documentless = impl_->documentless;
  fresh->reactors = impl_->reactors;
  fresh->journal.setUndoRecording(impl_->journal.undoRecording());
  auto& live = nw::cad::liveDatabases();
  std::replace(live.begin(), live.end(), impl_.get(), fresh.get());
  acdbTransactionManagerInstance()->nwForget(*impl_);
  impl_ = std::move(fresh);
  acdbTransactionManagerInstance()->nwEnroll(*impl_);
}

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* fileName, const SecurityParams*) {
  return saveAs(fileName, false, AcDb::kDHL_CURRENT, nullptr);
}

namespace {

// Writes the drawing as DXF to fileName atomically (keeping the old file as .bak when asked).
// The database's own state (its file, hold, version) is the caller's to update.
Acad::ErrorStatus writeDrawingFile(DatabaseImpl& impl, const ACHAR* fileName, bool bBakAndRename,
                                   const std::string& acadver, int precision) {
  if (!fileName || !*fileName) {
    impl.lastError = L"no file name given";
    return Acad::eInvalidInput;
  }
  if (acadver.empty()) {
    impl.lastError = L"unknown drawing format";
    return Acad::eInvalidDwgVersion;
  }
  const std::filesystem::path path = nw::pathFromWide(fileName);
  // Replacing the file would take it from under a holder that denies writing it.
  if (Acad::ErrorStatus held = impl.fileHold.checkWritable(nw::wideFromPath(path)); held != Acad::eOk) {
    impl.lastError = nw::shownPath(path) + (held == Acad::eFileSharingViolation ? L": the drawing is open in a document"
                                                                            : L": the drawing is open elsewhere and may not be written");
    return held;
  }
  if (nw::isReadOnlyFile(path)) {
    impl.lastError = nw::shownPath(path) + L": the file is read-only";
    return Acad::eFileAccessErr;
  }
  std::filesystem::path backup;
  if (bBakAndRename) backup = std::filesystem::path(path).replace_extension(".bak");
  // Nor is a read-only backup, the copy its user chose to keep: the save that would replace it
  // is refused whole, so the drawing before it is not lost either.
  if (!backup.empty() && nw::isReadOnlyFile(backup)) {
    impl.lastError = nw::shownPath(backup) + L": the backup is read-only; the drawing was not written";
    return Acad::eFileAccessErr;
  }
  // The text goes to the temporary file as it is made, so a save holds no copy of it.
  nw::AtomicFile file(path);
  nw::FileStatus status = file.open();
  std::string refusal;
  if (status &&
      !nw::cad::DxfWriter::write(impl, acadver, precision, [&](std::string_view chunk) { return bool(status = file.write(chunk)); },
                                 &refusal) &&
      !refusal.empty()) {
    // The file on disk stays as it was: the temporary file is dropped uncommitted.
    impl.lastError = nw::shownPath(path) + L": " + nw::cad::wide(refusal) + L"; the drawing was not written";
    return Acad::eInvalidInput;
  }
  if (status) status = file.commit(backup);
  if (!status) {
    impl.lastError = nw::cad::wide(status.message);
    return status.error == ENOSPC ? Acad::eFileSystemErr : Acad::eFileAccessErr;
  }
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* fileName, bool bBakAndRename, AcDb::AcDbDwgVersion version,
                                       const SecurityParams*) {
  DatabaseImpl& impl = *impl_;
  const std::string acadver = acdbDxfVersionOf(version);
  if (Acad::ErrorStatus s = writeDrawingFile(impl, fileName, bBakAndRename, acadver, 16); s != Acad::eOk) return s;
  const std::wstring path = nw::wideFromPath(nw::pathFromWide(fileName));
  // A held drawing is held again as the file now on disk (the save replaced it).
  if (impl.fileHold.held()) impl.fileHold.acquire(path, impl.fileHold.mode());
  impl.fileName = path;
  impl.lastSavedVersion = acadver;
  impl.modificationCount = 0;
  return Acad::eOk;
}

// An export: the drawing stays the file it was, held as before and still modified.
Acad::ErrorStatus AcDbDatabase::dxfOut(const ACHAR* fileName, int precision, AcDb::AcDbDwgVersion version, bool) {
  if (precision < 0 || precision > 16) {
    impl_->lastError = L"DXF precision " + std::to_wstring(precision) + L" is not between 0 and 16";
    return Acad::eInvalidInput;
  }
  return writeDrawingFile(*impl_, fileName, false, acdbDxfVersionOf(version), precision);
}

std::uint64_t AcDbDatabase::nwContentsSerial() const { return impl_->serial(); }

bool AcDbDatabase::nwHasHeldDxfName(const ACHAR* dxfName) const {
  // Every stub's name is one of dxfNames, which only grows: a drawing has a few dozen.
  const std::string name = nw::cad::utf8(dxfName);
  return std::any_of(impl_->dxfNames.begin(), impl_->dxfNames.end(),
                     [&](const std::string& held) { return nw::cad::sameName(held, name); });
}

std::string AcDbDatabase::nwDxfText(AcDb::AcDbDwgVersion version) const {
  return nw::cad::DxfWriter::write(*impl_, acdbDxfVersionOf(version));
}

Acad::ErrorStatus AcDbDatabase::getFilename(const ACHAR*& fileName) const {
  fileName = impl_->fileName.c_str();
  return Acad::eOk;
}

std::wstring AcDbDatabase::nwLastError() const { return impl_->lastError; }
std::vector<std::wstring> AcDbDatabase::nwRepairLog() const { return impl_->repairLog; }
bool AcDbDatabase::nwIsDocumentless() const { return impl_->documentless; }

AcDbObjectId AcDbDatabase::blockTableId() const { return impl_->table(TableKind::BlockRecord); }
AcDbObjectId AcDbDatabase::layerTableId() const { return impl_->table(TableKind::Layer); }
AcDbObjectId AcDbDatabase::linetypeTableId() const { return impl_->table(TableKind::Ltype); }
AcDbObjectId AcDbDatabase::textStyleTableId() const { return impl_->table(TableKind::Style); }
AcDbObjectId AcDbDatabase::dimStyleTableId() const { return impl_->table(TableKind::Dimstyle); }
AcDbObjectId AcDbDatabase::regAppTableId() const { return impl_->table(TableKind::Appid); }
AcDbObjectId AcDbDatabase::viewTableId() const { return impl_->table(TableKind::View); }
AcDbObjectId AcDbDatabase::viewportTableId() const { return impl_->table(TableKind::Vport); }
AcDbObjectId AcDbDatabase::UCSTableId() const { return impl_->table(TableKind::Ucs); }

namespace {
template <typename T>
Acad::ErrorStatus openTable(T*& table, AcDbObjectId id, AcDb::OpenMode mode) {
  table = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  return acdbOpenObject(table, id, mode);
}
}  // namespace

Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return openTable(t, blockTableId(), m); }
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return openTable(t, layerTableId(), m); }
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) { return openTable(t, linetypeTableId(), m); }
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) { return openTable(t, textStyleTableId(), m); }
Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& t, AcDb::OpenMode m) { return openTable(t, dimStyleTableId(), m); }
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& t, AcDb::OpenMode m) { return openTable(t, regAppTableId(), m); }
Acad::ErrorStatus AcDbDatabase::getViewTable(AcDbViewTable*& t, AcDb::OpenMode m) { return openTable(t, viewTableId(), m); }
Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& t, AcDb::OpenMode m) { return openTable(t, viewportTableId(), m); }
Acad::ErrorStatus AcDbDatabase::getUCSTable(AcDbUCSTable*& t, AcDb::OpenMode m) { return openTable(t, UCSTableId(), m); }

AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const { return impl_->namedObjects; }

Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode) {
  return openTable(dictionary, impl_->namedObjects, mode);
}

AcDbObjectId AcDbDatabase::layoutDictionaryId() const { return impl_->dictionaryEntry(impl_->namedObjects, L"ACAD_LAYOUT"); }
AcDbObjectId AcDbDatabase::groupDictionaryId() const { return impl_->dictionaryEntry(impl_->namedObjects, L"ACAD_GROUP"); }
AcDbObjectId AcDbDatabase::mLStyleDictionaryId() const { return impl_->dictionaryEntry(impl_->namedObjects, L"ACAD_MLINESTYLE"); }
AcDbObjectId AcDbDatabase::mleaderStyleDictionaryId() const { return impl_->dictionaryEntry(impl_->namedObjects, L"ACAD_MLEADERSTYLE"); }
AcDbObjectId AcDbDatabase::plotSettingsDictionaryId() const { return impl_->dictionaryEntry(impl_->namedObjects, L"ACAD_PLOTSETTINGS"); }

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, const AcDbHandle& handle, Adesk::UInt32) {
  id = impl_->idOf(handle.value());
  if (!id.isNull()) return Acad::eOk;
  if (handle.isNull()) return Acad::eNullHandle;
  if (!createIfNotFound) return Acad::eUnknownHandle;
  id = AcDbObjectId(impl_->newStub(handle.value(), ""));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object) {
  if (!object) return Acad::eNullObjectPointer;
  if (!object->objectId().isNull()) return Acad::eAlreadyInDb;
  id = impl_->addObject(std::unique_ptr<AcDbObject>(object), AcDbObjectId(), false);
  impl_->objectsOrder.push_back(id);
  return Acad::eOk;
}

Adesk::Int32 AcDbDatabase::approxNumObjects() const { return static_cast<Adesk::Int32>(impl_->stubs.size()); }
AcDbHandle AcDbDatabase::handseed() const { return AcDbHandle(impl_->nextHandle); }

AcDbObjectId AcDbDatabase::modelSpaceId() const { return impl_->findRecord(TableKind::BlockRecord, ACDB_MODEL_SPACE); }
AcDbObjectId AcDbDatabase::paperSpaceId() const { return impl_->findRecord(TableKind::BlockRecord, ACDB_PAPER_SPACE); }
AcDbObjectId AcDbDatabase::currentSpaceId() const { return tilemode() ? modelSpaceId() : paperSpaceId(); }

bool AcDbDatabase::nwHeaderVar(std::wstring_view name, nw::cad::GroupList& groups) const {
  const nw::cad::HeaderVar* v = impl_->headerVar(varName(name));
  if (!v) return false;
  groups = v->groups;
  return true;
}

void AcDbDatabase::nwSetHeaderVar(std::wstring_view name, const nw::cad::GroupList& groups) {
  impl_->setHeaderVar(varName(name), groups);
}

std::wstring AcDbDatabase::nwHeaderText(std::wstring_view name, std::wstring_view fallback) const {
  const nw::cad::HeaderVar* v = impl_->headerVar(varName(name));
  return v && !v->groups.empty() ? nw::cad::wide(v->groups.front().value) : std::wstring(fallback);
}

double AcDbDatabase::nwHeaderReal(std::wstring_view name, double fallback) const {
  const nw::cad::HeaderVar* v = impl_->headerVar(varName(name));
  return v && !v->groups.empty() ? nw::parseDouble(v->groups.front().value).value_or(fallback) : fallback;
}

long long AcDbDatabase::nwHeaderInt(std::wstring_view name, long long fallback) const {
  const nw::cad::HeaderVar* v = impl_->headerVar(varName(name));
  return v && !v->groups.empty() ? nw::parseInteger(v->groups.front().value).value_or(fallback) : fallback;
}

void AcDbDatabase::nwSetHeaderText(std::wstring_view name, int code, std::wstring_view value) {
  impl_->setHeaderVar(varName(name), {{code, nw::dxf::encodeValue(value)}});
}

void AcDbDatabase::nwSetHeaderReal(std::wstring_view name, double value) {
  impl_->setHeaderVar(varName(name), {{40, nw::cad::realText(value)}});
}

void AcDbDatabase::nwSetHeaderInt(std::wstring_view name, int code, long long value) {
  impl_->setHeaderVar(varName(name), {{code, std::to_string(value)}});
}

AcDbObjectId AcDbDatabase::clayer() const { return impl_->findRecord(TableKind::Layer, nwHeaderText(L"$CLAYER", L"0")); }

Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId layer) {
  AcDbLayerTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, layer, AcDb::kForRead); s != Acad::eOk) return s;
  nwSetHeaderText(L"$CLAYER", 8, record->name());
  record->close();
  return Acad::eOk;
}

AcDbObjectId AcDbDatabase::celtype() const {
  return impl_->findRecord(TableKind::Ltype, nwHeaderText(L"$CELTYPE", L"ByLayer"));
}

Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId linetype) {
  AcDbLinetypeTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, linetype, AcDb::kForRead); s != Acad::eOk) return s;
  nwSetHeaderText(L"$CELTYPE", 6, record->name());
  record->close();
  return Acad::eOk;
}

AcCmColor AcDbDatabase::cecolor() const {
  AcCmColor color;
  long long index = nwHeaderInt(L"$CECOLOR", 256);
  color.setColorIndex(static_cast<Adesk::UInt16>(index));
  return color;
}

Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmColor& color) {
  nwSetHeaderInt(L"$CECOLOR", 62, color.colorIndex());
  return Acad::eOk;
}

AcDb::LineWeight AcDbDatabase::celweight() const {
  return static_cast<AcDb::LineWeight>(nwHeaderInt(L"$CELWEIGHT", AcDb::kLnWtByLayer));
}

Acad::ErrorStatus AcDbDatabase::setCelweight(AcDb::LineWeight weight) {
  if (!AcDb::nwIsLineWeight(weight)) return Acad::eInvalidInput;
  nwSetHeaderInt(L"$CELWEIGHT", 370, weight);
  return Acad::eOk;
}

AcDbObjectId AcDbDatabase::textstyle() const {
  return impl_->findRecord(TableKind::Style, nwHeaderText(L"$TEXTSTYLE", L"Standard"));
}

AcDbObjectId AcDbDatabase::dimstyle() const {
  return impl_->findRecord(TableKind::Dimstyle, nwHeaderText(L"$DIMSTYLE", L"Standard"));
}

AcDb::UnitsValue AcDbDatabase::insunits() const { return static_cast<AcDb::UnitsValue>(nwHeaderInt(L"$INSUNITS", 0)); }

Acad::ErrorStatus AcDbDatabase::setInsunits(AcDb::UnitsValue units) {
  nwSetHeaderInt(L"$INSUNITS", 70, units);
  return Acad::eOk;
}

AcDb::LineWeight AcDbDatabase::lwdefault() const {
  return static_cast<AcDb::LineWeight>(nwHeaderInt(L"$LWDEFAULT", AcDb::kLnWt025));
}
bool AcDbDatabase::measurement() const { return nwHeaderInt(L"$MEASUREMENT", 0) != 0; }
bool AcDbDatabase::tilemode() const { return nwHeaderInt(L"$TILEMODE", 1) != 0; }
double AcDbDatabase::ltscale() const { return nwHeaderReal(L"$LTSCALE", 1.0); }
double AcDbDatabase::dimtxt() const { return nwHeaderReal(L"$DIMTXT", 0.18); }
double AcDbDatabase::dimscale() const { return nwHeaderReal(L"$DIMSCALE", 1.0); }
Adesk::Int16 AcDbDatabase::luprec() const { return static_cast<Adesk::Int16>(nwHeaderInt(L"$LUPREC", 4)); }
bool AcDbDatabase::lineWeightDisplay() const { return nwHeaderInt(L"$LWDISPLAY", 0) != 0; }

Acad::ErrorStatus AcDbDatabase::setLineWeightDisplay(bool display) {
  nwSetHeaderInt(L"$LWDISPLAY", 290, display ? 1 : 0);
  return Acad::eOk;
}

AcDb::AcDbDwgVersion AcDbDatabase::originalFileVersion() const { return versionOf(impl_->originalVersion); }
AcDb::AcDbDwgVersion AcDbDatabase::originalFileSavedByVersion() const { return versionOf(impl_->originalVersion); }

AcDb::AcDbDwgVersion AcDbDatabase::lastSavedAsVersion() const {
  return versionOf(impl_->lastSavedVersion.empty() ? impl_->originalVersion : impl_->lastSavedVersion);
}

int AcDbDatabase::nwModificationCount() const { return impl_->modificationCount; }
void AcDbDatabase::nwMarkUnmodified() { impl_->modificationCount = 0; }
