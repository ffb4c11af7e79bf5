#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autocad/symbology/bytekeytable.h"

namespace {

// Keys as a walk meets them: many, of every length either side of what a slot holds, some alike
// but in their last byte, some with zero bytes inside.
std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int n = 0; n < 3000; ++n) {
    std::string key(1 + n % 90, 'k');
    key += std::to_string(n);
    if (n % 7 == 0) key[key.size() / 2] = '\0';
    keys.push_back(key);
  }
  return keys;
}

TEST(ByteKeyTable, FindsWhatWasAddedUnderEqualBytesOnlyAndKeepsTheFirstValue) {
  ByteKeyTable<int> table;
  EXPECT_EQ(table.Find("absent"), nullptr);
  const std::vector<std::string> keys = Keys();
  for (std::size_t i = 0; i < keys.size(); ++i) table.Add(keys[i], static_cast<int>(i));
  for (std::size_t i = 0; i < keys.size(); ++i) table.Add(keys[i], -1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int* found = table.Find(keys[i]);
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(*found, static_cast<int>(i)) << i;
    std::string other = keys[i];
    other.back() = '#';
    EXPECT_EQ(table.Find(other), nullptr) << i;
    EXPECT_EQ(table.Find(keys[i] + "x"), nullptr) << i;
  }
  table.Clear();
  EXPECT_EQ(table.Find(keys.front()), nullptr);
  table.Add(keys.back(), 7);
  ASSERT_NE(table.Find(keys.back()), nullptr);
  EXPECT_EQ(*table.Find(keys.back()), 7);
}

}  // namespace
