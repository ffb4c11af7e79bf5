#include "platform/cad/dxf/dxftags.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cad/dxf/sidebyside.h"
#include "platform/win/codepage.h"
#include "platform/win/numtext.h"

namespace nw::dxf {

namespace {
constexpr ValueKind kindOfCode(int code) {
  if (code < 0) return ValueKind::Invalid;
  if (code <= 9) return ValueKind::Text;
  if (code <= 59) return ValueKind::Real;
  if (code <= 79) return ValueKind::Int16;
  if (code <= 89) return ValueKind::Invalid;
  if (code <= 99) return ValueKind::Int32;
  if (code == 100 || code == 101 || code == 102) return ValueKind::Text;
  if (code == 105) return ValueKind::Handle;
  if (code <= 109) return ValueKind::Invalid;
  if (code <= 149) return ValueKind::Real;
  if (code <= 159) return ValueKind::Invalid;
  if (code <= 169) return ValueKind::Int64;
  if (code <= 179) return ValueKind::Int16;
  if (code <= 209) return ValueKind::Invalid;
  if (code <= 239) return ValueKind::Real;
  if (code <= 269) return ValueKind::Invalid;
  if (code <= 289) return ValueKind::Int16;
  if (code <= 299) return ValueKind::Bool;
  if (code <= 309) return ValueKind::Text;
  if (code <= 319) return ValueKind::Binary;
  if (code <= 369) return ValueKind::Handle;
  if (code <= 389) return ValueKind::Int16;
  if (code <= 399) return ValueKind::Handle;
  if (code <= 409) return ValueKind::Int16;
  if (code <= 419) return ValueKind::Text;
  if (code <= 429) return ValueKind::Int32;
  if (code <= 439) return ValueKind::Text;
  if (code <= 459) return ValueKind::Int32;
  if (code <= 469) return ValueKind::Real;
  if (code <= 479) return ValueKind::Text;
  if (code <= 481) return ValueKind::Handle;
  if (code == 999) return ValueKind::Text;
  if (code < 1000) return ValueKind::Invalid;
  if (code <= 1009) return ValueKind::Text;
  if (code <= 1059) return ValueKind::Real;
  if (code <= 1070) return ValueKind::Int16;
  if (code == 1071) return ValueKind::Int32;
  return ValueKind::Invalid;
}

constexpr int kCodeLimit = 1072;
constexpr auto kKinds = [] {
  std::array<ValueKind, kCodeLimit> table{};
  for (int c = 0; c < kCodeLimit; ++c) table[c] = kindOfCode(c);
  return table;
}();

// The table behind valueKind, for the splitter's own use without a call per tag.
ValueKind kindOf(int code) { return code >= 0 && code < kCodeLimit ? kKinds[code] : ValueKind::Invalid; }
}  // namespace

ValueKind valueKind(int code) { return kindOf(code); }

FileKind detectFileKind(std::string_view bytes) {
  static constexpr std::string_view kBinaryDxf("AutoCAD Binary DXF\r\n\x1a\0", 22);
  if (bytes.substr(0, kBinaryDxf.size()) == kBinaryDxf) return FileKind::BinaryDxf;
  if (bytes.size() >= 6 && bytes[0] == 'A' && bytes[1] == 'C') {
    bool digits = true;
    for (int i = 2; i < 6; ++i) digits = digits && bytes[i] >= '0' && bytes[i] <= '9';
    if (digits) return FileKind::BinaryDwg;
  }
  return FileKind::AsciiDxf;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Finds the line ends of a buffer in order, 64 bytes at a time: a bit mask of the '\n' bytes
// of a block, so a line costs a few instructions however short it is (DXF lines mostly are).
class LineEnds {
 public:
  LineEnds(const char* base, const char* end) : end_(end), block_(base) { load(); }

  // The first '\n' at or after p (p never before an earlier answer), or nullptr.
  const char* next(const char* p) {
    if (p >= block_ + kBlock) {
      block_ = p - (p - block_) % kBlock;
      if (block_ >= end_) return nullptr;
      load();
    }
    mask_ &= ~std::uint64_t{0} << (p - block_);
    while (mask_ == 0) {
      block_ += kBlock;
      if (block_ >= end_) return nullptr;
      load();
    }
    return block_ + std::countr_zero(mask_);
  }

 private:
  static constexpr std::ptrdiff_t kBlock = 64;

  void load() {
    if (end_ - block_ >= kBlock) {
      mask_ = maskOf(block_);
      return;
    }
    // The last, short block: copied so the whole-block reads stay inside the buffer.
    char tail[kBlock] = {};
    std::memcpy(tail, block_, static_cast<std::size_t>(end_ - block_));
    mask_ = maskOf(tail) & ((std::uint64_t{1} << (end_ - block_)) - 1);
  }

  static std::uint64_t maskOf(const char* p) {
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)))} << (16 * i);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < kBlock; ++i) mask |= std::uint64_t{p[i] == '\n'} << i;
    return mask;
