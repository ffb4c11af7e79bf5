// The plug-in's own XML document model: XmlDocument holds one document as a tree of XmlElement
// objects with their XmlAttribute, XmlContent (text), XmlComment and XmlCData nodes, and an
// XmlHeader with the declaration and the comments outside the top-level element.
//
// Texts in the tree are 8-bit (UTF-8, the platform's ANSI code page). Names, attribute values
// and text contents are held in escaped ("stored") form: text read from a file exactly as in
// the file, text given through the interface escaped by EncodeXmlEntities unless the call says
// it is literal. Getters take a raw flag: true gives the stored form, false the form decoded by
// DecodeXmlEntities. Comments and CDATA texts are verbatim. EncodeXmlEntities leaves "&#..."
// alone, so a numeric reference given in a text reaches the file unchanged.
//
// Ownership: the document owns its header and root, an element its children, attributes and
// nodes, the header its comments; parent and owner pointers own nothing. Lists answer an index
// beyond their count with nullptr, so callers may read "the first content" or "the fourth
// attribute" without checking counts.
//
// Loading (modes 0: file path, 1: the XML text itself, 7: wide file path) never fails; the
// outcome is GetError(): 0 loaded (a missing file gives an empty document with root "root"),
// 1 no declaration or no element, 2 an element not closed or nested deeper than kMaxNesting.
// The declaration is the text up to the first "?>" when its first markup (comments aside) is a
// "<?". UTF-16 files (either byte order, with byte-order mark) and 8-bit files declared in
// Windows-1252 or ISO-8859-1 are converted to UTF-8 on load; other bytes that are not UTF-8 are
// read as Windows-1252.
// Saving: mode 0 writes a UTF-8 file declared "UTF-8", mode 3 a UTF-16LE file with byte-order
// mark declared "UTF-16" (both replace the declaration), mode 1 writes into memory with the
// declaration as held, mode 2 writes nothing; other file modes write only the element tree.
// File paths are Windows-form or platform texts, found through the platform's path resolver;
// file writes are atomic. A document is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class XmlElement;

// Escapes '&' (unless followed by '#'), '<', '>', '"' and '\''. Returns the escaped text.
std::string EncodeXmlEntities(std::string_view text);
// Resolves the five named references and numeric ones (decimal or "x" hexadecimal) to UTF-8;
// a reference to 0 gives nothing, one beyond U+10FFFF or to a surrogate gives U+FFFD; any other
// '&' stays.
std::string DecodeXmlEntities(std::string_view text);
// The encoding the XML declaration at the start of an 8-bit text names, lower case; empty when
// it names none (a byte-order mark and comments may stand before the declaration).
std::string DeclaredXmlEncoding(const std::string& bytes);

