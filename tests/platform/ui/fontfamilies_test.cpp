// Font families from fontconfig through EnumFontFamiliesExW.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/afxwin.h"
#include "platform/win/casefold.h"

namespace {

// Lists the installed fonts through EnumFontFamiliesExW and checks their order, their styles and
// the function's return value. enumerate builds the request and passes a Collector through the
// LPARAM; collect turns it back, stores one entry for each call and decides whether to go on. The
// test needs DejaVu Sans to be installed, with at least two styles.
struct Enumerated {
  std::wstring face;
  std::wstring style;
  DWORD type = 0;
};

struct Collector {
  std::vector<Enumerated> fonts;
  int stopAfter = -1;
};

// The LOGFONTW is the first member of an ENUMLOGFONTEXW, so the cast reaches the style name.
// Returning 0 stops the enumeration; with stopAfter at -1 the count never matches and it runs to
// the end.
int collect(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM data) {
  auto& collector = *reinterpret_cast<Collector*>(data);
  const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
  EXPECT_EQ(metrics->tmWeight, font->lfWeight);
  collector.fonts.push_back({font->lfFaceName, full->elfStyle, type});
  return static_cast<int>(collector.fonts.size()) == collector.stopAfter ? 0 : 1;
}

// An empty face asks for all families, a name for the styles of that one. `answer` is optional and
// receives the function's own result.
std::vector<Enumerated> enumerate(HDC dc, const wchar_t* face, int stopAfter = -1, int* answer = nullptr) {
  LOGFONTW request;
  request.lfCharSet = DEFAULT_CHARSET;
  std::wcsncpy(request.lfFaceName, face, LF_FACESIZE - 1);
  Collector collector;
  collector.stopAfter = stopAfter;
  const int result = EnumFontFamiliesExW(dc, &request, collect, reinterpret_cast<LPARAM>(&collector), 0);
  if (answer != nullptr) *answer = result;
  return collector.fonts;
}

TEST(FontFamilies, EveryFamilyOnceInOrderAndEveryStyleOfOne) {
  const HDC dc = GetDC(nullptr);
  const std::vector<Enumerated> families = enumerate(dc, L"");
  EXPECT_EQ(std::count_if(families.begin(), families.end(), [](const Enumerated& f) { return f.face == L"DejaVu Sans"; }), 1)
      << "the design's fallback font is installed, and its faces form one family";
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end(), [](const Enumerated& a, const Enumerated& b) {
    return nw::foldCase(a.face) < nw::foldCase(b.face);
  }));
  // Comparing neighbours is enough to find duplicates, because the check before it requires names
  // equal but for case to stand together.
  for (std::size_t i = 1; i < families.size(); ++i) EXPECT_FALSE(nw::equalsNoCase(families[i - 1].face, families[i].face));

  const std::vector<Enumerated> styles = enumerate(dc, L"dejavu sans");
  ASSERT_GE(styles.size(), 2u) << "Book and Bold at least";
  for (const Enumerated& style : styles) {
    EXPECT_EQ(style.face, L"DejaVu Sans");
    EXPECT_EQ(style.type, TRUETYPE_FONTTYPE);
  }
  EXPECT_NE(std::find_if(styles.begin(), styles.end(), [](const Enumerated& f) { return f.style == L"Bold"; }), styles.end());

  int answer = -1;
  EXPECT_EQ(enumerate(dc, L"", 1, &answer).size(), 1u);
  EXPECT_EQ(answer, 0) << "a callback's 0 stops the enumeration and is answered";
  // An unknown family is not an error: nothing is listed and the answer is 1. A null device
  // context lists nothing either, but answers 0.
  EXPECT_TRUE(enumerate(dc, L"No Such Family", -1, &answer).empty());
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(enumerate(nullptr, L"", -1, &answer).empty());
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  // The context was already given back, so a second release answers 0.
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
}

}  // namespace
