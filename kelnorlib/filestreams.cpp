// C-style file streams over in-memory file bytes, written back atomically.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kelnorlib/knwinapi.h"
#include "kelnorlib/libtext.h"
#include "platform/win/filewrite.h"

namespace kn {
namespace {

constexpr int kFailure = 0x8000;

class Stream {
 public:
  bool open(const std::filesystem::path& path, const std::string& mode, bool wide) {
    path_ = path;
    wide_ = wide;
    bool update = mode.find('+') != std::string::npos;
    text_ = mode.find('b') == std::string::npos;
    readable_ = mode.find('r') != std::string::npos || update;
    writable_ = mode.find('w') != std::string::npos || mode.find('a') != std::string::npos || update;
    append_ = mode.find('a') != std::string::npos;
    bool truncate = mode.find('w') != std::string::npos;
    if (!readable_ && !writable_) return false;
    std::error_code ec;
    bool exists = std::filesystem::is_regular_file(path, ec);
    if (mode.find('r') != std::string::npos && !exists) return false;
    if (exists && !truncate) {
      if (!nw::readFile(path, bytes_)) return false;
    }
    if (!exists || truncate) {
      dirty_ = true;
      if (!flush()) return false;
    }
    position_ = append_ ? bytes_.size() : 0;
    return true;
  }

  bool good() const { return !eof_ && !fail_; }
  bool atEnd() const { return eof_; }

  // One byte, or -1 at the end (which sets the end state).
  int getByte() {
    if (!good() || !readable_) return -1;
    if (position_ >= bytes_.size()) {
      eof_ = true;
      return -1;
    }
    return static_cast<unsigned char>(bytes_[position_++]);
  }

  // One character after text-mode translation (CR LF reads as LF).
  int getChar() {
    int c = getByte();
    if (c == '\r' && text_ && position_ < bytes_.size() && bytes_[position_] == '\n') c = getByte();
    return c;
  }

  // One wide character decoded from UTF-8 (other bytes read as Windows-1252).
  long getWideChar() {
    int first = getChar();
    if (first < 0) return -1;
    std::size_t extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    std::string sequence(1, static_cast<char>(first));
    for (std::size_t i = 0; i < extra && position_ < bytes_.size(); ++i) sequence += bytes_[position_++];
    std::wstring decoded = nw::fromAnsi(sequence);
    if (decoded.size() > 1) position_ -= sequence.size() - 1;
    return decoded.empty() ? -1 : static_cast<long>(decoded[0]);
  }

  // Up to max characters of a line; the line break is consumed and not stored.
  template <class C>
  std::size_t readLine(std::basic_string<C>& line, std::size_t max, bool& sawBreak) {
    line.clear();
    sawBreak = false;
    std::size_t extracted = 0;
    while (line.size() < max) {
      long c = sizeof(C) == 1 ? getChar() : getWideChar();
      if (c < 0) break;
      ++extracted;
      if (c == '\n') {
        sawBreak = true;
        return extracted;
      }
      line += static_cast<C>(c);
    }
    return extracted;
  }

  std::size_t readBytes(char* out, std::size_t n) {
    if (!good() || !readable_) return 0;
    std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    std::size_t got = std::min(n, available);
    std::memcpy(out, bytes_.data() + position_, got);
    position_ += got;
    if (got < n) eof_ = true;
    return got;
  }

  // Writes text (text mode turns LF into CR LF) and gives how far the position moved.
  std::size_t write(std::string_view data, bool translate) {
    if (!writable_ || fail_) {
      fail_ = true;
      return 0;
    }
    std::string out;
    if (translate && text_) {
      for (char c : data) {
        if (c == '\n') out += '\r';
        out += c;
      }
    } else {
      out.assign(data);
    }
    if (append_) position_ = bytes_.size();
    if (position_ > bytes_.size()) bytes_.resize(position_, '\0');
    bytes_.replace(position_, std::min(out.size(), bytes_.size() - position_), out);
    position_ += out.size();
    dirty_ = true;
    return out.size();
  }

  void seek(long long offset, int origin) {
    long long base = origin == 0 ? 0 : origin == 1 ? static_cast<long long>(position_) : static_cast<long long>(bytes_.size());
    if (origin < 0 || origin > 2) return;
    position_ = static_cast<std::size_t>(std::max(0LL, base + offset));
    eof_ = false;
  }

  std::size_t tell() const { return position_; }

  bool flush() {
    if (!dirty_) return true;
    if (!nw::writeFileAtomic(path_, bytes_)) {
      fail_ = true;
      return false;
    }
    dirty_ = false;
    return true;
  }

  bool isWide() const { return wide_; }
  void setFailed() { fail_ = true; }

