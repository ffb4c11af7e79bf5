// Reading a DXF file into a database: sections, tables, blocks, entities, objects.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <system_error>
#include <thread>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxfio.h"
#include "platform/cad/dxf/dxfpartfiler.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/cad/dxf/sidebyside.h"
#include "platform/win/codepage.h"
#include "platform/win/hugepages.h"
#include "platform/win/numtext.h"

namespace nw::cad {
namespace {

// A header variable's value ($ACADVER, $DWGCODEPAGE), found in the header before the tags are
// split (the encoding of the rest depends on them); `missing` when it is not there.
std::string findHeaderValue(std::string_view bytes, std::string_view name, const char* missing) {
  std::size_t at = bytes.substr(0, 1 << 16).find(name);
  if (at == std::string_view::npos) return missing;
  std::size_t p = at;
  for (int lines = 0; lines < 3 && p != std::string_view::npos; ++lines) p = bytes.find('\n', p + 1);
  if (p == std::string_view::npos) return missing;
  std::size_t start = bytes.rfind('\n', p - 1);
  std::string_view v = bytes.substr(start + 1, p - start - 1);
  while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.remove_suffix(1);
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  return std::string(v);
}

AcRxClass* tableClass(TableKind kind) {
  switch (kind) {
    case TableKind::Vport: return AcDbViewportTable::desc();
    case TableKind::Ltype: return AcDbLinetypeTable::desc();
    case TableKind::Layer: return AcDbLayerTable::desc();
    case TableKind::Style: return AcDbTextStyleTable::desc();
    case TableKind::View: return AcDbViewTable::desc();
    case TableKind::Ucs: return AcDbUCSTable::desc();
    case TableKind::Appid: return AcDbRegAppTable::desc();
    case TableKind::Dimstyle: return AcDbDimStyleTable::desc();
    default: return AcDbBlockTable::desc();
  }
}

}  // namespace

class DxfReader::Loader {
 public:
  // The tags are read as they are split: a tag is looked at only once tags_.has says it is there.
  Loader(DatabaseImpl& impl, std::string name, dxf::TagSplit& tags) : impl_(impl), name_(std::move(name)), tags_(tags) {}

  bool run() {
    std::vector<std::string> sections;
    while (tags_.has(i_)) {
      if (tags_[i_].code == 999) {
        ++i_;
        continue;
      }
      if (!is(i_, 0, "SECTION")) {
        if (is(i_, 0, "EOF")) {
          if (std::size_t next = i_ + 1; is(next, 0, "SECTION"))
            return fail(next, "a second drawing follows the end of the file (EOF); the file holds two drawings");
          break;
        }
        return fail(i_, "expected SECTION, found " + describe(i_));
      }
      if (!tags_.has(i_ + 1) || tags_[i_ + 1].code != 2) return fail(tags_.has(i_ + 1) ? i_ + 1 : i_, "a section without a name");
      std::string section(value(i_ + 1));
      // A second copy of a section would replace the tables, blocks or objects the first one
      // made while their entities still name them: such a file is refused, never half-merged.
      if (std::find(sections.begin(), sections.end(), section) != sections.end())
        return fail(i_, "section " + section + " appears twice; the file holds parts of two drawings");
      sections.push_back(section);
      i_ += 2;
      bool ok = section == "HEADER"     ? header()
                : section == "CLASSES"  ? classes()
                : section == "TABLES"   ? tables()
                : section == "BLOCKS"   ? blocks()
                : section == "ENTITIES" ? entities()
                : section == "OBJECTS"  ? objects()
                                        : rawSection(section);
      if (!ok) return false;
    }
    if (!tags_.has(i_) && !sawEof()) impl_.repair(0, "the file has no EOF marker; read up to its end");
    finish();
    return true;
  }

 private:
  std::string_view value(std::size_t i) const { return impl_.value(tags_[i]); }
  // Whether tag i is there with `code` and the value `name`, a literal: asked of nearly every
  // record, so the bytes are compared in place, without a call.
  template <std::size_t N>
  bool is(std::size_t i, int code, const char (&name)[N]) const {
    return tags_.has(i) && tags_[i].code == code && named(value(i), name);
  }
  template <std::size_t N>
  static bool named(std::string_view v, const char (&name)[N]) {
    return v.size() == N - 1 && std::memcmp(v.data(), name, N - 1) == 0;
  }
  std::uint32_t line(std::size_t i) const { return static_cast<std::uint32_t>(dxf::lineOfTag(i)); }
  std::string describe(std::size_t i) const {
    return "(" + std::to_string(tags_[i].code) + ", \"" + nw::shownInput(nw::utf8Prefix(value(i), 40)) + "\")";
  }
  bool fail(std::size_t i, const std::string& what) {
    impl_.lastError = wide(name_) + L" line " + std::to_wstring(line(i)) + L": " + wide(what);
    return false;
  }
  // Once has() said false, so that every tag can be read.
  bool sawEof() const {
    const std::size_t n = tags_.readable();
    return n > 0 && tags_[n - 1].code == 0 && value(n - 1) == "EOF";
  }
  // The end of the record starting at i (the next tag with code 0).
  std::size_t recordEnd(std::size_t i) {
    if (const dxf::RecordHead* head = tags_.recordAt(i)) return head->end;
    if (const Scan* scan = scanned(i)) return scan->end;
    std::size_t j = i + 1;
    while (tags_.has(j) && tags_[j].code != 0) ++j;
    return j;
  }
  // True while i is inside the file; asked once per record, so the failure is made apart.
  bool endOfSection(std::size_t i, const char* section) { return tags_.has(i) || endsInside(section); }
  bool endsInside(const char* section) {
    return fail(tags_.readable() - 1, std::string("the file ends inside section ") + section);
  }

  bool header() {
    for (;;) {
      if (!endOfSection(i_, "HEADER")) return false;
      if (is(i_, 0, "ENDSEC")) {
        ++i_;
        impl_.byHandle.expectHandlesBelow(handseed());
        return true;
      }
      if (tags_[i_].code != 9) return fail(i_, "expected a header variable (group 9), found " + describe(i_));
      HeaderVar var{std::string(value(i_)), {}};
      ++i_;
      while (tags_.has(i_) && tags_[i_].code != 9 && tags_[i_].code != 0) {
        var.groups.push_back({tags_[i_].code, std::string(value(i_))});
        ++i_;
      }
      impl_.header.push_back(std::move(var));
    }
  }

