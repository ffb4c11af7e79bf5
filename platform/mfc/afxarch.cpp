/*
 * Stores and loads binary data through a buffer over a CFile. While storing, position_ counts the
 * bytes waiting to be written; while loading, the unread bytes lie between position_ and filled_.
 * Numbers pass through put and get, and lengths and object tags are built on those, using reserved
 * values to announce a wider form. Classes and objects share one sequence of index numbers, so the
 * loading side has to register them in exactly the order the storing side numbered them. Errors
 * found here are thrown as CArchiveException.
 */
#include "platform/mfc/afxarch.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/win/codepage.h"

namespace {

// These 16-bit values open an object record: 0 is a null pointer, 0xFFFF a class described in
// full, a set top bit a class already seen, and 0x7FFF announces a 32-bit tag. Other values are
// the index of an object already seen.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Counts the terminating null of the reader's buffer, so a class name has at most 63 characters.
constexpr std::size_t kMaxClassName = 64;
constexpr std::size_t kStringChunk = 64 * 1024;
constexpr std::size_t kMostUtf16Bytes = 4;  // one character as a UTF-16 pair

}  // namespace

// A requested size below 64, even a negative one, is raised to 64. The text output relies on an
// empty buffer having room for at least one encoded character.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : file_(file), mode_(mode), buffer_(static_cast<std::size_t>(std::max(bufferSize, 64))) {
  if (file_) m_strFileName = file_->GetFilePath();
}

CArchive::~CArchive() {
  if (!closed_ && IsStoring() && !(mode_ & bNoFlushOnDelete)) {
    try {
      Flush();
    } catch (...) {
      // A destructor cannot report the failure; Close() does.
    }
  }
}

void CArchive::fail(int cause) const { throw CArchiveException(cause, m_strFileName); }

// The direction is tested first, so writing to a loading archive reports readOnly even if it is
// closed as well.
void CArchive::requireStoring() const {
  if (IsLoading()) fail(CArchiveException::readOnly);
  if (closed_ || !file_) fail(CArchiveException::genericException);
}

void CArchive::requireLoading() const {
  if (IsStoring()) fail(CArchiveException::writeOnly);
  if (closed_ || !file_) fail(CArchiveException::genericException);
}

void CArchive::Flush() {
  if (IsLoading() || closed_ || !file_) return;
  if (position_ > 0) {
    const std::size_t n = position_;
    // Reset before the write: if Write throws, the bytes are dropped and a later flush, such as
    // the destructor's, does not send them again.
    position_ = 0;
    file_->Write(buffer_.data(), static_cast<UINT>(n));
  }
}

void CArchive::Close() {
  if (closed_) return;
  Flush();
  // Set after the flush, so an exception from it leaves the archive open; once set, further calls
  // do nothing.
  closed_ = true;
}

// Drops whatever is still buffered, since the destructor does not flush a closed archive.
void CArchive::Abort() { closed_ = true; }

// Copies from the buffer and refills it whenever it runs dry, so a request may be larger than the
// buffer. The result is below count only when the file has ended; readExact turns that into an
// exception.
UINT CArchive::Read(void* buffer, UINT count) {
  requireLoading();
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    if (position_ == filled_) {
      position_ = 0;
      filled_ = file_->Read(buffer_.data(), static_cast<UINT>(buffer_.size()));
      if (filled_ == 0) break;
    }
    const std::size_t n = std::min<std::size_t>(count - done, filled_ - position_);
    std::memcpy(out + done, buffer_.data() + position_, n);
    position_ += n;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CArchive::readExact(void* buffer, std::size_t count) {
  if (Read(buffer, static_cast<UINT>(count)) != count) fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count) {
  requireStoring();
  const auto* in = static_cast<const char*>(buffer);
  // Data at least as large as the buffer goes straight to the file. Pending bytes are flushed
  // first, or they would land behind it.
  if (count >= buffer_.size()) {
    Flush();
    file_->Write(in, count);
    return;
  }
  // With a 64-byte buffer, 60 bytes waiting and 10 to add, the flush comes first. The block is
  // smaller than the buffer, so it then fits.
  if (position_ + count > buffer_.size()) Flush();
  std::memcpy(buffer_.data() + position_, in, count);
  position_ += count;
}

// Emits the lowest byte first whatever the byte order of the machine: 0x1234 in 2 bytes goes out
// as 34 12.
template <class T>
void CArchive::put(T value, int bytes) {
  unsigned char out[8];
  auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < bytes; ++i, bits >>= 8) out[i] = static_cast<unsigned char>(bits & 0xFF);
  Write(out, static_cast<UINT>(bytes));
}

