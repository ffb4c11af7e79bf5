#include "platform/com/workbookmodule.h"

#include "platform/win/ondemandmodule.h"

namespace nw::com {
namespace {
// An address inside this library, whose folder holds the module.
const char kHere = 0;
}  // namespace

WorkbookModule& workbookModule() {
  static WorkbookModule& module = nw::moduleInterface<WorkbookModule>("libnwworkbook.so", "nwWorkbookModule", &kHere);
  return module;
}

}  // namespace nw::com
