// The commands-mapping lines whose commands drafting has sent and the host has not started yet,
// so that a command the host does not know is traced to the line of the mapping that sent it.
//
// Feature::RunKeyins forgets the lines of the last draft and notes each line it sends; the
// plug-in's editor reactor hands every command start and every unknown command here. The first
// noted line whose command has that name (without case and without the "_", "." and "'"
// prefixes; a LISP line "(command "NAME" ...)" names NAME) goes: a start just drops it, an
// unknown command prints "Unknown command "NAME" was sent by the commands mapping line
// "keyword = template" (FILE)." on the command line. Main thread only.
#pragma once

#include "platform/mfc/afx.h"

void ForgetSentMappingLines();
// The line "keyword = commandTemplate" sent as `sentText` (the template filled, or adjusted).
void NoteSentMappingLine(const CString& keyword, const CString& commandTemplate, const CString& sentText);
void OnSentCommandStarted(const CString& globalName);
void OnSentCommandUnknown(const CString& globalName);