template <class T>
T CArchive::get(int bytes) {
  requireLoading();
  unsigned char in[8];
  readExact(in, static_cast<std::size_t>(bytes));
  std::uint64_t bits = 0;
  // Starts from the last byte, the highest one, and shifts it up: 34 12 gives 0x12 and then
  // 0x1234.
  for (int i = bytes - 1; i >= 0; --i) bits = (bits << 8) | in[i];
  return static_cast<T>(bits);
}

CArchive& CArchive::operator<<(bool value) { put<std::uint8_t>(value ? 1 : 0, 1); return *this; }
CArchive& CArchive::operator<<(char value) { put(static_cast<std::uint8_t>(value), 1); return *this; }
CArchive& CArchive::operator<<(signed char value) { put(static_cast<std::uint8_t>(value), 1); return *this; }
CArchive& CArchive::operator<<(unsigned char value) { put(value, 1); return *this; }
CArchive& CArchive::operator<<(short value) { put(static_cast<std::uint16_t>(value), 2); return *this; }
CArchive& CArchive::operator<<(unsigned short value) { put(value, 2); return *this; }
CArchive& CArchive::operator<<(wchar_t value) { put(static_cast<std::uint16_t>(value), 2); return *this; }
CArchive& CArchive::operator<<(int value) { put(static_cast<std::uint32_t>(value), 4); return *this; }
CArchive& CArchive::operator<<(unsigned int value) { put(value, 4); return *this; }
// A long takes 8 bytes in the stream, as the matching >> expects; changing one width without the
// other would shift everything after it.
CArchive& CArchive::operator<<(long value) { put(static_cast<std::uint64_t>(value), 8); return *this; }
CArchive& CArchive::operator<<(unsigned long value) { put(value, 8); return *this; }
CArchive& CArchive::operator<<(long long value) { put(static_cast<std::uint64_t>(value), 8); return *this; }
CArchive& CArchive::operator<<(unsigned long long value) { put(value, 8); return *this; }
// The bit pattern is stored, not a converted number, so the value comes back exactly.
CArchive& CArchive::operator<<(float value) { put(std::bit_cast<std::uint32_t>(value), 4); return *this; }
CArchive& CArchive::operator<<(double value) { put(std::bit_cast<std::uint64_t>(value), 8); return *this; }

CArchive& CArchive::operator>>(bool& value) { value = get<std::uint8_t>(1) != 0; return *this; }
CArchive& CArchive::operator>>(char& value) { value = static_cast<char>(get<std::uint8_t>(1)); return *this; }
CArchive& CArchive::operator>>(signed char& value) { value = static_cast<signed char>(get<std::uint8_t>(1)); return *this; }
CArchive& CArchive::operator>>(unsigned char& value) { value = get<std::uint8_t>(1); return *this; }
CArchive& CArchive::operator>>(short& value) { value = static_cast<short>(get<std::uint16_t>(2)); return *this; }
CArchive& CArchive::operator>>(unsigned short& value) { value = get<std::uint16_t>(2); return *this; }
CArchive& CArchive::operator>>(wchar_t& value) { value = static_cast<wchar_t>(get<std::uint16_t>(2)); return *this; }
CArchive& CArchive::operator>>(int& value) { value = static_cast<int>(get<std::uint32_t>(4)); return *this; }
CArchive& CArchive::operator>>(unsigned int& value) { value = get<std::uint32_t>(4); return *this; }
CArchive& CArchive::operator>>(long& value) { value = static_cast<long>(get<std::uint64_t>(8)); return *this; }
CArchive& CArchive::operator>>(unsigned long& value) { value = get<std::uint64_t>(8); return *this; }
CArchive& CArchive::operator>>(long long& value) { value = static_cast<long long>(get<std::uint64_t>(8)); return *this; }
CArchive& CArchive::operator>>(unsigned long long& value) { value = get<std::uint64_t>(8); return *this; }
CArchive& CArchive::operator>>(float& value) { value = std::bit_cast<float>(get<std::uint32_t>(4)); return *this; }
CArchive& CArchive::operator>>(double& value) { value = std::bit_cast<double>(get<std::uint64_t>(8)); return *this; }

