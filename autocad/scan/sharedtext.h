// SharedText: a text that never changes in place, so its copies share one string. It holds
// what many records repeat word for word, such as the description every error of a group
// carries. It reads as a const CString&; assigning gives this copy a new text and leaves the
// others as they were. Copies may be made and read on any thread.
#pragma once

#include <memory>
#include <utility>

#include "platform/mfc/afxstr.h"

class SharedText {
 public:
  SharedText() = default;
  SharedText(const CString& text) : SharedText(CString(text)) {}
  SharedText(CString&& text)
      : text_(text.IsEmpty() ? nullptr : std::make_shared<const CString>(std::move(text))) {}
  SharedText(const wchar_t* text) : SharedText(CString(text)) {}

  const CString& get() const { return text_ ? *text_ : Empty(); }
  operator const CString&() const { return get(); }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.get() == b.get(); }

 private:
  static const CString& Empty() {
    static const CString empty;
    return empty;
  }

  std::shared_ptr<const CString> text_;
};
