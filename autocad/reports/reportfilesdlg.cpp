#include "autocad/reports/reportfilesdlg.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <set>
#include <string_view>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxxrefs.h"
#include "autocad/reports/openreportregistry.h"
#include "autocad/reports/reportfilepicker.h"
#include "autocad/reports/reportsettingsdlg.h"
#include "platform/cad/acedads.h"
#include "platform/cad/acdocman.h"
#include "platform/mfc/afxstdio.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/ddx.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/filepaths.h"
#include "platform/win/pathresolve.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr int kAddFlags = 4385;
constexpr int kMinimumSize = 200;

constexpr DWORD kListStyle = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
constexpr DWORD kBitmapButton = BS_PUSHBUTTON | WS_TABSTOP;

constexpr nw::ui::ControlTemplate kControls[] = {
    {ReportFilesBase::kXrefCheck, L"Button", L"External References", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 120, 10},
    {ReportFilesBase::kList, L"SysListView32", L"", kListStyle, 7, 22, 170, 217},
    {ReportFilesBase::kAdd, L"Button", L"ADDFILEBMP|Add File(s)", kBitmapButton, 183, 22, 23, 20},
    {ReportFilesBase::kRemove, L"Button", L"REMOVEFILEBMP|Remove File(s)", kBitmapButton, 183, 46, 23, 20},
};
constexpr nw::ui::DialogTemplate kPageTemplate{ReportFilesDlg::kTemplateId, L"", WS_CHILD, 0, 0, 213, 246, kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kPageTemplate, nw::ui::windowAsOpened<ReportFilesDlg>);
constexpr nw::ui::DialogTemplate kPlusTemplate{ReportFilesPlusDlg::kTemplateId, L"Select Files",
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 213, 246,
                                               kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kPlusTemplate, nw::ui::windowAsOpened<ReportFilesPlusDlg>);

CString NormalisedPath(const CString& path) {
  return CString(nw::wideFromPath(nw::pathFromWide(path.GetString()).lexically_normal()).c_str());
}

// Removes the entry the list shows as `path` (the list shows each entry's path in normal form,
// so "in//a.dxf" is shown as "in/a.dxf"); false when no entry is shown so.
bool EraseShownFile(ReportFileMap& files, const CString& path) {
  const auto shown = std::find_if(files.begin(), files.end(),
                                  [&path](const auto& entry) { return NormalisedPath(entry.first) == path; });
  if (shown == files.end()) return false;
  files.erase(shown);
  return true;
}

CReportSpec* CurrentSpec() {
  OpenReportEntry* entry = GetOpenReportRegistry().Current();
  return entry != nullptr ? entry->spec.get() : nullptr;
}

bool ListsSameFile(const std::vector<CString>& paths, const CString& path) {
  return std::any_of(paths.begin(), paths.end(), [&path](const CString& listed) { return NameSameFile(listed, path); });
}

}  // namespace

BEGIN_MESSAGE_MAP(CCustomListCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CCustomListCtrl::OnCustomDraw)
END_MESSAGE_MAP()

void CCustomListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  const int row = static_cast<int>(draw->nmcd.dwItemSpec);
  *result = CDRF_DODEFAULT;
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
  } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    *result = CDRF_NOTIFYSUBITEMDRAW;
  } else if (draw->nmcd.dwDrawStage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && row >= 0 && row < GetItemCount() &&
             GetItemData(row) > 0) {
    draw->clrText = kXrefColour;
    *result = CDRF_NEWFONT;
  }
}

bool CollectDrawingXrefs(const CString& path, std::set<CString>& xrefs, bool fileOnly) {
  if (AcadGfxGetFileXrefPaths(path, xrefs) == 0) return true;
  if (fileOnly) return false;
  AcApDocument* document = AcadGfxGetDocument(path);
  return document != nullptr && AcadGfxGetXrefPaths(document->database(), xrefs) == 0;
}

CString CurrentDrawingFolder() {
  const CString name = AcadGfxGetCurrentDocumentName(true);
  const int last = std::max(name.ReverseFind(L'/'), name.ReverseFind(L'\\'));
  if (last <= 0) return CString();
  const CString folder = name.Left(last);
  if (folder.Left(2) == L".\\" || folder.Left(2) == L"./") return CString();
  return folder + L"/";
}

BEGIN_MESSAGE_MAP(ReportFilesBase, CDialog)
  ON_BN_CLICKED(ReportFilesBase::kAdd, &ReportFilesBase::OnAdd)
  ON_BN_CLICKED(ReportFilesBase::kRemove, &ReportFilesBase::OnRemove)
  ON_BN_CLICKED(ReportFilesBase::kXrefCheck, &ReportFilesBase::OnXrefsToggled)
  ON_WM_SIZE()
END_MESSAGE_MAP()

ReportFilesBase::ReportFilesBase(const nw::ui::DialogTemplate& dialogTemplate, CWnd* parent)
    : CDialog(dialogTemplate, parent) {}

void ReportFilesBase::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, kList, list_); }

