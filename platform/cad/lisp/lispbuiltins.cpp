// The built-in functions of the host's AutoLISP evaluator.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <filesystem>

#include "platform/cad/acedads.h"
#include "platform/cad/edfindfile.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edsysvar.h"
#include "platform/cad/lisp/lispargs.h"
#include "platform/cad/lisp/lispengine.h"
#include "platform/win/codepage.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"

namespace nw::lisp {
namespace {

using Type = Value::Type;

bool allIntegers(const List& args) {
  return std::all_of(args.begin(), args.end(), [](const Value& v) { return v.type == Type::Int; });
}

// Works in integers when all arguments are integers, otherwise in reals from the first step: (/ 7
// 2) is 3 and (/ 7 2.0) is 3.5. A single argument is combined with the identity on its left, so (-
// 5) is 0 - 5 = -5; with none the identity itself is returned.
template <class IntOp, class RealOp>
Value arithmetic(const List& args, long long identity, IntOp intOp, RealOp realOp) {
  if (args.empty()) return Value::ofInt(identity);
  // Called for its check alone: a non-number throws here, before a value is read below.
  for (const Value& v : args) number(v);
  if (allIntegers(args)) {
    long long acc = args[0].integer;
    if (args.size() == 1) return Value::ofInt(intOp(identity, acc));
    for (std::size_t i = 1; i < args.size(); ++i) acc = intOp(acc, args[i].integer);
    return Value::ofInt(acc);
  }
  double acc = args[0].number();
  if (args.size() == 1) return Value::ofReal(realOp(static_cast<double>(identity), acc));
  for (std::size_t i = 1; i < args.size(); ++i) acc = realOp(acc, args[i].number());
  return Value::ofReal(acc);
}

Value add(Engine&, const List& a) { return arithmetic(a, 0, std::plus<long long>(), std::plus<double>()); }
Value subtract(Engine&, const List& a) { return arithmetic(a, 0, std::minus<long long>(), std::minus<double>()); }
Value multiply(Engine&, const List& a) { return arithmetic(a, 1, std::multiplies<long long>(), std::multiplies<double>()); }
Value divide(Engine&, const List& a) {
  need(a, 1);
  for (std::size_t i = 1; i < a.size(); ++i)
    if (number(a[i]) == 0) throw LispError(L"divide by zero");
  return arithmetic(a, 1, [](long long x, long long y) { return x / y; }, [](double x, double y) { return x / y; });
}

// Compares each neighbouring pair and stops at the first that fails: (< 1 2 2) passes 1 < 2 and
// gives nil at 2 < 2. For two strings the sign of their three-way comparison is set against 0, so
// one compare serves both kinds. A string beside a number throws through number(), and a lone
// argument gives T.
template <class Compare>
Value compareChain(const List& a, Compare compare) {
  need(a, 1);
  for (std::size_t i = 0; i + 1 < a.size(); ++i) {
    const bool ok = a[i].type == Type::Str && a[i + 1].type == Type::Str ? compare(a[i].text.compare(a[i + 1].text), 0)
                                                                          : compare(number(a[i]), number(a[i + 1]));
    if (!ok) return Value::nil();
  }
  return Value::t();
}

Value equalNumbers(Engine&, const List& a) { return compareChain(a, [](auto x, auto y) { return x == y; }); }
Value less(Engine&, const List& a) { return compareChain(a, [](auto x, auto y) { return x < y; }); }
Value greater(Engine&, const List& a) { return compareChain(a, [](auto x, auto y) { return x > y; }); }
Value lessEqual(Engine&, const List& a) { return compareChain(a, [](auto x, auto y) { return x <= y; }); }
Value greaterEqual(Engine&, const List& a) { return compareChain(a, [](auto x, auto y) { return x >= y; }); }
Value notEqual(Engine&, const List& a) {
  need(a, 1);
  // Only neighbours are compared, so (/= 1 2 1) is T although its ends are equal.
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    if (equalValues(a[i], a[i + 1])) return Value::nil();
  return Value::t();
}

// Passing through add keeps the argument's type: (1+ 2) is 3 and (1+ 2.5) is 3.5.
Value increment(Engine& e, const List& a) { need(a, 1, 1); return add(e, {a[0], Value::ofInt(1)}); }
Value decrement(Engine& e, const List& a) { need(a, 1, 1); return subtract(e, {a[0], Value::ofInt(1)}); }

Value notValue(Engine&, const List& a) {
  need(a, 1, 1);
  return Value::fromBool(a[0].isNil());
}
Value atom(Engine&, const List& a) {
  need(a, 1, 1);
  return Value::fromBool(a[0].type != Type::List);
}
Value listp(Engine&, const List& a) {
  need(a, 1, 1);
  // nil counts as a list here and as an atom in atom().
  return Value::fromBool(a[0].type == Type::List || a[0].isNil());
}
Value numberp(Engine&, const List& a) {
  need(a, 1, 1);
  return Value::fromBool(a[0].isNumber());
}
Value type(Engine&, const List& a) {
  need(a, 1, 1);
  return a[0].isNil() ? Value::nil() : Value::symbol(typeName(a[0]));
}
Value eq(Engine&, const List& a) {
  need(a, 2, 2);
  if (a[0].type == Type::List) return Value::fromBool(a[1].type == Type::List && a[0].items == a[1].items);
  // The types must agree as well, so (eq 1 1.0) is nil whatever equalValues says.
  return Value::fromBool(equalValues(a[0], a[1]) && a[0].type == a[1].type);
}
Value equal(Engine&, const List& a) {
  need(a, 2, 3);
  return Value::fromBool(equalValues(a[0], a[1], a.size() == 3 ? number(a[2]) : 0));
}

Value car(Engine&, const List& a) {
  need(a, 1, 1);
  const List& l = listOf(a[0]);
  return l.empty() ? Value::nil() : l.front();
}
Value cdr(Engine&, const List& a) {
  need(a, 1, 1);
  const List& l = listOf(a[0]);
  if (l.empty()) return Value::nil();
  // A dotted pair is held as a two-item list with the dotted flag, so the cdr of (1 . 2) is the
  // value 2 itself. A longer one keeps the flag: (1 2 . 3) gives (2 . 3).
  if (a[0].dotted && l.size() == 2) return l[1];
  return Value::ofList(List(l.begin() + 1, l.end()), a[0].dotted);
}
// The combined accessors work from the inside out, and the innermost call checks the argument
// count. For (caddr '(1 2 3)) cdr gives (2 3), cddr gives (3) and car gives 3.
Value cadr(Engine& e, const List& a) { return car(e, {cdr(e, a)}); }
Value cddr(Engine& e, const List& a) { return cdr(e, {cdr(e, a)}); }
Value caddr(Engine& e, const List& a) { return car(e, {cddr(e, a)}); }
Value caar(Engine& e, const List& a) { return car(e, {car(e, a)}); }
Value cdar(Engine& e, const List& a) { return cdr(e, {car(e, a)}); }

Value cons(Engine&, const List& a) {
  need(a, 2, 2);
  // A list in second place is extended at the front, and its dotted flag is kept: (cons 1 '(2 .
  // 3)) is (1 2 . 3). Any other value makes a dotted pair.
  if (a[1].type == Type::List || a[1].isNil()) {
    List items{a[0]};
    const List& rest = a[1].list();
    items.insert(items.end(), rest.begin(), rest.end());
    return Value::ofList(std::move(items), a[1].dotted);
  }
  return Value::ofList({a[0], a[1]}, true);
}
Value list(Engine&, const List& a) { return Value::ofList(a); }
Value length(Engine&, const List& a) {
  need(a, 1, 1);
  return Value::ofInt(static_cast<long long>(listOf(a[0]).size()));
}
Value nth(Engine&, const List& a) {
  need(a, 2, 2);
  const long long i = integer(a[0]);
  const List& l = listOf(a[1]);
  // An index outside the list, negative ones included, gives nil rather than an error.
  return i >= 0 && static_cast<std::size_t>(i) < l.size() ? l[static_cast<std::size_t>(i)] : Value::nil();
}
Value last(Engine&, const List& a) {
  need(a, 1, 1);
  const List& l = listOf(a[0]);
  return l.empty() ? Value::nil() : l.back();
}
Value append(Engine&, const List& a) {
  List items;
  for (const Value& v : a) {
    const List& l = listOf(v);
    items.insert(items.end(), l.begin(), l.end());
  }
  return Value::ofList(std::move(items));
}
Value reverse(Engine&, const List& a) {
  need(a, 1, 1);
  List items = listOf(a[0]);
  std::reverse(items.begin(), items.end());
  return Value::ofList(std::move(items));
}
Value assoc(Engine&, const List& a) {
  need(a, 2, 2);
  // The first match wins, so an earlier entry hides later ones with the same key. Entries that are
  // not lists are passed over.
  for (const Value& entry : listOf(a[1]))
    if (entry.type == Type::List && equalValues(entry.list().front(), a[0])) return entry;
  return Value::nil();
}
Value member(Engine&, const List& a) {
  need(a, 2, 2);
  const List& l = listOf(a[1]);
  // Returns the tail from the first match on: (member 2 '(1 2 3)) is (2 3).
  for (std::size_t i = 0; i < l.size(); ++i)
    if (equalValues(l[i], a[0])) return Value::ofList(List(l.begin() + static_cast<long>(i), l.end()));
  return Value::nil();
}
Value mapcar(Engine& e, const List& a) {
  need(a, 2);
  List result;
  // Starts at the largest value so that min takes the shortest list's length: (mapcar '+ '(1 2 3)
  // '(10 20)) calls + twice and gives (11 22). need() has ensured an argument after the function,
  // so this start value never survives as the count.
  std::size_t count = static_cast<std::size_t>(-1);
  for (std::size_t k = 1; k < a.size(); ++k) count = std::min(count, listOf(a[k]).size());
  for (std::size_t i = 0; i < count; ++i) {
    List args;
    for (std::size_t k = 1; k < a.size(); ++k) args.push_back(a[k].list()[i]);
    result.push_back(e.apply(a[0], args));
  }
  return Value::ofList(std::move(result));
}
Value applyFunction(Engine& e, const List& a) {
  need(a, 2, 2);
  return e.apply(a[0], listOf(a[1]));
}

Value strcat(Engine&, const List& a) {
  std::wstring text;
  for (const Value& v : a) text += string(v);
  return Value::ofString(std::move(text));
}
Value strlen(Engine&, const List& a) {
  std::size_t n = 0;
  for (const Value& v : a) n += string(v).size();
  return Value::ofInt(static_cast<long long>(n));
}
Value substr(Engine&, const List& a) {
  need(a, 2, 3);
  const std::wstring& s = string(a[0]);
  const long long start = integer(a[1]);
  if (start < 1) throw LispError(L"bad argument value: positive " + toText(a[1], true));
  // Positions count from 1, so (substr "abcdef" 3 2) is "cd". A start past the end is answered
  // here, since std::wstring::substr throws for a position beyond the length.
  if (static_cast<std::size_t>(start) > s.size()) return Value::ofString(L"");
  // A negative count is clamped to 0, since the cast to std::size_t would make it a huge one.
  const std::size_t count = a.size() == 3 ? static_cast<std::size_t>(std::max(0LL, integer(a[2]))) : std::wstring::npos;
  return Value::ofString(s.substr(static_cast<std::size_t>(start - 1), count));
}
Value strcase(Engine&, const List& a) {
  need(a, 1, 2);
  std::wstring s = string(a[0]);
  const bool lower = a.size() == 2 && !a[1].isNil();
  for (auto& c : s) c = static_cast<wchar_t>(lower ? std::towlower(c) : std::towupper(c));
  return Value::ofString(std::move(s));
}
Value itoa(Engine&, const List& a) {
  need(a, 1, 1);
  return Value::ofString(std::to_wstring(integer(a[0])));
}
Value atoi(Engine&, const List& a) {
  need(a, 1, 1);
  const std::wstring& s = string(a[0]);
  // Takes the leading digits, with a sign accepted at the first position alone: "12ab" is read as
  // 12. A text that yields no number gives 0.
  std::size_t end = 0;
  while (end < s.size() && (std::iswdigit(s[end]) || (end == 0 && (s[end] == L'-' || s[end] == L'+')))) ++end;
  return Value::ofInt(nw::parseInteger(std::wstring_view(s).substr(0, end)).value_or(0));
}
Value atof(Engine&, const List& a) {
  need(a, 1, 1);
  return Value::ofReal(nw::parseDouble(string(a[0])).value_or(0));
}
Value rtos(Engine&, const List& a) {
  need(a, 1, 3);
  // Without a third argument the LUPREC variable sets the number of decimals.
  const int precision = a.size() >= 3 ? static_cast<int>(integer(a[2])) : nw::ed::sysVarInt(L"LUPREC", 4);
  return Value::ofString(nw::formatDoubleW(number(a[0]), 'f', precision));
}
Value fix(Engine&, const List& a) {
  need(a, 1, 1);
  return Value::ofInt(static_cast<long long>(std::trunc(number(a[0]))));
}
Value toFloat(Engine&, const List& a) {
  need(a, 1, 1);
  return Value::ofReal(number(a[0]));
}
Value absolute(Engine&, const List& a) {
  need(a, 1, 1);
  return a[0].type == Type::Int ? Value::ofInt(std::llabs(a[0].integer)) : Value::ofReal(std::fabs(number(a[0])));
}
Value chr(Engine&, const List& a) {
  need(a, 1, 1);
  return Value::ofString(std::wstring(1, static_cast<wchar_t>(integer(a[0]))));
}
Value ascii(Engine&, const List& a) {
  need(a, 1, 1);
  const std::wstring& s = string(a[0]);
  return Value::ofInt(s.empty() ? 0 : static_cast<long long>(s.front()));
}

Value read(Engine&, const List& a) {
  need(a, 0, 1);
  if (a.empty()) return Value::nil();
  // The whole text is parsed, but only its first form is returned, unevaluated: (read "1 2") gives
  // 1.
  const List forms = readAll(string(a[0]));
  return forms.empty() ? Value::nil() : forms.front();
}
Value eval(Engine& e, const List& a) {
  need(a, 1, 1);
  return e.eval(a[0]);
}
// Evaluates a text as a LISP expression and returns its value (the form the host's LISP file
// and the plug-in rely on for custom expressions).
Value evalString(Engine& e, const List& a) {
  need(a, 1, 1);
  // Every form in the text goes to evalAll, where read would keep only the first.
  return e.evalAll(readAll(string(a[0])));
}

Value printValue(const List& a, bool quoted, const wchar_t* before, const wchar_t* after) {
  need(a, 0, 2);
  // The symbol with an empty name prints as nothing, which lets (princ) end a function without
  // echoing a value.
  if (a.empty()) return Value::symbol(L"");
  // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
  // stands.
  acutPrintf(L"%s%s%s", before, toText(a[0], quoted).c_str(), after);
  return a[0];
}
Value princ(Engine&, const List& a) { return printValue(a, false, L"", L""); }
Value prin1(Engine&, const List& a) { return printValue(a, true, L"", L""); }
Value print(Engine&, const List& a) { return printValue(a, true, L"\n", L" "); }
Value terpri(Engine&, const List&) {
  acutPrintf(L"\n");
  return Value::nil();
}
Value prompt(Engine&, const List& a) {
  need(a, 1, 1);
  acutPrintf(L"%s", string(a[0]).c_str());
  return Value::nil();
}
Value princToString(Engine&, const List& a) {
  need(a, 1, 1);
  return Value::ofString(toText(a[0], false));
}
Value prin1ToString(Engine&, const List& a) {
  need(a, 1, 1);
  return Value::ofString(toText(a[0], true));
}

Value fromVar(const nw::ed::VarValue& value) {
  if (const int* i = std::get_if<int>(&value)) return Value::ofInt(*i);
  if (const double* r = std::get_if<double>(&value)) return Value::ofReal(*r);
  if (const std::wstring* s = std::get_if<std::wstring>(&value)) return Value::ofString(*s);
  // The last alternative is taken without a test, so std::get throws if VarValue gains a type that
  // has no branch above.
  const auto& p = std::get<AcGePoint3d>(value);
  return Value::ofList({Value::ofReal(p.x), Value::ofReal(p.y), Value::ofReal(p.z)});
}

Value getvar(Engine&, const List& a) {
  need(a, 1, 1);
  auto value = nw::ed::getSysVar(string(a[0]));
  return value ? fromVar(*value) : Value::nil();
}
Value setvar(Engine&, const List& a) {
  need(a, 2, 2);
  const std::wstring& name = string(a[0]);
  nw::ed::VarValue value;
  if (a[1].type == Type::Int) value = static_cast<int>(a[1].integer);
  else if (a[1].type == Type::Real) value = a[1].real;
  else if (a[1].type == Type::Str) value = a[1].text;
  else if (a[1].type == Type::List && a[1].list().size() >= 2) {
    const List& p = a[1].list();
    // A two-number list is a point with z at 0, so (1 2) sets 1,2,0. Shorter lists fall to the
    // type error.
    value = AcGePoint3d(number(p[0]), number(p[1]), p.size() > 2 ? number(p[2]) : 0.0);
  } else {
    badType(L"value", a[1]);
  }
  // A name known to neither lookup is refused before setSysVar sees it. This message names the
  // variable alone; the one for a refused value adds the value.
  if (!nw::ed::findSysVar(name) && !nw::ed::getSysVar(name)) throw LispError(L"AutoCAD variable setting rejected: " + toText(a[0], true));
  if (nw::ed::setSysVar(name, value) != RTNORM)
    throw LispError(L"AutoCAD variable setting rejected: " + toText(a[0], true) + L" " + toText(a[1], true));
  return a[1];
}
Value getenv(Engine&, const List& a) {
  need(a, 1, 1);
  const char* value = std::getenv(nw::toUtf8(string(a[0])).c_str());
  return value ? Value::ofString(nw::fromAnsi(value)) : Value::nil();
}

// Fifteen significant digits drop the noise of binary fractions: 0.1 + 0.2 is written 0.3.
std::wstring numberText(double value) { return nw::formatDoubleW(value, 'g', 15); }

// The tokens one argument of `command` gives: strings as typed ("" is Enter), numbers, points
// as "x,y,z", entities and selection sets by handle.
void commandTokens(const Value& v, nw::ed::InputQueue& answers) {
  switch (v.type) {
    case Type::Str: answers.pushToken(v.text); break;
    case Type::Int: answers.pushToken(std::to_wstring(v.integer)); break;
    case Type::Real: answers.pushToken(numberText(v.real)); break;
    case Type::List: {
      std::wstring point;
      // The whole list becomes one token, so (1 2.5 0) is typed as 1,2.5,0. An item that is not a
      // number throws.
      for (const Value& c : v.list()) point += (point.empty() ? L"" : L",") + numberText(number(c));
      answers.pushToken(point);
      break;
    }
    case Type::Ename: {
      ads_name name = {v.name[0], v.name[1]};
      AcDbObjectId id;
      if (acdbGetObjectId(id, name) != Acad::eOk) badType(L"lentityp", v);
      answers.pushToken(L"#" + id.handle().text());
      break;
    }
    case Type::Pickset: {
      ads_name set = {v.name[0], v.name[1]};
      Adesk::Int32 count = 0;
      if (acedSSLength(set, &count) != RTNORM) badType(L"lselsetp", v);
      for (Adesk::Int32 i = 0; i < count; ++i) {
        ads_name entity;
        AcDbObjectId id;
        acedSSName(set, i, entity);
        acdbGetObjectId(id, entity);
        answers.pushToken(L"#" + id.handle().text());
      }
      break;
    }
    // nil adds no token at all, unlike an empty string, which pushes one and so answers with
    // Enter.
    case Type::Nil: break;
    default: badType(L"command argument", v);
  }
}

Value command(Engine&, const List& a) {
  nw::ed::InputQueue answers;
  // A call without arguments sends the escape character, which stands for the user's Esc key.
  if (a.empty()) answers.push(L"\x1b");
  // All tokens are gathered before the command runs, so an argument of a wrong type throws with
  // nothing started.
  for (const Value& v : a) commandTokens(v, answers);
  // Outcomes are read in order, and the first that was cancelled or failed throws: a cancel as
  // LispCancelled, a failure as LispError with the command's message.
  for (const auto& outcome : nw::ed::commandProcessor().runNested(answers)) {
    if (outcome.cancelled) throw LispCancelled{};
    if (!outcome.succeeded) throw LispError(outcome.message);
  }
  return Value::nil();
}

Value load(Engine& e, const List& a) {
  need(a, 1, 2);
  try {
    return e.loadFile(string(a[0]));
  } catch (const LispError&) {
    // The fallback value replaces any LispError from loadFile; without one the error goes on to
    // the caller.
    if (a.size() == 2) return a[1];
    throw;
  }
}
Value loadAll(Engine& e, const List& a) {
  need(a, 1, 1);
  e.loadFile(string(a[0]));
  return Value::nil();
}
// Succeeds without doing anything, so that LISP files which call it first can go on.
Value loadCom(Engine&, const List&) { return Value::nil(); }
Value findfile(Engine&, const List& a) {
  need(a, 1, 1);
  auto found = nw::ed::findSupportFile(string(a[0]));
  return found ? Value::ofString(nw::wideFromPath(*found)) : Value::nil();
}
Value boundp(Engine& e, const List& a) {
  need(a, 1, 1);
  // A symbol whose value is nil counts as unbound, and an argument that is not a symbol gives nil
  // too.
  return Value::fromBool(a[0].type == Type::Sym && !e.symbolValue(a[0].text).isNil());
}
// Leaves by throwing, so running LISP calls unwind as they do on an error.
Value exitLisp(Engine&, const List&) { throw LispError(L"quit / exit abort"); }

}  // namespace

void installBuiltins(Engine& e) {
  // A function in this file can be called by name from LISP only once it has an entry here.
  // Several names may share one function: not and null, or command, command-s and vl-cmdf.
  const std::pair<const wchar_t*, Engine::Builtin> table[] = {
      {L"+", add}, {L"-", subtract}, {L"*", multiply}, {L"/", divide}, {L"=", equalNumbers}, {L"/=", notEqual},
      {L"<", less}, {L">", greater}, {L"<=", lessEqual}, {L">=", greaterEqual}, {L"1+", increment},
      {L"1-", decrement}, {L"abs", absolute}, {L"fix", fix}, {L"float", toFloat}, {L"not", notValue},
      {L"null", notValue}, {L"atom", atom}, {L"listp", listp}, {L"numberp", numberp}, {L"type", type}, {L"eq", eq},
      {L"equal", equal}, {L"car", car}, {L"cdr", cdr}, {L"cadr", cadr}, {L"cddr", cddr}, {L"caddr", caddr},
      {L"caar", caar}, {L"cdar", cdar}, {L"cons", cons}, {L"list", list}, {L"length", length}, {L"nth", nth},
      {L"last", last}, {L"append", append}, {L"reverse", reverse}, {L"assoc", assoc}, {L"member", member},
      {L"mapcar", mapcar}, {L"apply", applyFunction}, {L"strcat", strcat}, {L"strlen", strlen}, {L"substr", substr},
      {L"strcase", strcase}, {L"itoa", itoa}, {L"atoi", atoi}, {L"atof", atof}, {L"rtos", rtos}, {L"chr", chr},
      {L"ascii", ascii}, {L"read", read}, {L"eval", eval}, {L"veval-str+", evalString}, {L"princ", princ},
      {L"prin1", prin1}, {L"print", print}, {L"terpri", terpri}, {L"prompt", prompt},
      {L"vl-princ-to-string", princToString}, {L"vl-prin1-to-string", prin1ToString}, {L"getvar", getvar},
      {L"setvar", setvar}, {L"getenv", getenv}, {L"command", command}, {L"command-s", command}, {L"vl-cmdf", command},
      {L"load", load}, {L"vl-load-all", loadAll}, {L"vl-load-com", loadCom}, {L"findfile", findfile},
      {L"boundp", boundp}, {L"exit", exitLisp}, {L"quit", exitLisp},
  };
  for (const auto& [name, builtin] : table) e.defineBuiltin(name, builtin);
  installSelectionFunctions(e);
  installEntityFunctions(e);
  installTableFunctions(e);
  installStringSearchFunctions(e);
  installListControlFunctions(e);
}

}  // namespace nw::lisp
