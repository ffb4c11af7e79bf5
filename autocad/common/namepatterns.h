// Name patterns: whether a layer, style or block name matches a feature's list of patterns,
// and the nearest indexed colour of a colour written as a number triple.
//
// A pattern list is one text of wildcard patterns separated by "," or ";" (a separator inside
// square brackets or parentheses belongs to its pattern); each pattern is matched by the
// utility library's wildcard matcher at its fullest level, without regard to ASCII case. A list
// that begins with "regex:" holds one regular expression instead (PCRE2, UTF, caseless): the
// name matches when the expression matches anywhere in it (anchor it with ^ and $ for whole
// names); an expression that does not compile matches nothing. No function reports errors.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

// True when `name` matches a pattern of the list. With `innerText`, each pattern is first
// replaced by the text inside its outermost parentheses (a labelled pattern "Walls (A-WALL*)").
bool AcadGfxMatchNamePatterns(CString patternList, CString name, bool innerText);
// The patterns of a list: the pieces between top-level separators, empty pieces left out; a
// list without a top-level separator is the one pattern, even when empty.
std::vector<CString> SplitNamePatternList(CString patternList);
// The text between the first "(" and the last ")"; the whole text when either is missing.
CString InnerParenthesisText(CString text);
// A true colour written "(red green blue)" (blank-separated integers 0..255) as the nearest
// standard colour index; false with index 256 when the text is not such a triple.
bool ParseColorTriple(CString text, int& colorIndex);
