// Loading an XmlDocument: reading the file and its encoding, the declaration, and the tolerant
// markup parser. The parser reads what the writer produces and hand-edited files: text around
// elements is trimmed, comments and CDATA keep their places by child position, processing
// instructions and document type declarations are skipped.
#include <optional>

#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/xmldocument.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t npos = std::string::npos;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The index just past the "?>" that ends the declaration, or npos when the text has none: the
// text's first markup (comments aside) must be a "<?", and its "?>" ends the declaration; what
// stands before it (a byte-order mark, those comments) belongs to it. A "?>" in a CDATA section,
// a text or an attribute of a document without declaration is the tree's own.
std::size_t declarationEnd(const std::string& buffer) {
  for (std::size_t pos = 0;;) {
    const auto lt = buffer.find('<', pos);
    if (lt == npos) return npos;
    if (buffer.compare(lt, 4, "<!--") == 0) {
      const auto commentEnd = buffer.find("-->", lt + 4);
      if (commentEnd == npos) return npos;
      pos = commentEnd + 3;
      continue;
    }
    if (buffer.compare(lt, 2, "<?") != 0) return npos;
    const auto end = buffer.find("?>", lt + 1);
    return end == npos ? npos : end + 2;
  }
}

std::string utf16ToUtf8(const std::string& bytes, bool bigEndian) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    const auto unit = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    if (unit == 0) break;
    units.push_back(unit);
  }
  return nw::toUtf8(nw::fromUtf16(units));  // the byte-order mark becomes EF BB BF
}

