// Fuzz target of the DXF reader: any bytes either load or fail with a message, never crash;
// a drawing that loads also opens every object and writes itself out again. Inputs are kept
// small (the run gives libFuzzer the same limit as -max_len, which cuts bigger seeds to it), so
// that each costs little and a short run tries many.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dxf/dxfio.h"
#include "tests/fuzz/fuzzinput.h"

namespace {
constexpr std::size_t kMaxInputBytes = 64 * 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInputBytes) return 0;
  AcDbDatabase db(false, true);
  nw::cad::DatabaseImpl& impl = db.nwImpl();
  if (!nw::cad::DxfReader::read(impl, std::string(reinterpret_cast<const char*>(data), size), "fuzz.dxf")) {
    if (impl.lastError.empty()) nwfuzz::Fail("a failure says why");
    return 0;
  }
  // Opening an object that names a handle the file lacks adds a stub for it, which moves the
  // container's iterators (not its elements): walk by position.
  for (std::size_t i = 0; i < impl.stubs.size(); ++i) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, AcDbObjectId(&impl.stubs[i]), AcDb::kForRead, true) == Acad::eOk) object->close();
  }
  std::string out = db.nwDxfText();
  AcDbDatabase again(false, true);
  nw::cad::DxfReader::read(again.nwImpl(), std::move(out), "fuzz-saved.dxf");
  return 0;
}
