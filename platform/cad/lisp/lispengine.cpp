/*
 * Evaluates parsed LISP forms against one shared symbol table. Text enters through evaluateText,
 * invoke or loadFile; the first two run inside guarded, which turns the exceptions it catches into
 * an Outcome, while loadFile throws to its caller. Evaluation then circles between eval, evalList,
 * apply and callUser: evalList handles the special forms itself and sends other calls to apply,
 * which picks a user, built-in or external function. User functions bind their names in the shared
 * table and put the old values back on leaving, even when an error unwinds the call.
 */
#include "platform/cad/lisp/lispengine.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/cad/aced.h"
#include "platform/cad/edfindfile.h"
#include "platform/cad/edinput.h"
#include "platform/win/codepage.h"
#include "platform/win/pathresolve.h"

namespace nw::lisp {
namespace {

constexpr int kMaxDepth = 400;

std::wstring upper(std::wstring_view text) {
  std::wstring result(text);
  for (auto& c : result) c = static_cast<wchar_t>(std::towupper(c));
  return result;
}

// The result refers to text inside v, so v must outlive it; in evalList it points into the form
// being evaluated.
const std::wstring& symbolName(const Value& v, const wchar_t* what) {
  if (v.type != Value::Type::Sym) throw LispError(std::wstring(L"bad argument type: symbolp ") + toText(v, true) + what);
  return v.text;
}

// Binds names for a call and restores their values afterwards (AutoLISP's dynamic scope).
class Bindings {
 public:
  explicit Bindings(Engine& engine) : engine_(engine) {}
  ~Bindings() {
    // Undoing in reverse matters when a name is bound twice. With X at 1, calling (defun f (x / x)
    // ...) with 5 saves 1 and then 5; restoring 5 first and 1 last leaves X at 1 again.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) engine_.setSymbol(it->first, it->second);
  }
  Bindings(const Bindings&) = delete;
  Bindings& operator=(const Bindings&) = delete;
  void bind(const std::wstring& name, Value value) {
    saved_.emplace_back(name, engine_.symbolValue(name));
    engine_.setSymbol(name, std::move(value));
  }

 private:
  Engine& engine_;
  std::vector<std::pair<std::wstring, Value>> saved_;
};

class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) {
    // evalList and callUser both count here, so one LISP call costs several levels. A function
    // that recurses through (if test (f)) uses three per call: the IF, the call form and callUser.
    if (++depth_ > kMaxDepth) {
      // The destructor does not run when a constructor throws, so the count is taken back here;
      // otherwise each such error would lower the depth left for the session.
      --depth_;
      throw LispError(L"too deep recursion");
    }
  }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

// paramsAt is the index of the parameter list: 2 in (defun name (a / b) ...), 1 in (lambda (a)
// ...). What follows it becomes the body, kept unevaluated. Names before the "/" are parameters,
// those after it locals.
Value makeFunction(const std::wstring& name, const List& form, std::size_t paramsAt) {
  if (form.size() <= paramsAt) throw LispError(L"too few arguments");
  auto function = std::make_shared<Function>();
  function->name = name;
  bool locals = false;
  for (const Value& p : form[paramsAt].list()) {
    if (p.type == Value::Type::Sym && p.text == L"/") {
      locals = true;
      continue;
    }
    (locals ? function->locals : function->parameters).push_back(symbolName(p, L" in parameter list"));
  }
  function->body.assign(form.begin() + static_cast<long>(paramsAt) + 1, form.end());
  Value v;
  v.type = Value::Type::Func;
  v.function = std::move(function);
  return v;
}

Outcome guarded(const std::function<Value()>& run) {
  Outcome outcome;
  nw::ed::commandProcessor().enterLisp();
  try {
    outcome.value = run();
    outcome.ok = true;
  } catch (const LispCancelled&) {
    outcome.cancelled = true;
    outcome.error = L"Function cancelled";
  } catch (const LispError& e) {
    outcome.error = e.message();
  } catch (const nw::ed::CommandCancelled&) {
    outcome.cancelled = true;
    outcome.error = L"Function cancelled";
  } catch (const std::exception& e) {
    outcome.error = nw::fromAnsi(e.what());
  }
  // Every handler above falls through to here, so enterLisp is matched after a caught error as
  // well as after success.
  nw::ed::commandProcessor().leaveLisp();
  if (!outcome.ok) acutPrintf(L"\n; error: %s", outcome.error.c_str());
  return outcome;
}

}  // namespace

