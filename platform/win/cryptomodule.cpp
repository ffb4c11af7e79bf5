#include "platform/win/cryptomodule.h"

#include "platform/win/ondemandmodule.h"

namespace nw {
namespace {
// An address inside this library, whose folder holds the module.
const char kHere = 0;
}  // namespace

Crypto& crypto() {
  static Crypto& module = moduleInterface<Crypto>("libnwcrypto.so", "nwCrypto", &kHere);
  return module;
}

}  // namespace nw
