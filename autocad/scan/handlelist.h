// HandleList: the handles of a group's entities in order, as the hexadecimal texts reports and
// archives give them, kept as numbers: a scan lists every entity, and a text is made only where
// one is written or shown.
//
// Promises: Texts gives back every text exactly as it was added. A handle's own text is
// upper-case hexadecimal without leading zeros (empty for the null handle, as HandleText gives
// it); any other text, such as an archive written elsewhere may hold ("a1", "00A2"), is kept as
// it is. Lists compare equal when their texts are equal. The same holds for every record that
// keeps a handle this way (HandleWrittenAs), and HandleTextNoCase compares such records' texts
// with one text without writing them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/cad/dbid.h"
#include "platform/mfc/afxstr.h"

// The handle whose own text is exactly `text`, or null when no handle's is.
std::optional<AcDbHandle> HandleWrittenAs(const CString& text);

// One text, asked of many handles whether their text equals it with case ignored.
class HandleTextNoCase {
 public:
  explicit HandleTextNoCase(const CString& text);
  // For a handle kept as its number.
  bool IsTextOf(AcDbHandle handle) const { return ownText_ && handle == handle_; }
  // For a text kept as it was given.
  bool Is(const CString& keptText) const { return keptText.CompareNoCase(text_) == 0; }

 private:
  CString text_;
  AcDbHandle handle_;
  // A handle's own text can equal the text only when the handle is the text's own.
  bool ownText_ = false;
};

class HandleList {
 public:
  HandleList() = default;
  HandleList(std::initializer_list<const wchar_t*> texts);
  explicit HandleList(const std::vector<CString>& texts);

  void push_back(AcDbHandle handle) { handles_.push_back(handle); }
  void push_back(const CString& text);
  // The other list's entries after this one's.
  void append(const HandleList& other);
  void reserve(std::size_t count) { handles_.reserve(count); }
  std::size_t size() const { return handles_.size(); }
  bool empty() const { return handles_.empty(); }

  std::vector<CString> Texts() const;
  // Whether a text of the list equals `text` with case ignored.
  bool HoldsNoCase(const CString& text) const;

  friend bool operator==(const HandleList& a, const HandleList& b);

 private:
  std::vector<AcDbHandle> handles_;
  // The texts kept as given, by position, in ascending positions.
  std::vector<std::pair<std::size_t, CString>> keptTexts_;
};