 private:
  std::filesystem::path path_;
  std::string bytes_;
  std::size_t position_ = 0;
  bool text_ = true, readable_ = false, writable_ = false, append_ = false, wide_ = false;
  bool eof_ = false, fail_ = false, dirty_ = false;
};

Stream* asStream(void* handle) { return static_cast<Stream*>(handle); }

int openStream(void** handle, const std::filesystem::path& path, const std::string& mode, bool wide) {
  auto stream = std::make_unique<Stream>();
  if (!stream->open(path, mode, wide)) return kFailure;
  *handle = stream.release();
  return 0;
}

int closeStream(void** handle) {
  if (handle == nullptr || *handle == nullptr) return 0;
  std::unique_ptr<Stream> stream(asStream(*handle));
  stream->flush();
  *handle = nullptr;
  return 0;
}

template <class C>
C* readLineInto(C* buffer, int size, void* handle, int keepLineEnd, int reserve) {
  Stream* stream = asStream(handle);
  if (stream == nullptr || buffer == nullptr) return buffer;
  if (size - reserve < 0) return nullptr;
  std::basic_string<C> line;
  bool sawBreak = false;
  std::size_t extracted = stream->readLine(line, static_cast<std::size_t>(size - reserve), sawBreak);
  if (extracted == 0) return nullptr;
  if (!sawBreak && line.size() == static_cast<std::size_t>(size - reserve) && reserve == 2) stream->setFailed();
  if (keepLineEnd && sawBreak) line += C('\n');
  std::copy(line.begin(), line.end(), buffer);
  buffer[line.size()] = 0;
  return buffer;
}

int formatInto(void* handle, const char* format, va_list args) {
  Stream* stream = asStream(handle);
  if (stream == nullptr || format == nullptr) return 0;
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) return kFailure;
  std::vector<char> text(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  stream->write(std::string_view(text.data(), static_cast<std::size_t>(n)), true);
  return 0;
}

}  // namespace
}  // namespace kn

using namespace kn;

extern "C" {

int knWinAPI_fopen(void** handle, const char* path, const char* mode) {
  if (handle == nullptr || path == nullptr || mode == nullptr) return kFailure;
  return openStream(handle, std::filesystem::path(path), mode, false);
}

int knWinAPI_wfopen(void** handle, const wchar_t* path, const wchar_t* mode) {
  if (handle == nullptr || path == nullptr || mode == nullptr) return kFailure;
  return openStream(handle, std::filesystem::path(narrow(path)), narrow(mode), true);
}

int knWinAPI_fclose(void** handle) { return closeStream(handle); }
int knWinAPI_wfclose(void** handle) { return closeStream(handle); }

int knWinAPI_fgetc(void* handle) {
  Stream* stream = asStream(handle);
  return stream ? stream->getChar() : 0;
}

int knWinAPI_fgetwc(void* handle) {
  Stream* stream = asStream(handle);
  return stream ? static_cast<int>(stream->getWideChar()) : 0;
}

char* knWinAPI_fgets(char* buffer, int size, void* handle) { return readLineInto(buffer, size, handle, 0, 1); }

char* knWinAPI_readString(char* buffer, int size, void* handle, int keepLineEnd) {
  return readLineInto(buffer, size, handle, keepLineEnd, 2);
}

wchar_t* knWinAPI_readWString(wchar_t* buffer, int size, void* handle, int keepLineEnd) {
  return readLineInto(buffer, size, handle, keepLineEnd, 2);
}

size_t knWinAPI_fread(void* buffer, size_t size, size_t count, void* handle) {
  Stream* stream = asStream(handle);
  if (stream == nullptr || buffer == nullptr) return 0;
  return stream->readBytes(static_cast<char*>(buffer), size * count);
}

size_t knWinAPI_fwrite(const void* data, size_t size, size_t count, void* handle) {
  Stream* stream = asStream(handle);
  if (stream == nullptr || data == nullptr) return 0;
  return stream->write(std::string_view(static_cast<const char*>(data), size * count), false);
}

int knWinAPI_writeString(const char* text, void* handle, int addLineEnd) {
  Stream* stream = asStream(handle);
  if (stream == nullptr || text == nullptr) return 0;
  std::string line(text);
  if (addLineEnd && !(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)) line += '\n';
  return static_cast<int>(stream->write(line, true));
}

int knWinAPI_writeWString(const wchar_t* text, void* handle, int addLineEnd) {
  Stream* stream = asStream(handle);
  if (stream == nullptr || text == nullptr) return 0;
  std::wstring line(text);
  if (addLineEnd && !(line.size() >= 2 && line.compare(line.size() - 2, 2, L"\r\n") == 0)) line += L"\r\n";
  return static_cast<int>(stream->write(narrow(line), false));
}

int knWinAPI_fprintfn(void* handle, int, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int rc = formatInto(handle, format, args);
  va_end(args);
  return rc;
}

int knWinAPI_vfprintfn(void* handle, int, const char* format, va_list args) { return formatInto(handle, format, args); }

int knWinAPI_wvfprintfn(void* handle, int, const wchar_t* format, va_list args) {
  Stream* stream = asStream(handle);
  if (stream == nullptr || format == nullptr) return 0;
  std::vector<wchar_t> text(4096);
  for (;;) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vswprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    if (n >= 0) {
      stream->write(narrow(std::wstring_view(text.data(), static_cast<std::size_t>(n))), true);
      return 0;
    }
    if (text.size() >= (1u << 24)) return kFailure;
    text.resize(text.size() * 4);
  }
}

int knWinAPI_fseek(void* handle, int32_t offset, int origin) {
  if (Stream* stream = asStream(handle)) stream->seek(offset, origin);
  return 0;
}

int32_t knWinAPI_ftell(void* handle) {
  Stream* stream = asStream(handle);
  return stream ? static_cast<int32_t>(std::min<std::size_t>(stream->tell(), INT32_MAX)) : 0;
}

int knWinAPI_feof(void* handle) {
  Stream* stream = asStream(handle);
  return stream && stream->atEnd() ? 1 : 0;
}

int knWinAPI_fflush(void* handle) {
  if (Stream* stream = asStream(handle)) stream->flush();
  return 0;
}

}  // extern "C"
