#include "autocad/main/programsettingsdlg.h"

#include <memory>

#include "autocad/main/iniparser.h"
#include "autocad/main/pluginstate.h"
#include "platform/ui/render.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/casefold.h"

namespace {

constexpr COLORREF Rgb(int r, int g, int b) { return static_cast<COLORREF>(r | (g << 8) | (b << 16)); }

constexpr COLORREF kWhite = Rgb(255, 255, 255);
constexpr COLORREF kHeadingBack = Rgb(128, 128, 128);
constexpr COLORREF kFolderBack = Rgb(207, 233, 252);
constexpr COLORREF kKeyBack = Rgb(240, 246, 249);

constexpr nw::ui::ControlTemplate kControls[] = {
    {CAcadProgramSettings::kListId, L"SysListView32", L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7,
     7, 320, 180},
    {-1, L"Static", L"Comment", SS_LEFT, 7, 192, 60, 8},
    {CAcadProgramSettings::kCommentId, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, 7, 202, 320,
     40},
    {IDOK, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 277, 248, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{CAcadProgramSettings::kTemplateId, L"Settings",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 334, 269,
                                           kControls};
// The window over the session's folders, as Display Configuration opens it.
std::unique_ptr<CAcadProgramSettings> SessionSettingsWindow() {
  const auto& settings = nw::plugin::Plugin().settings;
  return std::make_unique<CAcadProgramSettings>(settings.serverDir, settings.clientDir);
}

// For the template gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  std::unique_ptr<CAcadProgramSettings> dialog = SessionSettingsWindow();
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

}  // namespace

BEGIN_MESSAGE_MAP(CColorListCtrl, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CColorListCtrl::OnCustomDraw)
END_MESSAGE_MAP()

void CColorListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
    return;
  }
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
  const auto* item = reinterpret_cast<const CListItem*>(GetItemData(static_cast<int>(draw->nmcd.dwItemSpec)));
  if (item == nullptr) return;
  draw->clrText = item->textColor;
  draw->clrTextBk = item->backColor;
  if (item->bold) {
    nw::ui::setPaintBold(draw->nmcd.hdc, true);
    *result = CDRF_NEWFONT;
  }
}

BEGIN_MESSAGE_MAP(CAcadProgramSettings, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CAcadProgramSettings::kListId, &CAcadProgramSettings::OnItemChanged)
END_MESSAGE_MAP()

CAcadProgramSettings::CAcadProgramSettings(std::wstring serverDir, std::wstring clientDir, CWnd* parent)
    : CDialog(kTemplate, parent), serverDir_(std::move(serverDir)), clientDir_(std::move(clientDir)) {}

void CAcadProgramSettings::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, kListId, list); }

void CAcadProgramSettings::AddRow(const std::wstring& name, const std::wstring& value, CListItem item) {
  const int row = list.InsertItem(list.GetItemCount(), name.c_str());
  list.SetItemText(row, 1, value.c_str());
  items_.push_back(std::make_unique<CListItem>(std::move(item)));
  list.SetItemData(row, reinterpret_cast<DWORD_PTR>(items_.back().get()));
}

void CAcadProgramSettings::AddFile(const wchar_t* heading, const std::wstring& path) {
  CIniParser parser;
  if (parser.Load(path) != CIniParser::kLoaded) return;
  AddRow(heading, L"", CListItem{L"", kWhite, kHeadingBack, 1});
  for (const auto& record : parser.records())
    for (const auto& [key, value] : record.values) {
      const auto comment = record.comments.find(key);
      // The password key is listed, its text is not (the same stars whatever its length).
      const bool secret = nw::equalsNoCase(key, nw::plugin::kFileDsnPasswordKeyName) && !value.empty();
      AddRow(key, secret ? L"********" : value,
             CListItem{comment != record.comments.end() ? comment->second : L"", 0, kKeyBack, 0});
    }
}

BOOL CAcadProgramSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  list.InsertColumn(0, L"Settings", LVCFMT_LEFT, 220);
  list.InsertColumn(1, L"Value", LVCFMT_LEFT, 240);
  try {
    list.DeleteAllItems();
    items_.clear();
    AddRow(L"REGISTRY INFORMATION", L"", CListItem{L"", kWhite, kHeadingBack, 1});
    AddRow(L"Server_Dir", serverDir_, CListItem{L"", 0, kFolderBack, 0});
    AddRow(L"Client_Dir", clientDir_, CListItem{L"", 0, kFolderBack, 0});
    AddFile(L"SERVER CONFIGURATION", serverDir_ + L"/config/AutoCAD.cfg");
    AddFile(L"CLIENT CONFIGURATION", clientDir_ + L"/config/AutoCAD_Client.cfg");
  } catch (...) {
  }
  return TRUE;
}

void CAcadProgramSettings::OnItemChanged(NMHDR*, LRESULT* result) {
  const int row = list.GetNextItem(-1, LVNI_SELECTED);
  const auto* item = row >= 0 ? reinterpret_cast<const CListItem*>(list.GetItemData(row)) : nullptr;
  SetDlgItemText(kCommentId, item != nullptr ? item->comment.c_str() : L"");
  *result = 0;
}

void nw::plugin::CmdDisplayConfiguration() {
  SessionSettingsWindow()->DoModal();
}
