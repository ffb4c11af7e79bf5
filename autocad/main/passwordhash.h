// The login's password hash: PBKDF2 with HMAC-SHA-256 (RFC 8018), on Nettle's SHA-256.
//
// Each round after the first is one compression from the key's inner pad state and one from its
// outer pad state, over one block of fixed layout (the last digest, SHA-256's padding and the
// length), with no padding or finishing per round. Where the processor has SHA extensions the
// rounds run in its SHA-256 instructions with digest and pad states kept in registers; elsewhere
// straight on Nettle's SHA-256 compression. The key is the one Nettle's pbkdf2_hmac_sha256
// derives, in about two thirds of its time, and needs no library that the plug-in does not load
// at its start.
// Key material is wiped before return. Safe to call from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nw::plugin {

inline constexpr std::size_t kPasswordHashBytes = 32;

// The first kPasswordHashBytes of the key derived from the password and salt (any lengths, an
// empty one may come without data) in `iterations` rounds (at least 1).
void Pbkdf2HmacSha256(const std::uint8_t* password, std::size_t passwordSize, const std::uint8_t* salt,
                      std::size_t saltSize, unsigned iterations, std::uint8_t* key);

}  // namespace nw::plugin
