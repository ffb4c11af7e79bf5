// Regular expressions over PCRE2.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstring>
#include <memory>
#include <string>

#include "kelnorlib/knregex.h"
#include "kelnorlib/libtext.h"

namespace {

// Compiles patterns with PCRE2 and tests UTF-8 or wchar_t subjects against them. A handle from
// knRegex_create serves any number of matches and is released with knRegex_destroy; both match
// functions end in matchUtf8, which finds the pattern anywhere in the subject and creates its
// match data per call.
int matchUtf8(const void* compiled, const char* subject, std::size_t length) {
  if (compiled == nullptr || subject == nullptr) return 0;
  const auto* code = static_cast<const pcre2_code*>(compiled);
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
      pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
  if (!data) return 0;
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject), length, 0, 0, data.get(), nullptr);
  // Errors are negative as well, so a subject that is not valid UTF-8 reads as no match.
  return rc >= 0 ? 1 : 0;
}

}  // namespace

extern "C" {

void* knRegex_create(const char* pattern, int caseless, int, char* error256) {
  if (pattern == nullptr) return nullptr;
  int error = 0;
  PCRE2_SIZE offset = 0;
  uint32_t options = PCRE2_UTF | (caseless ? PCRE2_CASELESS : 0u);
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, options, &error, &offset, nullptr);
  // A null pattern returns earlier and leaves error256 unwritten; only a compile error fills it.
  if (code == nullptr && error256 != nullptr) {
    PCRE2_UCHAR message[256];
    if (pcre2_get_error_message(error, message, sizeof message) < 0) message[0] = 0;
    kn::copyCut(error256, reinterpret_cast<const char*>(message), 255);
  }
  return code;
}

void knRegex_destroy(void* compiled) { pcre2_code_free(static_cast<pcre2_code*>(compiled)); }

int knRegex_matchString(const void* compiled, const char* subject) {
  return subject ? matchUtf8(compiled, subject, std::strlen(subject)) : 0;
}

int knRegex_matchStringW(const void* compiled, const wchar_t* subject) {
  if (subject == nullptr) return 0;
  // The pattern was compiled for 8-bit units, so wide subjects are converted first.
  std::string text = kn::narrow(subject);
  return matchUtf8(compiled, text.data(), text.size());
}

}  // extern "C"
