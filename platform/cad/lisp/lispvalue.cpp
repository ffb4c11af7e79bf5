#include "platform/cad/lisp/lispvalue.h"

#include <cmath>
#include <cwctype>

#include "platform/cad/lisp/lispquote.h"
#include "platform/win/codepage.h"
#include "platform/win/numtext.h"

namespace nw::lisp {

Value Value::symbol(std::wstring_view name) {
  std::wstring upper(name);
  for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  if (upper == L"NIL") return nil();
  if (upper == L"T") return t();
  Value v = make(Type::Sym);
  v.text = std::move(upper);
  return v;
}

Value Value::ofList(List items, bool dotted) {
  if (items.empty()) return nil();
  Value v = make(Type::List);
  v.items = std::make_shared<const List>(std::move(items));
  v.dotted = dotted;
  return v;
}

const List& Value::list() const {
  static const List empty;
  return type == Type::List && items ? *items : empty;
}

LispError::LispError(const std::wstring& message) : std::runtime_error(nw::toUtf8(message)), message_(message) {}

namespace {

class Reader {
 public:
  explicit Reader(std::wstring_view text) : text_(text) {}

  bool atEnd() {
    skipBlanks();
    return pos_ >= text_.size();
  }

  Value read() {
    skipBlanks();
    if (pos_ >= text_.size()) throw LispError(L"malformed list on input");
    const wchar_t c = text_[pos_];
    if (c == L'(') {
      ++pos_;
      if (++depth_ > kMaxNesting) throw LispError(L"too deeply nested input");
      Value list = readList();
      --depth_;
      return list;
    }
    if (c == L')') {
      ++pos_;
      throw LispError(L"extra right paren on input");
    }
    if (c == L'\'') {
      ++pos_;
      return Value::ofList({Value::symbol(L"QUOTE"), read()});
    }
    if (c == L'"') {
      ++pos_;
      return readString();
    }
    return readAtom();
  }

 private:
  void skipBlanks() {
    while (pos_ < text_.size()) {
      if (std::iswspace(text_[pos_])) {
        ++pos_;
      } else if (text_[pos_] == L';') {
        if (text_.substr(pos_).starts_with(L";|")) {
          const auto end = text_.find(L"|;", pos_ + 2);
          pos_ = end == std::wstring_view::npos ? text_.size() : end + 2;
        } else {
          while (pos_ < text_.size() && text_[pos_] != L'\n') ++pos_;
        }
      } else {
        break;
      }
    }
  }

  Value readList() {
    List items;
    bool dotted = false;
    for (;;) {
      skipBlanks();
      if (pos_ >= text_.size()) throw LispError(L"malformed list on input");
      if (text_[pos_] == L')') {
        ++pos_;
        return Value::ofList(std::move(items), dotted);
      }
      if (text_[pos_] == L'.' && pos_ + 1 < text_.size() && std::iswspace(text_[pos_ + 1]) && !items.empty()) {
        ++pos_;
        items.push_back(read());
        dotted = true;
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != L')') throw LispError(L"bad dotted pair on input");
        continue;
      }
      items.push_back(read());
    }
  }

  Value readString() {
    std::wstring s;
    while (pos_ < text_.size() && text_[pos_] != L'"') {
      wchar_t c = text_[pos_++];
      if (c == L'\\' && pos_ < text_.size()) {
        const wchar_t e = text_[pos_++];
        switch (e) {
          case L'n': c = L'\n'; break;
          case L'r': c = L'\r'; break;
          case L't': c = L'\t'; break;
          case L'e': c = 0x1B; break;
          default: c = e;
        }
      }
      s.push_back(c);
    }
    if (pos_ >= text_.size()) throw LispError(L"malformed string on input");
    ++pos_;
    return Value::ofString(std::move(s));
  }

