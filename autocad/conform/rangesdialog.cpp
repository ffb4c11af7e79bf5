#include "autocad/conform/rangesdialog.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/commands.h"
#include "autocad/common/namepatterns.h"
#include "autocad/common/rangetexts.h"
#include "autocad/conform/conformservices.h"
#include "autocad/conform/drawingnamelists.h"
#include "autocad/conform/featurepreviewfolders.h"
#include "autocad/conform/featurepreviews.h"
#include "autocad/conform/rangechoices.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/standards/standardsdocs.h"
#include "autocad/standards/standardslookups.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/symbology/stylelookups.h"
#include "platform/cad/acdb.h"
#include "platform/cad/acutads.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/acui.h"
#include "platform/ui/ddx.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/comparevalues.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/symbologyrecord.h"
#include "platform/win/pathresolve.h"

namespace {

using D = CAcadRangesDialog;
using nw::conform::ColorChoiceText;
using nw::conform::ExpandIntegerRanges;
using nw::conform::LineweightChoiceText;
using nw::conform::MissingValuePosition;

constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kPicker = kList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
constexpr DWORD kSize = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Static", L"Layer:", SS_LEFT, 7, 9, 80, 8},
    {D::kLayer, L"ComboBox", L"", kList, 90, 7, 150, 100},
    {-1, L"Static", L"Color:", SS_LEFT, 7, 25, 80, 8},
    {D::kColor, L"ComboBox", L"", kPicker, 90, 23, 150, 100},
    {-1, L"Static", L"Linetype:", SS_LEFT, 7, 41, 80, 8},
    {D::kLinetype, L"ComboBox", L"", kList, 90, 39, 150, 100},
    {-1, L"Static", L"Lineweight:", SS_LEFT, 7, 57, 80, 8},
    {D::kLineweight, L"ComboBox", L"", kPicker, 90, 55, 150, 100},
    {D::kTextHeightLabel, L"Static", L"Text height:", SS_LEFT, 7, 73, 80, 8},
    {D::kTextHeight, L"Edit", L"", kSize, 90, 71, 60, 12},
    {D::kTextHeightRange, L"Static", L"", SS_LEFT, 155, 73, 85, 8},
    {D::kTextWidthLabel, L"Static", L"Text width:", SS_LEFT, 7, 89, 80, 8},
    {D::kTextWidth, L"Edit", L"", kSize, 90, 87, 60, 12},
    {D::kTextWidthRange, L"Static", L"", SS_LEFT, 155, 89, 85, 8},
    {D::kTextStyleLabel, L"Static", L"Text style:", SS_LEFT, 7, 105, 80, 8},
    {D::kTextStyle, L"ComboBox", L"", kList, 90, 103, 150, 100},
    {D::kTextFontLabel, L"Static", L"Text font:", SS_LEFT, 7, 121, 80, 8},
    {D::kTextFont, L"ComboBox", L"", kList, 90, 119, 150, 100},
    {D::kDimStyleLabel, L"Static", L"Dimension style:", SS_LEFT, 7, 137, 80, 8},
    {D::kDimStyle, L"ComboBox", L"", kList, 90, 135, 150, 100},
    {D::kDimFontLabel, L"Static", L"Dimension font:", SS_LEFT, 7, 153, 80, 8},
    {D::kDimFont, L"ComboBox", L"", kList, 90, 151, 150, 100},
    {D::kLeaderDimStyleLabel, L"Static", L"Leader dimension style:", SS_LEFT, 7, 169, 80, 8},
    {D::kLeaderDimStyle, L"ComboBox", L"", kList, 90, 167, 150, 100},
    {D::kMLeaderStyleLabel, L"Static", L"Multileader style:", SS_LEFT, 7, 185, 80, 8},
    {D::kMLeaderStyle, L"ComboBox", L"", kList, 90, 183, 150, 100},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 135, 203, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 190, 203, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{D::kTemplateId,
                                           L"Draft/Conform by Ranges",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           247,
                                           224,
                                           kControls};
// Conform by Ranges over a linear feature and an element as a new drawing draws it, for the
// template gallery: the text, dimension and leader rows hidden.
std::unique_ptr<CDialog> LinearFeatureWindow() {
  static Feature linear;
  linear.Symbology.iElementClass = FEATURETYPE_LINEAR;
  auto dialog = std::make_unique<D>();
  dialog->SetMode(D::kConformMode);
  dialog->SetFeature(&linear, L"");
  dialog->SetLayerName(L"0");
  dialog->SetColorIndex(256);
  dialog->SetLinetypeName(L"ByLayer");
  dialog->SetLineweight(-1);
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, LinearFeatureWindow);

void ShowError(const wchar_t* text) { MessageBoxW(nullptr, text, L"Normwright", MB_OK | MB_ICONERROR); }

// The first 255 characters of a range text.
CString RangeText(const wchar_t* text) { return CString(text).Left(kRangeTextSize - 1); }

CString FormatSize(double value) {
  CString text;
  text.Format(L"%.5f", value);
  return text;
}

// The edit's text reformatted as a distance in the current units; false when it does not read.
bool ConvertDistanceText(const std::wstring& text, CString& converted, double& value) {
  if (acdbDisToF(text.c_str(), -1, &value) != RTNORM) return false;
  ACHAR written[132];
  if (acdbRToS(value, -1, -1, written) != RTNORM) return false;
  converted = written;
  return true;
}

int ItemValue(const CComboBox& combo, int index) {
  return static_cast<int>(static_cast<unsigned>(combo.GetItemData(index)));
}

std::vector<int> EntryValues(const CComboBox& combo) {
  std::vector<int> values;
  for (int index = 0; index < combo.GetCount(); ++index) values.push_back(ItemValue(combo, index));
  return values;
}

int AddEntry(CComboBox& combo, int at, const CString& text, int value) {
  const int index = at < 0 || at >= combo.GetCount() ? combo.AddString(text) : combo.InsertString(at, text);
  combo.SetItemData(index, static_cast<DWORD_PTR>(static_cast<unsigned>(value)));
  return index;
}

CString SelectedText(const CComboBox& combo) {
  std::wstring text;
  combo.GetLBText(combo.GetCurSel(), text);
  return CString(text.c_str());
}

bool Usable(const CWnd& control) { return control.IsWindowEnabled() != FALSE; }

// Restores ShowMessagesInBoxes on every way out.
class StyleMessagesToCommandLine {
 public:
  StyleMessagesToCommandLine() : saved_(ShowMessagesInBoxes) { ShowMessagesInBoxes = false; }
  ~StyleMessagesToCommandLine() { ShowMessagesInBoxes = saved_; }
  StyleMessagesToCommandLine(const StyleMessagesToCommandLine&) = delete;
  StyleMessagesToCommandLine& operator=(const StyleMessagesToCommandLine&) = delete;

