// The host's profiles, tool palettes and tool catalogs as the host layer reads and switches them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxpalettes.h"
#include "platform/com/acprofile.h"
#include "platform/com/actoolpalettes.h"

namespace {

// Turns the names into standard strings, which can be searched for and compared with wide
// literals.
std::vector<std::wstring> texts(const std::vector<CString>& names) {
  std::vector<std::wstring> out;
  for (const CString& name : names) out.emplace_back(name.GetString());
  return out;
}

TEST(AcadGfxPalettes, ProfilesSwitchOnlyToOnesTheHostHas) {
  ASSERT_TRUE(acProfileManagerPtr()->nwCreateProfile(L"Civil"));
  ASSERT_TRUE(acProfileManagerPtr()->nwCreateProfile(L"Survey"));
  const std::vector<std::wstring> names = texts(AcadGfxGetProfileNames());
  // Only the presence of the two names is checked, as the host may have other profiles as well.
  for (const wchar_t* wanted : {L"Civil", L"Survey"}) EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end());
  // The profile is found without regard to case, and the current name is then reported as it was
  // created: "survey" selects Survey.
  EXPECT_TRUE(AcadGfxSetCurrentProfile(L"survey"));
  EXPECT_EQ(std::wstring(AcadGfxGetCurrentProfileName().GetString()), L"Survey");
  // An unknown name is refused and Survey stays current.
  EXPECT_FALSE(AcadGfxSetCurrentProfile(L"Structural"));
  EXPECT_EQ(std::wstring(AcadGfxGetCurrentProfileName().GetString()), L"Survey");
  const std::vector<std::wstring> after = texts(AcadGfxGetProfileNames());
  EXPECT_EQ(std::find(after.begin(), after.end(), L"Structural"), after.end());  // a refused name made no profile
}

TEST(AcadGfxPalettes, PaletteGroupsAndPalettesOfTheCurrentProfile) {
  ASSERT_TRUE(acProfileManagerPtr()->nwCreateProfile(L"Civil"));
  ASSERT_TRUE(AcadGfxSetCurrentProfile(L"Civil"));
  CAcTcUiToolPaletteSet* window = AcTcUiGetToolPaletteWindow();
  ASSERT_TRUE(window->nwAddGroup(L"Roads and pipes", {L"Roads", L"Pipes"}));
  // Notes is put in no group, so it must not appear among the palettes of the active group further
  // down.
  ASSERT_TRUE(window->nwAddPalette(L"Notes"));
  // No group is active yet, and asking for the names makes none.
  EXPECT_TRUE(AcadGfxGetToolPaletteNames().empty());
  EXPECT_TRUE(AcadGfxGetActiveToolPaletteName().IsEmpty());
  // An unknown group is refused; the next call finds the real one although its case differs.
  EXPECT_FALSE(AcadGfxSetActiveToolPaletteGroup(L"Electrical"));
  EXPECT_TRUE(AcadGfxSetActiveToolPaletteGroup(L"ROADS AND PIPES"));
  EXPECT_EQ(texts(AcadGfxGetToolPaletteNames()), (std::vector<std::wstring>{L"Roads", L"Pipes"}));
  EXPECT_TRUE(AcadGfxSetActiveToolPalette(L"pipes"));
  EXPECT_EQ(std::wstring(AcadGfxGetActiveToolPaletteName().GetString()), L"Pipes");
  // A refused palette leaves the active one as it was, so Pipes is still reported.
  EXPECT_FALSE(AcadGfxSetActiveToolPalette(L"Missing"));
  EXPECT_EQ(std::wstring(AcadGfxGetActiveToolPaletteName().GetString()), L"Pipes");

  // Another profile keeps its own palettes: none here.
  ASSERT_TRUE(acProfileManagerPtr()->nwCreateProfile(L"Empty"));
  ASSERT_TRUE(AcadGfxSetCurrentProfile(L"Empty"));
  EXPECT_TRUE(AcadGfxGetActiveToolPaletteName().IsEmpty());
  EXPECT_TRUE(AcadGfxGetToolPaletteNames().empty());
  ASSERT_TRUE(AcadGfxSetCurrentProfile(L"Civil"));
  // Back in Civil, Pipes is active without being set again: the choice is remembered with the
  // profile and was not lost by visiting Empty.
  EXPECT_EQ(std::wstring(AcadGfxGetActiveToolPaletteName().GetString()), L"Pipes");
}

TEST(AcadGfxPalettes, CatalogNamesAreTheCatalogsChildItems) {
  EXPECT_TRUE(AcadGfxGetToolPaletteCatalogNames().empty());
  ASSERT_TRUE(AcTcGetManager()->nwAddCatalog(L"Civil catalog", {L"Road signs", L"Manholes"}));
  // The names test the length limit: 255 characters are still listed, while 256 are left out
  // entirely and not cut short. Kerbs comes after the long name and shows that the listing goes on
  // past it.
  ASSERT_TRUE(AcTcGetManager()->nwAddCatalog(L"Long names", {std::wstring(255, L'x'), std::wstring(256, L'y'), L"Kerbs"}));
  std::vector<std::wstring> names = texts(AcadGfxGetToolPaletteCatalogNames());
  // Sorted because the order of catalogs and items is not part of the check; the titles of the
  // catalogs themselves must not appear.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Kerbs", L"Manholes", L"Road signs", std::wstring(255, L'x')}));
}

}  // namespace
