// Inside of AcDbDatabase (platform use only): object stubs, the handle table, the loaded file.
//
// Every object of a database has one stub, stable for the database's life. A stub read from a
// file first holds only the span of its DXF tags in the loaded text; the typed object is made
// when it is first opened (or eagerly for tables and block records), so loading a large drawing
// costs one pass over the file and a stub per object.
#pragma once

#include <boost/container/deque.hpp>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/cad/dbopenfiles.h"
#include "platform/cad/dbundo.h"
#include "platform/cad/handletable.h"
#include "platform/cad/stubroom.h"
#include "platform/cad/dbxref.h"
#include "platform/cad/dxf/dxftags.h"

class AcDbDatabaseReactor;
class AcLyLayerFilterManager;

struct AcDbStub {
  AcDbDatabase* database = nullptr;
  std::uint64_t handle = 0;
  std::uint64_t ownerHandle = 0;
  std::unique_ptr<AcDbObject> object;  // null until materialized
  std::uint32_t tagBegin = 0;          // span of raw tags after the (0, type) tag, 0 for new objects
  std::uint32_t tagCount = 0;
  std::uint16_t dxfName = 0;           // index into DatabaseImpl::dxfNames
  std::uint16_t readers = 0;
  bool writer = false;
  bool notifying = false;
  bool erased = false;
  bool isEntity = false;
};

namespace nw::cad {

enum class TableKind { Vport, Ltype, Layer, Style, View, Ucs, Appid, Dimstyle, BlockRecord, Count };

// DXF table name ("LAYER") and record DXF name of a table kind.
const char* tableName(TableKind kind);

struct HeaderVar {
  std::string name;  // "$ACADVER"
  GroupList groups;
};

struct RawSection {
  std::string name;
  GroupList groups;
};

class DatabaseImpl {
 public:
  explicit DatabaseImpl(AcDbDatabase* owner);
  AcDbDatabase* owner() const { return owner_; }
  std::uint64_t serial() const { return serial_; }

  // Stubs and handles.
  AcDbStub* newStub(std::uint64_t handle, std::string_view dxfName);
  // The same for a name given as its index (nameIndex).
  AcDbStub* newStub(std::uint64_t handle, std::uint16_t dxfName);
  // Room for about `count` more stubs, made at once (a load that can tell its object count).
  void reserveStubs(std::size_t count);
  AcDbStub* stubOf(std::uint64_t handle) const;
  AcDbObjectId idOf(std::uint64_t handle) const { return AcDbObjectId(stubOf(handle)); }
  std::uint64_t allocateHandle() { return nextHandle++; }
  std::uint16_t nameIndex(std::string_view dxfName);
  const std::string& dxfNameOf(const AcDbStub* stub) const { return dxfNames[stub->dxfName]; }
  // Makes the typed object of a stub from its tags. False (with lastError) when it cannot.
  bool materialize(AcDbStub* stub);
  // The class of the stub's object as materialize makes it, found without making it where the
  // stub's DXF name (and flags) tell it; null when it cannot be made.
  const AcRxClass* classOf(AcDbStub* stub);
  // The class materialize makes the object of a stub read from a file (and not made yet) of,
  // when it is a built-in one (null for an application class, whose reading may open other
  // objects), told without making it.
  AcRxClass* builtInClassToMake(const AcDbStub* stub) {
    AcRxClass* cls = classToMake(stub);
    return cls->isBuiltIn() ? cls : nullptr;
  }
  // Makes such an object as materialize does, of the class builtInClassToMake told. Making one
  // whose head names no object by handle (no 102 group: reactors, an extension dictionary, which
  // finding may add stubs) touches nothing but its stub and the object, so several threads make
  // the objects of different stubs side by side.
  void makeBuiltIn(AcDbStub* stub, AcRxClass* cls);
  // Takes ownership of a new object: a stub with a fresh handle, open for write.
  AcDbObjectId addObject(std::unique_ptr<AcDbObject> object, AcDbObjectId owner, bool isEntity);
  // Text of a raw tag's value.
  std::string_view value(const dxf::RawTag& tag) const { return std::string_view(text.data() + tag.offset, tag.length); }
  void noteModified() { ++modificationCount; }
  // A symbol table record's groups may have been written (or may be while it is open for
  // write): its table keys it again by name (dbrecordindex.h).
  void noteRecordWritten(AcDbStub* record);
  void repair(std::uint32_t line, const std::string& what);
  // Re-binds objects of a class that was registered or removed.
  void rebindClass(const AcRxClass* cls, bool registered);

