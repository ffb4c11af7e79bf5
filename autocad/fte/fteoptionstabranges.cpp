#include "autocad/fte/fteoptionstabranges.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "autocad/common/acadgfxhost.h"
#include "autocad/common/commands.h"
#include "autocad/common/programstate.h"
#include "autocad/common/rangetexts.h"
#include "autocad/fte/fteoptionsdialog.h"
#include "autocad/fte/fteoptionspagepreview.h"
#include "kelnorlib/knlists.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

namespace {

using Tab = FTEOptionsTabRanges;
using RangeText = wchar_t (FeatureSymbology::*)[kRangeTextSize];

enum class RowKind { kName, kColour, kWeight, kSize };
// The element classes that see a row.
enum class RowClass { kEvery, kText, kDimension, kLeaderDimension, kMLeader };

constexpr int kNormaliseBuffer = 1024;
constexpr int kMaxRangeLength = kRangeTextSize - 1;

}  // namespace

struct FTEOptionsTabRanges::Row {
  int check, edit, button;
  UINT message;
  int useSlot;
  RangeText text;
  RowKind kind;
  RowClass shownFor;
  const wchar_t* caption;
  // What a picked name list too long for the field is called in the warning; none for rows
  // that do not warn.
  const wchar_t* pickedRange = nullptr;
};

