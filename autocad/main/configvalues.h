// Reading values of the plug-in's configuration files (INI files, section "Normwright").
//
// ReadProfileValue asks the profile functions for a key; a continued key also collects the
// later lines "KEY >rest" (or "KEY>rest") of the file (read as the profile functions read it),
// joined with ";". ExpandConfigMacros replaces "$(name)" references from the same section
// (values of two or more characters) or the environment; a reference that expands to nothing empties the whole value. The value
// forms: IsOnValue ("1", "ON", "YES", "TRUE" without case), IsOffValue (the inverted keys'
// "0", "OFF", "NO", "FALSE"). ParseCertificationLevels gives a strictly increasing list of
// finite numbers ending at 100 or more, or nothing for a malformed text (an item that is no
// finite number among them); ReachesCertificationLevel tells whether a conformance ratio meets a
// level (both fractions). All functions are pure apart from the file and environment reads;
// none reports to the user.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nw::plugin {

inline constexpr const wchar_t* kConfigSection = L"Normwright";

// 1 with the file's non-empty value (plus continuation lines when `continued`), or with a
// non-empty `defaultValue` for a key the file lacks (the file is left alone); otherwise 0 with
// `value` = `defaultValue`, which is written back into the file when `writeBack` is set and it
// is not empty (a key the file gives empty gets its default; an empty default writes nothing).
// REQUIRES: section, key and file are not empty.
int ReadProfileValue(const std::wstring& section, const std::wstring& key, const std::wstring& defaultValue,
                     std::wstring& value, const std::wstring& file, bool writeBack, bool continued);

std::wstring ExpandConfigMacros(const std::wstring& value, const std::wstring& file);

bool IsOnValue(const std::wstring& value);
bool IsOffValue(const std::wstring& value);

// Empty optional for a malformed text (the caller prints the error).
std::optional<std::vector<double>> ParseCertificationLevels(const std::wstring& text);

// A level in per cent with decimals (99.9) is held by a double only nearly, and so is a ratio
// of counts: a ratio exactly at its level must not fall short of it by their rounding.
inline bool ReachesCertificationLevel(double ratio, double level) { return ratio + 1e-9 >= level; }

}  // namespace nw::plugin