// The whole file as UTF-8 text, or nullopt when it cannot be read.
std::optional<std::string> ReadXmlFile(const std::wstring& pathText) {
  const auto path = nw::resolveExisting(std::wstring_view(pathText));
  std::string bytes;
  if (!path || !nw::readFile(path.path, bytes)) return std::nullopt;
  if (bytes.starts_with("\xFF\xFE")) return utf16ToUtf8(bytes, false);
  if (bytes.starts_with("\xFE\xFF")) return utf16ToUtf8(bytes, true);
  bytes.resize(bytes.find('\0') == npos ? bytes.size() : bytes.find('\0'));
  const auto encoding = DeclaredXmlEncoding(bytes);
  if (encoding == "windows-1252" || encoding == "cp1252" || encoding == "iso-8859-1" ||
      encoding == "latin1" || encoding == "iso_8859-1") {
    return nw::toUtf8(nw::fromCp1252(bytes));
  }
  if (!nw::fromUtf8Strict(bytes)) return nw::toUtf8(nw::fromAnsi(bytes));
  return bytes;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

enum class Markup { kComment, kInstruction, kCData, kDeclaration, kEndTag, kEmptyTag, kStartTag };

class Parser {
 public:
  Parser(const std::string& text, XmlHeader& header, int& error) : text_(text), header_(header), error_(error) {}

  // The top-level element of text_[pos, size).
  std::unique_ptr<XmlElement> parseTop(std::size_t pos) {
    std::unique_ptr<XmlElement> root;
    parseLevel(nullptr, pos, text_.size(), &root);
    return root;
  }

 private:
  const std::string& text_;
  XmlHeader& header_;
  int& error_;
  int depth_ = 0;  // elements open around the level being parsed

  std::size_t find(std::string_view what, std::size_t from, std::size_t end) const {
    const auto at = text_.find(what, from);
    return at == npos || at + what.size() > end ? npos : at;
  }
  bool startsWith(std::size_t at, std::string_view what, std::size_t end) const {
    return at + what.size() <= end && text_.compare(at, what.size(), what) == 0;
  }

  Markup kindAt(std::size_t lt, std::size_t end) const {
    if (startsWith(lt, "<!--", end)) return Markup::kComment;
    if (startsWith(lt, "<![CDATA[", end)) return Markup::kCData;
    if (startsWith(lt, "<?", end)) return Markup::kInstruction;
    if (startsWith(lt, "<!", end)) return Markup::kDeclaration;
    if (startsWith(lt, "</", end)) return Markup::kEndTag;
    return Markup::kStartTag;  // or an empty-element tag, told by its end
  }

  // The index of the '>' that ends the markup at `lt`, or npos. Quoted attribute values and a
  // declaration's bracketed internal subset do not end it.
  std::size_t markupEnd(std::size_t lt, Markup kind, std::size_t end) const {
    auto endOf = [&](std::string_view close, std::size_t from) {
      const auto at = find(close, from, end);
      return at == npos ? npos : at + close.size() - 1;
    };
    switch (kind) {
      case Markup::kComment: return endOf("-->", lt + 4);
      case Markup::kCData: return endOf("]]>", lt + 9);
      case Markup::kInstruction: return endOf("?>", lt + 2);
      default: break;
    }
    char quote = 0;
    int brackets = 0;
    for (std::size_t i = lt + 1; i < end; ++i) {
      const char c = text_[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (kind == Markup::kDeclaration && c == '[') {
        ++brackets;
      } else if (kind == Markup::kDeclaration && c == ']') {
        --brackets;
      } else if (c == '>' && brackets <= 0) {
        return i;
      }
    }
    return npos;
  }

  Markup classify(std::size_t lt, std::size_t gt, std::size_t end) const {
    const auto kind = kindAt(lt, end);
    return kind == Markup::kStartTag && text_[gt - 1] == '/' ? Markup::kEmptyTag : kind;
  }

  // The '<' of the end tag that closes the start tag at `lt`, or npos, also when elements nest
  // more than `levels` deep from it. It is found as the tags are, not by looking back from its
  // '>': a name may hold a '<' of its own. Each level searches everything inside it and is
  // parsed by recursion, so unbounded nesting would cost time by the square of the file and
  // the stack with it; the system's own files nest a few levels.
  std::size_t findEndTag(std::size_t lt, std::size_t end, int levels) const {
    int depth = 0;
    for (std::size_t p = lt; (p = find("<", p, end)) != npos;) {
      const auto gt = markupEnd(p, kindAt(p, end), end);
      if (gt == npos) return npos;
      switch (classify(p, gt, end)) {
        case Markup::kEndTag:
          if (--depth == 0) return p;
          break;
        case Markup::kStartTag:
          if (++depth > levels) return npos;
          break;
        default:
          if (depth == 0) return p;
      }
      p = gt + 1;
    }
    return npos;
  }

  static void addTrimmedContent(XmlElement* parent, std::string_view text) {
    if (!parent) return;
    std::size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b])) ++b;
    while (e > b && isSpace(text[e - 1])) --e;
    if (b == e) return;
    const auto position = static_cast<std::uint32_t>(parent->GetChildCount());
    parent->AppendContent(std::make_unique<XmlContent>(parent, text.substr(b, e - b), position, true), position);
  }

  std::string_view slice(std::size_t b, std::size_t e) const { return std::string_view(text_).substr(b, e - b); }

  // Parses text_[pos, end) into `parent`; at the top level (no parent) the element found is
  // handed to *top. Returns the element found at this level.
  XmlElement* parseLevel(XmlElement* parent, std::size_t pos, std::size_t end, std::unique_ptr<XmlElement>* top) {
    XmlElement* result = nullptr;
    std::unique_ptr<XmlElement> pending;  // parsed, attached at its end tag
    bool elementSeen = false;
    auto childPosition = [&] { return static_cast<std::uint32_t>(parent ? parent->GetChildCount() : 0); };
    for (;;) {
      const auto lt = find("<", pos, end);
      if (lt == npos) {
        addTrimmedContent(parent, slice(pos, end));
        break;
      }
      addTrimmedContent(parent, slice(pos, lt));
      const auto gt = markupEnd(lt, kindAt(lt, end), end);
      if (gt == npos) break;
      pos = gt + 1;
      switch (classify(lt, gt, end)) {
        case Markup::kComment: {
          auto comment = std::make_unique<XmlComment>(parent, std::string(slice(lt + 4, gt - 2)), 0);
          if (parent) {
            parent->AppendComment(std::move(comment), childPosition());
          } else {
            header_.AppendComment(std::move(comment), elementSeen ? 1 : 0);
          }
          break;
        }
        case Markup::kCData:
          if (parent) parent->AppendCData(std::make_unique<XmlCData>(parent, std::string(slice(lt + 9, gt - 2)), 0), childPosition());
          break;
        case Markup::kInstruction:
        case Markup::kDeclaration:
          break;
        case Markup::kEndTag:
          if (parent && pending) parent->AppendElement(std::move(pending));
          break;
        case Markup::kEmptyTag: {
          elementSeen = true;
          auto element = XmlElement::FromMarkup(parent, slice(lt + 1, gt));
          if (parent) {
            XmlElement* added = parent->AppendElement(std::move(element));
            if (!result) result = added;
          } else if (!result) {
            *top = std::move(element);
            result = top->get();
          }
          break;
        }
        case Markup::kStartTag: {
          elementSeen = true;
          const auto closeLt = findEndTag(lt, end, XmlDocument::kMaxNesting - depth_);
          if (closeLt == npos) {
            error_ = XmlDocument::kUnclosedElement;
            return finish(parent, std::move(pending), result);
          }
          auto element = XmlElement::FromMarkup(parent, slice(lt, gt + 1));
          ++depth_;
          parseLevel(element.get(), gt + 1, closeLt, nullptr);
          --depth_;
          if (parent) {
            if (pending) parent->AppendElement(std::move(pending));
            pending = std::move(element);
            result = pending.get();
          } else {
            *top = std::move(element);
            result = top->get();
          }
          pos = closeLt;  // its end tag attaches it
          break;
        }
      }
    }
    return finish(parent, std::move(pending), result);
  }

  static XmlElement* finish(XmlElement* parent, std::unique_ptr<XmlElement> pending, XmlElement* result) {
    if (parent && pending) parent->AppendElement(std::move(pending));
    return result;
  }
};

}  // namespace