// Each size's largest value is the escape to the next one. 70000 is written as 0xFFFF and then 4
// bytes, and 0xFFFF itself also takes the longer form, since it would be read as the escape.
void CArchive::WriteCount(ULONGLONG count) {
  if (count < 0xFFFF) {
    put(static_cast<std::uint16_t>(count), 2);
    return;
  }
  put<std::uint16_t>(0xFFFF, 2);
  if (count < 0xFFFFFFFFu) {
    put(static_cast<std::uint32_t>(count), 4);
    return;
  }
  put<std::uint32_t>(0xFFFFFFFFu, 4);
  put(count, 8);
}

ULONGLONG CArchive::ReadCount() {
  const auto word = get<std::uint16_t>(2);
  if (word != 0xFFFF) return word;
  const auto dword = get<std::uint32_t>(4);
  if (dword != 0xFFFFFFFFu) return dword;
  return get<std::uint64_t>(8);
}

void CArchive::writeStringLength(ULONGLONG length, bool unicode) {
  // The marker 0xFF, 0xFFFE tells the reader that the length counts UTF-16 units; an ordinary
  // length follows it.
  if (unicode) {
    put<std::uint8_t>(0xFF, 1);
    put<std::uint16_t>(0xFFFE, 2);
  }
  if (length < 0xFF) {
    put(static_cast<std::uint8_t>(length), 1);
    return;
  }
  put<std::uint8_t>(0xFF, 1);
  // The limit is 0xFFFE and not 0xFFFF because that value is the Unicode marker. A length of 300
  // without the marker becomes FF 2C 01.
  if (length < 0xFFFE) {
    put(static_cast<std::uint16_t>(length), 2);
    return;
  }
  put<std::uint16_t>(0xFFFF, 2);
  if (length < 0xFFFFFFFFu) {
    put(static_cast<std::uint32_t>(length), 4);
    return;
  }
  put<std::uint32_t>(0xFFFFFFFFu, 4);
  put(length, 8);
}

ULONGLONG CArchive::readStringLength(bool& unicode) {
  unicode = false;
  auto byte = get<std::uint8_t>(1);
  if (byte < 0xFF) return byte;
  auto word = get<std::uint16_t>(2);
  // After the marker the length starts over with its one-byte form, so the same steps are
  // repeated.
  if (word == 0xFFFE) {
    unicode = true;
    byte = get<std::uint8_t>(1);
    if (byte < 0xFF) return byte;
    word = get<std::uint16_t>(2);
  }
  if (word < 0xFFFF) return word;
  const auto dword = get<std::uint32_t>(4);
  if (dword < 0xFFFFFFFFu) return dword;
  return get<std::uint64_t>(8);
}

// Reads in chunks, so a damaged length fails at the end of the data instead of allocating it.
std::string CArchive::readStringBytes(ULONGLONG length, bool unicode) {
  // Checked before the doubling below, so the byte count cannot overflow.
  if (length > (1ULL << 40)) fail(CArchiveException::endOfFile);
  const std::size_t total = static_cast<std::size_t>(length) * (unicode ? 2 : 1);
  std::string bytes;
  while (bytes.size() < total) {
    const std::size_t have = bytes.size();
    // 150000 bytes arrive as 65536, 65536 and 18928, and memory grows only as data really turns
    // up.
    const std::size_t n = std::min(kStringChunk, total - have);
    bytes.resize(have + n);
    readExact(bytes.data() + have, n);
  }
  return bytes;
}

namespace {

std::wstring wideFromArchive(const std::string& bytes, bool unicode) {
  if (!unicode) return nw::fromAnsi(bytes);
  return nw::fromUtf16(nw::utf16FromLeBytes(bytes));
}

}  // namespace