Engine::Engine() { installBuiltins(*this); }

// The name is matched exactly, without changing case. Functions must be stored under upper-case
// names, since functionNamed looks them up that way.
Value Engine::symbolValue(const std::wstring& name) const {
  const auto it = symbols_.find(name);
  return it == symbols_.end() ? Value::nil() : it->second;
}

// Nil is stored as absence, so an unbound symbol and one set to nil are the same thing, and
// restoring a formerly unbound name removes it again.
void Engine::setSymbol(const std::wstring& name, Value value) {
  if (value.isNil()) symbols_.erase(name);
  else symbols_[name] = std::move(value);
}

void Engine::defineBuiltin(const std::wstring& name, Builtin builtin) { builtins_[upper(name)] = builtin; }

void Engine::defineExternal(const std::wstring& name, int code) {
  const std::wstring key = upper(name);
  // Removal erases whatever the name holds at that moment, which may be a later DEFUN or SETQ
  // value.
  if (code < 0) {
    symbols_.erase(key);
    return;
  }
  Value v;
  v.type = Value::Type::Subr;
  v.text = key;
  v.integer = code;
  symbols_[key] = v;
}

Value Engine::functionNamed(const std::wstring& name) const {
  const std::wstring key = upper(name);
  Value bound = symbolValue(key);
  // A binding hides a built-in only if it is itself a function. After (setq list 5), a call to
  // (list 1) still reaches the built-in.
  if (bound.type == Value::Type::Func || bound.type == Value::Type::Subr) return bound;
  if (builtins_.count(key)) {
    Value v;
    v.type = Value::Type::Subr;
    v.text = key;
    return v;
  }
  return Value::nil();
}

Value Engine::eval(const Value& form) {
  switch (form.type) {
    case Value::Type::Sym: return symbolValue(form.text);
    case Value::Type::List: return evalList(form);
    default: return form;
  }
}

Value Engine::evalAll(const List& forms) {
  Value last;
  for (const Value& form : forms) last = eval(form);
  return last;
}

