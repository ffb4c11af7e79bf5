// SharedText: a text that never changes in place, so its copies share one string. It holds
// what many records repeat word for word, such as the description every error of a group
// carries. It reads as a const CString&; assigning gives this copy a new text and leaves the
// others as they were. Copies may be made and read on any thread. It is one pointer wide, so
// records holding several stay small.
#pragma once

#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>
#include <utility>

#include "platform/mfc/afxstr.h"

class SharedText {
 public:
  SharedText() = default;
  SharedText(const CString& text) : SharedText(CString(text)) {}
  SharedText(CString&& text)
      : text_(text.IsEmpty() ? nullptr : new Held(std::move(text))) {}
  SharedText(const wchar_t* text) : SharedText(CString(text)) {}

  const CString& get() const { return text_ ? text_->text : Empty(); }
  operator const CString&() const { return get(); }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.get() == b.get(); }

 private:
  static const CString& Empty() {
    static const CString empty;
    return empty;
  }

  // The text with its count beside it.
  struct Held : boost::intrusive_ref_counter<Held, boost::thread_safe_counter> {
    explicit Held(CString&& held) : text(std::move(held)) {}
    const CString text;
  };
  boost::intrusive_ptr<const Held> text_;
};
