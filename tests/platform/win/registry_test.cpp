/*
 * Checks registry calls whose keys are folders on disk and whose values are lines of a ".values"
 * file in the key's folder. The tests write through a key handle and read back through the same
 * handle, a fresh one, the file itself or another process, so they cover both the calls and the
 * file format. Some damage the file, inject write failures or kill a writer, and then expect the
 * old or a whole value, or a reported error. The fixture gives each test a key of its own; the
 * keys tests name themselves are not cleared first.
 */
#include "platform/win/registry.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/win/clock.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/handles.h"
#include "platform/win/process.h"
#include "tests/platform/win/wintest.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// More than one test uses this machine-wide key, so each writes the values it reads and does not
// rely on what another left.
const wchar_t* const kProductKey = L"Software\\Kelnor Software\\Normwright\\AutoCAD";

// The variable must be set by the test environment, since a path cannot be built from a null
// pointer.
fs::path machineDir() { return std::getenv("NORMWRIGHT_MACHINE_DIR"); }

// A key handle closed with the test.
struct Key {
  // Stays null when opening fails, and the destructor then does nothing. Do not copy a Key: both
  // copies would close the same handle.
  HKEY handle = nullptr;
  ~Key() {
    if (handle) RegCloseKey(handle);
  }
};

// Passes the text with its terminating zero and the size in bytes, so "old" counts as four
// characters.
LSTATUS setText(HKEY key, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
  return RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

// A failed query and an empty value both give an empty text; pass status to tell them apart. The
// buffer holds 1024 characters, and a longer value counts as a failed query.
std::wstring getText(HKEY key, const wchar_t* name, LSTATUS* status = nullptr) {
  wchar_t buffer[1024] = {};
  DWORD size = sizeof buffer, type = 0;
  const LSTATUS rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  if (status) *status = rc;
  return rc == ERROR_SUCCESS ? std::wstring(buffer) : std::wstring();
}

class Registry : public testing::Test {
 protected:
  // Each test has its own key, so tests run in one process do not meet.
  void SetUp() override {
    // The test's name is widened character by character, which is right for plain ASCII names.
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    keyPath = L"Software\\Kelnor Software\\Normwright\\Test\\" + std::wstring(test.begin(), test.end());
    keyFolder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "normwright/Software/Kelnor Software/Normwright/Test" / test;
    // Clears what an earlier run left. This has to come before the key is opened, or the handle
    // would refer to a deleted key.
    fs::remove_all(keyFolder);
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key.handle,
                              nullptr),
              ERROR_SUCCESS);
  }
  // The fault switches are shared by the whole process. A failed ASSERT leaves a test before its
  // own reset, so they are cleared here as well.
  void TearDown() override { nw::WriteFaults::reset(); }
  std::wstring keyPath;
  fs::path keyFolder;
  Key key;
};

