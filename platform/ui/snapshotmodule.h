// The snapshot module (libnwsnapshot.so): window snapshots (snapshot.h) drawn with cairo,
// loaded the first time a snapshot is written (see platform/win/ondemandmodule.h), so a run
// without snapshots never loads cairo.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class CWnd;

namespace nw::ui {

class SnapshotModule {
 public:
  // See writeWindowSnapshot.
  virtual std::vector<std::string> writeWindowSnapshot(CWnd& window, const std::filesystem::path& png) = 0;

 protected:
  ~SnapshotModule() = default;
};

}  // namespace nw::ui