namespace {

using Row = FTEOptionsTabRanges::Row;
using Dialog = AcadFTEOptionsDialog;

constexpr Row kRows[] = {
    {Tab::kLayerCheck, Tab::kLayerEdit, Tab::kLayerButton, Dialog::kPickLayers, bRangeLevel,
     &FeatureSymbology::cLevelRangeA, RowKind::kName, RowClass::kEvery, L"Layer", L"layer range"},
    {Tab::kColourCheck, Tab::kColourEdit, Tab::kColourButton, Dialog::kPickColours, bRangeColour,
     &FeatureSymbology::cColourRangeA, RowKind::kColour, RowClass::kEvery, L"Color"},
    {Tab::kWeightCheck, Tab::kWeightEdit, Tab::kWeightButton, Dialog::kPickWeights, bRangeWeight,
     &FeatureSymbology::cWeightRangeA, RowKind::kWeight, RowClass::kEvery, L"Weight"},
    {Tab::kLinetypeCheck, Tab::kLinetypeEdit, Tab::kLinetypeButton, Dialog::kPickLinetypes, bRangeStyle,
     &FeatureSymbology::cStyleRangeA, RowKind::kName, RowClass::kEvery, L"Linetype", L"linetype range"},
    {Tab::kTextHeightCheck, Tab::kTextHeightEdit, Tab::kTextHeightButton, Dialog::kPickTextHeights,
     bRangeTextHeight, &FeatureSymbology::cTextHeightRangeA, RowKind::kSize, RowClass::kText, L"Text Height"},
    {Tab::kTextWidthCheck, Tab::kTextWidthEdit, Tab::kTextWidthButton, Dialog::kPickTextWidths, bRangeTextWidth,
     &FeatureSymbology::cTextWidthRangeA, RowKind::kSize, RowClass::kText, L"Text Width"},
    {Tab::kTextStyleCheck, Tab::kTextStyleEdit, Tab::kTextStyleButton, Dialog::kPickTextStyles, bRangeTextStyle,
     &FeatureSymbology::cTextStyleRangeA, RowKind::kName, RowClass::kText, L"Text Style", L"text style range"},
    {Tab::kTextFontCheck, Tab::kTextFontEdit, Tab::kTextFontButton, Dialog::kPickTextFonts, bRangeFont,
     &FeatureSymbology::cFontRangeA, RowKind::kName, RowClass::kText, L"Text Font", L"font range"},
    {Tab::kDimStyleCheck, Tab::kDimStyleEdit, Tab::kDimStyleButton, Dialog::kPickDimStyles, bRangeDimStyle,
     &FeatureSymbology::cDimStyleRangeA, RowKind::kName, RowClass::kDimension, L"Dimension Style",
     L"dimension style range"},
    {Tab::kDimFontCheck, Tab::kDimFontEdit, Tab::kDimFontButton, Dialog::kPickDimFonts, bRangeDimFont,
     &FeatureSymbology::cDimFontRangeA, RowKind::kName, RowClass::kDimension, L"Dimension Font",
     L"dimension font range"},
    {Tab::kLeaderDimStyleCheck, Tab::kLeaderDimStyleEdit, Tab::kLeaderDimStyleButton, Dialog::kPickLeaderDimStyles,
     bRangeLeaderDimStyle, &FeatureSymbology::cLeaderDimStyleRangeA, RowKind::kName, RowClass::kLeaderDimension,
     L"Dimension Style", L"leader dimension style range"},
    {Tab::kMLeaderStyleCheck, Tab::kMLeaderStyleEdit, Tab::kMLeaderStyleButton, Dialog::kPickMLeaderStyles,
     bRangeMleaderStyle, &FeatureSymbology::cMleaderStyleRangeA, RowKind::kName, RowClass::kMLeader,
     L"MLeader Style", L"mleader style range"},
};
const Row& kLayerRow = kRows[0];
const Row& kColourRow = kRows[1];
const Row& kWeightRow = kRows[2];
const Row& kLinetypeRow = kRows[3];
const Row& kTextStyleRow = kRows[6];
const Row& kTextFontRow = kRows[7];
const Row& kDimStyleRow = kRows[8];
const Row& kDimFontRow = kRows[9];
const Row& kLeaderDimStyleRow = kRows[10];
const Row& kMLeaderStyleRow = kRows[11];

// The template: the rows of the text, dimension and leader classes share their places, since
// only one class's rows are ever shown.
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr short kRowY[] = {40, 58, 76, 94, 112, 130, 148, 166, 112, 130, 112, 130};
constexpr nw::ui::ControlTemplate Control(int id, const wchar_t* className, const wchar_t* caption, DWORD style,
                                          short x, short y, short cx, short cy) {
  return {id, className, caption, style, x, y, cx, cy};
}
constexpr auto MakeControls() {
  constexpr std::size_t kFirstRow = 3;
  std::array<nw::ui::ControlTemplate, kFirstRow + 3 * std::size(kRows)> controls{};
  controls[0] = Control(Tab::kDraftByRangesCheck, L"Button", L"Draft and Conform by Ranges", kCheck, 5, 5, 150, 10);
  // The help text in its group box.
  controls[1] = Control(IDC_STATIC, L"Button", L"", BS_GROUPBOX, 5, 182, 210, 42);
  controls[2] = Control(Tab::kHelpText, L"Static", L"", 0, 10, 193, 200, 26);
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const Row& row = kRows[i];
    controls[kFirstRow + 3 * i] = Control(row.check, L"Button", row.caption, kCheck, 5, kRowY[i], 70, 10);
    controls[kFirstRow + 1 + 3 * i] = Control(row.edit, L"Edit", L"", kEdit, 80, kRowY[i], 115, 12);
    controls[kFirstRow + 2 + 3 * i] = Control(row.button, L"Button", L"...", kButton, 198, kRowY[i], 15, 12);
  }
  return controls;
}
constexpr auto kControls = MakeControls();
constexpr nw::ui::DialogTemplate kTemplate{Tab::kTemplateId, L"", WS_CHILD, 0, 0, 220, 265, kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, LinearFeaturePage<Tab>);

const Row* RowOfCheck(UINT id) {
  for (const Row& row : kRows)
    if (static_cast<UINT>(row.check) == id) return &row;
  return nullptr;
}
const Row* RowOfEdit(UINT id) {
  for (const Row& row : kRows)
    if (static_cast<UINT>(row.edit) == id) return &row;
  return nullptr;
}
const Row* RowOfButton(UINT id) {
  for (const Row& row : kRows)
    if (static_cast<UINT>(row.button) == id) return &row;
  return nullptr;
}

