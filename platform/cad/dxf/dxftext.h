// Text values of DXF files: code pages and the "\U+XXXX" escapes.
//
// Files before R2007 (AC1021) are 8-bit in their $DWGCODEPAGE; later files are UTF-8. Inside,
// the loaded file is kept as UTF-8 bytes; values become std::wstring only when a caller asks.
// Characters a pre-R2007 code page cannot hold are written as "\U+XXXX", as AutoCAD does.
#pragma once

#include <string>
#include <string_view>

#include "platform/cad/dxf/dxftags.h"

namespace nw::dxf {

// True when a drawing of this $ACADVER ("AC1018", …) stores text as UTF-8.
bool versionIsUtf8(std::string_view acadver);

// The Windows code page a $DWGCODEPAGE value names ("ANSI_1251" gives 1251, "dos932" 932,
// without case), when the platform can convert it; 1252 for any other value or none.
int codePageOf(std::string_view dwgCodePage);

// The file's bytes as UTF-8: unchanged for UTF-8 versions and pure ASCII. A file in another code
// page than 1252 is decoded in it, unless it is valid UTF-8 as a whole or not valid in that page;
// otherwise the bytes are decoded as the ANSI code page (valid UTF-8 kept, other bytes as
// Windows-1252).
FileBytes toUtf8Buffer(FileBytes bytes, bool fileIsUtf8, int codePage = 1252);

// A value (UTF-8 bytes) as text, with "\U+XXXX" escapes and the caret escapes of control
// characters ("^J" line feed, "^ " a caret) resolved.
std::wstring decodeValue(std::string_view utf8);
// Text as a value: UTF-8 bytes, control characters and carets caret-escaped (a value is one line).
std::string encodeValue(std::wstring_view text);

// Appends a value as one line of a file: a raw line feed or carriage return in it, which a value
// should not hold, caret-escaped ("^J", "^M") as readers take it back, so the file stays readable.
void appendOneLine(std::string& out, std::string_view value);

// A whole UTF-8 output in the code page (see codePageOf) with "\U+XXXX" for characters outside it.
std::string toCodePageOutput(std::string_view utf8, int codePage = 1252);

}  // namespace nw::dxf
