// Handle lists: numbers inside, every text given back as it was added.
#include <gtest/gtest.h>

#include "autocad/scan/handlelist.h"
#include "platform/win/codepage.h"

namespace {

// Texts an archive written elsewhere may hold beside handles' own texts.
const std::vector<CString> kMixedTexts = {L"1A", L"a1", L"00A2", L"", L"0", L"FFFFFFFFFFFFFFFFF", L"X9", L"A1"};

// A number alone could not give these texts back: a1 would return as A1 and 00A2 as A2, and
// seventeen hexadecimal digits do not fit in 64 bits.
TEST(HandleList, EveryTextReadsBackAsItWasAdded) {
  const HandleList list(kMixedTexts);
  EXPECT_EQ(list.Texts(), kMixedTexts);
  ASSERT_EQ(list.size(), kMixedTexts.size());
}

TEST(HandleList, HandlesReadAsTheirOwnTexts) {
  HandleList list;
  list.push_back(AcDbHandle(0x1F));
  // A null handle reads as empty text, not as 0.
  list.push_back(AcDbHandle());
  list.push_back(CString(L"a1"));
  list.push_back(AcDbHandle(0xA1));
  EXPECT_EQ(list.Texts(), (std::vector<CString>{L"1F", L"", L"a1", L"A1"}));
  EXPECT_EQ(list, (HandleList{L"1F", L"", L"a1", L"A1"}));
  EXPECT_FALSE(list == (HandleList{L"1F", L"", L"A1", L"A1"})) << "texts compare with case";
}

// Texts that differ from their number's own form must stay with the right entry when the positions
// shift.
TEST(HandleList, AnAppendedListKeepsItsTextsAfterTheOnesBefore) {
  HandleList list{L"a1", L"1F"};
  list.append(HandleList{L"2B", L"00A2", L"", L"X9"});
  EXPECT_EQ(list.Texts(), (std::vector<CString>{L"a1", L"1F", L"2B", L"00A2", L"", L"X9"}));
}

// Only case is ignored, not leading zeros: 00a2 finds 00A2 but A2 does not, and 01F does not find
// 1F.
TEST(HandleList, HoldsTextsWithCaseIgnored) {
  const HandleList list{L"a1", L"00A2", L"1F"};
  const std::pair<const wchar_t*, bool> cases[] = {
      {L"A1", true}, {L"a1", true}, {L"00a2", true}, {L"1f", true}, {L"A2", false}, {L"01F", false}, {L"", false}};
  for (const auto& [text, held] : cases) EXPECT_EQ(list.HoldsNoCase(text), held) << nw::toUtf8(text);
}

}  // namespace
