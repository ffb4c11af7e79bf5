/*
 * Builds the folder and file paths of a feature table's pictures, looks for existing pictures and
 * deletes them. The paths start from TableFolderName, which returns an empty string for a name
 * that would not be one plain folder; the other functions pass that emptiness on, and
 * RemoveFeaturePreviewFolder does nothing with it. The two picture path functions and
 * DeleteFeaturePreviews turn a std::exception into an empty path or 0.
 */
#include "autocad/conform/featurepreviewfolders.h"

#include <exception>

#include "autocad/standards/standardsdocs.h"
#include "platform/ui/msgbox.h"
#include "platform/win/fileops.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

constexpr const wchar_t* kPreviewFolder = L"FeaturePreview/";
constexpr const wchar_t* kStagingFolder = L"FeaturePreview/Temp/";

// "<title>_<table>", or empty when it would not name one plain folder.
CString TableFolderName(CString dataSourceName, const CString& tableName) {
  // The trailing semicolons go first, so that they cannot become part of the title: "Roads.mdb;"
  // with table "Signs" gives "Roads_Signs".
  dataSourceName.TrimRight(L';');
  const CString name = GetPathTitle(dataSourceName) + L"_" + tableName;
  if (name.FindOneOf(L"/\\") >= 0 || name == L"." || name == L"..") return CString();
  return name;
}

CString PictureName(int featureId) {
  CString name;
  name.Format(L"%d.bmp", featureId);
  return name;
}

}  // namespace

CString FeaturePreviewTableFolder(const CString& dataSourceName, const CString& tableName, bool create) {
  const CString name = TableFolderName(dataSourceName, tableName);
  if (name.IsEmpty()) return CString();
  const CString folder = GetClientDataFolder(kPreviewFolder + name + L"/", create);
  // An empty folder stays empty: adding the slash to it would give "/", which callers would take
  // for a real path.
  return folder.IsEmpty() || folder.Right(1) == L"/" ? folder : folder + L"/";
}

CString GetFeaturePreviewPath(int featureId, const CString& dataSourceName, const CString& tableName) {
  try {
    const CString folder = FeaturePreviewTableFolder(dataSourceName, tableName, false);
    return folder.IsEmpty() ? CString() : folder + PictureName(featureId);
  } catch (const std::exception&) {
    return CString();
  }
}

CString GetFeaturePreviewTempPath(int featureId, const CString& dataSourceName, const CString& tableName) {
  try {
    const CString name = TableFolderName(dataSourceName, tableName);
    if (name.IsEmpty()) return CString();
    const CString folder = GetClientDataFolder(kStagingFolder + name, true);
    return folder.IsEmpty() ? CString() : folder + L"/" + PictureName(featureId);
  } catch (const std::exception&) {
    return CString();
  }
}

int FeaturePreviewsExist(const CString& dataSourceName, const CString& tableName) {
  const CString folder = FeaturePreviewTableFolder(dataSourceName, tableName, false);
  if (folder.IsEmpty()) return 0;
  WIN32_FIND_DATAW entry{};
  // The search also returns "." and "..", even in an empty folder, so a successful first call does
  // not yet prove that there is a picture.
  const HANDLE search = FindFirstFileW(folder + L"*.*", &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int found = 0;
  do {
    const CString name(entry.cFileName);
    if (name != L"." && name != L".." && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) found = 1;
  } while (found == 0 && FindNextFileW(search, &entry));
  FindClose(search);
  return found;
}

void RemoveFeaturePreviewFolder(const CString& folder) {
  if (folder.IsEmpty()) return;
  DeleteFolderRecursive(folder);
  RemoveDirectoryW(folder);
}

int DeleteFeaturePreviews(const FeatureTable& table) {
  try {
    // `create` is false, so no folder is made only to be deleted.
    RemoveFeaturePreviewFolder(FeaturePreviewTableFolder(table.GetDataSourceName(), table.GetName(), false));
    CString message = L"Feature icons for table \"<ftname>\" deleted.";
    message.Replace(L"<ftname>", table.GetName());
    MessageBoxW(nullptr, message, L"Normwright", MB_OK | MB_ICONINFORMATION);
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}
