// The bytes of a dictionary file (".DICT", format version 4): one feature table as text.
//
// Layout: the first line "Plotwarden V4 Normwright;20", four information lines, the fifteen
// column names, the header checksum (CRC-32 of those lines, signed decimal), the column count and
// the row count as 32-bit little-endian integers, fifteen lines per row, and a trailer: the CRC-32
// of every line but the checksum line, in lower-case hexadecimal. Lines end with one line feed;
// texts are UTF-8 (read with the Windows-1252 fallback).
//
// Values are written and read as whole lines whatever their length, so a long value (Extra_Info
// reaches 2047 characters) never shifts the later columns. A value holding a line feed cannot be
// stored: AddRow refuses the row and says why.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/afxstr.h"

inline constexpr int kDictColumnCount = 15;
inline constexpr int kDictFeatureColumn = 0;  // the feature's name
inline constexpr int kDictFormatVersion = 4;
using DictRow = std::array<CString, kDictColumnCount>;

// Whether a dictionary file can hold the value: a line feed would end it early.
inline bool DictCanHold(const CString& value) { return value.Find(L'\n') < 0; }

// Feature, Description, Flags, Type, Id, ParentId, Match_Types, Special_Flags, ElmType_Info,
// Extra_Info, UserKeyin1 … UserKeyin4, Icon_Name.
const std::array<const wchar_t*, kDictColumnCount>& DictColumnNames();

// Builds a version-4 file in memory; the caller writes the bytes (atomically) when done.
class DictWriter {
 public:
  // exportTime is the third information line, infoText the fourth; rowCount is announced.
  DictWriter(const CString& exportTime, const CString& infoText, int rowCount);
  // Appends one row; false with *error set (and nothing written) when a value holds a line feed.
  bool AddRow(const DictRow& row, CString* error);
  std::uint32_t HeaderChecksum() const { return headerChecksum_; }
  // The whole file: what was written and the trailer.
  std::string Finish() const;

 private:
  void AddLine(std::string_view line);
  std::string bytes_;
  std::uint32_t headerChecksum_ = 0;
  std::uint32_t running_ = 0;
};

struct DictContents {
  CString firstLine;
  int version = 0;
  std::vector<CString> headerLines;  // the information lines, then the column names
  std::int32_t headerChecksum = 0;
  int columnCount = 0;
  int rowCount = 0;                  // as announced
  std::vector<DictRow> rows;         // the complete rows
  CString exportTime() const { return headerLines.size() > 2 ? headerLines[2] : CString(); }
  CString infoText() const { return headerLines.size() > 3 ? headerLines[3] : CString(); }
};

enum class DictReadResult {
  Ok,
  NotDictionary,     // wrong first line, a header cut short or naming other columns
  ChecksumMismatch,  // a stored non-zero header checksum does not match
  OldVersion,        // format version below 4
  Truncated,         // the file ends inside a row; the complete rows are kept
  MoreThanAnnounced, // lines follow the announced rows; no row is kept
};

// Reads a whole file. The header checksum is checked unless stored as 0; the trailer is not.
DictReadResult ReadDict(std::string_view bytes, DictContents& contents);
