/*
 * Reads and writes lines of text on top of CFile, converting between wide text and the file's
 * bytes. Input comes in chunks through fill into pending_, is cut into raw lines by readRawLine
 * and decoded by readLine, which serves both ReadString forms. Because the file's own position
 * runs ahead of what the caller has taken, Read, Seek and GetPosition allow for the buffered
 * bytes. Open and Seek drop the buffers, since old bytes would no longer match the file position.
 */
#include "platform/mfc/afxstdio.h"

#include <algorithm>

#include "platform/win/codepage.h"

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) throw error;
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  pending_.clear();
  taken_ = 0;
  carry_.clear();
  if (!CFile::Open(fileName, openFlags, error)) return FALSE;
  if (!unicode()) return TRUE;
  try {
    const UINT access = openFlags & 3;
    // Runs before fill: in a new read-write file the mark leaves the position at 2, so the fill
    // that follows finds nothing and taken_ stays 0.
    if (access != modeRead && CFile::GetLength() == 0) CFile::Write("\xFF\xFE", 2);
    if (access != modeWrite && fill() && pending_.compare(0, 2, "\xFF\xFE") == 0) taken_ = 2;
  } catch (CFileException& e) {
    Abort();
    if (error) *error = e;
    return FALSE;
  }
  return TRUE;
}

void CStdioFile::WriteString(LPCTSTR text) {
  if (!text) return;
  std::wstring_view view(text);
  std::wstring translated;
  if (textMode()) {
    translated.reserve(view.size() + 16);
    for (wchar_t c : view) {
      if (c == L'\n') translated += L'\r';
      translated += c;
    }
    view = translated;
  }
  const std::string bytes = unicode() ? nw::toUtf16LeBytes(view) : nw::toUtf8(view);
  if (!bytes.empty()) CFile::Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

bool CStdioFile::fill() {
  if (taken_ > 0) {
    pending_.erase(0, taken_);
    taken_ = 0;
  }
  const std::size_t have = pending_.size();
  pending_.resize(have + kChunk);
  const UINT n = CFile::Read(pending_.data() + have, static_cast<UINT>(kChunk));
  pending_.resize(have + n);
  return n > 0;
}

std::string CStdioFile::readRawLine() {
  const std::size_t unit = unicode() ? 2 : 1;
  std::string raw;
  for (;;) {
    // Steps by whole units, so the 0A in the second byte of U+0A41 (bytes 41 0A) is not taken for
    // a line feed.
    for (std::size_t i = taken_; i + unit <= pending_.size(); i += unit) {
      if (pending_[i] == '\n' && (unit == 1 || pending_[i + 1] == '\0')) {
        raw.append(pending_, taken_, i + unit - taken_);
        taken_ = i + unit;
        return raw;
      }
    }
    // With UTF-16 and 5 bytes left, 4 go to raw and the odd one waits for fill to bring its other
    // half.
    const std::size_t whole = taken_ + (pending_.size() - taken_) / unit * unit;
    raw.append(pending_, taken_, whole - taken_);
    taken_ = whole;
    if (!fill()) {
      raw.append(pending_, taken_, std::string::npos);  // a trailing odd byte
      taken_ = pending_.size();
      return raw;
    }
  }
}

bool CStdioFile::readLine(std::wstring& line) {
  if (!carry_.empty()) {
    line.swap(carry_);
    carry_.clear();
    return true;
  }
  const std::string raw = readRawLine();
  if (raw.empty()) return false;
  if (unicode()) {
    line = nw::fromUtf16(nw::utf16FromLeBytes(raw));
  } else {
    line = nw::fromAnsi(raw);
  }
  if (textMode() && line.size() >= 2 && line.compare(line.size() - 2, 2, L"\r\n") == 0) line.erase(line.size() - 2, 1);
  return true;
}

BOOL CStdioFile::ReadString(CString& line) {
  std::wstring text;
  if (!readLine(text)) {
    line.Empty();
    return FALSE;
  }
  // An empty line arrives as "\n" and gives TRUE with an empty text, which keeps it apart from the
  // end of the file.
  if (!text.empty() && text.back() == L'\n') text.pop_back();
  line = std::move(text);
  return TRUE;
}

LPTSTR CStdioFile::ReadString(LPTSTR buffer, UINT maxChars) {
  if (!buffer || maxChars == 0) return nullptr;
  std::wstring text;
  if (maxChars == 1 || !readLine(text)) {
    buffer[0] = L'\0';
    return maxChars == 1 ? buffer : nullptr;
  }
  // With maxChars 4, "abcdef\n" gives "abc", and the next call starts from "def\n" in carry_.
  if (text.size() > maxChars - 1) {
    carry_ = text.substr(maxChars - 1);
    text.resize(maxChars - 1);
  }
  text.copy(buffer, text.size());
  buffer[text.size()] = L'\0';
  return buffer;
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  auto* out = static_cast<char*>(buffer);
  const std::size_t buffered = std::min<std::size_t>(count, pending_.size() - taken_);
  pending_.copy(out, buffered, taken_);
  taken_ += buffered;
  return static_cast<UINT>(buffered) + (buffered < count ? CFile::Read(out + buffered, count - static_cast<UINT>(buffered)) : 0);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  // Taken before the buffers are cleared, because GetPosition subtracts what they hold: file
  // position 65536 with 65000 bytes untaken is 536, so Seek(10, current) goes to 546.
  const ULONGLONG logical = GetPosition();
  pending_.clear();
  taken_ = 0;
  carry_.clear();
  if (from == current) return CFile::Seek(static_cast<LONGLONG>(logical) + offset, begin);
  return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const {
  return CFile::GetPosition() - (pending_.size() - taken_);
}
