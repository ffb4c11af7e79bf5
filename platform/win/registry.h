// The registry: a file-backed store behind the Win32 registry calls.
//
// Roots: HKEY_LOCAL_MACHINE is the folder $NORMWRIGHT_MACHINE_DIR (default /etc/normwright),
// HKEY_CURRENT_USER is $XDG_CONFIG_HOME/normwright (default ~/.config/normwright); the
// variables are read at every call, so tests can point them elsewhere. A key is a folder below
// its root (key path components are folder names; "%" and "/" in a key name are written %25
// and %2F, a leading "." as %2E), and its values are one UTF-8 text file named ".values" in
// that folder. Key and value names are looked up without case; a new key or value keeps the
// case it was created with. Every change rewrites the value file atomically (a crash leaves
// the old file), under an exclusive lock on the key folder so that two processes do not lose
// each other's changes.
//
// Value file format (UTF-8, LF line ends; blank lines and lines starting with '#' ignored):
//   <type> TAB <name> TAB <data> LF
// <type> is REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_QWORD or REG_BINARY; <name>
// is empty for the key's default value. In <name> and text data, backslash, tab, line feed and
// carriage return are written \\, \t, \n, \r. Data by type:
//   REG_SZ, REG_EXPAND_SZ  the text
//   REG_MULTI_SZ           the texts, separated by TAB (no items: empty)
//   REG_DWORD, REG_QWORD   decimal (0x-prefixed hexadecimal also read)
//   REG_BINARY             hexadecimal bytes, two digits each, no separators
// A shell script writes, e.g. (key folder created with mkdir -p first):
//   key="$NORMWRIGHT_MACHINE_DIR/Software/Kelnor Software/Normwright/AutoCAD"
//   printf 'REG_SZ\tServer_Dir\t%s\nREG_DWORD\tServerCheckTimeout\t%s\n' "$dir" 10000 > "$key/.values"
// A line that cannot be read makes the key unreadable (ERROR_BAD_FORMAT), never half-read.
//
// Data sizes are in bytes as on Windows, with sizeof(WCHAR) bytes per character: a REG_SZ of
// n characters takes (n + 1) * sizeof(WCHAR) bytes with its terminator. Results are the
// Windows error codes (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_MORE_DATA,
// ERROR_ACCESS_DENIED for a change through a key opened read-only, ERROR_NO_MORE_ITEMS …).
// The 32/64-bit registry views (KEY_WOW64_*) are accepted and mean the same store.
#pragma once

#include "platform/win/wintypes.h"

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u));

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                        REGSAM access, const SECURITY_ATTRIBUTES* security, HKEY* result,
                        LPDWORD disposition);
LSTATUS RegCloseKey(HKEY key);
// With data null, only the type and the size are given. A buffer too small gives
// ERROR_MORE_DATA with the size needed.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataBytes);
LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD dataBytes);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes a key without subkeys (ERROR_ACCESS_DENIED when it has some, as on Windows).
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// Subkeys and values by index, in the order of their names (keys) or of the file (values).
// Name sizes are in characters, excluding the terminator on return.
LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD reserved,
                      LPWSTR keyClass, LPDWORD classChars, LPFILETIME lastWriteTime);
LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameChars,
                      LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataBytes);