// A growing list of owned nodes: capacity starts at `initial` slots and grows by `step` when
// full (the figures feed MemoryUsage); an index at or beyond the count reads as nullptr.
template <typename T>
class XmlList {
 public:
  XmlList(int initial, int step) : capacity_(initial), step_(step) {}
  std::size_t count() const { return items_.size(); }
  int capacity() const { return capacity_; }
  T* operator[](std::size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
  T* append(std::unique_ptr<T> item) {
    if (static_cast<int>(items_.size()) >= capacity_) capacity_ += step_;
    items_.push_back(std::move(item));
    return items_.back().get();
  }
  // Deletes the items, the last first.
  void clear() {
    while (!items_.empty()) items_.pop_back();
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::unique_ptr<T>> items_;
  int capacity_;
  int step_;
};

class XmlAttribute {
 public:
  // Name and value escaped unless literal; blanks at the end of the name are removed.
  XmlAttribute(std::string_view name, std::string_view value, bool literal = false,
               bool temporary = false);
  std::string GetName(bool raw) const;
  std::string GetValue(bool raw) const;
  void SetName(std::string_view name, bool literal);
  void SetValue(std::string_view value, bool literal);
  XmlElement* GetOwner() const { return owner_; }
  bool IsTemporary() const { return temporary_; }

 private:
  friend class XmlElement;
  std::string name_;
  std::string value_;
  XmlElement* owner_ = nullptr;
  bool temporary_ = false;
};

// A text, comment or CDATA node. `position` is the number of the owner's child elements that
// stand before the node (for document-level comments 0 before the top-level element, 1 after).
class XmlNode {
 public:
  XmlNode(XmlElement* owner, std::string text, std::uint32_t position)
      : owner_(owner), text_(std::move(text)), position_(position) {}
  XmlElement* GetOwner() const { return owner_; }
  std::uint32_t GetPosition() const { return position_; }

 protected:
  friend class XmlElement;
  friend class XmlHeader;
  XmlElement* owner_;
  std::string text_;
  std::uint32_t position_;
};

// Text content, held in stored form.
class XmlContent : public XmlNode {
 public:
  // The text escaped unless literal.
  XmlContent(XmlElement* owner, std::string_view text, std::uint32_t position, bool literal);
  std::string GetValue(bool raw) const;
  void SetValue(std::string_view text, bool literal);
};

// Comment and CDATA texts are verbatim.
class XmlComment : public XmlNode {
 public:
  using XmlNode::XmlNode;
  const std::string& GetText() const { return text_; }
};

class XmlCData : public XmlNode {
 public:
  using XmlNode::XmlNode;
  const std::string& GetText() const { return text_; }
};

class XmlHeader {
 public:
  XmlHeader() = default;
  explicit XmlHeader(std::string declaration) : declaration_(std::move(declaration)) {}
  // The declaration as read (a byte-order mark in front included) or as last set.
  const std::string& GetDeclaration() const { return declaration_; }
  void SetDeclaration(std::string declaration) { declaration_ = std::move(declaration); }
  // Replaces the declaration by the standard one naming `encoding`.
  void SetEncoding(std::string_view encoding);
  const XmlList<XmlComment>& GetComments() const { return comments_; }
  std::size_t GetCommentCount() const { return comments_.count(); }
  std::size_t AppendComment(std::unique_ptr<XmlComment> comment, std::uint32_t position);
  std::uint64_t MemoryUsage() const;

  // The standard declaration line for an encoding (without line end).
  static std::string StandardDeclaration(std::string_view encoding = "UTF-8");

 private:
  std::string declaration_;
  XmlList<XmlComment> comments_{5, 10};
};

class XmlElement {
 public:
  // Name and attributes from a start-tag text such as «a b="1"» or «<a>» (a literal text is
  // the name as it stands). The element is not yet in the parent's child list.
  explicit XmlElement(XmlElement* parent = nullptr, std::string_view startTag = "<root />",
                      bool literal = false, bool temporary = false);
  // An element read from a document's start tag: name and attributes held as written.
  static std::unique_ptr<XmlElement> FromMarkup(XmlElement* parent, std::string_view startTag);
  ~XmlElement();
  XmlElement(const XmlElement&) = delete;
  XmlElement& operator=(const XmlElement&) = delete;

  std::string GetName(bool raw) const;
  XmlElement* GetParent() const { return parent_; }
  bool IsTemporary() const { return temporary_; }

  // A new child read from a start-tag text, appended.
  XmlElement* AddElement(std::string_view startTag);
  // The first child whose decoded name equals `name` (case-sensitive); when none and `create`,
  // a new child named `newName` (or `name` when empty) carrying `temporary` is appended.
  XmlElement* FindElement(std::string_view name, bool create = false, std::string_view newName = {},
                          bool temporary = false);
  // Appends and takes ownership; returns the new count.
  std::size_t AddAttribute(std::unique_ptr<XmlAttribute> attribute);
  // A content holding the escaped text at `position`; returns the new content count.
  std::size_t AddContent(std::string_view text, std::uint32_t position);
  // Appends the element as the last child and becomes its parent; returns it.
  XmlElement* AppendElement(std::unique_ptr<XmlElement> element);
  std::size_t AppendContent(std::unique_ptr<XmlContent> node, std::uint32_t position);
  std::size_t AppendComment(std::unique_ptr<XmlComment> node, std::uint32_t position);
  std::size_t AppendCData(std::unique_ptr<XmlCData> node, std::uint32_t position);
  // The index of a child, or -1.
  int IndexOfElement(const XmlElement* element) const;

  const XmlList<XmlElement>& GetChildren() const { return children_; }
  std::size_t GetChildCount() const { return children_.count(); }
  const XmlList<XmlAttribute>& GetAttributes() const { return attributes_; }
  std::size_t GetAttributeCount() const { return attributes_.count(); }
  const XmlList<XmlContent>& GetContents() const { return contents_; }
  std::size_t GetContentCount() const { return contents_.count(); }
  const XmlList<XmlComment>& GetComments() const { return comments_; }
  std::size_t GetCommentCount() const { return comments_.count(); }
  const XmlList<XmlCData>& GetCData() const { return cdata_; }
  std::size_t GetCDataCount() const { return cdata_.count(); }

  // Deletes attributes, children (the last first), comments, contents, CDATA and the name.
  void Clear();

  // Writer format: indent characters per level (at most 50), blanks instead of tabs, and text
  // contents inline when an element holds exactly one text and nothing else.
  void SetFormat(bool indentWithSpaces, int indentCount, bool compactText);

  std::uint64_t MemoryUsage() const;

  // Appends this element and its subtree in the written form (lines ended by CR LF) to `out`.
  void WriteTree(std::string& out, int depth, bool withChildren, bool raw) const;

 private:
  XmlElement* parent_;
  std::string name_;
  XmlList<XmlElement> children_{20, 20};
  XmlList<XmlAttribute> attributes_{20, 20};
  XmlList<XmlComment> comments_{10, 10};
  XmlList<XmlContent> contents_{4, 4};
  XmlList<XmlCData> cdata_{10, 10};
  bool temporary_;
  bool indentWithSpaces_ = false;
  int indentCount_ = 1;
  bool compactText_ = false;

  void readStartTag(std::string_view text, bool escapeName);
  std::string indent(int depth) const;
};

class XmlDocument {
 public:
  enum LoadMode { kFile = 0, kText = 1, kWideFile = 7 };
  enum SaveMode { kUtf8File = 0, kMemory = 1, kNothing = 2, kUtf16File = 3 };
  enum Error { kLoaded = 0, kNoMarkup = 1, kUnclosedElement = 2 };
  // Elements nested deeper than this are not read; the document loads as one not closed.
  static constexpr int kMaxNesting = 256;

  // An empty document, then Load(source, mode).
  explicit XmlDocument(std::string_view source = {}, int mode = kText);
  explicit XmlDocument(const std::wstring& path);
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  void Clear();
  // Replaces the content with the source's; returns 1; the outcome is GetError().
  int Load(std::string_view source, int mode);
  int Load(const std::wstring& path);  // mode 7
  int LoadFromText(const std::wstring& text);
  int GetError() const { return error_; }
  XmlElement* GetRootElement() const { return root_.get(); }
  XmlHeader* GetHeader() const { return header_.get(); }
  // The file the document was loaded from, as given; empty after a text load or a load without
  // markup.
  const std::wstring& GetFileName() const { return fileName_; }
  std::uint64_t MemoryUsage() const;

  // To the file the document was loaded from (modes 0, 3 or another file mode); 1 written,
  // 0 when there is no file name, for modes 1 and 2, or when the write fails. A file that
  // already holds the same bytes is left as it is (with its time stamp).
  int Save(bool raw = true, int mode = kUtf8File);
  int Save(const std::wstring& target, bool raw, int mode);
  // Mode 1: the document as 8-bit text into `memory` (replacing its content); returns 1.
  int Save(std::string& memory, bool raw);

 private:
  int error_ = kLoaded;
  std::wstring fileName_;
  std::unique_ptr<XmlHeader> header_;
  std::unique_ptr<XmlElement> root_;

  void loadFile(const std::wstring& path);
  void loadBuffer(std::string buffer);
  void loadEmpty();
  std::string written(bool raw, int mode) const;
};
