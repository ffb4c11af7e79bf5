// Fuzz target of the custom-check definitions (INI-style) and of the tagged details a check
// reports: any bytes load or stop with what was read, never crash.
#include <cstddef>
#include <cstdint>

#include "autocad/scan/customchecks.h"
#include "platform/win/codepage.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = nwfuzz::InputText(data, size);
  CustomReportResults results;
  LoadCustomCheckDefinitions(CString(nwfuzz::WriteInputFile("checks.ini", input).wstring()), results);
  if (CountCheckDefinitions(results.checks) > static_cast<int>(results.checks.size()))
    nwfuzz::Fail("checks counted among those read");

  CheckResult result;
  result.ParseDetails(CString(nw::fromAnsi(input)));
  return 0;
}
