#include "platform/win/ondemandmodule.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <utility>
#include <variant>

namespace nw {

namespace {

// The folder of the shared object (or program) that holds the address.
std::filesystem::path folderHolding(const void* anchor) {
  Dl_info info{};
  if (::dladdr(anchor, &info) == 0 || info.dli_fname == nullptr) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

std::string loadFailure(const std::string& module, const char* cause) {
  std::string why = cause != nullptr ? cause : "unknown cause";
  // The dynamic linker's message starts with the file's name, which the message names already.
  if (why.starts_with(module + ": ")) why.erase(0, module.size() + 2);
  return "cannot load the module " + module + ": " + why;
}

// A module's entry, or the failure found when it was first asked for.
std::variant<void*, std::string> load(const char* fileName, const char* entry, const void* anchor) {
  const std::filesystem::path file = folderHolding(anchor) / fileName;
  // RTLD_NOW: a missing symbol shows now, not as a crash in the middle of a command.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) return loadFailure(file.string(), ::dlerror());
  void* address = ::dlsym(handle, entry);
  if (address == nullptr) return loadFailure(file.string(), (std::string("it has no ") + entry).c_str());
  return address;
}

std::mutex& listenerMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<void(const std::string&)>& failureListener() {
  static std::function<void(const std::string&)> listener;
  return listener;
}

// The module's entry or the failure, loading the module on the first call; later calls (from any
// thread) wait for that load and get its outcome.
const std::variant<void*, std::string>& loadedEntry(const char* fileName, const char* entry, const void* anchor) {
  static std::mutex mutex;
  // Never destroyed, so a thread still loading a module while the process exits finds it whole.
  static auto& loaded = *new std::map<std::pair<std::string, std::string>, std::variant<void*, std::string>>;
  std::lock_guard lock(mutex);
  auto key = std::make_pair(std::string(fileName), std::string(entry));
  auto found = loaded.find(key);
  if (found == loaded.end()) found = loaded.emplace(std::move(key), load(fileName, entry, anchor)).first;
  return found->second;  // entries are never removed, so the reference stays valid
}

}  // namespace

void setModuleFailureListener(std::function<void(const std::string& message)> listener) {
  std::lock_guard lock(listenerMutex());
  failureListener() = std::move(listener);
}

void* loadModuleEntry(const char* fileName, const char* entry, const void* anchor) {
  const auto& outcome = loadedEntry(fileName, entry, anchor);
  if (void* const* address = std::get_if<void*>(&outcome)) return *address;
  const std::string& failure = std::get<std::string>(outcome);
  std::function<void(const std::string&)> listener;
  {
    std::lock_guard lock(listenerMutex());
    listener = failureListener();
  }
  if (listener) listener(failure);
  throw ModuleLoadError(failure);
}

}  // namespace nw