Value Engine::evalList(const Value& form) {
  DepthGuard guard(depth_);
  const List& items = form.list();
  const Value& head = items.front();
  // Special forms are matched before any function lookup, so a DEFUN named IF would never be
  // reached by a call form. They receive their operands unevaluated and decide which to evaluate.
  if (head.type == Value::Type::Sym) {
    const std::wstring& op = head.text;
    auto arg = [&](std::size_t i) -> const Value& {
      if (i >= items.size()) throw LispError(L"too few arguments");
      return items[i];
    };
    // The operand comes back as it stands, so a quoted lambda is still a list here; apply turns it
    // into a function when it is called.
    if (op == L"QUOTE" || op == L"FUNCTION") return arg(1);
    if (op == L"SETQ") {
      Value last;
      // Each pair is assigned before the next is evaluated: (setq a 1 b (+ a 1)) sets B to 2. A
      // name left without a value throws, but the earlier pairs stay assigned.
      for (std::size_t i = 1; i < items.size(); i += 2) {
        const std::wstring& name = symbolName(items[i], L"");
        last = eval(arg(i + 1));
        setSymbol(name, last);
      }
      return last;
    }
    if (op == L"IF") {
      if (!eval(arg(1)).isNil()) return eval(arg(2));
      return items.size() > 3 ? eval(items[3]) : Value::nil();
    }
    if (op == L"COND") {
      for (std::size_t i = 1; i < items.size(); ++i) {
        const List& clause = items[i].list();
        if (clause.empty()) continue;
        Value test = eval(clause.front());
        if (test.isNil()) continue;
        // A clause holding only its test yields the test's value without evaluating it twice:
        // (cond (nil 1) (7)) gives 7.
        return clause.size() == 1 ? test : evalAll(List(clause.begin() + 1, clause.end()));
      }
      return Value::nil();
    }
    if (op == L"PROGN") return evalAll(List(items.begin() + 1, items.end()));
    if (op == L"WHILE") {
      Value last;
      while (!eval(arg(1)).isNil()) last = evalAll(List(items.begin() + 2, items.end()));
      return last;
    }
    if (op == L"REPEAT") {
      // The count is evaluated once, before the first pass; zero or a negative count runs no pass.
      const Value count = eval(arg(1));
      if (count.type != Value::Type::Int) throw LispError(L"bad argument type: fixnump " + toText(count, true));
      Value last;
      for (long long i = 0; i < count.integer; ++i) last = evalAll(List(items.begin() + 2, items.end()));
      return last;
    }
    if (op == L"FOREACH") {
      const std::wstring& name = symbolName(arg(1), L"");
      // The list is evaluated before the loop variable is bound, so (foreach x x ...) walks the
      // outer X. The copy also keeps the walk steady if the body assigns that variable.
      const Value list = eval(arg(2));
      Bindings bindings(*this);
      bindings.bind(name, Value::nil());
      Value last;
      for (const Value& item : list.list()) {
        setSymbol(name, item);
        last = evalAll(List(items.begin() + 3, items.end()));
      }
      return last;
    }
    // AND and OR stop at the first operand that settles the result and return T or nil, not the
    // operand's value: (or nil 5) gives T.
    if (op == L"AND") {
      for (std::size_t i = 1; i < items.size(); ++i)
        if (eval(items[i]).isNil()) return Value::nil();
      return Value::t();
    }
    if (op == L"OR") {
      for (std::size_t i = 1; i < items.size(); ++i)
        if (!eval(items[i]).isNil()) return Value::t();
      return Value::nil();
    }
    if (op == L"DEFUN") {
      const std::wstring& name = symbolName(arg(1), L"");
      // Functions share the table with variables, so this replaces a variable of the same name. If
      // the name is a local of a running function, the definition goes when that call returns.
      setSymbol(name, makeFunction(name, items, 2));
      return Value::symbol(name);
    }
    if (op == L"LAMBDA") return makeFunction(L"lambda", items, 1);
  }
  // The function is found before its arguments are evaluated, so an unknown name fails without
  // their side effects.
  Value function = head.type == Value::Type::Sym ? functionNamed(head.text) : eval(head);
  if (function.isNil()) throw LispError(L"no function definition: " + toText(head, true));
  List args;
  for (std::size_t i = 1; i < items.size(); ++i) args.push_back(eval(items[i]));
  return apply(function, args);
}

Value Engine::apply(const Value& function, const List& args) {
  if (function.type == Value::Type::Sym) {
    // functionNamed returns only Func, Subr or nil, so this second call to apply cannot lead to
    // another symbol.
    Value named = functionNamed(function.text);
    if (named.isNil()) throw LispError(L"no function definition: " + function.text);
    return apply(named, args);
  }
  if (function.type == Value::Type::List && !function.list().empty() && function.list().front().type == Value::Type::Sym &&
      function.list().front().text == L"LAMBDA")
    return apply(eval(function), args);
  // The caller's function value shares ownership of the body, so a function may redefine its own
  // name while running.
  if (function.type == Value::Type::Func) return callUser(*function.function, args);
  if (function.type == Value::Type::Subr) {
    // A non-zero integer is an application's function code; zero means a built-in, looked up by
    // name.
    if (function.integer) return callExternal(static_cast<int>(function.integer), function.text, args);
    const auto it = builtins_.find(function.text);
    if (it == builtins_.end()) throw LispError(L"no function definition: " + function.text);
    return it->second(*this, args);
  }
  throw LispError(L"bad function: " + toText(function, true));
}