#endif
  }

  const char* end_;
  const char* block_;
  std::uint64_t mask_ = 0;
};

// What each byte may be in a number, for the shape check below.
enum CharClass : std::uint8_t { kDigit = 1, kRealMark = 2, kSign = 4, kOther = 8 };
constexpr auto kCharClasses = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = kOther;
  for (int c = '0'; c <= '9'; ++c) table[c] = kDigit;
  table['.'] = table['e'] = table['E'] = kRealMark;
  table['+'] = table['-'] = kSign;
  return table;
}();

}  // namespace

bool looksNumeric(std::string_view v, bool integer) {
  std::size_t i = 0, n = v.size();
  while (i < n && isBlank(v[i])) ++i;
  while (n > i && isBlank(v[n - 1])) --n;
  if (i == n) return false;
  if (v[i] == '-' || v[i] == '+') ++i;
  std::uint8_t seen = 0;
  for (; i < n; ++i) seen |= kCharClasses[static_cast<unsigned char>(v[i])];
  const std::uint8_t allowed = integer ? kDigit : kDigit | kRealMark | kSign;
  return (seen & kDigit) != 0 && (seen & ~allowed) == 0;
}

namespace {

// The common shapes of looksNumeric ("12", "-0.5", "     1": no blanks after the number, the
// bytes readable 16 at a time up to `end`) checked a block at a time; the rest goes to it.
bool numericAt(const char* v, std::size_t n, const char* end, bool integer) {
#if defined(__SSE2__)
  // Integers are often written right-aligned ("     1").
  while (n > 1 && *v == ' ') ++v, --n;
  if (n == 0 || static_cast<std::size_t>(end - v) < ((n + 15) & ~std::size_t{15})) return looksNumeric({v, n}, integer);
  const __m128i belowZero = _mm_set1_epi8('0' - 1), aboveNine = _mm_set1_epi8('9' + 1);
  const unsigned signFirst = (v[0] == '-' || v[0] == '+') ? 1u : 0u;
  bool digit = false;
  for (std::size_t at = 0; at < n; at += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + at));
    __m128i digits = _mm_and_si128(_mm_cmpgt_epi8(bytes, belowZero), _mm_cmplt_epi8(bytes, aboveNine));
    unsigned good = static_cast<unsigned>(_mm_movemask_epi8(digits));
    const unsigned width = n - at >= 16 ? 0xFFFFu : (1u << (n - at)) - 1;
    digit = digit || (good & width) != 0;
    if (integer) {
      if (at == 0) good |= signFirst;
    } else {
      __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('e'))),
                                   _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('E')),
                                                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('+')))));
      good |= static_cast<unsigned>(_mm_movemask_epi8(marks));
    }
    if ((good & width) != width) return looksNumeric({v, n}, integer);
  }
  return digit;
#else
  (void)end;
  return looksNumeric({v, n}, integer);
#endif
}

