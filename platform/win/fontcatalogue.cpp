#include "platform/win/fontcatalogue.h"

#include "platform/win/ondemandmodule.h"

namespace nw {
namespace {
// An address inside this library, whose folder holds the module.
const char kHere = 0;
}  // namespace

FontCatalogue& fontCatalogue() {
  static FontCatalogue& catalogue = moduleInterface<FontCatalogue>("libnwfonts.so", "nwFontCatalogue", &kHere);
  return catalogue;
}

}  // namespace nw
