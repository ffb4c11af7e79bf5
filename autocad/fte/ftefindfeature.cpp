#include "autocad/fte/ftefindfeature.h"

#include <cstdint>
#include <iterator>

#include "autocad/fte/acadftedialog.h"
#include "autocad/symbology/elementclassicon.h"
#include "platform/ui/acui.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

using Dialog = AcadFTEFindFeature;

constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, WC_STATICW, L"&Find Feature", 0, 4, 4, 60, 8},
    {Dialog::kFilterEdit, WC_EDITW, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 4, 14, 150, 12},
    {Dialog::kClearButton, WC_BUTTONW, L"4189|", BS_PUSHBUTTON | WS_TABSTOP, 156, 14, 14, 12},
    {-1, WC_STATICW, L"Feature Type", 0, 4, 30, 60, 8},
    {Dialog::kTypeFilter, WC_COMBOBOXW, L"",
     CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 4, 40, 166, 120},
    {Dialog::kList, WC_LISTVIEWW, L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 4, 56, 166, 140},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"", WS_CHILD, 0, 0, 174, 200, kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

// The type filter's rows: the class code of each, in order.
struct TypeRow {
  const wchar_t* name;
  int elementClass;
};
constexpr TypeRow kTypeRows[] = {{L"Group", kNoDraftClass}, {L"Block", 0},  {L"Linear", 1}, {L"Text", 3},
                                 {L"Dimension", 6},         {L"Leader", 7}, {L"Hatch", 8},  {L"Solid", 9},
                                 {L"All", 10},              {L"Command", 4}};

}  // namespace

BEGIN_MESSAGE_MAP(AcadFTEFindFeature, CDialog)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadFTEFindFeature::OnKeepFocus)
  ON_EN_CHANGE(AcadFTEFindFeature::kFilterEdit, &AcadFTEFindFeature::OnFilterChanged)
  ON_CBN_SELCHANGE(AcadFTEFindFeature::kTypeFilter, &AcadFTEFindFeature::OnFilterChanged)
  ON_BN_CLICKED(AcadFTEFindFeature::kClearButton, &AcadFTEFindFeature::OnClear)
  ON_NOTIFY(LVN_ITEMCHANGED, AcadFTEFindFeature::kList, &AcadFTEFindFeature::OnItemChanged)
  ON_WM_SIZE()
END_MESSAGE_MAP()

AcadFTEFindFeature::AcadFTEFindFeature(AcadFTEDialog& editor) : CDialog(kTemplate, nullptr), editor_(editor) {}

BOOL AcadFTEFindFeature::OnInitDialog() {
  CDialog::OnInitDialog();
  list_.SubclassDlgItem(kList, this);
  filterEdit_.SubclassDlgItem(kFilterEdit, this);
  typeFilter_.SubclassDlgItem(kTypeFilter, this);
  filterEdit_.SetLimitText(kMaxFilterLength);
  list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  RECT rect;
  list_.GetClientRect(&rect);
  list_.InsertColumn(0, L"Feature Name", LVCFMT_LEFT, rect.right - rect.left - 10);
  classImages_.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 4);
  for (const TypeRow& row : kTypeRows) AddInstalledIcon(&classImages_, ElementClassIconId(row.elementClass));
  list_.SetImageList(&classImages_, LVSIL_SMALL);
  typeFilter_.checkBoxes = 1;
  for (const TypeRow& row : kTypeRows)
    typeFilter_.SetItemData(typeFilter_.AddItem(row.name), static_cast<DWORD_PTR>(row.elementClass));
  typeFilter_.SetCheckAll(1);
  layout_.AddControl(*this, kList, 1 | 2 | 4 | 8);
  for (int id : {kFilterEdit, kTypeFilter}) layout_.AddControl(*this, id, 1 | 4);
  layout_.AddControl(*this, kClearButton, 4);
  return TRUE;
}

void AcadFTEFindFeature::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  layout_.Apply(*this, false);
  // The one column stays as wide as the list less 10 pixels, so a narrowed list scrolls no names.
  if (list_.GetSafeHwnd() != nullptr) {
    RECT rect;
    list_.GetClientRect(&rect);
    list_.SetColumnWidth(0, rect.right - rect.left - 10);
  }
}

