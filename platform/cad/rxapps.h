// The applications loaded into the host, as the dynamic linker of the host program keeps them:
// each is registered by its file name with the way to unload it, so the host's ARX command can
// list and unload them.
//
// Promises:
// - An application is found by its file name or by that name without its extension, without
//   regard to case ("NORMWRIGHT" finds "normwright.so").
// - unloadLoadedApp forgets the application before it runs its unloader, so the unloader may
//   end the application's code and a second request finds nothing.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::cad {

// Registers an application under its file name (a later registration of the same name
// replaces the earlier one).
void registerLoadedApp(const std::wstring& fileName, std::function<void()> unload);
// Forgets an application without unloading it (its owner unloads it itself).
void forgetLoadedApp(std::wstring_view fileName);
// The file names of the loaded applications, in the order they were registered.
std::vector<std::wstring> loadedApps();
// Unloads the application of that name; false when none is loaded by that name.
bool unloadLoadedApp(std::wstring_view name);

}  // namespace nw::cad
