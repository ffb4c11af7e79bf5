/*
 * Builds heap texts and changes a value, rewriting it in place only when both the old and the new
 * text are inline.
 */
#include "platform/cad/groupvalue.h"

#include <ostream>

namespace nw::cad {

void GroupValue::constructOnHeap(const char* text, std::size_t n) {
  char* p = new char[n + 1];
  std::memcpy(p, text, n);
  p[n] = '\0';
  std::memcpy(bytes_, &p, sizeof p);
  std::memcpy(bytes_ + sizeof p, &n, sizeof n);
  bytes_[kTag] = static_cast<char>(kHeap);
}

GroupValue& GroupValue::assign(const char* text, std::size_t n) {
  if (n <= kInlineCapacity && !onHeap()) {
    std::memmove(bytes_, text, n);  // the text may be a part of this value
    setInlineSize(n);
    return *this;
  }
  // The copy is complete before the old heap block is freed, so text may point into it, and a
  // failed allocation leaves the value unchanged.
  GroupValue fresh(std::string_view(text, n));
  return *this = std::move(fresh);
}

GroupValue& GroupValue::operator+=(std::string_view text) {
  std::string joined(view());
  joined += text;
  return assign(joined.data(), joined.size());
}

std::ostream& operator<<(std::ostream& out, const GroupValue& value) { return out << value.view(); }

}  // namespace nw::cad