// Encoded straight into the buffer, a buffer's room at a time: a report's element lists write
// millions of short texts, and its statistics texts of megabytes would otherwise be copied whole.
CArchive& CArchive::operator<<(const CStringW& value) {
  const std::wstring_view text = value.str();
  // A short text (at most two units a character, under 0xFF units) has a one-byte length: it is
  // encoded behind its prefix at once and the length put in after, without counting it first.
  constexpr std::size_t kShortText = 0xFE / 2;
  constexpr std::size_t kPrefix = 4;  // 0xFF, 0xFFFE, the length byte
  // 127 characters make at most 254 units, which stays below the 0xFF escape of the one-byte
  // length.
  if (text.size() <= kShortText) {
    requireStoring();
    const std::size_t most = kPrefix + kMostUtf16Bytes * text.size();
    if (buffer_.size() - position_ < most) Flush();
    // Even an empty buffer can be too small: 30 characters reserve 4 + 120 bytes, more than 64.
    // Such a text takes the general path below.
    if (buffer_.size() - position_ >= most) {
      char* at = buffer_.data() + position_;
      const std::size_t bytes = nw::putUtf16Le(text, at + kPrefix);
      at[0] = '\xFF';
      at[1] = '\xFE';
      at[2] = '\xFF';
      // The length counts 2-byte units, not characters. "Hi" comes out as FF FE FF 02 48 00 69 00.
      at[3] = static_cast<char>(bytes / 2);
      position_ += kPrefix + bytes;
      return *this;
    }
  }
  // Characters outside the basic plane take two units, so the length is counted before any text is
  // written. This call also makes the check that the archive is storing.
  writeStringLength(nw::utf16Length(text), true);
  for (std::size_t at = 0; at < text.size();) {
    // Guarantees room for one character of the largest size, so take is at least 1 and the loop
    // moves on. With 10 bytes free, 2 characters are encoded in that round.
    if (buffer_.size() - position_ < kMostUtf16Bytes) Flush();
    const std::size_t take = std::min(text.size() - at, (buffer_.size() - position_) / kMostUtf16Bytes);
    position_ += nw::putUtf16Le(text.substr(at, take), buffer_.data() + position_);
    at += take;
  }
  return *this;
}

CArchive& CArchive::operator<<(const CStringA& value) {
  writeStringLength(value.str().size(), false);
  Write(value.str().data(), static_cast<UINT>(value.str().size()));
  return *this;
}

CArchive& CArchive::operator>>(CStringW& value) {
  bool unicode = false;
  const ULONGLONG length = readStringLength(unicode);
  // The stream decides the encoding, not the type of the variable, so either kind of string can be
  // loaded into either class.
  value = wideFromArchive(readStringBytes(length, unicode), unicode);
  return *this;
}

CArchive& CArchive::operator>>(CStringA& value) {
  bool unicode = false;
  const ULONGLONG length = readStringLength(unicode);
  std::string bytes = readStringBytes(length, unicode);
  value = unicode ? nw::toUtf8(wideFromArchive(bytes, true)) : std::move(bytes);
  return *this;
}

void CArchive::writeIndexTag(DWORD index, bool isClass) {
  // Index 5 is written as 0x8005 for a class and 0x0005 for an object. From 0x7FFF upward the
  // 16-bit escape is followed by 4 bytes, with the top bit marking a class.
  if (index < kBigObjectTag) {
    put(static_cast<std::uint16_t>(isClass ? (kClassTag | index) : index), 2);
    return;
  }
  put<std::uint16_t>(kBigObjectTag, 2);
  put(isClass ? (kBigClassTag | index) : index, 4);
}

void CArchive::WriteClass(const CRuntimeClass* runtimeClass) {
  requireStoring();
  if (!runtimeClass || runtimeClass->m_wSchema == 0xFFFF) fail(CArchiveException::badClass);
  // Classes and objects are known by address, so an object must stay alive while the archive is in
  // use; another one at the same address would be written as a reference to it.
  if (const auto found = storedIndex_.find(runtimeClass); found != storedIndex_.end()) {
    writeIndexTag(found->second, true);
    return;
  }
  const std::size_t nameLength = std::strlen(runtimeClass->m_lpszClassName);
  if (nameLength >= kMaxClassName) fail(CArchiveException::badClass);
  put(kNewClassTag, 2);
  // The versionable flag is a property of the program's class, so only the plain number goes into
  // the stream.
  put(static_cast<std::uint16_t>(runtimeClass->m_wSchema & ~VERSIONABLE_SCHEMA), 2);
  put(static_cast<std::uint16_t>(nameLength), 2);
  Write(runtimeClass->m_lpszClassName, static_cast<UINT>(nameLength));
  storedIndex_[runtimeClass] = nextIndex_++;
}

void CArchive::WriteObject(const CObject* object) {
  requireStoring();
  if (!object) {
    put(kNullTag, 2);
    return;
  }
  if (const auto found = storedIndex_.find(object); found != storedIndex_.end()) {
    writeIndexTag(found->second, false);
    return;
  }
  WriteClass(object->GetRuntimeClass());
  // Numbered before its contents are written, so an object that refers back to itself is stored as
  // a reference and does not recurse without end.
  storedIndex_[object] = nextIndex_++;
  const_cast<CObject*>(object)->Serialize(*this);
}

