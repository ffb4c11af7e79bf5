/*
 * Opens the modeless window that brands the working drawing, and lists the brands found in a
 * folder's drawings. The window lives in one function-local static pointer that the opening,
 * querying and closing functions share, so a repeated command reuses it. Opening checks two
 * privileges, collects the connected database's feature tables, hands both results to the window
 * and then shows it. The folder listing reads the drawings one after another under a progress
 * window and shows the finished rows in a modal dialog.
 */
#include "autocad/branding/brandcommands.h"

#include <memory>
#include <optional>
#include <vector>

#include "autocad/branding/brandfiledlg.h"
#include "autocad/branding/brandinfosumdlg.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/conform/tablenames.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/acedads.h"
#include "platform/ui/filedialog.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/progressdlg.h"

namespace nw::branding {

namespace {

constexpr const wchar_t* kTitle = L"Normwright";

std::unique_ptr<CAcadBrandFileDlg>& BrandWindowReference() {
  static std::unique_ptr<CAcadBrandFileDlg> window;
  return window;
}

// All bits of the mask must be present, so a mask that combines privileges is met by a user who
// has every one of them.
bool Holds(std::uint32_t privilege) { return (nw::plugin::Plugin().privileges & privilege) == privilege; }

// The connected data source with every feature table of its database, in the database's order.
BrandInfo OfferedBrand() {
  BrandInfo brand;
  brand.dataSourceName = nw::plugin::Plugin().connection.dataSourceName.c_str();
  wchar_t** names = nullptr;
  int count = 0;
  // With a result other than 1 the brand still carries the data source name, but no tables.
  if (qzDBWin_describeDatabaseW(&names, &count) == 1) {
    for (int i = 0; i < count; ++i)
      if (const std::optional<CString> table = nw::conform::FeatureTableOfDatabaseTable(CString(names[i])))
        brand.featureTables.push_back(*table);
    // The names have been copied into CString objects by now, so the array can be released.
    qzDBWin_freeStringsArrayW(names, count);
  }
  return brand;
}

}  // namespace

std::vector<CString> DrawingsBelow(const CString& folder) {
  std::vector<CString> files;
  for (const wchar_t* extension : {L"dwg", L"dxf"}) FindFilesByExtension(files, folder, extension, true);
  return files;
}

CBrandInfoSumDlg::Row BrandSummaryRow(const CString& path) {
  Acad::ErrorStatus status = Acad::eOk;
  // The listing only reads: a drawing open in the editor (or in another program) is read too.
  const std::unique_ptr<AcDbDatabase> drawing =
      acadgfx::ReadSideDatabase(path, AcDbDatabase::kForReadAndAllShare, status);
  if (!drawing) return {path, L"Error accessing file.", CString()};
  if (!IsDrawingBranded(drawing.get())) return {path, CString(), CString()};
  const BrandInfo brand(drawing.get());
  CString tables;
  for (const CString& table : brand.featureTables) {
    // The comma goes in once there is text before it: Roads and Walls become "Roads,Walls".
    if (!tables.IsEmpty()) tables += L",";
    tables += table;
  }
  return {path, brand.dataSourceName, tables};
}

CAcadBrandFileDlg* BrandWindow() { return BrandWindowReference().get(); }

void CloseBrandWindow() {
  if (auto& window = BrandWindowReference()) {
    // The native window goes first, while the object that handles its messages still exists.
    if (window->GetSafeHwnd() != nullptr) window->DestroyWindow();
    window.reset();
  }
}

void CmdBrand() {
  bool readOnly = false;
  if (!Holds(nw::plugin::kPrivBrandDrawing)) {
    ::MessageBox(adsw_acadMainWnd(), L"You don't have permission to brand drawings.\n\nYou will be in read only mode.",
                 kTitle, MB_OK);
    readOnly = true;
  }
  // The null argument stands for the working drawing. This check runs whatever the first one
  // found, so a user lacking both privileges sees both messages on a branded drawing.
  if (!Holds(nw::plugin::kPrivUnbrandExistingFile) && IsDrawingBranded(nullptr)) {
    ::MessageBox(adsw_acadMainWnd(),
                 L"You don't have permission to unbrand drawings.\n\nYou will be in read only mode.", kTitle, MB_OK);
    readOnly = true;
  }
  const BrandInfo offered = OfferedBrand();
  auto& window = BrandWindowReference();
  if (!window) window = std::make_unique<CAcadBrandFileDlg>();
  // A hidden window still has its handle and is reused; without a handle it is created, and a
  // failure ends the command.
  if (window->GetSafeHwnd() == nullptr && !window->CreateModeless()) return;
  // Both members must be set before ShowWindow, because the show handler compares the drawing with
  // offeredBrand and enables controls by readOnly.
  window->readOnly = readOnly;
  window->offeredBrand = offered;
  if (window->IsWindowVisible())
    window->SetFocus();
  else
    window->ShowWindow(SW_SHOW);
}

void CmdBrandInfo() {
  try {
    CFolderPickerDialog picker;
    picker.title = L"Pick a Directory with dwg files";
    if (picker.DoModal() != IDOK || picker.GetFolderPath().empty()) return;
    const std::vector<CString> files = DrawingsBelow(CString(picker.GetFolderPath().c_str()));
    if (files.empty()) {
      ::MessageBox(adsw_acadMainWnd(), L"No dwg files in selected folder.", kTitle, MB_OK);
      return;
    }
    CBrandInfoSumDlg summary;
    // The pointer is tested before each use, so the listing also runs without a progress window.
    CProgressDlg* progress = CProgressDlg::Open(true);
    if (progress != nullptr) progress->SetRange(static_cast<int>(files.size()));
    for (std::size_t done = 0; done < files.size(); ++done) {
      if (progress != nullptr) progress->AddLine(L"Processing " + files[done] + L"...", false);
      summary.rows.push_back(BrandSummaryRow(files[done]));
      if (progress != nullptr) progress->SetPosition(static_cast<int>(done + 1));
    }
    CProgressDlg::Close();
    summary.DoModal();
  } catch (...) {
    // A failure ends the listing quietly, as every step above reports its own trouble.
    CProgressDlg::Close();
  }
}

}  // namespace nw::branding
