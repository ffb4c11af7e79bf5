#include "platform/cad/edprint.h"

#include <cstdio>
#include <cwchar>
#include <mutex>

#include "platform/cad/acedads.h"
#include "platform/win/codepage.h"

namespace nw::ed {

void printCommandLine(std::wstring_view text) {
  static std::mutex lock;
  const std::string bytes = nw::toUtf8(text);
  std::lock_guard<std::mutex> guard(lock);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

}  // namespace nw::ed

ACHAR* acutNewString(const ACHAR* text) {
  if (!text) text = L"";
  const std::size_t length = std::wcslen(text);
  auto* copy = new ACHAR[length + 1];
  std::wmemcpy(copy, text, length + 1);
  return copy;
}
