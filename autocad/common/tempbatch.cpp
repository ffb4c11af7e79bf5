// RunViaTempBatchFile: one command line in a temporary batch file, run and waited for.
#include <cwctype>

#include "autocad/common/commands.h"
#include "autocad/common/windowplacement.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "platform/win/shellfolders.h"

namespace {

// C0 and C1 controls and DEL: none may reach a command line, where a line end would start a
// second command.
bool hasControlCharacter(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  }
  return false;
}

CString quoted(const CString& value) { return L"\"" + value + L"\""; }

}  // namespace

int RunViaTempBatchFile(const CString& program, const std::vector<CString>& values) {
  if (program.IsEmpty() || hasControlCharacter(program) || program.Find(L'"') >= 0) return 0;
  CString line = program.Find(L' ') >= 0 ? quoted(program) : program;
  for (const CString& value : values) {
    if (hasControlCharacter(value) || value.Find(L'"') >= 0) return 0;
    line += L" " + quoted(value);
  }
  wchar_t folder[1024] = {};
  const DWORD length = GetTempPathW(1023, folder);
  const CString path = CString(length > 0 ? folder : L"") + L"Normwright.bat";
  const std::string text = "@echo off\r\n" + nw::toUtf8(std::wstring_view(line)) + "\r\n";
  if (!nw::writeFileAtomic(nw::pathFromWide(std::wstring_view(path)), text)) return 0;
  RunProgramAndWait(path, nullptr, 0);
  return 1;
}
