// The connection record: the DSN list, targets, SQL Server detection, the decrypted password of
// a file DSN (under the UID-derived key and under the configured key) and mapping versions.
#include "autocad/main/dbconnectioninfo.h"

#include <gtest/gtest.h>

#include "autocad/common/textcipher.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

using namespace nw::plugin;

// "A.dsn" is skipped for its one-letter name and "notes.txt" for its extension. A folder that does
// not exist gives false.
TEST(DbConnectionInfo, DataSourceListSkipsOneLetterNamesAndKeepsItsNamesWithoutDsns) {
  nwtest::TempDir work;
  for (const char* name : {"A.dsn", "Main.dsn", "Test.dsn", "notes.txt"}) nwtest::writeText(work / name, "[ODBC]\n");
  DbConnectionInfo info;
  info.fileDsnFolder = (work / "missing").wstring();
  EXPECT_FALSE(RefreshDataSourceList(info));
  info.fileDsnFolder = work.path().wstring();
  ASSERT_TRUE(RefreshDataSourceList(info));
  EXPECT_EQ(info.dataSources, (std::vector<std::wstring>{L"Main", L"Test"}));

  nwtest::TempDir empty;
  info.fileDsnFolder = empty.path().wstring();
  // An empty folder still counts as success, so true does not mean that the list was renewed.
  EXPECT_TRUE(RefreshDataSourceList(info));
  EXPECT_EQ(info.dataSources.size(), 2u) << "a folder without DSNs keeps the old names";
}

TEST(DbConnectionInfo, TargetsAndSqlServerDetection) {
  nwtest::TempDir work;
  nwtest::writeText(work / "Main.dsn", "[ODBC]\nDRIVER=Sql Server\n");
  DbConnectionInfo info;
  info.fileDsnFolder = work.path().wstring();
  ASSERT_TRUE(SetDataSource(info, L"Main"));
  // Without a connection type set, the target is the full path of the DSN file; with "DSN" it is
  // the bare name.
  EXPECT_EQ(info.target, (work / "Main.dsn").wstring());
  // The driver name is compared without regard to case: the file says "Sql Server".
  EXPECT_TRUE(IsSqlServerFileDsn(info));
  info.connectionType = L"DSN";
  ASSERT_TRUE(SetDataSource(info, L"Main"));
  EXPECT_EQ(info.target, L"Main");
  // The same DSN file is still in the folder, but a connection of type "DSN" does not count as a
  // file DSN.
  EXPECT_FALSE(IsSqlServerFileDsn(info));
  EXPECT_EQ(BuildConnectionText(info, L""), L"DSN=Main;");
  info.target.clear();
  EXPECT_EQ(BuildConnectionText(info, L""), L"");
}

// PWD is added to the text only if the stored value decrypts and the driver is SQL Server. In the
// other cases the text names just the file, and the driver reads the password from there as it
// stands.
TEST(DbConnectionInfo, EncryptedPasswordIsDecryptedIntoTheTextOnly) {
  nwtest::TempDir work;
  TextCipher cipher;
  const std::wstring underUid = cipher.EncryptToHexString(L"pa ss", DsnPasswordKey(L"sa"));
  const std::wstring underSetting = cipher.EncryptToHexString(L"other", DsnPasswordKey(L"site key"));
  // A semicolon would end the value early in a connection string, so the password is put in braces
  // and its own closing brace doubled: a;b}c becomes {a;b}}c}.
  const std::wstring withSemicolon = cipher.EncryptToHexString(L"a;b}c", DsnPasswordKey(L"sa"));
  struct Case {
    const char* name;
    std::string dsn;
    std::wstring configuredKey;
    std::wstring passwordPart;
  } cases[] = {
      {"plain password", "[ODBC]\nDRIVER=SQL Server\nUID=sa\nPWD=plain\n", L"", L""},
      {"key from the UID", "[ODBC]\nDRIVER=SQL Server\nUID=sa\nPWD=" + nw::toUtf8(underUid) + "\n", L"", L"PWD=pa ss;"},
      {"key from the setting", "[ODBC]\nDRIVER=SQL Server\nUID=sa\nPWD=" + nw::toUtf8(underSetting) + "\n",
       L"site key", L"PWD=other;"},
      {"a password holding ';' and a brace, kept whole in braces",
       "[ODBC]\nDRIVER=SQL Server\nUID=sa\nPWD=" + nw::toUtf8(withSemicolon) + "\n", L"", L"PWD={a;b}}c};"},
      {"wrong key", "[ODBC]\nDRIVER=SQL Server\nUID=sb\nPWD=" + nw::toUtf8(underUid) + "\n", L"", L""},
      {"no UID and no setting", "[ODBC]\nDRIVER=SQL Server\nPWD=" + nw::toUtf8(underUid) + "\n", L"", L""},
      {"not SQL Server", "[ODBC]\nDRIVER=SQLite3\nUID=sa\nPWD=" + nw::toUtf8(underUid) + "\n", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same DSN file, so it must be written before SetDataSource and the
    // text are asked for.
    nwtest::writeText(work / "Main.dsn", c.dsn);
    DbConnectionInfo info;
    info.fileDsnFolder = work.path().wstring();
    SetDataSource(info, L"Main");
    EXPECT_EQ(BuildConnectionText(info, c.configuredKey), L"FileDSN=" + info.target + L";" + c.passwordPart);
    EXPECT_EQ(nwtest::readText(work / "Main.dsn"), c.dsn) << "the DSN itself is never changed";
  }
}

// "sa" is repeated 16 times to fill 32 characters, and 40 characters are cut to 32. Empty material
// gives an empty key, which is why a DSN without a UID and without a configured key gets no
// password.
TEST(DbConnectionInfo, PasswordKeyRepeatsItsMaterialTo32Characters) {
  std::wstring sixteenTimes;
  for (int i = 0; i < 16; ++i) sixteenTimes += L"sa";
  EXPECT_EQ(DsnPasswordKey(L"sa"), sixteenTimes);
  EXPECT_EQ(DsnPasswordKey(std::wstring(40, L'x')), std::wstring(32, L'x'));
  EXPECT_EQ(DsnPasswordKey(L""), L"");
}

// Parts are compared as texts, not numbers: in "2.9" against "2.10" the "9" sorts after "10", so
// the current version falls short. If all shared parts are equal, a longer required version falls
// short too, as "2.1.3" does against "2.1".
TEST(DbConnectionInfo, MappingVersionsCompareAsTextsPartByPart) {
  struct Case {
    const wchar_t* required;
    const wchar_t* current;
    bool short_;
  } cases[] = {
      {L"2.1", L"2.0.5", true}, {L"2.1", L"2.1", false}, {L"2.1", L"2.10", false},
      {L"2.9", L"2.10", true},  {L"2.1", L"", true},     {L"", L"", false},
      {L"2.1.3", L"2.1", true}, {L"1", L"2", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MappingVersionFallsShort(c.required, c.current), c.short_) << c.required << " vs " << c.current;

  // The box is only a warning: the check answers true even when the current version is empty. One
  // box is scripted, because the matching version shows none.
  nw::ui::ScriptedDriver driver{"msgbox ok \"version(not defined)\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_TRUE(CheckCommandsMappingVersion(L"2.1", L""));
  EXPECT_TRUE(CheckCommandsMappingVersion(L"2.1", L"2.1"));
  driver.finish();
}

}  // namespace