void ReportFilesBase::EnableControls(bool enable) {
  enabled_ = enable;
  for (int id : {kList, kAdd, kRemove, kXrefCheck})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

BOOL ReportFilesBase::OnInitDialog() {
  SetDialogName((CString(L"Normwright::") + ClassName()).GetString());
  CDialog::OnInitDialog();
  RECT client{};
  GetClientRect(&client);
  lastWidth_ = client.right - client.left;
  lastHeight_ = client.bottom - client.top;
  EnableControls(enabled_);
  RECT listClient{};
  list_.GetClientRect(&listClient);
  const int width = listClient.right - listClient.left;
  list_.InsertColumn(0, L"Filename", LVCFMT_LEFT, width / 2);
  list_.InsertColumn(1, L"Path", LVCFMT_LEFT, width * 2);
  list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  list_.SetDeleteCommand(true, kRemove);
  initialised_ = true;
  if (PlainListMode())
    FillPlainList();
  else if (!GetOpenReportRegistry().current.IsEmpty())
    ShowReportFiles(GetOpenReportRegistry().current);
  return TRUE;
}

void ReportFilesBase::ShowReportFiles(const CString& reportPath) {
  if (!initialised_ || reportPath.IsEmpty()) return;
  const CReportSpec* spec = CurrentSpec();
  if (spec == nullptr) return;
  CheckDlgButton(kXrefCheck, spec->scanXrefs ? BST_CHECKED : BST_UNCHECKED);
  FillFromReport();
}

int ReportFilesBase::InsertRow(int index, const CString& path, int kind) {
  const CString name = GetPathFileName(path);
  const int row = list_.InsertItem(index, (kind == kXrefRow ? L"   " + name : name).GetString());
  list_.SetItemText(row, 1, path.GetString());
  list_.SetItemData(row, static_cast<DWORD_PTR>(kind));
  return row;
}

void ReportFilesBase::FillFromReport() {
  const CReportSpec* spec = CurrentSpec();
  if (spec == nullptr) return;
  try {
    list_.DeleteAllItems();
    for (const auto& [key, unused] : spec->files) {
      const CString path = NormalisedPath(key);
      InsertRow(list_.GetItemCount(), path, kDrawingRow);
      if (!spec->scanXrefs) continue;
      std::set<CString> xrefs;
      if (!CollectDrawingXrefs(path, xrefs, false)) {
        MessageBoxW(nullptr, L"Error evaluating xref in " + path + L".", kTitle, MB_OK | MB_ICONERROR);
        continue;
      }
      for (const CString& xref : xrefs) InsertRow(list_.GetItemCount(), xref, kXrefRow);
    }
    CheckDlgButton(kXrefCheck, spec->scanXrefs ? BST_CHECKED : BST_UNCHECKED);
  } catch (const std::exception&) {
    // The list keeps the rows made so far.
  }
}

void ReportFilesBase::MarkModified() {
  if (settings != nullptr) settings->MarkModified();
}

void ReportFilesBase::OnAdd() {
  if (PlainListMode()) {
    AddToPlainList();
    return;
  }
  CReportSpec* spec = CurrentSpec();
  if (spec == nullptr) return;
  const std::vector<CString> chosen =
      AskReportFiles(L"Select Files", AddStartFolder(), L"dwg", L"ReportSettings::ReportFileBrowse", kAddFlags);
  // An entry in another spelling ("in//a.dxf") is the drawing the list shows it as.
  std::set<CString> shown;
  for (const auto& [key, unused] : spec->files) shown.insert(NormalisedPath(key));
  int index = 0;
  for (const CString& file : chosen) {
    const CString path = NormalisedPath(file);
    OnDrawingAdded(path);
    if (shown.contains(path) || !AddReportFile(spec->files, path)) continue;
    shown.insert(path);
    InsertRow(index++, path, kDrawingRow);
    MarkModified();
    if (!spec->scanXrefs) continue;
    std::set<CString> xrefs;
    if (CollectDrawingXrefs(path, xrefs, true))
      for (const CString& xref : xrefs) InsertRow(index++, xref, kXrefRow);
  }
}

void ReportFilesBase::OnRemove() {
  if (PlainListMode()) {
    RemoveFromPlainList();
    return;
  }
  CReportSpec* spec = CurrentSpec();
  if (spec == nullptr) return;
  if (!spec->scanXrefs) {
    for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list_.GetNextItem(-1, LVNI_SELECTED)) {
      if (!EraseShownFile(spec->files, CString(list_.GetItemText(row, 1).c_str()))) break;
      list_.DeleteItem(row);
      MarkModified();
    }
    return;
  }
  std::vector<CString> xrefPaths;
  bool removed = false;
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list_.GetNextItem(row, LVNI_SELECTED)) {
    const CString path(list_.GetItemText(row, 1).c_str());
    if (list_.GetItemData(row) == kXrefRow) {
      xrefPaths.push_back(path);
    } else if (EraseShownFile(spec->files, path)) {
      removed = true;
      MarkModified();
    }
  }
  if (removed) FillFromReport();
  CString notice;
  for (const CString& xref : xrefPaths)
    for (int row = 0; row < list_.GetItemCount(); ++row)
      if (NameSameFile(xref, CString(list_.GetItemText(row, 1).c_str()))) {
        notice += GetPathFileName(xref) + L"\r\n";
        break;
      }
  if (!notice.IsEmpty())
    MessageBoxW(nullptr,
                L"Following files are xref files : \r\n" + notice +
                    L"and can be removed only by removing their container.",
                kTitle, MB_OK | MB_ICONINFORMATION);
}

