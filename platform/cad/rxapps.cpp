/*
 * Keeps the loaded applications in one shared list, in registration order, which registering,
 * forgetting, listing and unloading all work on.
 */
#include "platform/cad/rxapps.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/win/casefold.h"
#include "platform/win/pathresolve.h"

namespace nw::cad {
namespace {

struct LoadedApp {
  std::wstring fileName;
  std::function<void()> unload;
};

std::vector<LoadedApp>& apps() {
  static std::vector<LoadedApp> loaded;
  return loaded;
}

bool isNamed(const LoadedApp& app, std::wstring_view name) {
  return nw::equalsNoCase(app.fileName, name) ||
         nw::equalsNoCase(nw::wideFromPath(nw::pathFromWide(app.fileName).stem()), name);
}

}  // namespace

void registerLoadedApp(const std::wstring& fileName, std::function<void()> unload) {
  // Dropping the earlier entry first moves a re-registered name to the end of the list; its old
  // unloader is discarded without being run.
  forgetLoadedApp(fileName);
  apps().push_back({fileName, std::move(unload)});
}

void forgetLoadedApp(std::wstring_view fileName) {
  std::erase_if(apps(), [&](const LoadedApp& app) { return nw::equalsNoCase(app.fileName, fileName); });
}

std::vector<std::wstring> loadedApps() {
  std::vector<std::wstring> names;
  for (const LoadedApp& app : apps()) names.push_back(app.fileName);
  return names;
}

bool unloadLoadedApp(std::wstring_view name) {
  auto& loaded = apps();
  const auto found = std::find_if(loaded.begin(), loaded.end(), [&](const LoadedApp& app) { return isNamed(app, name); });
  if (found == loaded.end()) return false;
  // Moved to a local because erase destroys the entry. The list is not touched after the call, so
  // the unloader may itself register or forget applications.
  const std::function<void()> unload = std::move(found->unload);
  loaded.erase(found);
  if (unload) unload();
  return true;
}

}  // namespace nw::cad
