// File streams, system services, launch, accounts, mail, Jet data sources, lists, regular
// expressions and DGN properties.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kelnorlib/knlist.h"
#include "kelnorlib/knregex.h"
#include "kelnorlib/knsystem.h"
#include "kelnorlib/knwinapi.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/ui/scripteddriver.h"
#include "platform/ui/uidriver.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// Exercises the services around the library's core on real files in temporary folders, then reads
// back what was written or returned. Helpers further down assemble a small compound file in
// memory, byte by byte, so that the DGN property reader has known input: property values are
// packed into sections, sections into streams, and streams into the container. Several tests
// depend on the order of their calls, because one stream variable, output buffer or database
// connection serves successive steps. The mail and data source tests also write to the settings
// store.
TEST(FileStreams, ModesLineEndsAndEnd) {
  nwtest::TempDir dir;
  std::string path = (dir.path() / "a.txt").string();
  void* stream = nullptr;
  ASSERT_EQ(knWinAPI_fopen(&stream, path.c_str(), "w"), 0);
  // The last argument 1 adds a line end, which text mode stores as two bytes, so "abc" counts as
  // 5. With 0 the text is written alone and counts as 4.
  EXPECT_EQ(knWinAPI_writeString("abc", stream, 1), 5);
  EXPECT_EQ(knWinAPI_writeString("last", stream, 0), 4);
  // Closing takes the variable's address and sets it to null, so a second close finds nothing to
  // do and still returns 0.
  EXPECT_EQ(knWinAPI_fclose(&stream), 0);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(knWinAPI_fclose(&stream), 0);
  EXPECT_EQ(nwtest::readText(path), "abc\r\nlast");

  ASSERT_EQ(knWinAPI_fopen(&stream, path.c_str(), "r"), 0);
  char line[64];
  // Reading in text mode folds the stored CR LF into one "\n", which stays in the line. The last
  // line has no line end and comes back without one.
  ASSERT_NE(knWinAPI_readString(line, 64, stream, 1), nullptr);
  EXPECT_STREQ(line, "abc\n");
  ASSERT_NE(knWinAPI_readString(line, 64, stream, 1), nullptr);
  EXPECT_STREQ(line, "last");
  EXPECT_EQ(knWinAPI_fgetc(stream), -1);
  EXPECT_EQ(knWinAPI_feof(stream), 1);
  char block[8];
  EXPECT_EQ(knWinAPI_fread(block, 1, 8, stream), 0u);
  knWinAPI_fclose(&stream);

  // "rb+" is an update mode: it reads and writes without truncating.
  ASSERT_EQ(knWinAPI_fopen(&stream, path.c_str(), "rb+"), 0);
  EXPECT_EQ(knWinAPI_fwrite("X", 1, 1, stream), 1u);
  knWinAPI_fclose(&stream);
  EXPECT_EQ(nwtest::readText(path), "Xbc\r\nlast");

  // Binary mode writes "\n" as a single byte, so no CR appears before it in the result.
  ASSERT_EQ(knWinAPI_fopen(&stream, path.c_str(), "ab"), 0);
  knWinAPI_fwrite("\n", 1, 1, stream);
  knWinAPI_fclose(&stream);
  EXPECT_EQ(nwtest::readText(path), "Xbc\r\nlast\n");

  void* wide = nullptr;
  ASSERT_EQ(knWinAPI_wfopen(&wide, nw::fromAnsi(path).c_str(), L"w"), 0);
  knWinAPI_writeWString(L"Ωmega", wide, 1);
  knWinAPI_wfclose(&wide);
  ASSERT_EQ(knWinAPI_wfopen(&wide, nw::fromAnsi(path).c_str(), L"r"), 0);
  EXPECT_EQ(knWinAPI_fgetwc(wide), L'Ω');
  wchar_t rest[16];
  ASSERT_NE(knWinAPI_readWString(rest, 16, wide, 0), nullptr);
  EXPECT_EQ(std::wstring(rest), L"mega");
  EXPECT_EQ(knWinAPI_fgetwc(wide), -1);
  knWinAPI_wfclose(&wide);

  EXPECT_EQ(knWinAPI_fopen(&stream, (dir.path() / "missing").string().c_str(), "r"), 0x8000);
  // A null stream gives 0, which differs from the -1 given at the end of a file.
  EXPECT_EQ(knWinAPI_fgetc(nullptr), 0);
}

