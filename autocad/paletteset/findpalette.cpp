/*
 * Builds the Find Feature palette and runs its search. BuildFindPaletteSet creates the controls,
 * fills the type list and restores the filter kept in the findfeature file. FindPaletteSearch
 * lists the draft set's features whose name contains the typed text and whose class is ticked,
 * then writes the filter back. A type row carries its class code as item data, while the file
 * keeps row positions.
 */
#include "autocad/paletteset/findpalette.h"

#include <exception>

#include "autocad/blockpreview/acadselectblockdlg.h"
#include "autocad/common/multicombo.h"
#include "autocad/paletteset/palettesets.h"
#include "autocad/paletteset/palettestatefiles.h"
#include "platform/ui/edit.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/base/timedate.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

constexpr int kGroupClass = 99;
constexpr int kCommandClass = 4;
constexpr int kClearBitmap = 4189;
constexpr DWORD kProgressThresholdMs = 3000;

CMyPalette* FindPalette(CMyPaletteSet& set) {
  // Gives null also when the palette has no list yet, so callers need just one test.
  auto* palette = dynamic_cast<CMyPalette*>(set.GetPalette(0));
  return palette != nullptr && palette->list ? palette : nullptr;
}

void FillTypeFilter(CMultiComboBox& filter) {
  filter.checkBoxes = true;
  // The row order matters because the file stores positions: Group is row 0, the element classes
  // follow and Command comes last. Reordering the rows would give kept filters another meaning.
  filter.SetItemData(filter.AddItem(L"Group"), kGroupClass);
  const auto& names = GetElementClassNames();
  const auto& codes = GetElementClassCodes();
  for (int i = 0; i < GetElementClassCount(); ++i)
    filter.SetItemData(filter.AddItem(names[static_cast<size_t>(i)]), static_cast<DWORD_PTR>(codes[static_cast<size_t>(i)]));
  filter.SetItemData(filter.AddItem(L"Command"), kCommandClass);
  filter.SetCheckAll(1);
}

