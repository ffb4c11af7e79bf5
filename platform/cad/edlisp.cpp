// External LISP functions of applications (acedDefun/acedRegFunc), acedInvoke and the
// conversions between LISP values and result buffers.
#include <algorithm>
#include <map>
#include <optional>

#include "platform/cad/acedads.h"
#include "platform/cad/lisp/lispengine.h"

namespace {

using nw::lisp::List;
using nw::lisp::Value;

struct ExternalCall {
  int code = 0;
  nw::ResbufList args;
  std::optional<Value> result;
};

std::map<int, int (*)()>& registeredFunctions() {
  static std::map<int, int (*)()> functions;
  return functions;
}

std::vector<ExternalCall>& calls() {
  static std::vector<ExternalCall> stack;
  return stack;
}

void append(resbuf*& head, resbuf*& tail, resbuf* rb) {
  (tail ? tail->rbnext : head) = rb;
  tail = rb;
}

bool isPointList(const Value& v) {
  const List& items = v.list();
  return !v.dotted && items.size() == 3 &&
         std::all_of(items.begin(), items.end(), [](const Value& c) { return c.type == Value::Type::Real; });
}

void appendValue(resbuf*& head, resbuf*& tail, const Value& v) {
  switch (v.type) {
    case Value::Type::Nil: append(head, tail, acutNewRb(RTNIL)); break;
    case Value::Type::T: append(head, tail, acutNewRb(RTT)); break;
    case Value::Type::Int: {
      const bool small = v.integer >= -32768 && v.integer <= 32767;
      resbuf* rb = acutNewRb(small ? RTSHORT : RTLONG);
      if (small) rb->resval.rint = static_cast<short>(v.integer);
      else rb->resval.rlong = static_cast<std::int32_t>(v.integer);
      append(head, tail, rb);
      break;
    }
    case Value::Type::Real: {
      resbuf* rb = acutNewRb(RTREAL);
      rb->resval.rreal = v.real;
      append(head, tail, rb);
      break;
    }
    case Value::Type::Str:
    case Value::Type::Sym:
    case Value::Type::Func:
    case Value::Type::Subr: {
      resbuf* rb = acutNewRb(RTSTR);
      rb->resval.rstring = acutNewString(v.type == Value::Type::Str ? v.text.c_str() : nw::lisp::toText(v, false).c_str());
      append(head, tail, rb);
      break;
    }
    case Value::Type::Ename:
    case Value::Type::Pickset: {
      resbuf* rb = acutNewRb(v.type == Value::Type::Ename ? RTENAME : RTPICKS);
      rb->resval.rlname[0] = v.name[0];
      rb->resval.rlname[1] = v.name[1];
      append(head, tail, rb);
      break;
    }
    case Value::Type::List: {
      if (isPointList(v)) {
        resbuf* rb = acutNewRb(RT3DPOINT);
        for (int k = 0; k < 3; ++k) rb->resval.rpoint[k] = v.list()[static_cast<std::size_t>(k)].real;
        append(head, tail, rb);
        break;
      }
      append(head, tail, acutNewRb(RTLB));
      const List& items = v.list();
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (v.dotted && i + 1 == items.size()) append(head, tail, acutNewRb(RTDOTE));
        appendValue(head, tail, items[i]);
      }
      if (!v.dotted) append(head, tail, acutNewRb(RTLE));
      break;
    }
  }
}

// Reads one value from the chain (a list from RTLB to RTLE or RTDOTE'd pair).
Value readValue(const resbuf*& rb) {
  const resbuf* node = rb;
  rb = rb->rbnext;
  switch (node->restype) {
    case RTNIL:
    case RTNONE:
    case RTVOID: return Value::nil();
    case RTT: return Value::t();
    case RTSHORT: return Value::ofInt(node->resval.rint);
    case RTLONG: return Value::ofInt(node->resval.rlong);
    case RTREAL:
    case RTANG:
    case RTORINT: return Value::ofReal(node->resval.rreal);
    case RTSTR: return Value::ofString(node->resval.rstring ? node->resval.rstring : L"");
    case RTPOINT: return Value::ofList({Value::ofReal(node->resval.rpoint[0]), Value::ofReal(node->resval.rpoint[1])});
    case RT3DPOINT:
      return Value::ofList({Value::ofReal(node->resval.rpoint[0]), Value::ofReal(node->resval.rpoint[1]),
                            Value::ofReal(node->resval.rpoint[2])});
    case RTENAME:
    case RTPICKS: {
      Value v;
      v.type = node->restype == RTENAME ? Value::Type::Ename : Value::Type::Pickset;
      v.name[0] = node->resval.rlname[0];
      v.name[1] = node->resval.rlname[1];
      return v;
    }
    case RTLB: {
      List items;
      bool dotted = false;
      while (rb && rb->restype != RTLE) {
        if (rb->restype == RTDOTE) {
          rb = rb->rbnext;
          dotted = true;
          if (rb) items.push_back(readValue(rb));
          break;
        }
        items.push_back(readValue(rb));
      }
      if (rb && rb->restype == RTLE) rb = rb->rbnext;
      return Value::ofList(std::move(items), dotted);
    }
    default: throw nw::lisp::LispError(L"bad result buffer type " + std::to_wstring(node->restype));
  }
}

