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
// message whatever the command does with the error. Safe to call from any thread: whoever asks
// for a module while another thread loads it waits for that load instead of starting another.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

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

// The interface a module's entry function returns: `Interface* entry()`.
template <class Interface>
Interface& moduleInterface(const char* fileName, const char* entry, const void* anchor) {
  using Entry = Interface* (*)();
  return *reinterpret_cast<Entry>(loadModuleEntry(fileName, entry, anchor))();
}

}  // namespace nw
