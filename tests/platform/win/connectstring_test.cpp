// Connect strings as the driver manager reads them: braced values hold ';' and doubled '}', and
// a value written by connectValueText reads back whole.
#include "platform/win/connectstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ConnectString, PartsEndAtSemicolonsOutsideBracedValues) {
  struct Case {
    const wchar_t* connect;
    std::vector<std::wstring> parts;
  };
  const Case cases[] = {
      {L"DSN=a;UID=b;", {L"DSN=a", L"UID=b", L""}},
      {L"FILEDSN={/srv/a;b/x.dsn};PWD={p}};w}", {L"FILEDSN={/srv/a;b/x.dsn}", L"PWD={p}};w}"}},
      {L"PWD= {x;y} ;A=1", {L"PWD= {x;y} ", L"A=1"}},
      {L"A=x{y;B=2", {L"A=x{y", L"B=2"}},  // a brace inside a value opens nothing
      {L"PWD={never closed;A=1", {L"PWD={never closed;A=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.connect)));
    const auto parts = nw::connectParts(c.connect);
    EXPECT_EQ(std::vector<std::wstring>(parts.begin(), parts.end()), c.parts);
  }
}

TEST(ConnectString, AWrittenValueReadsBackWhole) {
  for (const wchar_t* value : {L"plain", L"/srv/a;b/x.dsn", L"p}w{", L" padded ", L"", L"}}"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(value)));
    const std::wstring connect = L"PWD=" + nw::connectValueText(value) + L";A=1";
    const auto parts = nw::connectParts(connect);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(nw::connectPartValue(parts[0]), value);
    EXPECT_EQ(parts[1], L"A=1");
  }
  EXPECT_EQ(nw::connectValueText(L"plain"), L"plain");
}

}  // namespace