// Splits at ",", trims each piece, maps pieces equal (without case) to `from[i]` onto `to[i]`,
// joins with "," and drops trailing commas.
CString MapPieces(const CString& text, std::span<const wchar_t* const> from, std::span<const wchar_t* const> to) {
  CString joined;
  int start = 0;
  while (start <= text.GetLength()) {
    int end = text.Find(L',', start);
    if (end < 0) end = text.GetLength();
    CString piece = text.Mid(start, end - start);
    piece.Trim();
    for (std::size_t i = 0; i < from.size(); ++i)
      if (piece.CompareNoCase(from[i]) == 0) piece = to[i];
    if (start > 0) joined += L",";
    joined += piece;
    start = end + 1;
  }
  joined.TrimRight(L',');
  return joined;
}

// The range normaliser's upper bound for colour indexes.
constexpr int kColourMaximum = 257;
constexpr const wchar_t* kColourCodes[] = {L"256", L"0"};
constexpr const wchar_t* kColourNames[] = {L"ByLayer", L"ByBlock"};
constexpr const wchar_t* kWeightCodes[] = {L"-1", L"-2"};
constexpr const wchar_t* kWeightNames[] = {L"ByLayer", L"ByBlock"};

CString ColourToDisplay(const CString& text) { return MapPieces(text, kColourCodes, kColourNames); }
CString ColourFromDisplay(const CString& text) { return MapPieces(text, kColourNames, kColourCodes); }
CString WeightToDisplay(const CString& text) { return MapPieces(text, kWeightCodes, kWeightNames); }
CString WeightFromDisplay(const CString& text) { return MapPieces(text, kWeightNames, kWeightCodes); }

// The library's compact form of an integer range list within the bounds; the text unchanged when
// the library refuses.
CString NormaliseNumericRanges(const CString& text, int minimum, int maximum) {
  std::vector<wchar_t> buffer(kNormaliseBuffer, L'\0');
  std::wcsncpy(buffer.data(), text.GetString(), buffer.size() - 1);
  if (knStringFixed_listFormatNumericRangeW(buffer.data(), minimum, maximum) != 0) return text;
  return CString(buffer.data());
}

CString NormaliseDoubleRanges(const CString& text, int decimals) {
  std::vector<wchar_t> buffer(kNormaliseBuffer, L'\0');
  std::wcsncpy(buffer.data(), text.GetString(), buffer.size() - 1);
  if (knStringFixed_listFormatDoubleRangeW(buffer.data(), decimals) != 0) return text;
  return CString(buffer.data());
}

// A decimal integer that fits 32 bits, the whole text.
bool ReadInt32(const CString& text, long long& value) {
  if (text.IsEmpty()) return false;
  wchar_t* end = nullptr;
  errno = 0;
  value = std::wcstoll(text.GetString(), &end, 10);
  return errno == 0 && end != nullptr && *end == L'\0' && value >= INT_MIN && value <= INT_MAX;
}

// A typed colour or lineweight range text made ready for the range normaliser, which drops a
// range written high to low ("9-7") or with equal bounds ("5-5"): such a range becomes the same
// values low to high, or its one value. With `bounds` (colours) every piece must be a whole
// number or a range of two within them, since the normaliser reads "-1" as 0 to 1, drops a word
// and what lies beyond its bounds; without (lineweight codes, which the normaliser leaves as
// typed) a piece that is no range of two numbers stays as it is. Empty when a piece is refused.
std::optional<CString> OrderedIntegerRanges(const CString& text, std::optional<std::pair<int, int>> bounds) {
  CString ordered;
  int start = 0;
  while (start <= text.GetLength()) {
    int end = text.Find(L',', start);
    if (end < 0) end = text.GetLength();
    CString piece = text.Mid(start, end - start);
    start = end + 1;
    piece.Trim();
    if (piece.IsEmpty()) continue;
    const int dash = piece.Find(L'-', 1);
    CString low = dash > 0 ? piece.Left(dash) : piece, high = dash > 0 ? piece.Mid(dash + 1) : piece;
    low.Trim();
    high.Trim();
    long long from = 0, to = 0;
    const bool numbers = ReadInt32(low, from) && ReadInt32(high, to);
    if (bounds && (!numbers || std::min(from, to) < bounds->first || std::max(from, to) > bounds->second))
      return std::nullopt;
    if (numbers) {
      if (from > to) std::swap(from, to);
      piece.Format(from == to ? L"%lld" : L"%lld-%lld", from, to);
    }
    if (!ordered.IsEmpty()) ordered += L",";
    ordered += piece;
  }
  return ordered;
}