// The group code of the line [p, lineEnd): blanks, an optional '-', at most six digits, blanks.
bool parseCode(const char* p, const char* lineEnd, int& code) {
  // Most files write codes right-aligned in three columns ("  0", " 10", "100").
  if (lineEnd - p == 3) {
    const unsigned a = static_cast<unsigned>(p[0] - '0'), b = static_cast<unsigned>(p[1] - '0'),
                   c = static_cast<unsigned>(p[2] - '0');
    if (c < 10 && b < 10 && (a < 10 || p[0] == ' ')) {
      code = static_cast<int>((a < 10 ? a * 100 : 0) + b * 10 + c);
      return true;
    }
    if (c < 10 && p[0] == ' ' && p[1] == ' ') {
      code = static_cast<int>(c);
      return true;
    }
  }
  while (p < lineEnd && isBlank(*p)) ++p;
  const bool negative = p < lineEnd && *p == '-';
  if (negative) ++p;
  int value = 0, digits = 0;
  for (; p < lineEnd && digits < 6; ++p, ++digits) {
    const unsigned d = static_cast<unsigned>(*p - '0');
    if (d >= 10) break;
    value = value * 10 + static_cast<int>(d);
  }
  while (p < lineEnd && isBlank(*p)) ++p;
  if (digits == 0 || p != lineEnd) return false;
  code = negative ? -value : value;
  return true;
}

bool onlyBlanks(std::string_view v) {
  for (char c : v)
    if (!isBlank(c) && c != '\n') return false;
  return true;
}

// A value as an error quotes it: its start, with control characters escaped.
std::string shown(std::string_view v) {
  constexpr std::size_t kShown = 40;
  const std::string_view start = nw::utf8Prefix(v, kShown);
  return "\"" + nw::shownInput(start) + (start.size() < v.size() ? "…\"" : "\"");
}

// The '\n' bytes of [p, end).
std::size_t countLineEnds(const char* p, const char* end) {
  std::size_t count = 0;
#if defined(__SSE2__)
  // Per-byte counters (a match is -1, so subtracting it counts one), summed before they overflow.
  const __m128i newline = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  auto sum = [&](__m128i counters) {
    const __m128i halves = _mm_sad_epu8(counters, zero);
    return static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) + static_cast<std::size_t>(_mm_extract_epi16(halves, 4));
  };
  __m128i counters = zero;
  int rounds = 0;
  for (; end - p >= 16; p += 16) {
    counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), newline));
    if (++rounds == 255) {
      count += sum(counters);
      counters = zero;
      rounds = 0;
    }
  }
  count += sum(counters);
#endif
  for (; p < end; ++p) count += *p == '\n';
  return count;
}

}  // namespace

// One piece of a file: [begin, end) starts at a group-code line (line number firstLine) and
// holds whole tags; its tags go to out, which has room for all of them.
struct TagSplit::Piece {
  const char* begin = nullptr;
  const char* end = nullptr;
  std::size_t firstLine = 1;
  RawTag* out = nullptr;
  std::size_t first = 0;  // the index of its first tag in the file
  std::size_t room = 0;
  std::size_t count = 0;
  std::size_t recordCount = 0;
  std::string error;
  std::exception_ptr failure;
  std::vector<RecordHead> heads;  // of the records that start and end in the piece
};

