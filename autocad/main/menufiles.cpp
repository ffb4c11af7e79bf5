#include "autocad/main/menufiles.h"

#include <filesystem>

#include "autocad/common/acadgfxhost.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/lisp/lispquote.h"
#include "platform/com/acadapp.h"
#include "platform/com/acpartialmenu.h"
#include "platform/com/acprofile.h"
#include "platform/ui/msgbox.h"
#include "platform/win/casefold.h"
#include "qvslib/src/base/filepaths.h"
#include "platform/win/pathresolve.h"

namespace nw::plugin {

namespace {

std::wstring Replaced(std::wstring text, const std::wstring& from, const std::wstring& to) {
  for (auto at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::wstring GetProductName() { return L"Normwright"; }

std::wstring GetMenuFilePath(const PluginSettings& settings) {
  std::wstring folder = settings.menuLocation;
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
    folder += folder.find(L'/') != std::wstring::npos ? L'/' : L'\\';
  return folder + GetProductName() + L".cui";
}

std::wstring AdminMenuFilePath(const PluginSettings& settings) {
  return Replaced(GetMenuFilePath(settings), L".cui", L"admin.cui");
}

std::wstring StartupMenuFilePath(const PluginSettings& settings) {
  return settings.menuLocation + Replaced(L"\\" + GetProductName() + L".cuix", L".cuix", L"2017.cuix");
}

void LoadStartupMenu(const PluginSettings& settings) {
  const std::wstring path = StartupMenuFilePath(settings);
  if (acedLoadPartialMenu(path.c_str())) return;
  acedUnloadPartialMenu(path.c_str());
  acedLoadPartialMenu(path.c_str());
}

std::wstring StandardChangeExpression(const std::wstring& dataSourceName) {
  return L"(onstandardchange " + nw::lisp::quoteString(dataSourceName) + L")\n";
}

void CmdLoadAdminCui() {
  const std::wstring source = AdminMenuFilePath(Plugin().settings);
  std::error_code ec;
  if (!Plugin().settings.menuLocation.empty() && std::filesystem::is_regular_file(nw::pathFromWide(source), ec)) {
    const std::filesystem::path folder =
        nw::pathFromWide(GetPathFolder(GetClientCacheFolder()).GetString()) / "menus";
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path copy = folder / nw::pathFromWide(GetPathFileName(CString(source.c_str())).GetString());
    if (std::filesystem::copy_file(nw::pathFromWide(source), copy, std::filesystem::copy_options::overwrite_existing, ec)) {
      const std::wstring load = L"(command \"_cuiload\" " + nw::lisp::quoteString(nw::wideFromPath(copy)) + L" )";
      ads_queueexpr(load.c_str());
      ads_queueexpr(L"(command \"_wscurrent\" \"\" )");
      return;
    }
  }
  MessageBoxW(nullptr, (L"Normwright Menu file not found." + source).c_str(), L"Normwright", MB_OK);
}

void NotifyStandardChange(AcApDocument* document, const std::wstring& dataSourceName) {
  if (document == nullptr || !IsLoggedIn()) return;
  const auto& settings = Plugin().settings;
  if (settings.customStandardChange) {
    const std::wstring text = StandardChangeExpression(dataSourceName);
    if (document->isQuiescent())
      acDocManager->sendStringToExecute(document, text.c_str(), true, false, true);
    else
      ads_queueexpr(text.c_str());
  }
  if (settings.autoChangeProfile) SwitchProfileForStandard(document, dataSourceName);
}

bool SwitchProfileForStandard(AcApDocument* document, const std::wstring& name) {
  std::vector<AcString> profiles;
  acProfileManagerPtr()->ProfileListNames(profiles);
  const AcString* found = nullptr;
  for (const AcString& profile : profiles)
    if (nw::equalsNoCase(profile.str(), name)) {
      found = &profile;
      break;
    }
  if (found == nullptr) return false;
  resbuf current{};
  if (acedGetVar(L"CPROFILE", &current) != RTNORM || current.restype != RTSTR) return false;
  const std::wstring currentName = current.resval.rstring;
  acutDelBuffer(current.resval.rstring);
  if (nw::equalsNoCase(currentName, found->str())) return false;
  IAcadApplication* application = acedGetAcadApplication();
  return application != nullptr && application->put_ActiveProfile(found->str()) == S_OK;
}

}  // namespace nw::plugin
