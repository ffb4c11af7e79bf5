// The conform cursor over hand-made result maps: how each action moves it, xrefs first, empty
// groups skipped, the end, the extracted group, and the end-of-drawing counts; also the version
// proposal of the suggested-features export.
#include "autocad/conform/conformcursor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "autocad/conform/conformdataset.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/fte/dictversiondlg.h"
#include "platform/ui/scripteddriver.h"

namespace {

// A set with one group per size; element handles are "<prefix><group><element>".
std::unique_ptr<ConformDataSet> MakeSet(const CString& prefix, std::initializer_list<int> sizes) {
  auto set = std::make_unique<ConformDataSet>();
  int group = 0;
  for (int size : sizes) {
    auto made = std::make_unique<SymbologyGroup>();
    for (int element = 0; element < size; ++element) {
      GroupElement added;
      added.handle.Format(L"%s%d%d", prefix.GetString(), group, element);
      made->elements.push_back(added);
    }
    set->groups.push_back(std::move(made));
    ++group;
  }
  return set;
}

CString HandleAt(const ConformCursor& cursor, const ConformGroupMap& layouts, const ConformGroupMap& xrefs) {
  const GroupElement* element = cursor.CurrentElement(layouts, xrefs);
  return element != nullptr ? element->handle : CString(L"end");
}

TEST(ConformCursor, ActionsMoveAsTheirKindSays) {
  ConformGroupMap layouts;
  layouts[L"1.Model"] = MakeSet(L"M", {2, 0, 1});
  layouts[L"2.Sheet"] = MakeSet(L"S", {1});
  const ConformGroupMap xrefs;
  struct Case {
    int action;
    const wchar_t* reached;
  };
  // From Start, in order; the empty group is never entered.
  const Case cases[] = {{kConformNext, L"M00"},   {kConformChange, L"M01"}, {kConformIgnore, L"M20"},
                        {kConformDelete, L"S00"}, {kConformSuggest, L"end"}};
  ConformCursor cursor;
  ASSERT_TRUE(cursor.Step(kConformStart, layouts, xrefs));
  EXPECT_EQ(HandleAt(cursor, layouts, xrefs), CString(L"M00"));
  for (const Case& c : cases) {
    cursor.Step(c.action, layouts, xrefs);
    EXPECT_EQ(HandleAt(cursor, layouts, xrefs), CString(c.reached)) << "action " << c.action;
    EXPECT_EQ(cursor.action, c.action);
  }
  EXPECT_TRUE(cursor.atEnd);
  EXPECT_EQ(cursor.RemainingInGroup(layouts, xrefs), 0);

  ConformCursor whole;
  whole.Step(kConformStart, layouts, xrefs);
  EXPECT_TRUE(whole.Step(kConformChangeAll, layouts, xrefs)) << "Change All skips the rest of the group";
  EXPECT_EQ(HandleAt(whole, layouts, xrefs), CString(L"M20"));
}

TEST(ConformCursor, XrefsComeFirstThenTheDrawing) {
  ConformGroupMap layouts;
  layouts[L"1.Model"] = MakeSet(L"M", {1});
  ConformGroupMap xrefs;
  xrefs[L"/x/a.dxf"] = MakeSet(L"A", {0});
  xrefs[L"/x/b.dxf"] = MakeSet(L"B", {1});
  nw::ui::ScriptedDriver driver{"msgbox ok \"Fixing in xref files first\""};
  nw::ui::ScopedUiDriver installed(driver);
  ConformCursor cursor;
  ASSERT_TRUE(cursor.Step(kConformStart, layouts, xrefs));
  driver.finish();
  EXPECT_TRUE(cursor.inXrefs);
  EXPECT_EQ(cursor.key, CString(L"/x/b.dxf")) << "the xref without elements is passed over";
  EXPECT_TRUE(cursor.Step(kConformIgnore, layouts, xrefs));
  EXPECT_FALSE(cursor.inXrefs);
  EXPECT_EQ(cursor.key, CString(L"1.Model"));
  EXPECT_EQ(NextMapKey(xrefs, L"/X/A.DXF"), CString(L"/x/b.dxf")) << "keys found without case";
  EXPECT_EQ(NextMapKey(xrefs, L"/x/b.dxf"), CString());

  ConformCursor empty;
  const ConformGroupMap none;
  EXPECT_FALSE(empty.Step(kConformStart, none, none)) << "nothing unmatched: at the end at once";
  EXPECT_TRUE(empty.atEnd);
}

TEST(ConformCursor, ExtractGroupCopiesTheCurrentOrTheRest) {
  ConformGroupMap layouts;
  layouts[L"1.Model"] = MakeSet(L"M", {5});
  const ConformGroupMap xrefs;
  ConformCursor cursor;
  cursor.Step(kConformStart, layouts, xrefs);
  cursor.Step(kConformIgnore, layouts, xrefs);
  EXPECT_EQ(cursor.ExtractGroup(layouts, xrefs, true)->ElementCount(), 4);
  const auto single = cursor.ExtractGroup(layouts, xrefs, false);
  ASSERT_EQ(single->ElementCount(), 1);
  EXPECT_EQ(single->elements[0].handle, CString(L"M01"));
  EXPECT_EQ(cursor.RemainingInGroup(layouts, xrefs), 4);
  EXPECT_EQ(ConformCursor{}.ExtractGroup(layouts, xrefs, true), nullptr);
}

TEST(ConformCursor, ResultCountsFollowTheHistory) {
  AcadConformDialog dialog;
  dialog.m_layoutGroups[L"1.Model"] = MakeSet(L"M", {4, 1, 1});
  ConformCursor& cursor = dialog.m_cursor;
  auto step = [&](int action) {
    cursor.Step(action, dialog.m_layoutGroups, dialog.m_xrefGroups);
    dialog.m_history.push_back(cursor);
  };
  // A change, Ignore All of the three left, then a suggestion followed by Next.
  for (int action : {kConformStart, kConformChange, kConformIgnoreAll, kConformSuggest}) step(action);
  EXPECT_EQ(
      dialog.FormatResultCounts(),
      CString(L"4 unmatched features\r\n\r\n1 were conformed\r\n3 were ignored\r\n0 were deleted\r\n1 were added"));
}

TEST(SuggestedFeaturesExport, ProposesTheNextVersion) {
  struct Case {
    const wchar_t* stored;
    int major;
    int minor;
  };
  const Case cases[] = {{L"2.999", 3, 0}, {L"7", 0, 1}, {L"1.4", 1, 5}, {L"", 0, 1}, {L" 3.2 ", 3, 3}};
  for (const Case& c : cases) {
    int major = -1;
    int minor = -1;
    ProposeNextVersion(c.stored, major, minor);
    EXPECT_EQ(major, c.major) << CStringA(c.stored).GetString();
    EXPECT_EQ(minor, c.minor) << CStringA(c.stored).GetString();
  }
}

}  // namespace