namespace {

void readPiece(TagSplit::Piece& piece, std::string_view bytes, std::string_view displayName) {
  const char* base = bytes.data();
  const char* end = base + bytes.size();
  const char* p = piece.begin;
  LineEnds lineEnds(piece.begin, piece.end);
  std::size_t line = piece.firstLine;
  auto fail = [&](std::size_t at, const std::string& what) {
    piece.error = std::string(displayName) + " line " + std::to_string(at) + ": " + what;
  };
  while (p < piece.end) {
    const char* eol = lineEnds.next(p);
    const char* codeEnd = eol ? eol : piece.end;
    int code = 0;
    if (!parseCode(p, codeEnd, code)) {
      if (onlyBlanks(std::string_view(p, end - p))) break;  // blank lines after the last tag
      return fail(line, "expected a group code, found " + shown(std::string_view(p, codeEnd - p)));
    }
    if (!eol || eol + 1 >= piece.end) return fail(line, "the file ends after group code " + std::to_string(code));
    const char* v = eol + 1;
    const char* veol = lineEnds.next(v);
    const char* vend = veol ? veol : piece.end;
    const char* vtrim = vend;
    if (vtrim > v && vtrim[-1] == '\r') --vtrim;
    std::string_view value(v, vtrim - v);
    switch (kindOf(code)) {
      case ValueKind::Invalid:
        return fail(line, "unknown group code " + std::to_string(code));
      case ValueKind::Real:
        if (!numericAt(value.data(), value.size(), end, false))
          return fail(line + 1, "group code " + std::to_string(code) + " needs a number, found " + shown(value));
        break;
      case ValueKind::Int16:
      case ValueKind::Int32:
      case ValueKind::Int64:
      case ValueKind::Bool:
        if (!numericAt(value.data(), value.size(), end, true))
          return fail(line + 1, "group code " + std::to_string(code) + " needs an integer, found " + shown(value));
        break;
      default:
        break;
    }
    if (value.size() > kMaxValueBytes) return fail(line + 1, "a value of " + std::to_string(value.size()) + " bytes is too long for DXF");
    piece.out[piece.count++] = RawTag{static_cast<std::uint32_t>(v - base), static_cast<std::uint16_t>(value.size()),
                                      static_cast<std::int16_t>(code)};
    piece.recordCount += code == 0 ? 1 : 0;
    line += 2;
    p = veol ? veol + 1 : piece.end;
  }
}

// The first piece is small, so that the tags of the file's start are there soon; the pieces
// after it grow to kPieceBytes. The line ends are counted on a thread for every kCountBytes:
// counting is so quick that a thread started for less costs more than it saves.
constexpr std::size_t kFirstPieceBytes = std::size_t{1} << 16;
constexpr std::size_t kPieceBytes = std::size_t{1} << 18;
constexpr std::size_t kCountBytes = std::size_t{1} << 21;
constexpr unsigned kMostThreads = 8;

// Where the pieces are roughly cut: 0, then the end of each piece before the last, then the end.
std::vector<const char*> roughCuts(std::string_view bytes) {
  const char* base = bytes.data();
  std::vector<const char*> cuts{base};
  std::size_t at = 0, size = kFirstPieceBytes;
  while (bytes.size() - at > size) {
    at += size;
    cuts.push_back(base + at);
    size = std::min(2 * size, kPieceBytes);
  }
  cuts.push_back(base + bytes.size());
  return cuts;
}

// Cuts the file into pieces at group-code lines (an even count of lines from the start), each
// with its first line number and its room in `tags`, sized here for every tag it can hold.
// The line ends before each cut are counted side by side first: only their parity and sum
// decide where a piece starts.
std::vector<TagSplit::Piece> cutIntoPieces(std::string_view bytes, TagVector& tags) {
  const char* end = bytes.data() + bytes.size();
  const std::vector<const char*> rough = roughCuts(bytes);
  std::vector<std::size_t> counted(rough.size() - 1);  // the line ends between rough cuts i and i + 1
  const std::size_t threads = pieceCount(bytes.size(), kCountBytes, kMostThreads);
  sideBySide(threads, [&](std::size_t t) {
    for (std::size_t i = t; i < counted.size(); i += threads) counted[i] = countLineEnds(rough[i], rough[i + 1]);
  });
  std::vector<TagSplit::Piece> pieces;
  // A tag takes two lines; only the file's last line may lack its line end.
  const char* begin = bytes.data();
  std::size_t lineEndsBefore = 0;  // before `begin`
  const char* cut = bytes.data();
  std::size_t lineEnds = 0;  // before `cut`
  std::size_t roughLineEnds = 0;  // before rough[i]
  for (std::size_t i = 1; i < rough.size(); ++i) {
    roughLineEnds += counted[i - 1];
    // On to the rough cut, unless the last piece's end already passed it.
    if (cut < rough[i]) {
      lineEnds = roughLineEnds;
      cut = rough[i];
    }
    // On to the start of the next line, then of the next code line.
    while (cut < end && cut > begin && cut[-1] != '\n') lineEnds += *cut++ == '\n';
    while (cut < end && lineEnds % 2 != 0) lineEnds += *cut++ == '\n';
    if (cut <= begin) continue;
    TagSplit::Piece piece;
    piece.begin = begin;
    piece.end = cut;
    piece.firstLine = lineEndsBefore + 1;
    piece.room = (lineEnds - lineEndsBefore) / 2 + (cut == end ? 1 : 0);
    pieces.push_back(std::move(piece));
    begin = cut;
    lineEndsBefore = lineEnds;
  }
  std::size_t total = 0;
  for (const TagSplit::Piece& piece : pieces) total += piece.room;
  tags.resize(total);
  std::size_t at = 0;
  for (TagSplit::Piece& piece : pieces) {
    piece.first = at;
    piece.out = tags.data() + at;
    at += piece.room;
  }
  return pieces;
}

}  // namespace