List readValues(const resbuf* rb) {
  List values;
  while (rb) values.push_back(readValue(rb));
  return values;
}

resbuf* chainOf(const List& values) {
  resbuf *head = nullptr, *tail = nullptr;
  for (const Value& v : values) appendValue(head, tail, v);
  return head;
}

int setResult(Value v) {
  if (calls().empty()) return RTERROR;
  calls().back().result = std::move(v);
  return RTNORM;
}

int outcomeStatus(const nw::lisp::Outcome& outcome, resbuf** result) {
  if (!outcome.ok) return outcome.cancelled ? RTCAN : RTERROR;
  if (result) *result = chainOf({outcome.value});
  return RTNORM;
}

}  // namespace

namespace nw::lisp {

Value callExternal(int code, const std::wstring& name, const List& args) {
  const auto it = registeredFunctions().find(code);
  if (it == registeredFunctions().end()) throw LispError(L"no function definition: " + name);
  calls().push_back({code, nw::ResbufList(chainOf(args)), std::nullopt});
  int status = RSERR;
  try {
    status = it->second();
  } catch (...) {
    calls().pop_back();
    throw;
  }
  std::optional<Value> result = std::move(calls().back().result);
  calls().pop_back();
  if (status != RSRSLT && status != RTNORM) throw LispError(L"function " + name + L" failed");
  return result.value_or(Value::nil());
}

}  // namespace nw::lisp

int acedDefun(const ACHAR* name, short code) {
  if (!name || !*name || code < 0) return RTERROR;
  nw::lisp::engine().defineExternal(name, code);
  return RTNORM;
}

int acedUndef(const ACHAR* name, short) {
  if (!name) return RTERROR;
  nw::lisp::engine().defineExternal(name, -1);
  return RTNORM;
}

int acedRegFunc(int (*function)(), int code) {
  if (function) registeredFunctions()[code] = function;
  else registeredFunctions().erase(code);
  return RTNORM;
}

int acedGetFunCode() { return calls().empty() ? RTERROR : calls().back().code; }
resbuf* acedGetArgs() { return calls().empty() ? nullptr : calls().back().args.get(); }
int acedRetInt(int value) { return setResult(Value::ofInt(value)); }
int acedRetReal(ads_real value) { return setResult(Value::ofReal(value)); }
int acedRetStr(const ACHAR* value) { return setResult(Value::ofString(value ? value : L"")); }
int acedRetPoint(const ads_point value) {
  return setResult(Value::ofList({Value::ofReal(value[0]), Value::ofReal(value[1]), Value::ofReal(value[2])}));
}
int acedRetName(const ads_name value, int type) {
  Value v;
  v.type = type == RTPICKS ? Value::Type::Pickset : Value::Type::Ename;
  v.name[0] = value[0];
  v.name[1] = value[1];
  return setResult(v);
}
int acedRetVal(const resbuf* value) {
  if (!value) return RTERROR;
  resbuf single = *value;
  single.rbnext = nullptr;
  const resbuf* rb = &single;
  return setResult(readValue(rb));
}
int acedRetList(const resbuf* list) { return setResult(Value::ofList(readValues(list))); }
int acedRetT() { return setResult(Value::t()); }
int acedRetNil() { return setResult(Value::nil()); }
int acedRetVoid() { return setResult(Value::symbol(L"")); }

int acedInvoke(const resbuf* args, resbuf** result) {
  if (result) *result = nullptr;
  if (!args || args->restype != RTSTR || !args->resval.rstring) return RTERROR;
  List values;
  try {
    values = readValues(args->rbnext);
  } catch (const nw::lisp::LispError&) {
    return RTERROR;
  }
  return outcomeStatus(nw::lisp::invoke(args->resval.rstring, values), result);
}

int acedEvaluateLisp(const ACHAR* expression, resbuf*& result) {
  result = nullptr;
  if (!expression) return RTERROR;
  return outcomeStatus(nw::lisp::evaluateText(expression), &result);
}
