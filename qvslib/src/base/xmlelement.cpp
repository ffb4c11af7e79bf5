#include <algorithm>

#include "qvslib/src/base/xmldocument.h"

namespace {

std::string stored(std::string_view text, bool literal) {
  return literal ? std::string(text) : EncodeXmlEntities(text);
}

std::string readable(const std::string& text, bool raw) { return raw ? text : DecodeXmlEntities(text); }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A name ends at a blank, a tab, a line break, a quote, '/' or '>'.
bool endsName(char c) { return isSpace(c) || c == '"' || c == '/' || c == '>'; }

}  // namespace

XmlAttribute::XmlAttribute(std::string_view name, std::string_view value, bool literal, bool temporary)
    : temporary_(temporary) {
  SetName(name, literal);
  SetValue(value, literal);
}

std::string XmlAttribute::GetName(bool raw) const { return readable(name_, raw); }
std::string XmlAttribute::GetValue(bool raw) const { return readable(value_, raw); }

void XmlAttribute::SetName(std::string_view name, bool literal) {
  name_ = stored(name, literal);
  while (!name_.empty() && isSpace(name_.back())) name_.pop_back();
}

void XmlAttribute::SetValue(std::string_view value, bool literal) { value_ = stored(value, literal); }

XmlContent::XmlContent(XmlElement* owner, std::string_view text, std::uint32_t position, bool literal)
    : XmlNode(owner, stored(text, literal), position) {}

std::string XmlContent::GetValue(bool raw) const { return readable(text_, raw); }
void XmlContent::SetValue(std::string_view text, bool literal) { text_ = stored(text, literal); }

std::string XmlHeader::StandardDeclaration(std::string_view encoding) {
  return "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\" standalone=\"yes\" ?>";
}

void XmlHeader::SetEncoding(std::string_view encoding) { declaration_ = StandardDeclaration(encoding); }

std::size_t XmlHeader::AppendComment(std::unique_ptr<XmlComment> comment, std::uint32_t position) {
  comment->owner_ = nullptr;
  comment->position_ = position;
  comments_.append(std::move(comment));
  return comments_.count();
}

std::uint64_t XmlHeader::MemoryUsage() const {
  std::uint64_t bytes = 32 + 4 * static_cast<std::uint64_t>(comments_.capacity()) + declaration_.size();
  for (const auto& c : comments_) bytes += 24 + c->GetText().size();
  return bytes;
}

XmlElement::XmlElement(XmlElement* parent, std::string_view startTag, bool literal, bool temporary)
    : parent_(parent), temporary_(temporary) {
  if (literal) {
    name_ = std::string(startTag);
  } else {
    readStartTag(startTag, true);
  }
}

std::unique_ptr<XmlElement> XmlElement::FromMarkup(XmlElement* parent, std::string_view startTag) {
  auto element = std::make_unique<XmlElement>(parent, std::string_view(), true);
  element->readStartTag(startTag, false);
  return element;
}

XmlElement::~XmlElement() = default;

// Name and attributes of a start tag. Attribute texts are kept as written; a single-quoted
// value's double quotes are escaped so that the writer's double quotes stay balanced.
void XmlElement::readStartTag(std::string_view text, bool escapeName) {
  text = text.substr(0, text.find('\0'));
  std::size_t i = 0;
  while (i < text.size() && text[i] == '<') ++i;
  const std::size_t nameBegin = i;
  while (i < text.size() && !endsName(text[i])) ++i;
  const auto name = text.substr(nameBegin, i - nameBegin);
  name_ = escapeName ? EncodeXmlEntities(name) : std::string(name);
  for (;;) {
    while (i < text.size() && isSpace(text[i])) ++i;
    if (i >= text.size() || text[i] == '>' || text[i] == '/') return;
    const auto equals = text.find('=', i);
    if (equals == std::string_view::npos) return;
    const auto open = text.find_first_of("\"'", equals + 1);
    if (open == std::string_view::npos) return;
    const auto close = text.find(text[open], open + 1);
    if (close == std::string_view::npos) return;
    std::string value(text.substr(open + 1, close - open - 1));
    if (text[open] == '\'') {
      for (std::size_t q = value.find('"'); q != std::string::npos; q = value.find('"', q)) {
        value.replace(q, 1, "&quot;");
      }
    }
    AddAttribute(std::make_unique<XmlAttribute>(text.substr(i, equals - i), value, true));
    i = close + 1;
  }
}

std::string XmlElement::GetName(bool raw) const { return readable(name_, raw); }

XmlElement* XmlElement::AddElement(std::string_view startTag) {
  return AppendElement(std::make_unique<XmlElement>(this, startTag));
}

XmlElement* XmlElement::FindElement(std::string_view name, bool create, std::string_view newName,
                                    bool temporary) {
  for (const auto& child : children_) {
    if (child->GetName(false) == name) return child.get();
  }
  if (!create) return nullptr;
  return AppendElement(std::make_unique<XmlElement>(this, newName.empty() ? name : newName, false, temporary));
}

std::size_t XmlElement::AddAttribute(std::unique_ptr<XmlAttribute> attribute) {
  attribute->owner_ = this;
  attributes_.append(std::move(attribute));
  return attributes_.count();
}

