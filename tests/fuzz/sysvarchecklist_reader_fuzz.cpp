// Fuzz target of the system-variable check list reader: any file gives a list of checks (maybe
// none) or is refused, never a crash; the checks of a well-formed file are written, and read
// back the same.
// The type and the operation are stored without references of their own, so checks whose type
// or operation hold markup characters (no real variable type or operator does) are not
// compared.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "autocad/scan/sysvarchecklist.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/wellformedxml.h"

namespace {

bool StoredAsTheyAre(const std::vector<AcadCheckRecord>& checks) {
  for (const AcadCheckRecord& check : checks)
    if (check.variableType.FindOneOf(L"&<>'\"") >= 0 || check.compareOperation.FindOneOf(L"&'\"") >= 0) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = nwfuzz::InputText(data, size);
  const auto input = nwfuzz::WriteInputFile("checks.xml", bytes);
  std::vector<AcadCheckRecord> checks;
  if (!ReadCheckListFile(CString(input.wstring()), checks) || checks.empty() || !nwfuzz::IsWellFormedXml(bytes) ||
      !StoredAsTheyAre(checks))
    return 0;
  const CString written((input.parent_path() / "written.xml").wstring());
  std::vector<AcadCheckRecord> reread;
  if (!WriteCheckListFile(written, checks) || !ReadCheckListFile(written, reread)) nwfuzz::Fail("written checks read");
  if (reread != checks) nwfuzz::Fail("checks read back as written");
  return 0;
}
