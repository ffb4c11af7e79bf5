#include "platform/win/cryptomodule.h"

#include "platform/win/ondemandmodule.h"

namespace nw {
namespace {
constexpr const char* kFile = "libnwcrypto.so";
constexpr const char* kEntry = "nwCrypto";
// An address inside this library, whose folder holds the module.
const char kHere = 0;
}  // namespace

Crypto& crypto() {
  static Crypto& module = moduleInterface<Crypto>(kFile, kEntry, &kHere);
  return module;
}

}  // namespace nw