void ReportFilesBase::OnXrefsToggled() {
  CReportSpec* spec = CurrentSpec();
  if (spec == nullptr || PlainListMode()) return;
  spec->scanXrefs = IsDlgButtonChecked(kXrefCheck) == BST_CHECKED;
  FillFromReport();
  MarkModified();
}

void ReportFilesBase::OnSize(UINT, int cx, int cy) {
  if (cx < kMinimumSize || cy < kMinimumSize || list_.GetSafeHwnd() == nullptr) return;
  const int dx = cx - lastWidth_;
  const int dy = cy - lastHeight_;
  RECT rect{};
  list_.GetWindowRect(&rect);
  list_.MoveWindow(rect.left, rect.top, rect.right - rect.left + dx, rect.bottom - rect.top + dy);
  for (int id : {kAdd, kRemove})
    if (CWnd* button = GetDlgItem(id)) {
      button->GetWindowRect(&rect);
      button->MoveWindow(rect.left + dx, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
  lastWidth_ = cx;
  lastHeight_ = cy;
}

ReportFilesDlg::ReportFilesDlg(CWnd* parent) : ReportFilesBase(kPageTemplate, parent) {}

CString ReportFilesDlg::AddStartFolder() const {
  const CString folder = CurrentDrawingFolder();
  return folder.IsEmpty() ? DocumentsFolderForPicker() : folder;
}

ReportFilesPlusDlg::ReportFilesPlusDlg(CWnd* parent) : ReportFilesBase(kPlusTemplate, parent) { enabled_ = true; }

CString& ReportFilesPlusDlg::LastPlainListFolder() {
  static CString folder;
  return folder;
}

CString ReportFilesPlusDlg::FolderMemoryPath() { return GetClientCacheFolder() + L"/" + kFolderMemoryFile; }

CString ReportFilesPlusDlg::AddStartFolder() const {
  try {
    CStdioFile file;
    CString folder;
    if (file.Open(FolderMemoryPath().GetString(), CFile::modeRead | CFile::typeText) && file.ReadString(folder) &&
        !folder.IsEmpty())
      return FolderWithSeparator(nw::pathFromWide(folder.GetString()));
  } catch (const std::exception&) {
    // An unreadable memory file falls back to the documents folder.
  }
  return DocumentsFolderForPicker();
}

void ReportFilesPlusDlg::OnDrawingAdded(const CString& path) {
  // Written whole, and only when changed: a disk that cannot take it keeps the folder
  // remembered before; adding goes on.
  const CString memory = FolderMemoryPath();
  const nw::ResolvedPath target = nw::resolveForCreate(std::wstring_view(memory.str()));
  const nw::FileStatus status =
      target ? nw::writeFileIfChanged(target.path, nw::toUtf8(GetPathFolder(path).str()))
             : nw::FileStatus::failure(ENOENT, nw::fromWindowsPath(memory.str()), "cannot write");
  if (!status) MessageBoxW(adsw_acadMainWnd(), nw::fromAnsi(status.message).c_str(), L"Normwright", MB_OK | MB_ICONERROR);
}

void ReportFilesPlusDlg::FillPlainList() {
  list_.DeleteAllItems();
  for (const CString& path : paths) InsertRow(list_.GetItemCount(), NormalisedPath(path), kDrawingRow);
  if (CWnd* check = GetDlgItem(kXrefCheck)) check->ShowWindow(SW_HIDE);
}

void ReportFilesPlusDlg::AddToPlainList() {
  CString folder = DocumentsFolderForPicker();
  if (const CString current = CurrentDrawingFolder(); !current.IsEmpty()) folder = current;
  if (!presetFolder.IsEmpty()) folder = presetFolder;
  if (!LastPlainListFolder().IsEmpty()) folder = LastPlainListFolder();
  const std::vector<CString> chosen =
      AskReportFiles(L"Select Files", folder, L"dwg", L"ReportSettings::ReportFileBrowse", kAddFlags);
  int index = 0;
  for (const CString& file : chosen) {
    const CString path = NormalisedPath(file);
    if (index == 0) LastPlainListFolder() = FolderOfFile(path);
    if (ListsSameFile(paths, path)) continue;
    paths.push_back(path);
    InsertRow(index++, path, kDrawingRow);
  }
}

void ReportFilesPlusDlg::RemoveFromPlainList() {
  bool removed = false;
  for (int row = list_.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list_.GetNextItem(row, LVNI_SELECTED)) {
    if (list_.GetItemData(row) != kDrawingRow) continue;
    const CString path(list_.GetItemText(row, 1).c_str());
    for (auto at = paths.begin(); at != paths.end(); ++at)
      if (*at == path) {
        paths.erase(at);
        removed = true;
        break;
      }
  }
  if (removed) FillPlainList();
}
