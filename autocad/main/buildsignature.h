// The publisher check of a build's program files before they are loaded: each file carries an
// Ed25519 signature over its bytes in "<file>.sig" beside it (the 64 signature bytes, raw), and
// the signature must verify with the publisher's public key (32 bytes, written as 64 hex digits
// in the setting _NORMWRIGHT_BUILD_PUBLICKEY). Without a key no build is accepted. The check is
// OpenSSL's, in the crypto module (platform/win/cryptomodule.h), which the first check loads;
// nw::ModuleLoadError is thrown when it cannot be loaded.
#pragma once

#include <string>

namespace nw::plugin {

// True when `file` verifies; otherwise false with `reason` saying why (no key, no signature
// file, unreadable file, bad signature).
bool VerifyFileSignature(const std::wstring& file, const std::wstring& publicKeyHex, std::wstring& reason);

}  // namespace nw::plugin
