#include <gtest/gtest.h>

#include "platform/cad/dbmain.h"
#include "tests/support/testenv.h"

namespace {

TEST(RoundTrip, PlaceholderUntilComparerLands) { SUCCEED(); }

}  // namespace
