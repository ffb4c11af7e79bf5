// main of every test program: the settings sandbox first, then GoogleTest.
#include <gtest/gtest.h>

#include "tests/support/testenv.h"

int main(int argc, char** argv) {
  nwtest::enterSandbox();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