TEST(SystemServices, FoldersRegistryProfilesAndFiles) {
  nwtest::TempDir dir;
  std::wstring deep = (dir.path() / "a" / "b" / "c").wstring();
  // The parent folders "a" and "b" are made along the way, and an existing folder counts as
  // success. A bare relative name is refused.
  EXPECT_EQ(knWinAPI_makeDirectory(deep.c_str()), 0);
  EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b" / "c"));
  EXPECT_EQ(knWinAPI_makeDirectory(deep.c_str()), 0);
  EXPECT_EQ(knWinAPI_makeDirectory(L"data"), 0x8000);
  EXPECT_EQ(knWinAPI_makeDirectory(L"/"), 0);

  wchar_t parent[260];
  EXPECT_EQ(knWinAPI_getParentDir(parent, L"C:\\a\\b.txt", 1), 0);
  EXPECT_EQ(std::wstring(parent), L"C:\\a/");

  int64_t created = 0, written = 0;
  EXPECT_EQ(knWinAPI_getFileTimes(deep.c_str(), nullptr, nullptr), 0x8000);
  EXPECT_EQ(knWinAPI_getFileTimes(deep.c_str(), &created, &written), 0);
  EXPECT_GT(written, 1600000000);

  std::string ini = (dir.path() / "s.ini").string();
  EXPECT_EQ(knProfile_writeProfileString("Main", "Key", nullptr, ini.c_str()), 0x8000);
  EXPECT_EQ(knProfile_writeProfileString("Main", "Key", "Value", ini.c_str()), 0);
  char value[64];
  // The key was written as "Key" and is found as "key". The result 5 is the length of "Value"
  // without its terminator.
  EXPECT_EQ(knProfile_getProfileString("Main", "key", "none", value, 64, ini.c_str()), 5);
  EXPECT_STREQ(value, "Value");

  std::string colours = (dir.path() / "c.tbl").string();
  // The file holds 300 of the 768 table bytes. The call reports failure yet keeps what it read, so
  // bytes 0 to 299 are filled and the rest stay zero.
  nwtest::writeText(colours, std::string(300, '\x07'));
  unsigned char table[768] = {};
  EXPECT_EQ(msapiFile_readColourTableToRGBArray(table, colours.c_str()), 0x8000);
  EXPECT_EQ(table[299], 7);
  EXPECT_EQ(table[300], 0);

  wchar_t text[256];
  EXPECT_EQ(knWinAPI_readRegistryValue(text, L"hklm", L"Software", L"x", 256, 0), 0x8000);
  EXPECT_EQ(knFile_fileExists(ini.c_str()), 1);
  EXPECT_EQ(knFile_fileExists((dir.path() / "*.ini").string().c_str()), 1);
  EXPECT_EQ(knFile_fileExists((dir.path() / "none").string().c_str()), 0);
  EXPECT_EQ(knWinAPI_getComputerNameW(text), 0);
  EXPECT_GT(std::wcslen(text), 0u);
}