TEST_F(Registry, EveryTypeRoundTripsThroughTheValueFile) {
  struct Case {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  // Builds the raw bytes of a text value: each item with its zero, and one more zero to end a
  // list. A list without items is thus a single zero.
  auto texts = [](std::initializer_list<std::wstring> items, bool multi) {
    std::wstring all;
    for (const auto& i : items) all += i + L'\0';
    if (multi) all += L'\0';
    const auto* b = reinterpret_cast<const BYTE*>(all.data());
    return std::vector<BYTE>(b, b + all.size() * sizeof(WCHAR));
  };
  const DWORD dword = 0xDEADBEEF;
  const ULONGLONG qword = 0x0123456789ABCDEFULL;
  // Tabs, line ends and backslashes have a meaning in the value file, so names and texts that
  // contain them must be escaped there and come back unchanged. The empty name is the key's
  // default value, and the last case has no data at all.
  const std::vector<Case> cases = {
      {L"Server_Dir", REG_SZ, texts({L"C:\\Server\ttab\nline \u00e9\u4e2d"}, false)},
      {L"", REG_SZ, texts({L"the default value"}, false)},
      {L"Empty", REG_SZ, texts({L""}, false)},
      {L"Path", REG_EXPAND_SZ, texts({L"%APPDATA%\\Kelnor"}, false)},
      {L"List", REG_MULTI_SZ, texts({L"one", L"two\\2", L"three\tt"}, true)},
      {L"NoItems", REG_MULTI_SZ, texts({}, true)},
      {L"Timeout", REG_DWORD, {reinterpret_cast<const BYTE*>(&dword), reinterpret_cast<const BYTE*>(&dword) + 4}},
      {L"Big", REG_QWORD, {reinterpret_cast<const BYTE*>(&qword), reinterpret_cast<const BYTE*>(&qword) + 8}},
      {L"Blob", REG_BINARY, {0x00, 0xFF, 0x10, 0x0A}},
      {L"Name\twith\\odd\nbytes", REG_BINARY, {}},
  };
  for (const auto& c : cases)
    ASSERT_EQ(RegSetValueExW(key.handle, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
              ERROR_SUCCESS)
        << c.name;
  Key again;  // a fresh handle reads the file anew
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &again.handle),
            ERROR_SUCCESS);
  for (const auto& c : cases) {
    BYTE buffer[512];
    DWORD size = sizeof buffer, type = 0;
    ASSERT_EQ(RegQueryValueExW(again.handle, c.name, nullptr, &type, buffer, &size), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(std::vector<BYTE>(buffer, buffer + size), c.data) << c.name;
  }
}

TEST_F(Registry, SizesFollowTheWindowsRules) {
  ASSERT_EQ(setText(key.handle, L"Text", L"abcdef"), ERROR_SUCCESS);
  DWORD size = 0, type = 0;
  EXPECT_EQ(RegQueryValueExW(key.handle, L"Text", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  // A null buffer asks for the size alone: six letters and the terminator, counted in bytes.
  EXPECT_EQ(size, 7 * sizeof(WCHAR));
  wchar_t small[3];
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExW(key.handle, L"Text", nullptr, &type, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
  // A buffer that is too small still learns the size it needs, so a caller can try again.
  EXPECT_EQ(size, 7 * sizeof(WCHAR));
  LSTATUS rc = 0;
  getText(key.handle, L"Missing", &rc);
  EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
  // A text given without its terminator is stored whole and read back terminated.
  const std::wstring bare = L"xyz";
  ASSERT_EQ(RegSetValueExW(key.handle, L"Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(bare.data()),
                           static_cast<DWORD>(bare.size() * sizeof(WCHAR))),
            ERROR_SUCCESS);
  EXPECT_EQ(getText(key.handle, L"Bare"), L"xyz");
  const WORD wrongSize = 1;
  // A REG_DWORD has to be four bytes long; two are refused.
  EXPECT_EQ(RegSetValueExW(key.handle, L"N", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&wrongSize), 2),
            ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, NamesAreFoundWithoutCaseAndKeepTheirCase) {
  ASSERT_EQ(setText(key.handle, L"Client_Dir", L"/a"), ERROR_SUCCESS);
  ASSERT_EQ(setText(key.handle, L"CLIENT_DIR", L"/b"), ERROR_SUCCESS);  // the same value
  EXPECT_EQ(getText(key.handle, L"client_dir"), L"/b");
  wchar_t name[64];
  DWORD chars = 64;
  ASSERT_EQ(RegEnumValueW(key.handle, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // The second write replaced the data, but the name keeps the spelling of the first.
  EXPECT_EQ(std::wstring(name), L"Client_Dir");
  // The count is capacity going in and length coming out, so it must be set again before each
  // call.
  chars = 64;
  EXPECT_EQ(RegEnumValueW(key.handle, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  Key same;
  // Every part of the path except the test's own name is spelled in another case.
  const std::wstring otherCase = L"SOFTWARE\\kelnor software\\NORMWRIGHT\\test\\" + keyPath.substr(keyPath.rfind(L'\\') + 1);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, otherCase.c_str(), 0, KEY_READ, &same.handle), ERROR_SUCCESS);
  EXPECT_EQ(getText(same.handle, L"Client_Dir"), L"/b");
  EXPECT_TRUE(fs::is_directory(keyFolder));
}

TEST_F(Registry, KeysAreCreatedEnumeratedAndDeleted) {
  // These names test the mapping to folders: the slash belongs to one key's name and does not
  // separate two keys, and a leading dot must not hide the key from the enumeration.
  for (const wchar_t* sub : {L"Beta", L"alpha", L"Gamma/Slash", L".hidden", L"100%"}) {
    Key k;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(key.handle, sub, 0, nullptr, 0, KEY_WRITE, nullptr, &k.handle, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  }
  Key existing;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(key.handle, L"BETA", 0, nullptr, 0, KEY_WRITE, nullptr, &existing.handle, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  ASSERT_EQ(setText(existing.handle, L"v", L"1"), ERROR_SUCCESS);

  std::vector<std::wstring> names;
  for (DWORD i = 0;; ++i) {
    wchar_t name[64];
    DWORD chars = 64;
    const LSTATUS rc = RegEnumKeyExW(key.handle, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_EQ(chars, std::wcslen(name));
    names.push_back(name);
  }
  // The order ignores case and not the order of creation: by plain character codes "Beta" would
  // come before "alpha".
  EXPECT_EQ(names, (std::vector<std::wstring>{L".hidden", L"100%", L"alpha", L"Beta", L"Gamma/Slash"}));

  wchar_t tiny[3];
  DWORD chars = 3;
  // The first name is ".hidden", which needs eight places with its terminator.
  EXPECT_EQ(RegEnumKeyExW(key.handle, 0, tiny, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  Key child;
  ASSERT_EQ(RegCreateKeyExW(key.handle, L"alpha\\child", 0, nullptr, 0, KEY_WRITE, nullptr, &child.handle, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(key.handle, L"alpha"), ERROR_ACCESS_DENIED);  // has a subkey
  EXPECT_EQ(RegDeleteKeyW(key.handle, L"alpha\\CHILD"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(key.handle, L"alpha"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(key.handle, L"beta"), ERROR_SUCCESS);  // with its values
  // This handle was opened before the key was deleted. Writing through it must fail and not bring
  // the key back.
  EXPECT_EQ(setText(existing.handle, L"v", L"2"), ERROR_KEY_DELETED);
  Key gone;
  EXPECT_EQ(RegOpenKeyExW(key.handle, L"Beta", 0, KEY_READ, &gone.handle), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValueW(key.handle, L"nothing"), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, HandlesAndAccessRightsAreChecked) {
  Key readOnly;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &readOnly.handle), ERROR_SUCCESS);
  EXPECT_EQ(setText(readOnly.handle, L"x", L"y"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(readOnly.handle, L"x"), ERROR_ACCESS_DENIED);
  HKEY closed = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &closed), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  // No handle is opened between the two calls, so the closed value cannot have been given out
  // again and must be recognised as stale.
  EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
  EXPECT_EQ(setText(closed, L"x", L"y"), ERROR_INVALID_HANDLE);
  HKEY none = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Nobody", 0, KEY_READ, &none), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(none, nullptr);
}

// The product key as the set-up script writes it.
TEST_F(Registry, ReadsTheValueFileAScriptWrites) {
  const fs::path folder = machineDir() / "Software/Kelnor Software/Normwright/AutoCAD";
  fs::create_directories(folder);
  // A line is type, tab, name, tab, value. Both kinds of line end are mixed on purpose: the
  // carriage return after Client_Dir must not become part of its value. Comment lines and empty
  // lines are skipped.
  nwtest::writeText(folder / ".values",
                    "REG_SZ\tServer_Dir\t/srv/normwright/server\n"
                    "REG_SZ\tClient_Dir\t/home/u/Normwright Client\r\n"
                    "# a comment\n\n"
                    "REG_DWORD\tServerCheckTimeout\t10000\n");
  Key product;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_QUERY_VALUE, &product.handle), ERROR_SUCCESS);
  EXPECT_EQ(getText(product.handle, L"Server_Dir"), L"/srv/normwright/server");
  EXPECT_EQ(getText(product.handle, L"Client_Dir"), L"/home/u/Normwright Client");
  DWORD timeout = 0, size = sizeof timeout, type = 0;
  ASSERT_EQ(RegQueryValueExW(product.handle, L"ServerCheckTimeout", nullptr, &type, reinterpret_cast<BYTE*>(&timeout), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(timeout, 10000u);
}

TEST_F(Registry, ADamagedValueFileIsReportedAndNeverOverwritten) {
  const fs::path& folder = keyFolder;
  // In turn: no tabs, no number, a number one above the largest 32-bit value, an unknown type, an
  // unknown escape, and an odd count of hex digits.
  for (const char* damage : {"REG_SZ Server_Dir no tabs\n", "REG_DWORD\tN\tlots\n", "REG_DWORD\tN\t4294967296\n",
                             "REG_TEXT\tN\tx\n", "REG_SZ\tN\tbad escape \\q\n", "REG_BINARY\tN\tabc\n"}) {
    // The sound line comes first, yet reading it must fail too: one bad line makes the whole file
    // unreadable.
    const std::string text = std::string("REG_SZ\tGood\tkept\n") + damage;
    nwtest::writeText(folder / ".values", text);
    LSTATUS rc = 0;
    getText(key.handle, L"Good", &rc);
    EXPECT_EQ(rc, ERROR_BAD_FORMAT) << damage;
    // Storing a value rewrites the file, which would lose the line that could not be understood,
    // so the write is refused and the bytes stay as they are.
    EXPECT_EQ(setText(key.handle, L"Other", L"x"), ERROR_BAD_FORMAT) << damage;
    EXPECT_EQ(nwtest::readText(folder / ".values"), text);
  }
}

TEST_F(Registry, AFailedWriteLeavesTheOldValue) {
  ASSERT_EQ(setText(key.handle, L"Server_Dir", L"old"), ERROR_SUCCESS);
  // The write stops before the new file replaces the old one, so the old value must still be
  // there.
  nw::WriteFaults::crashBeforeRename(true);
  EXPECT_NE(setText(key.handle, L"Server_Dir", L"new"), ERROR_SUCCESS);
  nw::WriteFaults::reset();
  EXPECT_EQ(getText(key.handle, L"Server_Dir"), L"old");
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  // The system's "no space" error must arrive as the matching Windows code and not as a general
  // failure.
  EXPECT_EQ(setText(key.handle, L"Server_Dir", L"new"), ERROR_HANDLE_DISK_FULL);
  nw::WriteFaults::reset();
  EXPECT_EQ(getText(key.handle, L"Server_Dir"), L"old");
}

TEST_F(Registry, ValuesWrittenByOneProcessAreReadByTheNext) {
  // A narrow text for the helper's command line; it hides the fixture's member of the same name.
  const std::string keyPath = "Software\\Kelnor Software\\Normwright\\AutoCAD";
  ASSERT_EQ(wintest::runHelper({"reg-set", "HKLM", keyPath, "Server_Dir", "sz", "/srv/\u00e9"}).exitCode, 0);
  ASSERT_EQ(wintest::runHelper({"reg-set", "HKLM", keyPath, "ServerCheckTimeout", "dword", "2500"}).exitCode, 0);
  Key product;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &product.handle), ERROR_SUCCESS);
  // The accented letter has gone through the command line, the helper's conversion and the value
  // file, and the name is asked for in another case.
  EXPECT_EQ(getText(product.handle, L"server_dir"), L"/srv/\u00e9");

  Key write;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Kelnor Software\\Normwright\\Settings", 0, nullptr, 0,
                            KEY_WRITE, nullptr, &write.handle, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(setText(write.handle, L"Placement", L"10 20 300 400"), ERROR_SUCCESS);
  // The writing handle is still open here, so a value must be in the file by the time the set call
  // returns, not when the key is closed.
  const auto read = wintest::runHelper({"reg-get", "HKCU", "Software\\Kelnor Software\\Normwright\\Settings", "Placement"});
  EXPECT_EQ(read.exitCode, 0);
  EXPECT_EQ(read.out, "sz:10 20 300 400\n");
  const auto timeout = wintest::runHelper({"reg-get", "HKLM", keyPath, "ServerCheckTimeout"});
  EXPECT_EQ(timeout.out, "dword:2500\n");
}

// Writers in several processes at once lose none of each other's values.
TEST_F(Registry, ConcurrentWritersKeepEveryValue) {
  const std::wstring path = keyPath;
  std::vector<HANDLE> writers;
  // All six are started before the first is waited for, so that they overlap. They share one value
  // file, and a writer that started from an outdated copy would drop the others' lines.
  for (int i = 0; i < 6; ++i)
    writers.push_back(nw::startProcess(wintest::helper(), {L"reg-set", L"HKCU", path, L"V" + std::to_wstring(i), L"sz",
                                                           L"value " + std::to_wstring(i)}));
  for (HANDLE w : writers) {
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(WaitForSingleObject(w, 10000), WAIT_OBJECT_0);
    // Starts as a failure, so a query that stores nothing does not pass for success.
    DWORD code = 1;
    GetExitCodeProcess(w, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(w);
  }
  // The fixture's handle was opened before the writers ran and must still see what they stored.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(getText(key.handle, (L"V" + std::to_wstring(i)).c_str()), L"value " + std::to_wstring(i));
}

// A writer killed at any moment leaves a whole value: the last one written or the one before.
TEST_F(Registry, AWriterKilledMidWriteLeavesAWholeValue) {
  const std::string keyPath = "Software\\Kelnor Software\\Normwright\\Churn";
  // A whole value exists before the first writer starts, however slowly it comes up.
  {
    Key k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Kelnor Software\\Normwright\\Churn", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &k.handle, nullptr),
              ERROR_SUCCESS);
    // Has the form the churning helper writes, a count and that many letters, so the check below
    // also holds if the first writer is killed before its first write.
    const std::wstring first = L"1:x";
    ASSERT_EQ(RegSetValueExW(k.handle, L"Value", 0, REG_SZ, reinterpret_cast<const BYTE*>(first.c_str()),
                             static_cast<DWORD>((first.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
  }
  for (int round = 0; round < 5; ++round) {
    HANDLE writer = nw::startProcess(wintest::helper(), {L"reg-churn", L"HKCU", nw::fromAnsi(keyPath), L"Value"});
    ASSERT_NE(writer, nullptr);
    // The delays are 60, 97, 134, 171 and 208 ms, so the kills fall at different points of the
    // writer's work.
    Sleep(static_cast<DWORD>(60 + 37 * round));
    // The writer gets no chance to tidy up, and whatever it leaves behind must not block the read
    // below or the next round's writer.
    ASSERT_TRUE(TerminateProcess(writer, 9));
    CloseHandle(writer);
    Key k;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Kelnor Software\\Normwright\\Churn", 0, KEY_READ, &k.handle),
              ERROR_SUCCESS);
    // The longest text is 5005 characters and a terminator, so 8000 places are enough.
    std::vector<wchar_t> buffer(8000);
    DWORD size = static_cast<DWORD>(buffer.size() * sizeof(WCHAR)), type = 0;
    ASSERT_EQ(RegQueryValueExW(k.handle, L"Value", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size),
              ERROR_SUCCESS);
    const std::wstring value(buffer.data());
    const auto colon = value.find(L':');
    ASSERT_NE(colon, std::wstring::npos) << "round " << round;
    // The letters after the colon must match the count before it: "12:" and twelve letters are 15
    // characters with the colon at 2, and 15 - 2 - 1 is 12. A torn value would not add up.
    EXPECT_EQ(value.size() - colon - 1, std::stoul(value.substr(0, colon))) << "round " << round;
  }
}

}  // namespace
