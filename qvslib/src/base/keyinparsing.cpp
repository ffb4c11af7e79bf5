// Key-in parsing and the vocabulary translations of ICommandsMapping.
#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "kelnorlib/knlists.h"
#include "platform/win/casefold.h"
#include "qvslib/src/base/commandsmapping.h"

namespace {

constexpr int kCaptureChars = 4095;

bool equalsNoCase(const CString& a, const wchar_t* b) { return a.CompareNoCase(b) == 0; }

// The first pair whose value equals `value` without case.
bool reverseLookup(const KNCMapStringToString& map, const CString& value, CString& key) {
  for (const auto& [k, v] : map.pairs()) {
    if (v.CompareNoCase(value) == 0) {
      key = k;
      return true;
    }
  }
  return false;
}

// A C library integer conversion of the whole part: leading white space, a sign, digits up to
// the first other character; no digits reads as 0. False when the value leaves 32 bits.
bool readCInteger(const CString& text, long long& value) {
  const wchar_t* p = text.GetString();
  while (std::iswspace(static_cast<wint_t>(*p)) != 0) ++p;
  bool negative = false;
  if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
  long long v = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    v = v * 10 + (*p - L'0');
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  value = negative ? -v : v;
  return value >= INT_MIN && value <= INT_MAX;
}

// Blanks, then commas, then blanks off both ends.
CString trimList(CString text) {
  text.Trim();
  text.Trim(L',');
  text.Trim();
  return text;
}

CString trimmed(CString text) {
  text.Trim();
  return text;
}

bool isDigits(const CString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < L'0' || text[i] > L'9') return false;
  return true;
}

// The numbers of the list as ascending runs «1-3,7» between the bounds; names vanish.
CString formatNumericRanges(const CString& list, int minimum, int maximum, std::size_t bufferChars) {
  CString numbers;
  for (const CString& item : TokenizeCommaList(list)) {
    if (!isDigits(trimmed(item))) continue;
    if (!numbers.IsEmpty()) numbers += L",";
    numbers += trimmed(item);
  }
  std::vector<wchar_t> buffer(std::max<std::size_t>(bufferChars, static_cast<std::size_t>(numbers.GetLength()) + 1),
                              L'\0');
  std::copy(numbers.GetString(), numbers.GetString() + numbers.GetLength(), buffer.begin());
  if (knStringFixed_listFormatNumericRangeW(buffer.data(), minimum, maximum) != 0) return CString();
  return CString(buffer.data());
}

// A standard's colour or weight the mapping does not name stands for itself, as a single value
// does: the standard's by-level and by-cell words are the host's by-layer and by-block.
CString unmappedStandardValue(const CString& name) {
  if (equalsNoCase(name, L"ByLevel")) return L"ByLayer";
  if (equalsNoCase(name, L"ByCell")) return L"ByBlock";
  return name;
}

// The host's codes for by-layer and by-block where a list of numbers cannot hold them.
struct HostWordCodes {
  const wchar_t* byLayer;
  const wchar_t* byBlock;
};

constexpr int kLargestLineweight = 211;

bool isRunNumber(const CString& text, int maximum) {
  long long value = 0;
  return isDigits(text) && readCInteger(text, value) && value <= maximum;
}

// The numbers of `runs` within the bounds as ascending runs, then the items of `rest` as they stand.
CString runsThenRest(const CString& runs, const CString& rest, int maximum, std::size_t bufferChars) {
  CString result = formatNumericRanges(trimList(runs), 0, maximum, bufferChars);
  const CString kept = trimList(rest);
  if (!kept.IsEmpty()) result += (result.IsEmpty() ? L"" : L",") + kept;
  return result;
}

// Index lists back to names: each item (blanks ignored) whose value a pair holds gives the key.
// An item no pair holds stands for itself, as a single value does, so a save keeps what the
// mapping does not name; the host's codes of `words` become the standard's words. The numbers
// become ascending runs within the bounds, and the kept items runs cannot hold follow as they
// stand.
CString reverseNumericList(const KNCMapStringToString& map, const CString& list, int maximum,
                           std::size_t bufferChars, const HostWordCodes* words) {
  CString joined;
  CString unheld;
  for (const CString& item : SplitCommaRangeList(list, false)) {
    const CString value = trimmed(item);
    CString key;
    if (!reverseLookup(map, value, key)) {
      if (words != nullptr && value == words->byLayer) {
        key = L"ByLevel";
      } else if (words != nullptr && value == words->byBlock) {
        key = L"ByCell";
      } else if (!isRunNumber(value, maximum)) {
        unheld += value + L",";
        continue;
      } else {
        key = value;
      }
    }
    joined += key + L",";
  }
  const bool byCell = joined.Find(L"ByCell") >= 0;
  const bool byLevel = joined.Find(L"ByLevel") >= 0;
  CString result = runsThenRest(joined, unheld, maximum, bufferChars);
  if (byCell) result += L",ByCell";
  if (byLevel) result += L",ByLevel";
  return result;
}

}  // namespace

