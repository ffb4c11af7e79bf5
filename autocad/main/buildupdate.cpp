#include "autocad/main/buildupdate.h"

#include <algorithm>
#include <filesystem>

#include "autocad/common/acadgfxhost.h"
#include "autocad/main/buildsignature.h"
#include "autocad/main/menufiles.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/versiontexts.h"
#include "platform/ui/msgbox.h"
#include "platform/win/casefold.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/textlists.h"
#include "platform/win/pathresolve.h"

namespace nw::plugin {

namespace {

std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  return nw::wideFromPath(nw::pathFromWide(folder) / nw::pathFromWide(name));
}

int CompareNoCase(const std::wstring& a, const std::wstring& b) {
  return nw::foldCase(a).compare(nw::foldCase(b));
}

}  // namespace

std::wstring BuildCode(const std::wstring& version) {
  std::wstring code;
  std::size_t start = 0;
  for (int part = 0;; ++part) {
    const std::size_t end = version.find(L'.', start);
    std::wstring text = version.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (text.size() == 1) text = part == 1 ? text + L"0" : L"0" + text;
    code += text;
    if (end == std::wstring::npos) return code;
    start = end + 1;
  }
}

std::wstring BuildsFolder(const std::wstring& root, const std::wstring& productName) {
  return Join(Join(root, L"bin"), productName);
}

bool IsBuildFolder(const std::wstring& folder) {
  return AcadGfxIsBuildFolder(CString(folder.c_str())) || AcadGfxIsBuildFolder(CString(Join(folder, L"win64").c_str()));
}

std::vector<std::wstring> BuildProgramFiles(const std::wstring& folder) {
  const std::wstring programs = AcadGfxIsBuildFolder(CString(folder.c_str())) ? folder : Join(folder, L"win64");
  return {Join(programs, L"normwright.so"), Join(programs, L"libkelnorlib.so")};
}

bool VerifyBuild(const std::wstring& folder, const std::wstring& publicKeyHex, std::wstring& message) {
  if (!IsBuildFolder(folder)) {
    message = L"The folder " + folder + L" holds no build.";
    return false;
  }
  for (const std::wstring& file : BuildProgramFiles(folder)) {
    std::wstring reason;
    if (!VerifyFileSignature(file, publicKeyHex, reason)) {
      message = L"The build was not loaded: " + file + L" failed the signature check (" + reason + L").";
      return false;
    }
  }
  return true;
}

std::wstring GetNewerServerBuild(const std::wstring& serverDir, const std::wstring& productName,
                                 const std::wstring& runningCode) {
  const std::wstring builds = BuildsFolder(serverDir, productName);
  std::vector<CString> names;
  ListSubfolderNames(names, CString(builds.c_str()));
  // A folder that holds no build (an archive, notes, a half-copied build) is never offered, nor
  // does its name hide the builds beside it.
  std::erase_if(names, [&](const CString& name) { return !IsBuildFolder(Join(builds, name.GetString())); });
  if (names.empty()) return {};
  SortStringVector(names, true);
  // The newest build is the greatest name.
  const std::wstring newest(names.back().GetString());
  return CompareNoCase(newest, runningCode) > 0 ? newest : std::wstring();
}

void CheckForNewBuild() {
  const auto& settings = Plugin().settings;
  if (!settings.checkForNewVersion && !settings.autoUpdate) return;
  const std::wstring product(AcadGfxGetProductName().GetString());
  const std::wstring build = GetNewerServerBuild(settings.serverDir, product, BuildCode(GetFileVersionText()));
  if (build.empty()) return;
  const std::wstring title = GetProductName();
  if (!settings.autoUpdate) {
    const std::wstring question = L"New version available(" + build + L"). Do you want to update ?";
    if (MessageBoxW(nullptr, question.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  const std::wstring clientBuilds = BuildsFolder(settings.clientDir, product);
  if (!nw::equalsNoCase(settings.serverDir, settings.clientDir)) {
    const std::wstring source = Join(Join(BuildsFolder(settings.serverDir, product), build), L"*.*");
    if (!CopyFolder(CString(source.c_str()), CString(Join(clientBuilds, build).c_str()), nullptr)) {
      MessageBoxW(nullptr, L"Error : Can not copy new build files from server!!!", title.c_str(),
                  MB_YESNO | MB_ICONQUESTION);
      return;
    }
  }
  std::wstring message;
  if (!VerifyBuild(Join(clientBuilds, build), settings.buildPublicKey, message)) {
    MessageBoxW(nullptr, message.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
    return;
  }
  AcadGfxLoadVersionSwitch(AcadGfxGetProductLocation(), CString(clientBuilds.c_str()), CString(build.c_str()), false);
}

}  // namespace nw::plugin
