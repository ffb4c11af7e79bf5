#include "autocad/reports/excelsupport.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>

#include "autocad/common/commandfailure.h"
#include "platform/com/excelapp.h"
#include "platform/ui/enumwindows.h"
#include "platform/ui/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/ui/wnd.h"
#include "qvslib/src/base/filepaths.h"

namespace {

// What one search compares and finds; read and written by the enumeration callback.
struct WindowSearch {
  CString first, second;
  HWND found = nullptr;
};

BOOL CheckWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  if (!IsWindowVisible(window) || GetParent(window) != nullptr) return TRUE;
  wchar_t title[257] = L"";
  GetWindowTextW(window, title, 256);
  const CString text(title);
  if (text.IsEmpty() || text.Find(search->first.GetString()) < 0 || search->second.IsEmpty() ||
      text.Find(search->second.GetString()) < 0)
    return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

HWND FindTopLevelWindow(const CString& first, const CString& second) {
  WindowSearch search{first, second, nullptr};
  EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void CloseOpenWorkbookWindow(const CString& workbookPath) {
  if (HWND window = FindTopLevelWindow(GetPathTitle(workbookPath), L"Microsoft Excel"))
    SendMessageW(window, WM_CLOSE, 0, 0);
}

bool SaveWorkbookOrSay(nw::com::ExcelWorkbook& book, nw::com::ExcelWorksheet& sheet, const CString& path) {
  if (sheet.SaveAs(path.str())) return true;
  NoteCommandRefusalInBox(nullptr, L"Can not save file: " + nw::fromAnsi(book.saveError()), MB_OK | MB_ICONWARNING);
  return false;
}

std::vector<ElementError> GetRepresentativeErrors(const std::vector<FileReportResult>& results, int file, int layout,
                                                  int limit) {
  std::vector<ElementError> picked;
  try {
    if (file < 0 || file >= static_cast<int>(results.size())) return picked;
    const FileReportResult& result = results[static_cast<std::size_t>(file)];
    if (layout < 0 || layout >= static_cast<int>(result.layouts.size())) return picked;
    std::map<std::size_t, std::vector<ElementError>> groups;
    for (const ElementError& error : result.layouts[static_cast<std::size_t>(layout)].elementErrors) {
      const CString handle = error.Handle();
      for (std::size_t k = 0; k < result.featureSummaries.size(); ++k) {
        if (result.featureSummaries[k].handles.HoldsNoCase(handle)) {
          groups[k].push_back(error);
          break;
        }
      }
    }
    // Equal sizes keep insertion order in the multimap; walking it backwards puts the later
    // entry first.
    std::multimap<std::size_t, const std::vector<ElementError>*> bySize;
    for (const auto& [position, errors] : groups) bySize.emplace(errors.size(), &errors);
    for (auto it = bySize.rbegin(); it != bySize.rend() && static_cast<int>(picked.size()) < limit; ++it) {
      ElementError sample = it->second->front();
      CString size;
      size.Format(L"(%d)", static_cast<int>(it->first));
      sample.SetHandle(sample.Handle() + size);
      picked.push_back(sample);
    }
  } catch (const std::exception&) {
    // What was picked before the failure is still a valid sample.
  }
  return picked;
}
