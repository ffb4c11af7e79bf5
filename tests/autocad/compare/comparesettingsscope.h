// The plug-in's compare settings for one test: a private server folder, default scan settings
// and compare options while the object lives, and everything put back (no working database)
// when it goes. Tests of the compare hold one as a member of their fixture.
#pragma once

#include <filesystem>

#include "autocad/branding/dcscansettings.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/dbapserv.h"
#include "tests/support/testenv.h"

namespace nwtest {

class CompareSettingsScope {
 public:
  CompareSettingsScope() {
    std::filesystem::create_directories(dir_ / "config");
    nw::plugin::Plugin().settings.serverDir = dir_.path().wstring();
    Reset();
  }
  ~CompareSettingsScope() {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    nw::plugin::Plugin().settings = nw::plugin::PluginSettings{};
    Reset();
  }
  CompareSettingsScope(const CompareSettingsScope&) = delete;
  CompareSettingsScope& operator=(const CompareSettingsScope&) = delete;

  const TempDir& dir() const { return dir_; }

 private:
  static void Reset() {
    GetDcScanSettings() = DcScanSettings{};
    GetDcCompareOptions() = DcCompareOptions{};
  }
  TempDir dir_;
};

}  // namespace nwtest