std::vector<CString> SplitCommas(const CString& text) {
  std::vector<CString> parts;
  int start = 0;
  // Running up to the length itself closes the last part: `3,,7` gives `3`, an empty part and `7`,
  // and an empty text gives one empty part.
  for (int i = 0; i <= text.GetLength(); ++i) {
    if (i == text.GetLength() || text[i] == L',') {
      parts.push_back(text.Mid(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Applies the kept filter: the type rows first (quietly), then the name, whose setting runs
// the search with both.
void RestoreFilter(CMyPalette& palette) {
  palette.filterReady = false;
  CString name;
  bool hasName = false;
  // A filter that cannot be read leaves the defaults.
  for (CString line : ReadPaletteLines(GetPaletteFilePath(L"findfeature"))) {
    // In `typefilter=0,3;namefilter=wall` the name starts at 14 + 12 = 26, and the line is cut to
    // `typefilter=0,3`. Cutting first keeps a name with commas out of the row numbers.
    const int at = line.Find(L";namefilter=");
    if (at >= 0) {
      name = line.Mid(at + 12);
      hasName = true;
      line = line.Left(at);
    }
    const int types = line.Find(L"typefilter=");
    if (types < 0) continue;
    palette.typeFilter->SetCheckAll(0);
    for (const CString& token : SplitCommas(line.Mid(types + 11))) {
      if (token.IsEmpty()) continue;
      const int row = static_cast<int>(std::wcstol(token.GetString(), nullptr, 10));
      // Positions outside the present list are ignored.
      if (row >= 0 && row < palette.typeFilter->GetCount()) palette.typeFilter->SetCheck(row, 1);
    }
  }
  palette.filterReady = true;
  if (hasName) palette.nameEdit->SetWindowText(name);
}

void WriteFilter(CMyPalette& palette) {
  CString rows;
  for (int row = 0; row < palette.typeFilter->GetCount(); ++row) {
    if (palette.typeFilter->GetCheck(row) == 0) continue;
    if (!rows.IsEmpty()) rows += L",";
    CString number;
    number.Format(L"%d", row);
    rows += number;
  }
  std::wstring name;
  palette.nameEdit->GetWindowText(name);
  CString line;
  // The name comes last, since RestoreFilter takes everything behind `;namefilter=` as the name.
  line.Format(L"typefilter=%s;namefilter=%s", static_cast<LPCTSTR>(rows), name.c_str());
  WritePaletteLines(GetPaletteFilePath(L"findfeature"), {line});
}

}  // namespace

void BuildFindPaletteSet(CMyPaletteSet& set) {
  CMyPalette& palette = AddListPalette(set, L"Find Feature", 0, 0, false, false);
  RECT client{};
  palette.GetClientRect(&client);
  const int right = client.right;
  palette.nameEdit = std::make_unique<CEdit>();
  palette.nameEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                           RECT{5, 4, right - 24, 25}, &palette, kFindNameEditId);
  palette.clearButton = std::make_unique<CMyBitmapButton>();
  palette.clearButton->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{right - 22, 2, right - 2, 24}, &palette,
                              kFindClearButtonId);
  palette.clearButton->LoadBitmap(kClearBitmap);
  palette.typeFilter = std::make_unique<CMultiComboBox>();
  // For a drop-down list the height includes the opened list, not just the closed box.
  palette.typeFilter->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                             RECT{5, 25, right - 24, 245}, &palette, kFindTypeFilterId);
  FillTypeFilter(*palette.typeFilter);
  palette.LayOut();
  palette.filterReady = true;
  RestoreFilter(palette);
  ShowBuiltPaletteSet(set);
}

// With no row ticked nothing matches, so the search then lists no feature.
bool MatchesTypeFilter(CMyPaletteSet& set, int elementClass) {
  CMyPalette* palette = FindPalette(set);
  if (palette == nullptr || !palette->typeFilter) return false;
  for (int row = 0; row < palette->typeFilter->GetCount(); ++row)
    if (palette->typeFilter->GetCheck(row) != 0 && static_cast<int>(palette->typeFilter->GetItemData(row)) == elementClass)
      return true;
  return false;
}

void FindPaletteSearch(CMyPaletteSet& set) {
  CMyPalette* palette = FindPalette(set);
  if (palette == nullptr || !palette->nameEdit || !palette->typeFilter) return;
  BuildTypePictures();
  CMyPaletteSet* draft = DraftSet();
  if (draft == nullptr) return;
  CMyListCtrl& list = *palette->list;
  // Remembered so that the focus can go back there after the list is refilled and a progress
  // window has perhaps opened.
  const CWnd* focused = CWnd::GetFocus();
  const HWND focus = focused != nullptr ? focused->GetSafeHwnd() : nullptr;
  bool progressOpened = false;
  try {
    set.ClearRowPictures();
    list.DeleteAllItems();
    list.EnableToolTips(TRUE);
    list.rowTables.clear();
    const DWORD start = GetMonthClockMs();
    const int total = static_cast<int>(draft->allFeatures.size());
    std::wstring typed;
    palette->nameEdit->GetWindowText(typed);
    CString filter(typed.c_str());
    filter.MakeUpper();
    for (int i = 0; i < total; ++i) {
      const PaletteFeatureItem& item = draft->allFeatures[static_cast<size_t>(i)];
      CString name = item.name;
      name.MakeUpper();
      if (name.Find(filter) >= 0 && MatchesTypeFilter(set, item.symbology.iElementClass)) {
        AddPaletteRow(set, list, item, item.description.IsEmpty() ? item.name : item.description);
        // The row just added is the last one, and its index is the key.
        list.rowTables[list.GetItemCount() - 1] = item.tableName;
      }
      if (progressOpened) {
        if (i % 50 == 0) CProgressDlg::Instance()->SetPosition(i + 1);
      } else if (i > 10) {
        const DWORD elapsed = GetMonthClockMs() - start;
        // Projects the time so far onto the whole list: 200 ms at i = 49 of 999 features gives 200
        // * 1000 / 50 = 4000 ms, above the threshold, so the progress window opens. The product is
        // taken in 64 bits because it can exceed a DWORD.
        const unsigned long long estimate =
            static_cast<unsigned long long>(elapsed) * static_cast<unsigned>(total + 1) / static_cast<unsigned>(i + 1);
        if (estimate > kProgressThresholdMs) {
          CProgressDlg::Open(true)->SetRange(total);
          progressOpened = true;
        }
      }
    }
  } catch (const std::exception&) {
    MessageBoxW(nullptr, L"Exception caught. ", L"", MB_OK);
  }
  // Stands after the try block, so the window closes after an exception too; rows added until then
  // stay listed.
  if (progressOpened) CProgressDlg::Close();
  list.ShareRowPictures(set.rowPictures);
  if (CWnd* back = CWnd::FromHandle(focus)) back->SetFocus();
  WriteFilter(*palette);
}
