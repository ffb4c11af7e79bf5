/*
 * Keeps the rules for what a drawing scan leaves out, and turns them into tagged text and back.
 * ReadDcCompareConfiguration refills the one static settings object from the configuration file,
 * or with fixed defaults where that file is missing, while FromText refills an object from text of
 * the kind ToText gives. Both add codes through AddExclusion, which appends, so each empties the
 * map before adding. IsExcluded then answers from the map, where a code without a list is not
 * excluded.
 */
#include "autocad/branding/dcscansettings.h"

#include <cerrno>
#include <cwchar>

#include "autocad/common/taggedtext.h"
#include "autocad/main/configvalues.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acedads.h"
#include "platform/win/fileops.h"

namespace {

// A whole decimal number with an optional sign, within the signed 32-bit range.
bool ParseWholeNumber(const CString& text, std::int32_t& value) {
  if (text.IsEmpty()) return false;
  const wchar_t* begin = text.GetString();
  wchar_t* end = nullptr;
  // wcstoll sets errno on overflow but does not reset it on success, so a value left by an earlier
  // call would make a good number fail below.
  errno = 0;
  const long long parsed = std::wcstoll(begin, &end, 10);
  // The end pointer stops at the first character that is no digit, so "70x" and "7 0" are refused
  // as a whole instead of being read as 70 and 7.
  if (end == begin || *end != L'\0' || errno == ERANGE) return false;
  // wcstoll skips leading blanks by itself, so they have to be refused separately; both callers
  // trim the text first.
  if (begin[0] == L' ' || begin[0] == L'\t') return false;
  // The parse is 64 bits wide, so 2147483648 raises no ERANGE and is caught here, before the cast
  // would change it.
  if (parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<std::int32_t>(parsed);
  return true;
}

// Keeps empty parts, so the result has at least one entry: "a,,b" gives three parts and an empty
// text gives one empty part.
std::vector<CString> Split(const CString& text, wchar_t separator) {
  std::vector<CString> parts;
  int start = 0;
  for (;;) {
    const int at = text.Find(separator, start);
    if (at < 0) {
      parts.push_back(text.Mid(start));
      return parts;
    }
    parts.push_back(text.Mid(start, at - start));
    start = at + 1;
  }
}

CString Tagged(const wchar_t* tag, const CString& value) {
  return CString(MakeTaggedValue(tag, value.GetString()).c_str());
}

void AddExcludedCodes(DcScanSettings& settings, const CString& value) {
  for (CString item : Split(value, L';')) {
    item.Trim(L'(');
    item.Trim(L')');
    // The empty item after a closing ";" has one part and is dropped here without a message; a bad
    // code in a proper pair prints one.
    const std::vector<CString> parts = Split(item, L',');
    if (parts.size() != 2) continue;
    CString codeText = parts[0];
    codeText.Trim();
    std::int32_t code = 0;
    if (!ParseWholeNumber(codeText, code)) {
      acutPrintf(L"Error processing DcCompare.cfg dxf codes\r\n");
      continue;
    }
    CString type = parts[1];
    type.Trim();
    settings.AddExclusion(code, {type});
  }
}

}  // namespace

void DcScanSettings::AddExclusion(std::int32_t code, const std::vector<CString>& types) {
  std::vector<CString>& list = exclusions[code];
  list.insert(list.end(), types.begin(), types.end());
}

bool DcScanSettings::IsExcluded(std::int32_t code, const CString& className) const {
  const auto found = exclusions.find(code);
  if (found == exclusions.end() || found->second.empty()) return false;
  if (found->second.front() == L"*") return true;
  for (const CString& type : found->second)
    if (type.CompareNoCase(className) == 0) return true;
  return false;
}

CString DcScanSettings::ToText() const {
  CString nodes;
  for (const auto& [code, types] : exclusions) {
    CString codeText;
    codeText.Format(L"%d", code);
    CString joined;
    for (std::size_t i = 0; i < types.size(); ++i) joined += (i ? L"," : L"") + types[i];
    nodes += Tagged(L"ExcludeDxfNode", Tagged(L"ExcludeDxfCode", codeText) + Tagged(L"ExcludeType", joined));
  }
  const CString content = Tagged(L"ScanExtData", ScanExtData ? L"1" : L"0") +
                          Tagged(L"CalcBlockCrc", CalcBlockCrc ? L"1" : L"0") + Tagged(L"ExcludeDxfData", nodes);
  return Tagged(L"DcScanSettings", content);
}

bool DcScanSettings::FromText(const CString& text) {
  try {
    const std::wstring whole = text.GetString();
    const auto flag = [&](const wchar_t* tag) { return GetTaggedValue(whole, tag) == L"1"; };
    ScanExtData = flag(L"ScanExtData");
    CalcBlockCrc = flag(L"CalcBlockCrc");
    const std::wstring data = GetTaggedValue(whole, L"ExcludeDxfData");
    if (data.empty()) return true;
    std::vector<std::wstring> nodes;
    for (const std::wstring& node : GetTaggedValues(data, L"ExcludeDxfNode")) {
      // Nodes are gathered before the old exclusions are cleared, so a text without nodes leaves
      // those in place. The first empty node ends the gathering, and nodes after it are ignored.
      if (node.empty()) break;
      nodes.push_back(node);
    }
    if (nodes.empty()) return true;
    exclusions.clear();
    for (const std::wstring& node : nodes) {
      CString codeText(GetTaggedValue(node, L"ExcludeDxfCode").c_str());
      // A node without a code is filed under code 0.
      std::int32_t code = 0;
      if (!codeText.IsEmpty()) {
        codeText.Trim();
        if (!ParseWholeNumber(codeText, code)) {
          acutPrintf(L"Error(parsing DcScanSettings xml).\n");
          return false;
        }
      }
      const CString types(GetTaggedValue(node, L"ExcludeType").c_str());
      if (!types.IsEmpty()) AddExclusion(code, Split(types, L','));
    }
    return true;
  } catch (...) {
    acutPrintf(L"Error(parsing DcScanSettings xml).\n");
    return false;
  }
}

DcCompareOptions& GetDcCompareOptions() {
  static DcCompareOptions options;
  return options;
}

DcScanSettings& GetDcScanSettings() {
  static DcScanSettings settings;
  return settings;
}

void ReadDcCompareConfiguration(CProgressDlg* progressWindow) {
  DcScanSettings& settings = GetDcScanSettings();
  DcCompareOptions& options = GetDcCompareOptions();
  options.progressWindow = progressWindow;
  // The two lists start empty on each read, but the flags are not reset: one whose key is absent
  // keeps the value it had before. CalcBlockCrc has no key here and is left as it is.
  options.calcSysVars.clear();
  settings.exclusions.clear();
  try {
    const std::wstring file = nw::plugin::Plugin().settings.serverDir + L"/config/DcCompare.cfg";
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
      settings.ScanExtData = true;
      for (std::int32_t code : {2, 102, 71, 97, 1005}) settings.AddExclusion(code, {L"*"});
      return;
    }
    const auto read = [&](const wchar_t* key, CString& value) {
      std::wstring text;
      if (!nw::plugin::ReadProfileValue(L"DcCompare", key, L"", text, file, false, false)) return false;
      value = text.c_str();
      value.Trim();
      return true;
    };
    const auto readFlag = [&](const wchar_t* key, bool& flag) {
      CString value;
      if (read(key, value)) flag = nw::plugin::IsOnValue(value.GetString());
    };
    CString value;
    readFlag(L"CalcExtCode", settings.ScanExtData);
    if (read(L"ExcludeDxfCode", value)) AddExcludedCodes(settings, value);
    readFlag(L"ShowMergeButtons", options.showMergeButtons);
    if (read(L"CalcSysVar", value))
      for (CString name : Split(value, L',')) {
        // "LTSCALE, TEXTSIZE": the blanks around a name are no part of it.
        name.Trim();
        if (!name.IsEmpty()) options.calcSysVars.push_back(name);
      }
    readFlag(L"COMZoomMode", options.comZoomMode);
  } catch (...) {
    // The settings read so far stay.
  }
}