TagSplit::TagSplit(std::string_view bytes, std::string_view displayName, TagVector& tags)
    : bytes_(bytes), displayName_(displayName), tags_(tags), pieces_(cutIntoPieces(bytes, tags)),
      done_(std::make_unique<std::atomic<bool>[]>(pieces_.size())) {
  // Pieces are split by the threads in file order as each takes the next; this thread splits
  // the first (it is wanted at once) and a later one itself when it needs one that no thread
  // has taken yet.
  if (pieces_.empty()) return;
  claimed_ = 1;
  const std::size_t threads = std::min<std::size_t>(pieceCount(bytes.size(), kPieceBytes, kMostThreads), pieces_.size());
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      workers_.emplace_back([this] {
        for (std::size_t piece = claimed_++; piece < pieces_.size(); piece = claimed_++) split(piece);
      });
    } catch (const std::system_error&) {
      break;
    }
  }
  split(0);
}

TagSplit::~TagSplit() = default;

void TagSplit::split(std::size_t index) {
  Piece& piece = pieces_[index];
  // The pieces are plain text in, tags out: splitting them side by side touches nothing shared
  // but the table of kinds.
  try {
    readPiece(piece, bytes_, displayName_);
    if (piece.error.empty()) findRecordHeads(piece);
  } catch (...) {
    piece.failure = std::current_exception();
  }
  done_[index].store(true, std::memory_order_release);
  done_[index].notify_one();
}

// The heads of the records that start and end in a split piece (the last one mostly runs on
// into the next piece: the reader finds that one itself, as every record where room lacks).
void TagSplit::findRecordHeads(Piece& piece) {
  const char* text = bytes_.data();
  const RawTag* tags = piece.out;
  const std::size_t count = piece.count;
  // A piece's records are mostly of a few types: the last few met are told here, by their
  // words, without the shared table. Each is looked for first in the place its size and ends
  // choose, and it goes there when that place is free.
  struct Known {
    std::string_view type;
    TextWords words;
    bool used = false;
    RecordKind kind = kNoKind;
  };
  std::array<Known, 8> known{};
  std::size_t nextKnown = 0;
  const auto kindAt = [&](const RawTag& tag) {
    const std::string_view type(text + tag.offset, tag.length);
    const TextWords words = textWords(type);
    const auto same = [&](const Known& k) {
      return k.used && k.type.size() == type.size() && k.words == words && (type.size() <= kWordedText || k.type == type);
    };
    const std::size_t place =
        type.empty() ? 0 : (type.size() * 7 + static_cast<unsigned char>(type.front()) * 3 + static_cast<unsigned char>(type.back())) % known.size();
    if (same(known[place])) return known[place].kind;
    for (const Known& k : known)
      if (same(k)) return k.kind;
    const RecordKind kind = kindOf(type);
    known[known[place].used ? nextKnown++ % known.size() : place] = {type, words, true, kind};
    return kind;
  };
  try {
    piece.heads.reserve(piece.recordCount);
    std::size_t k = 0;
    while (k < count && tags[k].code != 0) ++k;
    while (k < count) {
      std::size_t end = k + 1;
      while (end < count && tags[end].code != 0) ++end;
      if (end == count) break;
      RecordHead head = recordHead(tags + k + 1, end - k - 1, text);
      head.begin = static_cast<std::uint32_t>(piece.first + k);
      head.end = static_cast<std::uint32_t>(piece.first + end);
      head.kind = kindAt(tags[k]);
      piece.heads.push_back(head);
      k = end;
    }
  } catch (const std::bad_alloc&) {
    piece.heads.clear();
  }
}

