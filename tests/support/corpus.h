// The corpus drawings as test parameters: a test over the corpus runs once per drawing, so CTest
// spreads the drawings over the cores and a failure names its drawing.
//
//   class Corpus : public testing::TestWithParam<std::string> {};
//   TEST_P(Corpus, Loads) { ... nwtest::corpusDir() / GetParam() ... }
//   INSTANTIATE_TEST_SUITE_P(Drawings, Corpus, testing::ValuesIn(nwtest::corpusDrawingNames()),
//                            nwtest::corpusTestName);
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/testenv.h"

namespace nwtest {

// The file names of the corpus's DXF drawings, sorted; empty when the folder is missing.
inline std::vector<std::string> corpusDrawingNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(corpusDir(), ec))
    if (entry.path().extension() == ".dxf") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The drawing's file name as a test name: letters and digits kept, everything else "_".
inline std::string corpusTestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace nwtest
