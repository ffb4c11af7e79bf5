// The per-user secret store under the Windows data-protection calls (CryptProtectData /
// CryptUnprotectData).
//
// Secrets are sealed with AES-256-GCM (OpenSSL, in the crypto module loaded on first use,
// cryptomodule.h: when it cannot be loaded both calls fail with ERROR_INVALID_DATA and the
// failure is reported as ondemandmodule.h says) under a random 256-bit key of the user, kept
// in $XDG_CONFIG_HOME/normwright/.dataprotect.key (default ~/.config/normwright), mode 0600,
// made on first use. A sealed blob opens only for the same user key and the same optional
// entropy; a changed byte, another user's blob or the wrong entropy fails with
// ERROR_INVALID_DATA and gives nothing. Blob layout: "NWDP", version byte 1, 12-byte nonce,
// ciphertext, 16-byte tag; the plaintext holds the description (32-bit little-endian byte
// count, UTF-8) and then the data. A key file that exists but cannot be read or has the wrong
// size is an error (ERROR_INVALID_DATA), never replaced, so sealed secrets are not lost.
// Output buffers (blob data, description) are allocated here and freed with LocalFree.
// CRYPTPROTECT_LOCAL_MACHINE is not offered (ERROR_NOT_SUPPORTED): a secret is always the
// user's own.
#pragma once

#include "platform/win/wintypes.h"

struct DATA_BLOB {
  DWORD cbData;
  BYTE* pbData;
};
using PDATA_BLOB = DATA_BLOB*;
using HLOCAL = void*;

constexpr DWORD CRYPTPROTECT_UI_FORBIDDEN = 0x1;
constexpr DWORD CRYPTPROTECT_LOCAL_MACHINE = 0x4;

BOOL CryptProtectData(DATA_BLOB* dataIn, LPCWSTR description, DATA_BLOB* entropy, LPVOID reserved, LPVOID prompt,
                      DWORD flags, DATA_BLOB* dataOut);
// `description` (may be null) receives the description given when the blob was sealed.
BOOL CryptUnprotectData(DATA_BLOB* dataIn, LPWSTR* description, DATA_BLOB* entropy, LPVOID reserved, LPVOID prompt,
                        DWORD flags, DATA_BLOB* dataOut);
// Frees a buffer these calls allocated; null is allowed. Returns null.
HLOCAL LocalFree(HLOCAL memory);
