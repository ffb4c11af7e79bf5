// The brand commands of the command group: QVSBRAND shows the one brand window for the working
// drawing, read-only for users who may not brand (or, on a branded drawing, not unbrand);
// QVSBRANDINFO lists the brands of every drawing below a chosen folder. The command table
// checks the login of QVSBRAND before it runs. Main thread only.
#pragma once

#include <vector>

#include "autocad/branding/brandinfosumdlg.h"

class CAcadBrandFileDlg;

namespace nw::branding {

void CmdBrand();
void CmdBrandInfo();

// The drawings in the folder and its subfolders, DXF files beside DWG files.
std::vector<CString> DrawingsBelow(const CString& folder);
// The summary row of one drawing: [path, "Error accessing file.", ""] when it cannot be read,
// [path, data source, tables joined by ","] when branded, [path, "", ""] otherwise.
CBrandInfoSumDlg::Row BrandSummaryRow(const CString& path);

// The brand window, when a QVSBRAND made it.
CAcadBrandFileDlg* BrandWindow();
// Destroys the brand window (the plug-in's unload and logout).
void CloseBrandWindow();

}  // namespace nw::branding
