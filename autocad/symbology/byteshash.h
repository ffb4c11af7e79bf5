// BytesHash: a fast hash of the short byte strings and texts that the look-ups of a walk, made
// once per entity or group, are keyed by: xxHash's XXH3, inlined, where std::hash's call and
// mixing would cost as much as the rest of such a look-up. Equal bytes, equal hash; a hash is
// only for finding, never kept or shown, so nothing depends on its values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#define XXH_INLINE_ALL
#include <xxhash.h>

inline std::uint64_t BytesHash(const void* data, std::size_t size) { return XXH3_64bits(data, size); }

// For maps keyed by texts.
struct TextHash {
  std::size_t operator()(std::wstring_view text) const {
    return static_cast<std::size_t>(BytesHash(text.data(), text.size() * sizeof(wchar_t)));
  }
};
