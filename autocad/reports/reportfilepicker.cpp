#include "autocad/reports/reportfilepicker.h"

#include <system_error>

#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/win/shellfolders.h"
#include "platform/win/pathresolve.h"

std::vector<CString> AskReportFiles(const wchar_t* title, const CString& defaultName, const wchar_t* extension,
                                    const wchar_t* dialogName, int flags) {
  std::vector<CString> chosen;
  resbuf* result = nullptr;
  if (acedGetFileNavDialog(title, defaultName.GetString(), extension, dialogName, flags, &result) != RTNORM)
    return chosen;
  for (const resbuf* item = result; item != nullptr; item = item->rbnext)
    if (item->restype == RTSTR && item->resval.rstring != nullptr) chosen.emplace_back(item->resval.rstring);
  acutRelRb(result);
  return chosen;
}

CString FolderWithSeparator(const std::filesystem::path& folder) {
  CString text(nw::wideFromPath(folder).c_str());
  if (!text.IsEmpty() && text.Right(1) != L"/" && text.Right(1) != L"\\") text += L"/";
  return text;
}

CString DocumentsFolderForPicker() {
  const std::filesystem::path folder = nw::specialFolder(nw::SpecialFolder::Documents);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return FolderWithSeparator(folder);
}

CString FolderOfFile(const CString& path) {
  return FolderWithSeparator(nw::pathFromWide(path.GetString()).parent_path());
}