std::string DeclaredXmlEncoding(const std::string& bytes) {
  const auto end = declarationEnd(bytes);
  if (end == npos) return {};
  const std::string declaration = bytes.substr(0, end);
  const auto key = declaration.find("encoding");
  if (key == npos) return {};
  const auto open = declaration.find_first_of("\"'", key);
  if (open == npos) return {};
  const auto close = declaration.find(declaration[open], open + 1);
  if (close == npos) return {};
  std::string name = declaration.substr(open + 1, close - open - 1);
  for (auto& c : name) c = lower(c);
  return name;
}

XmlDocument::XmlDocument(std::string_view source, int mode) { Load(source, mode); }
XmlDocument::XmlDocument(const std::wstring& path) { Load(path); }
XmlDocument::~XmlDocument() { Clear(); }

void XmlDocument::Clear() {
  root_.reset();
  header_.reset();
  fileName_.clear();
}

int XmlDocument::Load(const std::wstring& path) {
  Clear();
  error_ = kLoaded;
  header_ = std::make_unique<XmlHeader>();
  loadFile(path);
  return 1;
}

int XmlDocument::LoadFromText(const std::wstring& text) { return Load(nw::toUtf8(text), kText); }

void XmlDocument::loadEmpty() {
  header_->SetEncoding("UTF-8");
  root_ = std::make_unique<XmlElement>(nullptr, "<root>");
}

int XmlDocument::Load(std::string_view source, int mode) {
  Clear();
  error_ = kLoaded;
  header_ = std::make_unique<XmlHeader>();
  if (mode == kFile || mode == kWideFile) {
    loadFile(nw::fromAnsi(source));
  } else if (mode == kText) {
    const auto text = source.substr(0, source.find('\0'));
    if (text.empty()) {
      loadEmpty();
      return 1;
    }
    loadBuffer(std::string(text));
  } else {
    loadEmpty();
    error_ = kNoMarkup;
  }
  return 1;
}

// The path as given (a name's bytes that are not UTF-8 kept as the file name text holds them).
void XmlDocument::loadFile(const std::wstring& path) {
  fileName_ = path;
  if (auto text = ReadXmlFile(fileName_))
    loadBuffer(std::move(*text));
  else
    loadEmpty();
}

void XmlDocument::loadBuffer(std::string buffer) {
  std::size_t start = declarationEnd(buffer);
  if (start != npos) {
    header_->SetDeclaration(buffer.substr(0, start));
  } else {
    start = 0;
    fileName_.clear();
    error_ = kNoMarkup;
    header_->SetDeclaration(std::string(kUtf8Bom) + XmlHeader::StandardDeclaration());
  }
  const auto lt = buffer.find('<', start);
  if (lt == npos) {
    fileName_.clear();
    error_ = kNoMarkup;
    root_ = std::make_unique<XmlElement>(nullptr, "<root>");
    return;
  }
  root_ = Parser(buffer, *header_, error_).parseTop(lt);
  // Markup that holds no element (only comments, or a tag never ended) is no document: callers
  // take a loaded document to have a root.
  if (!root_ && error_ == kLoaded) {
    fileName_.clear();
    error_ = kNoMarkup;
    root_ = std::make_unique<XmlElement>(nullptr, "<root>");
  }
}