TEST(Launch, ArgumentsReachProgramWithoutShell) {
  nwtest::TempDir dir;
  fs::path marker = dir.path() / "my marker";
  fs::path planted = dir.path() / "pwned";
  // The quotes keep the blank inside one argument; without them touch would receive two names and
  // the marker would not appear.
  std::wstring params = L"\"" + marker.wstring() + L"\"";
  ASSERT_EQ(qzFile_launchApplication(L"touch", params.c_str(), 1, 1, 0, nullptr, nullptr), 0);
  // Parameters that a shell would run as a second command.
  std::wstring hostile = L"\"" + dir.path().wstring() + L"\" ; touch " + planted.wstring();
  ASSERT_EQ(qzFile_launchApplication(L"ls", hostile.c_str(), 0, 0, 0, nullptr, nullptr), 0);
  // The launched program may still be running when the call returns, so its file is awaited for up
  // to 100 times 20 ms.
  for (int i = 0; i < 100 && !fs::exists(marker); ++i) usleep(20000);
  // The extra pause gives a wrongly started second command time to leave its file. Without it the
  // check for absence could pass too early.
  usleep(100000);
  EXPECT_TRUE(fs::exists(marker));
  EXPECT_FALSE(fs::exists(planted));
  wchar_t error[256] = L"";
  EXPECT_NE(qzFile_launchApplication(L"no-such-program-here", nullptr, 0, 0, 0, nullptr, error), 0);
  EXPECT_GT(std::wcslen(error), 0u);
  EXPECT_EQ(qzFile_launchApplication(nullptr, nullptr, 0, 0, 0, nullptr, nullptr), 0x8000);

  char quoted[256];
  // Mode 0 puts the whole path in quotes, while mode 1 quotes just the folder name that contains a
  // blank.
  EXPECT_EQ(qzFile_quotePathA(quoted, "C:\\My Files\\a.exe", 0), 0);
  EXPECT_STREQ(quoted, "\"C:\\My Files\\a.exe\"");
  EXPECT_EQ(qzFile_quotePathA(quoted, "C:\\My Files\\a.exe", 1), 0);
  EXPECT_STREQ(quoted, "C:\\\"My Files\"\\a.exe");
}

TEST(Accounts, ListingAndNames) {
  int count = -1;
  EXPECT_EQ(knDomain_getAllUsers(nullptr, nullptr, nullptr, &count), 0);
  EXPECT_GE(count, 0);
  char** names = nullptr;
  char** full = nullptr;
  EXPECT_EQ(knDomain_getAllUsers(nullptr, &names, &full, &count), 0);
  knDomain_freeAllUsers(names, full, count);
  // After the release above, names still holds its old address, so the null check proves that the
  // failing call clears the output itself.
  EXPECT_NE(knDomain_getAllUsers("\\\\elsewhere.invalid", &names, nullptr, &count), 0);
  EXPECT_EQ(names, nullptr);
  char login[256];
  EXPECT_EQ(knDomain_getCurrentLoginName(login, 256), 0);
  EXPECT_GT(std::strlen(login), 0u);
}

TEST(Mail, EmptyPathFailsAndOutboxGetsMessage) {
  EXPECT_EQ(knMAPI_sendFileToMailRecipient(nullptr, "", "s", "n"), -1);
  nwtest::TempDir dir;
  std::string file = (dir.path() / "report.txt").string();
  nwtest::writeText(file, "report body");
  fs::path outbox = dir.path() / "outbox";
  fs::create_directories(outbox);
  // The settings key of the library, written in the registry store's own file format.
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  // Building a path from a null pointer is undefined, so the test has to stop here if the variable
  // is not set.
  ASSERT_NE(configHome, nullptr);
  fs::path keyFolder = fs::path(configHome) / "normwright" / "Software" / "Kelnor Software" / "KelnorLib";
  fs::create_directories(keyFolder);
  nwtest::writeText(keyFolder / ".values", "REG_SZ\tMailOutbox\t" + outbox.string() + "\nREG_SZ\tMailRecipient\tqa@example.org\n");
  // With no recipient passed, the address comes from the MailRecipient setting. The line break
  // inside the subject must not let "Bcc:" begin a header line of its own.
  EXPECT_EQ(knMAPI_sendFileToMailRecipient(nullptr, file.c_str(), "Drawing\r\nBcc: x@y", "See attached."), 0);
  std::vector<fs::path> messages{fs::directory_iterator(outbox), fs::directory_iterator()};
  ASSERT_EQ(messages.size(), 1u);
  std::string message = nwtest::readText(messages[0]);
  EXPECT_NE(message.find("To: <qa@example.org>\r\n"), std::string::npos);
  EXPECT_EQ(message.find("\r\nBcc:"), std::string::npos);
  EXPECT_NE(message.find("filename=\"report.txt\""), std::string::npos);
}

