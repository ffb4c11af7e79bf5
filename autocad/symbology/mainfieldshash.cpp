#include "autocad/symbology/mainfieldshash.h"

#include <functional>
#include <string>

#include "platform/win/casefold.h"

namespace {

void Mix(std::size_t& key, std::size_t value) { key ^= value + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2); }

}  // namespace

// Plain ASCII is lowered directly; anything else goes through Unicode simple case folding, which
// lowers ASCII the same way.
std::size_t NameHash(std::wstring_view name) {
  std::wstring folded(name);
  bool ascii = true;
  for (wchar_t& c : folded) {
    ascii = ascii && c < 0x80;
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
  }
  if (!ascii) folded = nw::foldCase(folded);
  return std::hash<std::wstring>{}(folded);
}

std::size_t MainFieldsHash(const SymbologyRecord& record) {
  std::size_t key = NameHash(TextViewOf(record.cLevelNameA));
  Mix(key, NameHash(TextViewOf(record.cLineStyleNameA)));
  Mix(key, static_cast<std::size_t>(record.iColour));
  Mix(key, static_cast<std::size_t>(record.iWeight));
  return key;
}
