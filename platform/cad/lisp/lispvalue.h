// Values of the host's AutoLISP evaluator, and their reading from and printing to text.
//
// A value is nil, T, an integer, a real, a string, a symbol (upper case), a list (possibly a
// dotted pair), an entity name, a selection set, a user function (defun/lambda) or a built-in.
// Values are small and shared: lists are immutable and shared between copies.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nw::lisp {

struct Value;
using List = std::vector<Value>;
struct Function;

struct Value {
  enum class Type { Nil, T, Int, Real, Str, Sym, List, Ename, Pickset, Func, Subr };
  Type type = Type::Nil;
  long long integer = 0;  // Int; the external function code of a Subr
  double real = 0;
  std::wstring text;      // Str, Sym, Subr (its name)
  std::shared_ptr<const List> items;  // List
  bool dotted = false;                // List: the last item is the cdr
  std::shared_ptr<const Function> function;
  std::int64_t name[2] = {0, 0};      // Ename, Pickset

  static Value nil() { return {}; }
  static Value t() { return make(Type::T); }
  static Value fromBool(bool b) { return b ? t() : nil(); }
  static Value ofInt(long long v) {
    Value x = make(Type::Int);
    x.integer = v;
    return x;
  }
  static Value ofReal(double v) {
    Value x = make(Type::Real);
    x.real = v;
    return x;
  }
  static Value ofString(std::wstring s) {
    Value x = make(Type::Str);
    x.text = std::move(s);
    return x;
  }
  static Value symbol(std::wstring_view name);
  // An empty list is nil.
  static Value ofList(List items, bool dotted = false);

  bool isNil() const { return type == Type::Nil; }
  bool isNumber() const { return type == Type::Int || type == Type::Real; }
  double number() const { return type == Type::Int ? static_cast<double>(integer) : real; }
  const List& list() const;  // the items (empty for nil)

 private:
  static Value make(Type type) {
    Value v;
    v.type = type;
    return v;
  }
};

// A function made by defun or lambda: parameters, locals (after "/"), body.
struct Function {
  std::wstring name;
  std::vector<std::wstring> parameters;
  std::vector<std::wstring> locals;
  List body;
};

// A LISP error: the message AutoLISP would print after "; error: ".
class LispError : public std::runtime_error {
 public:
  explicit LispError(const std::wstring& message);
  const std::wstring& message() const { return message_; }

 private:
  std::wstring message_;
};

// The evaluation was cancelled (ESC, a cancelled command).
struct LispCancelled {};

// Reads every form of the text. Throws LispError for unbalanced or malformed text.
List readAll(std::wstring_view text);

// princ form (strings as they are) or prin1 form (strings quoted and escaped).
std::wstring toText(const Value& value, bool quoted);

// The name of the value's type as (type x) gives it (INT, REAL, STR, SYM, LIST, ENAME, …).
std::wstring typeName(const Value& value);

bool equalValues(const Value& a, const Value& b, double fuzz = 0);

}  // namespace nw::lisp
