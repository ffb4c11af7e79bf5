// A reader of OLE compound files (structured storage, MS-CFB versions 3 and 4), internal.
//
// open() reads the whole file and checks its header; rootEntries() lists the elements at the
// root storage; readRootStream() gives a stream of the root by exact name. Every sector chain
// is bounded by the file's size and checked for loops, so a damaged file gives a failure,
// never a hang or a read outside the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kn {

class CompoundFile {
 public:
  enum class OpenResult { Ok, NotFound, NotCompound, Damaged };
  struct Entry {
    std::u16string name;
    int type = 0;  // 1 storage, 2 stream, 5 root
    std::uint32_t start = 0;
    std::uint64_t size = 0;
    std::uint32_t left = 0, right = 0, child = 0;
  };

  OpenResult open(const std::filesystem::path& path);
  std::vector<Entry> rootEntries() const;
  std::optional<std::string> readRootStream(const std::u16string& name) const;

 private:
  std::optional<std::string> readChain(std::uint32_t start, std::uint64_t size, bool mini) const;
  std::uint32_t fatEntry(const std::vector<std::uint32_t>& fat, std::uint32_t sector) const;

  std::string bytes_;
  std::uint32_t sectorSize_ = 512;
  std::uint32_t miniSectorSize_ = 64;
  std::uint32_t miniCutoff_ = 4096;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::vector<Entry> entries_;
  std::string miniStream_;
};

}  // namespace kn
