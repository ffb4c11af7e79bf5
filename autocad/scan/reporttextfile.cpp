#include "autocad/scan/reporttextfile.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/filepaths.h"

bool WriteReportTextFile(const CString& path, CString text, const wchar_t* what, CString& error) {
  text.Replace(L"\r\n", L"\n");
  text.Replace(L"\n", L"\r\n");
  return WriteReportFile(path, text, what, error);
}

bool WriteReportFile(const CString& path, const CString& text, const wchar_t* what, CString& error) {
  // A read-only file is not replaced: on Windows its mark stops the write, and the write bits
  // stand for it here, where the process might replace the file regardless.
  if (IsReadOnlyFile(path)) {
    error = CString(L"Cannot write the ") + what + L" " + path + L": the file is read-only";
    return false;
  }
  const nw::ResolvedPath resolved = nw::resolveForCreate(std::wstring_view(path.GetString()));
  const int cause = !resolved ? ENOENT : nw::writeFileAtomic(resolved.path, nw::toUtf8(text.str())).error;
  if (cause == 0) return true;
  error = CString(L"Cannot write the ") + what + L" " + path + L": " +
          CString(nw::fromAnsi(std::strerror(cause)).c_str());
  return false;
}
