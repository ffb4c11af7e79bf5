#include "platform/cad/edprint.h"

#include <cstdio>
#include <cwchar>
#include <mutex>

#include "platform/cad/acedads.h"
#include "platform/cad/edsysvar.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

namespace nw::ed {
namespace {

struct CommandLine {
  std::mutex lock;
  nw::OutputFile log;
  bool logChecked = false;
};

CommandLine& commandLine() {
  static CommandLine state;
  return state;
}

}  // namespace

void printCommandLine(std::wstring_view text) {
  // Prints quote drawings, files and names: nothing of them reaches the terminal raw.
  const std::string bytes = nw::toUtf8(nw::shownLines(text));
  CommandLine& line = commandLine();
  std::lock_guard<std::mutex> guard(line.lock);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
  if (line.log.isOpen() && !line.log.write(bytes)) line.log.close();  // a full disk ends the log, not the host
}

bool setCommandLineLog(const std::filesystem::path& path) {
  CommandLine& line = commandLine();
  std::lock_guard<std::mutex> guard(line.lock);
  line.logChecked = true;
  line.log.close();
  if (path.empty()) return true;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  return static_cast<bool>(line.log.open(path, nw::OutputFile::Mode::Append));
}

void openCommandLineLogIfEnabled() {
  {
    CommandLine& line = commandLine();
    std::lock_guard<std::mutex> guard(line.lock);
    if (line.logChecked) return;
    line.logChecked = true;
  }
  if (sysVarInt(L"LOGFILEMODE", 0) == 1) setCommandLineLog(nw::pathFromWide(sysVarText(L"LOGFILENAME")));
}

}  // namespace nw::ed

ACHAR* acutNewString(const ACHAR* text) {
  if (!text) text = L"";
  const std::size_t length = std::wcslen(text);
  auto* copy = new ACHAR[length + 1];
  std::wmemcpy(copy, text, length + 1);
  return copy;
}
