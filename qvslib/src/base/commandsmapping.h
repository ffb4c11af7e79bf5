// The commands mapping: the standard's key-ins and vocabulary (levels, weights, line styles,
// colours) against the host's command lines, layers, lineweights, linetypes and colour indexes.
//
// ICommandsMapping holds the maps and answers every look-up; CommandsMappingFile fills them from
// the INI file "commands.mapping" (sections [Version], [Aliases], [MappingCommands], [Levels],
// [Weights], [LineStyles], [Colors], read with the Windows profile rules). Keys keep their case
// from the file; every look-up compares without case (Unicode simple folding). A map keeps its
// pairs in file order, and every walk that takes "the first pair" (reverse look-ups, alias
// prefixes, command patterns) takes the first in that order, so results never depend on hashing.
//
// Key-ins (a plain key-in is words separated by blanks; an alias key-in is item "=" arguments)
// become host command texts only through ICommands::SendCommandString. No operation reports
// anything: look-ups give found/not found, list translations drop or pass on unmapped items.
// Main thread only; the two colour caches are not locked.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/mfc/afx.h"
#include "platform/win/fileops.h"

// A string-to-string map in insertion order; SetAt replaces the value of an equal key (case
// sensitive), keeping its place. Keys are also indexed by their case-folded form, so a look-up
// without case finds the first such pair without walking the map (key-ins are parsed by many
// look-ups each).
class KNCMapStringToString {
 public:
  using Pair = std::pair<CString, CString>;
  void SetAt(const CString& key, const CString& value);
  void RemoveAll() {
    pairs_.clear();
    firstNoCase_.clear();
  }
  bool IsEmpty() const { return pairs_.empty(); }
  int GetCount() const { return static_cast<int>(pairs_.size()); }
  const std::vector<Pair>& pairs() const { return pairs_; }
  // The first pair in order whose key equals `key` without case; null when none does.
  const Pair* FindNoCase(const CString& key) const;

 private:
  std::vector<Pair> pairs_;
  std::unordered_map<std::wstring, std::size_t> firstNoCase_;  // folded key to its first pair
};

// The first pair whose key equals `key` without case: true with `value` set; false, `value`
// untouched, else.
bool StringMapLookup(const KNCMapStringToString& map, const CString& key, CString& value);
// The pairs ordered by key (case-sensitive order).
std::map<CString, CString> ToSortedStringMap(const KNCMapStringToString& map);

// Plain splitting: the non-empty pieces between commas, untrimmed, in order.
std::vector<CString> TokenizeCommaList(const CString& text);
// Splitting with ranges: the non-empty pieces between commas; a piece "a-b" (its first "-"
// neither first nor last) with a < b, both read as C integers within 32 bits, becomes every
// integer from a to b. Other "-" pieces stay when `keep`, else are dropped. A range wider than
// kMaxRangeExpansion values is not expanded (it counts as not a range), so a configured list
// cannot exhaust memory.
constexpr long long kMaxRangeExpansion = 65536;
std::vector<CString> SplitCommaRangeList(const CString& text, bool keep);

// The text matched against a command pattern of [MappingCommands]: case-blind characters, runs
// of blanks match runs of blanks, "%s" captures up to the character that follows it in the
// pattern (the rest of the text when it closes the pattern). The capture holds at most 4095
// characters; a longer one is cut.
bool MatchCommandPattern(const CString& text, const CString& pattern, CString& capture);

class ICommandsMapping {
 public:
  ICommandsMapping() = default;
  virtual ~ICommandsMapping() = default;
  ICommandsMapping(const ICommandsMapping&) = delete;
  ICommandsMapping& operator=(const ICommandsMapping&) = delete;

  // Loaders (each returns 1). The base ones only empty their maps.
  virtual bool Open(const CString& location) = 0;
  virtual int LoadVersion() { return 1; }
  virtual int LoadAliases();
  virtual int LoadValueMaps();
  virtual int LoadMappingCommands();

  // Key-ins. Outputs are written only when found (except where said).
  bool ParseKeyin(const CString& keyin, CString& command, CString& matchedKeyin, CString& arguments) const;
  bool ParsePlainKeyin(const CString& keyin, CString& matchedKeyin, CString& command) const;
  bool ParseAliasKeyin(const CString& keyin, CString& aliasItem, CString& aliasKey, CString& command) const;
  bool GetKeyinArguments(const CString& keyin, CString& arguments, CString& argumentsCopy) const;
  // The first alias item of `aliasKey` (exact case) and "="; else the key and one blank.
  CString KeyinPrefixForAlias(const CString& aliasKey) const;
  bool ReverseLookupAlias(const CString& aliasKey, CString& aliasItem) const;
  // The key-in whose command pattern matches the command text, and what its "%s" captured.
  // Both outputs are emptied first.
  bool FindKeyinForCommand(const CString& commandText, CString& keyin, CString& argument) const;

  // Single values: `value` is first set to the name, then to the mapped value when found.
  bool LookupColor(const CString& name, CString& value) const;
  bool LookupLevel(const CString& name, CString& value) const;
  bool LookupLineStyle(const CString& name, CString& value) const;
  bool LookupWeight(const CString& name, CString& value) const;
  // The key of the first pair whose value equals the text without case; written only when found.
  bool ReverseLookupColor(const CString& value, CString& key) const;
  bool ReverseLookupLevel(const CString& value, CString& key) const;
  bool ReverseLookupLineStyle(const CString& value, CString& key) const;
  bool ReverseLookupWeight(const CString& value, CString& key) const;

  // Comma lists (see the source for each one's rules of splitting, trimming and ranges).
  CString ColorListToColorIndexList(const CString& list);
  CString ColorIndexListToColorList(const CString& list);
  CString WeightListToLineWeightList(const CString& list) const;
  CString LineWeightListToWeightList(const CString& list) const;
  CString LevelListToLayerList(const CString& list) const;
  CString LayerListToLevelList(const CString& list) const;
  CString LineStyleListToLinetypeList(const CString& list) const;
  CString LinetypeListToLineStyleList(const CString& list) const;

  KNCMapStringToString aliases;
  KNCMapStringToString levels;
  KNCMapStringToString weights;
  KNCMapStringToString lineStyles;
  KNCMapStringToString colors;
  std::map<CString, CString> colorNameCache;
  std::map<CString, CString> colorIndexCache;
  KNCMapStringToString commands;
  CString version;

 private:
  struct ParsedKeyin {
    bool found = false;
    bool aliasForm = false;
    CString command, matchedKeyin, aliasItem, arguments;
  };
  ParsedKeyin ParseKeyinLine(const CString& keyin) const;
};

// The mapping read from a commands.mapping file.
class CommandsMappingFile : public ICommandsMapping {
 public:
  // Finds the file through ServerFile (a file below the server folder is read from its cache
  // copy), notes which version of it is there, and test-opens it. A missing file shows
  // "Missing commands.mapping file. Severity : Critical !!!" and gives false; an unreadable one
  // gives false silently.
  bool Open(const CString& location) override;
  // Whether this opened file is the one `loaded` was read from, unchanged since it was opened
  // (same path, identity, size and last-write time, not written within the last two seconds),
  // so that the maps `loaded` holds are this file's.
  bool IsVersionOf(const CommandsMappingFile& loaded) const;
  int LoadVersion() override;
  int LoadAliases() override;
  int LoadValueMaps() override;
  int LoadMappingCommands() override;

  const CString& path() const { return path_; }

 private:
  CString path_;
  std::optional<nw::FileStamp> stamp_;
};
