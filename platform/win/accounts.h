// The names of this computer and of the user running the program.
//
// GetComputerNameW gives the host name (gethostname), GetUserNameW the login name of the
// effective user (the password database, else $USER). Buffer sizes are in characters: on
// success the size becomes the name's length (GetUserNameW: with its terminator, as on
// Windows); a buffer too small fails with ERROR_BUFFER_OVERFLOW (computer name) or
// ERROR_INSUFFICIENT_BUFFER (user name) and the size needed.
#pragma once

#include "platform/win/wintypes.h"

constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size);
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);