  // Header.
  HeaderVar* headerVar(std::string_view name);
  const HeaderVar* headerVar(std::string_view name) const;
  void setHeaderVar(std::string_view name, GroupList groups);

  // Structure.
  AcDbObjectId table(TableKind kind) const { return tables[static_cast<int>(kind)]; }
  AcDbObjectId findRecord(TableKind kind, std::wstring_view name) const;
  // The same for a name as a drawing stores it (UTF-8 with DXF escapes), not decoded to look a
  // plain one up.
  AcDbObjectId findStoredRecord(TableKind kind, std::string_view storedName) const;
  // Room in the table of `kind` (when it is made) and its index for `more` records than it has,
  // for a copy that adds them one by one.
  void reserveRecords(TableKind kind, std::size_t more);
  // How many records the table of `kind` lists (0 when it is not made).
  std::size_t recordCount(TableKind kind) const;
  AcDbObjectId dictionaryEntry(AcDbObjectId dictionary, std::wstring_view key) const;
  void buildDefaultDrawing();
  // Gives model space and the current paper space a layout each where the loaded drawing has
  // none (dbspacelayouts.cpp).
  void addMissingSpaceLayouts();

  std::wstring fileName;
  std::wstring lastError;
  std::vector<std::wstring> repairLog;
  bool documentless = false;
  std::string originalVersion = "AC1032";
  std::string lastSavedVersion;
  dxf::FileBytes text;  // the loaded file as UTF-8
  dxf::TagVector tags;
  // In blocks of many stubs: a drawing's load makes one per object, and small blocks would cost
  // an allocation every few. A load takes its blocks from one room made for them at once.
  static constexpr std::size_t kStubsPerBlock = 1024;
  using StubBlocks = boost::container::deque_options_t<boost::container::block_size<kStubsPerBlock>>;
  StubRoom stubRoom;  // before the stubs: it outlives their blocks
  boost::container::deque<AcDbStub, StubAllocator<AcDbStub>, StubBlocks> stubs{StubAllocator<AcDbStub>(&stubRoom)};
  HandleTable byHandle;
  std::vector<std::string> dxfNames;
  // Looked up by the name's text, so finding a known name makes no string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, std::uint16_t, NameHash, std::equal_to<>> dxfNameIndex;
  // The index nameIndex last gave for a name of each slot (chosen by the name's size and ends),
  // tried before the map; a short name is told by its size and words (dxf::textWords).
  struct RecentName {
    dxf::TextWords words;
    std::size_t size = SIZE_MAX;  // none yet
    std::uint16_t index = 0;
  };
  std::array<RecentName, 32> recentNames{};
  // The classes made for one DXF name (two slots: object, entity): the class itself where no
  // flag decides it, else the classes found so far, each with the flag values that decided it
  // (a drawing's block references mostly share theirs).
  struct FlaggedClass {
    std::array<std::pair<int, int>, 2> flags{};  // code and value, in the order asked
    std::uint8_t flagCount = 0;
    AcRxClass* cls = nullptr;
  };
  struct ClassesOfName {
    AcRxClass* unflagged = nullptr;
    std::vector<FlaggedClass> flagged;
  };
  // Valid while classesGeneration() == classesSeen.
  std::vector<ClassesOfName> classOfName;
  // The class classOf last found to make its objects as itself (entities come in runs of one
  // class); valid as classOfName is.
  const AcRxClass* madeAsItself = nullptr;
  std::uint64_t classesSeen = 0;
  std::uint64_t nextHandle = 1;
  std::vector<HeaderVar> header;
  GroupList classes;                 // the CLASSES section's groups as read
  std::vector<RawSection> extraSections;  // sections this model does not type (THUMBNAILIMAGE, …)
  AcDbObjectId tables[static_cast<int>(TableKind::Count)];
  AcDbObjectId namedObjects;
  std::vector<AcDbObjectId> objectsOrder;  // the OBJECTS section, in drawing order
  // Sub-entities (VERTEX, ATTRIB, SEQEND) of complex entities, in order.
  std::unordered_map<AcDbStub*, std::vector<AcDbObjectId>> subentities;
  // The blocks of dimensions erased since the drawing was read: a save may leave out one nothing
  // names any more. Blocks the file held unnamed stay, so a round trip loses nothing.
  std::unordered_set<const AcDbStub*> erasedDimensionBlocks;
  int modificationCount = 0;
  UndoJournal journal{*this};
  std::vector<AcDbDatabaseReactor*> reactors;  // not owned; removed by their owners
  OpenFileHold fileHold;                       // the file read, held with its share mode
  // Xref drawings found for xref blocks of this drawing (see dbxref.h), one per block.
  struct XrefLoad {
    AcDbObjectId record;
    std::wstring path;  // the block's path when it was resolved
    AcDb::XrefStatus status = AcDb::kXrfNotAnXref;
    std::unique_ptr<AcDbDatabase> database;
  };
  std::vector<XrefLoad> xrefLoads;
  // For an xref's drawing: the files of the drawings it was reached through, outermost first.
  std::vector<std::wstring> xrefChain;
  std::shared_ptr<AcLyLayerFilterManager> layerFilterManager;  // made on first use (acly.h)

