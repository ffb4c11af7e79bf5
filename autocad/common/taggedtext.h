// Tagged text: the small element markup many records of the plug-in are stored in.
//
// An element is "<" tag ">" value "</" tag ">" followed by CR LF; a record is a run of such
// elements and a value may itself be a run of elements (nested records). There is no escaping,
// no attributes and no declaration: this is not XML. Tags compare case-sensitively. The texts
// are stored in drawings and files, so the writer's output is byte-exact.
// None of the functions changes its inputs or fails.
#pragma once

#include <string>
#include <vector>

// The element text for `tag` and `value`, CR LF included; both are used verbatim.
std::wstring MakeTaggedValue(const std::wstring& tag, const std::wstring& value);

// The value of the first element named `tag` in `text`, or an empty text when there is none.
// `tag` is a bare name or the name in angle brackets; blanks around it are ignored. The value
// runs from the first opening tag to the first closing tag after it.
std::wstring GetTaggedValue(const std::wstring& text, const std::wstring& tag);

// The values of the successive elements named `tag` (bare or in angle brackets), in order.
// Empty elements give empty values and do not end the list.
std::vector<std::wstring> GetTaggedValues(const std::wstring& text, const std::wstring& tag);

// A leaf value with its markup escaped, so that it can neither end nor open an element: "<" is
// written "&lt;", and an "&" that begins "&lt;" or "&amp;" is written "&amp;". Every value
// without such text keeps its plain form. UnescapeTaggedValue gives the value back.
std::wstring EscapeTaggedValue(const std::wstring& value);
std::wstring UnescapeTaggedValue(const std::wstring& value);