TEST(JetDataSources, ConnectStringAndFileDsnOnSqlite) {
  nwtest::TempDir dir;
  std::string templ = (dir.path() / "t.txt").string();
  nwtest::writeText(templ, "DRIVER=SQLite3;");
  std::wstring db = (dir.path() / "std.db").wstring();
  wchar_t out[1024];
  // The template text goes in front of the database path unchanged, so its closing semicolon is
  // needed to separate the two. The database file exists after this call, before anything is
  // attached.
  ASSERT_EQ(qzDBWin_createJetConnectStr(out, 1024, nw::fromAnsi(templ).c_str(), db.c_str()), 0);
  EXPECT_EQ(std::wstring(out), L"DRIVER=SQLite3;Database=" + db);
  EXPECT_TRUE(fs::exists(dir.path() / "std.db"));
  EXPECT_EQ(qzDBWin_attachDatabaseW(out), 0);
  qzDBWin_disconnectDatabase();

  nwtest::writeText(templ, "[ODBC]\nDRIVER=SQLite3\n");
  // Just the folder of this path counts: the data source file is created beside it as test.dsn,
  // and "any.name" is not used.
  std::wstring place = (dir.path() / "any.name").wstring();
  ASSERT_EQ(qzDBWin_createJetFileDSN(out, nw::fromAnsi(templ).c_str(), place.c_str(), db.c_str()), 0);
  EXPECT_TRUE(fs::exists(dir.path() / "test.dsn"));
  EXPECT_EQ(qzDBWin_attachDatabaseW(out), 0) << out;
  qzDBWin_disconnectDatabase();

  // An empty template gives 1 rather than 0x8000 and clears the buffer, which still held the text
  // of the previous call.
  nwtest::writeText(templ, "");
  EXPECT_EQ(qzDBWin_createJetConnectStr(out, 1024, nw::fromAnsi(templ).c_str(), db.c_str()), 1);
  EXPECT_EQ(std::wstring(out), L"");
}

