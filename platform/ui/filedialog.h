// File and folder dialogs, answered by the installed UI driver (`file "…"`, `folder "…"`, or
// `file cancel` / `folder cancel`).
//
// askFile gives the chosen paths as the dialog would: full paths (a relative answer is taken from
// the working folder), the default extension added to a name that has none; an open dialog with mustExist refuses a missing file (the step is rejected); a
// save dialog with overwritePrompt asks "… already exists. Do you want to replace it?" (Yes/No)
// and asks for another name on No. CFileDialog and CFolderPickerDialog are the class library's
// dialogs over these calls. askFolder gives a full path too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/uidriver.h"
#include "platform/ui/winuser.h"

class CWnd;
struct POSITION__;
using POSITION = POSITION__*;

namespace nw::ui {

struct FileDialogOptions {
  FileRequest request;
  bool overwritePrompt = false;
};

// The chosen paths; empty when cancelled.
std::vector<std::wstring> askFile(const FileDialogOptions& options);
// The chosen folder; nullopt when cancelled.
std::optional<std::wstring> askFolder(const FolderRequest& request);
// Filters in the class library's "Name|*.a;*.b|Name|*.c||" form.
std::vector<FileFilter> parseFileFilter(const std::wstring& filter);

}  // namespace nw::ui

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

struct OPENFILENAMEW {
  HWND hwndOwner = nullptr;
  DWORD nFilterIndex = 1;
  LPCWSTR lpstrInitialDir = nullptr;
  LPCWSTR lpstrTitle = nullptr;
  DWORD Flags = 0;
};

class CFileDialog {
 public:
  CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
              CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
  virtual ~CFileDialog() = default;

  // Callers may set m_ofn.lpstrTitle, lpstrInitialDir, Flags and nFilterIndex before DoModal.
  OPENFILENAMEW m_ofn;

  // IDOK with the chosen path(s), or IDCANCEL.
  virtual INT_PTR DoModal();
  std::wstring GetPathName() const;
  std::wstring GetFileName() const;
  std::wstring GetFileExt() const;
  std::wstring GetFileTitle() const;
  std::wstring GetFolderPath() const;
  POSITION GetStartPosition() const;
  std::wstring GetNextPathName(POSITION& position) const;
  BOOL GetReadOnlyPref() const { return FALSE; }

 private:
  bool open_;
  std::wstring defaultExtension_;
  std::wstring fileName_;
  std::wstring filter_;
  std::vector<std::wstring> chosen_;
};

class CFolderPickerDialog {
 public:
  explicit CFolderPickerDialog(LPCTSTR folder = nullptr, DWORD flags = 0, CWnd* parent = nullptr, DWORD size = 0,
                               BOOL nonFileSystemFolders = FALSE);
  virtual ~CFolderPickerDialog() = default;

  LPCWSTR title = nullptr;

  virtual INT_PTR DoModal();
  std::wstring GetPathName() const { return chosen_; }
  std::wstring GetFolderPath() const { return chosen_; }

 private:
  std::wstring initialFolder_;
  std::wstring chosen_;
};
