// The tag markup of the result archive's texts: tagged elements and wrappers with escaped
// values.
//
// A leaf value is written with "&", "<" and ">" replaced by "&amp;", "&lt;" and "&gt;", so no
// value can end its element early or fake another; inside a joined list the separator ("," or
// ";") of an item is written "&#44;" or "&#59;", so a name holding it stays one name. Readers
// decode all five. Values without these characters are written as they are, so texts of
// earlier archives read unchanged.
#pragma once

#include <string_view>
#include <vector>

#include "platform/mfc/afxstr.h"

CString EscapeTagValue(const CString& value);
// Appends the escaped value, as EscapeTagValue (or JoinEscaped's items with `separators`) gives it.
void AppendEscaped(CString& out, std::wstring_view value, bool separators = false);
CString UnescapeTagValue(const CString& value);
// "<" tag ">" content "</" tag ">" CR LF; the content is used as it is (nested elements).
CString TaggedElement(const wchar_t* tag, const CString& content);
// The element of an escaped leaf value.
CString TaggedLeaf(const wchar_t* tag, const CString& value);
// Append TaggedElement(tag, content) and TaggedLeaf(tag, value) to `out`: the sections of a
// drawing of many elements are megabytes long, and each sum would copy them again.
void AppendTaggedElement(CString& out, const wchar_t* tag, const CString& content);
void AppendTaggedLeaf(CString& out, const wchar_t* tag, const CString& value);
// The opening tag ("<Name>"), the content and the matching closing tag; no line break.
CString Wrapped(const wchar_t* openingTag, const CString& content);
// The raw content of the first element `tag` (bare or in brackets); empty when missing.
CString TaggedContent(const CString& text, const wchar_t* tag);
// The decoded value of the first element `tag`.
CString TaggedLeafValue(const CString& text, const wchar_t* tag);
// The raw contents of the successive elements `tag`.
std::vector<CString> TaggedContents(const CString& text, const wchar_t* tag);
// True when both the opening tag and its closing tag occur.
bool HasTaggedElement(const CString& text, const wchar_t* tag);
// The items joined with `separator` ("," or ";"), each escaped, its separators included.
CString JoinEscaped(const std::vector<CString>& items, const wchar_t* separator);
// The raw pieces of a value around `separator`, empty pieces kept (no separator gives one
// piece); a separator that ends one of the five escapes does not split.
std::vector<CString> SplitOutsideEscapes(const CString& value, wchar_t separator);
// SplitOutsideEscapes with each piece decoded.
std::vector<CString> SplitUnescaped(const CString& value, wchar_t separator);
