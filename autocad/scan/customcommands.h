// Custom report commands: LISP expressions that a report evaluates on each drawing, defined in
// the settings as "name,expression,type" items separated by ";" (type 0 boolean, 1 integer,
// 2 real, 3 string), the session's selection of them, loading their LISP file, and telling a
// failed command result from a passed one.
//
// The selection lives for the plug-in's session: LoadCustomCommandNames selects every defined
// name (when the settings are loaded), the report options replace it. Names compare without
// case. LISP text built from a path goes through the host's one LISP string escaper, so a path
// holding quotes or backslashes cannot change the expression. Main thread only.
#pragma once

#include <vector>

#include "autocad/scan/resultrecords.h"
#include "platform/cad/adsdef.h"

// The definitions of the settings' text, in its order; with selectedOnly only the selected
// ones. An item without exactly three ","-separated fields is skipped; one whose type is not a
// whole integer prints "Error in Report Custom Command syntax(type).\r\n" on the command line and
// is skipped. Fields are trimmed. False when reading stopped part-way (what was found stays).
bool ReadCustomCommandDefinitions(std::vector<CustomCommandDefinition>& definitions, bool selectedOnly);

// Selects the names of all defined commands, in order.
void LoadCustomCommandNames();
void SetSelectedCustomCommands(const std::vector<CString>& names);
std::vector<CString> GetSelectedCustomCommands();
bool IsSelectedCustomCommand(const CString& name);

// Loads every expression of a LISP file into the current document's LISP: "\" becomes "/", and
// (vl-load-all "<path>") is evaluated through the LISP function veval-str+. True when the call
// returned normally.
bool LoadLispFileAll(const CString& path);

// Evaluates a custom command in the current document's LISP: one written as an expression
// (its first non-blank is "(") through veval-str+, as the LISP file is loaded; any other text is
// called as a LISP function of that name without arguments. The status of the call (RTNORM when
// it completed) and its value in `answer`, which the caller releases.
int EvaluateCustomCommand(const CString& command, resbuf*& answer);

// A custom command's result text counts as failed when it is empty (the call failed), when it
// begins with "fail" or is "No" (a boolean check answering nil), all without case, or when it
// is the text of an incompatible return type.
bool IsFailedCustomCommandResult(const CString& result);
inline constexpr const wchar_t* kIncompatibleReturnTypeText = L"Incompatible return type from function.";
