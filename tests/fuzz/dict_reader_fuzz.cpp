// Fuzz target of the dictionary file reader: any bytes give one of the reader's outcomes,
// never a crash; a complete file holds exactly the rows its header announces, and a file cut
// inside a row keeps fewer. The rows of a complete file, written again, read back the same.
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
  if (result != DictReadResult::Ok) return 0;

  DictWriter writer(contents.exportTime(), contents.infoText(), contents.rowCount);
  for (const DictRow& row : contents.rows)
    if (!writer.AddRow(row, nullptr)) nwfuzz::Fail("a row read is a row that can be written");
  DictContents reread;
  if (ReadDict(writer.Finish(), reread) != DictReadResult::Ok || reread.rows != contents.rows)
    nwfuzz::Fail("written rows read back the same");
  return 0;
}