 private:
  bool saved_;
};

}  // namespace

// One of the two size edits with what its validation needs.
struct CAcadRangesDialog::SizeEdit {
  CEdit& edit;
  bool& modified;
  const wchar_t* rangeText;
  double& value;
  const wchar_t* rangeMessage;
};

BEGIN_MESSAGE_MAP(CAcadRangesDialog, CDialog)
ON_CBN_SELCHANGE(CAcadRangesDialog::kLayer, &CAcadRangesDialog::ApplySelection)
ON_CBN_SELCHANGE(CAcadRangesDialog::kColor, &CAcadRangesDialog::ApplySelection)
ON_CBN_SELCHANGE(CAcadRangesDialog::kLineweight, &CAcadRangesDialog::ApplySelection)
ON_CBN_SELCHANGE(CAcadRangesDialog::kLinetype, &CAcadRangesDialog::ApplySelection)
ON_CBN_SELCHANGE(CAcadRangesDialog::kTextStyle, &CAcadRangesDialog::ApplySelection)
ON_CBN_SELCHANGE(CAcadRangesDialog::kTextFont, &CAcadRangesDialog::ApplySelection)
ON_CBN_SELCHANGE(CAcadRangesDialog::kDimStyle, &CAcadRangesDialog::ApplySelection)
ON_CBN_SELCHANGE(CAcadRangesDialog::kDimFont, &CAcadRangesDialog::ApplySelection)
ON_CBN_SELCHANGE(CAcadRangesDialog::kLeaderDimStyle, &CAcadRangesDialog::ApplySelection)
ON_CBN_SELCHANGE(CAcadRangesDialog::kMLeaderStyle, &CAcadRangesDialog::ApplySelection)
ON_EN_CHANGE(CAcadRangesDialog::kTextHeight, &CAcadRangesDialog::OnTextHeightChange)
ON_EN_CHANGE(CAcadRangesDialog::kTextWidth, &CAcadRangesDialog::OnTextWidthChange)
ON_EN_KILLFOCUS(CAcadRangesDialog::kTextHeight, &CAcadRangesDialog::OnTextHeightKillFocus)
ON_EN_KILLFOCUS(CAcadRangesDialog::kTextWidth, &CAcadRangesDialog::OnTextWidthKillFocus)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CAcadRangesDialog::OnKeepFocus)
END_MESSAGE_MAP()

