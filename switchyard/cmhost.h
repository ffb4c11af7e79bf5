// For hosts of the command-mapping editor: loads the library at run time, binds its five exports
// by name, runs create, load, show, free and delete in that order (an export that is missing is
// skipped; nothing after create runs without an object) and unloads the library again.
// Header-only, so a host uses it without linking the editor.
#pragma once

#include <dlfcn.h>

#include <filesystem>

#include "switchyard/cminterface.h"

namespace nw::switchyard {

template <typename Fn>
Fn BindEditorExport(void* library, const char* name) {
  return reinterpret_cast<Fn>(dlsym(library, name));
}

// How a run of the editor went: the library could not be loaded, it made no interface object
// (or lacks CreateCMInterface), or it made one, so the mapping file may have changed.
enum class MappingEditorRun { kNotLoaded, kNoInterface, kRan };

inline MappingEditorRun RunMappingEditor(const std::filesystem::path& library, const char* mappingFile, HWND parent) {
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return MappingEditorRun::kNotLoaded;
  const auto create = BindEditorExport<CreateCMInterfaceFn>(handle, "CreateCMInterface");
  CCMInterface* object = create != nullptr ? create() : nullptr;
  if (object != nullptr) {
    if (const auto load = BindEditorExport<LoadInterfaceFn>(handle, "LoadInterface")) load(object, mappingFile, parent);
    if (const auto show = BindEditorExport<ShowSwitchyardDlgFn>(handle, "ShowSwitchyardDlg")) show(object);
    if (const auto release = BindEditorExport<FreeInterfaceFn>(handle, "FreeInterface")) release(object);
    if (const auto destroy = BindEditorExport<DeleteCMInterfaceFn>(handle, "DeleteCMInterface")) destroy(object);
  }
  dlclose(handle);
  return object != nullptr ? MappingEditorRun::kRan : MappingEditorRun::kNoInterface;
}

// True when the library gave an interface object: the mapping file may have changed and the
// host re-reads it. False when the library cannot be loaded or made no object.
inline bool RunCommandMappingEditor(const std::filesystem::path& library, const char* mappingFile, HWND parent) {
  return RunMappingEditor(library, mappingFile, parent) == MappingEditorRun::kRan;
}

}  // namespace nw::switchyard
