/*
 * Compares GroupValue with plain strings of the same text, since the type is meant to stand in for
 * one. The first test walks through lengths, the second changes values through copies,
 * self-assignment and appending, and the last tries comparison, searching, joining and streaming.
 * Each value is local to its test, so no state passes between them.
 */
#include "platform/cad/groupvalue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace {

using nw::cad::GroupValue;

// Texts around the size held inside the value, where the two ways of holding a text meet.
TEST(GroupValue, HoldsEveryLengthAndEndsWithNul) {
  for (std::size_t n : {0, 1, 3, 4, 7, 8, 15, 16, 17, 25, 26, 27, 28, 29, 30, 31, 32, 100}) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
    GroupValue value(text);
    EXPECT_EQ(value.size(), n);
    EXPECT_EQ(std::string(value), text);
    EXPECT_EQ(value.c_str()[n], '\0') << n;
    GroupValue copy = value;
    GroupValue moved = std::move(value);
    EXPECT_EQ(copy, text);
    EXPECT_EQ(moved, text);
  }
}

TEST(GroupValue, CopiesAreIndependentAndAssignmentsMayAlias) {
  GroupValue a(std::string(40, 'x'));
  GroupValue b = a;
  a = "short";
  EXPECT_EQ(b, std::string(40, 'x'));
  EXPECT_EQ(a, "short");
  // Assigning a part of itself, inline and on the heap.
  a = std::string_view(a).substr(1);
  EXPECT_EQ(a, "hort");
  // The view points into the text being replaced, so the value must not drop it before copying: 40
  // characters lose 5 and leave 35, then lose 10 and leave 25.
  b = std::string_view(b).substr(5);
  EXPECT_EQ(b, std::string(35, 'x'));
  b = std::string_view(b).substr(10);
  EXPECT_EQ(b, std::string(25, 'x'));
  GroupValue grown("0123456789012345678901234567");
  // 28 characters grow to 30 and then to 31.
  grown += "89";
  grown += 'A';
  EXPECT_EQ(grown, "0123456789012345678901234567" "89A");
  grown.clear();
  EXPECT_TRUE(grown.empty());
}

TEST(GroupValue, ReadsLikeAString) {
  const GroupValue value("AcDbEntity");
  const std::string same = "AcDbEntity";
  EXPECT_TRUE(value == "AcDbEntity" && "AcDbEntity" == value && value == same && value == std::string_view(same));
  // Ordering is decided at the first differing character: E comes before L, and the 2 in AC1027
  // comes after the 0 in AC1009.
  EXPECT_TRUE(value != "AcDbLine" && value < "AcDbLine" && GroupValue("AC1027") > "AC1009");
  EXPECT_EQ(value.substr(4), "Entity");
  EXPECT_EQ(value.find("Ent"), 4u);
  EXPECT_EQ("{" + value + "}", "{AcDbEntity}");
  std::ostringstream out;
  out << value;
  EXPECT_EQ(out.str(), same);
}

}  // namespace
