// The value file of a registry key: its values in memory and their text form.
//
// The text form is the one registry.h documents (one "type TAB name TAB data" line per value).
// In memory a value keeps the bytes a Windows caller sees: texts as WCHAR arrays with their
// terminator(s), numbers little-endian.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/registry.h"

namespace nw {

struct RegistryValue {
  std::wstring name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

// Brings data given by a caller into the stored layout: texts end at their first terminator
// and get exactly one (two after the last text of a multi-text). False for a type the store
// does not keep or a number of the wrong size.
bool normaliseRegistryData(DWORD type, const BYTE* data, std::size_t size, std::vector<BYTE>& out);

// Parses a value file; on failure `error` names the line and nothing is returned.
bool parseRegistryValues(std::string_view text, std::vector<RegistryValue>& values, std::string& error);
std::string formatRegistryValues(const std::vector<RegistryValue>& values);

}  // namespace nw
