// On-demand modules: parts of the platform that need large libraries (pictures with cairo,
// workbooks with libxlsxwriter and libzip, Unicode tables) are shared objects of their own,
// loaded the first time something uses them, so a process that never draws a picture or writes
// a workbook never loads those libraries.
//
// A module is a file beside the library that asks for it (found through the address of a
// function of that library, so no folder is named here); it offers one C entry function that
// returns its interface. loadModuleEntry loads the file once per process and keeps it loaded.
// When the file is missing, cannot be loaded or lacks its entry, ModuleLoadError is thrown,
// naming the module's file and the cause; every later call throws the same error again. Each
// such failure is also told to the failure listener, if one is set, before it is thrown: the
// host's command processor sets one, so the command that needed the module fails with the
// message whatever the command does with the error. A caller that can do without a module asks
// with moduleEntryIfLoadable, which gives null instead and tells nobody. A module that will soon
// be needed can be loaded on a thread of its own (startLoadingModule) while the process goes on;
// whoever asks for it meanwhile waits for that load instead of starting another.
// Safe to call from any thread.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace nw {

class ModuleLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Replaces the failure listener (an empty function sets none).
void setModuleFailureListener(std::function<void(const std::string& message)> listener);

// The address of `entry` in the module `fileName`, which lies in the folder of the shared
// object holding `anchor` (an address of code or data inside it).
void* loadModuleEntry(const char* fileName, const char* entry, const void* anchor);

// As loadModuleEntry, but null when the module cannot be loaded; the failure is told to nobody.
void* moduleEntryIfLoadable(const char* fileName, const char* entry, const void* anchor);

// Loads the module on a new thread; destroying the returned thread waits for the load. A failure
// is kept for whoever asks for the module later, and told to nobody now.
std::jthread startLoadingModule(const char* fileName, const char* entry, const void* anchor);

// The interface a module's entry function returns: `Interface* entry()`.
template <class Interface>
Interface& moduleInterface(const char* fileName, const char* entry, const void* anchor) {
  using Entry = Interface* (*)();
  return *reinterpret_cast<Entry>(loadModuleEntry(fileName, entry, anchor))();
}

// As moduleInterface, but null when the module cannot be loaded (see moduleEntryIfLoadable).
template <class Interface>
Interface* moduleInterfaceIfLoadable(const char* fileName, const char* entry, const void* anchor) {
  using Entry = Interface* (*)();
  void* address = moduleEntryIfLoadable(fileName, entry, anchor);
  return address != nullptr ? reinterpret_cast<Entry>(address)() : nullptr;
}

}  // namespace nw
