// The shared refusals of command handlers.
#include "autocad/main/commandchecks.h"

#include <gtest/gtest.h>

#include "platform/ui/scripteddriver.h"
#include "platform/ui/uidriver.h"

namespace {

using namespace nw::plugin;

// The privilege check tests a bit of the mask: 0x10 lacks 0x8 and is refused, 0x18 holds it and
// passes. Two boxes are scripted for four calls, as a check that passes shows nothing.
TEST(CommandChecks, RefusalsShowTheirMessageAndAnswerFalse) {
  nw::ui::ScriptedDriver driver{"msgbox ok \"You must be logged in to use Normwright.\"",
                                "msgbox ok \"required 'Conform' privilege\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(RequireLogin(false));
  EXPECT_FALSE(RequirePrivilege(true, 0x10, 0x8, L"Conform"));
  EXPECT_TRUE(RequireLogin(true));
  EXPECT_TRUE(RequirePrivilege(true, 0x18, 0x8, L"Conform"));
  driver.finish();
}

}  // namespace
