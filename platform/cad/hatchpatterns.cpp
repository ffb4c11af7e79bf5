#include "platform/cad/hatchpatterns.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <utility>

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

// The patterns of one file in its order: each name with its families.
using PatternFile = std::vector<std::pair<std::wstring, std::vector<PatternFamily>>>;

PatternFile readPatternFile(const std::filesystem::path& file) {
  PatternFile patterns;
  std::ifstream in(file);
  std::string text;
  while (std::getline(in, text)) {
    std::string_view line = trimmed(text);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '*') {
      const std::string_view header = trimmed(line.substr(1, line.find(',') - 1));
      patterns.emplace_back(std::wstring(header.begin(), header.end()), std::vector<PatternFamily>{});
    } else if (!patterns.empty()) {
      if (auto family = familyOf(line)) patterns.back().second.push_back(std::move(*family));
    }
  }
  return patterns;
}

// Each file is read once: a hatch asks for its pattern at every change of pattern, angle, scale
// or spacing, and conform changes many hatches.
const PatternFile& patternFile(const std::filesystem::path& file) {
  static std::mutex guard;
  static std::map<std::filesystem::path, PatternFile> read;  // nodes stay where they are
  const std::lock_guard lock(guard);
  const auto [at, added] = read.try_emplace(file);
  if (added) at->second = readPatternFile(file);
  return at->second;
}

}  // namespace

std::optional<std::vector<PatternFamily>> findHatchPattern(std::wstring_view name, bool metric) {
  const auto file = nw::ed::findSupportFile(metric ? L"acadiso.pat" : L"acad.pat", nw::ed::FindHint::PatternFile);
  if (!file) return std::nullopt;
  const PatternFile& patterns = patternFile(*file);
  const auto found = std::find_if(patterns.begin(), patterns.end(),
                                  [&](const auto& pattern) { return sameName(std::wstring_view(pattern.first), name); });
  if (found == patterns.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

}  // namespace nw::cad