// The items a stored colour or lineweight text offers: "a-b" every integer from a to b, other
// pieces as they stand. A range whose two bounds are equal offers its one value, so a picker's
// OK keeps it.
void ExpandStoredRanges(const CString& text, CStringList& items) {
  int start = 0;
  while (start < text.GetLength()) {
    int end = text.Find(L',', start);
    if (end < 0) end = text.GetLength();
    const CString piece = text.Mid(start, end - start);
    start = end + 1;
    if (piece.IsEmpty()) continue;
    const int dash = piece.Find(L'-', 1);
    if (dash > 0 && dash < piece.GetLength() - 1) {
      long long low = 0, high = 0;
      if (!ReadInt32(piece.Left(dash), low) || !ReadInt32(piece.Mid(dash + 1), high)) continue;
      for (long long value = low; value <= high; ++value) {
        CString item;
        item.Format(L"%lld", value);
        items.AddTail(item);
      }
      continue;
    }
    items.AddTail(piece);
  }
}

CString Join(const CStringList& items) {
  CString joined;
  for (POSITION at = items.GetHeadPosition(); at != nullptr;) {
    if (!joined.IsEmpty()) joined += L",";
    joined += items.GetNext(at);
  }
  return joined;
}

bool InchUnits() { return AcadGfxGetLineweightUnits() == 0; }

CString WindowTextOf(const CWnd* window) {
  std::wstring text;
  if (window != nullptr) window->GetWindowText(text);
  return CString(text.c_str());
}

}  // namespace

BEGIN_MESSAGE_MAP(FTEOptionsTabRanges, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 4000, 5400, &FTEOptionsTabRanges::OnClicked)
  ON_CONTROL_RANGE(EN_CHANGE, 4000, 5400, &FTEOptionsTabRanges::OnRowEdited)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 4000, 5400, &FTEOptionsTabRanges::OnRowKillFocus)
END_MESSAGE_MAP()

FTEOptionsTabRanges::FTEOptionsTabRanges() = default;

BOOL FTEOptionsTabRanges::Create(CWnd* parent) { return CDialog::Create(kTemplate, parent); }

BOOL FTEOptionsTabRanges::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kHelpText, L"All ranges are comma separated numeric values. Use a dash '-' to signify a range, eg: "
                            L"'1,6-10,13'");
  return TRUE;
}