  // The groups of an object that may name records: its class groups and its extended data
  // (for the name references, dbnamerefs.h).
  static GroupList& classGroupsOf(AcDbObject& object) { return object.bodyGroups(); }
  static GroupList& xdataOf(AcDbObject& object) { return object.links().xdata; }

 private:
  // The class materialize makes for a stub with tags, the object not made.
  AcRxClass* classToMake(const AcDbStub* stub);
  // A new object of cls for the stub (not yet its object; null when cls makes none), and the
  // proxy that stands for one that cannot be made, its groups those of the stub's tags.
  static std::unique_ptr<AcDbObject> createdFor(AcDbStub* stub, AcRxClass* cls);
  static std::unique_ptr<AcDbObject> storedProxy(AcDbStub* stub);
  // nameIndex's look-up past its recent names (adding a new name), apart from its quick path.
  [[gnu::noinline]] std::uint16_t indexInMap(std::string_view dxfName);

  AcDbDatabase* owner_;
  std::uint64_t serial_;  // AcDbDatabase::nwContentsSerial

 public:
  // The stubs whose entity names this database gave out (acdbGetAdsName): a name given back is
  // used only when its database is alive and gave it, so a name kept past its drawing's close
  // is refused, never followed.
  std::unordered_set<const AcDbStub*> namedStubs;
};

// Text helpers shared by the model.
std::string utf8(std::wstring_view text);
std::wstring wide(std::string_view utf8Text);
// Unicode simple case folding comparison of names.
bool sameName(std::wstring_view a, std::wstring_view b);
bool sameName(std::string_view a, std::string_view b);
// The name as sameName compares it: two names are the same when their folded forms are equal.
std::wstring foldedName(std::wstring_view name);
std::string realText(double value);
std::string handleText(AcDbObjectId id);
// Groups <-> result-buffer chains (ids as entity names; the caller releases the chain).
resbuf* groupsToResbuf(const AcDbDatabase* database, const GroupList& groups);
GroupList resbufToGroups(const resbuf* chain);

// Adds the registered application `name` to the drawing when it has none of that name.
Acad::ErrorStatus ensureRegApp(AcDbDatabase* database, std::wstring_view name);

// While one is alive (and `active`), the platform's own classes' constructors leave out their
// default groups: an object made to be read from a file gets all its groups right after, so
// building defaults only to throw them away is skipped. Set only around `create()` of a
// built-in class; application classes always construct in full. It holds for the thread that
// made it alone.
class ReadConstruction {
 public:
  explicit ReadConstruction(bool active);
  ~ReadConstruction();
  ReadConstruction(const ReadConstruction&) = delete;
  ReadConstruction& operator=(const ReadConstruction&) = delete;
  static bool inProgress();

 private:
  bool active_;
};

// The class to make for a DXF name ("LINE"); a proxy class when none is registered. `flag`
// gives the integer of an object's first group of a code (0 when it has none): the flags (70,
// 71) choose among the classes of POLYLINE, VERTEX, DIMENSION and INSERT.
AcRxClass* classForDxfName(std::string_view dxfName, const std::function<int(int code)>& flag, bool isEntity);
// Changes whenever a class is registered or removed, so what was found by name can be kept
// until then.
std::uint64_t classesGeneration();
// All databases alive (for class registration changes and entity names).
std::vector<DatabaseImpl*>& liveDatabases();
// The live database of a serial; null when it is gone (its drawing closed or its contents reset).
DatabaseImpl* liveDatabaseOfSerial(std::uint64_t serial);

}  // namespace nw::cad
