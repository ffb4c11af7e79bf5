// Program launch and path quoting. Programs start with an argument vector from an absolute
// path: no shell reads the parameters and no helper program is taken from the current folder.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kelnorlib/knsystem.h"
#include "kelnorlib/libtext.h"
#include "kelnorlib/tokenizer.h"
#include "platform/win/handles.h"
#include "platform/win/pathresolve.h"
#include "platform/win/process.h"

namespace kn {
namespace {

constexpr int kFailure = 0x8000;

// A program name without a folder is looked up on $PATH; a relative path is refused.
std::filesystem::path absoluteProgram(const std::wstring& program) {
  std::filesystem::path given = nw::fromWindowsPath(program);
  if (given.is_absolute()) {
    nw::ResolvedPath resolved = nw::resolveExisting(given);
    return resolved ? resolved.path : std::filesystem::path();
  }
  if (given.has_parent_path()) return {};
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::filesystem::path folder = folders.substr(start, end - start);
    if (folder.is_absolute()) {
      std::filesystem::path candidate = folder / given;
      if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) return candidate;
    }
    start = end + 1;
  }
  return {};
}

std::wstring messageFor(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return L"The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return L"The system cannot find the path specified.";
    case ERROR_ACCESS_DENIED: return L"Access is denied.";
    case ERROR_NOT_ENOUGH_MEMORY: return L"Not enough memory resources are available to process this command.";
    case 1155: return L"No application is associated with the specified file for this operation.";
    default: return L"The program could not be started (error " + std::to_wstring(code) + L").";
  }
}

}  // namespace
}  // namespace kn

using namespace kn;

extern "C" {

int qzFile_launchApplication(const wchar_t* program, const wchar_t* parameters, int console, int wait, int unused,
                             void* owner, wchar_t* error256) {
  if (program == nullptr) return kFailure;
  std::wstring params = parameters ? parameters : L"";
  DWORD code = 0;
  std::filesystem::path executable = absoluteProgram(program);
  if (!executable.empty() && ::access(executable.c_str(), X_OK) == 0) {
    // There is no console to keep open and no waiting helper: the program runs on its own,
    // and the library does not wait for it, as before.
    HANDLE process = nw::startProcess(executable, nw::splitCommandLine(params));
    if (process != nullptr) {
      CloseHandle(process);
      return 0;
    }
    code = GetLastError();
  } else {
    // A document or folder opens for the user; its parameters have no meaning then.
    nw::ResolvedPath target = nw::resolveExisting(std::wstring_view(program));
    if (target && nw::openForUser(target.path, code)) return 0;
    if (!target) code = target.error;
    if (code == 0) code = ERROR_FILE_NOT_FOUND;
  }
  if (error256) copyCut(error256, messageFor(code), 255);
  return static_cast<int>(code ? code : kFailure);
}

int qzFile_quotePathA(char* out, const char* path, int perFolder) {
  if (out == nullptr || path == nullptr || *path == 0) return kFailure;
  std::string text(path), result;
  auto quoted = [](const std::string& part) {
    if (part.find(' ') == std::string::npos) return part;
    std::string bare;
    for (char c : part)
      if (c != '"') bare += c;
    return "\"" + bare + "\"";
  };
  if (!perFolder) {
    result = quoted(text);
  } else {
    std::string element;
    for (const char* p = path;;) {
      int consumed = readToken<char>(element, p, nullptr, nullptr, nullptr, "\\", nullptr, nullptr, 260);
      if (consumed == 0) break;
      p += consumed;
      result += quoted(element) + "\\";
    }
    if (!result.empty()) result.pop_back();
  }
  std::copy(result.begin(), result.end(), out);
  out[result.size()] = 0;
  return 0;
}

}  // extern "C"
