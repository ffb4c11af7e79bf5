#include "platform/cad/hatchpatterns.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/cad/dbimpl.h"
#include "platform/cad/edfindfile.h"
#include "platform/win/numtext.h"

namespace nw::cad {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A family line: "angle, x-origin, y-origin, delta-x, delta-y [, dash ...]"; nothing for a line
// that is not one.
std::optional<PatternFamily> familyOf(std::string_view line) {
  std::vector<double> numbers;
  for (std::size_t at = 0; at <= line.size();) {
    const std::size_t comma = std::min(line.find(',', at), line.size());
    const auto number = nw::parseDouble(trimmed(line.substr(at, comma - at)));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    at = comma + 1;
  }
  if (numbers.size() < 5) return std::nullopt;
  return PatternFamily{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], {numbers.begin() + 5, numbers.end()}};
}

}  // namespace

std::optional<std::vector<PatternFamily>> findHatchPattern(std::wstring_view name, bool metric) {
  const auto file = nw::ed::findSupportFile(metric ? L"acadiso.pat" : L"acad.pat", nw::ed::FindHint::PatternFile);
  if (!file) return std::nullopt;
  std::ifstream in(*file);
  std::optional<std::vector<PatternFamily>> found;
  std::string text;
  while (std::getline(in, text)) {
    std::string_view line = trimmed(text);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '*') {
      if (found) break;
      const std::string_view header = trimmed(line.substr(1, line.find(',') - 1));
      if (sameName(std::wstring(header.begin(), header.end()), name)) found.emplace();
    } else if (found) {
      if (auto family = familyOf(line)) found->push_back(std::move(*family));
    }
  }
  if (found && found->empty()) return std::nullopt;
  return found;
}

}  // namespace nw::cad
