/*
 * Turns the rows of a feature table into dictionary bytes and reads such bytes back. DictWriter
 * puts out the header in its constructor, takes rows through AddRow and adds the trailer in
 * Finish; one running CRC passes through AddLine, so the order of the lines decides both
 * checksums. ReadDict checks the header step by step before it takes rows, and its result tells
 * why it stopped. Both sides use DictColumnNames, whose order is also the order of the values in a
 * DictRow.
 */
#include "qvslib/src/ftm/dictformat.h"

#include <algorithm>
#include <cstdio>

#include "kelnorlib/knmath.h"
#include "platform/win/codepage.h"

namespace {

constexpr int kHeaderLineCount = 20;  // four information lines, fifteen names, the checksum
constexpr std::string_view kPrefixes[] = {"Plotwarden V", "PlotWarden V", "Normwright V"};

std::uint32_t Crc(std::uint32_t running, std::string_view bytes) {
  return knMath_calcCRC32(running, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void AppendInt32(std::string& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Reads one line (without its line feed) from bytes at pos; false at the end of the bytes.
bool NextLine(std::string_view bytes, std::size_t& pos, std::string_view& line) {
  if (pos >= bytes.size()) return false;
  const std::size_t end = bytes.find('\n', pos);
  if (end == std::string_view::npos) {
    line = bytes.substr(pos);
    pos = bytes.size();
  } else {
    line = bytes.substr(pos, end - pos);
    pos = end + 1;
  }
  return true;
}

// The leading decimal number of text (sign allowed), 0 when there is none.
long long LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  // The bound on value ends the loop long before a long long could overflow, however many digits
  // follow; a 32-bit checksum has at most ten digits and stays below it.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < (1LL << 40); ++i) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

std::uint32_t ReadInt32(std::string_view bytes, std::size_t pos) {
  std::uint32_t value = 0;
  // Goes from the highest byte down, undoing AppendInt32. The cast keeps a byte such as 0xFF from
  // being sign-extended over the others. The caller must have checked that four bytes are there.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[pos + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

const std::array<const wchar_t*, kDictColumnCount>& DictColumnNames() {
  static const std::array<const wchar_t*, kDictColumnCount> names = {
      L"Feature",      L"Description", L"Flags",      L"Type",       L"Id",
      L"ParentId",     L"Match_Types", L"Special_Flags", L"ElmType_Info", L"Extra_Info",
      L"UserKeyin1",   L"UserKeyin2",  L"UserKeyin3", L"UserKeyin4", L"Icon_Name"};
  return names;
}

DictWriter::DictWriter(const CString& exportTime, const CString& infoText, int rowCount) {
  AddLine("Plotwarden V4 Normwright;" + std::to_string(kHeaderLineCount));
  AddLine("No description available");
  AddLine("No creation date and person available");
  AddLine(nw::toUtf8(exportTime.str()));
  AddLine(nw::toUtf8(infoText.str()));
  for (const wchar_t* name : DictColumnNames()) AddLine(nw::toUtf8(name));
  // Taken before the checksum line is written. That line and the two integers go straight into
  // bytes_, so running_ covers the text lines only and carries on over the rows for the trailer.
  headerChecksum_ = running_;
  // The cast makes the upper half of the CRC range negative: 0xFFFFFFFE is stored as "-2", and
  // ReadDict casts it back before comparing.
  bytes_ += std::to_string(static_cast<std::int32_t>(headerChecksum_)) + "\n";
  AppendInt32(bytes_, kDictColumnCount);
  // The count is a promise the caller must keep: with fewer rows added ReadDict gives Truncated,
  // with more it gives MoreThanAnnounced.
  AppendInt32(bytes_, static_cast<std::uint32_t>(rowCount));
}

void DictWriter::AddLine(std::string_view line) {
  std::string withEnd(line);
  withEnd += '\n';
  running_ = Crc(running_, withEnd);
  bytes_ += withEnd;
}

bool DictWriter::AddRow(const DictRow& row, CString* error) {
  // Every value is tested before the first is written, so a refused row leaves bytes_ and running_
  // as they were.
  for (int column = 0; column < kDictColumnCount; ++column) {
    if (DictCanHold(row[column])) continue;
    if (error) error->Format(L"The value of %s holds a line feed and cannot be stored in a dictionary file.", DictColumnNames()[column]);
    return false;
  }
  for (const CString& value : row) AddLine(nw::toUtf8(value.str()));
  return true;
}

std::string DictWriter::Finish() const {
  char trailer[16];
  std::snprintf(trailer, sizeof trailer, "%x", running_);
  return bytes_ + trailer;
}

DictReadResult ReadDict(std::string_view bytes, DictContents& contents) {
  contents = DictContents();
  std::size_t pos = 0;
  std::string_view first;
  if (!NextLine(bytes, pos, first)) return DictReadResult::NotDictionary;
  bool known = false;
  for (std::string_view prefix : kPrefixes) known = known || first.substr(0, prefix.size()) == prefix;
  if (!known) return DictReadResult::NotDictionary;
  contents.firstLine = nw::fromAnsi(first);
  // Each known prefix is 12 characters long, so the version number starts here: "Plotwarden V4"
  // gives 4.
  contents.version = static_cast<int>(LeadingNumber(first.substr(12)));
  const std::size_t semicolon = first.find(';');
  if (semicolon == std::string_view::npos) return DictReadResult::NotDictionary;
  const long long lineCount = LeadingNumber(first.substr(semicolon + 1));
  if (lineCount < 5) return DictReadResult::NotDictionary;
  std::uint32_t crc = Crc(0, std::string(first) + "\n");
  // The announced count includes the checksum line but not the first line: 20 means 19 lines read
  // here, four of information and fifteen names.
  for (long long i = 0; i + 1 < lineCount; ++i) {
    std::string_view line;
    if (!NextLine(bytes, pos, line)) return DictReadResult::NotDictionary;
    crc = Crc(crc, std::string(line) + "\n");
    contents.headerLines.push_back(nw::fromAnsi(line));
  }
  std::string_view checksumLine;
  if (!NextLine(bytes, pos, checksumLine)) return DictReadResult::NotDictionary;
  contents.headerChecksum = static_cast<std::int32_t>(LeadingNumber(checksumLine));
  if (contents.headerChecksum != 0 && static_cast<std::uint32_t>(contents.headerChecksum) != crc)
    return DictReadResult::ChecksumMismatch;
  // Tested before the column names, so an older format with another column list is reported as old
  // and not as no dictionary at all.
  if (contents.version < kDictFormatVersion) return DictReadResult::OldVersion;
  // Values are taken by the column names the header gives: a file naming other columns (another
  // program's, or a header that lost a line) would give features with empty or shifted fields.
  if (contents.headerLines.size() != 4 + DictColumnNames().size() ||
      !std::equal(DictColumnNames().begin(), DictColumnNames().end(), contents.headerLines.begin() + 4,
                  [](const wchar_t* name, const CString& line) { return line == name; }))
    return DictReadResult::NotDictionary;
  if (pos + 8 > bytes.size()) return DictReadResult::NotDictionary;
  contents.columnCount = static_cast<int>(ReadInt32(bytes, pos));
  contents.rowCount = static_cast<int>(ReadInt32(bytes, pos + 4));
  pos += 8;
  if (contents.columnCount != kDictColumnCount) return DictReadResult::NotDictionary;
  // The trailer follows the last row without a line end; it is not a value.
  const std::size_t lastLineEnd = bytes.rfind('\n');
  // The row count can itself hold a line-feed byte (10 rows give 0x0A). A last line feed found
  // before pos therefore belongs to the header, and body then ends at pos with no row lines in it.
  const std::string_view body = bytes.substr(0, lastLineEnd == std::string_view::npos || lastLineEnd < pos ? pos : lastLineEnd + 1);
  for (int r = 0; r < contents.rowCount; ++r) {
    DictRow row;
    for (int column = 0; column < kDictColumnCount; ++column) {
      std::string_view line;
      if (!NextLine(body, pos, line)) return DictReadResult::Truncated;
      row[column] = nw::fromAnsi(line);
    }
    contents.rows.push_back(row);
  }
  // Lines past the announced rows are rows the count does not cover: taking the count would read
  // the file in part as if it were whole.
  if (pos < body.size()) {
    // With 2 rows announced and 45 lines present, 30 lines are read and 15 are left over, which
    // ends here.
    contents.rows.clear();
    return DictReadResult::MoreThanAnnounced;
  }
  return DictReadResult::Ok;
}
