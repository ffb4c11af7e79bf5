// The host's ARX command over the loaded applications: Unload by file name or bare name, once;
// Load refused, since applications load only when the host starts.
#include <gtest/gtest.h>

#include <string>

#include "platform/cad/edinput.h"
#include "platform/cad/rxapps.h"
#include "platform/win/codepage.h"
#include "tests/platform/cad/editor/editorfixture.h"

namespace {

class HostApps : public nwtest::EditorTest {
 protected:
  void TearDown() override {
    nw::cad::forgetLoadedApp(L"site.so");
    EditorTest::TearDown();
  }
  nw::ed::CommandOutcome run(const std::wstring& text) {
    const auto outcomes = nw::ed::commandProcessor().execute(text);
    EXPECT_EQ(outcomes.size(), 1u) << nw::toUtf8(text);
    return outcomes.empty() ? nw::ed::CommandOutcome{} : outcomes.front();
  }
};

TEST_F(HostApps, UnloadEndsTheApplicationOnceAndLoadIsRefused) {
  int unloads = 0;
  nw::cad::registerLoadedApp(L"site.so", [&unloads] { ++unloads; });
  EXPECT_TRUE(run(L"_ARX ?\n").succeeded);
  EXPECT_EQ(nw::cad::loadedApps().back(), L"site.so");

  const auto unloaded = run(L"_ARX U SITE\n");
  EXPECT_TRUE(unloaded.succeeded) << nw::toUtf8(unloaded.message);
  EXPECT_EQ(unloads, 1);
  const auto again = run(L"_ARX _Unload site.so\n");
  EXPECT_FALSE(again.succeeded);
  EXPECT_EQ(again.message, L"Unable to unload site.so.");
  EXPECT_EQ(unloads, 1);

  const auto load = run(L"_ARX L /tmp/other.so\n");
  EXPECT_FALSE(load.succeeded);
  EXPECT_NE(load.message.find(L"Unable to load /tmp/other.so"), std::wstring::npos) << nw::toUtf8(load.message);
}

}  // namespace