TEST(JetDataSources, AdministratorRestoresTheFileDsnFolder) {
  const wchar_t* key = L"Software\\ODBC\\ODBC.INI\\ODBC File DSN";
  HKEY handle = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr), 0);
  std::wstring before = L"/srv/dsn";
  // The size is in bytes and includes the terminating null, as a REG_SZ value requires.
  RegSetValueExW(handle, L"DefaultDSNDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(before.c_str()),
                 static_cast<DWORD>((before.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  // The administrator cannot open here; its message box is answered.
  nw::ui::ScriptedDriver driver{"msgbox ok"};
  nw::ui::ScopedUiDriver scoped(driver);
  // The call is given another folder, yet the value stored beforehand must be back in the registry
  // when it returns.
  EXPECT_EQ(qzDBWin_openDsnkeeperW(L"/tmp/other", nullptr, nullptr), 0);
  EXPECT_NO_THROW(driver.finish());
  wchar_t value[256] = L"";
  EXPECT_EQ(knWinAPI_readRegistryValue(value, L"HKCU", key, L"DefaultDSNDir", 256, 0), 0);
  EXPECT_EQ(std::wstring(value), before);
}

TEST(Regex, CompileMatchAndErrors) {
  void* re = knRegex_create("^A[0-9]+$", 1, 0, nullptr);
  ASSERT_NE(re, nullptr);
  EXPECT_EQ(knRegex_matchString(re, "a12"), 1);
  EXPECT_EQ(knRegex_matchString(re, "a12b"), 0);
  EXPECT_EQ(knRegex_matchString(re, nullptr), 0);
  knRegex_destroy(re);
  char error[256] = "";
  EXPECT_EQ(knRegex_create("(", 0, 0, error), nullptr);
  EXPECT_NE(std::string(error).find("parenthesis"), std::string::npos) << error;
  void* wide = knRegex_create("^Straße$", 0, 0, nullptr);
  EXPECT_EQ(knRegex_matchStringW(wide, L"Straße"), 1);
  // The literal is split because a hex escape takes in every hex digit after it; written together,
  // "\xDF" would swallow the "e".
  EXPECT_EQ(knRegex_matchString(wide, "Stra\xDF" "e"), 0);  // not UTF-8
  knRegex_destroy(wide);
}

// Sort callback: it asks for a swap through the first argument when the left record is larger,
// giving ascending order. Nodes without a record are left in place, and the return value 0 reports
// success.
int greater(int* swap, ListNode* a, ListNode* b, void*) {
  *swap = a->record && b->record && *static_cast<int*>(a->record) > *static_cast<int*>(b->record);
  return 0;
}

TEST(LinkedLists, InsertDeleteMoveSort) {
  // The list is its own head node at index 0 and members count from 1, so three members end at
  // index 3 and index 4 gives null.
  ListNode* list = knList_create(sizeof(int), 0, 7, 3);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(knList_getSize(list), 3);
  EXPECT_EQ(knList_getNodeByIndex(list, 0), list);
  EXPECT_EQ(knList_getNodeByIndex(list, 4), nullptr);
  int values[] = {3, 1, 2};
  for (int i = 0; i < 3; ++i) knList_setMemberByIndex(list, i + 1, &values[i]);
  EXPECT_EQ(knList_sort(list, greater, nullptr), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*static_cast<int*>(knList_getMemberByIndex(list, i + 1)), i + 1);
  // The sorted list 1, 2, 3 becomes 2, 3, 1. Two members are then inserted after the first, and
  // deleting two from index 2 takes those same ones out again.
  EXPECT_EQ(knList_moveMemberByIndex(list, 1, 3), 0);
  EXPECT_EQ(*static_cast<int*>(knList_getMemberByIndex(list, 3)), 1);
  int extra = 9;
  EXPECT_EQ(knList_insertAfterMemberIndex(list, 1, 2, &extra), 0);
  EXPECT_EQ(knList_getSize(list), 5);
  EXPECT_EQ(knList_deleteMemberByIndex(list, 2, 2), 0);
  EXPECT_EQ(knList_getSize(list), 3);
  EXPECT_EQ(knList_swapMembersByNode(list, knList_getNodeByIndex(list, 1)), 0x8000);
  knList_destroy(&list);
  EXPECT_EQ(list, nullptr);
}

// A minimal compound file: root, a "Dgn-Md" storage and the two property set streams.
class CompoundFileWriter {
 public:
  // Keep to two streams, since later ones get no directory entry. Each must stay under 4096 bytes,
  // because build() places them all in the mini stream.
  void addStream(const std::u16string& name, const std::string& data) { streams_.push_back({name, data}); }
  // The result is a row of 512-byte blocks: header, sector table at 512, directory at 1024, mini
  // sector table at 1536 and stream data from 2048. Sector numbers start after the header, so
  // these are sectors 0, 1, 2 and 3 onwards.
  std::string build() const {
    std::string mini;
    std::vector<uint32_t> miniFat;
    std::vector<std::pair<uint32_t, uint32_t>> placed;
    for (const auto& [name, data] : streams_) {
      uint32_t first = static_cast<uint32_t>(mini.size() / 64);
      uint32_t sectors = static_cast<uint32_t>((data.size() + 63) / 64);
      // Each mini sector names its successor and the last one holds the end mark. A stream of 100
      // bytes takes two: the first points to the second, and the second ends the chain.
      for (uint32_t i = 0; i < sectors; ++i) miniFat.push_back(i + 1 < sectors ? first + i + 1 : 0xFFFFFFFEu);
      mini += data;
      // Padding to a multiple of 64 makes the next stream start on a mini sector boundary, on
      // which the division for its first sector relies.
      mini.resize((mini.size() + 63) / 64 * 64, '\0');
      placed.push_back({first, static_cast<uint32_t>(data.size())});
    }
    uint32_t miniSectors = static_cast<uint32_t>((mini.size() + 511) / 512);
    std::string file(512 * (4 + miniSectors), '\0');
    auto put32 = [&](std::size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(v >> (8 * i));
    };
    auto put16 = [&](std::size_t at, uint16_t v) {
      file[at] = static_cast<char>(v);
      file[at + 1] = static_cast<char>(v >> 8);
    };
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(file.data(), signature, 8);
    // The sector sizes are given as powers of two: 9 means 512 bytes and 6 means 64. They must
    // agree with the sizes used in the arithmetic above.
    put16(0x18, 0x3E), put16(0x1A, 3), put16(0x1C, 0xFFFE), put16(0x1E, 9), put16(0x20, 6);
    put32(0x2C, 1), put32(0x30, 1), put32(0x38, 4096), put32(0x3C, 2), put32(0x40, 1), put32(0x44, 0xFFFFFFFEu);
    put32(0x4C, 0);
    for (int i = 1; i < 109; ++i) put32(0x4C + 4 * i, 0xFFFFFFFFu);
    std::size_t fat = 512;
    for (int i = 0; i < 128; ++i) put32(fat + 4 * i, 0xFFFFFFFFu);
    put32(fat, 0xFFFFFFFDu), put32(fat + 4, 0xFFFFFFFEu), put32(fat + 8, 0xFFFFFFFEu);
    // The stream data begins at sector 3, so entry 3+i points to 4+i until the last. One table of
    // 128 entries leaves room for 125 such sectors.
    for (uint32_t i = 0; i < miniSectors; ++i) put32(fat + 4 * (3 + i), i + 1 < miniSectors ? 4 + i : 0xFFFFFFFEu);
    auto entry = [&](int index, const std::u16string& name, int type, uint32_t right, uint32_t child, uint32_t start,
                     uint32_t size) {
      std::size_t at = 1024 + 128 * index;
      for (std::size_t i = 0; i < name.size(); ++i) put16(at + 2 * i, name[i]);
      // The length is in bytes and counts the terminator: "Dgn-Md" gives 2 * (6 + 1) = 14.
      put16(at + 0x40, static_cast<uint16_t>(2 * (name.size() + 1)));
      file[at + 0x42] = static_cast<char>(type);
      put32(at + 0x44, 0xFFFFFFFFu), put32(at + 0x48, right), put32(at + 0x4C, child);
      put32(at + 0x74, start), put32(at + 0x78, size);
    };
    // The root entry owns the mini stream: its start is sector 3 and its size is that of the
    // joined stream data.
    entry(0, u"Root Entry", 5, 0xFFFFFFFFu, 1, 3, static_cast<uint32_t>(mini.size()));
    // The streams hang on the storage as right-hand siblings, so they lie next to it under the
    // root and not inside it.
    entry(1, u"Dgn-Md", 1, streams_.empty() ? 0xFFFFFFFFu : 2, 0xFFFFFFFFu, 0, 0);
    for (std::size_t s = 0; s < streams_.size() && s < 2; ++s)
      entry(2 + static_cast<int>(s), streams_[s].first, 2, s + 1 < streams_.size() ? 3 + static_cast<uint32_t>(s) : 0xFFFFFFFFu,
            0xFFFFFFFFu, placed[s].first, placed[s].second);
    for (int i = 0; i < 128; ++i) put32(1536 + 4 * i, i < static_cast<int>(miniFat.size()) ? miniFat[i] : 0xFFFFFFFFu);
    std::memcpy(file.data() + 2048, mini.data(), mini.size());
    return file;
  }

 private:
  std::vector<std::pair<std::u16string, std::string>> streams_;
};

std::string le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A property set stream with sections of (id, typed value) pairs.
std::string propertySet(const std::vector<std::pair<std::string, std::vector<std::pair<uint32_t, std::string>>>>& sections) {
  std::string header = std::string("\xFE\xFF\0\0", 4) + le32(0) + std::string(16, '\0') + le32(sections.size());
  // The header takes 28 bytes, and each section adds a 16-byte id and a 4-byte offset. With two
  // sections the first body starts at 28 + 40 = 68.
  std::size_t offset = header.size() + 20 * sections.size();
  std::string bodies;
  for (const auto& [id, properties] : sections) {
    header += id + le32(static_cast<uint32_t>(offset + bodies.size()));
    std::string values, table;
    // Value offsets count from the start of their section. Size and count take 8 bytes and each
    // table row 8 more, so with two properties the values start at 24.
    std::size_t start = 8 + 8 * properties.size();
    for (const auto& [pid, value] : properties) {
      table += le32(pid) + le32(static_cast<uint32_t>(start + values.size()));
      values += value;
      // Values are padded to four bytes before the next offset is taken from the length, which
      // keeps each one aligned.
      values.resize((values.size() + 3) / 4 * 4, '\0');
    }
    bodies += le32(static_cast<uint32_t>(start + values.size())) + le32(properties.size()) + table + values;
  }
  return header + bodies;
}

std::string lpstr(const std::string& text) { return le32(30) + le32(text.size() + 1) + text + '\0'; }

TEST(DgnProperties, V8TestAndPropertiesByName) {
  nwtest::TempDir dir;
  const std::string summaryId("\xE0\x85\x9F\xF2\xF9\x4F\x68\x10\xAB\x91\x08\x00\x2B\x27\xB3\xD9", 16);
  const std::string documentId("\x02\xD5\xCD\xD5\x9C\x2E\x1B\x10\x93\x97\x08\x00\x2B\x2C\xF9\xAE", 16);
  const std::string userId("\x05\xD5\xCD\xD5\x9C\x2E\x1B\x10\x93\x97\x08\x00\x2B\x2C\xF9\xAE", 16);
  uint64_t hour = 36000000000ULL;
  // The unit is 100 nanoseconds. One hour, two minutes and three seconds make 37230000000, which
  // exceeds 32 bits, so the upper half written below is 8 and not zero.
  uint64_t ticks = hour + 2 * 600000000ULL + 3 * 10000000ULL;
  std::string editTime = le32(64) + le32(static_cast<uint32_t>(ticks)) + le32(static_cast<uint32_t>(ticks >> 32));
  std::string summary = propertySet({{summaryId, {{1, le32(2) + le32(65001)}, {4, lpstr("Jane Drafter")}, {10, editTime}}}});
  // The dictionary gives property 2 the name "Project", through which the value 42 is later found.
  // The explicit length 8 keeps the terminator in the string.
  std::string dictionary = le32(1) + le32(2) + le32(8) + std::string("Project\0", 8);
  std::string document = propertySet({{documentId, {{15, lpstr("Kelnor")}}},
                                      {userId, {{0, dictionary}, {1, le32(2) + le32(65001)}, {2, le32(3) + le32(42)}}}});
  CompoundFileWriter writer;
  writer.addStream(u"\u0005SummaryInformation", summary);
  writer.addStream(u"\u0005DocumentSummaryInformation", document);
  std::string path = (dir.path() / "v8.dgn").string();
  nwtest::writeText(path, writer.build());

  EXPECT_EQ(knFile_isV8Dgn(path.c_str()), 1);
  char out[1024];
  EXPECT_EQ(histo_getV8Prop(path.c_str(), "Author", out), 1);
  EXPECT_STREQ(out, "Jane Drafter");
  EXPECT_EQ(histo_getV8Prop(path.c_str(), "Edit Time", out), 1);
  EXPECT_STREQ(out, "1:2:3");  // a duration, not a date
  EXPECT_EQ(histo_getV8Prop(path.c_str(), "Company", out), 1);
  EXPECT_STREQ(out, "Kelnor");
  EXPECT_EQ(histo_getV8Prop(path.c_str(), "Project", out), 1);
  EXPECT_STREQ(out, "42");
  EXPECT_EQ(histo_getV8Prop(path.c_str(), "author", out), 0);

  std::string v7 = (dir.path() / "v7.dgn").string();
  nwtest::writeText(v7, std::string(1024, '\x08'));
  EXPECT_EQ(knFile_isV8Dgn(v7.c_str()), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(histo_getV8Prop(v7.c_str(), "Author", out), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Not a compound file.\n");
  // A damaged file (its chains cut off) fails cleanly.
  std::string damaged = writer.build().substr(0, 1500);
  nwtest::writeText(v7, damaged);
  EXPECT_EQ(knFile_isV8Dgn(v7.c_str()), 0);
}

}  // namespace
