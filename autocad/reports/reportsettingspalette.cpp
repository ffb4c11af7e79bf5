/*
 * Opens, restores, saves and tears down the single report settings palette set.
 * OpenReportSettingsPalette closes any earlier set, links the two dialogs to each other, wraps
 * them in palettes and leaves the new set in a static pointer that the rest of the program reads.
 * That raw pointer owns the set until CloseReportSettingsPalette takes it back. Destroying the
 * window runs OnDestroy, which saves the layout before the registry and the pages go.
 */
#include "autocad/reports/reportsettingspalette.h"

#include <pugixml.hpp>

#include "autocad/reports/layoutfile.h"
#include "autocad/reports/openreportregistry.h"
#include "autocad/reports/reportfilesdlg.h"
#include "autocad/reports/reportsettingsdlg.h"
#include "autocad/reports/xmlchildnodes.h"
#include "platform/cad/acedads.h"
#include "platform/ui/messageloop.h"
#include "platform/win/pathresolve.h"
#include "platform/win/shellfolders.h"

namespace {

constexpr DWORD kWindowStyle = 0x400000;
constexpr RECT kRect{0, 0, 250, 500};
constexpr DWORD kPaletteSetStyle = 78;
constexpr DWORD kDockLeftRight = 0x5000;
constexpr UINT kLeftDockBar = 0xE81C;

// Returned by reference, so that callers can replace or clear the pointer as well as read it.
CReportSettingsPaletteSet*& PaletteSetPointer() {
  static CReportSettingsPaletteSet* set = nullptr;
  return set;
}

std::wstring LayoutPath() {
  // No separator is added here, so the folder string has to end with one.
  return nw::roamableRootFolder() + CReportSettingsPaletteSet::kLayoutFile;
}

// The rectangle the set sits at now (docked or floating), with a clamp of its size.
void ClampRestoredSize(CReportSettingsPaletteSet& set) {
  RECT rect = set.IsFloating() ? set.floatRect() : set.dockRect();
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  // A size that needs no change leaves the placement and the rolled-up state alone. Otherwise the
  // top left corner stays and only the right and bottom edges move.
  if (!ClampRestoredPaletteSize(width, height)) return;
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  if (set.IsFloating())
    set.floatAt(rect);
  else
    set.setDockRect(rect);
  set.RollOut();
}

}  // namespace

// Both values are changed in place: 60 by 400 becomes 90 by 400 and gives true, while 90 by 90
// stays and gives false.
bool ClampRestoredPaletteSize(int& width, int& height) {
  bool changed = false;
  for (int* size : {&width, &height})
    if (*size < CReportSettingsPaletteSet::kMinimumRestoredSize) {
      *size = CReportSettingsPaletteSet::kMinimumRestoredSize;
      changed = true;
    }
  return changed;
}

BEGIN_MESSAGE_MAP(CReportSettingsPaletteSet, CAdUiPaletteSet)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CReportSettingsPaletteSet::~CReportSettingsPaletteSet() {
  // CloseReportSettingsPalette has already cleared the pointer when it deletes a set. The
  // comparison covers a set deleted in another way and keeps it from clearing the pointer to a
  // different one.
  if (PaletteSetPointer() == this) PaletteSetPointer() = nullptr;
}

BOOL CReportSettingsPaletteSet::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_CHAR || msg->message == WM_SYSCHAR) return CWnd::PreTranslateMessage(msg);
  return CAdUiPaletteSet::PreTranslateMessage(msg);
}

bool CReportSettingsPaletteSet::OnClosing() {
  CAdUiDockControlBar::OnClosing();
  SaveLayout();
  return false;
}

void CReportSettingsPaletteSet::SaveLayout() {
  try {
    pugi::xml_document document;
    pugi::xml_node node = CreateXmlChildNode(document, "PS");
    if (!node) return;
    Save(node);
    SaveLayoutFile(document, nw::pathFromWide(LayoutPath()));
  } catch (const std::exception&) {
    // The layout is kept as it was on disk.
  }
}

void CReportSettingsPaletteSet::LoadLayout() {
  // Both modes use the same layout file but have different titles. The title is put back after the
  // try block, so this happens after a failed load too.
  const std::wstring title = GetName();
  try {
    pugi::xml_document document;
    if (document.load_file(LayoutPath().c_str()))
      if (pugi::xml_node node = FindXmlChildNode(document.document_element(), "PS")) Load(node);
  } catch (const std::exception&) {
    // The placement stays as created.
  }
  SetName(title);
}

void CReportSettingsPaletteSet::OnDestroy() {
  SaveLayout();
  GetOpenReportRegistry().Clear();
  RemoveAllPages();
}