  Value readAtom() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !std::iswspace(text_[pos_]) && text_[pos_] != L'(' && text_[pos_] != L')' &&
           text_[pos_] != L'\'' && text_[pos_] != L'"' && text_[pos_] != L';')
      ++pos_;
    const std::wstring_view atom = text_.substr(start, pos_ - start);
    const bool integerLike = atom.find_first_not_of(L"+-0123456789") == std::wstring_view::npos &&
                             atom.find_first_of(L"0123456789") != std::wstring_view::npos;
    if (integerLike) {
      if (auto i = nw::parseInteger(atom)) return Value::ofInt(*i);
    }
    if (atom.find_first_of(L"0123456789") != std::wstring_view::npos) {
      if (auto r = nw::parseDouble(atom)) return Value::ofReal(*r);
    }
    return Value::symbol(atom);
  }

  static constexpr int kMaxNesting = 200;  // keeps reading, printing and comparing off deep stacks

  std::wstring_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

std::wstring realText(double value) {
  std::wstring text = nw::formatDoubleW(value, 'g', 6);
  if (text.find_first_of(L".eEn") == std::wstring::npos) text += L".0";
  return text;
}

}  // namespace

List readAll(std::wstring_view text) {
  Reader reader(text);
  List forms;
  while (!reader.atEnd()) forms.push_back(reader.read());
  return forms;
}

std::wstring toText(const Value& value, bool quoted) {
  switch (value.type) {
    case Value::Type::Nil: return L"nil";
    case Value::Type::T: return L"T";
    case Value::Type::Int: return std::to_wstring(value.integer);
    case Value::Type::Real: return realText(value.real);
    case Value::Type::Str: return quoted ? quoteString(value.text) : value.text;
    case Value::Type::Sym: return value.text;
    case Value::Type::List: {
      std::wstring text = L"(";
      const List& items = value.list();
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) text += (value.dotted && i + 1 == items.size()) ? L" . " : L" ";
        text += toText(items[i], quoted);
      }
      return text + L")";
    }
    case Value::Type::Ename: return L"<Entity name: " + std::to_wstring(value.name[0]) + L">";
    case Value::Type::Pickset: return L"<Selection set: " + std::to_wstring(value.name[0]) + L">";
    case Value::Type::Func: return L"#<USUBR " + value.function->name + L">";
    case Value::Type::Subr: return L"#<SUBR " + value.text + L">";
  }
  return L"";
}

std::wstring typeName(const Value& value) {
  switch (value.type) {
    case Value::Type::Nil: return L"";
    case Value::Type::T:
    case Value::Type::Sym: return L"SYM";
    case Value::Type::Int: return L"INT";
    case Value::Type::Real: return L"REAL";
    case Value::Type::Str: return L"STR";
    case Value::Type::List: return L"LIST";
    case Value::Type::Ename: return L"ENAME";
    case Value::Type::Pickset: return L"PICKSET";
    case Value::Type::Func: return L"USUBR";
    case Value::Type::Subr: return value.integer ? L"EXRXSUBR" : L"SUBR";
  }
  return L"";
}

bool equalValues(const Value& a, const Value& b, double fuzz) {
  if (a.isNumber() && b.isNumber()) return std::fabs(a.number() - b.number()) <= fuzz;
  if (a.type != b.type) return false;
  switch (a.type) {
    case Value::Type::Nil:
    case Value::Type::T: return true;
    case Value::Type::Str:
    case Value::Type::Sym:
    case Value::Type::Subr: return a.text == b.text;
    case Value::Type::Ename:
    case Value::Type::Pickset: return a.name[0] == b.name[0] && a.name[1] == b.name[1];
    case Value::Type::Func: return a.function == b.function;
    case Value::Type::List: {
      const List &x = a.list(), &y = b.list();
      if (x.size() != y.size() || a.dotted != b.dotted) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!equalValues(x[i], y[i], fuzz)) return false;
      return true;
    }
    default: return false;
  }
}

}  // namespace nw::lisp
