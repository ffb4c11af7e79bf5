// What the tool palette import makes of a tool's texts: its colour value, the element type and
// drafting command its macro names, and the AutoLISP string arguments of its key-ins. A value
// or macro that could carry code into a key-in is refused rather than pasted.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/mfc/afxstr.h"

struct SymbologyRecord;

// The value in double quotes for an AutoLISP call, its backslashes doubled; none when it holds
// a double quote, the key-in separator ";" or a control character.
std::optional<CString> LispStringArgument(const CString& value);
// The upper-cased macro without its leading "^C" cancels when it is a plain command text
// (letters, digits, "_", "-", ".", ";", blanks); none otherwise.
std::optional<CString> PlainCommandMacro(const CString& upperMacro);
// The colour index of an AutoCAD colour value (method in the high byte: ByLayer 256, ByBlock 0,
// a true colour its nearest index, else the index in the low byte).
int ToolColorIndex(std::uint32_t mRGB);
// Sets the element type, its type flag, the open flag and the type name of the first command
// the upper-cased macro names; false when it names none.
bool ElementTypeFromMacro(const CString& upperMacro, SymbologyRecord& record);
// The drafting command a tool of the record's element class appends to its key-ins.
CString ToolDraftCommand(const CString& macro, const SymbologyRecord& record);