RecordKind TagSplit::kindOf(std::string_view type) {
  const std::lock_guard<std::mutex> lock(kindsMutex_);
  for (std::size_t kind = 0; kind < kindCount_; ++kind)
    if (kinds_[kind] == type) return static_cast<RecordKind>(kind);
  if (kindCount_ == kinds_.size()) return kNoKind;
  kinds_[kindCount_] = type;
  return static_cast<RecordKind>(kindCount_++);
}

bool TagSplit::reach(std::size_t i) {
  while (!ended_ && i >= ready_) {
    if (published_ == pieces_.size()) {
      end();
      break;
    }
    const std::size_t next = published_;
    if (!done_[next].load(std::memory_order_acquire)) {
      std::size_t unclaimed = next;
      if (claimed_.compare_exchange_strong(unclaimed, next + 1)) {
        split(next);
      } else {
        done_[next].wait(false, std::memory_order_acquire);
      }
      continue;
    }
    // A piece short of its room (blank lines at the file's end) or failed ends what can be read
    // before the whole split has ended: the tags after it may still move.
    const Piece& piece = pieces_[next];
    if (piece.failure || !piece.error.empty() || piece.count < piece.room) {
      end();
      break;
    }
    ready_ += piece.count;
    ++published_;
  }
  return i < ready_;
}

const RecordHead* TagSplit::findHead(std::size_t i) {
  // Only a published piece's tags are in their final places (and its heads are read only once
  // it is done).
  for (; headPiece_ < published_; ++headPiece_) {
    Piece& piece = pieces_[headPiece_];
    if (i < piece.first) return nullptr;
    if (i >= piece.first + piece.count) {
      head_ = headsEnd_ = nullptr;
      std::vector<RecordHead>().swap(piece.heads);
      continue;
    }
    const RecordHead* heads = piece.heads.data();
    headsEnd_ = heads + piece.heads.size();
    head_ = std::lower_bound(heads, headsEnd_, i, [](const RecordHead& head, std::size_t at) { return head.begin < at; });
    return head_ != headsEnd_ && head_->begin == i ? head_ : nullptr;
  }
  return nullptr;
}

void TagSplit::end() {
  workers_.clear();
  for (std::size_t next = published_; next < pieces_.size(); ++next)
    if (!done_[next].load(std::memory_order_acquire)) split(next);
  ended_ = true;
  // The tags of the pieces in file order; the first piece that failed tells why. What was read
  // so far stays readable until finish().
  std::size_t count = 0, inPlace = 0;
  for (Piece& piece : pieces_) {
    if (piece.failure) {
      failure_ = piece.failure;
      return;
    }
    if (!piece.error.empty()) {
      error_ = std::move(piece.error);
      return;
    }
    if (piece.out != tags_.data() + count) std::memmove(tags_.data() + count, piece.out, piece.count * sizeof(RawTag));
    else if (inPlace == static_cast<std::size_t>(&piece - pieces_.data())) ++inPlace;
    count += piece.count;
    recordCount_ += piece.recordCount;
  }
  tags_.resize(count);
  ready_ = count;
  // Every tag is now counted; the heads recordAt serves are those of the pieces not moved.
  published_ = inPlace;
  head_ = headsEnd_ = nullptr;
}

bool TagSplit::finish() {
  if (!ended_) end();
  if (failure_) {
    tags_.clear();
    std::rethrow_exception(failure_);
  }
  if (!error_.empty()) {
    tags_.clear();
    return false;
  }
  return true;
}

