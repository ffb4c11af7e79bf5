// Loads an application (the plug-in) into the host and talks to its entry point.
//
// The plug-in is a shared object exporting "acrxEntryPoint" (and "acrxGetApiVersion"). Loading
// sends kInitAppMsg; unloading sends kUnloadAppMsg and closes the object. Drawing messages are
// sent for each drawing that loads or is about to unload.
#pragma once

#include <filesystem>
#include <string>

#include "platform/cad/rxdefs.h"

namespace nwhost {

class LoadedPlugin {
 public:
  // Opens the shared object and sends kInitAppMsg. Throws std::runtime_error naming the file and
  // the loader's reason when it cannot be loaded or lacks the entry point.
  explicit LoadedPlugin(const std::filesystem::path& path);
  ~LoadedPlugin();  // sends kUnloadAppMsg, then closes the object
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  AcRx::AppRetCode send(AcRx::AppMsgCode message, void* argument = nullptr);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  void* handle_ = nullptr;
  AcRxEntryPointFn entryPoint_ = nullptr;
};

// The folder of the running nwhost, which is also the host's install folder (default drawings,
// support files); the current folder when the program's path cannot be read.
std::filesystem::path hostFolder();
// normwright.so in hostFolder().
std::filesystem::path defaultPluginPath();

}  // namespace nwhost
