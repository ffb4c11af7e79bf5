/*
 * Reads a whole OLE compound file into memory and serves its root streams from there. open()
 * builds its tables in the order they depend on each other: header, FAT, directory, then the mini
 * FAT and mini stream, which are themselves read through the FAT. readChain() follows the sector
 * links for both sector sizes. The lookups use what open() left behind, so they need an open()
 * that returned Ok; open() appends to the tables, so use a new object for each file.
 */
#include "kelnorlib/compoundfile.h"

#include <cstring>
#include <set>

#include "platform/win/filewrite.h"

namespace kn {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;
// Marks an absent link, and is also what the helpers return for a read outside the data. It fails
// the range checks on sector and entry numbers, so callers need no extra test.
constexpr std::uint32_t kNoStream = 0xFFFFFFFFu;
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

std::uint32_t u32(const std::string& b, std::size_t at) {
  if (at + 4 > b.size()) return kNoStream;
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t u16(const std::string& b, std::size_t at) {
  if (at + 2 > b.size()) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

std::uint32_t CompoundFile::fatEntry(const std::vector<std::uint32_t>& fat, std::uint32_t sector) const {
  return sector < fat.size() ? fat[sector] : kNoStream;
}

// Returns exactly size bytes or nothing. The mini flag switches the link table, the source bytes
// and the sector size together; mixing them would read the wrong data.
std::optional<std::string> CompoundFile::readChain(std::uint32_t start, std::uint64_t size, bool mini) const {
  const std::vector<std::uint32_t>& fat = mini ? miniFat_ : fat_;
  const std::string& source = mini ? miniStream_ : bytes_;
  std::uint32_t unit = mini ? miniSectorSize_ : sectorSize_;
  // Refuses a size larger than the source could hold before anything is collected.
  if (size > source.size() + unit) return std::nullopt;
  std::string out;
  std::set<std::uint32_t> seen;
  // Stops at the end mark or once enough bytes are in: for size 1000 with 512-byte sectors, two
  // sectors give 1024 bytes, cut to 1000 below.
  for (std::uint32_t sector = start; sector != kEndOfChain && out.size() < size; sector = fatEntry(fat, sector)) {
    // A sector met twice means that the chain loops.
    if (sector >= fat.size() || !seen.insert(sector).second) return std::nullopt;
    // The header takes the place of one normal sector, hence the + 1: sector 3 of 512 bytes starts
    // at 2048. The mini stream has no header, so mini sector 3 starts at 192.
    std::size_t offset = mini ? static_cast<std::size_t>(sector) * unit : (static_cast<std::size_t>(sector) + 1) * unit;
    if (offset >= source.size()) return std::nullopt;
    out.append(source, offset, std::min<std::size_t>(unit, source.size() - offset));
  }
  if (out.size() < size) return std::nullopt;
  out.resize(static_cast<std::size_t>(size));
  return out;
}

CompoundFile::OpenResult CompoundFile::open(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return OpenResult::NotFound;
  if (!nw::readFile(path, bytes_)) return OpenResult::NotFound;
  // The 512 bytes cover every header field read below; the last of the 109 FAT slots ends at 0x4C
  // + 4 * 109 = 512.
  if (bytes_.size() < 512 || std::memcmp(bytes_.data(), kSignature, 8) != 0) return OpenResult::NotCompound;
  std::uint16_t shift = u16(bytes_, 0x1E), miniShift = u16(bytes_, 0x20);
  if ((shift != 9 && shift != 12) || miniShift != 6) return OpenResult::Damaged;
  sectorSize_ = 1u << shift;
  miniSectorSize_ = 1u << miniShift;
  miniCutoff_ = u32(bytes_, 0x38);
  // The header is counted in, so this is an upper limit for sector numbers.
  std::uint64_t sectors = bytes_.size() / sectorSize_;

  // The FAT's own sectors: 109 in the header, the rest in the DIFAT chain.
  std::vector<std::uint32_t> fatSectors;
  std::uint32_t fatCount = u32(bytes_, 0x2C);
  if (fatCount > sectors) return OpenResult::Damaged;
  for (std::size_t i = 0; i < 109 && fatSectors.size() < fatCount; ++i) fatSectors.push_back(u32(bytes_, 0x4C + 4 * i));
  std::set<std::uint32_t> seenDifat;
  for (std::uint32_t difat = u32(bytes_, 0x44); difat < sectors && fatSectors.size() < fatCount;) {
    if (!seenDifat.insert(difat).second) return OpenResult::Damaged;
    std::size_t base = (static_cast<std::size_t>(difat) + 1) * sectorSize_;
    // The last word of a DIFAT sector links to the next one, so a 512-byte sector lists 127 FAT
    // sectors.
    std::size_t perSector = sectorSize_ / 4 - 1;
    for (std::size_t i = 0; i < perSector && fatSectors.size() < fatCount; ++i) fatSectors.push_back(u32(bytes_, base + 4 * i));
    difat = u32(bytes_, base + 4 * perSector);
  }
  for (std::uint32_t sector : fatSectors) {
    if (sector >= sectors) return OpenResult::Damaged;
    std::size_t base = (static_cast<std::size_t>(sector) + 1) * sectorSize_;
    for (std::size_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(u32(bytes_, base + 4 * i));
  }

  // The directory: a chain of 128-byte entries.
  std::uint64_t directoryBytes = fat_.size() * static_cast<std::uint64_t>(sectorSize_);
  std::string directory;
  std::set<std::uint32_t> seenDirectory;
  for (std::uint32_t sector = u32(bytes_, 0x30); sector != kEndOfChain; sector = fatEntry(fat_, sector)) {
    if (sector >= fat_.size() || !seenDirectory.insert(sector).second || directory.size() > directoryBytes)
      return OpenResult::Damaged;
    std::size_t base = (static_cast<std::size_t>(sector) + 1) * sectorSize_;
    if (base + sectorSize_ > bytes_.size()) return OpenResult::Damaged;
    directory.append(bytes_, base, sectorSize_);
  }
  for (std::size_t at = 0; at + 128 <= directory.size(); at += 128) {
    Entry entry;
    // The stored length is in bytes. It is capped at the 64 bytes of the name field, so a damaged
    // value cannot run into the fields after it.
    std::uint16_t nameBytes = std::min<std::uint16_t>(u16(directory, at + 0x40), 64);
    for (std::size_t i = 0; i + 2 <= nameBytes; i += 2) {
      char16_t c = u16(directory, at + i);
      if (c == 0) break;
      entry.name += c;
    }
    entry.type = static_cast<unsigned char>(directory[at + 0x42]);
    entry.left = u32(directory, at + 0x44);
    entry.right = u32(directory, at + 0x48);
    entry.child = u32(directory, at + 0x4C);
    entry.start = u32(directory, at + 0x74);
    entry.size = u32(directory, at + 0x78);
    // With 512-byte sectors the upper half of the size is ignored, as it may hold no meaningful
    // value there.
    if (sectorSize_ == 4096) entry.size |= static_cast<std::uint64_t>(u32(directory, at + 0x7C)) << 32;
    entries_.push_back(entry);
  }
  // The root must come first: the lookups start from its child link, and its chain holds the mini
  // stream.
  if (entries_.empty() || entries_[0].type != 5) return OpenResult::Damaged;

  // The mini FAT and the mini stream (held in the root entry's chain).
  std::uint32_t miniFatStart = u32(bytes_, 0x3C), miniFatCount = u32(bytes_, 0x40);
  if (miniFatCount > 0 && miniFatStart != kEndOfChain) {
    auto miniFatBytes = readChain(miniFatStart, static_cast<std::uint64_t>(miniFatCount) * sectorSize_, false);
    if (!miniFatBytes) return OpenResult::Damaged;
    for (std::size_t i = 0; i + 4 <= miniFatBytes->size(); i += 4) miniFat_.push_back(u32(*miniFatBytes, i));
  }
  if (entries_[0].size > 0) {
    // The mini stream itself lies in normal sectors, so it is read with mini false.
    auto mini = readChain(entries_[0].start, entries_[0].size, false);
    if (!mini) return OpenResult::Damaged;
    miniStream_ = std::move(*mini);
  }
  return OpenResult::Ok;
}

std::vector<CompoundFile::Entry> CompoundFile::rootEntries() const {
  std::vector<Entry> found;
  if (entries_.empty()) return found;
  // The children form a tree through their left and right links; walk it without recursion.
  std::vector<std::uint32_t> pending = {entries_[0].child};
  std::set<std::uint32_t> seen;
  while (!pending.empty()) {
    std::uint32_t index = pending.back();
    pending.pop_back();
    // Absent links fail the range test and end a branch; an entry seen before is skipped, so a
    // damaged tree cannot loop.
    if (index >= entries_.size() || !seen.insert(index).second) continue;
    const Entry& entry = entries_[index];
    found.push_back(entry);
    pending.push_back(entry.left);
    pending.push_back(entry.right);
  }
  return found;
}

// Streams below the cutoff live in the mini stream: with a cutoff of 4096, one of 4095 bytes is
// read there and one of 4096 from normal sectors. The name must match exactly, and nothing is
// returned both for a missing stream and for a broken chain.
std::optional<std::string> CompoundFile::readRootStream(const std::u16string& name) const {
  for (const Entry& entry : rootEntries())
    if (entry.type == 2 && entry.name == name) return readChain(entry.start, entry.size, entry.size < miniCutoff_);
  return std::nullopt;
}

}  // namespace kn
