#include "platform/cad/dxf/dxffile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <utility>

#include "tests/support/testenv.h"

namespace {

// Files of one piece and of a few or many are read byte for byte, an empty one as empty; so are
// those whose room (the file and one byte) ends just short of, on and just past the part of a
// huge page that takes one, and a huge page's end.
TEST(DxfFile, ReadsTheWholeFile) {
  nwtest::TempDir dir;
  constexpr std::size_t kHuge = std::size_t{2} << 20, kSlack = 1;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{5000}, (std::size_t{600} << 10) + 3, (std::size_t{9} << 20) + 7,
                           kHuge / 8 * 7 - kSlack - 1, kHuge / 8 * 7 - kSlack, kHuge - kSlack, kHuge - kSlack + 1}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4093) & 0xFF);
    const auto path = dir / ("f" + std::to_string(size));
    std::ofstream(path, std::ios::binary) << bytes;
    nw::dxf::FileBytes read;
    ASSERT_TRUE(nw::dxf::readFileBytes(path, read)) << size;
    EXPECT_TRUE(std::string_view(read.data(), read.size()) == bytes) << size;
  }
}

// The messages are those of the plain file read.
TEST(DxfFile, NamesAFileItCannotRead) {
  nwtest::TempDir dir;
  for (const auto& [path, error] : {std::pair{dir / "missing.dxf", ENOENT}, std::pair{dir.path(), EISDIR}}) {
    nw::dxf::FileBytes read;
    std::string held;
    const nw::FileStatus status = nw::dxf::readFileBytes(path, read);
    EXPECT_EQ(status.error, error) << path;
    EXPECT_EQ(status.message, nw::readFile(path, held).message);
    EXPECT_TRUE(read.empty());
  }
}

}  // namespace