CAcadRangesDialog::CAcadRangesDialog(CWnd* parent) : CDialog(kTemplate, parent) { working_.Id = -1; }

void CAcadRangesDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kLayer, layer_);
  DDX_Control(dx, kColor, color_);
  DDX_Control(dx, kLinetype, linetype_);
  DDX_Control(dx, kLineweight, lineweight_);
  DDX_Control(dx, kTextHeight, textHeight_);
  DDX_Control(dx, kTextWidth, textWidth_);
  DDX_Control(dx, kTextStyle, textStyle_);
  DDX_Control(dx, kTextFont, textFont_);
  DDX_Control(dx, kDimStyle, dimStyle_);
  DDX_Control(dx, kDimFont, dimFont_);
  DDX_Control(dx, kLeaderDimStyle, leaderDimStyle_);
  DDX_Control(dx, kMLeaderStyle, mleaderStyle_);
}

BOOL CAcadRangesDialog::OnInitDialog() {
  if (mode_ == kDraftMode) SetDialogName(L"Draft by Ranges");
  if (mode_ == kConformMode) SetDialogName(L"Conform by Ranges");
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  color_.mode = CSymbologyPickerCB::kColorMode;
  lineweight_.mode = CSymbologyPickerCB::kLineweightMode;
  if (mode_ == kDraftMode) {
    SetWindowText(L"Draft by Ranges");
    GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
    GetDlgItem(IDCANCEL)->ShowWindow(SW_HIDE);
  } else if (mode_ == kConformMode) {
    LoadControls();
    SetWindowText(L"Conform by Ranges");
  }
  return TRUE;
}

LRESULT CAcadRangesDialog::OnKeepFocus(WPARAM, LPARAM) { return keepFocus_; }

void CAcadRangesDialog::SetFeature(const Feature* feature, const CString& tableName) {
  if (feature == nullptr) return;
  const StyleMessagesToCommandLine messages;
  // A conform caller's table need not be GlobalCommands' current one: the conform window
  // works over several tables.
  tableName_ = tableName;
  if (mode_ != kDraftMode) {
    if (working_.Id != 0 && working_.Id != feature->Id) working_ = *feature;
    return;
  }
  if (working_.Id != 0) {
    working_ = *feature;
    SymbologyRecord& record = working_.Symbology.rec;
    if (!On(bCheckLevel)) SetText(record.cLevelNameA, AcadGfxGetCurrentLayerName());
    if (AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase()) {
      if (!On(bCheckColour)) record.iColour = database->cecolor().colorIndex();
      if (!On(bCheckWeight)) record.iWeight = database->celweight();
    }
    if (!On(bCheckStyle)) SetText(record.cLineStyleNameA, AcadGfxGetCurrentLinetypeName());
    if (m_hWnd != nullptr) LoadControls();
  }
  GlobalCommands.currentTableName = tableName;
  working_.Commands = &GlobalCommands;
  working_.IsBound = 1;
  if (const auto& arm = GetConformServices().armDraftingTracker) arm(working_.Symbology);
  if (!working_.DraftOrApplyToSelection(true)) {
    if (const auto& disarm = GetConformServices().disarmDraftingTracker) disarm();
    return;
  }
  UpdateDraftCursor();
}

void CAcadRangesDialog::SetLayerName(const CString& layer) { SetText(working_.Symbology.rec.cLevelNameA, layer); }
void CAcadRangesDialog::SetColorIndex(int colorIndex) { working_.Symbology.rec.iColour = colorIndex; }
void CAcadRangesDialog::SetLinetypeName(const CString& linetype) {
  SetText(working_.Symbology.rec.cLineStyleNameA, linetype);
}
void CAcadRangesDialog::SetLineweight(int lineweight) { working_.Symbology.rec.iWeight = lineweight; }

bool CAcadRangesDialog::IsClass(const wchar_t* className) const {
  return working_.GetClassName().CompareNoCase(className) == 0;
}

bool CAcadRangesDialog::DraftsWith(const wchar_t* command) const {
  return CString(working_.Symbology.cDraftCommandA).CompareNoCase(command) == 0;
}

void CAcadRangesDialog::ShowPair(int labelId, CWnd& control, bool shown) {
  GetDlgItem(labelId)->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  control.ShowWindow(shown ? SW_SHOW : SW_HIDE);
  if (!shown) control.EnableWindow(FALSE);
}

