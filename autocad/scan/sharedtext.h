// SharedText: a text that never changes in place, so its copies share one string. It holds
// what many records repeat word for word, such as the description every error of a group
// carries. It reads as a const CString&; assigning gives this copy a new text and leaves the
// others as they were. Copies may be made and read on any thread. It is one pointer wide, so
// records holding several stay small.
//
// SharedText::Copies hands out many copies of one text, counting them in batches: a walk that
// writes an error per entity would otherwise change the shared count once per copy, and each
// such change waits until the writes before it (the fresh memory of the error list) are done.
#pragma once

#include <atomic>
#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <cstddef>
#include <utility>

#include "platform/mfc/afxstr.h"

class SharedText {
 public:
  class Copies;

  SharedText() = default;
  SharedText(const CString& text) : SharedText(CString(text)) {}
  SharedText(CString&& text)
      : text_(text.IsEmpty() ? nullptr : new Held(std::move(text))) {}
  SharedText(const wchar_t* text) : SharedText(CString(text)) {}

  const CString& get() const { return text_ ? text_->text : Empty(); }
  operator const CString&() const { return get(); }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.get() == b.get(); }
  // Compared with a plain text without a shared copy of it made.
  friend bool operator==(const SharedText& a, const CString& b) { return a.get() == b; }
  friend bool operator==(const SharedText& a, const wchar_t* b) { return a.get() == b; }

 private:
  static const CString& Empty() {
    static const CString empty;
    return empty;
  }

  // The text with its count beside it.
  struct Held {
    explicit Held(CString&& held) : text(std::move(held)) {}
    const CString text;
    mutable std::atomic<std::size_t> count{0};

    friend void intrusive_ptr_add_ref(const Held* held) { held->count.fetch_add(1, std::memory_order_relaxed); }
    friend void intrusive_ptr_release(const Held* held) {
      if (held->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete held;
    }
  };

  // Takes over a count already held for `held`.
  static SharedText Adopting(const Held* held) {
    SharedText adopted;
    adopted.text_.reset(held, false);
    return adopted;
  }

  boost::intrusive_ptr<const Held> text_;
};

// Copies of one text, each counted beforehand with others in one change of the shared count;
// the counts not handed out are given back when it is done. Not for use on several threads
// at once.
class SharedText::Copies {
 public:
  Copies() = default;
  explicit Copies(const SharedText& text) : text_(text) {}
  Copies(Copies&& other) noexcept : text_(std::move(other.text_)), counted_(std::exchange(other.counted_, 0)) {}
  Copies& operator=(Copies&& other) noexcept {
    Copies gone(std::move(*this));
    text_ = std::move(other.text_);
    counted_ = std::exchange(other.counted_, 0);
    return *this;
  }
  ~Copies() {
    // The copy held here keeps the text alive: the count stays above zero.
    if (counted_ != 0) text_.text_->count.fetch_sub(counted_, std::memory_order_relaxed);
  }

  const SharedText& Text() const { return text_; }
  SharedText Next() {
    if (!text_.text_) return {};
    if (counted_ == 0) {
      text_.text_->count.fetch_add(kBatch, std::memory_order_relaxed);
      counted_ = kBatch;
    }
    --counted_;
    return Adopting(text_.text_.get());
  }

 private:
  static constexpr std::size_t kBatch = 256;

  SharedText text_;
  std::size_t counted_ = 0;
};
