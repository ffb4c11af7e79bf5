/*
 * Writes dictionary files with DictWriter, reads them back with ReadDict and damages copies of the
 * bytes to see which result comes out. The writer is given the number of rows in advance, takes
 * the rows through AddRow and returns the whole file from Finish. Two checksums are recomputed
 * here with zlib: one over the header, stored as a line of its own, and one at the very end of the
 * file.
 */
#include "qvslib/src/ftm/dictformat.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "kelnorlib/knmath.h"

namespace {

// Columns 6 to 8 and 11 to 13 stay empty, so a round trip also passes through gaps between filled
// columns.
DictRow FeatureRow(const CString& name, const CString& extra) {
  DictRow row;
  row[0] = name;
  row[1] = L"Door's frame — Tür";
  row[2] = L"0";
  row[3] = L"2";
  row[4] = L"12";
  row[5] = L"3";
  row[9] = extra;
  row[10] = L"active level A-DOOR;active color 3";
  row[14] = L"door.ico";
  return row;
}

}  // namespace

TEST(DictFormat, EmptyTableHoldsHeaderRowCountAndTrailer) {
  DictWriter writer(L"Mon Dec 21 22:00:00 2026", L"", 0);
  const std::string bytes = writer.Finish();
  ASSERT_EQ(bytes.rfind("Plotwarden V4 Normwright;20\nNo description available\n", 0), 0u);
  // The file ends in a lower-case hexadecimal checksum with no line break after it. Without rows
  // it equals the header checksum.
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", writer.HeaderChecksum());
  EXPECT_EQ(bytes.substr(bytes.size() - std::strlen(hex)), hex);
  // The header stores its checksum as a signed decimal, so a value from 0x80000000 up appears with
  // a minus sign. It covers the bytes before its own line, which is why the search position serves
  // as the length.
  const std::size_t checksumEnd = bytes.find(std::to_string(static_cast<std::int32_t>(writer.HeaderChecksum())) + "\n");
  ASSERT_NE(checksumEnd, std::string::npos);
  EXPECT_EQ(static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(checksumEnd))),
            writer.HeaderChecksum());

  DictContents contents;
  ASSERT_EQ(ReadDict(bytes, contents), DictReadResult::Ok);
  EXPECT_EQ(contents.version, 4);
  EXPECT_EQ(contents.rowCount, 0);
  EXPECT_EQ(contents.exportTime(), CString(L"Mon Dec 21 22:00:00 2026"));
  EXPECT_EQ(contents.headerLines.size(), 19u);
}

TEST(DictFormat, RowsRoundTripWithLongAndNonAsciiValues) {
  // 19 + 2000 + 1 = 2020 characters, far longer than the other values of the row.
  const CString longExtra = L"range:active level " + CString(L'L', 2000) + L";";
  DictRow separator;
  separator[3] = L"-5";
  separator[4] = L"13";
  separator[5] = L"0";
  DictWriter writer(L"t", L"info ü", 3);
  CString error;
  ASSERT_TRUE(writer.AddRow(FeatureRow(L"Wall's ☃", longExtra), &error));
  ASSERT_TRUE(writer.AddRow(separator, &error));
  ASSERT_TRUE(writer.AddRow(FeatureRow(L"Last", L""), &error));
  DictRow bad = FeatureRow(L"x", L"");
  // A line break inside a value makes AddRow refuse the row and name the column in the error. The
  // refused row leaves no trace: the file still reads back with the three announced rows.
  bad[10] = L"line\nbreak";
  EXPECT_FALSE(writer.AddRow(bad, &error));
  EXPECT_NE(error.Find(L"UserKeyin1"), -1);
  const std::string bytes = writer.Finish();

  DictContents contents;
  ASSERT_EQ(ReadDict(bytes, contents), DictReadResult::Ok);
  ASSERT_EQ(contents.rows.size(), 3u);
  EXPECT_EQ(contents.rows[0][0], CString(L"Wall's ☃"));
  EXPECT_EQ(contents.rows[0][9], longExtra) << "a long value keeps the later columns in place";
  EXPECT_EQ(contents.rows[0][10], CString(L"active level A-DOOR;active color 3"));
  EXPECT_EQ(contents.rows[1][0], CString());
  EXPECT_EQ(contents.rows[1][3], CString(L"-5"));
  EXPECT_EQ(contents.rows[2][0], CString(L"Last"));
  EXPECT_EQ(contents.rows[2][14], CString(L"door.ico"));
  EXPECT_EQ(contents.infoText(), CString(L"info ü"));

  char hex[16];
  // Rebuilds the bytes under the final checksum: the header up to the last column name, then the
  // rest from 8 bytes after the checksum line. The checksum line itself and those 8 bytes are left
  // out. The 10 is the length of "Icon_Name" with its line break.
  const std::string upToTrailer = bytes.substr(0, bytes.rfind('\n') + 1);
  const std::size_t checksumLine = upToTrailer.find('\n', upToTrailer.find("Icon_Name\n") + 10);
  const std::string covered = upToTrailer.substr(0, upToTrailer.find("Icon_Name\n") + 10) +
                              upToTrailer.substr(checksumLine + 1 + 8);
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(::crc32(0, reinterpret_cast<const Bytef*>(covered.data()), static_cast<uInt>(covered.size()))));
  EXPECT_EQ(bytes.substr(upToTrailer.size()), hex);
}

