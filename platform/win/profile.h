// INI files under the Windows profile calls (GetPrivateProfileStringW and the rest).
//
// Windows semantics: section and key names match without case, the first of duplicate
// sections or keys wins; a value is trimmed of surrounding blanks and of one pair of matching
// quotes ("…" or '…'); a missing file or entry gives the default (its trailing blanks
// removed); a null section lists the section names, a null key the keys of the section, as
// zero-ended texts followed by a second zero. A result that does not fit is cut: the return
// is then size − 1 (single text) or size − 2 (lists). Files are read as UTF-16LE when they
// start with its byte-order mark, else as the ANSI code page (UTF-8, Windows-1252 fallback).
// Writes keep every line they do not change as it stands (comments included: its bytes, in
// whatever encoding, and its line end), the file's encoding and byte-order mark for the lines
// they write (Windows-1252 in an 8-bit file that is not UTF-8; the file's line end, CR LF for a
// new file), and replace the file atomically, only when its content changes;
// WritePrivateProfileStringW with a null key removes the section, with a null value the key;
// WritePrivateProfileSectionW puts a whole section in one write. A file name is resolved like
// any path (a bare name is taken in the current folder). A file is read once per change (its
// identity, size and modification time), not on every call; within a ProfileReadScope a file
// is looked at once.
#pragma once

#include "platform/win/wintypes.h"

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD bufferChars,
                               LPCWSTR fileName);
// The value read as a decimal integer (leading digits, optional sign); a value that does not
// start with a number gives 0, a missing one the default.
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
// The section's "key=value" lines, each ended by a zero, the list by a second one.
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD bufferChars, LPCWSTR fileName);
DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD bufferChars, LPCWSTR fileName);
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
// Replaces the section's lines (comments and blank lines inside it too) with `entries`:
// "key=value" texts, each ended by a zero, the list by a second one. A missing section is added
// at the end of the file. The file is replaced in one write, so it holds either the old section
// or the whole new one.
BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR entries, LPCWSTR fileName);

namespace nw {

// While one is open on a thread, that thread's profile reads look at each file once: a step
// that reads a file's values by the dozen sees the file as its first read found it (and its own
// writes). Scopes nest; the outermost one's end lets the next read look again.
class ProfileReadScope {
 public:
  ProfileReadScope();
  ~ProfileReadScope();
  ProfileReadScope(const ProfileReadScope&) = delete;
  ProfileReadScope& operator=(const ProfileReadScope&) = delete;
};

}  // namespace nw
