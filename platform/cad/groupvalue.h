// The value of one DXF group of an object: its DXF text (UTF-8 bytes).
//
// Texts of up to kInlineCapacity bytes (every real AutoCAD writes, handles, most names) live
// inside the value itself, longer ones on the heap, so making the groups of an object read from
// a file seldom allocates. The value takes 28 bytes, so that a group with its code takes 32: a
// copied drawing holds its objects' groups in lists, and their size is most of its memory. The
// value reads like a const std::string: it compares with texts, converts to std::string_view and
// std::string, and is always NUL-terminated (c_str). It is changed only by assigning a whole text
// or appending to it. Copies are independent.
#pragma once

#include <compare>
#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace nw::cad {

class GroupValue {
 public:
  static constexpr std::size_t kInlineCapacity = 26;
  static constexpr std::size_t npos = std::string_view::npos;

  GroupValue() noexcept { setInlineSize(0); }
  GroupValue(std::string_view text) { construct(text.data(), text.size()); }  // NOLINT: reads as a text
  GroupValue(const std::string& text) { construct(text.data(), text.size()); }  // NOLINT
  GroupValue(const char* text) : GroupValue(std::string_view(text)) {}  // NOLINT
  GroupValue(const GroupValue& other) { construct(other.data(), other.size()); }
  GroupValue(GroupValue&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.setInlineSize(0);
  }
  GroupValue& operator=(const GroupValue& other) { return assign(other.data(), other.size()); }
  GroupValue& operator=(GroupValue&& other) noexcept {
    if (this != &other) {
      release();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.setInlineSize(0);
    }
    return *this;
  }
  GroupValue& operator=(std::string_view text) { return assign(text.data(), text.size()); }
  GroupValue& operator=(const std::string& text) { return assign(text.data(), text.size()); }
  GroupValue& operator=(const char* text) { return *this = std::string_view(text); }
  ~GroupValue() { release(); }

  std::size_t size() const noexcept { return onHeap() ? heapSize() : static_cast<unsigned char>(bytes_[kTag]); }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  const char* data() const noexcept { return onHeap() ? heapData() : bytes_; }
  const char* c_str() const noexcept { return data(); }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size(); }
  char operator[](std::size_t i) const noexcept { return data()[i]; }
  char front() const noexcept { return data()[0]; }
  char back() const noexcept { return data()[size() - 1]; }
  std::string_view view() const noexcept { return {data(), size()}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: reads as a text
  operator std::string() const { return std::string(view()); }  // NOLINT

  std::string substr(std::size_t pos = 0, std::size_t count = npos) const { return std::string(view().substr(pos, count)); }
  std::size_t find(std::string_view text, std::size_t pos = 0) const noexcept { return view().find(text, pos); }
  std::size_t find(char c, std::size_t pos = 0) const noexcept { return view().find(c, pos); }
  std::size_t rfind(std::string_view text, std::size_t pos = npos) const noexcept { return view().rfind(text, pos); }
  std::size_t rfind(char c, std::size_t pos = npos) const noexcept { return view().rfind(c, pos); }
  std::size_t find_first_of(std::string_view chars, std::size_t pos = 0) const noexcept { return view().find_first_of(chars, pos); }
  std::size_t find_first_not_of(std::string_view chars, std::size_t pos = 0) const noexcept {
    return view().find_first_not_of(chars, pos);
  }
  std::size_t find_last_not_of(std::string_view chars, std::size_t pos = npos) const noexcept {
    return view().find_last_not_of(chars, pos);
  }
  int compare(std::string_view text) const noexcept { return view().compare(text); }
  bool starts_with(std::string_view text) const noexcept { return view().starts_with(text); }
  bool ends_with(std::string_view text) const noexcept { return view().ends_with(text); }

  GroupValue& assign(const char* text, std::size_t n);
  GroupValue& operator+=(std::string_view text);
  GroupValue& operator+=(char c) { return *this += std::string_view(&c, 1); }
  void clear() noexcept { assign("", 0); }

  friend bool operator==(const GroupValue& a, const GroupValue& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const GroupValue& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const GroupValue& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const GroupValue& a, const char* b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const GroupValue& a, const GroupValue& b) noexcept { return a.view() <=> b.view(); }
  friend std::strong_ordering operator<=>(const GroupValue& a, std::string_view b) noexcept { return a.view() <=> b; }
  friend std::strong_ordering operator<=>(const GroupValue& a, const std::string& b) noexcept { return a.view() <=> b; }
  friend std::strong_ordering operator<=>(const GroupValue& a, const char* b) noexcept { return a.view() <=> b; }
  friend std::string operator+(const std::string& a, const GroupValue& b) { return a + std::string(b.view()); }
  friend std::string operator+(const GroupValue& a, const std::string& b) { return std::string(a.view()) + b; }
  friend std::string operator+(const char* a, const GroupValue& b) { return a + std::string(b.view()); }
  friend std::string operator+(const GroupValue& a, const char* b) { return std::string(a.view()) + b; }
  friend std::ostream& operator<<(std::ostream& out, const GroupValue& value);

 private:
  // bytes_[kTag] is the inline size, or kHeap with the pointer and size at the front.
  static constexpr std::size_t kTag = kInlineCapacity + 1;
  static constexpr unsigned char kHeap = 0xFF;

  bool onHeap() const noexcept { return static_cast<unsigned char>(bytes_[kTag]) == kHeap; }
  const char* heapData() const noexcept {
    char* p;
    std::memcpy(&p, bytes_, sizeof p);
    return p;
  }
  std::size_t heapSize() const noexcept {
    std::size_t n;
    std::memcpy(&n, bytes_ + sizeof(char*), sizeof n);
    return n;
  }
  void setInlineSize(std::size_t n) noexcept {
    bytes_[n] = '\0';
    bytes_[kTag] = static_cast<char>(n);
  }
  // Copies n bytes in whole words where it can: a call to memcpy costs more than the copy.
  void construct(const char* text, std::size_t n) {
    if (n > kInlineCapacity) {
      constructOnHeap(text, n);
      return;
    }
    copyShort(bytes_, text, n);
    setInlineSize(n);
  }
  static void copyShort(char* to, const char* from, std::size_t n) noexcept {
    if (n >= 16) {
      std::memcpy(to, from, 16);
      std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
      for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
  }
  void constructOnHeap(const char* text, std::size_t n);
  void release() noexcept {
    if (onHeap()) delete[] heapData();
  }

  // Aligned as the code before it: the heap pointer and size are copied in and out, never
  // read in place.
  alignas(4) char bytes_[kInlineCapacity + 2];
};

}  // namespace nw::cad
