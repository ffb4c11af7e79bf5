// CIniParser: reads an INI-style configuration file whole, for showing it: sections in file
// order, each with its keys in ascending key order (ordinal, case-sensitive), their values and
// the comment lines written right above each key.
//
// Comments start with ";" or "#" (consecutive comment lines join with one blank). "KEY=value"
// sets a key (quotes and backslashes trimmed from the value's ends; a line ending in "\"
// continues on the next plain lines); "KEY>value" appends to the key's value after "; ".
// Keys before the first header belong to the first section. Lines end in LF or CR LF; the file
// is 8-bit ("ANSI") text or, by its byte-order mark, UTF-16. Values are not interpreted and
// references are not expanded.
#pragma once

#include <map>
#include <string>
#include <vector>

class CIniParser {
 public:
  struct Record {
    std::wstring section;
    std::map<std::wstring, std::wstring> values;
    std::map<std::wstring, std::wstring> comments;
  };

  static constexpr int kLoaded = 0;
  static constexpr int kMissing = -1;
  static constexpr int kNoSection = -2;

  // kLoaded; kMissing when the file does not exist; kNoSection (and no records) when it has no
  // section header.
  int Load(const std::wstring& path);

  const std::vector<Record>& records() const { return records_; }

 private:
  std::vector<Record> records_;
};