CArchive::Tag CArchive::readTag(const CRuntimeClass* requested) {
  // Slot 0 is filled with a placeholder because index 0 means null; the first class loaded gets
  // index 1.
  if (loaded_.empty()) loaded_.emplace_back();
  const auto word = get<std::uint16_t>(2);
  Tag tag;
  if (word == kNewClassTag) {
    const auto schema = get<std::uint16_t>(2);
    const auto nameLength = get<std::uint16_t>(2);
    if (nameLength == 0 || nameLength >= kMaxClassName) fail(CArchiveException::badClass);
    char name[kMaxClassName] = {};
    readExact(name, nameLength);
    const CRuntimeClass* found =
        requested && std::strcmp(requested->m_lpszClassName, name) == 0 ? requested : CRuntimeClass::FromName(name);
    if (!found || found->m_wSchema == 0xFFFF) fail(CArchiveException::badClass);
    // A class without the versionable flag must match the stored schema exactly. A versionable one
    // is accepted and can ask for the stored number while it loads.
    if (!(found->m_wSchema & VERSIONABLE_SCHEMA) && (found->m_wSchema & 0xFFFF) != schema) fail(CArchiveException::badSchema);
    loaded_.emplace_back(LoadedClass{found, schema});
    tag.runtimeClass = found;
    tag.schema = schema;
  } else {
    // Brings the short form into the long one by moving the class bit to the top: 0x8005 becomes
    // 0x80000005, so the tests below handle both alike.
    const DWORD objectTag = word == kBigObjectTag ? get<std::uint32_t>(4)
                                                  : ((static_cast<DWORD>(word & kClassTag) << 16) | (word & ~kClassTag));
    if (!(objectTag & kBigClassTag)) {
      tag.objectIndex = objectTag;
      return tag;
    }
    const DWORD index = objectTag & ~kBigClassTag;
    // The index comes from the file, so it must lie in the table and point to a class; the same
    // table also holds objects.
    if (index == 0 || index >= loaded_.size() || !std::holds_alternative<LoadedClass>(loaded_[index]))
      fail(CArchiveException::badIndex);
    tag.runtimeClass = std::get<LoadedClass>(loaded_[index]).runtimeClass;
    tag.schema = std::get<LoadedClass>(loaded_[index]).schema;
  }
  if (requested && !tag.runtimeClass->IsDerivedFrom(requested)) fail(CArchiveException::badClass);
  return tag;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema) {
  requireLoading();
  const Tag tag = readTag(requested);
  // A null or a reference to an object is not an answer when a class was asked for.
  if (!tag.runtimeClass) fail(CArchiveException::badClass);
  if (schema) *schema = tag.schema;
  return tag.runtimeClass;
}

std::shared_ptr<CObject> CArchive::ReadObject(const CRuntimeClass* requested) {
  requireLoading();
  const Tag tag = readTag(requested);
  if (!tag.runtimeClass) {
    if (tag.objectIndex == kNullTag) return nullptr;
    if (tag.objectIndex >= loaded_.size() || !std::holds_alternative<std::shared_ptr<CObject>>(loaded_[tag.objectIndex]))
      fail(CArchiveException::badIndex);
    std::shared_ptr<CObject> object = std::get<std::shared_ptr<CObject>>(loaded_[tag.objectIndex]);
    // The earlier reading may have asked for another class, so the type is checked again for this
    // request.
    if (requested && !object->IsKindOf(requested)) fail(CArchiveException::badClass);
    return object;
  }
  std::shared_ptr<CObject> object = tag.runtimeClass->CreateObject();
  if (!object) fail(CArchiveException::badClass);
  // Registered before its contents are loaded, which matches the numbering in WriteObject and lets
  // nested references find it.
  loaded_.emplace_back(object);
  // Objects load other objects inside Serialize, so the outer schema is kept and put back once the
  // inner object is done.
  const UINT outerSchema = objectSchema_;
  objectSchema_ = tag.schema;
  object->Serialize(*this);
  objectSchema_ = outerSchema;
  return object;
}

UINT CArchive::GetObjectSchema() {
  const UINT schema = objectSchema_;
  // The number can be fetched once per object; a second call gets the largest UINT.
  objectSchema_ = static_cast<UINT>(-1);
  return schema;
}
