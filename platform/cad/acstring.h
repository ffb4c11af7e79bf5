// AcString: the platform's text value, a thin wrapper of std::wstring.
#pragma once

#include <string>

#include "platform/cad/adesk.h"

class AcString {
 public:
  AcString() = default;
  AcString(const ACHAR* text) : text_(text ? text : L"") {}  // NOLINT: converts like the platform's
  AcString(std::wstring text) : text_(std::move(text)) {}    // NOLINT
  const ACHAR* kwszPtr() const { return text_.c_str(); }
  operator const ACHAR*() const { return text_.c_str(); }  // NOLINT
  const std::wstring& str() const { return text_; }
  unsigned length() const { return static_cast<unsigned>(text_.size()); }
  bool isEmpty() const { return text_.empty(); }
  bool operator==(const AcString& o) const { return text_ == o.text_; }

 private:
  std::wstring text_;
};
