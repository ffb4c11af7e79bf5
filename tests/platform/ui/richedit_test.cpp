// A document streamed over the rich edit's selection takes the place of the selected characters
// and of their formats: formats before it stay, formats after it move with their text.
#include "platform/ui/richedit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

DWORD HandOver(DWORD_PTR cookie, BYTE* buffer, LONG bytes, LONG* transferred) {
  auto& text = *reinterpret_cast<std::string*>(cookie);
  const auto count = static_cast<LONG>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(bytes)));
  std::copy_n(text.begin(), count, buffer);
  text.erase(0, static_cast<std::size_t>(count));
  *transferred = count;
  return 0;
}

void Format(CRichEditCtrl& edit, long start, long end, DWORD effects) {
  CHARFORMAT format;
  format.dwMask = effects;  // the CFE_ bits of these three equal their CFM_ bits
  format.dwEffects = effects;
  edit.SetSel(start, end);
  edit.SetSelectionCharFormat(format);
}

TEST(RichEditTest, AStreamOverTheSelectionReplacesItsFormatsAndMovesTheLaterOnes) {
  CRichEditCtrl edit;
  ASSERT_TRUE(edit.Create(WS_CHILD, RECT{0, 0, 200, 20}, nullptr, 1));
  edit.SetWindowText(L"one two three");
  Format(edit, 0, 3, CFE_BOLD);        // "one"
  Format(edit, 8, 13, CFE_ITALIC);     // "three"
  Format(edit, 2, 10, CFE_UNDERLINE);  // "e two th", across the selection below
  std::string document = "2";
  EDITSTREAM stream;
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&document);
  stream.pfnCallback = &HandOver;
  edit.SetSel(4, 7);  // "two"
  edit.StreamIn(SF_TEXT | SFF_SELECTION, stream);
  ASSERT_EQ(edit.textRange(0, edit.GetTextLength()), L"one 2 three");
  const struct {
    long position;
    DWORD effects;
  } cases[] = {{0, CFE_BOLD}, {2, CFE_BOLD | CFE_UNDERLINE}, {3, CFE_UNDERLINE}, {4, 0},
               {5, CFE_UNDERLINE}, {6, CFE_ITALIC | CFE_UNDERLINE}, {8, CFE_ITALIC}, {10, CFE_ITALIC}};
  for (const auto& c : cases) EXPECT_EQ(edit.formatAt(c.position).dwEffects, c.effects) << "at " << c.position;
}

}  // namespace
