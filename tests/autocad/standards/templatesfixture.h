// The standards database of the template and memorising tests: a fresh SQLite file or a fresh
// database on the run's PostgreSQL server (skipped where it cannot run), the object caches in a
// temporary folder and a logged-in user who may edit feature tables.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "autocad/common/commands.h"
#include "autocad/common/userprofile.h"
#include "autocad/standards/standardsmessages.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/dbapserv.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/support/pgserver.h"
#include "tests/support/testenv.h"

namespace templatesfixture {

class StandardsDatabase : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::wstring connect;
    if (GetParam() == "sqlite") {
      connect = L"DRIVER=SQLite3;Database=" + (dir_.path() / "standards.db").wstring();
    } else {
      if (auto reason = nwtest::pgUnavailableReason()) GTEST_SKIP() << *reason;
      connect = nw::fromAnsi(postgres_.emplace().odbcConnectString());
    }
    std::filesystem::create_directories(dir_.path() / "cache");
    SetObjectCacheFolder(CString((dir_.path() / "cache").wstring()));
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    GlobalCommands.state.loggedIn = 1;
    GlobalCommands.state.userProfile.userName = L"ann";
    GlobalCommands.state.userProfile.privileges = kPrivilegeEditFeatureTables;
    ShowMessagesInBoxes = false;
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    if (qzDBWin_isConnected()) qzDBWin_disconnectDatabase();
    SetObjectCacheFolder(CString());
    GlobalCommands.state.loggedIn = 0;
    GlobalCommands.state.userProfile = UserProfile{};
    ShowMessagesInBoxes = true;
  }
  // A copy of a corpus drawing in the test's folder (the originals are never opened).
  std::filesystem::path CorpusCopy(const std::string& name, const std::string& as = {}) {
    const std::filesystem::path copy = dir_.path() / (as.empty() ? name : as);
    std::filesystem::copy_file(nwtest::corpusDir() / name, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
  }
  static CString Path(const std::filesystem::path& path) { return CString(path.wstring()); }

  static constexpr const wchar_t* kTables[] = {L"TmplRoads", L"TmplRivers", L"TmplRails"};
  nwtest::TempDir dir_;
  std::optional<nwtest::PostgresDatabase> postgres_;
};

inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace templatesfixture
