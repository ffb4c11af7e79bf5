#include "autocad/symbology/mainfieldshash.h"

#include <iterator>
#include <string>

#include "autocad/symbology/byteshash.h"
#include "platform/win/casefold.h"

namespace {

void Mix(std::size_t& key, std::size_t value) { key ^= value + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2); }

}  // namespace

// Plain ASCII is lowered directly, on the stack for names as long as records keep; anything else
// goes through Unicode simple case folding, which lowers ASCII the same way.
std::size_t NameHash(std::wstring_view name) {
  wchar_t lowered[512];
  if (name.size() <= std::size(lowered)) {
    bool ascii = true;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const wchar_t c = name[i];
      ascii = ascii && c < 0x80;
      lowered[i] = c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c;
    }
    if (ascii) return TextHash{}(std::wstring_view(lowered, name.size()));
  }
  return TextHash{}(nw::foldCase(name));
}

std::size_t MainFieldsHash(const SymbologyRecord& record) {
  std::size_t key = NameHash(TextViewOf(record.cLevelNameA));
  Mix(key, NameHash(TextViewOf(record.cLineStyleNameA)));
  Mix(key, static_cast<std::size_t>(record.iColour));
  Mix(key, static_cast<std::size_t>(record.iWeight));
  return key;
}