void KNCMapStringToString::SetAt(const CString& key, const CString& value) {
  for (auto& pair : pairs_) {
    if (pair.first == key) {
      pair.second = value;
      return;
    }
  }
  firstNoCase_.try_emplace(nw::foldCase(key.str()), pairs_.size());
  pairs_.emplace_back(key, value);
}

const KNCMapStringToString::Pair* KNCMapStringToString::FindNoCase(const CString& key) const {
  // The asked key up to a first null, as a comparison with it would read it.
  const auto found = firstNoCase_.find(nw::foldCase(key.GetString()));
  return found == firstNoCase_.end() ? nullptr : &pairs_[found->second];
}

bool StringMapLookup(const KNCMapStringToString& map, const CString& key, CString& value) {
  const KNCMapStringToString::Pair* pair = map.FindNoCase(key);
  if (!pair) return false;
  value = pair->second;
  return true;
}

std::map<CString, CString> ToSortedStringMap(const KNCMapStringToString& map) {
  return std::map<CString, CString>(map.pairs().begin(), map.pairs().end());
}

std::vector<CString> TokenizeCommaList(const CString& text) {
  std::vector<CString> pieces;
  int start = 0;
  while (start <= text.GetLength()) {
    int comma = text.Find(L',', start);
    if (comma < 0) comma = text.GetLength();
    if (comma > start) pieces.push_back(text.Mid(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

std::vector<CString> SplitCommaRangeList(const CString& text, bool keep) {
  std::vector<CString> items;
  for (const CString& piece : TokenizeCommaList(text)) {
    const int dash = piece.Find(L'-');
    if (dash <= 0 || dash == piece.GetLength() - 1) {
      items.push_back(piece);
      continue;
    }
    long long low = 0, high = 0;
    const bool range = readCInteger(piece.Left(dash), low) && readCInteger(piece.Mid(dash + 1), high) && low < high &&
                       high - low < kMaxRangeExpansion;
    if (range) {
      for (long long v = low; v <= high; ++v) items.push_back(CString(std::to_wstring(v)));
    } else if (keep) {
      items.push_back(piece);
    }
  }
  return items;
}

bool MatchCommandPattern(const CString& text, const CString& pattern, CString& capture) {
  capture.Empty();
  if (text.IsEmpty()) return pattern.IsEmpty();
  const wchar_t* t = text.GetString();
  const wchar_t* p = pattern.GetString();
  auto lower = [](wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); };
  std::wstring captured;
  auto take = [&](wchar_t c) {
    if (captured.size() < static_cast<std::size_t>(kCaptureChars)) captured.push_back(c);
  };
  while (*p != L'\0') {
    if (p[0] == L'%' && p[1] == L's') {
      p += 2;
      while (*t != L'\0' && (*p == L'\0' || lower(*t) != lower(*p))) take(*t++);
      if (*p == L'\0') break;
    }
    if (lower(*p) != lower(*t)) return false;
    if (*p == L' ' && *t == L' ') {
      while (*t == L' ') ++t;
      while (*p == L' ') ++p;
    } else {
      ++p;
      ++t;
    }
    if (*t == L'\0') break;
  }
  capture = CString(captured);
  return *t == *p;
}

ICommandsMapping::ParsedKeyin ICommandsMapping::ParseKeyinLine(const CString& keyin) const {
  ParsedKeyin parsed;
  if (keyin.Find(L'=') >= 0) {
    std::vector<CString> pieces;
    int start = 0;
    while (start <= keyin.GetLength()) {
      int equals = keyin.Find(L'=', start);
      if (equals < 0) equals = keyin.GetLength();
      if (equals > start) pieces.push_back(keyin.Mid(start, equals - start));
      start = equals + 1;
    }
    if (pieces.empty()) return parsed;
    CString aliasKey, command;
    if (!StringMapLookup(aliases, pieces[0], aliasKey) || !StringMapLookup(commands, aliasKey, command)) return parsed;
    parsed.found = true;
    parsed.aliasForm = true;
    parsed.command = command;
    parsed.matchedKeyin = aliasKey;
    parsed.aliasItem = pieces[0];
    if (pieces.size() > 1) parsed.arguments = pieces[1];
    return parsed;
  }
  std::vector<CString> words;
  int start = 0;
  while (start <= keyin.GetLength()) {
    int blank = keyin.Find(L' ', start);
    if (blank < 0) blank = keyin.GetLength();
    if (blank > start) words.push_back(keyin.Mid(start, blank - start));
    start = blank + 1;
  }
  CString candidate;
  std::size_t next = 0;
  while (next < words.size() && !parsed.found) {
    if (!candidate.IsEmpty()) candidate += L" ";
    candidate += words[next++];
    CString command;
    if (StringMapLookup(commands, candidate, command)) {
      parsed.found = true;
      parsed.matchedKeyin = candidate;
      parsed.command = command;
    }
  }
  if (!parsed.found) return parsed;
  for (; next < words.size(); ++next) {
    const CString extended = parsed.matchedKeyin + L" " + words[next];
    CString command;
    if (!StringMapLookup(commands, extended, command)) break;
    parsed.matchedKeyin = extended;
    parsed.command = command;
  }
  for (; next < words.size(); ++next) {
    if (!parsed.arguments.IsEmpty()) parsed.arguments += L" ";
    parsed.arguments += words[next];
  }
  return parsed;
}

bool ICommandsMapping::ParseKeyin(const CString& keyin, CString& command, CString& matchedKeyin,
                                  CString& arguments) const {
  const ParsedKeyin parsed = ParseKeyinLine(keyin);
  arguments = parsed.arguments;
  if (!parsed.found) return false;
  command = parsed.command;
  matchedKeyin = parsed.matchedKeyin;
  return true;
}

bool ICommandsMapping::ParsePlainKeyin(const CString& keyin, CString& matchedKeyin, CString& command) const {
  const ParsedKeyin parsed = ParseKeyinLine(keyin);
  if (!parsed.found || parsed.aliasForm) return false;
  matchedKeyin = parsed.matchedKeyin;
  command = parsed.command;
  return true;
}

bool ICommandsMapping::ParseAliasKeyin(const CString& keyin, CString& aliasItem, CString& aliasKey,
                                       CString& command) const {
  const ParsedKeyin parsed = ParseKeyinLine(keyin);
  if (!parsed.found || !parsed.aliasForm) return false;
  aliasItem = parsed.aliasItem;
  aliasKey = parsed.matchedKeyin;
  command = parsed.command;
  return true;
}

bool ICommandsMapping::GetKeyinArguments(const CString& keyin, CString& arguments, CString& argumentsCopy) const {
  const ParsedKeyin parsed = ParseKeyinLine(keyin);
  if (!parsed.found) return false;
  arguments = parsed.arguments;
  argumentsCopy = parsed.arguments;
  return true;
}

CString ICommandsMapping::KeyinPrefixForAlias(const CString& aliasKey) const {
  CString item;
  if (ReverseLookupAlias(aliasKey, item)) return item + L"=";
  return aliasKey + L" ";
}

bool ICommandsMapping::ReverseLookupAlias(const CString& aliasKey, CString& aliasItem) const {
  for (const auto& [item, key] : aliases.pairs()) {
    if (key == aliasKey) {
      aliasItem = item;
      return true;
    }
  }
  return false;
}

bool ICommandsMapping::FindKeyinForCommand(const CString& commandText, CString& keyin, CString& argument) const {
  keyin.Empty();
  argument.Empty();
  if (commandText.IsEmpty()) return false;
  for (const auto& [key, pattern] : commands.pairs()) {
    CString capture;
    if (MatchCommandPattern(commandText, pattern, capture)) {
      keyin = key;
      argument = capture;
      return true;
    }
  }
  return false;
}

bool ICommandsMapping::LookupColor(const CString& name, CString& value) const {
  value = name;
  return StringMapLookup(colors, name, value);
}
bool ICommandsMapping::LookupLevel(const CString& name, CString& value) const {
  value = name;
  return StringMapLookup(levels, name, value);
}
bool ICommandsMapping::LookupLineStyle(const CString& name, CString& value) const {
  value = name;
  return StringMapLookup(lineStyles, name, value);
}
bool ICommandsMapping::LookupWeight(const CString& name, CString& value) const {
  value = name;
  return StringMapLookup(weights, name, value);
}
bool ICommandsMapping::ReverseLookupColor(const CString& value, CString& key) const {
  return reverseLookup(colors, value, key);
}
bool ICommandsMapping::ReverseLookupLevel(const CString& value, CString& key) const {
  return reverseLookup(levels, value, key);
}
bool ICommandsMapping::ReverseLookupLineStyle(const CString& value, CString& key) const {
  return reverseLookup(lineStyles, value, key);
}
bool ICommandsMapping::ReverseLookupWeight(const CString& value, CString& key) const {
  return reverseLookup(weights, value, key);
}

// Colour names → indexes: each trimmed item's [Colors] value ("ByLayer" 256, "ByBlock" 0), an
// unmapped item standing for itself, rewritten as ascending runs between 0 and 257; cached by input.
CString ICommandsMapping::ColorListToColorIndexList(const CString& list) {
  if (const auto cached = colorIndexCache.find(list); cached != colorIndexCache.end()) return cached->second;
  CString joined;
  for (const CString& item : SplitCommaRangeList(list, false)) {
    const CString name = trimmed(item);
    CString value;
    if (!StringMapLookup(colors, name, value)) value = unmappedStandardValue(name);
    if (equalsNoCase(value, L"ByLayer")) value = L"256";
    else if (equalsNoCase(value, L"ByBlock")) value = L"0";
    joined += value + L",";
  }
  const CString result = formatNumericRanges(trimList(joined), 0, 257, 512);
  colorIndexCache[list] = result;
  return result;
}

// Colour indexes → names: the colour whose value equals each item, an unmapped index standing
// for itself; the numeric names as runs between 0 and 256, then ",ByCell" and ",ByLevel" when
// they were among the names; cached.
CString ICommandsMapping::ColorIndexListToColorList(const CString& list) {
  if (const auto cached = colorNameCache.find(list); cached != colorNameCache.end()) return cached->second;
  const CString result = reverseNumericList(colors, list, 256, 1024, nullptr);
  colorNameCache[list] = result;
  return result;
}

// Weights → lineweights ("ByLayer" -1, "ByBlock" -2), an unmapped weight standing for itself:
// the lineweights as ascending runs, so that a wide range of them fits a range text, then the
// other codes as they stand.
CString ICommandsMapping::WeightListToLineWeightList(const CString& list) const {
  CString numbers;
  CString others;
  for (const CString& item : SplitCommaRangeList(list, false)) {
    const CString name = trimmed(item);
    CString value;
    if (!StringMapLookup(weights, name, value)) value = unmappedStandardValue(name);
    if (equalsNoCase(value, L"ByLayer")) value = L"-1";
    else if (equalsNoCase(value, L"ByBlock")) value = L"-2";
    (isRunNumber(value, kLargestLineweight) ? numbers : others) += value + L",";
  }
  return runsThenRest(numbers, others, kLargestLineweight, 512);
}

// Lineweights → weights: as colour indexes to names, as runs up to the largest lineweight so
// that unmapped lineweights keep theirs; the unmapped codes -1 and -2 are "ByLevel" and
// "ByCell", as a single weight's are.
CString ICommandsMapping::LineWeightListToWeightList(const CString& list) const {
  static constexpr HostWordCodes kLineweightWords{L"-1", L"-2"};
  return reverseNumericList(weights, list, kLargestLineweight, 512, &kLineweightWords);
}

CString ICommandsMapping::LevelListToLayerList(const CString& list) const {
  CString joined;
  for (const CString& item : TokenizeCommaList(list)) {
    const CString level = trimmed(item);
    CString layer;
    if (!StringMapLookup(levels, level, layer)) layer = equalsNoCase(level, L"Default") ? CString(L"0") : level;
    joined += layer + L",";
  }
  return trimList(joined);
}

CString ICommandsMapping::LayerListToLevelList(const CString& list) const {
  CString joined;
  for (const CString& item : TokenizeCommaList(list)) {
    const CString layer = trimmed(item);
    CString level;
    if (!reverseLookup(levels, layer, level)) level = equalsNoCase(layer, L"0") ? CString(L"Default") : layer;
    joined += level + L",";
  }
  return trimList(joined);
}

CString ICommandsMapping::LineStyleListToLinetypeList(const CString& list) const {
  CString joined;
  for (const CString& item : SplitCommaRangeList(list, true)) {
    const CString style = trimmed(item);
    CString linetype;
    if (!StringMapLookup(lineStyles, style, linetype)) linetype = style;
    joined += linetype + L",";
  }
  return trimList(joined);
}

CString ICommandsMapping::LinetypeListToLineStyleList(const CString& list) const {
  CString joined;
  for (const CString& item : TokenizeCommaList(list)) {
    CString style;
    if (!reverseLookup(lineStyles, trimmed(item), style)) style = item;
    joined += style + L",";
  }
  return trimList(joined);
}