std::size_t XmlElement::AddContent(std::string_view text, std::uint32_t position) {
  contents_.append(std::make_unique<XmlContent>(this, text, position, false));
  return contents_.count();
}

XmlElement* XmlElement::AppendElement(std::unique_ptr<XmlElement> element) {
  element->parent_ = this;
  return children_.append(std::move(element));
}

std::size_t XmlElement::AppendContent(std::unique_ptr<XmlContent> node, std::uint32_t position) {
  node->owner_ = this;
  node->position_ = position;
  contents_.append(std::move(node));
  return contents_.count();
}

std::size_t XmlElement::AppendComment(std::unique_ptr<XmlComment> node, std::uint32_t position) {
  node->owner_ = this;
  node->position_ = position;
  comments_.append(std::move(node));
  return comments_.count();
}

std::size_t XmlElement::AppendCData(std::unique_ptr<XmlCData> node, std::uint32_t position) {
  node->owner_ = this;
  node->position_ = position;
  cdata_.append(std::move(node));
  return cdata_.count();
}

int XmlElement::IndexOfElement(const XmlElement* element) const {
  for (std::size_t i = 0; i < children_.count(); ++i) {
    if (children_[i] == element) return static_cast<int>(i);
  }
  return -1;
}

void XmlElement::Clear() {
  attributes_.clear();
  children_.clear();
  comments_.clear();
  contents_.clear();
  cdata_.clear();
  name_.clear();
}

void XmlElement::SetFormat(bool indentWithSpaces, int indentCount, bool compactText) {
  indentWithSpaces_ = indentWithSpaces;
  indentCount_ = std::clamp(indentCount, 0, 50);
  compactText_ = compactText;
}

std::uint64_t XmlElement::MemoryUsage() const {
  std::uint64_t bytes = 144 + name_.size() +
                        4 * static_cast<std::uint64_t>(children_.capacity() + attributes_.capacity() +
                                                       comments_.capacity() + contents_.capacity() +
                                                       cdata_.capacity());
  for (const auto& a : attributes_) bytes += 32 + a->name_.size() + a->value_.size();
  for (const auto& c : comments_) bytes += 24 + c->GetText().size();
  for (const auto& c : contents_) bytes += 24 + c->text_.size();
  for (const auto& c : cdata_) bytes += 24 + c->GetText().size();
  for (const auto& child : children_) bytes += child->MemoryUsage();
  return bytes;
}

std::string XmlElement::indent(int depth) const {
  return std::string(static_cast<std::size_t>(std::max(depth, 0) * indentCount_), indentWithSpaces_ ? ' ' : '\t');
}

void XmlElement::WriteTree(std::string& out, int depth, bool withChildren, bool raw) const {
  const std::string name = GetName(raw);
  out += indent(depth) + "<" + name;
  for (const auto& a : attributes_) out += " " + a->GetName(raw) + "=\"" + a->GetValue(raw) + "\"";
  const bool hasChildren = withChildren && children_.count() > 0;
  if (!hasChildren && contents_.count() == 0 && comments_.count() == 0 && cdata_.count() == 0) {
    out += "/>\r\n";
    return;
  }
  const bool compact = compactText_ && contents_.count() == 1 && children_.count() == 0 &&
                       comments_.count() == 0 && cdata_.count() == 0;
  out += compact ? ">" : ">\r\n";

  const std::string inner = indent(depth + 1);
  std::vector<bool> commentDone(comments_.count()), contentDone(contents_.count()), cdataDone(cdata_.count());
  auto writeComments = [&](std::uint64_t upTo) {
    for (std::size_t k = 0; k < comments_.count(); ++k) {
      if (commentDone[k] || comments_[k]->GetPosition() > upTo) continue;
      commentDone[k] = true;
      out += inner + "<!--" + comments_[k]->GetText() + "-->\r\n";
    }
  };
  auto writeCData = [&](std::uint64_t upTo) {
    for (std::size_t k = 0; k < cdata_.count(); ++k) {
      if (cdataDone[k] || cdata_[k]->GetPosition() > upTo) continue;
      cdataDone[k] = true;
      out += inner + "<![CDATA[" + cdata_[k]->GetText() + "]]>\r\n";
    }
  };
  auto writeContents = [&](std::uint64_t upTo) {
    for (std::size_t k = 0; k < contents_.count(); ++k) {
      if (contentDone[k] || contents_[k]->GetPosition() > upTo) continue;
      contentDone[k] = true;
      out += compact ? contents_[k]->GetValue(raw) : inner + contents_[k]->GetValue(raw) + "\r\n";
    }
  };
  auto contentsLeft = [&] { return std::find(contentDone.begin(), contentDone.end(), false) != contentDone.end(); };

  if (hasChildren) {
    for (std::size_t i = 0; i < children_.count(); ++i) {
      writeComments(i);
      if (contentsLeft()) {
        writeContents(i);
        writeCData(i);
      }
      children_[i]->WriteTree(out, depth + 1, true, raw);
    }
  }
  writeComments(UINT64_MAX);
  writeCData(UINT64_MAX);
  writeContents(UINT64_MAX);
  out += (compact ? std::string() : indent(depth)) + "</" + name + ">\r\n";
}