void CAcadRangesDialog::LoadControls() {
  loading_ = true;
  try {
    for (CComboBox* combo : {&layer_, static_cast<CComboBox*>(&color_), &linetype_, static_cast<CComboBox*>(&lineweight_),
                             &textStyle_, &textFont_, &dimStyle_, &dimFont_, &leaderDimStyle_, &mleaderStyle_})
      combo->ResetContent();
    textHeight_.SetWindowText(L"");
    textWidth_.SetWindowText(L"");
    const FeatureSymbology& s = working_.Symbology;
    const SymbologyRecord& record = s.rec;

    LoadNameProperty(layer_, On(bRangeLevel), s.cLevelRangeA, record.cLevelNameA, NameSource::Layers,
                     L"Error loading layers !!!", bCheckLevel);

    if (On(bRangeColour)) {
      color_.EnableWindow(TRUE);
      LoadColorRange(RangeText(s.cColourRangeA));
      if (!On(bCheckColour)) color_.EnableWindow(FALSE);
    } else {
      color_.SetCurSel(AddEntry(color_, -1, ColorChoiceText(record.iColour), record.iColour));
      color_.EnableWindow(FALSE);
    }

    LoadNameProperty(linetype_, On(bRangeStyle), s.cStyleRangeA, record.cLineStyleNameA, NameSource::Linetypes,
                     L"Error loading linetypes !!!", bCheckStyle);

    if (IsClass(L"Block")) {
      lineweight_.EnableWindow(FALSE);
    } else if (On(bRangeWeight)) {
      lineweight_.EnableWindow(TRUE);
      LoadLineweightRange(RangeText(s.cWeightRangeA));
      if (!On(bCheckWeight)) lineweight_.EnableWindow(FALSE);
    } else {
      const bool millimetres = AcadGfxGetLineweightUnits() != 0;
      lineweight_.SetCurSel(
          AddEntry(lineweight_, -1, LineweightChoiceText(record.iWeight, millimetres), record.iWeight));
      lineweight_.EnableWindow(FALSE);
    }

    const bool text = IsClass(L"Text");
    ShowPair(kTextHeightLabel, textHeight_, text);
    ShowPair(kTextWidthLabel, textWidth_, text);
    GetDlgItem(kTextHeightRange)->ShowWindow(text ? SW_SHOW : SW_HIDE);
    GetDlgItem(kTextWidthRange)->ShowWindow(text ? SW_SHOW : SW_HIDE);
    ShowPair(kTextStyleLabel, textStyle_, text);
    ShowPair(kTextFontLabel, textFont_, text);
    if (text) {
      const auto& t = record.elm.text;
      if (On(bRangeTextHeight)) {
        textHeight_.EnableWindow(TRUE);
        LoadSizeRange(textHeight_, kTextHeightRange, t.dFontSizeY, RangeText(s.cTextHeightRangeA));
      } else {
        textHeight_.SetWindowText(t.dFontSizeY > 0 ? FormatSize(t.dFontSizeY) : CString(L"0.0"));
        textHeight_.EnableWindow(FALSE);
        GetDlgItem(kTextHeightRange)->SetWindowText(L"");
      }
      if (On(bRangeTextWidth)) {
        textWidth_.EnableWindow(TRUE);
        LoadSizeRange(textWidth_, kTextWidthRange, t.dFontSizeX, RangeText(s.cTextWidthRangeA));
      } else {
        CString width = t.dFontSizeX > 0 ? FormatSize(t.dFontSizeX) : CString();
        if (width.IsEmpty() && On(bRangeTextHeight)) width = textHeight_.windowText().c_str();
        textWidth_.SetWindowText(width.IsEmpty() ? CString(L"0.0") : width);
        textWidth_.EnableWindow(FALSE);
        GetDlgItem(kTextWidthRange)->SetWindowText(L"");
      }
      LoadNameProperty(textStyle_, On(bRangeTextStyle), s.cTextStyleRangeA, t.cTextStyleNameA,
                       NameSource::TextStyles, L"Error Text Styles !!!", -1);
      LoadNameProperty(textFont_, On(bRangeFont), s.cFontRangeA, t.cFontNameA, NameSource::Fonts,
                       L"Error Text Fonts !!!", -1);
    }

    const bool dimension = IsClass(L"Dimension");
    ShowPair(kDimStyleLabel, dimStyle_, dimension);
    ShowPair(kDimFontLabel, dimFont_, dimension);
    if (dimension) {
      LoadNameProperty(dimStyle_, On(bRangeDimStyle), s.cDimStyleRangeA, record.elm.dim.cDimStyleNameA,
                       NameSource::DimStyles, L"Error loading Dimension Styles !!!", -1);
      LoadNameProperty(dimFont_, On(bRangeDimFont), s.cDimFontRangeA, record.elm.dim.data.text.cFontNameA,
                       NameSource::Fonts, L"Error Dimension Fonts !!!", -1);
    }

    const bool leader = IsClass(L"Leader");
    const bool oldLeader = leader && DraftsWith(L"_LEADER");
    const bool multileader = leader && DraftsWith(L"_MLEADER");
    ShowPair(kLeaderDimStyleLabel, leaderDimStyle_, oldLeader);
    ShowPair(kMLeaderStyleLabel, mleaderStyle_, multileader);
    if (oldLeader)
      LoadNameProperty(leaderDimStyle_, On(bRangeLeaderDimStyle), s.cLeaderDimStyleRangeA,
                       record.elm.leader.cDimStyleNameA, NameSource::DimStyles, L"Error loading Dimension Styles !!!",
                       -1);
    if (multileader)
      LoadNameProperty(mleaderStyle_, On(bRangeMleaderStyle), s.cMleaderStyleRangeA, record.elm.mleader.cStyleNameA,
                       NameSource::MLeaderStyles, L"Error loading Dimension Styles !!!", -1);
  } catch (const std::exception&) {
    ShowError(L"Error initializing Ranges Dialog !!!");
  }
  heightModified_ = widthModified_ = false;
  loading_ = false;
}

