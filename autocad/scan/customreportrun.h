// The custom report run: every check of a CustomReportResults on every one of its drawings,
// one CheckResult per check and drawing.
//
// Values pass to and from a check through the user system variables: USERS4 may carry the
// argument text in, the check leaves its short result in USERS3 and its tagged details in
// USERS4; both are emptied before every check. AutoLISP checks run through the host's LISP (the
// module loaded once per run with vl-load-all, the function called as "C:" + name with the
// argument text). VBA projects and .NET assemblies cannot run on this host: their modules are
// recorded as not loaded ("Error loading module." and the reason) and their checks as "Not
// loaded". Every text placed inside a LISP string goes through the host's one escaper; a
// function name that is not a plain LISP symbol, or argument text that would end the call
// early, is refused ("Error : cannot run lisp function.").
//
// Runs on the main thread in application context: it opens, activates and closes documents.
#pragma once

#include "autocad/scan/customchecks.h"
#include "platform/cad/acdocman.h"

// Nothing happens for null. Fills reportdate, mapresult, notloadedfile and notloadedmodule;
// drawings that cannot be opened get "Cannot open file" and no results. The progress window's
// Cancel stops the run before the next drawing; the drawings not reached get no results. Documents open before
// the run stay open; the others are closed after their checks. TRUSTEDPATHS gains the client
// folder's "samples" path when it lacks it (the rest of its value unchanged).
void RunCustomReportChecks(CustomReportResults* results);

// Loads each distinct module once and sets `loaded` of every check; notloadedmodule gets a text
// for each module that did not load. True unless a failure stopped it part-way.
bool LoadCustomCheckModules(CustomReportResults& results);
// (vl-load-all "<path>") through veval-str+; true when it completed normally.
bool LoadLispModule(const CString& path);
// Sets a system variable from the command line with setvar, both texts quoted. True when the
// command line accepted the text.
bool SetSysVarByCommand(const CString& name, const CString& value);
// The open document of the path (wasOpen set), or the drawing opened as a new document; the
// document is made current and active. Null when it cannot be opened.
AcApDocument* OpenDrawingForCheck(const CString& path, bool& wasOpen);

// The LISP call of a check: "(C:" + function + " " + arguments + ") ". False when the function
// name is not a plain symbol or the arguments are not balanced LISP text (so they could end the
// call and start another expression).
bool BuildLispCheckCall(const CString& function, const CString& arguments, CString& call);
