#include "platform/win/unicodefolding.h"

#include "platform/win/ondemandmodule.h"

namespace nw {
namespace {
// An address inside this library, whose folder holds the module.
const char kHere = 0;
}  // namespace

UnicodeFolding& unicodeFolding() {
  static UnicodeFolding& folding = moduleInterface<UnicodeFolding>("libnwunicase.so", "nwUnicodeFolding", &kHere);
  return folding;
}

}  // namespace nw
