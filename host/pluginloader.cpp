#include "host/pluginloader.h"

#include <dlfcn.h>

#include <stdexcept>

namespace nwhost {

LoadedPlugin::LoadedPlugin(const std::filesystem::path& path) : path_(path) {
  // RTLD_NOW: a missing symbol is an error now, not a crash in the middle of a command.
  // RTLD_NODELETE: the code stays mapped after unloading, so a worker thread the plug-in
  // started (the server probe may outlive its time-out) can still end safely.
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle_) {
    const char* reason = ::dlerror();
    throw std::runtime_error("cannot load plug-in \"" + path.string() + "\": " + (reason ? reason : "unknown"));
  }
  entryPoint_ = reinterpret_cast<AcRxEntryPointFn>(::dlsym(handle_, "acrxEntryPoint"));
  if (!entryPoint_) {
    ::dlclose(handle_);
    handle_ = nullptr;
    throw std::runtime_error("plug-in \"" + path.string() + "\" has no acrxEntryPoint");
  }
  send(AcRx::kInitAppMsg, handle_);
}

LoadedPlugin::~LoadedPlugin() {
  if (!handle_) return;
  send(AcRx::kUnloadAppMsg, handle_);
  ::dlclose(handle_);
}

AcRx::AppRetCode LoadedPlugin::send(AcRx::AppMsgCode message, void* argument) {
  return entryPoint_(message, argument ? argument : handle_);
}

std::filesystem::path hostFolder() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : self.parent_path();
}

std::filesystem::path defaultPluginPath() { return hostFolder() / "normwright.so"; }

}  // namespace nwhost
