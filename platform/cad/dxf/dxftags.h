// The DXF tag layer: group codes and values, and the heads of the records they form (where each
// ends, its handles, its space, whether entities follow it, its type as a kind), knowing no
// entity class.
//
// A DXF file is a sequence of tags, each a group-code line and a value line. TagReader splits a
// whole file's bytes into tags in place (values are views into the bytes, no copies), records
// where each tag starts so errors can name the line, and checks that numeric codes carry
// numbers. Handle values are kept as text (drawings of other programs put names there). TagWriter formats tags into a byte string without the process locale.
// Binary DXF and binary DWG files are recognised and refused with a message naming the file.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cad/dxf/bigroom.h"

namespace nw::dxf {

// The value kind a group code carries (DXF reference ranges).
enum class ValueKind : std::uint8_t { Text, Real, Int16, Int32, Int64, Bool, Handle, Binary, Invalid };

ValueKind valueKind(int code);
// A cheap shape check of a number, the one the reader makes of every numeric value (the full
// parse happens when the value is used): blanks around it, an optional sign, then digits, and
// for reals also '.', 'e', 'E' and signs. "inf" and "nan" are no numbers.
bool looksNumeric(std::string_view value, bool integer);

// A tag whose value lives elsewhere (the file's bytes): offset and length in that buffer.
// Eight bytes, so a large drawing's tags take less room than its text. DXF values are at most
// a few thousand bytes; a longer line is refused as damaged.
struct RawTag {
  std::uint32_t offset;
  std::uint16_t length;
  std::int16_t code;
};

// The most bytes one value may hold: a longer line is refused (RawTag's length), so writers
// split longer texts.
inline constexpr std::size_t kMaxValueBytes = 0xFFFF;

// An allocator whose elements made without a value are left unwritten: room for a file's tags
// is made at once and the splitter's threads write every tag (and first touch its memory) side
// by side, instead of the room being cleared first on one. Large room comes in huge pages
// (bigroom.h).
template <class T>
struct UnclearedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnclearedAllocator<U>;
  };
  UnclearedAllocator() = default;
  template <class U>
  UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}  // NOLINT: rebinding converts
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  T* allocate(std::size_t n) { return static_cast<T*>(allocateRoom(n * sizeof(T))); }
  void deallocate(T* at, std::size_t n) noexcept { releaseRoom(at, n * sizeof(T)); }
};
using TagVector = std::vector<RawTag, UnclearedAllocator<RawTag>>;
// A loaded file's bytes, whose room the file's read fills without clearing it first.
using FileBytes = std::vector<char, UnclearedAllocator<char>>;

// A record's own handle (5, or 105 in a DIMSTYLE) and its owner's (the first 330 outside the
// 102 groups), both read before its first subclass marker (100); 0 where none is given or the
// text is not hex.
struct RecordHandles {
  std::uint64_t handle = 0;
  std::uint64_t owner = 0;
};
// The handles of the record whose tags after its code 0 are tags[0, count), values in `text`.
// An R12 dimension style (`r12DimStyle`) has its handle in 105 alone: its 5 names an arrowhead.
RecordHandles recordHandles(const RawTag* tags, std::size_t count, const char* text, bool r12DimStyle = false);

// Whether a 66 ("entities follow") of 1 is among the tags[0, count): sub-records follow a block
// reference that has one.
bool entitiesFollow(const RawTag* tags, std::size_t count, const char* text);

// A record's type (the value of its code 0) as one of the types a split has met (TagSplit::kindName).
using RecordKind = std::uint8_t;
inline constexpr RecordKind kNoKind = 255;  // none given: the type is read from the tag

// What the reader asks of every record (the tag of code 0 at `begin` and the tags up to the
// next one, at `end`): its handles, whether it lies in paper space (its last 67 is 1), whether
// entities follow it, and its type as a kind.
struct RecordHead {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  bool paperSpace = false;
  bool entitiesFollow = false;
  RecordKind kind = kNoKind;
  RecordHandles handles;
};
// The head of the record whose tags after its code 0 are tags[0, count) (begin, end and kind unset).
RecordHead recordHead(const RawTag* tags, std::size_t count, const char* text);

// Two words of a short text's bytes (its first and its last, overlapping where it is shorter)
// that tell it from every other text of its size up to kWordedText bytes, without a compare of
// the bytes.
inline constexpr std::size_t kWordedText = 16;
struct TextWords {
  std::uint64_t first = 0, last = 0;
  friend bool operator==(const TextWords&, const TextWords&) = default;
};
TextWords textWords(std::string_view text);

// Result of splitting a file: the tags and, on failure, a message naming file and line.
struct TagList {
  TagVector tags;
  std::size_t recordCount = 0;  // tags of code 0: each starts a record
  std::string error;  // empty on success, e.g. "a.dxf line 12: expected a group code"
  explicit operator bool() const { return error.empty(); }
};

