// Fuzz target of the report result file (.ccr) reader, with the report specification header
// and the layout and watermark records inside it: any bytes read or fail with a message, never
// crash; what reads is written, and the written file reads again and writes the same bytes.
#include <cstddef>
#include <cstdint>

#include "autocad/scan/resultfile.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/support/testenv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = nwfuzz::WriteInputFile("input.ccr", nwfuzz::InputText(data, size));
  CReportSpec spec;
  std::vector<FileReportResult> results;
  CString error;
  if (!ReadReportResultFile(CString(input.wstring()), spec, results, error)) {
    if (error.IsEmpty()) nwfuzz::Fail("a failure says why");
    return 0;
  }
  const auto written = input.parent_path() / "written.ccr";
  const auto again = input.parent_path() / "written-again.ccr";
  CReportSpec reloadedSpec;
  std::vector<FileReportResult> reloaded;
  if (!WriteReportResultFile(CString(written.wstring()), spec, results, error) ||
      !ReadReportResultFile(CString(written.wstring()), reloadedSpec, reloaded, error) ||
      !WriteReportResultFile(CString(again.wstring()), reloadedSpec, reloaded, error))
    nwfuzz::Fail("what reads writes and reads again");
  if (nwtest::readText(written) != nwtest::readText(again)) nwfuzz::Fail("writing is stable");
  return 0;
}