  bool classes() {
    for (;;) {
      if (!endOfSection(i_, "CLASSES")) return false;
      if (is(i_, 0, "ENDSEC")) {
        ++i_;
        return true;
      }
      impl_.classes.push_back({tags_[i_].code, std::string(value(i_))});
      ++i_;
    }
  }

  bool rawSection(const std::string& section) {
    RawSection raw{section, {}};
    for (;;) {
      if (!endOfSection(i_, section.c_str())) return false;
      if (is(i_, 0, "ENDSEC")) {
        ++i_;
        impl_.extraSections.push_back(std::move(raw));
        return true;
      }
      raw.groups.push_back({tags_[i_].code, std::string(value(i_))});
      ++i_;
    }
  }

  // Handle and owner of a record.
  using Head = dxf::RecordHandles;
  Head scanHead(std::size_t begin, std::size_t end) {
    if (const dxf::RecordHead* head = tags_.recordAt(begin); head && head->end == end) return head->handles;
    if (const Scan* scan = scanned(begin); scan && scan->end == end) return scan->head;
    return headOf(begin, end);
  }
  Head headOf(std::size_t begin, std::size_t end) const { return dxf::recordHandles(tagsAfter(begin), end - begin - 1, impl_.text.data()); }
  // The tags after tag i, as the split wrote them.
  const dxf::RawTag* tagsAfter(std::size_t i) const { return impl_.tags.data() + i + 1; }

  // A stub for the record [begin, end) with its head; duplicate handles get a fresh one (noted).
  AcDbStub* makeStub(std::size_t begin, std::size_t end, bool isEntity) {
    return makeStub(begin, end, isEntity, scanHead(begin, end));
  }
  AcDbStub* makeStub(std::size_t begin, std::size_t end, bool isEntity, const Head& head) {
    return makeStub(begin, end, isEntity, head, impl_.nameIndex(value(begin)));
  }
  // The same with the index of the record's type among the drawing's DXF names.
  AcDbStub* makeStub(std::size_t begin, std::size_t end, bool isEntity, const Head& head, std::uint16_t name) {
    AcDbStub* existing = head.handle ? impl_.byHandle.find(head.handle) : nullptr;
    if (existing) [[unlikely]]
      return stubForKnownHandle(existing, begin, end, isEntity, head, name);
    AcDbStub* stub = impl_.newStub(head.handle, name);
    if (!head.handle) pendingHandles_.push_back(stub);
    fill(stub, begin, end, head.owner, isEntity);
    return stub;
  }
  // The same for a record whose handle has a stub already.
  AcDbStub* stubForKnownHandle(AcDbStub* existing, std::size_t begin, std::size_t end, bool isEntity, const Head& head,
                               std::uint16_t name) {
    // A record named before it appears (an extension dictionary, a reactor) already has a stub
    // without content: the record fills that stub rather than counting as a second one.
    if (!existing->object && existing->tagCount == 0 && impl_.dxfNameOf(existing).empty()) {
      existing->dxfName = name;
      fill(existing, begin, end, head.owner, isEntity);
      return existing;
    }
    std::uint64_t fresh = 0;
    AcDbStub* stub = impl_.newStub(fresh, name);
    pendingHandles_.push_back(stub);
    impl_.repair(line(begin), "handle " + dxf::handleText(head.handle) + " is used twice; the later " +
                                  std::string(value(begin)) + " gets a new handle");
    fill(stub, begin, end, head.owner, isEntity);
    return stub;
  }

  void fill(AcDbStub* stub, std::size_t begin, std::size_t end, std::uint64_t owner, bool isEntity) {
    stub->tagBegin = static_cast<std::uint32_t>(begin + 1);
    stub->tagCount = static_cast<std::uint32_t>(end - begin - 1);
    stub->ownerHandle = owner;
    stub->isEntity = isEntity;
  }

  // Makes the typed object of a stub with a given class (tables, records).
  void materializeAs(AcDbStub* stub, AcRxClass* cls) {
    std::unique_ptr<AcDbObject> object;
    {
      ReadConstruction reading(true);
      object.reset(AcDbObject::cast(cls->create()));
    }
    object->stub_ = stub;
    DxfReader::loadStoredGroups(*object);
    stub->object = std::move(object);
  }

  // R12 names the space blocks "$MODEL_SPACE" and "$PAPER_SPACE" (any case); later versions
  // use "*Model_Space" and "*Paper_Space", which is what the model and every later save use.
  bool namesSpacesAsR12() const {
    const HeaderVar* version = impl_.headerVar("$ACADVER");
    return !version || version->groups.empty() || version->groups.front().value <= "AC1009";
  }
  static std::string_view spaceNameOf(std::string_view blockName, bool r12) {
    if (!r12) return blockName;
    if (sameName(blockName, std::string_view("$MODEL_SPACE"))) return "*Model_Space";
    if (sameName(blockName, std::string_view("$PAPER_SPACE"))) return "*Paper_Space";
    return blockName;
  }

  std::string_view recordName(std::size_t begin, std::size_t end) {
    if (const Scan* scan = scanned(begin); scan && scan->end == end) return scan->name ? value(scan->name) : std::string_view();
    const std::size_t name = nameTagOf(begin, end);
    return name ? value(name) : std::string_view();
  }
  // The record's first name tag (2), 0 when it has none.
  std::size_t nameTagOf(std::size_t begin, std::size_t end) const {
    for (std::size_t j = begin + 1; j < end; ++j)
      if (tags_[j].code == 2) return j;
    return 0;
  }

