// The host LISP's list functions that call a function or search: vl-remove-if, vl-position and
// vl-sort. vl-sort keeps equal lists and texts but, as AutoLISP does, only one of equal
// numbers or symbols.
#include <algorithm>

#include "platform/cad/lisp/lispargs.h"
#include "platform/cad/lisp/lispengine.h"

namespace nw::lisp {
namespace {

Value removeIf(Engine& e, const List& a) {
  need(a, 2, 2);
  List kept;
  for (const Value& item : listOf(a[1]))
    if (e.apply(a[0], {item}).isNil()) kept.push_back(item);
  return Value::ofList(std::move(kept));
}

Value position(Engine&, const List& a) {
  need(a, 2, 2);
  const List& items = listOf(a[1]);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (equalValues(items[i], a[0]) && items[i].type == a[0].type) return Value::ofInt(static_cast<long long>(i));
  return Value::nil();
}

bool sameAtom(const Value& a, const Value& b) {
  const bool atom = a.isNumber() || a.type == Value::Type::Sym;
  return atom && a.type == b.type && equalValues(a, b);
}

Value sort(Engine& e, const List& a) {
  need(a, 2, 2);
  List items = listOf(a[0]);
  std::stable_sort(items.begin(), items.end(), [&](const Value& x, const Value& y) { return !e.apply(a[1], {x, y}).isNil(); });
  items.erase(std::unique(items.begin(), items.end(), sameAtom), items.end());
  return Value::ofList(std::move(items));
}

}  // namespace

void installListControlFunctions(Engine& e) {
  e.defineBuiltin(L"vl-remove-if", removeIf);
  e.defineBuiltin(L"vl-position", position);
  e.defineBuiltin(L"vl-sort", sort);
}

}  // namespace nw::lisp
