// Stepping through a common layout's differing elements: the order of the kinds, no wrapping,
// and model space found under any case of its name.
#include <gtest/gtest.h>

#include "autocad/compare/dcelementnavigator.h"

namespace {

// These tests step a navigator through the element lists of a comparison. They fill a DcEngine by
// hand instead of running a compare, load one layout into a DcElementNavigator, then step through
// it and read each element as its two handles joined by a slash. An element found in one drawing
// only leaves its side of the slash empty, as in "A1/" or "/B1", and "none" stands for no current
// element.
CString HandlesOf(const std::optional<DcLayoutElement>& element) {
  return element ? element->handleOne + L"/" + element->handleTwo : CString(L"none");
}

// Three elements only in one, two different pairs and one only in two make six stops. The
// identical pair S1/T1 is there to show that it is skipped.
DcEngine EngineWithModel(const CString& modelKey) {
  DcEngine engine;
  DcLayoutComparison& model = engine.layoutComparisons[modelKey];
  model.onlyInOne = {L"A1", L"A2", L"A3"};
  model.different = {{L"D1", L"E1"}, {L"D2", L"E2"}};
  model.onlyInTwo = {L"B1"};
  model.identical = {{L"S1", L"T1"}};
  // Indexing the map is enough to create an empty comparison, so Sheet is a known layout without
  // differences.
  engine.layoutComparisons[L"Sheet"];
  // Sheet is put ahead of the model layout so that a list with Model at its head cannot come from
  // the stored order.
  engine.inBoth.layouts = {L"Sheet", modelKey};
  return engine;
}

TEST(ElementNavigator, OffersOneOnlyThenDifferentThenTwoOnlyWithoutWrapping) {
  const DcEngine engine = EngineWithModel(L"Model");
  DcElementNavigator navigator;
  navigator.LoadLayout(L"Model", engine);
  ASSERT_EQ(navigator.GetCount(), 6) << "identical pairs are not listed";
  EXPECT_EQ(navigator.GetIndex(), 0);
  std::vector<CString> order{HandlesOf(navigator.Current())};
  // The element current after loading plus five steps gives all six. One more Next must then stay
  // on the last.
  for (int step = 0; step < 5; ++step) order.push_back(HandlesOf(navigator.Next()));
  EXPECT_EQ(order, (std::vector<CString>{L"A1/", L"A2/", L"A3/", L"D1/E1", L"D2/E2", L"/B1"}));
  EXPECT_EQ(HandlesOf(navigator.Next()), CString(L"/B1")) << "Next on the last stays";
  EXPECT_EQ(HandlesOf(navigator.First()), CString(L"A1/"));
  EXPECT_EQ(HandlesOf(navigator.Previous()), CString(L"A1/")) << "Previous on the first stays";
  EXPECT_EQ(HandlesOf(navigator.Last()), CString(L"/B1"));
  EXPECT_EQ(navigator.Current()->layout, CString(L"Model"));

  navigator.LoadLayout(L"Sheet", engine);
  EXPECT_EQ(navigator.GetIndex(), -1) << "a layout without differences";
  EXPECT_EQ(HandlesOf(navigator.Next()), CString(L"none"));
  EXPECT_EQ(HandlesOf(navigator.Last()), CString(L"none"));
  navigator.LoadLayout(L"Missing", engine);
  EXPECT_EQ(navigator.GetCount(), 0);
}

TEST(ElementNavigator, ModelHeadsTheCommonLayoutsAndIsFoundUnderAnyCase) {
  const DcEngine engine = EngineWithModel(L"model");
  EXPECT_EQ(DcCommonLayoutNames(engine), (std::vector<CString>{L"Model", L"Sheet"}));
  DcElementNavigator navigator;
  navigator.LoadLayout(L"Model", engine);
  ASSERT_EQ(navigator.GetCount(), 6);
  EXPECT_EQ(navigator.Current()->layout, CString(L"model")) << "the engine's name goes to the views";
  // The engine holds "Sheet", so "sheet" finds nothing, although "Model" found "model" just above.
  navigator.LoadLayout(L"sheet", engine);
  EXPECT_EQ(navigator.GetCount(), 0) << "other layouts keep their exact names";
}

}  // namespace
