#include "platform/ui/filedialog.h"

#include <filesystem>

#include "platform/ui/msgbox.h"
#include "platform/win/pathresolve.h"

namespace nw::ui {
namespace {

std::wstring withDefaultExtension(const std::wstring& path, const std::wstring& extension) {
  if (extension.empty()) return path;
  const std::filesystem::path p = pathFromWide(path);
  if (p.has_extension()) return path;
  return path + L"." + extension;
}

// A dialog answers full paths: a relative one is taken from the working folder.
std::wstring fullPath(const std::wstring& path) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(pathFromWide(path), error);
  return error ? path : wideFromPath(full.lexically_normal());
}

}  // namespace

std::vector<FileFilter> parseFileFilter(const std::wstring& filter) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  while (start < filter.size()) {
    const std::size_t bar = filter.find(L'|', start);
    if (bar == std::wstring::npos) {
      parts.push_back(filter.substr(start));
      break;
    }
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<FileFilter> filters;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;
    filters.push_back({parts[i], parts[i + 1]});
  }
  return filters;
}

std::vector<std::wstring> askFile(const FileDialogOptions& options) {
  for (;;) {
    UiDriver& driver = requireUiDriver(describeFileRequest(options.request));
    std::vector<std::wstring> paths = driver.answerFile(options.request);
    for (std::wstring& path : paths) path = fullPath(withDefaultExtension(path, options.request.defaultExtension));
    if (paths.empty() || options.request.open || !options.overwritePrompt || !std::filesystem::exists(pathFromWide(paths.front())))
      return paths;
    const std::wstring name = wideFromPath(pathFromWide(paths.front()).filename());
    const std::wstring caption = options.request.title.empty() ? L"Save As" : options.request.title;
    const std::wstring question = name + L" already exists.\nDo you want to replace it?";
    if (MessageBoxW(nullptr, question.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) == IDYES) return paths;
  }
}

std::optional<std::wstring> askFolder(const FolderRequest& request) {
  std::optional<std::wstring> folder = requireUiDriver(describeFolderRequest(request)).answerFolder(request);
  if (folder) folder = fullPath(*folder);
  return folder;
}

}  // namespace nw::ui

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd*, DWORD, BOOL)
    : open_(openFileDialog != FALSE),
      defaultExtension_(defaultExtension != nullptr ? defaultExtension : L""),
      fileName_(fileName != nullptr ? fileName : L""),
      filter_(filter != nullptr ? filter : L"") {
  m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal() {
  nw::ui::FileDialogOptions options;
  nw::ui::FileRequest& r = options.request;
  r.open = open_;
  r.title = m_ofn.lpstrTitle != nullptr ? m_ofn.lpstrTitle : (open_ ? L"Open" : L"Save As");
  r.initialFolder = m_ofn.lpstrInitialDir != nullptr ? m_ofn.lpstrInitialDir : L"";
  r.fileName = fileName_;
  r.defaultExtension = defaultExtension_;
  r.filters = nw::ui::parseFileFilter(filter_);
  r.multiSelect = (m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
  r.mustExist = open_ && (m_ofn.Flags & OFN_FILEMUSTEXIST) != 0;
  options.overwritePrompt = !open_ && (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0;
  chosen_ = nw::ui::askFile(options);
  return chosen_.empty() ? IDCANCEL : IDOK;
}

std::wstring CFileDialog::GetPathName() const { return chosen_.empty() ? std::wstring() : chosen_.front(); }

std::wstring CFileDialog::GetFileName() const {
  return nw::wideFromPath(nw::pathFromWide(GetPathName()).filename());
}

std::wstring CFileDialog::GetFileExt() const {
  const std::wstring ext = nw::wideFromPath(nw::pathFromWide(GetPathName()).extension());
  return ext.empty() ? ext : ext.substr(1);
}

std::wstring CFileDialog::GetFileTitle() const { return nw::wideFromPath(nw::pathFromWide(GetPathName()).stem()); }

std::wstring CFileDialog::GetFolderPath() const {
  return nw::wideFromPath(nw::pathFromWide(GetPathName()).parent_path());
}

POSITION CFileDialog::GetStartPosition() const {
  return chosen_.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

std::wstring CFileDialog::GetNextPathName(POSITION& position) const {
  const std::size_t index = reinterpret_cast<std::uintptr_t>(position) - 1;
  if (index >= chosen_.size()) {
    position = nullptr;
    return {};
  }
  position = index + 1 < chosen_.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 2)) : nullptr;
  return chosen_[index];
}

CFolderPickerDialog::CFolderPickerDialog(LPCTSTR folder, DWORD, CWnd*, DWORD, BOOL)
    : initialFolder_(folder != nullptr ? folder : L"") {}

INT_PTR CFolderPickerDialog::DoModal() {
  nw::ui::FolderRequest request{title != nullptr ? title : L"Select Folder", initialFolder_};
  std::optional<std::wstring> chosen = nw::ui::askFolder(request);
  if (!chosen) return IDCANCEL;
  chosen_ = *chosen;
  return IDOK;
}