TEST(DictFormat, HeaderChecksAndDamage) {
  // Two rows are announced and one is added, so even the undamaged bytes read as Truncated. That
  // is the result to expect below wherever a change goes unnoticed.
  DictWriter writer(L"t", L"", 2);
  writer.AddRow(FeatureRow(L"One", L""), nullptr);
  const std::string bytes = writer.Finish();
  DictContents contents;
  EXPECT_EQ(ReadDict(bytes, contents), DictReadResult::Truncated);
  EXPECT_EQ(contents.rows.size(), 1u);

  std::string renamed = bytes;
  // The replacement has the same 12 characters in length, so the version digit and what follows
  // stay in place.
  renamed.replace(0, 12, "Normwright V");
  EXPECT_EQ(ReadDict(renamed, contents), DictReadResult::ChecksumMismatch) << "the first line is checksummed";
  std::string lower = bytes;
  lower.replace(0, 12, "plotwarden v");
  EXPECT_EQ(ReadDict(lower, contents), DictReadResult::NotDictionary);

  std::string column = bytes;
  column.replace(column.find("Extra_Info"), 1, "e");
  EXPECT_EQ(ReadDict(column, contents), DictReadResult::ChecksumMismatch);
  // Rows lie outside the header checksum, so a changed row name gives the same result as the
  // untouched bytes.
  std::string row = bytes;
  row.replace(row.find("One"), 1, "X");
  EXPECT_EQ(ReadDict(row, contents), DictReadResult::Truncated);

  std::string unchecked = bytes;
  unchecked.replace(unchecked.find("No description"), 2, "no");  // an information line, checksummed
  // Putting 0 in place of the stored checksum lets the header edits further down reach the checks
  // that come after the checksum.
  const std::string stored = std::to_string(static_cast<std::int32_t>(writer.HeaderChecksum())) + "\n";
  unchecked.replace(unchecked.find(stored), stored.size(), "0\n");
  EXPECT_EQ(ReadDict(unchecked, contents), DictReadResult::Truncated) << "a stored 0 is not checked";

  std::string old = unchecked;
  old.replace(0, 13, "PlotWarden V3");
  EXPECT_EQ(ReadDict(old, contents), DictReadResult::OldVersion);
  EXPECT_EQ(ReadDict("", contents), DictReadResult::NotDictionary);
  EXPECT_EQ(ReadDict(bytes.substr(0, 200), contents), DictReadResult::NotDictionary);

  std::string foreign = unchecked;
  foreign.replace(foreign.find("\nFeature\n"), 9, "\nName\n");
  EXPECT_EQ(ReadDict(foreign, contents), DictReadResult::NotDictionary) << "columns of another name";
  std::string unnamed = unchecked;
  // Removes the 15 column names and lowers the announced number of header lines from 20 to 5, so
  // that the count still agrees with the text.
  unnamed.erase(unnamed.find("\nFeature\n") + 1, unnamed.find("Icon_Name\n") + 10 - unnamed.find("\nFeature\n") - 1);
  unnamed.replace(unnamed.find(";20\n"), 4, ";5\n");
  EXPECT_EQ(ReadDict(unnamed, contents), DictReadResult::NotDictionary) << "no column names";

  DictWriter one(L"t", L"", 1);
  one.AddRow(FeatureRow(L"One", L""), nullptr);
  // AddRow does not hold the caller to the announced number; the reader reports the surplus and
  // hands over no rows, while a truncated file keeps those already read.
  one.AddRow(FeatureRow(L"Two", L""), nullptr);
  EXPECT_EQ(ReadDict(one.Finish(), contents), DictReadResult::MoreThanAnnounced);
  EXPECT_TRUE(contents.rows.empty());
}

TEST(DictFormat, Crc32MatchesZlib) {
  // The well-known check value of CRC-32 for the nine digits.
  EXPECT_EQ(knMath_calcCRC32(0, "123456789", 9), 0xCBF43926u);
}
