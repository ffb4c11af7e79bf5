// PBKDF2 with HMAC-SHA-256 on OpenSSL's SHA-256 compression function, inside the crypto module
// (cryptomodule.h): the same key as any PBKDF2-HMAC-SHA-256, at the cost of the rounds' own
// compressions and little else.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nw {

// The first 32 bytes of the key derived from the password and salt in `iterations` rounds (at
// least 1).
void opensslPbkdf2HmacSha256(const std::uint8_t* password, std::size_t passwordSize, const std::uint8_t* salt,
                             std::size_t saltSize, unsigned iterations, std::uint8_t* key);

}  // namespace nw
