// CDcResultDlg's "Merge" page: the merge list, copying and deleting its items, and undo.
#include "autocad/compare/dcresultdlg.h"

#include "autocad/branding/dcscansettings.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/commandfailure.h"
#include "autocad/compare/dcresultdlgparts.h"
#include "autocad/reports/dccomautomation.h"
#include "autocad/reports/dcdocumentview.h"
#include "platform/cad/acdocman.h"
#include "qvslib/src/base/filepaths.h"

namespace {

constexpr COLORREF kCopiedToTwo = 0x40C040;
constexpr COLORREF kCopiedToOne = 0xC000;
const wchar_t kDot[] = L"\u2022";

}  // namespace

using dcresult::ActivateWithDatabase;
using dcresult::MainFrameMessage;

void CDcResultDlg::InitMergeList() {
  mergeList_.SetExtendedStyle(mergeList_.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  mergeList_.InsertColumn(0, L"N\u00BA", LVCFMT_LEFT, 50);
  mergeList_.InsertColumn(1, L"One", LVCFMT_CENTER, 40);
  mergeList_.InsertColumn(2, L"Two", LVCFMT_CENTER, 40);
  mergeList_.InsertColumn(3, L"Fixed", LVCFMT_CENTER, 40);
  mergeList_.InsertColumn(4, L"Name", LVCFMT_LEFT, 80);
  mergeList_.InsertColumn(5, L"Category", LVCFMT_LEFT, 0);
}

void CDcResultDlg::FillMergeList() {
  engine_->BuildMergeList(mergeItems_);
  mergeList_.DeleteAllItems();
  for (std::size_t position = 0; position < mergeItems_.size(); ++position) {
    const DcMergeItem& item = mergeItems_[position];
    const bool element = item.kind == L"DCENTDATA";
    CString number;
    number.Format(L"%d", item.number + 1);
    const int row = mergeList_.InsertItem(static_cast<int>(position), number);
    // Rows find their item through the item data: the list's group commands can delete rows.
    mergeList_.SetItemData(row, position);
    mergeList_.SetItemText(row, 1, item.inOne ? kDot : L"");
    mergeList_.SetItemText(row, 2, item.inTwo ? kDot : L"");
    CString name = item.name;
    if (element) name.MakeLower();
    mergeList_.SetItemText(row, 4, name);
    CString category = item.kind.Left(1) + item.kind.Mid(1).MakeLower();
    if (element) category = L"Entitie in  '" + item.layout + L"'";
    mergeList_.SetItemText(row, 5, category);
  }
  mergeList_.GroupRowsByColumn(5);
}

void CDcResultDlg::UpdateFixedCount() {
  int fixed = 0;
  for (const DcMergeItem& item : mergeItems_)
    if (item.fixed) ++fixed;
  CString text;
  text.Format(L"TOTAL FIXED : %d", fixed);
  SetDlgItemText(kTotalFixed, text);
}

// Merge page.

DcMergeItem* CDcResultDlg::GetSelectedMergeItem() {
  const int row = mergeList_.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return nullptr;
  const DWORD_PTR position = mergeList_.GetItemData(row);
  return position < mergeItems_.size() ? &mergeItems_[position] : nullptr;
}

int CDcResultDlg::FindMergeItemRow(const DcMergeItem* item) const {
  if (item == nullptr) return -1;
  for (int row = 0; row < mergeList_.GetItemCount(); ++row) {
    const DWORD_PTR position = mergeList_.GetItemData(row);
    if (position < mergeItems_.size() && mergeItems_[position].number == item->number) return row;
  }
  return -1;
}

void CDcResultDlg::MergeAction(std::uint32_t operation) {
  try {
    DcMergeItem* item = GetSelectedMergeItem();
    const wchar_t* refusal = nullptr;
    if (item == nullptr) refusal = L"Nothing selected !!!";
    else if (item->fixed) refusal = operation == 3 ? L"Already fixed !!!" : L"Already corrected !!!";
    else if (operation == 1 && !item->inOne) refusal = L"Invalid direction. Element does not exist in file one !!!";
    else if (operation == 2 && !item->inTwo) refusal = L"Invalid direction. Element does not exist in file two !!!";
    else if (operation == 3 && item->kind == L"LAYER") refusal = L"Not supported for layers !!!";
    if (refusal != nullptr) {
      MainFrameMessage(refusal, MB_OK | MB_ICONWARNING);
      return;
    }
    if (!mergeHistory_.BothDrawingsOpen()) return;
    mergeHistory_.Perform({{item, operation}});
    if (!item->fixed) {
      ReportFailedMerge(*item, operation);
      return;
    }
    UpdateFixedCount();
    const int row = FindMergeItemRow(item);
    if (row < 0) return;
    mergeList_.SetItemText(row, 3, kDot);
    mergeList_.SetRowTextColor(row, operation == 1 ? kCopiedToTwo : kCopiedToOne);
  } catch (...) {
  }
}

// The item as a failed merge names it: "layer 'SHARED'", "element 'acdbline'".
CString CDcResultDlg::MergeItemText(const DcMergeItem& item) {
  const CString what = item.kind == L"DCENTDATA" ? CString(L"element")
                       : item.kind == L"LAYER"   ? CString(L"layer")
                                                 : CString(L"layout");
  CString name = item.name;
  if (item.kind == L"DCENTDATA") name.MakeLower();
  return what + L" '" + name + L"'";
}

// A copy or deletion that changed nothing says which item it could not handle, and the run
// fails with it.
void CDcResultDlg::ReportFailedMerge(const DcMergeItem& item, std::uint32_t operation) {
  const CString text = (operation == 3 ? L"Can not delete " : L"Can not copy ") + MergeItemText(item) +
                       (operation == 1 ? L" to file two." : operation == 2 ? L" to file one." : L".");
  NoteCommandRefusalInBox(adsw_acadMainWnd(), text, MB_OK | MB_ICONERROR);
}

void CDcResultDlg::OnCopyOneToTwo() { MergeAction(1); }
void CDcResultDlg::OnCopyTwoToOne() { MergeAction(2); }
void CDcResultDlg::OnDeleteElement() { MergeAction(3); }

void CDcResultDlg::OnUndo() {
  try {
    const std::vector<DcMergeItem*> items = mergeHistory_.LastGroupItems();
    const bool anyToUndo = mergeHistory_.GroupCount() > 0;
    // Stepping the drawing back past edits made after the merge would take them too, unasked.
    if (const CString changed = mergeHistory_.ChangedAfterLastGroup(); !changed.IsEmpty() && !items.empty() &&
                                                                        items.front() != nullptr) {
      NoteCommandRefusalInBox(adsw_acadMainWnd(),
                              L"Can not undo " + MergeItemText(*items.front()) + L": " + GetPathFileName(changed) +
                                  L" was changed after it. Undo those changes first.",
                              MB_OK | MB_ICONERROR);
      return;
    }
    if (!mergeHistory_.UndoLastGroup()) {
      // An empty history has said so already; a merge the drawing could not be stepped back
      // from stays, and is not taken for undone.
      if (anyToUndo && !items.empty() && items.front() != nullptr)
        NoteCommandRefusalInBox(adsw_acadMainWnd(), L"Can not undo " + MergeItemText(*items.front()) + L".",
                                MB_OK | MB_ICONERROR);
      return;
    }
    for (DcMergeItem* item : items) {
      const int row = FindMergeItemRow(item);
      if (row < 0) continue;
      mergeList_.SetItemText(row, 3, L"");
      mergeList_.RemoveRowColor(row);
      mergeList_.EnsureVisible(row, FALSE);
    }
    if (!items.empty())
      if (const int row = FindMergeItemRow(items.front()); row >= 0)
        mergeList_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    UpdateFixedCount();
  } catch (...) {
  }
}

void CDcResultDlg::OnMergeItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  if ((change->uChanged & LVIF_STATE) != 0 && (change->uNewState & LVIS_SELECTED) != 0) ShowSelectedMergeItem();
}

void CDcResultDlg::ShowSelectedMergeItem() {
  try {
    const DcMergeItem* item = GetSelectedMergeItem();
    if (item == nullptr || !engine_) return;
    if (item->kind == L"DCENTDATA") {
      highlighter_.ShowElementPair(item->layout, item->handleOne, item->handleTwo, flash_ != 0);
      return;
    }
    highlighter_.Clear();
    if (item->kind != L"LAYOUT") return;
    const CString& fileName = item->inOne ? engine_->drawingOne.fileName : engine_->drawingTwo.fileName;
    AcApDocument* document = AcadGfxGetDocument(fileName);
    if (document == nullptr) return;
    ActivateWithDatabase(document);
    if (!DcSwitchLayoutInDocument(fileName, item->layout)) {
      MainFrameMessage((L"Can not switch to layout '" + item->layout + L"'.").GetString(), MB_OK | MB_ICONERROR);
      return;
    }
    if (GetDcCompareOptions().comZoomMode) ComZoomExtents();
    else SendComCommand(L"_ZOOM E ");
  } catch (...) {
  }
}