void CAcadRangesDialog::LoadNameProperty(CComboBox& combo, bool ranged, const wchar_t* rangeText,
                                         const CString& value, NameSource source, const wchar_t* errorText,
                                         int checkSlot) {
  if (!ranged) {
    combo.SetCurSel(combo.AddString(value));
    combo.EnableWindow(FALSE);
    return;
  }
  combo.EnableWindow(TRUE);
  try {
    LoadNameRange(combo, RangeText(rangeText), value, source);
  } catch (const std::exception&) {
    ShowError(errorText);
  }
  if (checkSlot >= 0 && !On(checkSlot)) combo.EnableWindow(FALSE);
}

void CAcadRangesDialog::LoadNameRange(CComboBox& combo, const CString& patterns, const CString& value,
                                      NameSource source) {
  combo.ResetContent();
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  const CString& table = tableName_;
  std::vector<CString> drawingNames;
  std::vector<CString> tableNames;
  auto fromList = [&](const CStringList& list) {
    for (POSITION at = list.GetHeadPosition(); at != nullptr;) drawingNames.push_back(list.GetNext(at));
  };
  switch (source) {
    case NameSource::Layers: {
      CStringList names;
      ListLayerNames(names);
      fromList(names);
      tableNames = ListLayerNamesOfTable(table);
      break;
    }
    case NameSource::Linetypes: {
      CStringList names;
      ListLinetypeNames(names);
      fromList(names);
      tableNames = ListLinetypeNamesOfTable(table);
      break;
    }
    case NameSource::TextStyles: {
      CStringList names;
      ListTextStyleNames(names);
      fromList(names);
      tableNames = ListTextStyleNamesOfTable(table);
      break;
    }
    case NameSource::DimStyles: {
      // The patterns see a style's full name; the list shows its parent's name once.
      CStringList names;
      ListDimStyleFullNames(names);
      for (POSITION at = names.GetHeadPosition(); at != nullptr;) {
        const CString name = names.GetNext(at);
        if (!AcadGfxMatchNamePatterns(patterns, name, false)) continue;
        const CString base = DimStyleBaseName(name);
        if (std::none_of(drawingNames.begin(), drawingNames.end(),
                         [&](const CString& listed) { return listed.CompareNoCase(base) == 0; }))
          drawingNames.push_back(base);
      }
      tableNames = ListDimStyleNamesOfTable(table);
      break;
    }
    case NameSource::MLeaderStyles:
      if (database == nullptr) return;
      drawingNames = ListMLeaderStyleNames(database);
      tableNames = ListMLeaderStyleNamesOfTable(table);
      break;
    case NameSource::Fonts:
      drawingNames = AcadGfxGetFontNames();
      break;
  }
  std::vector<CString> offered;
  auto offer = [&](const CString& name) {
    if (!AcadGfxMatchNamePatterns(patterns, name, false)) return;
    if (std::any_of(offered.begin(), offered.end(), [&](const CString& listed) { return listed.CompareNoCase(name) == 0; }))
      return;
    offered.push_back(name);
  };
  for (const CString& name : drawingNames) offer(name);
  for (const CString& name : tableNames) offer(name);
  // Fonts come sorted from the host; the other lists are sorted here.
  if (source != NameSource::Fonts)
    std::stable_sort(offered.begin(), offered.end(),
                     [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  for (const CString& name : offered) combo.AddString(name);
  if (value.IsEmpty()) {
    if (combo.GetCount() > 0) combo.SetCurSel(0);
    return;
  }
  const int found = combo.FindStringExact(-1, value);
  combo.SetCurSel(found != CB_ERR ? found : combo.AddString(value));
}

void CAcadRangesDialog::LoadColorRange(const CString& rangeText) {
  try {
    // ByBlock (0), the index colours and ByLayer (256): a value beyond them would be stored as
    // ByBlock.
    for (int value : ExpandIntegerRanges(rangeText)) {
      if (value < 0 || value > 256) continue;
      if (value == 256)
        AddEntry(color_, 0, L"ByLayer", 256);
      else
        AddEntry(color_, -1, ColorChoiceText(value), value);
    }
    const int current = working_.Symbology.rec.iColour;
    int index = color_.FindStringExact(-1, ColorChoiceText(current));
    if (index == CB_ERR)
      index = AddEntry(color_, MissingValuePosition(EntryValues(color_), current, true), ColorChoiceText(current),
                       current);
    color_.SetCurSel(index);
  } catch (const std::exception&) {
    ShowError(L"Error loading colors !!!");
  }
}

void CAcadRangesDialog::LoadLineweightRange(const CString& rangeText) {
  try {
    const bool millimetres = AcadGfxGetLineweightUnits() != 0;
    // A range offers the weights a drawing can hold, not every hundredth between its ends.
    for (int value : ExpandIntegerRanges(rangeText))
      if (AcDb::nwIsLineWeight(value))
        AddEntry(lineweight_, value >= -3 && value <= -1 ? 0 : -1, LineweightChoiceText(value, millimetres), value);
    const int current = working_.Symbology.rec.iWeight;
    const CString text = LineweightChoiceText(current, millimetres);
    int index = lineweight_.FindStringExact(-1, text);
    if (index == CB_ERR)
      index = AddEntry(lineweight_, MissingValuePosition(EntryValues(lineweight_), current, false), text, current);
    lineweight_.SetCurSel(index);
  } catch (const std::exception&) {
    ShowError(L"Error loading lineweights !!!");
  }
}

void CAcadRangesDialog::LoadSizeRange(CEdit& edit, int rangeLabel, double value, const CString& rangeText) {
  try {
    CString shown = FormatSize(value);
    double read = 0;
    CString converted;
    if (ConvertDistanceText(shown.str(), converted, read)) shown = converted;
    edit.SetWindowText(shown);
    CString label;
    if (!rangeText.IsEmpty()) {
      CString ranges;
      if (FormatDistanceRanges(rangeText, ranges)) label = L"(" + ranges + L")";
    }
    GetDlgItem(rangeLabel)->SetWindowText(label);
  } catch (const std::exception&) {
    ShowError(&edit == &textHeight_ ? L"Error loading Text Height !!!" : L"Error loading Text Width !!!");
  }
}

void CAcadRangesDialog::ReadControls() {
  SymbologyRecord& record = working_.Symbology.rec;
  auto take = [](const CComboBox& combo, auto& field) {
    if (Usable(combo) && combo.GetCurSel() != CB_ERR) SetText(field, SelectedText(combo));
  };
  take(layer_, record.cLevelNameA);
  take(linetype_, record.cLineStyleNameA);
  if (Usable(color_) && color_.GetCurSel() != CB_ERR) {
    const int value = ItemValue(color_, color_.GetCurSel());
    record.iColour = value < 0 || value > 256 ? 0 : value;
  }
  if (Usable(lineweight_) && lineweight_.GetCurSel() != CB_ERR)
    record.iWeight = ItemValue(lineweight_, lineweight_.GetCurSel());
  if (IsClass(L"Text")) {
    take(textStyle_, record.elm.text.cTextStyleNameA);
    take(textFont_, record.elm.text.cFontNameA);
    auto readSize = [](CEdit& edit, double& field) {
      if (!Usable(edit)) return;
      CString converted;
      double value = 0;
      if (!ConvertDistanceText(edit.windowText(), converted, value)) return;
      edit.SetWindowText(converted);
      if (value > 0) field = value;
    };
    loading_ = true;
    readSize(textHeight_, record.elm.text.dFontSizeY);
    readSize(textWidth_, record.elm.text.dFontSizeX);
    loading_ = false;
  }
  if (IsClass(L"Dimension")) {
    take(dimStyle_, record.elm.dim.cDimStyleNameA);
    take(dimFont_, record.elm.dim.data.text.cFontNameA);
  }
  if (IsClass(L"Leader")) {
    take(leaderDimStyle_, record.elm.leader.cDimStyleNameA);
    take(mleaderStyle_, record.elm.mleader.cStyleNameA);
  }
}

void CAcadRangesDialog::ApplySelection() {
  ReadControls();
  if (mode_ != kDraftMode) return;
  if (const auto& arm = GetConformServices().armDraftingTracker) arm(working_.Symbology);
  if (!working_.DraftOrApplyToSelection(false)) {
    if (const auto& disarm = GetConformServices().disarmDraftingTracker) disarm();
    return;
  }
  UpdateDraftCursor();
}

void CAcadRangesDialog::OnOK() {
  ApplySelection();
  EndDialog(IDOK);
}

void CAcadRangesDialog::OnTextHeightChange() {
  if (!loading_) heightModified_ = true;
}

void CAcadRangesDialog::OnTextWidthChange() {
  if (!loading_) widthModified_ = true;
}

void CAcadRangesDialog::OnTextHeightKillFocus() {
  auto& text = working_.Symbology.rec.elm.text;
  ValidateSize({textHeight_, heightModified_, working_.Symbology.cTextHeightRangeA, text.dFontSizeY,
                L"The text height %.5f is not in the allowable range of %s or a scaled multiple of this range."});
}

void CAcadRangesDialog::OnTextWidthKillFocus() {
  auto& text = working_.Symbology.rec.elm.text;
  ValidateSize({textWidth_, widthModified_, working_.Symbology.cTextWidthRangeA, text.dFontSizeX,
                L"The text width %.5f is not in the allowable range of %s or a scaled multiple of this range."});
}

void CAcadRangesDialog::ValidateSize(const SizeEdit& size) {
  if (!size.modified) return;
  size.modified = false;
  auto restore = [&] {
    loading_ = true;
    size.edit.SetWindowText(FormatSize(size.value));
    loading_ = false;
    size.edit.SetFocus();
  };
  CString converted;
  double typed = 0;
  // The edit's own conversion and the distance reading are one here, so a text that does not
  // read is refused as invalid input.
  if (!ConvertDistanceText(size.edit.windowText(), converted, typed)) {
    MessageBoxW(m_hWnd, L"Invalid input !!!", L"Normwright", MB_OK | MB_ICONERROR);
    restore();
    return;
  }
  loading_ = true;
  size.edit.SetWindowText(converted);
  loading_ = false;
  const CString rangeText = RangeText(size.rangeText);
  if (nw::conform::RangeTextAllowsValue(rangeText, typed) || typed == size.value) {
    ApplySelection();
    return;
  }
  CString message;
  message.Format(size.rangeMessage, typed, rangeText.GetString());
  MessageBoxW(m_hWnd, message, L"Normwright", MB_OK);
  restore();
}

void CAcadRangesDialog::UpdateDraftCursor() {
  if (LookupElementClass(working_.Symbology.rec.elm.iType) == FEATURETYPE_CELL) return;
  CString cursor = working_.IconName;
  if (cursor.IsEmpty()) {
    const CString stored = GetFeaturePreviewPath(working_.Id, nw::plugin::Plugin().connection.dataSourceName,
                                                 GlobalCommands.currentTableName);
    const CString folder = GetClientDataFolder(L"FeaturePreview", true);
    if (!stored.IsEmpty() && std::filesystem::exists(nw::pathFromWide(stored.str())) && !folder.IsEmpty()) {
      const CString rendered = folder + L"currentrngfeature.bmp";
      std::error_code ignored;
      std::filesystem::remove(nw::pathFromWide(rendered.str()), ignored);
      if (RenderFeaturePreview(GlobalCommands.currentTableName, working_, rendered)) cursor = rendered;
    }
  }
  const auto& setCursor = GetConformServices().setDraftingCursor;
  if (!cursor.IsEmpty() && setCursor) setCursor(cursor);
}

std::unique_ptr<FeatureSymbology> ChooseRangeSymbology(const Feature& feature, const CString& tableName,
                                                       const SymbologyRecord* element, CWnd* parent) {
  CAcadRangesDialog dialog(parent);
  dialog.SetMode(CAcadRangesDialog::kConformMode);
  if (element == nullptr) {
    dialog.SetFeature(&feature, tableName);
  } else {
    // A value the element already holds within the range stays, as the comparison found it
    // conforming: OK then changes only what differs.
    const FeatureSymbology& s = feature.Symbology;
    const bool ranges = GlobalCommands.state.allowRanges != 0;
    const auto inNames = [&](int slot, const wchar_t* patterns, const wchar_t* name) {
      return ranges && s.Check(slot) != 0 && AcadGfxMatchNamePatterns(CString(patterns), CString(name), false);
    };
    const auto inNumbers = [&](int slot, const wchar_t* range, int value) {
      return ranges && s.Check(slot) != 0 && ValueInNumericRanges(value, CString(range));
    };
    // The style and font names go into the copy the dialog is given.
    Feature offered = feature;
    SymbologyRecord& record = offered.Symbology.rec;
    const auto keepName = [&](int checkSlot, int rangeSlot, const wchar_t* patterns, auto& field, const wchar_t* name) {
      if (*name != L'\0' && s.Check(checkSlot) != 0 && inNames(rangeSlot, patterns, name)) SetText(field, name);
    };
    const auto& e = element->elm;
    keepName(bCheckTextStyle, bRangeTextStyle, s.cTextStyleRangeA, record.elm.text.cTextStyleNameA,
             e.text.cTextStyleNameA);
    keepName(bCheckFont, bRangeFont, s.cFontRangeA, record.elm.text.cFontNameA, e.text.cFontNameA);
    keepName(bCheckDimStyle, bRangeDimStyle, s.cDimStyleRangeA, record.elm.dim.cDimStyleNameA, e.dim.cDimStyleNameA);
    keepName(bCheckDimFont, bRangeDimFont, s.cDimFontRangeA, record.elm.dim.data.text.cFontNameA,
             e.dim.data.text.cFontNameA);
    keepName(bCheckLeaderDimStyle, bRangeLeaderDimStyle, s.cLeaderDimStyleRangeA, record.elm.leader.cDimStyleNameA,
             e.leader.cDimStyleNameA);
    keepName(bCheckMleaderStyle, bRangeMleaderStyle, s.cMleaderStyleRangeA, record.elm.mleader.cStyleNameA,
             e.mleader.cStyleNameA);
    // A height is kept when the comparison finds it right with the height check alone; the
    // record holds it as the change's writer takes it, before the drawing scale it applies (an
    // annotative text's height the writer sets by its annotation scale, so it is not kept).
    if (ranges && s.Check(bCheckTextHeight) != 0 && s.Check(bRangeTextHeight) != 0 && e.text.dFontSizeY > 0 &&
        e.bIsAnnotative == 0) {
      FeatureSymbology heightOnly = s;
      for (int slot = 0; slot < kCheckSlotCount; ++slot)
        if (slot < bMatchType || slot >= bMatchType + kRawTypeSlots) heightOnly.Check(slot) = 0;  // types stay
      heightOnly.Check(bCheckTextHeight) = 1;
      heightOnly.Check(bRangeTextHeight) = 1;
      if (ConformsInMatchForm(Symbology(*element), heightOnly, &GlobalCommands)) {
        SymbologyRecord written = record;
        written.elm.text.dFontSizeY = e.text.dFontSizeY;
        DrawingScaleState& scale = GetDrawingScaleState();
        if (scale.apply != 0) ScaleSymbologyRecord(&written, scale.CurrentScale(), false);
        record.elm.text.dFontSizeY = written.elm.text.dFontSizeY;
      }
    }
    dialog.SetFeature(&offered, tableName);
    if (s.Check(bCheckLevel) == 0 || inNames(bRangeLevel, s.cLevelRangeA, element->cLevelNameA))
      dialog.SetLayerName(element->cLevelNameA);
    if (s.Check(bCheckColour) == 0 || inNumbers(bRangeColour, s.cColourRangeA, element->iColour))
      dialog.SetColorIndex(element->iColour);
    if (s.Check(bCheckStyle) == 0 || inNames(bRangeStyle, s.cStyleRangeA, element->cLineStyleNameA))
      dialog.SetLinetypeName(element->cLineStyleNameA);
    if (s.Check(bCheckWeight) == 0 || inNumbers(bRangeWeight, s.cWeightRangeA, element->iWeight))
      dialog.SetLineweight(element->iWeight);
  }
  if (dialog.DoModal() != IDOK) return nullptr;
  return std::make_unique<FeatureSymbology>(dialog.WorkingFeature().Symbology);
}
