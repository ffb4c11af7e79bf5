/*
 * Checks the plain text records that hold a value between an opening and a closing tag, with a
 * line break after each record. Writing puts tag and value down as given, while reading strips
 * blanks and angle brackets from the tag it is asked for. Nested records are read by searching
 * again in the value that was found.
 */
#include "autocad/common/taggedtext.h"

#include <gtest/gtest.h>

namespace {

TEST(TaggedText, WriterIsByteExact) {
  EXPECT_EQ(MakeTaggedValue(L"BlockName", L"Door"), L"<BlockName>Door</BlockName>\r\n");
  EXPECT_EQ(MakeTaggedValue(L"Name", L""), L"<Name></Name>\r\n");
  // Blanks and line breaks in tag and value stay, and nothing is escaped.
  EXPECT_EQ(MakeTaggedValue(L" t ", L" v\r\n"), L"< t > v\r\n</ t >\r\n");
}

TEST(TaggedText, GetTaggedValueCases) {
  struct Case {
    const wchar_t* text;
    const wchar_t* tag;
    const wchar_t* value;
  };
  // The tag may come bare, in brackets or with blanks around it, but its case counts. The value
  // ends at the first closing tag, so the nested sample gives "<a>x". A missing tag and an empty
  // value both give an empty text.
  const Case cases[] = {
      {L"<a>1</a>", L"a", L"1"},
      {L"<a>1</a>", L"<a>", L"1"},
      {L"<a>1</a>", L"  a \t", L"1"},
      {L"<a>1</a>", L"A", L""},
      {L"<a> x \r\n</a>", L"a", L" x \r\n"},
      {L"<a><a>x</a></a>", L"a", L"<a>x"},
      // The closing tag is looked for after the opening one.
      {L"</a><a>x</a>", L"a", L"x"},
      {L"<a>x", L"a", L""},
      {L"x</a>", L"a", L""},
      {L"", L"a", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetTaggedValue(c.text, c.tag), c.value) << c.text << " / " << c.tag;
  }
}

TEST(TaggedText, NestedRecordsSearchAgain) {
  const auto inner = MakeTaggedValue(L"Name", L"X1") + MakeTaggedValue(L"Path", L"..\\x.dwg");
  const auto record = MakeTaggedValue(L"xRefNode", inner) + MakeTaggedValue(L"Other", L"o");
  const auto value = GetTaggedValue(record, L"<xRefNode>");
  // The line break after the Path record belongs to the value and is kept.
  EXPECT_EQ(value, inner);
  EXPECT_EQ(GetTaggedValue(value, L"Path"), L"..\\x.dwg");
}

TEST(TaggedText, GetTaggedValuesCases) {
  using List = std::vector<std::wstring>;
  EXPECT_EQ(GetTaggedValues(L"<i>1</i>\r\n<i>2</i>\r\n<i>3</i>\r\n", L"<i>"), (List{L"1", L"2", L"3"}));
  // An empty element keeps its place and does not hide the ones after it.
  EXPECT_EQ(GetTaggedValues(L"<i>1</i><i></i><i>3</i>", L"<i>"), (List{L"1", L"", L"3"}));
  EXPECT_EQ(GetTaggedValues(L"<i>1</i><i>2</i>", L"i"), (List{L"1", L"2"}));
  EXPECT_EQ(GetTaggedValues(L"<j>1</j>", L"<i>"), List{});
  // The last element has no closing tag and is left out, while the one before it still counts.
  EXPECT_EQ(GetTaggedValues(L"<i>1</i><i>2", L"<i>"), List{L"1"});
}

}  // namespace
