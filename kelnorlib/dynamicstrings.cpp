// Heap strings, integer lists and fall-back buffers.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "kelnorlib/kndynamic.h"
#include "kelnorlib/knmath.h"
#include "kelnorlib/qzdbutils.h"

namespace {

constexpr int kFailure = 0x8000;

template <class C>
int appendText(C** holder, const C* text) {
  if (holder == nullptr || text == nullptr) return kFailure;
  std::size_t have = *holder ? std::char_traits<C>::length(*holder) : 0;
  std::size_t add = std::char_traits<C>::length(text);
  auto* grown = static_cast<C*>(std::realloc(*holder, (have + add + 1) * sizeof(C)));
  if (grown == nullptr) return kFailure;
  std::memcpy(grown + have, text, (add + 1) * sizeof(C));
  *holder = grown;
  return 0;
}

int freeHolder(void** holder) {
  if (holder == nullptr || *holder == nullptr) return kFailure;
  std::free(*holder);
  *holder = nullptr;
  return 0;
}

void* allocateWithFallback(void* block, std::size_t size, std::size_t* obtained, bool zeroed) {
  if (size == 0) return nullptr;
  std::size_t trying = size;
  // Keep a reserve while the large block is taken, so the caller's next steps still find memory.
  void* reserve = std::malloc(65536);
  if (reserve == nullptr) return nullptr;
  void* result = nullptr;
  for (;;) {
    result = zeroed ? std::calloc(trying, 1) : std::realloc(block, trying);
    if (result != nullptr || trying < 2) break;
    trying /= 2;
  }
  std::free(reserve);
  if (obtained) *obtained = result ? trying : 0;
  return result;
}

}  // namespace

extern "C" {

int knStringDynamic_addA(char** holder, const char* text) { return appendText(holder, text); }
int knStringDynamic_addW(wchar_t** holder, const wchar_t* text) { return appendText(holder, text); }

int knStringDynamic_addV(char** holder, const char* format, ...) {
  if (holder == nullptr || format == nullptr) return kFailure;
  char formatted[1024];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(formatted, sizeof formatted, format, args);
  va_end(args);
  if (length <= 0) return kFailure;
  return appendText(holder, formatted);
}

int knStringDynamic_freeA(void** holder) { return freeHolder(holder); }
int knStringDynamic_freeW(void** holder) { return freeHolder(holder); }
int knMath_freeIntList(void** holder) { return freeHolder(holder); }
int knMisc_freeBuffer(void** holder) { return freeHolder(holder); }
int qzDBUtils_freeList(void** holder) { return freeHolder(holder); }

int knMath_addIntToList(int** list, int value, int* count) {
  if (list == nullptr || count == nullptr || value <= 0 || *count < 0) return kFailure;
  auto* grown = static_cast<int*>(std::realloc(*list, (static_cast<std::size_t>(*count) + 1) * sizeof(int)));
  if (grown == nullptr) return kFailure;
  grown[*count] = value;
  *list = grown;
  ++*count;
  return 0;
}

int knMath_isIntInList(const int* list, int count, int value) {
  if (list == nullptr) return 0;
  for (int i = 0; i < count; ++i)
    if (list[i] == value) return 1;
  return 0;
}

void* knMisc_callocBuffer(size_t size, size_t* obtained) { return allocateWithFallback(nullptr, size, obtained, true); }

void* knMisc_reallocBuffer(void* block, size_t size, size_t* obtained) {
  return allocateWithFallback(block, size, obtained, false);
}

int knMisc_isDataNull(const void* data, size_t count) {
  if (data == nullptr || count == 0) return 1;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < count; ++i)
    if (bytes[i] != 0) return 0;
  return 1;
}

}  // extern "C"