LRESULT AcadFTEFindFeature::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

int AcadFTEFindFeature::ClassImage(int elementClass) {
  for (int row = 0; row < static_cast<int>(std::size(kTypeRows)); ++row)
    if (kTypeRows[row].elementClass == elementClass) return row;
  return -1;
}

bool AcadFTEFindFeature::ClassIsTicked(int elementClass) const {
  for (int row = 0; row < typeFilter_.GetCount(); ++row)
    if (typeFilter_.GetCheck(row) != 0 && static_cast<int>(typeFilter_.GetItemData(row)) == elementClass) return true;
  return false;
}

void AcadFTEFindFeature::Refresh() {
  if (table_ == nullptr) return;
  std::wstring text;
  filterEdit_.GetWindowText(text);
  const CString filter = CString(text.c_str()).MakeUpper();
  filling_ = true;
  list_.DeleteAllItems();
  const DraftingTree& tree = editor_.Tree();
  // Depth first over every row, so that only what the tree shows is listed, in its order.
  HTREEITEM item = tree.GetRootItem();
  while (item != nullptr) {
    const Feature* feature = editor_.GetTreeItemFeature(item);
    // Groups are listed under the "Group" entry whatever class their record gives.
    const int elementClass = feature == nullptr                                  ? 0
                             : (feature->Flags & FEATUREFLAG_TYPE_FOLDER) != 0 ? kNoDraftClass
                                                                               : feature->Symbology.iElementClass;
    if (feature != nullptr && feature->Id > 0 && CString(feature->Name).MakeUpper().Find(filter.GetString()) >= 0 &&
        ClassIsTicked(elementClass)) {
      const int row = list_.InsertItem(list_.GetItemCount(), feature->Name.GetString(), ClassImage(elementClass));
      list_.SetItemData(row, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(feature->Id)));
    }
    HTREEITEM next = tree.GetChildItem(item);
    for (HTREEITEM at = item; next == nullptr && at != nullptr; at = tree.GetParentItem(at))
      next = tree.GetNextSiblingItem(at);
    item = next;
  }
  filling_ = false;
  if (HTREEITEM selected = tree.GetFirstSelectedItem())
    SelectFeatureRow(static_cast<int>(static_cast<std::uint32_t>(tree.GetItemData(selected))));
}

std::vector<int> AcadFTEFindFeature::GetSelectedFeatureIds() const {
  std::vector<int> ids;
  POSITION position = list_.GetFirstSelectedItemPosition();
  while (position != nullptr) {
    const int row = list_.GetNextSelectedItem(position);
    ids.push_back(static_cast<int>(static_cast<std::uint32_t>(list_.GetItemData(row))));
  }
  return ids;
}

int AcadFTEFindFeature::GetSelectedFeatureId() const {
  const std::vector<int> ids = GetSelectedFeatureIds();
  return ids.empty() ? -1 : ids.front();
}

void AcadFTEFindFeature::SelectFeatureRow(int id) {
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    const bool match = static_cast<int>(static_cast<std::uint32_t>(list_.GetItemData(row))) == id;
    list_.SetItemState(row, match ? LVIS_SELECTED : 0, LVIS_SELECTED);
    if (match) list_.EnsureVisible(row, FALSE);
  }
}

void AcadFTEFindFeature::SelectAllRows() {
  for (int row = 0; row < list_.GetItemCount(); ++row) list_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void AcadFTEFindFeature::OnFilterChanged() { Refresh(); }

void AcadFTEFindFeature::OnClear() {
  filterEdit_.SetWindowText(L"");
  filterEdit_.SetFocus();
  Refresh();
}

void AcadFTEFindFeature::OnItemChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  if (filling_) return;
  const std::vector<int> ids = GetSelectedFeatureIds();
  editor_.ShowFoundFeature(ids.size() == 1 ? editor_.FeatureForRowData(static_cast<LPARAM>(ids.front())) : nullptr);
}
