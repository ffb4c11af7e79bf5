/*
 * Parses the configured custom commands, keeps one shared list of selected names and evaluates
 * commands through the host. Parsing with selectedOnly filters by that list, which holds either
 * the names of the parsed definitions or the caller's choice, whichever was set last. A command
 * reaches acedInvoke as a result-buffer list, and EvaluateCustomCommand leaves it to its caller to
 * release the answer with acutRelRb. Result texts are judged separately, by their wording alone.
 */
#include "autocad/scan/customcommands.h"

#include <exception>

#include "autocad/scan/reportchecksettings.h"
#include "platform/cad/acedads.h"
#include "platform/cad/lisp/lispquote.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"

namespace {

std::vector<CString>& SelectedNames() {
  static std::vector<CString> names;
  return names;
}

// One item "name,expression,type"; false when it is skipped.
bool ParseDefinition(const CString& item, CustomCommandDefinition& definition) {
  std::vector<CString> fields;
  SplitString(item, L",", fields);
  // A comma inside the expression makes more than three fields, and such an item is skipped
  // without a message; only an unreadable type prints one.
  if (fields.size() != 3) return false;
  for (CString& field : fields) field.Trim();
  int type = 0;
  if (!ParseInt(fields[2], &type)) {
    acutPrintf(L"Error in Report Custom Command syntax(type).\r\n");
    return false;
  }
  definition = CustomCommandDefinition{fields[0], fields[1], type};
  return true;
}

// The LISP function veval-str+ called with the expression as its one string argument.
int EvaluateThroughLisp(const CString& expression, resbuf*& answer) {
  nw::ResbufList arguments(acutNewRb(RTSTR));
  arguments->resval.rstring = acutNewString(L"veval-str+");
  arguments->rbnext = acutNewRb(RTSTR);
  arguments->rbnext->resval.rstring = acutNewString(expression);
  return acedInvoke(arguments.get(), &answer);
}

bool ParseCustomCommandDefinitions(const CString& text, std::vector<CustomCommandDefinition>& definitions,
                                   bool selectedOnly) {
  try {
    std::vector<CString> items;
    SplitString(text, L";", items);
    for (const CString& item : items) {
      CustomCommandDefinition definition;
      if (!ParseDefinition(item, definition)) continue;
      if (selectedOnly && !IsSelectedCustomCommand(definition.name)) continue;
      definitions.push_back(definition);
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

bool ReadCustomCommandDefinitions(std::vector<CustomCommandDefinition>& definitions, bool selectedOnly) {
  return ParseCustomCommandDefinitions(GetReportCheckSettings().customCommandDefinitions, definitions, selectedOnly);
}

void LoadCustomCommandNames() {
  std::vector<CustomCommandDefinition> definitions;
  // The filter must be off here: it would consult the very list being rebuilt, which could then
  // never gain a name.
  ReadCustomCommandDefinitions(definitions, false);
  std::vector<CString> names;
  for (const CustomCommandDefinition& definition : definitions) names.push_back(definition.name);
  SelectedNames() = names;
}

void SetSelectedCustomCommands(const std::vector<CString>& names) { SelectedNames() = names; }

std::vector<CString> GetSelectedCustomCommands() { return SelectedNames(); }

bool IsSelectedCustomCommand(const CString& name) {
  for (const CString& selected : SelectedNames())
    if (selected.CompareNoCase(name) == 0) return true;
  return false;
}

bool LoadLispFileAll(const CString& path) {
  try {
    CString lispPath = path;
    // A backslash is the escape character in a LISP string, so the path C:\tools\a.lsp is passed
    // on as C:/tools/a.lsp.
    lispPath.Replace(L"\\", L"/");
    const CString expression =
        CString(L"(vl-load-all ") + CString(nw::lisp::quoteString(lispPath.GetString()).c_str()) + L")";
    resbuf* answer = nullptr;
    const int status = EvaluateThroughLisp(expression, answer);
    // Only the status counts for loading, so the answer is released here and not handed on.
    acutRelRb(answer);
    return status == RTNORM;
  } catch (const std::exception&) {
    return false;
  }
}

int EvaluateCustomCommand(const CString& command, resbuf*& answer) {
  answer = nullptr;
  CString text = command;
  text.TrimLeft();
  // The trimmed copy serves only this test. "(foo 1)" goes to the evaluator as text, while "foo"
  // is invoked directly as a function without arguments.
  if (text.Left(1) == L"(") return EvaluateThroughLisp(command, answer);
  nw::ResbufList call(acutNewRb(RTSTR));
  call->resval.rstring = acutNewString(command);
  return acedInvoke(call.get(), &answer);
}

bool IsFailedCustomCommandResult(const CString& result) {
  if (result.IsEmpty() || result.CompareNoCase(L"No") == 0 || result == kIncompatibleReturnTypeText) return true;
  CString lower = result;
  lower.MakeLower();
  // Only the start counts: "Failed" and "failure: x" are failures, "Not failed" is none. "None"
  // passes as well, because "No" has to be the whole text.
  return lower.Find(L"fail") == 0;
}