  // ---- the BLOCKS section's records, scanned ahead ----------------------------------------
  // A drawing of many blocks has as many records in its BLOCKS section as it has block records.
  // There, other threads find each record's end, head and name in pieces, in file order, ahead
  // of the loading thread, which would otherwise find them record by record: it takes what a
  // piece found once the piece says it is done, and finds a record itself where its piece is
  // not. The threads start once the split has ended, read only its tags and the text (which
  // nothing writes any more) and each writes only the list of the piece it took, which nothing
  // reads before the piece is done. Every value is what recordEnd, scanHead and recordName find
  // themselves, so the drawing is built the same.
  struct Scan {
    std::uint32_t begin = 0, end = 0, name = 0;  // name: its tag, 0 when there is none
    Head head;
  };
  struct ScanPiece {
    std::vector<Scan> scans;
    std::atomic<bool> done{false};
  };
  // Block records from which the section is scanned ahead (fewer are read as fast alone).
  static constexpr std::size_t kScanAheadFrom = 4096;
  static constexpr std::size_t kTagsPerScanPiece = std::size_t{1} << 14;
  static constexpr unsigned kMostScanThreads = 4;

  void startScans(std::size_t blockRecords) {
    if (blockRecords < kScanAheadFrom) return;
    (void)tags_.has(tags_.room());  // waits for the split's end: every tag is written
    const std::size_t from = i_, count = tags_.readable();
    if (from >= count) return;
    scanPieceCount_ = (count - from + kTagsPerScanPiece - 1) / kTagsPerScanPiece;
    scanPieces_ = std::make_unique<ScanPiece[]>(scanPieceCount_);
    const unsigned threads = static_cast<unsigned>(dxf::pieceCount(count - from, kTagsPerScanPiece, kMostScanThreads));
    for (unsigned t = 0; t < threads; ++t) {
      try {
        scanners_.emplace_back([this, from, count] { scanPieces(from, count); });
      } catch (const std::system_error&) {
        break;  // the records the threads leave are found one by one
      }
    }
  }
  // On a scanning thread: the next pieces not yet taken, until the section's end.
  void scanPieces(std::size_t from, std::size_t count) noexcept {
    for (;;) {
      const std::size_t k = nextScanPiece_.fetch_add(1, std::memory_order_relaxed);
      if (k >= scanPieceCount_ || scansStopped_.load(std::memory_order_relaxed)) return;
      ScanPiece& piece = scanPieces_[k];
      // A piece holds the records that start in its stretch of tags.
      std::size_t i = from + k * kTagsPerScanPiece;
      const std::size_t stretchEnd = std::min(count, i + kTagsPerScanPiece);
      while (k > 0 && i < stretchEnd && tags_[i].code != 0) ++i;
      try {
        while (i < stretchEnd) {
          std::size_t next = i + 1;
          while (next < count && tags_[next].code != 0) ++next;
          piece.scans.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(next),
                                 static_cast<std::uint32_t>(nameTagOf(i, next)), headOf(i, next)});
          if (value(i) == "ENDSEC") {
            scansStopped_.store(true, std::memory_order_relaxed);
            break;
          }
          i = next;
        }
      } catch (const std::bad_alloc&) {
        piece.scans.clear();
      }
      piece.done.store(true, std::memory_order_release);
    }
  }
  // The end, name tag and head of the record starting at `begin`, found once for all three: as
  // scanned ahead, else here.
  Scan recordAt(std::size_t begin) {
    if (const Scan* scan = scanned(begin)) return *scan;
    const std::size_t end = recordEnd(begin);
    return {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end), static_cast<std::uint32_t>(nameTagOf(begin, end)),
            headOf(begin, end)};
  }
  std::string_view nameOf(const Scan& record) const { return record.name ? value(record.name) : std::string_view(); }
  void endScans() {
    scansStopped_.store(true, std::memory_order_relaxed);
    scanners_.clear();  // joins them
    scanPieces_.reset();
    scanPieceCount_ = 0;
  }
  // What was scanned ahead of the record starting at `begin`, null when it was not (yet).
  // Asked in the order of the records: the pieces are walked once.
  const Scan* scanned(std::size_t begin) {
    for (; scanCursor_ < scanPieceCount_; ++scanCursor_, scanAt_ = 0) {
      ScanPiece& piece = scanPieces_[scanCursor_];
      if (!piece.done.load(std::memory_order_acquire)) return nullptr;
      const std::vector<Scan>& scans = piece.scans;
      while (scanAt_ < scans.size() && scans[scanAt_].begin < begin) ++scanAt_;
      if (scanAt_ < scans.size()) return scans[scanAt_].begin == begin ? &scans[scanAt_] : nullptr;
    }
    return nullptr;
  }

  bool tables() {
    for (;;) {
      if (!endOfSection(i_, "TABLES")) return false;
      if (is(i_, 0, "ENDSEC")) {
        ++i_;
        return true;
      }
      if (!is(i_, 0, "TABLE")) return fail(i_, "expected TABLE, found " + describe(i_));
      std::size_t end = recordEnd(i_);
      const std::string name(recordName(i_, end));
      int kind = -1;
      for (int k = 0; k < static_cast<int>(TableKind::Count); ++k)
        if (name == tableName(static_cast<TableKind>(k))) kind = k;
      if (kind < 0) return fail(i_, "unknown table \"" + name + "\"");
      AcDbStub* tableStub = makeStub(i_, end, false);
      materializeAs(tableStub, tableClass(static_cast<TableKind>(kind)));
      impl_.tables[kind] = AcDbObjectId(tableStub);
      auto* table = static_cast<AcDbSymbolTable*>(tableStub->object.get());
      const bool r12DimStyles = kind == static_cast<int>(TableKind::Dimstyle) && namesSpacesAsR12();
      i_ = end;
      for (;;) {
        if (!endOfSection(i_, "TABLES")) return false;
        if (is(i_, 0, "ENDTAB")) {
          ++i_;
          // Every BLOCK asks for its record by name, and the BLOCKS section of a drawing of many
          // waits for the split's end first: the records are keyed now, while the split of the
          // rest of the file may still run.
          if (kind == static_cast<int>(TableKind::BlockRecord)) table->nameIndex_.update(table->records_);
          break;
        }
        if (tags_[i_].code != 0) return fail(i_, "expected a table record, found " + describe(i_));
        // A table holds records of its own kind only: what looks its records up by name takes
        // them as such.
        if (value(i_) != name) return fail(i_, "expected a " + nw::shownInput(name) + " record, found " + describe(i_));
        std::size_t recEnd = recordEnd(i_);
        AcDbStub* record = r12DimStyles ? makeStub(i_, recEnd, false, dxf::recordHandles(tagsAfter(i_), recEnd - i_ - 1, impl_.text.data(), true))
                                        : makeStub(i_, recEnd, false);
        if (!record->ownerHandle) record->ownerHandle = tableStub->handle;
        impl_.materialize(record);
        nameUnnamed(record, name, i_);
        table->records_.push_back(AcDbObjectId(record));
        i_ = recEnd;
      }
    }
  }

  // A record without a name group cannot be written (readers refuse it) nor named by anything:
  // it gets a name made from its handle (noted). An empty name stays (a shape file's style has
  // one).
  void nameUnnamed(AcDbStub* stub, const std::string& table, std::size_t at) {
    auto* record = stub->object ? AcDbSymbolTableRecord::cast(stub->object.get()) : nullptr;
    if (!record) return;
    // Looked for in the stored tags, so that the record's groups are not made into a list.
    const GroupsView groups = record->nwGroupsView();
    for (std::size_t i = 0; i < groups.size(); ++i)
      if (groups.code(i) == 2) return;
    const std::string name = "UNNAMED_" + dxf::handleText(stub->handle);
    record->ensureGroup("", 2).value = name;
    impl_.repair(line(at), "a " + table + " record without a name was named " + name);
  }

  AcDbBlockTableRecord* blockRecord(AcDbObjectId id) const {
    return id.isNull() || !id.stub()->object ? nullptr : AcDbBlockTableRecord::cast(id.stub()->object.get());
  }

  // The block record a BLOCK names; a missing one is made (noted). The BLOCK's owner handle
  // mostly names the record that follows the last block's in the table: confirming it there
  // spares a look-up by name per block.
  AcDbObjectId recordForBlock(std::size_t begin, std::string_view name, std::uint64_t owner) {
    if (AcDbStub* owned = owner ? impl_.stubOf(owner) : nullptr) {
      const AcDbObjectId table = impl_.table(TableKind::BlockRecord);
      auto* blockTable = table.isNull() ? nullptr : static_cast<AcDbSymbolTable*>(table.stub()->object.get());
      const std::size_t next = nextBlockRecord_;
      if (blockTable && next < blockTable->records_.size() && blockTable->records_[next].stub() == owned &&
          blockTable->nameIndex_.findsAt(blockTable->records_, next, name)) {
        nextBlockRecord_ = next + 1;
        return AcDbObjectId(owned);
      }
    }
    AcDbObjectId id = impl_.findRecord(TableKind::BlockRecord, wide(name));
    if (!id.isNull()) return id;
    AcDbObjectId tableId = impl_.table(TableKind::BlockRecord);
    if (tableId.isNull()) {
      AcDbStub* tableStub = impl_.newStub(0, "TABLE");
      pendingHandles_.push_back(tableStub);
      auto table = std::make_unique<AcDbBlockTable>();
      table->stub_ = tableStub;
      table->groups_ = {{2, "BLOCK_RECORD"}, {100, "AcDbSymbolTable"}, {70, "0"}};
      tableStub->object = std::move(table);
      impl_.tables[static_cast<int>(TableKind::BlockRecord)] = tableId = AcDbObjectId(tableStub);
      // A file without the table (R12 has none) gives every block its record as a matter of course.
      blockRecordsMade_ = true;
    } else if (!blockRecordsMade_) {
      impl_.repair(line(begin), "block \"" + std::string(name) + "\" has no block record; one was added");
    }
    AcDbStub* stub = impl_.newStub(owner && !impl_.stubOf(owner) ? owner : 0, "BLOCK_RECORD");
    if (!stub->handle) pendingHandles_.push_back(stub);
    stub->ownerHandle = tableId.handle().value();
    auto record = std::make_unique<AcDbBlockTableRecord>();
    record->stub_ = stub;
    record->groups_ = {{100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"}, {2, std::string(name)}, {70, "0"}, {280, "1"}, {281, "0"}};
    stub->object = std::move(record);
    static_cast<AcDbSymbolTable*>(tableId.stub()->object.get())->records_.push_back(AcDbObjectId(stub));
    return AcDbObjectId(stub);
  }

  // What the reader asks of a record's type, told once per kind the split gives
  // (dxf::RecordKind) rather than read from every record's tag.
  struct RecordType {
    std::string_view name;
    bool endsSection = false;  // ENDSEC
    bool polyline = false;
    bool insert = false;
    bool described = false;
    bool indexed = false;
    std::uint16_t index = 0;  // among the drawing's DXF names, once indexed
  };
  // The type of the record at i, whose head the split found (or null).
  RecordType& typeAt(std::size_t i, const dxf::RecordHead* head) {
    if (head && head->kind != dxf::kNoKind) {
      RecordType& type = kindTypes_[head->kind];
      if (!type.described) type = describeType(tags_.kindName(head->kind));
      return type;
    }
    typeRead_ = describeType(value(i));
    return typeRead_;
  }
  static RecordType describeType(std::string_view name) {
    return {name, named(name, "ENDSEC"), named(name, "POLYLINE"), named(name, "INSERT"), true};
  }
  // Its index among the drawing's DXF names, asked of them where the type is first filed.
  std::uint16_t nameIndexOf(RecordType& type) {
    if (!type.indexed) {
      type.index = impl_.nameIndex(type.name);
      type.indexed = true;
    }
    return type.index;
  }

  // Reads one entity (and the sub-entities of a complex one: a polyline's vertices, a block
  // reference's attributes where entities follow it) into `owner`'s list, its end, head and
  // type found by the caller.
  bool entity(AcDbObjectId owner, std::vector<AcDbObjectId>& list, std::size_t end, const Head& head, RecordType& recordType,
              bool entitiesFollow) {
    const std::string_view type = recordType.name;
    AcDbStub* stub = makeStub(i_, end, true, head, nameIndexOf(recordType));
    if (!owner.isNull()) stub->ownerHandle = owner.stub()->handle;
    list.push_back(AcDbObjectId(stub));
    const bool complex = recordType.polyline || (recordType.insert && entitiesFollow);
    i_ = end;
    if (!complex) return true;
    std::vector<AcDbObjectId>& subs = impl_.subentities[stub];
    for (;;) {
      if (!tags_.has(i_)) return fail(tags_.readable() - 1, "the file ends inside a " + std::string(type));
      std::string_view sub = value(i_);
      if (sub != "VERTEX" && sub != "ATTRIB" && sub != "SEQEND") {
        impl_.repair(line(i_), std::string(type) + " without SEQEND; one was added");
        AcDbStub* seqend = impl_.newStub(0, "SEQEND");
        pendingHandles_.push_back(seqend);
        seqend->isEntity = true;
        auto object = std::make_unique<AcDbSequenceEnd>();
        object->stub_ = seqend;
        object->groups_ = {{100, "AcDbEntity"}, {8, "0"}};
        seqend->object = std::move(object);
        seqend->ownerHandle = stub->handle;
        subs.push_back(AcDbObjectId(seqend));
        return true;
      }
      std::size_t subEnd = recordEnd(i_);
      AcDbStub* subStub = makeStub(i_, subEnd, true);
      subStub->ownerHandle = stub->handle;
      subs.push_back(AcDbObjectId(subStub));
      i_ = subEnd;
      if (sub == "SEQEND") return true;
    }
  }

  bool blocks() {
    const AcDbObjectId table = impl_.table(TableKind::BlockRecord);
    startScans(table.isNull() ? 0 : static_cast<AcDbSymbolTable*>(table.stub()->object.get())->records_.size());
    const bool built = buildBlocks();
    endScans();
    return built;
  }
  bool buildBlocks() {
    const bool r12 = namesSpacesAsR12();  // looked up once, not per block
    for (;;) {
      if (!endOfSection(i_, "BLOCKS")) return false;
      const std::string_view type = tags_[i_].code == 0 ? value(i_) : std::string_view();
      if (named(type, "ENDSEC")) {
        ++i_;
        return true;
      }
      if (!named(type, "BLOCK")) return fail(i_, "expected BLOCK, found " + describe(i_));
      const Scan block = recordAt(i_);
      const std::string_view stored = nameOf(block);
      const std::string_view name = spaceNameOf(stored, r12);
      AcDbObjectId recordId = recordForBlock(i_, name, block.head.owner);
      AcDbBlockTableRecord* record = blockRecord(recordId);
      if (!record) return fail(i_, "block \"" + std::string(name) + "\" has no usable block record");
      const std::uint64_t recordHandle = recordId.handle().value();
      AcDbStub* begin = makeStub(i_, block.end, true, block.head);
      begin->ownerHandle = recordHandle;
      record->blockBegin_ = AcDbObjectId(begin);
      // Told by where the name is: a space's R12 name is given as the model's.
      if (name.data() != stored.data() && impl_.materialize(begin))
        static_cast<AcDbBlockBegin*>(begin->object.get())->nwSetName(wide(name));
      i_ = block.end;
      for (;;) {
        if (!endOfSection(i_, "BLOCKS")) return false;
        if (tags_[i_].code != 0) return fail(i_, "expected an entity, found " + describe(i_));
        // Each record's type and span are looked at once.
        const std::string_view memberType = value(i_);
        const Scan member = recordAt(i_);
        if (named(memberType, "ENDBLK")) {
          AcDbStub* blockEnd = makeStub(i_, member.end, true, member.head);
          blockEnd->ownerHandle = recordHandle;
          record->blockEnd_ = AcDbObjectId(blockEnd);
          i_ = member.end;
          break;
        }
        if (named(memberType, "ENDSEC") || named(memberType, "BLOCK")) return fail(i_, "block \"" + std::string(name) + "\" has no ENDBLK");
        RecordType& type = typeAt(i_, nullptr);
        if (!entity(recordId, record->entities_, member.end, member.head, type,
                    type.insert && dxf::entitiesFollow(tagsAfter(i_), member.end - i_ - 1, impl_.text.data())))
          return false;
      }
    }
  }

  bool entities() {
    AcDbObjectId model = impl_.findRecord(TableKind::BlockRecord, L"*Model_Space");
    AcDbObjectId paper = impl_.findRecord(TableKind::BlockRecord, L"*Paper_Space");
    if (model.isNull()) model = recordForBlock(i_, "*Model_Space", 0);
    // Room for the section's entities at once, about one per eight tags of the rest of the file
    // (as the handle table guesses): the model's list mostly never moves while it grows, and
    // leaves no outgrown copies behind; room it does not fill is never touched. Large room is
    // first touched in huge pages, a page fault per 2 MiB.
    if (AcDbBlockTableRecord* record = blockRecord(model); record && tags_.room() > i_) {
      std::vector<AcDbObjectId>& list = record->entities_;
      list.reserve(list.size() + (tags_.room() - i_) / 8);
      nw::adviseHugePages(list.data() + list.size(), (list.capacity() - list.size()) * sizeof(AcDbObjectId));
    }
    // Entities mostly follow each other in one space and name one owner: the owner's block
    // record and the space's record are looked up again only when they change. (No block
    // record is made for a handle in this section, so what an owner handle names stays.)
    std::uint64_t lastOwner = 0;
    AcDbObjectId ownerSpace, lastSpace;
    AcDbBlockTableRecord* lastRecord = nullptr;
    for (;;) {
      if (!endOfSection(i_, "ENTITIES")) return false;
      // The record's end, space (67), head and type, as the split found them or else found here
      // (a head the split found is that of a record: its tag has code 0).
      const dxf::RecordHead* found = tags_.recordAt(i_);
      if (!found && tags_[i_].code != 0) return fail(i_, "expected an entity, found " + describe(i_));
      RecordType& type = typeAt(i_, found);
      if (type.endsSection) {
        ++i_;
        return true;
      }
      dxf::RecordHead record;
      if (found) {
        record = *found;
      } else {
        const std::size_t end = recordEnd(i_);
        record = dxf::recordHead(tagsAfter(i_), end - i_ - 1, impl_.text.data());
        record.end = static_cast<std::uint32_t>(end);
      }
      const std::size_t end = record.end;
      const Head& head = record.handles;
      AcDbObjectId space = record.paperSpace ? paper : model;
      if (head.owner && head.owner != lastOwner) {
        lastOwner = head.owner;
        const AcDbObjectId owner = impl_.idOf(head.owner);
        ownerSpace = blockRecord(owner) ? owner : AcDbObjectId();
      }
      if (head.owner && !ownerSpace.isNull()) space = ownerSpace;
      if (space.isNull()) {
        paper = recordForBlock(i_, "*Paper_Space", 0);
        space = paper;
      }
      if (space != lastSpace || !lastRecord) {
        lastSpace = space;
        lastRecord = blockRecord(space);
      }
      if (!lastRecord) return fail(i_, "the drawing has no usable model or paper space block record");
      if (!entity(space, lastRecord->entities_, end, head, type, record.entitiesFollow)) return false;
    }
  }

  bool objects() {
    for (;;) {
      if (!endOfSection(i_, "OBJECTS")) return false;
      if (is(i_, 0, "ENDSEC")) {
        ++i_;
        return true;
      }
      if (tags_[i_].code != 0) return fail(i_, "expected an object, found " + describe(i_));
      std::size_t end = recordEnd(i_);
      AcDbStub* stub = makeStub(i_, end, false);
      AcDbObjectId id(stub);
      if (impl_.namedObjects.isNull()) impl_.namedObjects = id;
      impl_.objectsOrder.push_back(id);
      i_ = end;
    }
  }

  void finish() {
    for (AcDbStub* stub : pendingHandles_) {
      stub->handle = impl_.allocateHandle();
      impl_.byHandle.set(stub->handle, stub);
    }
    if (namesSpacesAsR12()) ownByHandlesGiven();
    joinMTextColumns();
    impl_.originalVersion = impl_.headerVar("$ACADVER") && !impl_.headerVar("$ACADVER")->groups.empty()
                                ? impl_.headerVar("$ACADVER")->groups.front().value
                                : "AC1009";
    impl_.nextHandle = std::max(impl_.nextHandle, handseed());
  }

  // R12 has no owners: its tables, and the block records made for its blocks, get their handles
  // only once the file is read, so what they own is owned by those handles now.
  void ownByHandlesGiven() {
    const auto own = [](AcDbObjectId owned, std::uint64_t owner) {
      if (!owned.isNull() && !owned.stub()->ownerHandle) owned.stub()->ownerHandle = owner;
    };
    for (const AcDbObjectId tableId : impl_.tables) {
      if (tableId.isNull()) continue;
      for (const AcDbObjectId record : static_cast<AcDbSymbolTable*>(tableId.stub()->object.get())->records_) {
        own(record, tableId.stub()->handle);
        const AcDbBlockTableRecord* block = blockRecord(record);
        if (!block) continue;
        const std::uint64_t owner = record.stub()->handle;
        own(block->blockBegin_, owner);
        own(block->blockEnd_, owner);
        for (const AcDbObjectId entity : block->entities_) {
          own(entity, owner);
          if (auto subs = impl_.subentities.find(entity.stub()); subs != impl_.subentities.end())
            for (const AcDbObjectId sub : subs->second) own(sub, entity.stub()->handle);
        }
      }
    }
  }

  // The next handle the header names ($HANDSEED), 0 when it names none.
  std::uint64_t handseed() const {
    std::uint64_t value = 0;
    if (const HeaderVar* seed = impl_.headerVar("$HANDSEED"); seed && !seed->groups.empty())
      dxf::parseHandle(seed->groups.front().value, value);
    return value;
  }

  // R2007 to R2013 keep the columns of a multiline text after the first as MTEXT entities of
  // their own, named in the first one's ACAD xdata; R2018 keeps one MTEXT whose text runs on
  // through its columns, described by an embedded object. The model holds the one entity (as
  // the host does), so a save in R2018 form keeps the drawing's entity count.
  void joinMTextColumns() {
    // Told by the index of the name, not its text: this looks at every stub.
    const auto mtext = std::find(impl_.dxfNames.begin(), impl_.dxfNames.end(), "MTEXT");
    if (mtext == impl_.dxfNames.end()) return;
    const auto mtextIndex = static_cast<std::uint16_t>(mtext - impl_.dxfNames.begin());
    for (AcDbStub& stub : impl_.stubs) {
      if (stub.erased || !stub.isEntity || stub.dxfName != mtextIndex || !hasColumnList(stub)) continue;
      if (!impl_.materialize(&stub)) continue;
      auto* text = AcDbMText::cast(stub.object.get());
      if (text) joinColumns(stub, *text);
    }
  }
  bool hasColumnList(const AcDbStub& stub) const {
    for (std::uint32_t k = 0; k < stub.tagCount; ++k) {
      const dxf::RawTag& tag = tags_[stub.tagBegin + k];
      if (tag.code == 1000 && impl_.value(tag) == "ACAD_MTEXT_COLUMNS_BEGIN") return true;
    }
    return false;
  }
  void joinColumns(AcDbStub& stub, AcDbMText& text) {
    GroupList& xdata = text.links().xdata;
    // The ACAD xdata: (1070 key, value) pairs between the BEGIN and END markers of each part.
    std::map<int, std::string> info;
    std::vector<std::string> heights;
    std::vector<std::uint64_t> linked;
    std::string part;
    std::size_t from = xdata.size(), to = 0;
    for (std::size_t i = 0; i < xdata.size(); ++i) {
      const Group& g = xdata[i];
      if (g.code == 1000 && (g.value == "ACAD_MTEXT_COLUMN_INFO_BEGIN" || g.value == "ACAD_MTEXT_COLUMNS_BEGIN")) {
        part = g.value;
        from = std::min(from, i);
      } else if (g.code == 1000 && (g.value == "ACAD_MTEXT_COLUMN_INFO_END" || g.value == "ACAD_MTEXT_COLUMNS_END")) {
        part.clear();
        to = i + 1;
      } else if (part == "ACAD_MTEXT_COLUMNS_BEGIN" && g.code == 1005) {
        std::uint64_t handle = 0;
        if (dxf::parseHandle(g.value, handle)) linked.push_back(handle);
      } else if (part == "ACAD_MTEXT_COLUMN_INFO_BEGIN" && g.code == 1070 && i + 1 < xdata.size()) {
        const int key = static_cast<int>(nw::parseInteger(g.value).value_or(0));
        if (key == 50) {  // manual column heights: their count, then each height
          const long long count = nw::parseInteger(xdata[++i].value).value_or(0);
          for (long long n = 0; n < count && i + 1 < xdata.size(); ++n) heights.push_back(xdata[++i].value);
        } else {
          info[key] = xdata[++i].value;
        }
      }
    }
    if (to <= from) return;
    std::wstring contents = text.contents();
    for (std::uint64_t handle : linked) {
      AcDbStub* column = impl_.stubOf(handle);
      if (!column || column == &stub || !impl_.materialize(column)) continue;
      if (const auto* columnText = AcDbMText::cast(column->object.get())) contents += columnText->contents();
      column->erased = true;
    }
    xdata.erase(xdata.begin() + static_cast<std::ptrdiff_t>(from), xdata.begin() + static_cast<std::ptrdiff_t>(to));
    if (xdata.size() == 1 && xdata.front().code == 1001) xdata.clear();
    stub.writer = true;
    text.setContents(contents.c_str());
    stub.writer = false;

    const auto number = [&](int key, double fallback) { return info.count(key) ? nw::parseDouble(info[key]).value_or(fallback) : fallback; };
    const double count = number(76, static_cast<double>(linked.size() + 1)), width = number(48, text.width());
    const double gutter = number(49, 0), defined = nw::parseDouble(text.textOf("AcDbMText", 46, L"0")).value_or(0);
    double total = defined;
    for (const std::string& h : heights) total = std::max(total, nw::parseDouble(h).value_or(0));
    const AcGePoint3d at = text.location();
    const AcGeVector3d direction = text.direction();
    const auto real = [](double v) { return nw::formatDoubleShortest(v); };
    GroupList& groups = text.bodyGroups();
    groups.insert(groups.end(), {{101, "Embedded Object"}, {70, "1"}, {10, real(direction.x)}, {20, real(direction.y)},
                                 {30, real(direction.z)}, {11, real(at.x)}, {21, real(at.y)}, {31, real(at.z)},
                                 {40, real(text.width())}, {41, real(defined)},
                                 {42, real(count * width + (count - 1) * gutter)}, {43, real(total)},
                                 {71, info.count(75) ? info[75] : "1"}, {72, info.count(79) && info[79] != "0" ? "0" : std::to_string(static_cast<int>(count))},
                                 {44, real(width)}, {45, real(gutter)}, {73, info.count(79) ? info[79] : "0"},
                                 {74, info.count(78) ? info[78] : "0"}});
    for (const std::string& h : heights) groups.push_back({46, h});
  }

  DatabaseImpl& impl_;
  std::string name_;
  dxf::TagSplit& tags_;
  std::size_t i_ = 0;
  std::vector<AcDbStub*> pendingHandles_;
  bool blockRecordsMade_ = false;  // the block record table is the reader's, the file having none
  std::array<RecordType, dxf::kNoKind> kindTypes_{};  // by the split's kinds, each told at its first record
  RecordType typeRead_;  // the last type read from a record's own tag
  std::size_t nextBlockRecord_ = 0;  // the block table's place where the next BLOCK's record mostly is
  std::unique_ptr<ScanPiece[]> scanPieces_;  // the BLOCKS section's records scanned ahead
  std::size_t scanPieceCount_ = 0;
  std::atomic<std::size_t> nextScanPiece_{0};
  std::atomic<bool> scansStopped_{false};
  std::size_t scanCursor_ = 0, scanAt_ = 0;  // where scanned() looks next
  std::vector<std::jthread> scanners_;  // last: joined before anything they use goes
};

bool DxfReader::read(DatabaseImpl& impl, std::string_view bytes, const std::string& displayName) {
  return read(impl, dxf::FileBytes(bytes.begin(), bytes.end()), displayName);
}

bool DxfReader::read(DatabaseImpl& impl, dxf::FileBytes bytes, const std::string& displayName) {
  // Editors on Windows may start a UTF-8 text with a byte-order mark; it is no part of the data.
  if (std::string_view(bytes.data(), bytes.size()).starts_with("\xEF\xBB\xBF")) bytes.erase(bytes.begin(), bytes.begin() + 3);
  const std::string_view head(bytes.data(), bytes.size());
  std::string acadver = findHeaderValue(head, "$ACADVER", "AC1009");
  // A file that is not UTF-8 is decoded into a new buffer: its own bytes go before the rest is read.
  if (dxf::versionIsUtf8(acadver)) {
    impl.text = std::move(bytes);
  } else {
    const int codePage = dxf::codePageOf(findHeaderValue(head, "$DWGCODEPAGE", ""));
    impl.text = dxf::toUtf8Buffer(std::move(bytes), false, codePage);
  }
  // The drawing is built from the first tags while later ones are still split; an error of the
  // split comes first, as if the whole file had been split before.
  dxf::TagSplit split(std::string_view(impl.text.data(), impl.text.size()), displayName, impl.tags);
  if (!split.has(0)) {
    impl.lastError = split.finish() ? wide(displayName) + L" line 1: the file holds no DXF data" : wide(split.error());
    return false;
  }
  // About one object per eight tags: the handle table is sized once instead of growing, and the
  // stubs' room is made at once.
  impl.byHandle.reserve(split.room() / 8);
  impl.reserveStubs(split.room() / 8);
  // The stubs fill their room from its start: its pages are made present two huge pages ahead of
  // them, so that the load does not stop at each one's first touch.
  const StubRoom::FilledAhead stubsAhead(impl.stubRoom, 2 * nw::kHugePageBytes);
  const bool built = Loader(impl, displayName, split).run();
  if (!split.finish()) {
    impl.lastError = wide(split.error());
    return false;
  }
  return built;
}

namespace {

// An object's groups as a group list.
struct ListSource {
  const GroupList& groups;
  std::size_t size() const { return groups.size(); }
  int code(std::size_t i) const { return groups[i].code; }
  std::string_view value(std::size_t i) const { return groups[i].value; }
};

// An object's groups as its stub's tags in the loaded text.
struct TagSource {
  const DatabaseImpl& impl;
  const dxf::RawTag* tags;
  std::size_t count;
  std::size_t size() const { return count; }
  int code(std::size_t i) const { return tags[i].code; }
  std::string_view value(std::size_t i) const { return impl.value(tags[i]); }
};

}  // namespace

template <class Source>
DxfReader::Parts DxfReader::readHead(AcDbObject* object, const AcRxClass* cls, const Source& source) {
  DatabaseImpl* impl = object && object->stub_ ? &object->stub_->database->nwImpl() : nullptr;
  auto idOf = [&](std::string_view text) {
    std::uint64_t handle = 0;
    AcDbObjectId id;
    if (impl && dxf::parseHandle(text, handle) && handle) impl->owner()->getAcDbObjectId(id, true, AcDbHandle(handle));
    return id;
  };
  auto group = [&](std::size_t k) { return Group{source.code(k), source.value(k)}; };
  std::size_t i = 0, n = source.size();
  bool ownerSeen = false;
  // A TABLE names itself (2) before its handle; the name stays first in its groups.
  // The class is asked last: most objects start with their handle, and asking it walks its parents.
  const bool namedFirst = n > 0 && source.code(0) == 2 && cls->isDerivedFrom(AcDbSymbolTable::desc());
  if (namedFirst) i = 1;
  // Transient reactors are no part of the groups: they stay.
  if (object && object->links_) {
    object->links_->appData.clear();
    object->links_->reactors.clear();
    object->links_->extensionDictionary.setNull();
  }
  while (i < n) {
    const int code = source.code(i);
    const std::string_view value = source.value(i);
    if (code == 5 || code == 105) {
      ++i;
    } else if (code == 102 && !value.empty() && value[0] == '{') {
      std::size_t j = i + 1;
      while (j < n && !(source.code(j) == 102 && source.value(j) == "}")) ++j;
      if (object) {
        if (value == "{ACAD_REACTORS") {
          for (std::size_t k = i + 1; k < j; ++k)
            if (source.code(k) == 330) object->links().reactors.push_back(idOf(source.value(k)));
        } else if (value == "{ACAD_XDICTIONARY") {
          for (std::size_t k = i + 1; k < j; ++k)
            if (source.code(k) == 360) object->links().extensionDictionary = idOf(source.value(k));
        } else {
          for (std::size_t k = i; k < std::min(j + 1, n); ++k) object->links().appData.push_back(group(k));
        }
      }
      i = std::min(j + 1, n);
    } else if (code == 330 && !ownerSeen) {
      ownerSeen = true;
      ++i;
    } else {
      break;
    }
  }
  std::size_t xdata = i;
  while (xdata < n && source.code(xdata) != 1001) ++xdata;
  return Parts{namedFirst, i, xdata};
}

bool DxfReader::loadGroups(AcDbObject& object, GroupList groups, const AcRxClass* cls) {
  const Parts parts = readHead(&object, object.isA(), ListSource{groups});
  if (object.links_ || parts.xdata < groups.size())
    object.links().xdata.assign(std::make_move_iterator(groups.begin() + static_cast<std::ptrdiff_t>(parts.xdata)),
                                std::make_move_iterator(groups.end()));
  // The body is what stays of the groups, made in place: the head goes (a table's name stays
  // first), and the extended data has moved out.
  GroupList& body = groups;
  body.erase(body.begin() + static_cast<std::ptrdiff_t>(parts.xdata), body.end());
  body.erase(body.begin() + (parts.namedFirst ? 1 : 0), body.begin() + static_cast<std::ptrdiff_t>(parts.body));
  if (cls->isBuiltIn()) {
    object.groups_ = std::move(body);
    return true;
  }
  DatabaseImpl* impl = object.stub_ ? &object.stub_->database->nwImpl() : nullptr;
  std::string marker = utf8(cls->name());
  std::size_t split = 0;
  while (split < body.size() && !(body[split].code == 100 && body[split].value == marker)) ++split;
  if (split == body.size()) return false;  // no part of the class: kept as a proxy
  GroupList part(body.begin() + static_cast<std::ptrdiff_t>(std::min(split + 1, body.size())), body.end());
  body.resize(split);
  object.groups_ = std::move(body);
  DxfPartFiler filer(impl ? impl->owner() : nullptr, std::move(part));
  AcDbStub* stub = object.stub_;
  bool wasWriter = stub && stub->writer;
  if (stub) stub->writer = true;
  Acad::ErrorStatus status = object.dwgInFields(&filer);
  if (stub) stub->writer = wasWriter;
  return status == Acad::eOk && filer.filerStatus() == Acad::eOk;
}

void DxfReader::loadStoredGroups(AcDbObject& object) {
  const AcDbStub& stub = *object.stub_;
  const DatabaseImpl& impl = stub.database->nwImpl();
  const TagSource source{impl, impl.tags.data() + stub.tagBegin, stub.tagCount};
  const Parts parts = readHead(&object, object.isA(), source);
  if (object.links_) object.links_->xdata.clear();
  if (parts.xdata < source.size()) {
    GroupList& xdata = object.links().xdata;
    xdata.reserve(source.size() - parts.xdata);
    for (std::size_t k = parts.xdata; k < source.size(); ++k) xdata.push_back({source.code(k), source.value(k)});
  }
  // The class groups stay in the tags until they are wanted as a list (AcDbObject::bodyGroups).
  object.groups_.clear();
  object.stored_ = true;
  object.storedNamedFirst_ = parts.namedFirst;
  object.storedFrom_ = stub.tagBegin + static_cast<std::uint32_t>(parts.body);
  object.storedCount_ = static_cast<std::uint32_t>(parts.xdata - parts.body);
}

StoredGroups DxfReader::storedGroups(const AcDbStub& stub, const AcRxClass* cls) {
  const DatabaseImpl& impl = stub.database->nwImpl();
  const dxf::RawTag* tags = impl.tags.data() + stub.tagBegin;
  const Parts parts = readHead(nullptr, cls, TagSource{impl, tags, stub.tagCount});
  return {GroupsView(impl.text.data(), parts.namedFirst ? tags : nullptr, tags + parts.body, parts.xdata - parts.body),
          GroupsView(impl.text.data(), nullptr, tags + parts.xdata, stub.tagCount - parts.xdata)};
}

}  // namespace nw::cad
