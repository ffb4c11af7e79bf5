// Fuzz target of the dictionary file reader: any bytes give one of the reader's outcomes,
// never a crash; a complete file holds exactly the rows its header announces, and a file cut
// inside a row keeps fewer.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "qvslib/src/ftm/dictformat.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DictContents contents;
  const DictReadResult result = ReadDict(nwfuzz::InputText(data, size), contents);
  const auto rows = static_cast<long long>(contents.rows.size());
  if (result == DictReadResult::Ok && rows != std::max(contents.rowCount, 0))
    nwfuzz::Fail("a complete file holds the rows announced");
  if (result == DictReadResult::Truncated && rows >= contents.rowCount) nwfuzz::Fail("a cut file holds fewer rows");
  if (result != DictReadResult::Ok && result != DictReadResult::Truncated && rows != 0)
    nwfuzz::Fail("a refused file gives no rows");
  return 0;
}