TagList readTags(std::string_view bytes, std::string_view displayName) {
  TagList result;
  TagSplit split(bytes, displayName, result.tags);
  if (!split.finish()) {
    result.error = split.error();
    return result;
  }
  result.recordCount = split.recordCount();
  return result;
}

void TagWriter::write(int code, std::string_view value) {
  char buf[16];
  int n = 0;
  std::string digits = std::to_string(code);
  for (std::size_t i = digits.size(); i < 3; ++i) buf[n++] = ' ';
  out_.append(buf, n);
  out_ += digits;
  out_ += '\n';
  out_ += value;
  out_ += '\n';
}

void TagWriter::writeInt(int code, long long value) { write(code, std::to_string(value)); }

void TagWriter::writeReal(int code, double value) { write(code, nw::formatDoubleShortest(value)); }

void TagWriter::writeHandle(int code, std::uint64_t handle) { write(code, handleText(handle)); }

std::string handleText(std::uint64_t handle) {
  static const char* kHex = "0123456789ABCDEF";
  if (handle == 0) return "0";
  char buf[17];
  int n = 16;
  buf[16] = 0;
  while (handle) {
    buf[--n] = kHex[handle & 15];
    handle >>= 4;
  }
  return std::string(buf + n, 16 - n);
}

namespace {
constexpr auto kHexDigits = [] {
  std::array<std::int8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = -1;
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<std::int8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<std::int8_t>(c - 'A' + 10);
  return table;
}();
}  // namespace

RecordHandles recordHandles(const RawTag* tags, std::size_t count, const char* text, bool r12DimStyle) {
  RecordHandles handles;
  bool inGroup = false, ownerSeen = false;
  for (std::size_t j = 0; j < count; ++j) {
    const int code = tags[j].code;
    if (code == 100) break;
    const std::string_view value(text + tags[j].offset, tags[j].length);
    if (code == 102) {
      inGroup = !value.empty() && value[0] == '{';
    } else if ((code == 105 || (code == 5 && !r12DimStyle)) && handles.handle == 0) {
      parseHandle(value, handles.handle);
    } else if (code == 330 && !inGroup && !ownerSeen) {
      parseHandle(value, handles.owner);
      ownerSeen = true;
    }
  }
  return handles;
}

namespace {
// Whether a tag's integer value is 1 (a flag that is set).
bool isSet(const RawTag& tag, const char* text) {
  return nw::parseInteger(std::string_view(text + tag.offset, tag.length)).value_or(0) == 1;
}
}  // namespace

bool entitiesFollow(const RawTag* tags, std::size_t count, const char* text) {
  for (std::size_t j = 0; j < count; ++j)
    if (tags[j].code == 66 && isSet(tags[j], text)) return true;
  return false;
}

RecordHead recordHead(const RawTag* tags, std::size_t count, const char* text) {
  RecordHead head;
  head.handles = recordHandles(tags, count, text);
  // One walk for both flags (entitiesFollow's and the space's).
  for (std::size_t j = 0; j < count; ++j) {
    if ((tags[j].code | 1) != 67) continue;  // neither 66 nor 67
    if (tags[j].code == 67) head.paperSpace = isSet(tags[j], text);
    else if (!head.entitiesFollow) head.entitiesFollow = isSet(tags[j], text);
  }
  return head;
}

TextWords textWords(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  TextWords words;
  if (n >= 8) {
    std::memcpy(&words.first, p, 8);
    std::memcpy(&words.last, p + n - 8, 8);
  } else if (n >= 4) {
    std::uint32_t first = 0, last = 0;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    words = {first, last};
  } else if (n > 0) {
    words.first = std::uint64_t{static_cast<unsigned char>(p[0])} | std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
                  std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
  }
  return words;
}

bool parseHandle(std::string_view text, std::uint64_t& handle) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  if (text.empty() || text.size() > 16) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    const int d = kHexDigits[static_cast<unsigned char>(c)];
    if (d < 0) return false;
    value = value << 4 | static_cast<std::uint64_t>(d);
  }
  handle = value;
  return true;
}

}  // namespace nw::dxf