// A page that already has a window is not created again. On each -1 the page is deleted with the
// parameter, since pages_ takes it only after AddPalette has accepted it.
int CReportSettingsPaletteSet::AddOwnedPage(std::unique_ptr<CDialogPalette> page) {
  if (page == nullptr) return -1;
  if (page->GetSafeHwnd() == nullptr && !page->Create(WS_CHILD | WS_VISIBLE, nullptr, this)) return -1;
  const int index = AddPalette(page.get());
  if (index < 0) return -1;
  pages_.push_back(std::move(page));
  return index;
}

void CReportSettingsPaletteSet::RemoveAllPages() {
  while (!pages_.empty()) {
    // The page leaves the vector before its window is destroyed, so messages sent meanwhile do not
    // find it there. It is deleted at the end of the pass, after its window.
    std::unique_ptr<CDialogPalette> page = std::move(pages_.back());
    pages_.pop_back();
    RemovePalette(page.get());
    if (page->GetSafeHwnd() != nullptr) page->DestroyWindow();
  }
  settingsPage_ = nullptr;
  filesPage_ = nullptr;
}

CReportSettingsPaletteSet* CurrentReportSettingsPaletteSet() { return PaletteSetPointer(); }

void CloseReportSettingsPalette() {
  CReportSettingsPaletteSet*& set = PaletteSetPointer();
  if (set == nullptr) return;
  std::unique_ptr<CReportSettingsPaletteSet> closing(set);
  // set is a reference, so this clears the shared pointer itself: while the window is being
  // destroyed, CurrentReportSettingsPaletteSet already gives null.
  set = nullptr;
  if (closing->GetSafeHwnd() != nullptr) closing->DestroyWindow();
}

CReportSettingsPaletteSet* OpenReportSettingsPalette(int mode, const CString& reportPath) {
  CloseReportSettingsPalette();
  auto settings = std::make_unique<ReportSettingsDlg>();
  auto files = std::make_unique<ReportFilesDlg>();
  settings->filesPage = files.get();
  files->settings = settings.get();
  // Any mode value other than batch conform is treated as report mode.
  const bool batchMode = mode == ReportSettingsBase::kBatchConformModeValue;
  settings->mode = batchMode ? ReportSettingsBase::kBatchConformModeValue : ReportSettingsBase::kReportModeValue;
  if (batchMode) settings->startPath = reportPath;
  ReportSettingsDlg* settingsPage = settings.get();
  ReportFilesDlg* filesPage = files.get();
  auto settingsPalette =
      std::make_unique<CDialogPalette>(settings.release(), ReportSettingsDlg::kTemplateId, L"Report Details", TRUE);
  auto filesPalette = std::make_unique<CDialogPalette>(files.release(), ReportFilesDlg::kTemplateId, L"Files", TRUE);

  auto set = std::make_unique<CReportSettingsPaletteSet>();
  CWnd* mainWindow = CWnd::FromHandle(adsw_acadMainWnd());
  if (!set->Create(batchMode ? CReportSettingsPaletteSet::kBatchTitle : CReportSettingsPaletteSet::kReportTitle,
                   kWindowStyle, kRect, mainWindow, kPaletteSetStyle))
    return nullptr;
  set->settingsPage_ = settingsPage;
  set->filesPage_ = filesPage;
  // Set before the pages are added, so that code run by their creation can find the set.
  PaletteSetPointer() = set.get();
  CReportSettingsPaletteSet* opened = set.release();
  // The files page exists before the settings page shows its first report.
  auto addPages = [&] {
    // AddOwnedPage sees this window and skips creating it. The settings page is still added first
    // and so comes before the files page.
    filesPalette->Create(WS_CHILD | WS_VISIBLE, nullptr, opened);
    opened->AddOwnedPage(std::move(settingsPalette));
    opened->AddOwnedPage(std::move(filesPalette));
    opened->SetActivePalette(0);
  };
  if (!batchMode) {
    opened->EnableDocking(kDockLeftRight);
    opened->RestoreControlBar(kLeftDockBar, nullptr);
    opened->LoadLayout();
    ClampRestoredSize(*opened);
    opened->ShowWindow(SW_SHOW);
    addPages();
    return opened;
  }
  addPages();
  opened->EnableDocking(kDockLeftRight);
  opened->RestoreControlBar(kLeftDockBar, nullptr);
  opened->LoadLayout();
  opened->ShowWindow(SW_SHOW);
  if (!reportPath.IsEmpty()) {
    // This deletes the set that opened points to, so the pointer must not be returned.
    CloseReportSettingsPalette();
    return nullptr;
  }
  return opened;
}