bool FTEOptionsTabRanges::LoadFeature(Feature* feature) {
  feature_ = feature;
  if (feature == nullptr) return false;
  const UserEditMarks::Quiet quiet(marks_);
  marks_.Clear();
  const bool writable = !IsFeatureTableReadOnly(GlobalCommands.state);
  const FeatureSymbology& symbology = feature->Symbology;
  const CString className = feature->GetClassName();
  const bool isText = className.CompareNoCase(L"Text") == 0;
  const bool isDimension = className.CompareNoCase(L"Dimension") == 0;
  const bool isLeader = className.CompareNoCase(L"Leader") == 0;
  const bool isBlock = className.CompareNoCase(L"Block") == 0;
  const CString commands = TextOf(symbology.cDraftCommandA);
  const auto shown = [&](const Row& row) {
    switch (row.shownFor) {
      case RowClass::kEvery: return !(isBlock && &row == &kWeightRow);
      case RowClass::kText: return isText;
      case RowClass::kDimension: return isDimension;
      case RowClass::kLeaderDimension: return isLeader && commands.Find(L"_LEADER") >= 0;
      case RowClass::kMLeader: return isLeader && commands.Find(L"_MLEADER") >= 0;
    }
    return false;
  };
  for (const Row& row : kRows) {
    CWnd* check = GetDlgItem(row.check);
    CWnd* edit = GetDlgItem(row.edit);
    CWnd* button = GetDlgItem(row.button);
    const bool visible = shown(row);
    const bool on = visible && symbology.Check(row.useSlot) != 0;
    const bool pickable = row.kind != RowKind::kSize;
    CheckDlgButton(row.check, on ? BST_CHECKED : BST_UNCHECKED);
    const bool keepCheckShown = &row == &kWeightRow && isBlock;
    check->ShowWindow(visible || keepCheckShown ? SW_SHOW : SW_HIDE);
    edit->ShowWindow(on ? SW_SHOW : SW_HIDE);
    button->ShowWindow(on && pickable ? SW_SHOW : SW_HIDE);
    const bool enabled = writable && visible;
    for (CWnd* control : {check, edit, button}) control->EnableWindow(enabled ? TRUE : FALSE);
    CString text;
    if (on) {
      text = TextOf(symbology.*row.text);
      if (row.kind == RowKind::kColour) text = ColourToDisplay(text);
      if (row.kind == RowKind::kWeight)
        text = WeightToDisplay(InchUnits() ? LineweightCodeRangesToInches(text) : text);
      if (row.kind == RowKind::kSize) {
        CString shownText;
        if (FormatDistanceRanges(text, shownText)) text = shownText;
      }
    }
    edit->SetWindowText(text.GetString());
  }
  CheckDlgButton(kDraftByRangesCheck, symbology.Check(iDraftByRanges) != 0 ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kDraftByRangesCheck)->EnableWindow(writable ? TRUE : FALSE);
  if (writable) UpdateDraftByRangesEnabled();
  return true;
}

void FTEOptionsTabRanges::UpdateDraftByRangesEnabled() {
  bool anyChecked = false;
  for (const Row& row : kRows) anyChecked = anyChecked || IsDlgButtonChecked(row.check) == BST_CHECKED;
  GetDlgItem(kDraftByRangesCheck)->EnableWindow(anyChecked ? TRUE : FALSE);
}

void FTEOptionsTabRanges::NotifyParent() {
  if (CWnd* parent = GetParent()) parent->PostMessage(AcadFTEOptionsDialog::kFeatureChanged, 0, 0);
}

void FTEOptionsTabRanges::BindFeature() {
  if (feature_ == nullptr || feature_->Commands != nullptr) return;
  feature_->Commands = &GlobalCommands;
  feature_->IsBound = 1;
}

void FTEOptionsTabRanges::OnClicked(UINT id) {
  if (static_cast<int>(id) == kDraftByRangesCheck) {
    if (feature_ == nullptr) return;
    feature_->Symbology.Check(iDraftByRanges) = IsDlgButtonChecked(kDraftByRangesCheck) == BST_CHECKED ? 1 : 0;
    NotifyParent();
    return;
  }
  if (const Row* row = RowOfButton(id)) {
    if (CWnd* parent = GetParent()) parent->PostMessage(row->message, 0, 0);
    return;
  }
  const Row* row = RowOfCheck(id);
  if (row == nullptr || feature_ == nullptr) return;
  feature_->Symbology.Check(row->useSlot) = IsDlgButtonChecked(row->check) == BST_CHECKED ? 1 : 0;
  NotifyParent();
  UpdateDraftByRangesEnabled();
}

void FTEOptionsTabRanges::OnRowEdited(UINT id) {
  if (RowOfEdit(id) != nullptr) marks_.Mark(static_cast<int>(id));
}

