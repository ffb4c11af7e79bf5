#include "tools/dictprint/cellformat.h"

#include <cctype>
#include <strings.h>

namespace nw::dictprint {

namespace {

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// A comparison of the first seven characters that ignores case, so the six-letter "bycell"
// matches only the whole value while the seven-letter words match as prefixes.
bool SevenLettersMatch(const std::string& value, const char* word) {
  return strncasecmp(value.c_str(), word, 7) == 0;
}

// Key-ins come escaped for the page: an "&" not followed by "#" begins an entity the reader
// wrote ("&amp;", "&lt;", ...), whose closing ";" is part of the text, not a phrase's end.
std::size_t PhraseEnd(std::string_view keyIn, std::size_t from) {
  for (std::size_t i = from; i < keyIn.size(); ++i) {
    if (keyIn[i] == ';') return i;
    if (keyIn[i] == '&' && (i + 1 == keyIn.size() || keyIn[i + 1] != '#')) {
      i = keyIn.find(';', i);
      if (i == std::string_view::npos) break;
    }
  }
  return std::string_view::npos;
}

}  // namespace

BracketSplit SplitBracket(std::string_view text) {
  BracketSplit result;
  const auto open = text.find('[');
  if (open == std::string_view::npos) {
    result.main = Trim(text);
    return result;
  }
  const auto close = text.find(']', open);
  if (close == std::string_view::npos) return result;
  const std::string head = Trim(text.substr(0, open));
  const std::string tail = Trim(text.substr(close + 1));
  result.bracket = Trim(text.substr(open + 1, close - open - 1));
  if (tail.empty())
    result.main = head;
  else if (head.empty())
    result.main = tail;
  return result;
}

std::string TrimNumber(std::string text) {
  const auto point = text.rfind('.');
  if (point == std::string::npos) return text;
  for (std::size_t i = point + 1; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return text;
  while (text.size() > point + 1 && text.back() == '0') text.pop_back();
  if (text.size() == point + 1) text.pop_back();
  return text;
}

std::string ColourTable(const std::string& main, const std::string& bracket,
                        const std::string& swatch) {
  const char* m = main.c_str();
  const char* b = bracket.c_str();
  const char* c = swatch.c_str();
  if (!bracket.empty() && !swatch.empty())
    return Format("<TABLE align='right'><TR class='cfeature'><TD>%s[%s]</TD><TD  width='15' "
                  "bgcolor='#%s'><font color='#%s'>W</font></TD></TABLE>", m, b, c, c);
  if (!bracket.empty())
    return Format("<TABLE align='right'><TR class='cfeature'><TD>%s[%s]</TD></TABLE>", m, b);
  if (!swatch.empty())
    return Format("<TABLE align='right'><TR class='cfeature'><TD>%s</TD><TD  width='15' "
                  "bgcolor='#%s'><font color='#%s'>W</font></TD></TABLE>", m, c, c);
  return Format("<TABLE align='right'><TR class='cfeature'><TD>%s</TD></TABLE>", m);
}

std::optional<ByColour> ByValueColour(const std::string& value, const Vocabulary& vocabulary) {
  ByColour result;
  if (SevenLettersMatch(value, "bylevel") || SevenLettersMatch(value, "bylayer"))
    result.word = vocabulary.pick("ByLayer", "ByLevel");
  else if (SevenLettersMatch(value, "bycell") || SevenLettersMatch(value, "byblock"))
    result.word = vocabulary.pick("ByBlock", "ByCell");
  else
    return std::nullopt;
  const auto open = value.find('(');
  const auto close = value.find(')');
  if (open != std::string::npos && close != std::string::npos && open < close)
    result.swatch = value.substr(open + 1, close - open - 1);
  return result;
}

std::string FormatCell(const dict::DictionaryEntry& entry, std::size_t row, std::string_view column,
                       char quote, const Vocabulary& vocabulary) {
  const std::string value = dict::GetCellValue(entry, row, column, quote);
  if (column == "Level" || column == "Weight" || column == "Line Style") {
    const auto split = SplitBracket(value);
    return split.bracket.empty() ? split.main : split.main + "[" + split.bracket + "]";
  }
  if (column != "Color") return value;
  if (value == "yes") return "yes";
  auto split = SplitBracket(value);
  std::string swatch = dict::GetCellValue(entry, row, "RGB", quote);
  if (const auto by = ByValueColour(value, vocabulary)) {
    split.main = by->word;
    swatch = by->swatch;
  }
  return ColourTable(split.main, split.bracket, swatch);
}

std::optional<std::string> FindPhrase(std::string_view keyIn, std::string_view key) {
  const auto at = keyIn.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  const auto start = at + key.size();
  const auto end = PhraseEnd(keyIn, start);
  return std::string(keyIn.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string PhraseOrEmpty(std::string_view keyIn, std::string_view key) {
  return FindPhrase(keyIn, key).value_or(std::string());
}

std::string SymbolLibraryPhrase(std::string_view keyIn) {
  if (auto value = FindPhrase(keyIn, "rc=")) return *value;
  return PhraseOrEmpty(keyIn, "attach library ");
}

std::string ScalePhrase(std::string_view keyIn) {
  for (const char* key : {"active scale ", "as=", "active pattern scale ", "ps=", "ts="})
    if (auto value = FindPhrase(keyIn, key)) return TrimNumber(*value);
  struct Axis {
    const char* label;
    const char* longKey;
    const char* shortKey;
  };
  std::string result;
  for (const Axis& axis : {Axis{"x:", "active xscale ", "xs="}, Axis{"y:", "active yscale ", "ys="},
                           Axis{"z:", "active zscale ", "zs="}}) {
    auto value = FindPhrase(keyIn, axis.shortKey);
    if (!value) value = FindPhrase(keyIn, axis.longKey);
    if (value) result += axis.label + TrimNumber(*value);
  }
  return result;
}

std::string SymbolExtraPhrase(std::string_view keyIn) {
  if (auto cell = FindPhrase(keyIn, "place cell ")) {
    const std::string text = "Place " + *cell;
    return text.rfind("Place icon", 0) == 0 ? std::string() : text;
  }
  if (FindPhrase(keyIn, "lt=") || FindPhrase(keyIn, "active terminator ")) return "Place Terminator";
  if (FindPhrase(keyIn, "active pattern scale ") || FindPhrase(keyIn, "ps=")) return "Place Pattern";
  return {};
}

std::string ClassPhrase(std::string_view keyIn) {
  if (auto value = FindPhrase(keyIn, "active class ")) return "Class: " + *value;
  return {};
}

std::string FillPhrase(std::string_view keyIn) {
  if (keyIn.find("active fill on") != std::string_view::npos) return "yes";
  return PhraseOrEmpty(keyIn, "active fillcolor ");
}

}  // namespace nw::dictprint
