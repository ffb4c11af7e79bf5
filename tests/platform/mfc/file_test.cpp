/*
 * Checks file access against real files in a temporary directory that each test makes for itself.
 * Contents are written through CFile or CStdioFile and read back with a separate helper, or the
 * reverse, so an error shared by the reading and writing sides can't hide. Inner blocks end a
 * writer's life before its file is examined. The tests cover exact bytes, causes of failure,
 * sharing between two open handles, an injected write fault, and the text, binary and UTF-16 line
 * modes.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/mfc/afxstdio.h"
#include "platform/win/filewrite.h"
#include "tests/support/testenv.h"

namespace {

std::wstring wide(const std::filesystem::path& p) { return p.wstring(); }

// Tries an open and returns its cause, with none meaning success. The file is local, so a
// successful open is closed again on return and holds no share mode afterwards.
int openCause(const std::filesystem::path& path, UINT flags) {
  CFile file;
  CFileException error;
  if (file.Open(wide(path).c_str(), flags, &error)) return CFileException::none;
  return error.m_cause;
}

TEST(CFile, BinaryDataIsByteExact) {
  nwtest::TempDir dir;
  // The length is given because the data contains a zero byte, at which the plain constructor
  // would stop. The carriage return, line feeds, 0x1A and 0xFF are bytes that a text mode could
  // alter.
  const std::string data("a\r\nb\n\0\x1A\xFF", 8);
  {
    CFile out(wide(dir / "b.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
    out.Write(data.data(), static_cast<UINT>(data.size()));
    EXPECT_EQ(out.GetLength(), data.size());
    out.Close();
  }
  EXPECT_EQ(nwtest::readText(dir / "b.bin"), data);
  {
    CFile in(wide(dir / "b.bin").c_str(), CFile::modeRead);
    char buffer[16] = {};
    EXPECT_EQ(in.Read(buffer, 3), 3u);
    EXPECT_EQ(in.GetPosition(), 3u);
    // Two bytes before the end of eight is position 6. The next read asks for 16 bytes and gets
    // the 2 that are left, and the one after returns 0 without throwing.
    EXPECT_EQ(in.Seek(-2, CFile::end), 6u);
    EXPECT_EQ(in.Read(buffer, 16), 2u);
    EXPECT_EQ(std::string(buffer, 2), data.substr(6));
    EXPECT_EQ(in.Read(buffer, 16), 0u);
    in.SeekToBegin();
    EXPECT_EQ(in.Read(buffer, 16), data.size());
    EXPECT_EQ(in.GetFileName(), L"b.bin");
  }
  // Without modeCreate a write-only open keeps the content and writes at the end.
  {
    CFile more(wide(dir / "b.bin").c_str(), CFile::modeWrite | CFile::shareDenyNone);
    more.Write("+", 1);
  }
  EXPECT_EQ(nwtest::readText(dir / "b.bin"), data + "+");
  // A read-only create empties the file.
  {
    CFile empty(wide(dir / "b.bin").c_str(), CFile::modeCreate | CFile::modeRead);
    EXPECT_EQ(empty.GetLength(), 0u);
  }
}

TEST(CFile, OpenFailuresNameTheCause) {
  nwtest::TempDir dir;
  EXPECT_EQ(openCause(dir / "missing.bin", CFile::modeRead), CFileException::fileNotFound);
  // Creating a file does not create its directory, so a missing parent is reported as a bad path
  // and not as a missing file.
  EXPECT_EQ(openCause(dir / "no" / "x.bin", CFile::modeCreate | CFile::modeWrite), CFileException::badPath);
  EXPECT_EQ(openCause(dir.path(), CFile::modeRead), CFileException::accessDenied);
  try {
    CFile file(wide(dir / "missing.bin").c_str(), CFile::modeRead);
    // Without this line the test would pass silently if the constructor did not throw.
    ADD_FAILURE() << "opened a missing file";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_NE(std::string(e.what()).find("missing.bin"), std::string::npos) << e.what();
    // Room for 12 characters including the terminator, so the longer message is cut to 11.
    wchar_t message[12];
    EXPECT_TRUE(e.GetErrorMessage(message, 12));
    EXPECT_EQ(std::wcslen(message), 11u);
  }
}

TEST(CFile, FindsFilesWhateverTheCaseAndSeparators) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "Data.BIN", "xyz");
  // The file on disk is Data.BIN. The name asked for differs in case and joins the directory with
  // a backslash, so both must be resolved.
  const std::wstring windowsName = wide(dir.path()) + L"\\data.bin";
  CFile in(windowsName.c_str(), CFile::modeRead);
  char buffer[4] = {};
  EXPECT_EQ(in.Read(buffer, 4), 3u);
}

TEST(CFile, ShareModesHoldAsOnWindows) {
  nwtest::TempDir dir;
  const auto path = dir / "s.bin";
  nwtest::writeText(path, "old");
  // One sharing case: holder is already open when opener is tried, and opens tells whether the
  // second open succeeds.
  struct Case {
    UINT holder;
    UINT opener;
    bool opens;
  };
  // Sharing is checked both ways. The opener's access must be allowed by the holder, and the
  // holder's access by the opener: a reader with shareDenyWrite is refused while a writer is open,
  // even though that writer denies nothing.
  const Case cases[] = {
      {CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
      {CFile::modeRead, CFile::modeRead | CFile::shareDenyNone, false},  // shareCompat is exclusive
      {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone, true},
      {CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, false},
      {CFile::modeRead | CFile::shareDenyWrite, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone, false},
      {CFile::modeRead | CFile::shareDenyNone, CFile::modeWrite | CFile::shareDenyNone, true},
      {CFile::modeWrite | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyWrite, false},
      {CFile::modeWrite | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone, false},
      {CFile::modeWrite | CFile::shareDenyRead, CFile::modeWrite | CFile::shareDenyNone, true},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so its share mode is gone before the next case opens the
    // same path.
    CFile holder(wide(path).c_str(), c.holder);
    EXPECT_EQ(openCause(path, c.opener) == CFileException::none, c.opens) << std::hex << c.holder << " " << c.opener;
    EXPECT_EQ(nwtest::readText(path).substr(0, 3), "old");  // a refused create truncates nothing
  }
  EXPECT_EQ(openCause(path, CFile::modeRead), CFileException::none);  // released with the holder
  EXPECT_EQ(openCause(path, CFile::modeRead | CFile::shareExclusive), CFileException::none);
}

TEST(CFile, WriteFaultsBecomeFileExceptions) {
  nwtest::TempDir dir;
  CFile out(wide(dir / "f.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
  // Armed after the open, so the fault strikes the data write and not the creation of the file.
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  try {
    out.Write("x", 1);
    ADD_FAILURE() << "the fault was not reported";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
    // The general cause is derived from the system error, and the raw errno value is kept beside
    // it.
    EXPECT_EQ(e.m_lOsError, ENOSPC);
  }
  // The fault setting is shared by the whole process. It is cleared while out is still open, so
  // neither closing the file nor a later test runs into it.
  nw::WriteFaults::reset();
}

TEST(CStdioFile, TextModeWritesCrLfAndReadsEitherLineEnd) {
  nwtest::TempDir dir;
  {
    CStdioFile out(wide(dir / "t.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    out.WriteString(L"one\ntwo\r\n");
    out.WriteString(L"caf\u00e9");
  }
  // Each line feed gains a carriage return whatever stands before it, so the "\r\n" after "two"
  // turns into "\r\r\n".
  EXPECT_EQ(nwtest::readText(dir / "t.txt"), "one\r\ntwo\r\r\ncaf\xc3\xa9");
  // Mixes both line ends, a lone carriage return that must stay inside its line, an empty line,
  // and a last line with no line end and a byte that is not valid UTF-8.
  nwtest::writeText(dir / "mixed.txt", "a\r\nb\nc\rd\n\r\nlast caf\xe9");
  CStdioFile in(wide(dir / "mixed.txt").c_str(), CFile::modeRead);
  std::vector<std::wstring> lines;
  for (CString line; in.ReadString(line);) lines.push_back(line.str());
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"a", L"b", L"c\rd", L"", L"last caf\u00e9"}));
  in.SeekToBegin();
  wchar_t buffer[3];
  // A size of 3 leaves room for two characters and the terminator. Unlike the CString form, this
  // one keeps the line feed in the result.
  ASSERT_NE(in.ReadString(buffer, 3), nullptr);
  EXPECT_STREQ(buffer, L"a\n");
  // With room for only one character the line is split: "b" comes now, and its line feed is left
  // for the next call.
  ASSERT_NE(in.ReadString(buffer, 2), nullptr);
  EXPECT_STREQ(buffer, L"b");
  ASSERT_NE(in.ReadString(buffer, 3), nullptr);
  EXPECT_STREQ(buffer, L"\n");
}

TEST(CStdioFile, BinaryModeKeepsCarriageReturns) {
  nwtest::TempDir dir;
  {
    CStdioFile out(wide(dir / "b.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    out.WriteString(L"x\ny\r\n");
  }
  EXPECT_EQ(nwtest::readText(dir / "b.txt"), "x\ny\r\n");
  CStdioFile in(wide(dir / "b.txt").c_str(), CFile::modeRead | CFile::typeBinary);
  CString line;
  ASSERT_TRUE(in.ReadString(line));
  ASSERT_TRUE(in.ReadString(line));
  // Only the line feed is taken off in binary mode, so the carriage return stays in the text.
  EXPECT_EQ(line, L"y\r");
  EXPECT_FALSE(in.ReadString(line));
}

TEST(CStdioFile, UnicodeFilesAreUtf16WithAByteOrderMark) {
  nwtest::TempDir dir;
  const auto path = dir / "u.txt";
  {
    CStdioFile out(wide(path).c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeUnicode);
    out.WriteString(L"A\u20ac\n\U0001F600");
  }
  // The literal is split after \xFE because the A would otherwise be read as another hex digit.
  // The 14 bytes are the mark FF FE and six 16-bit units, low byte first: the line end takes two
  // units, and U+1F600 takes the pair D83D DE00.
  EXPECT_EQ(nwtest::readText(path), std::string("\xFF\xFE" "A\0\xAC\x20\r\0\n\0\x3D\xD8\x00\xDE", 14));
  CStdioFile in(wide(path).c_str(), CFile::modeRead | CFile::typeUnicode);
  CString line;
  ASSERT_TRUE(in.ReadString(line));
  // Neither the byte order mark nor the carriage return appears in the line read back.
  EXPECT_EQ(line, L"A\u20ac");
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line, L"\U0001F600");
  EXPECT_FALSE(in.ReadString(line));
}

}  // namespace
