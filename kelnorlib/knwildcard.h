// KelnorLib's wildcard matching of names against patterns.
//
// A level switches features on: below 0 the pattern is ignored (only an empty text matches),
// 0 exact, 1 adds "?" (one ASCII letter or digit) and "*", 2 adds sets "[…]" (ranges "a-z",
// negation "^" that stays on for the later sets of the pattern), 3 adds "|" (one optional
// character of any kind) and comma alternatives inside sets. Case flag 0 folds a-z only.
// The matchers give 1 for a match and 0 otherwise (also for null arguments). Their work is
// bounded: results of nested passes are remembered, nesting is limited, and a pattern that
// still needs more than a fixed budget of steps gives 0 instead of stalling the caller.
// The level-1 helpers find, expand and replace the first "?" or "*" of a pattern (0 / 0x8000).
#pragma once

#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

int knString_matchWithWildcards(const char* pattern, const char* text, int level, int caseSensitive);
int knString_matchWithWildcardsExtA(const char* pattern, const char* text, int level, int caseSensitive);
int knString_matchWithWildcardsExtW(const wchar_t* pattern, const wchar_t* text, int level, int caseSensitive);
int knString_matchWithWildcardsPlus(const char* pattern, const char* text, int level, int caseSensitive);
int knString_matchChar(int a, int b, int caseSensitive);
int knString_charIsWildCard(int c, int level);
char* knString_findFirstWildCard(const char* text, int level);
int knString_matchWithWildcardsSubStringLen(const char* text, int* offset);
char* knString_findSubStringWithWildcards(const char* text, const char* pattern, int level);
int knString_expandFirstWildcard(char* out, const char* pattern, const char* text, const char** next, int level);
int knString_replaceWithWildcards(const char* text, char* out, const char* pattern, const char* templ, int level);

#ifdef __cplusplus
}
#endif
