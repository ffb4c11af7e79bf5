#include "autocad/fte/ftehtmlexport.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/common/windowplacement.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/csvwriter.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/reporttextfile.h"
#include "kelnorlib/sqldialect.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/winuser.h"
#include "platform/win/pathresolve.h"
#include "platform/win/process.h"
#include "platform/win/shellfolders.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledbsql.h"
#include "qvslib/src/ftm/featuretablename.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";

int Tell(const wchar_t* text, UINT icon) { return MessageBoxW(adsw_acadMainWnd(), text, kTitle, MB_OK | icon); }

// The newest row of a table by Report_Number; false when the query fails or finds none.
bool NewestRow(const std::wstring& table, FeatureTableRow& newest) {
  std::wstring sql;
  try {
    sql = kn::activeSqlDialect().newestRow(table, L"Report_Number");
  } catch (const std::invalid_argument&) {
    return false;
  }
  bool found = false;
  ftdb::Query(sql, [&](const FeatureTableRow& row) {
    newest = row;
    found = true;
    return false;
  });
  return found;
}

// A database value as a field of the printer's comma-separated lines, which it splits without
// quotes: its commas become blanks ("Synchronize with a, b" actions hold some).
CString Field(const FeatureTableRow& row, const wchar_t* column) {
  CString value = GetRowValueByColumnName(row, column);
  value.Replace(L",", L" ");
  return value;
}

bool MakeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder, error) || std::filesystem::create_directory(folder, error);
}

CString PathText(const std::filesystem::path& path) { return CString(nw::wideFromPath(path).c_str()); }

bool WriteConfiguration(const CString& path, const CString& tableName, const CString& csvPath, const CString& htmlPath) {
  CString versionLine, entryLine;
  QueryTableHistoryLines(tableName, versionLine, entryLine);
  // The printer skips blank lines and needs all seven fields of a table line: without history
  // the lines carry empty values instead, or the table would be read as the version pair.
  if (versionLine.IsEmpty()) versionLine = L",";
  if (entryLine.IsEmpty()) entryLine = tableName + L",,,,,";
  entryLine += L"," + csvPath;
  CString text, error;
  for (const CString& line : {CString(L","), CString(L";"), CString(L"\""), versionLine, entryLine,
                              L"out=" + htmlPath, CString(L"img=noimages")})
    text += line + L"\n";
  return WriteReportTextFile(path, text, L"report configuration", error);
}

}  // namespace

CString GetExportCacheFolder() {
  wchar_t appData[MAX_PATH] = L"";
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData) != S_OK || appData[0] == L'\0')
    return CString();
  std::filesystem::path folder = nw::fromWindowsPath(appData);
  for (const wchar_t* level : {L"Kelnor Software", L"Normwright Client"}) {
    folder /= nw::pathFromWide(level);
    if (!MakeFolder(folder)) return PathText(folder);
  }
  folder /= "Cache";
  MakeFolder(folder);
  return PathText(folder);
}

void QueryTableHistoryLines(const CString& tableName, CString& versionLine, CString& entryLine) {
  FeatureTableRow row;
  if (NewestRow(L"QVS_Version", row))
    versionLine = Field(row, L"Installed_Version") + L"," + Field(row, L"MS_Version");
  if (!IsValidFeatureTableName(tableName) || !NewestRow(std::wstring(ftdb::kHistoryPrefix) + tableName.str(), row))
    return;
  entryLine = tableName;
  for (const wchar_t* column : {L"Action", L"User_Name", L"Action_Date", L"Table_Version", L"Num_Features"})
    entryLine += L"," + Field(row, column);
}

bool WriteFeatureTableCsv(AcadFTEDialog& editor, CString& path) {
  editor.ShowFeature(nullptr);
  const FeatureTable* table = editor.GetCurrentTable();
  if (table == nullptr || table->Features().empty()) return false;
  path.Trim();
  if (path.IsEmpty()) {
    CFileDialog dialog(FALSE, L"csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"CSV File [*.csv]|*.csv||",
                       &editor);
    dialog.m_ofn.lpstrTitle = L"Export Feature Table to CSV";
    if (dialog.DoModal() == IDOK) path = dialog.GetPathName().c_str();
  }
  if (path.IsEmpty()) {
    Tell(L"Failed to export feature table in csv file.\nInvalid file path.", MB_ICONERROR);
    return false;
  }
  CCSVWriter writer;
  for (const auto& feature : table->Features())
    writer.AddRow(std::make_unique<CCSVDataRow>(MakeFeatureCsvRow(*feature)));
  return writer.WriteToFile(path);
}

void AcadFTEDialog::OnExportToHtml() {
  if (GlobalCommands.state.loggedIn == 0 || IsReadOnly()) return;
  try {
    const FeatureTable* table = GetCurrentTable();
    if (table == nullptr) {
      Tell(L"Feature table not selected.\nPlease select any item and try again.", MB_ICONINFORMATION);
      return;
    }
    const CString tableName = table->GetName();
    const nw::ResolvedPath printer = nw::resolveExisting(std::wstring_view(nw::plugin::Plugin().settings.htmlReportExe));
    if (!printer || !std::filesystem::is_regular_file(printer.path)) {
      // No page can be made: the command fails as well as saying so.
      NoteCommandRefusalInBox(adsw_acadMainWnd(),
                              L"ERROR: Executable file not found at Executable Location defined in config.",
                              MB_OK | MB_ICONERROR);
      return;
    }
    CFileDialog dialog(FALSE, L"html", tableName.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"Web Page [*.html]|*.html||", this);
    dialog.m_ofn.lpstrTitle = L"Export Feature Table to HTML";
    if (dialog.DoModal() != IDOK) return;
    const CString htmlPath(dialog.GetPathName().c_str());
    // An export that did not write the page fails the command naming it; the page the user
    // agreed to replace stays as it was until the printer puts a whole new one in its place.
    const auto failed = [&htmlPath] {
      nw::ed::commandProcessor().noteFailed((L"The HTML report " + htmlPath + L" could not be written.").GetString());
    };
    const std::filesystem::path cache = nw::fromWindowsPath(GetExportCacheFolder().GetString());
    CString csvPath = PathText(cache / "temp.csv");
    const CString configPath = PathText(cache / "temp");
    if (!WriteFeatureTableCsv(*this, csvPath) || !WriteConfiguration(configPath, tableName, csvPath, htmlPath))
      return failed();
    CString parameters;
    parameters.Format(L"\"%s\" \"%d\"", configPath.GetString(), 1);
    const int printed = RunProgramAndWait(PathText(printer.path), parameters.GetString(), SW_HIDE);
    std::error_code error;
    if (printed != 0 || !std::filesystem::is_regular_file(nw::fromWindowsPath(htmlPath.GetString()), error)) {
      Tell(L"The HTML report could not be written.", MB_ICONERROR);
      return failed();
    }
    ShellExecuteW(adsw_acadMainWnd(), L"open", htmlPath.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
  } catch (...) {
    Tell(L"Unknow exception in export to html.", MB_ICONINFORMATION);
  }
}
