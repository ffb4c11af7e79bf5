// Display texts of dictionary cells: bracketed values ("Walls [3]"), colour cells with their
// swatch, number trimming, and the phrases read from a feature's key-in text ("key value;").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/dictfile/dictionaryfile.h"
#include "tools/dictprint/pagewriter.h"

namespace nw::dictprint {

struct BracketSplit {
  std::string main;
  std::string bracket;
};
BracketSplit SplitBracket(std::string_view text);

// "2.500000" -> "2.5", "3.0" -> "3"; other texts unchanged.
std::string TrimNumber(std::string text);

// The colour cell forms: main text, bracket text and swatch colour, each possibly empty.
std::string ColourTable(const std::string& main, const std::string& bracket,
                        const std::string& swatch);
// "ByLayer"/"ByLevel" or "ByBlock"/"ByCell" for a by-value colour, with the colour text between
// its first "(" and ")"; nothing for other values.
struct ByColour {
  std::string word;
  std::string swatch;
};
std::optional<ByColour> ByValueColour(const std::string& value, const Vocabulary& vocabulary);

// The display text of a cell for the report's column names.
std::string FormatCell(const dict::DictionaryEntry& entry, std::size_t row, std::string_view column,
                       char quote, const Vocabulary& vocabulary);

// The text after `key` up to the next ";" (or the end); none when the key is missing. The key-in
// is in its page form: the ";" ending an entity ("R&amp;D") stays in the phrase.
std::optional<std::string> FindPhrase(std::string_view keyIn, std::string_view key);
std::string PhraseOrEmpty(std::string_view keyIn, std::string_view key);

std::string SymbolLibraryPhrase(std::string_view keyIn);
std::string ScalePhrase(std::string_view keyIn);
std::string SymbolExtraPhrase(std::string_view keyIn);
std::string ClassPhrase(std::string_view keyIn);
std::string FillPhrase(std::string_view keyIn);

}  // namespace nw::dictprint