// What the first bytes say the file is.
enum class FileKind { AsciiDxf, BinaryDxf, BinaryDwg };
FileKind detectFileKind(std::string_view bytes);

// Splits `bytes` into tags. `displayName` is used in messages. Line endings may be LF or CR LF.
// Every value of a numeric code must be a number. REQUIRES: bytes.size() < 4 GiB.
TagList readTags(std::string_view bytes, std::string_view displayName);

// The same split, read while it goes on: a large file is cut into pieces that threads split in
// file order, and the tags of the pieces done so far can be read meanwhile (the reader builds a
// drawing from its first tags while later ones are still split). The tags go straight to
// `tags`, in their final places; tag i may be read once has(i) said true. The result, once
// finish() returns, is readTags's: the same tags, error and record count. Each thread also
// finds the heads of the records of the piece it split, so that the reader, on one thread,
// need not walk every record to its end first.
class TagSplit {
 public:
  // Starts splitting; `bytes`, `displayName` and `tags` must outlive the split.
  TagSplit(std::string_view bytes, std::string_view displayName, TagVector& tags);
  TagSplit(const TagSplit&) = delete;
  TagSplit& operator=(const TagSplit&) = delete;
  ~TagSplit();

  // True when the file has a tag i and it can be read; waits until the split has reached it or
  // has ended. A split that failed has only the tags before the piece that failed.
  bool has(std::size_t i) { return i < ready_ || reach(i); }
  const RawTag& operator[](std::size_t i) const { return tags_[i]; }
  // The tags that can be read without waiting: once has() said false, all there are (on a
  // failed split, those before the piece that failed).
  std::size_t readable() const { return ready_; }
  // The head of the record starting at tag i (i < readable()) as the split found it; null where
  // it found none (the record runs on into a later piece, or the split has ended early). Asked
  // in the order of the records: the heads of the pieces passed are let go.
  const RecordHead* recordAt(std::size_t i) {
    // Asked of every record, mostly for the head asked last or the one after it.
    if (head_ != headsEnd_) {
      if (head_->begin == i) return head_;
      if (head_ + 1 != headsEnd_ && head_[1].begin == i) return ++head_;
    }
    return findHead(i);
  }
  // The type a head's kind stands for (a kind other than kNoKind, of a head recordAt gave).
  std::string_view kindName(RecordKind kind) const { return kinds_[kind]; }
  // The tags the file has at most, known at once.
  std::size_t room() const { return tags_.size(); }
  // Waits for the whole split. On success `tags` holds every tag; on failure it is emptied and
  // the error names file and line (an exception of the split is rethrown here).
  bool finish();
  const std::string& error() const { return error_; }
  std::size_t recordCount() const { return recordCount_; }

  struct Piece;  // a piece of the file and its tags, the split's own

 private:
  bool reach(std::size_t i);
  const RecordHead* findHead(std::size_t i);
  void findRecordHeads(Piece& piece);
  // The kind of a type, entered on first sight; kNoKind once there are too many.
  RecordKind kindOf(std::string_view type);
  void split(std::size_t piece);
  void end();

  std::string_view bytes_;
  std::string_view displayName_;
  TagVector& tags_;
  std::vector<Piece> pieces_;
  std::unique_ptr<std::atomic<bool>[]> done_;
  std::atomic<std::size_t> claimed_{0};
  std::size_t published_ = 0;  // pieces whose tags have been counted into ready_
  std::size_t headPiece_ = 0;  // the piece whose heads recordAt looks in
  // Where in that piece's heads recordAt looks first (none: it looks for the piece first).
  const RecordHead* head_ = nullptr;
  const RecordHead* headsEnd_ = nullptr;
  std::size_t ready_ = 0;
  bool ended_ = false;
  std::string error_;
  std::exception_ptr failure_;
  std::size_t recordCount_ = 0;
  // The types met so far, entered by the splitting threads: an entry, once made, never changes,
  // and the reader reads one only through a head of a piece that is done.
  std::mutex kindsMutex_;
  std::array<std::string_view, kNoKind> kinds_;
  std::size_t kindCount_ = 0;
  std::vector<std::jthread> workers_;  // last: joined before anything they use goes
};

// The 1-based line number at which tag `index` of a readTags result starts (its code line).
inline std::size_t lineOfTag(std::size_t index) { return index * 2 + 1; }

// Formats tags: the code right-aligned in three columns as AutoCAD writes it, then the value.
class TagWriter {
 public:
  void write(int code, std::string_view value);
  void writeInt(int code, long long value);
  void writeReal(int code, double value);
  void writeHandle(int code, std::uint64_t handle);
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Hex text of a handle as DXF writes it (upper case, no leading zeros, "0" for none).
std::string handleText(std::uint64_t handle);
// Parses a hex handle; false when the text is not hex or is too long.
bool parseHandle(std::string_view text, std::uint64_t& handle);

}  // namespace nw::dxf
