/*
 * Exercises the list, array and map templates through their string, pointer and integer forms.
 * Each test builds one container, changes it step by step and checks it after the changes, so
 * later expectations depend on the earlier calls. List and map walks share one protocol: a
 * POSITION is handed to a call that returns an entry and moves the position on, until it is null.
 * Bad indices and null positions must throw std::out_of_range.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "platform/mfc/afxcoll.h"

namespace {

// Copies the list from head to tail. GetNext yields the element at pos and then advances pos, so
// the loop needs no step of its own and an empty list gives an empty vector.
std::vector<std::wstring> texts(const CStringList& list) {
  std::vector<std::wstring> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).str());
  return out;
}

TEST(CList, PositionsWalkInsertAndRemove) {
  CStringList list;
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  list.AddTail(L"b");
  list.AddTail(CString(L"c"));
  const POSITION a = list.AddHead(L"a");
  EXPECT_EQ(texts(list), (std::vector<std::wstring>{L"a", L"b", L"c"}));
  POSITION b = list.Find(L"b");
  ASSERT_NE(b, nullptr);
  list.InsertAfter(b, L"b2");
  list.InsertBefore(a, L"0");
  EXPECT_EQ(texts(list), (std::vector<std::wstring>{L"0", L"a", L"b", L"b2", L"c"}));
  EXPECT_EQ(list.Find(L"a", b), nullptr);  // searches after the start position only
  // Removing "b" leaves 0, a, b2, c, so index 2 now names "b2".
  list.RemoveAt(b);
  EXPECT_EQ(list.GetAt(list.FindIndex(2)), L"b2");
  EXPECT_EQ(list.FindIndex(9), nullptr);
  POSITION back = list.GetTailPosition();
  std::vector<std::wstring> reversed;
  while (back) reversed.push_back(list.GetPrev(back).str());
  EXPECT_EQ(reversed, (std::vector<std::wstring>{L"c", L"b2", L"a", L"0"}));
  EXPECT_EQ(list.RemoveHead(), L"0");
  EXPECT_EQ(list.RemoveTail(), L"c");
  EXPECT_EQ(list.GetCount(), 2);
  // The list is both source and target: only the two elements present at the start may be copied,
  // or the walk would chase its own growing tail.
  list.AddTail(list);
  EXPECT_EQ(texts(list), (std::vector<std::wstring>{L"a", L"b2", L"a", L"b2"}));
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_THROW(list.GetHead(), std::out_of_range);
  // GetNext changes its argument, so a named variable is needed even for the null case.
  POSITION none = nullptr;
  EXPECT_THROW(list.GetNext(none), std::out_of_range);
}

TEST(CList, PointerListsDoNotOwn) {
  CObList objects;
  // Only the pointer value matters here. The address is not a real CObject and must not be
  // dereferenced.
  CObject* const marker = reinterpret_cast<CObject*>(&objects);
  objects.AddTail(marker);
  objects.AddTail(nullptr);
  EXPECT_NE(objects.Find(marker), nullptr);
  EXPECT_EQ(objects.GetTail(), nullptr);
  CPtrList pointers;
  int value = 5;
  pointers.AddHead(&value);
  EXPECT_EQ(*static_cast<int*>(pointers.GetHead()), 5);
}

TEST(CArray, GrowsAndChecksIndices) {
  CStringArray a;
  EXPECT_EQ(a.Add(L"x"), 0);
  EXPECT_EQ(a.Add(L"z"), 1);
  a.InsertAt(1, L"y");
  // Index 4 is beyond the three elements x, y, z, so the array grows to five and index 3 is filled
  // with an empty string.
  a.SetAtGrow(4, L"end");
  EXPECT_EQ(a.GetSize(), 5);
  EXPECT_EQ(a[2], L"z");
  EXPECT_TRUE(a.GetAt(3).IsEmpty());
  a.ElementAt(3) = L"w";
  a.RemoveAt(0, 2);
  EXPECT_EQ(a.GetUpperBound(), 2);
  EXPECT_EQ(a[0], L"z");
  EXPECT_THROW(a.GetAt(3), std::out_of_range);
  // Three elements remain. Index 2 is valid, but a count of 2 would also reach index 3, so the
  // whole range is checked.
  EXPECT_THROW(a.RemoveAt(2, 2), std::out_of_range);
  CArray<int, int> n;
  n.SetSize(3);
  EXPECT_EQ(n[2], 0);
  n.SetSize(1);
  EXPECT_EQ(n.GetCount(), 1);
}

TEST(CMap, LookupSetRemove) {
  CMapStringToString m;
  m.SetAt(L"-1", L"minus");
  m[L"0"] = L"zero";
  m.SetAt(L"-1", L"again");
  CString v;
  EXPECT_TRUE(m.Lookup(L"-1", v));
  EXPECT_EQ(v, L"again");
  EXPECT_FALSE(m.Lookup(L"MINUS", v));  // keys compare with case
  EXPECT_EQ(m.GetCount(), 2);
  EXPECT_TRUE(m.RemoveKey(L"0"));
  EXPECT_FALSE(m.RemoveKey(L"0"));
  EXPECT_EQ(m.GetCount(), 1);
  CMap<int, int, int, int> ints;
  for (int i = 0; i < 100; ++i) ints[i * 16] = i;
  int found = 0;
  EXPECT_TRUE(ints.Lookup(99 * 16, found));
  EXPECT_EQ(found, 99);
}

// Iteration visits buckets in order (hash % 17) and the newest entry first within a bucket.
TEST(CMap, IterationFollowsTheOriginalBucketOrder) {
  // Each character is added after multiplying the hash so far by 33: 97 * 33 + 98 = 3299, which
  // falls in bucket 3299 % 17 = 1.
  EXPECT_EQ(HashKey(L"ab"), 97u * 33u + 98u);
  CMapStringToOb m;
  const std::vector<std::wstring> keys = {L"Layers", L"Doors", L"Windows", L"A", L"R", L"c", L"t"};
  for (const auto& k : keys) m.SetAt(k.c_str(), nullptr);
  std::vector<std::wstring> expected;
  // Rebuilds the order from the insertion list: buckets upwards, keys backwards within each. In
  // bucket 14 that gives t, c, R, A.
  for (UINT bucket = 0; bucket < 17; ++bucket)
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
      if (HashKey(std::wstring_view(*it)) % 17 == bucket) expected.push_back(*it);
  std::vector<std::wstring> visited;
  CString key;
  CObject* value = nullptr;
  for (POSITION pos = m.GetStartPosition(); pos;) {
    m.GetNextAssoc(pos, key, value);
    visited.push_back(key.str());
  }
  EXPECT_EQ(visited, expected);
  // "A" (65) and "R" (82) share bucket 14; "c" (99) and "t" (116) share bucket 14 too.
  EXPECT_EQ(HashKey(L"A") % 17, HashKey(L"R") % 17);
}

}  // namespace
