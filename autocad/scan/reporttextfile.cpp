#include "autocad/scan/reporttextfile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

bool WriteReportTextFile(const CString& path, CString text, const wchar_t* what, CString& error) {
  text.Replace(L"\r\n", L"\n");
  text.Replace(L"\n", L"\r\n");
  return WriteReportFile(path, text, what, error);
}

bool WriteReportFile(const CString& path, const CString& text, const wchar_t* what, CString& error) {
  const nw::ResolvedPath resolved = nw::resolveForCreate(std::wstring_view(path.GetString()));
  std::string why = !resolved ? std::strerror(ENOENT) : nw::whyNotWritable(resolved.path);
  if (why.empty()) {
    const int cause = nw::writeFileAtomic(resolved.path, nw::toUtf8(text.str())).error;
    if (cause == 0) return true;
    why = std::strerror(cause);
  }
  error = CString(L"Cannot write the ") + what + L" " + path + L": " + CString(nw::fromAnsi(why).c_str());
  return false;
}
