/*
 * Keeps a per-user list of lines, each a file's size, CRC-32 and path, to tell later whether a
 * drawing still has the bytes a batch run gave it. RecordBatchRunOutput replaces the drawing's
 * line and so has to run after the save; KeepsEarlierRunsBackup has to run before the next save
 * and looks for the line the file would get now. Both build that line through SavedFileKey and
 * Fingerprint, so a change to the form of either leaves stored lines unmatched.
 */
#include "autocad/scan/batchoutputs.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "autocad/main/userstatefiles.h"
#include "kelnorlib/knmath.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

namespace {

constexpr wchar_t kListName[] = L"BatchRunOutputs";
constexpr wchar_t kListOwner[] = L"BatchConform";

// "<size> <crc> " before the path, in the record's lines.
std::optional<std::wstring> Fingerprint(const std::filesystem::path& file) {
  std::string bytes;
  if (!nw::readFile(file, bytes)) return std::nullopt;
  std::uint32_t crc = 0;
  // The CRC call takes a 32-bit length, so the bytes go in pieces of 1 GiB with the running value
  // carried on; 2.5 GiB takes three calls.
  for (std::size_t at = 0; at < bytes.size(); at += 1u << 30) {
    const std::size_t length = std::min<std::size_t>(bytes.size() - at, 1u << 30);
    crc = knMath_calcCRC32(crc, bytes.data() + at, static_cast<std::uint32_t>(length));
  }
  wchar_t text[40];
  swprintf(text, 40, L"%zu %08x ", bytes.size(), crc);
  return std::wstring(text);
}

bool IsEntryOf(const std::wstring& line, const std::wstring& path) {
  // The path starts after the second space and may hold spaces itself; a line with fewer than two
  // spaces matches no path.
  const std::size_t first = line.find(L' ');
  const std::size_t second = first == std::wstring::npos ? first : line.find(L' ', first + 1);
  return second != std::wstring::npos && line.compare(second + 1, std::wstring::npos, path) == 0;
}

}  // namespace

std::filesystem::path SavedFileKey(const CString& path) {
  const nw::ResolvedPath resolved = nw::resolveExisting(std::wstring_view(path.GetString()));
  if (!resolved) return nw::pathFromWide(std::wstring_view(path.GetString()));
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(resolved.path, error);
  return error ? resolved.path : canonical;
}

bool KeepsEarlierRunsBackup(const CString& path) {
  // Where the save writes its backup: beside the path as given.
  std::error_code error;
  const std::filesystem::path backup = nw::pathFromWide(std::wstring_view(path.GetString())).replace_extension(".bak");
  // Tested first, since without a backup there is no need to read the whole drawing for its
  // fingerprint.
  if (!std::filesystem::exists(backup, error)) return false;
  const std::filesystem::path file = SavedFileKey(path);
  std::vector<std::wstring> lines;
  if (nw::plugin::ReadSettingsListFile(kListName, kListOwner, lines) != 1) return false;
  const std::optional<std::wstring> now = Fingerprint(file);
  return now && std::find(lines.begin(), lines.end(), *now + nw::wideFromPath(file)) != lines.end();
}

void RecordBatchRunOutput(const CString& path) {
  const std::filesystem::path file = SavedFileKey(path);
  const std::optional<std::wstring> now = Fingerprint(file);
  // An unreadable drawing leaves the list, with any earlier line for it, as it was.
  if (!now) return;
  const std::wstring key = nw::wideFromPath(file);
  std::vector<std::wstring> lines;
  nw::plugin::ReadSettingsListFile(kListName, kListOwner, lines);
  std::erase_if(lines, [&key](const std::wstring& line) { return line.empty() || IsEntryOf(line, key); });
  lines.push_back(*now + key);
  nw::plugin::SaveSettingsListFile(kListName, kListOwner, lines);
}
