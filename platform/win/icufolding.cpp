// The Unicode folding module's entry: ICU's simple case folding (unicodefolding.h).
#include <unicode/uchar.h>

#include "platform/win/unicodefolding.h"

namespace nw {
namespace {

class IcuFolding final : public UnicodeFolding {
 public:
  char32_t fold(char32_t c) override {
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
  }
};

}  // namespace
}  // namespace nw

extern "C" __attribute__((visibility("default"))) nw::UnicodeFolding* nwUnicodeFolding() {
  static nw::IcuFolding folding;
  return &folding;
}
