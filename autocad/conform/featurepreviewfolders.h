// Where the 32 x 32 pictures of a feature table's features live, whether a table has any, and
// deleting them: "<client data>/FeaturePreview/<title>_<table>/<id>.bmp", <title> being the
// table's data-source name without folder, extension and trailing ';' characters. The staging
// folder "FeaturePreview/Temp/<title>_<table>/" serves renumbering.
//
// A table whose folder name would not be a single plain folder (a separator in the table name,
// "." or "..") has no picture folder: its paths are empty and nothing is deleted for it, since
// the names come from the standards database. Main thread only.
#pragma once

#include "platform/mfc/afx.h"

class FeatureTable;

// The table's picture folder, ending in "/"; made when `create` (empty when that fails).
CString FeaturePreviewTableFolder(const CString& dataSourceName, const CString& tableName, bool create);
// The feature's picture (the folder is not made); empty for a table without a folder.
CString GetFeaturePreviewPath(int featureId, const CString& dataSourceName, const CString& tableName);
// The same under the staging folder, which is made; empty when it cannot be.
CString GetFeaturePreviewTempPath(int featureId, const CString& dataSourceName, const CString& tableName);
// 1 when the table's folder holds at least one file (subfolders do not count), else 0.
int FeaturePreviewsExist(const CString& dataSourceName, const CString& tableName);
// Deletes the table's picture folder and says so in a message box. 1, or 0 when interrupted.
int DeleteFeaturePreviews(const FeatureTable& table);
// The folder and everything in it, without a word.
void RemoveFeaturePreviewFolder(const CString& folder);
