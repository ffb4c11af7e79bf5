// The host's small AutoLISP evaluator: one environment for the session (symbols and functions
// defined by any document's LISP are seen by all), dynamic scoping as in AutoLISP, the special
// forms quote, setq, if, cond, progn, while, repeat, foreach, and, or, defun, lambda,
// function, and the built-in functions of lispbuiltins.cpp. Functions registered by
// applications (acedDefun) are called through the editor (edlisp.cpp). A function named
// "C:NAME" is also the command NAME.
//
// Errors never escape as crashes: evaluateText and the other entry points return an Outcome
// with AutoLISP's message ("no function definition: FOO", "LOAD failed: \"x.lsp\"", …), also
// printed on the command line as "; error: …". Recursion deeper than a fixed limit is an error.
// Used from the host's main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/cad/lisp/lispvalue.h"

namespace nw::lisp {

struct Outcome {
  bool ok = false;
  bool cancelled = false;
  std::wstring error;  // the message when not ok
  Value value;
};

class Engine {
 public:
  using Builtin = Value (*)(Engine& engine, const List& args);

  Engine();
  Value eval(const Value& form);
  // Applies a function value (or a symbol naming one) to evaluated arguments.
  Value apply(const Value& function, const List& args);
  // Evaluates each form in turn; the last value.
  Value evalAll(const List& forms);
  // Loads a LISP file (found on the support path, ".lsp" added when the name has no extension).
  // Throws LispError "LOAD failed: \"name\"" when it cannot be found or read.
  Value loadFile(const std::wstring& fileName);

  Value symbolValue(const std::wstring& name) const;
  void setSymbol(const std::wstring& name, Value value);
  // The function bound to a name (user, built-in or external), or nil.
  Value functionNamed(const std::wstring& name) const;
  void defineBuiltin(const std::wstring& name, Builtin builtin);
  // Binds an external function (acedDefun) or removes it (code < 0).
  void defineExternal(const std::wstring& name, int code);

 private:
  Value evalList(const Value& form);
  Value callUser(const Function& function, const List& args);

  std::map<std::wstring, Value> symbols_;
  std::map<std::wstring, Builtin> builtins_;
  int depth_ = 0;
};

Engine& engine();

// Evaluates every form of the text; the last value.
Outcome evaluateText(std::wstring_view text);
// As evaluateText, and prints the value (or the error) on the command line.
Outcome evaluateCommandLine(const std::wstring& text);
// Calls a function by name with evaluated arguments.
Outcome invoke(const std::wstring& name, const List& args);
bool hasCommandFunction(std::wstring_view commandName);
Outcome callCommandFunction(std::wstring_view commandName);

// Installs the built-in functions (lispbuiltins.cpp and the families it calls).
void installBuiltins(Engine& engine);
void installSelectionFunctions(Engine& engine);    // lispselection.cpp
void installEntityFunctions(Engine& engine);       // lispentity.cpp
void installTableFunctions(Engine& engine);        // lisptables.cpp
void installStringSearchFunctions(Engine& engine); // lispstrings.cpp
void installListControlFunctions(Engine& engine);  // lisplistcontrol.cpp
// Calls an application's external function (edlisp.cpp).
Value callExternal(int code, const std::wstring& name, const List& args);

}  // namespace nw::lisp
