// KelnorLib's regular expressions: PCRE2 (8-bit code units, UTF mode).
//
// knRegex_create compiles a UTF-8 pattern (caseless when the flag is set) and gives an opaque
// handle, or null for a null pattern or a compile error (PCRE2's message then goes into the
// error buffer of at least 256 bytes when one is given). The handle belongs to the caller until
// knRegex_destroy. The matchers give 1 when the pattern matches anywhere in the subject, else 0
// (also for null arguments and for subjects that are not valid UTF-8). Wide subjects are
// converted to UTF-8, so every character can match.
#pragma once

#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

void* knRegex_create(const char* pattern, int caseless, int unused, char* error256);
void knRegex_destroy(void* compiled);
int knRegex_matchString(const void* compiled, const char* subject);
int knRegex_matchStringW(const void* compiled, const wchar_t* subject);

#ifdef __cplusplus
}
#endif
