// Fuzz target of the report specification (.rpt) reader: any bytes load or are refused, never
// crash; a specification that loads is saved, and the saved file loads again and saves to the
// same bytes, so nothing read is lost or changed by a save.
#include <cstddef>
#include <cstdint>

#include "autocad/scan/reportspec.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/support/testenv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = nwfuzz::WriteInputFile("input.rpt", nwfuzz::InputText(data, size));
  CReportSpec spec;
  if (!spec.LoadFromXml(CString(input.wstring()))) return 0;
  const auto saved = input.parent_path() / "saved.rpt";
  const auto again = input.parent_path() / "saved-again.rpt";
  CReportSpec reloaded;
  if (!spec.SaveToXml(CString(saved.wstring())) || !reloaded.LoadFromXml(CString(saved.wstring())))
    nwfuzz::Fail("a saved specification loads");
  if (!reloaded.SaveToXml(CString(again.wstring()))) nwfuzz::Fail("a reloaded specification saves");
  if (nwtest::readText(saved) != nwtest::readText(again)) nwfuzz::Fail("saving is stable");
  return 0;
}