void FTEOptionsTabRanges::OnRowKillFocus(UINT id) {
  if (const Row* row = RowOfEdit(id)) CommitRow(*row);
}

void FTEOptionsTabRanges::CommitAllEdits() {
  // Every row, the fonts and leader styles included, so no typing is lost.
  for (const Row& row : kRows) CommitRow(row);
}

void FTEOptionsTabRanges::StoreRangeText(const Row& row, CString text, bool tellCommandLine) {
  if (text.GetLength() > kMaxRangeLength) {
    text = text.Left(kMaxRangeLength);
    if (tellCommandLine) acutPrintf(L"String is longer than 256 character. It's truncated.\r\n");
  }
  SetText(feature_->Symbology.*row.text, text.GetString());
}

void FTEOptionsTabRanges::RefuseTyping(const Row& row) {
  MessageBoxW(nullptr, L"Invalid input!!!", L"Normwright", MB_OK | MB_ICONERROR);
  const int focus = &row == &kRows[4] ? row.check : row.edit;
  GetDlgItem(focus)->SetFocus();
}

void FTEOptionsTabRanges::CommitRow(const Row& row) {
  if (feature_ == nullptr || !marks_.Take(row.edit)) return;
  CWnd* edit = GetDlgItem(row.edit);
  CString text = WindowTextOf(edit);
  const UserEditMarks::Quiet quiet(marks_);
  switch (row.kind) {
    case RowKind::kName:
      break;
    case RowKind::kColour: {
      const std::optional<CString> ordered = OrderedIntegerRanges(ColourFromDisplay(text), std::pair{0, kColourMaximum});
      if (!ordered) return RefuseTyping(row);
      text = NormaliseNumericRanges(*ordered, 0, kColourMaximum);
      edit->SetWindowText(ColourToDisplay(text).GetString());
      break;
    }
    case RowKind::kWeight:
      if (InchUnits()) {
        const CString inches = NormaliseDoubleRanges(WeightFromDisplay(text), 3);
        edit->SetWindowText(WeightToDisplay(inches).GetString());
        text = LineweightRangesToCodes(inches);
      } else {
        text = NormaliseNumericRanges(*OrderedIntegerRanges(WeightFromDisplay(text), std::nullopt), -3, 212);
        edit->SetWindowText(WeightToDisplay(text).GetString());
      }
      break;
    case RowKind::kSize: {
      CString decimal;
      if (!FormatDistanceRangesDecimal(text, decimal)) return RefuseTyping(row);
      text = NormaliseDoubleRanges(decimal, 5);
      break;
    }
  }
  StoreRangeText(row, text, true);
  NotifyParent();
}

bool FTEOptionsTabRanges::GetNameItems(const Row& row, CStringList& items) const {
  if (feature_ == nullptr) return false;
  const CString text = WindowTextOf(GetDlgItem(row.edit));
  if (text.IsEmpty()) return false;
  int start = 0;
  while (start < text.GetLength()) {
    int end = text.Find(L',', start);
    if (end < 0) end = text.GetLength();
    if (end > start) items.AddTail(text.Mid(start, end - start));
    start = end + 1;
  }
  return true;
}

void FTEOptionsTabRanges::SetNameItems(const Row& row, const CStringList& items) {
  const CString joined = Join(items);
  if (row.pickedRange != nullptr && joined.GetLength() >= kMaxRangeLength) {
    const CString name = feature_ != nullptr ? feature_->Name : CString();
    const CString message = L"Feature : " + name + L"\r\nExtra info(" + row.pickedRange +
                            L") information is too long \r\nand will be truncated !!!\r\n";
    MessageBoxW(nullptr, message.GetString(), L"Normwright", MB_OK | MB_ICONWARNING);
  }
  {
    const UserEditMarks::Quiet quiet(marks_);
    GetDlgItem(row.edit)->SetWindowText(joined.GetString());
  }
  if (feature_ != nullptr) StoreRangeText(row, joined, false);
  BindFeature();
}

