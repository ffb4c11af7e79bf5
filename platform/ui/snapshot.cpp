#include "platform/ui/snapshot.h"

#include "platform/ui/snapshotmodule.h"
#include "platform/win/ondemandmodule.h"

namespace nw::ui {
namespace {
// An address inside this library, whose folder holds the module.
const char kHere = 0;
}  // namespace

std::vector<std::string> writeWindowSnapshot(CWnd& window, const std::filesystem::path& png) {
  return nw::moduleInterface<SnapshotModule>("libnwsnapshot.so", "nwSnapshotModule", &kHere)
      .writeWindowSnapshot(window, png);
}

}  // namespace nw::ui
