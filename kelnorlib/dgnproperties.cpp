// DGN V8 files: the "Dgn-Md" storage test and document properties by name, read from the
// compound file's property set streams (MS-OLEPS).
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "kelnorlib/compoundfile.h"
#include "kelnorlib/knsystem.h"
#include "kelnorlib/libtext.h"
#include "platform/win/codepage.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"

namespace kn {
namespace {

const char* const kSummaryLabels[] = {"Title",       "Subject",      "Author",     "Keywords",     "Comments",
                                      "Template",    "Last Author",  "Revision Number", "Edit Time", "Last Printed",
                                      "Created",     "Last Saved",   "Page Count", "Word Count",   "Char Count",
                                      "Thumpnail",   "AppName",      "Doc Security"};
const char* const kDocumentLabels[] = {"Category", "Presentation Target", "Bytes",   "Lines",         "Paragraphs",
                                       "Slides",   "Notes",               "Hidden Slides", "MMClips", "Scale Crop",
                                       "Heading Pairs", "Titles of Parts", "Manager", "Company",       "LinksUpToDate"};

// The format ids of the three property sets, as stored (GUIDs in their little-endian form).
constexpr unsigned char kSummaryId[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                          0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
constexpr unsigned char kDocumentId[16] = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                           0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};
constexpr unsigned char kUserId[16] = {0x05, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                       0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

std::uint32_t u32(const std::string& b, std::size_t at) {
  if (at + 4 > b.size()) return 0;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

struct Property {
  std::uint32_t id;
  std::size_t offset;  // of the typed value, inside the stream
};

struct Section {
  std::size_t start = 0;
  std::vector<Property> properties;
  int codePage = 1252;
};

std::optional<Section> findSection(const std::string& stream, const unsigned char* formatId) {
  std::uint32_t sets = u32(stream, 24);
  for (std::uint32_t i = 0; i < sets && i < 16; ++i) {
    std::size_t at = 28 + 20 * static_cast<std::size_t>(i);
    if (at + 20 > stream.size() || std::memcmp(stream.data() + at, formatId, 16) != 0) continue;
    Section section;
    section.start = u32(stream, at + 16);
    std::uint32_t count = u32(stream, section.start + 4);
    if (section.start + 8 + 8ull * count > stream.size()) return std::nullopt;
    for (std::uint32_t k = 0; k < count; ++k) {
      std::size_t entry = section.start + 8 + 8 * static_cast<std::size_t>(k);
      Property property{u32(stream, entry), section.start + u32(stream, entry + 4)};
      if (property.offset + 4 > stream.size()) continue;
      section.properties.push_back(property);
      if (property.id == 1) section.codePage = static_cast<std::uint16_t>(u32(stream, property.offset + 4));
    }
    return section;
  }
  return std::nullopt;
}

std::string eightBitText(const std::string& bytes, int codePage) {
  std::string text = bytes.substr(0, bytes.find('\0'));
  return codePage == 65001 ? text : nw::toUtf8(nw::fromCp1252(text));
}

std::string utf16Text(const std::string& stream, std::size_t at, std::uint32_t chars) {
  std::u16string units;
  for (std::uint32_t i = 0; i < chars && at + 2 * i + 2 <= stream.size(); ++i) {
    char16_t c = static_cast<char16_t>(static_cast<unsigned char>(stream[at + 2 * i]) |
                                       static_cast<unsigned char>(stream[at + 2 * i + 1]) << 8);
    if (c == 0) break;
    units += c;
  }
  return nw::toUtf8(nw::fromUtf16(units));
}

// A FILETIME as the local time text "h:m:s:ms day/month/year", or a duration "h:m:s".
std::string timeText(std::uint64_t ticks, bool duration) {
  if (duration) {
    std::uint64_t seconds = ticks / 10000000ULL;
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" + std::to_string(seconds % 60);
  }
  std::time_t unix = static_cast<std::time_t>(ticks / 10000000ULL) - 11644473600LL;
  std::tm local{};
  localtime_r(&unix, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%d:%d:%d:%d %d/%d/%d", local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(ticks / 10000 % 1000), local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  return text;
}

std::string valueText(const std::string& stream, const Section& section, std::size_t at, bool duration) {
  std::uint32_t type = u32(stream, at) & 0xFFFF;
  std::size_t value = at + 4;
  if (type & 0x2000) return "(Array)";
  if (type & 0x4000) return "(ByRef)";
  char text[64];
  switch (type) {
    case 0:
    case 1: return "";
    case 2: return std::to_string(static_cast<std::int16_t>(u32(stream, value) & 0xFFFF));
    case 3: return std::to_string(static_cast<std::int32_t>(u32(stream, value)));
    case 4: {
      float f;
      std::uint32_t bits = u32(stream, value);
      std::memcpy(&f, &bits, 4);
      return nw::formatDouble(f, 'f', 6);
    }
    case 5: {
      double d;
      std::uint64_t bits = u32(stream, value) | static_cast<std::uint64_t>(u32(stream, value + 4)) << 32;
      std::memcpy(&d, &bits, 8);
      return nw::formatDouble(d, 'f', 6);
    }
    case 8:
    case 30: {
      std::uint32_t size = u32(stream, value);
      if (value + 4 + size > stream.size()) return "";
      return eightBitText(stream.substr(value + 4, size), section.codePage);
    }
    case 11: return (u32(stream, value) & 0xFFFF) ? "TRUE" : "FALSE";
    case 31: return utf16Text(stream, value + 4, u32(stream, value));
    case 64: return timeText(u32(stream, value) | static_cast<std::uint64_t>(u32(stream, value + 4)) << 32, duration);
    case 65: return "(VT_BLOB)";
    case 71: return "(Clipboard format)";
    default: std::snprintf(text, sizeof text, "(Unhandled type: 0x%08x)", type); return text;
  }
}

std::optional<std::string> labelledProperty(const std::string& stream, const unsigned char* formatId,
                                            const char* const* labels, std::size_t labelCount, const std::string& name) {
  auto section = findSection(stream, formatId);
  if (!section) return std::nullopt;
  for (std::size_t i = 0; i < labelCount; ++i) {
    if (name != labels[i]) continue;
    for (const Property& property : section->properties)
      if (property.id == i + 2) return valueText(stream, *section, property.offset, name == "Edit Time");
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> userProperty(const std::string& stream, const std::string& name) {
  auto section = findSection(stream, kUserId);
  if (!section) return std::nullopt;
  std::optional<std::string> found;
  for (const Property& dictionary : section->properties) {
    if (dictionary.id != 0) continue;
    std::size_t at = dictionary.offset;
    std::uint32_t entries = u32(stream, at);
    at += 4;
    for (std::uint32_t e = 0; e < entries && at + 8 <= stream.size(); ++e) {
      std::uint32_t id = u32(stream, at), length = u32(stream, at + 4);
      at += 8;
      std::string entryName;
      if (section->codePage == 1200) {
        entryName = utf16Text(stream, at, length);
        at += 2 * static_cast<std::size_t>(length);
        at = (at + 3) & ~std::size_t(3);
      } else {
        if (at + length > stream.size()) break;
        entryName = eightBitText(stream.substr(at, length), section->codePage);
        at += length;
      }
      if (entryName.substr(0, 1023) != name) continue;
      for (const Property& property : section->properties)
        if (property.id == id) found = valueText(stream, *section, property.offset, false);
    }
  }
  return found;
}

}  // namespace
}  // namespace kn

using namespace kn;

extern "C" {

int knFile_isV8Dgn(const char* path) {
  if (path == nullptr) return 0;
  nw::ResolvedPath file = nw::resolveExisting(std::wstring_view(widen(path)));
  CompoundFile compound;
  if (!file || compound.open(file.path) != CompoundFile::OpenResult::Ok) return 0;
  for (const auto& entry : compound.rootEntries())
    if (entry.type == 1 && entry.name == u"Dgn-Md") return 1;
  return 0;
}

int histo_getV8Prop(const char* path, const char* property, char* out1024) {
  if (out1024) *out1024 = 0;
  if (path == nullptr || property == nullptr || out1024 == nullptr) return 0;
  nw::ResolvedPath file = nw::resolveExisting(std::wstring_view(widen(path)));
  CompoundFile compound;
  CompoundFile::OpenResult opened = file ? compound.open(file.path) : CompoundFile::OpenResult::NotFound;
  if (opened != CompoundFile::OpenResult::Ok) {
    std::puts(opened == CompoundFile::OpenResult::NotFound ? "File not found." : "Not a compound file.");
    return 0;
  }
  std::string name = property;
  std::optional<std::string> value;
  if (auto summary = compound.readRootStream(u"\u0005SummaryInformation"))
    value = labelledProperty(*summary, kSummaryId, kSummaryLabels, std::size(kSummaryLabels), name);
  auto document = compound.readRootStream(u"\u0005DocumentSummaryInformation");
  if (!value && document) value = labelledProperty(*document, kDocumentId, kDocumentLabels, std::size(kDocumentLabels), name);
  if (!value && document) value = userProperty(*document, name);
  if (!value) return 0;
  copyCut(out1024, *value, 1023);
  return 1;
}

}  // extern "C"