Value Engine::callUser(const Function& function, const List& args) {
  DepthGuard guard(depth_);
  if (args.size() < function.parameters.size()) throw LispError(L"too few arguments");
  if (args.size() > function.parameters.size()) throw LispError(L"too many arguments");
  // The arguments were evaluated before any name is bound here, so (f y x) swaps X and Y
  // correctly. Locals are bound after parameters and start as nil.
  Bindings bindings(*this);
  for (std::size_t i = 0; i < args.size(); ++i) bindings.bind(function.parameters[i], args[i]);
  for (const auto& local : function.locals) bindings.bind(local, Value::nil());
  return evalAll(function.body);
}

Value Engine::loadFile(const std::wstring& fileName) {
  std::wstring wanted = fileName;
  std::replace(wanted.begin(), wanted.end(), L'\\', L'/');
  std::optional<std::filesystem::path> found = nw::ed::findSupportFile(wanted);
  // "tools" is tried as given and then as "tools.lsp"; "tools.v2" has an extension and gets no
  // second try.
  if (!found && !nw::pathFromWide(wanted).has_extension()) found = nw::ed::findSupportFile(wanted + L".lsp");
  std::ifstream in;
  if (found) in.open(*found, std::ios::binary);
  if (!found || !in) throw LispError(L"LOAD failed: \"" + fileName + L"\"");
  std::stringstream bytes;
  bytes << in.rdbuf();
  // The whole file is parsed before its first form runs. If a later form throws, the effects of
  // those before it remain.
  return evalAll(readAll(nw::fromAnsi(bytes.str())));
}

Engine& engine() {
  // Built on first use, which runs installBuiltins. That code must use the reference it is given,
  // because calling engine() from there would re-enter this initialisation.
  static Engine theEngine;
  return theEngine;
}

Outcome evaluateText(std::wstring_view text) {
  const std::wstring copy(text);
  // Parsing happens inside the guarded call, so an error thrown by the reader also becomes an
  // Outcome.
  return guarded([&] { return engine().evalAll(readAll(copy)); });
}

Outcome evaluateCommandLine(const std::wstring& text) {
  const std::wstring firstLine = text.substr(0, text.find(L'\n'));
  acedEditor->nwNotify([&](AcEditorReactor& r) { r.lispWillStart(firstLine.c_str()); });
  Outcome outcome = evaluateText(text);
  if (outcome.ok) acutPrintf(L"\n%s", toText(outcome.value, true).c_str());
  // Reactors get one closing call for each lispWillStart. A plain error counts as ended; only a
  // cancel reports lispCancelled.
  acedEditor->nwNotify([&](AcEditorReactor& r) {
    if (outcome.cancelled) r.lispCancelled();
    else r.lispEnded();
  });
  return outcome;
}

Outcome invoke(const std::wstring& name, const List& args) {
  return guarded([&] {
    // The lookup folds case, so callers may pass the name in any case, and it sits inside guarded
    // so that a missing function is reported like other errors.
    Value function = engine().functionNamed(name);
    if (function.isNil()) throw LispError(L"no function definition: " + upper(name));
    return engine().apply(function, args);
  });
}

bool hasCommandFunction(std::wstring_view commandName) {
  // A variable named C:FOO that holds no function does not make FOO a command, as functionNamed
  // skips such bindings.
  return engine().functionNamed(L"C:" + std::wstring(commandName)).type != Value::Type::Nil;
}

Outcome callCommandFunction(std::wstring_view commandName) { return invoke(L"C:" + std::wstring(commandName), {}); }

}  // namespace nw::lisp