bool FTEOptionsTabRanges::GetColorRangeItems(CStringList& items) {
  if (feature_ == nullptr) return false;
  ExpandStoredRanges(TextOf(feature_->Symbology.cColourRangeA), items);
  return true;
}

void FTEOptionsTabRanges::SetColorRangeItems(const CStringList& items) {
  const CString text = NormaliseNumericRanges(Join(items), 0, kColourMaximum);
  {
    const UserEditMarks::Quiet quiet(marks_);
    GetDlgItem(kColourEdit)->SetWindowText(ColourToDisplay(text).GetString());
  }
  if (feature_ != nullptr) StoreRangeText(kColourRow, text, false);
  BindFeature();
}

bool FTEOptionsTabRanges::GetWeightRangeItems(CStringList& items) {
  if (feature_ == nullptr) return false;
  ExpandStoredRanges(TextOf(feature_->Symbology.cWeightRangeA), items);
  return true;
}

void FTEOptionsTabRanges::SetWeightRangeItems(const CStringList& items) {
  const CString codes = NormaliseNumericRanges(Join(items), -3, 212);
  const CString shown = InchUnits() ? LineweightCodeRangesToInches(codes) : codes;
  {
    const UserEditMarks::Quiet quiet(marks_);
    GetDlgItem(kWeightEdit)->SetWindowText(WeightToDisplay(shown).GetString());
  }
  if (feature_ != nullptr) StoreRangeText(kWeightRow, codes, false);
  BindFeature();
}

bool FTEOptionsTabRanges::GetLayerRangeItems(CStringList& items) { return GetNameItems(kLayerRow, items); }
void FTEOptionsTabRanges::SetLayerRangeItems(const CStringList& items) { SetNameItems(kLayerRow, items); }
bool FTEOptionsTabRanges::GetLinetypeRangeItems(CStringList& items) { return GetNameItems(kLinetypeRow, items); }
void FTEOptionsTabRanges::SetLinetypeRangeItems(const CStringList& items) { SetNameItems(kLinetypeRow, items); }
bool FTEOptionsTabRanges::GetTextStyleRangeItems(CStringList& items) { return GetNameItems(kTextStyleRow, items); }
void FTEOptionsTabRanges::SetTextStyleRangeItems(const CStringList& items) { SetNameItems(kTextStyleRow, items); }
bool FTEOptionsTabRanges::GetTextFontRangeItems(CStringList& items) { return GetNameItems(kTextFontRow, items); }
void FTEOptionsTabRanges::SetTextFontRangeItems(const CStringList& items) { SetNameItems(kTextFontRow, items); }
bool FTEOptionsTabRanges::GetDimStyleRangeItems(CStringList& items) { return GetNameItems(kDimStyleRow, items); }
void FTEOptionsTabRanges::SetDimStyleRangeItems(const CStringList& items) { SetNameItems(kDimStyleRow, items); }
bool FTEOptionsTabRanges::GetDimFontRangeItems(CStringList& items) { return GetNameItems(kDimFontRow, items); }
void FTEOptionsTabRanges::SetDimFontRangeItems(const CStringList& items) { SetNameItems(kDimFontRow, items); }
bool FTEOptionsTabRanges::GetLeaderDimStyleRangeItems(CStringList& items) {
  return GetNameItems(kLeaderDimStyleRow, items);
}
void FTEOptionsTabRanges::SetLeaderDimStyleRangeItems(const CStringList& items) {
  SetNameItems(kLeaderDimStyleRow, items);
}
bool FTEOptionsTabRanges::GetMLeaderStyleRangeItems(CStringList& items) {
  return GetNameItems(kMLeaderStyleRow, items);
}
void FTEOptionsTabRanges::SetMLeaderStyleRangeItems(const CStringList& items) {
  SetNameItems(kMLeaderStyleRow, items);
}
