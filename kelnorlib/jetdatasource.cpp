// Connect strings and file DSNs built from a template text and a database file.
// A template naming the SQLite driver gets "Database=" and a new, empty SQLite database file
// (an empty file is a valid empty database); other templates get Jet's "DBQ=".
#include <filesystem>
#include <string>
#include <vector>

#include "kelnorlib/libtext.h"
#include "kelnorlib/odbcinstaller.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

namespace kn {
namespace {

bool readTemplate(const wchar_t* path, std::string& text) {
  nw::ResolvedPath file = nw::resolveExisting(std::wstring_view(path));
  if (!file || !nw::readFile(file.path, text)) return false;
  return !text.empty();
}

bool namesSqlite(const std::string& text) {
  std::string lower;
  for (char c : text) lower += lowerC(c);
  return lower.find("sqlite") != std::string::npos;
}

// The database key for the template's driver; a SQLite database file is made when missing.
bool databaseEntry(const std::string& templ, const std::wstring& database, std::string& key) {
  if (!namesSqlite(templ)) {
    key = "DBQ=";
    return true;
  }
  key = "Database=";
  std::filesystem::path file = nw::fromWindowsPath(database);
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return true;
  return static_cast<bool>(nw::writeFileAtomic(file, std::string()));
}

}  // namespace

}  // namespace kn

using namespace kn;

extern "C" {

int qzDBWin_createJetConnectStr(wchar_t* out, int size, const wchar_t* templatePath, const wchar_t* databasePath) {
  if (out == nullptr || templatePath == nullptr || databasePath == nullptr || size <= 0) return 1;
  *out = 0;
  std::string templ, key;
  if (!readTemplate(templatePath, templ) || !databaseEntry(templ, databasePath, key)) return 1;
  std::wstring text = widen(templ.c_str()) + widen(key.c_str()) + databasePath;
  copyCut(out, text, static_cast<std::size_t>(size - 1));
  return 0;
}

int qzDBWin_createJetFileDSN(wchar_t* out, const wchar_t* templatePath, const wchar_t* dsnFolderPath,
                             const wchar_t* databasePath) {
  if (out == nullptr || templatePath == nullptr || databasePath == nullptr || dsnFolderPath == nullptr) return 1;
  *out = 0;
  std::string templ, key;
  if (!readTemplate(templatePath, templ) || !databaseEntry(templ, databasePath, key)) return 1;
  std::filesystem::path dsn = nw::fromWindowsPath(dsnFolderPath).parent_path() / "test.dsn";
  std::error_code ec;
  std::filesystem::remove(dsn, ec);
  // The template's "key=value" lines, then the database, through the installer's own writer.
  std::string file = dsn.string();
  std::size_t start = 0;
  while (start < templ.size()) {
    std::size_t end = templ.find_first_of("\r\n", start);
    if (end == std::string::npos) end = templ.size();
    std::string line = templ.substr(start, end - start);
    start = end + 1;
    std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '[' || equals == std::string::npos) continue;
    if (!writeFileDsnEntry(file, line.substr(0, equals), line.substr(equals + 1)))
      return 1;
  }
  std::string database = narrow(databasePath);
  if (!writeFileDsnEntry(file, key.substr(0, key.size() - 1), database)) return 1;
  copyCut(out, L"FileDSN=" + widen(file.c_str()), 1023);
  return 0;
}

}  // extern "C"
