// A new current drawing for editor tests, closed again afterwards, and helpers to run the
// command line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/acdocman.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/edinput.h"

namespace nwtest {

class EditorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    nw::ed::commandProcessor().input().clear();
  }
  void TearDown() override {
    acDocManager->closeAll();
    nw::ed::commandProcessor().input().clear();
  }
  AcDbDatabase& db() { return *acDocManager->curDocument()->database(); }

  // Runs text at the command prompt; every command must succeed.
  void run(const std::wstring& text) {
    for (const auto& outcome : nw::ed::commandProcessor().execute(text))
      EXPECT_TRUE(outcome.succeeded) << std::string(outcome.command.begin(), outcome.command.end()) << ": "
                                     << std::string(outcome.message.begin(), outcome.message.end());
  }
};

}  // namespace nwtest
