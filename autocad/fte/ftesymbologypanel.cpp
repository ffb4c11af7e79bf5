// The symbology panel of the feature table editor and its current feature: showing the feature
// selected in the tree, and writing every change of the panel straight into that feature.
#include <algorithm>
#include <memory>

#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/commands.h"
#include "autocad/conform/drawingnamelists.h"
#include "autocad/conform/rangechoices.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/fteoptionsdialog.h"
#include "autocad/fte/storednameselect.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretexts.h"
#include "qvslib/src/ftm/layertabledb.h"

namespace {

// The class travels as the item's data, so the type list is read and searched by class and its
// rows may be reordered freely.
struct ElementTypeEntry {
  const wchar_t* text;
  int elementClass;
};
constexpr ElementTypeEntry kElementTypes[] = {
    {L"Block", FEATURETYPE_CELL},       {L"Linear", FEATURETYPE_LINEAR},  {L"Text", FEATURETYPE_TEXT},
    {L"Command", FEATURETYPE_COMMAND},  {L"Dimension", FEATURETYPE_DIMENSION}, {L"Leader", FEATURETYPE_LEADER},
    {L"Hatch", FEATURETYPE_HATCH},      {L"Solid", FEATURETYPE_SOLID},    {L"All", FEATURETYPE_ALL},
    {L"Separator", FEATURETYPE_SEPARATOR}};

struct StatusEntry {
  const wchar_t* text;
  int bit;
};
// The row position is also the list position: OnStatusChanged indexes this table with the
// selection and ShowFeature selects by it. The list must therefore keep this order, and the bound
// of 4 in ShowFeature must follow the number of rows. Ticking the status box applies row 0, that
// is bit 0x200.
constexpr StatusEntry kStatusEntries[] = {{L"In All Draft Menus", 0x200},
                                          {L"In Conform and Draft", 0x2000},
                                          {L"In AutoCAD Menus Only", 0x8000},
                                          {L"In Microstation Menus Only", 0x4000}};

// The order here is the order on screen; the code itself is kept as item data, negative values
// included.
constexpr int kLineweights[] = {-1, -2, 0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,
                                50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
// 256 has to stay last, because SelectColour inserts a colour missing from this list just before
// the final entry.
constexpr int kStandardColours[] = {0, 1, 2, 3, 4, 5, 6, 7, 256};

constexpr int kKeyinPrecision = 10;

// Both signs count as the same class, so -4 hides the same panel controls as 4.
bool IsCommandClass(int elementClass) { return elementClass == 4 || elementClass == -4; }
bool IsSeparatorClass(int elementClass) { return elementClass == 5 || elementClass == -5; }

// Adds the name unless the list holds it (exact text without regard to case).
void AddNameOnce(CComboBox& list, const CString& name) {
  // Callers pass record fields unchecked; an unused, empty one must not become a blank row.
  if (name.IsEmpty()) return;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::wstring text;
    list.GetLBText(i, text);
    // The first spelling wins: with "Walls" listed, a later "WALLS" is dropped, so the order in
    // which the sources are added decides what the user sees.
    if (name.CompareNoCase(text.c_str()) == 0) return;
  }
  list.AddString(name.GetString());
}

// The feature names' values of every table of the model: the dictionary cache's copy first,
// then the loaded table.
template <class ValueOf>
void AddFeatureValues(CComboBox& list, const CFeatureTree& model, ValueOf valueOf) {
  // A table that does not load from the cache is skipped; its values can still arrive from the
  // loaded tables below.
  for (const CString& name : model.TableNames()) {
    FeatureTable cached(name);
    if (cached.LoadFromDictionaryFile(name, false))
      for (const auto& feature : cached.Features()) AddNameOnce(list, valueOf(*feature));
  }
  // The second pass brings in values that exist only in the tables being edited, such as a name
  // changed since the cache copy was written.
  for (std::size_t i = 0; i < model.TableNames().size(); ++i)
    if (const FeatureTable* table = model.GetTableAt(static_cast<int>(i)))
      for (const auto& feature : table->Features()) AddNameOnce(list, valueOf(*feature));
}

// The layers of the standard's Layers table kept beside each table of the model.
void AddStandardLayers(CComboBox& list, const CFeatureTree& model) {
  for (const CString& name : model.TableNames()) {
    LayerTableDb store;
    // Open returns 0 on success; a table whose layer store does not open adds nothing, and the
    // loop goes on with the next one.
    if (store.Open(name) != 0) continue;
    // Declared after the store, so it is destroyed before the store it reads from.
    std::unique_ptr<layerTableDbIterator> iterator = layerTableDbIterator::Create(store);
    if (!iterator) continue;
    for (iterator->Start(); !iterator->IsDone(); iterator->Next()) {
      LayerRecord record;
      iterator->GetRecord(record);
      AddNameOnce(list, record.Layer);
    }
  }
}

// Compares as int, so that negative codes match: -1 stored as a pointer-sized value narrows back
// to -1. The first match wins, and -1 as the result means that no entry has the data.
int FindByData(const CComboBox& list, int data) {
  for (int i = 0; i < list.GetCount(); ++i)
    if (static_cast<int>(list.GetItemData(i)) == data) return i;
  return -1;
}

// The checks that only count with another: the fill colour with a solid fill, the text-style
// overrides with a style other than Standard; a colour override not required takes the colour.
void MakeDependentChecksConsistent(FeatureSymbology& symbology) {
  // Both slots are found by their distance from bCheckTextStyle: the overrides at +1, the override
  // colour at +3. A slot inserted between them would make this function change the wrong checks.
  constexpr int kTextStyleOverrides = bCheckTextStyle + 1;
  constexpr int kOverrideColour = kTextStyleOverrides + 2;
  constexpr int kSolidFill = 1;
  auto& text = symbology.rec.elm.text;
  // The fill colour check survives only when the fill type check is on and the type is 1; with
  // type 0, or with the type unchecked, it is cleared.
  if (symbology.Check(bCheckFillType) == 0 || symbology.rec.elm.shape.iFillType != kSolidFill)
    symbology.Check(bCheckFillColour) = 0;
  // The style name is compared without regard to case, so "STANDARD" clears the overrides as well.
  if (symbology.Check(bCheckTextStyle) == 0 || TextOf(text.cTextStyleNameA).CompareNoCase(L"Standard") == 0)
    symbology.Check(kTextStyleOverrides) = 0;
  // Only the value is adjusted here, the check stays on: with iColour 5 and an override colour of
  // 3 that is not mandatory, the override becomes 5.
  if (symbology.Check(kOverrideColour) != 0 && text.iMustOverrideColour == 0) text.iOverrideColour = symbology.rec.iColour;
}

}  // namespace

// Colour list ----------------------------------------------------------------------------------

void CAcUiColorComboBoxPlus::FillColours() {
  // Resetting also drops the extra colours that SelectColour has added since the last fill.
  ResetContent();
  for (int colour : kStandardColours) {
    const int index = AddString(nw::conform::ColorChoiceText(colour).GetString());
    SetItemData(index, static_cast<DWORD_PTR>(colour));
  }
}

// Selects the entry of the colour and adds one when the list lacks it. After a fresh fill, colour
// 30 is inserted at index 8, between 7 and 256; colour 12 selected next goes to index 9, behind
// 30. Added entries stay until the next fill.
void CAcUiColorComboBoxPlus::SelectColour(int colourIndex) {
  int index = FindByData(*this, colourIndex);
  if (index < 0) {
    index = InsertString(GetCount() - 1, nw::conform::ColorChoiceText(colourIndex).GetString());
    SetItemData(index, static_cast<DWORD_PTR>(colourIndex));
  }
  SetCurSel(index);
}

// Returns -1 for no selection, because 0 is itself a colour of the list; callers must test for a
// negative value and not for zero.
int CAcUiColorComboBoxPlus::GetSelectedColour() const {
  const int index = GetCurSel();
  return index >= 0 ? static_cast<int>(GetItemData(index)) : -1;
}

// Lists ----------------------------------------------------------------------------------------

void AcadFTEDialog::FillElementTypeList() {
  elementTypeList_.ResetContent();
  for (const ElementTypeEntry& entry : kElementTypes) {
    // The data is attached at the index AddString returns, so text and class stay paired wherever
    // the list places the row.
    const int index = elementTypeList_.AddString(entry.text);
    elementTypeList_.SetItemData(index, static_cast<DWORD_PTR>(entry.elementClass));
  }
}

void AcadFTEDialog::FillStatusList() {
  statusList_.ResetContent();
  for (const StatusEntry& entry : kStatusEntries) {
    const int index = statusList_.AddString(entry.text);
    statusList_.SetItemData(index, static_cast<DWORD_PTR>(entry.bit));
  }
  // Starts on the first status, so that the list has a valid selection before any feature with a
  // status is shown.
  statusList_.SetCurSel(0);
}

// Offers the drawing's layers, or the standard's when the drawing gives none, and then the layer
// names used by the features themselves, so that a layer the drawing lacks can still be chosen.
void AcadFTEDialog::FillLayerList() {
  CStringList names;
  if (ListLayerNames(names)) {
    layerList_.ResetContent();
    for (POSITION at = names.GetHeadPosition(); at != nullptr;) AddNameOnce(layerList_, names.GetNext(at));
  } else {
    // No drawing to offer its layers: the standard's own layers are the ones to choose from.
    layerList_.ResetContent();
    AddStandardLayers(layerList_, model_);
  }
  AddFeatureValues(layerList_, model_, [](const Feature& f) { return TextOf(f.Symbology.rec.cLevelNameA); });
}

// Without linetype names from the drawing the list is not cleared; the features' linetypes are
// added to what it already holds.
void AcadFTEDialog::FillLinetypeList() {
  CStringList names;
  if (ListLinetypeNames(names)) {
    linetypeList_.ResetContent();
    for (POSITION at = names.GetHeadPosition(); at != nullptr;) AddNameOnce(linetypeList_, names.GetNext(at));
  }
  AddFeatureValues(linetypeList_, model_, [](const Feature& f) { return TextOf(f.Symbology.rec.cLineStyleNameA); });
}

void AcadFTEDialog::FillWeightList() {
  weightList_.ResetContent();
  for (int weight : kLineweights) {
    const int index = weightList_.AddString(nw::conform::LineweightChoiceText(weight, true).GetString());
    // Widened with its sign, so that -1 and -2 come back unchanged when OnWeightChanged and
    // FindByData narrow the data to int.
    weightList_.SetItemData(index, static_cast<DWORD_PTR>(static_cast<std::int64_t>(weight)));
  }
}

// Selection and showing ------------------------------------------------------------------------

bool AcadFTEDialog::IsItemGrayed(HTREEITEM item) {
  // A row without a feature is never grayed.
  const Feature* feature = GetTreeItemFeature(item);
  return feature != nullptr && feature->IsGreyed();
}

// Makes the feature of a tree row current and shows it in the panel, the option tabs and the
// preview. Returns false, with the current feature unchanged, when there is no row to show, when
// the row is not the one left selected, or when the row that supplies the text has none.
bool AcadFTEDialog::OnItemSelected(const TVITEMW* record) {
  HTREEITEM item = record != nullptr ? record->hItem : nullptr;
  const HTREEITEM first = tree_.GetFirstSelectedItem();
  // Done before any early return, since a row that is being deselected needs its picture refreshed
  // too.
  if (item != nullptr) tree_.UpdateItemImage(item);
  if (item == nullptr) item = first;
  if (item == nullptr) return false;
  // With exactly one row selected, a notice about another row concerns one that lost the
  // selection; following it would show the wrong feature.
  if (tree_.GetSelectedCount() == 1 && first != item) return false;
  // Pending range edits are committed while currentFeature_ still names the feature being left;
  // after the switch below they would reach the new one.
  if (optionsDialog_) optionsDialog_->CommitRangeEdits();
  // Brings the key-ins of the feature being left up to date before the editor lets go of it.
  if (currentFeature_ != nullptr) currentFeature_->RegenerateKeyins();
  const int id = static_cast<int>(static_cast<std::uint32_t>(tree_.GetItemData(item)));
  // For a feature row the parent's text is tested, for a row with data 0 or less its own.
  const HTREEITEM textItem = id > 0 ? tree_.GetParentItem(item) : item;
  if (textItem == nullptr || tree_.GetItemText(textItem).empty()) return false;
  int tableIndex = 0;
  // Ids are only looked up within one table, so with several tables the root's text picks the
  // index. With a single table, or when no name matches, index 0 is used.
  if (model_.TableNames().size() >= 2) {
    const CString root = GetTreeItemRootText(tree_, item);
    for (std::size_t i = 0; i < model_.TableNames().size(); ++i)
      if (root.CompareNoCase(model_.TableNames()[i].GetString()) == 0) tableIndex = static_cast<int>(i);
  }
  CFeatureTreeNode* node = model_.FindNode(id, tableIndex);
  Feature* feature = node != nullptr ? node->GetFeature() : nullptr;
  // A row without a feature hides the panel through ShowFeature but leaves currentFeature_ as it
  // was, so a null test on that field does not tell whether the panel is showing.
  if (feature != nullptr) currentFeature_ = feature;
  ShowFeature(feature);
  ReloadOptionTabs();
  RefreshPreview();
  return true;
}

void AcadFTEDialog::ReloadOptionTabs() {
  if (optionsDialog_) optionsDialog_->ShowCurrentFeature(false);
}

// Shows or hides the panel's controls as a block. ShowFeature(nullptr) uses it to hide them; for a
// real feature each control's visibility is decided one by one. The options button is hidden in
// both cases.
void AcadFTEDialog::ShowPanelControls(bool show) {
  for (CWnd* control : std::initializer_list<CWnd*>{&nameLabel_, &nameEdit_, &typeLabel_, &elementTypeList_,
                                                     &layerCheck_, &layerList_, &colourCheck_, &colourList_,
                                                     &linetypeCheck_, &linetypeList_, &weightCheck_, &weightList_,
                                                     &hiddenCheck_, &statusList_})
    control->ShowWindow(show ? SW_SHOW : SW_HIDE);
  optionsButton_.ShowWindow(SW_HIDE);
}

// Fills the panel from the feature: first what is visible, then what is enabled, then the values.
// It does not set currentFeature_, so callers do that themselves. Before the dialog window exists
// the call does nothing.
void AcadFTEDialog::ShowFeature(Feature* feature) {
  if (GetSafeHwnd() == nullptr) return;
  const bool editable = !IsReadOnly();
  if (feature == nullptr) {
    ShowPanelControls(false);
    return;
  }
  BindToCommands(*feature);
  // Runs before any check is read, so the panel shows the adjusted state. This writes to the
  // feature without marking the editor as modified.
  MakeDependentChecksConsistent(feature->Symbology);
  const FeatureSymbology& symbology = feature->Symbology;
  const int elementClass = symbology.iElementClass;
  const bool separator = IsSeparatorClass(elementClass);
  const bool group = (feature->Flags & FEATUREFLAG_TYPE_FOLDER) != 0;
  const bool command = IsCommandClass(elementClass);
  const bool hasStatus = feature->HasStatusFlag();

  // Setting the edit's text raises the same change notice as typing. Without this guard
  // OnNameChanged would take the feature's own name for user input, mark the table modified and
  // clear kNameFromSymbology.
  showingFeature_ = true;
  nameEdit_.SetWindowText(feature->Name.GetString());
  showingFeature_ = false;
  const auto show = [](CWnd& control, bool visible) { control.ShowWindow(visible ? SW_SHOW : SW_HIDE); };
  // The row with Id 0 and the separators have no name to edit here.
  show(nameLabel_, feature->Id != 0 && !separator);
  show(nameEdit_, feature->Id != 0 && !separator);
  show(typeLabel_, !group);
  show(elementTypeList_, !group);
  optionsButton_.ShowWindow(SW_HIDE);
  // Commands, separators and folders have no layer, colour, linetype or weight of their own to
  // show, so box and list both disappear. For the other classes the list appears only while its
  // box is ticked.
  const bool checksShown = !command && !separator && !group;
  const std::pair<CButton*, CComboBox*> checks[] = {
      {&layerCheck_, &layerList_}, {&colourCheck_, &colourList_}, {&linetypeCheck_, &linetypeList_},
      {&weightCheck_, &weightList_}};
  // Runs parallel to the pairs above: entry i is the check slot of pair i, so both arrays must
  // keep the same order.
  const int slots[] = {bCheckLevel, bCheckColour, bCheckStyle, bCheckWeight};
  for (std::size_t i = 0; i < std::size(checks); ++i) {
    const bool on = symbology.Check(slots[i]) != 0;
    checks[i].first->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
    show(*checks[i].first, checksShown);
    show(*checks[i].second, checksShown && on);
  }
  show(hiddenCheck_, !separator);
  show(statusList_, hasStatus);
  // When several status bits are set the last matching row wins: flags 0x200 and 0x8000 together
  // give index 2. With none set the selection is left alone, as the list is normally hidden then.
  int statusIndex = -1;
  for (int i = 0; i < 4; ++i)
    if ((feature->Flags & kStatusEntries[i].bit) != 0) statusIndex = i;
  if (statusIndex >= 0) statusList_.SetCurSel(statusIndex);
  // A read-only editor still shows the values but disables the controls. The change handlers test
  // IsReadOnly again themselves.
  for (CWnd* control : std::initializer_list<CWnd*>{&nameLabel_, &nameEdit_, &typeLabel_, &elementTypeList_,
                                                     &layerCheck_, &layerList_, &colourCheck_, &colourList_,
                                                     &linetypeCheck_, &linetypeList_, &weightCheck_, &weightList_,
                                                     &hiddenCheck_, &statusList_})
    control->EnableWindow(editable ? TRUE : FALSE);
  optionsButton_.EnableWindow(FALSE);
  // The box has no slot of its own; it simply mirrors whether the feature carries a status flag.
  hiddenCheck_.SetCheck(hasStatus ? BST_CHECKED : BST_UNCHECKED);

  if (!group) {
    const int entry = FindByData(elementTypeList_, elementClass);
    if (entry >= 0) elementTypeList_.SetCurSel(entry);
  }
  const SymbologyRecord& record = symbology.rec;
  // From here on a value is loaded only when its check is on, since the list is hidden otherwise.
  if (symbology.Check(bCheckLevel) != 0) {
    const CString level = TextOf(record.cLevelNameA);
    // Adding the name first makes sure that the search below finds it, even when neither the
    // drawing nor the standard offers that layer.
    AddNameOnce(layerList_, level);
    for (int i = 0; i < layerList_.GetCount(); ++i) {
      std::wstring text;
      layerList_.GetLBText(i, text);
      if (level.CompareNoCase(text.c_str()) == 0) layerList_.SetCurSel(i);
    }
  }
  if (symbology.Check(bCheckColour) != 0) {
    // Without a layer check the current layer supplies the colour. With one, -1 stands until the
    // feature's layer has been opened below, and remains when that fails.
    colourList_.layerColourIndex = symbology.Check(bCheckLevel) != 0 ? -1 : AcadGfxGetCurrentLayerColorIndex();
    if (symbology.Check(bCheckLevel) != 0) {
      AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase();
      if (AcDbLayerTableRecord* layer = AcadGfxOpenLayer(drawing, TextOf(record.cLevelNameA), AcDb::kForRead)) {
        colourList_.layerColourIndex = layer->color().colorIndex();
        // An opened database object has to be closed again, or later attempts to open the layer
        // for writing would fail.
        layer->close();
      }
    }
    colourList_.SelectColour(record.iColour);
  }
  if (symbology.Check(bCheckStyle) != 0) {
    SelectStoredName(linetypeList_, TextOf(record.cLineStyleNameA));
  }
  if (symbology.Check(bCheckWeight) != 0) {
    const int entry = FindByData(weightList_, record.iWeight);
    if (entry >= 0) weightList_.SetCurSel(entry);
  }
}

// Editing --------------------------------------------------------------------------------------

void AcadFTEDialog::CommitName() {
  if (currentFeature_ == nullptr) return;
  std::wstring text;
  nameEdit_.GetWindowText(text);
  // The tree row is renamed first, and the feature takes the name only if the row accepted it, so
  // the two cannot drift apart.
  const HTREEITEM item = tree_.GetSelectedItem();
  if (item == nullptr || !tree_.SetItemText(item, text.c_str())) return;
  currentFeature_->Name = text.c_str();
  SetModified(true);
  // The options pane names the feature in its caption.
  if (optionsDialog_) optionsDialog_->ShowCaption();
}

void AcadFTEDialog::OnNameChanged() {
  // showingFeature_ filters out the changes that ShowFeature and ShowRegeneratedName make to the
  // edit themselves.
  if (showingFeature_ || IsReadOnly() || currentFeature_ == nullptr) return;
  CommitName();
  // A typed name no longer counts as generated, so a later type change leaves it alone, except a
  // change to separator.
  currentFeature_->Flags &= ~kNameFromSymbology;
}

// Builds the name from the symbology, puts it into the edit and lets CommitName read it back from
// there to update the tree row and the options caption. The guard keeps OnNameChanged from
// clearing the flag on a generated name. The caller must have checked that a feature is current.
void AcadFTEDialog::ShowRegeneratedName() {
  currentFeature_->SetNameFromSymbology(true);
  showingFeature_ = true;
  nameEdit_.SetWindowText(currentFeature_->Name.GetString());
  showingFeature_ = false;
  CommitName();
}

// Common ending of the layer, colour, linetype and weight handlers, to be called once the new
// value is in the record: the name and the key-ins are derived from that record, and the tabs and
// the preview then show the result.
void AcadFTEDialog::AfterValueChange() {
  if (currentFeature_ == nullptr) return;
  if (SymbologyTextCoversChecks(currentFeature_->Symbology, currentFeature_->Name)) {
    ShowRegeneratedName();
  }
  currentFeature_->UpdateKeyins(kKeyinPrecision, false);
  ReloadOptionTabs();
  RefreshPreview();
}

// Shared by the four check boxes: the box decides whether its list is visible and sets the slot.
// The visibility follows the box even while no feature is current.
void AcadFTEDialog::OnCheck(int checkId, int listId, int slot) {
  if (IsReadOnly()) return;
  const bool checked = IsDlgButtonChecked(checkId) == BST_CHECKED;
  if (CWnd* list = GetDlgItem(listId)) list->ShowWindow(checked ? SW_SHOW : SW_HIDE);
  if (currentFeature_ == nullptr) return;
  // Asked before the slot is written, because the existing name was formed from the old checks;
  // afterwards a generated name could look like one the user typed.
  const bool summary = SymbologyTextCoversChecks(currentFeature_->Symbology, currentFeature_->Name);
  currentFeature_->Symbology.Check(slot) = checked ? 1 : 0;
  SetModified(true);
  if (summary) {
    ShowRegeneratedName();
  }
  currentFeature_->UpdateKeyins(kKeyinPrecision, false);
}

void AcadFTEDialog::OnLayerCheck() { OnCheck(kLayerCheck, kLayerList, bCheckLevel); }
void AcadFTEDialog::OnColorCheck() { OnCheck(kColourCheck, kColourList, bCheckColour); }
void AcadFTEDialog::OnLinetypeCheck() { OnCheck(kLinetypeCheck, kLinetypeList, bCheckStyle); }
void AcadFTEDialog::OnWeightCheck() { OnCheck(kWeightCheck, kWeightList, bCheckWeight); }

void AcadFTEDialog::OnLayerChanged() {
  const int index = layerList_.GetCurSel();
  if (currentFeature_ == nullptr || index < 0 || IsReadOnly()) return;
  // The text is taken from the chosen entry by index, so only a name the list offers is stored.
  std::wstring text;
  layerList_.GetLBText(index, text);
  SetText(currentFeature_->Symbology.rec.cLevelNameA, text.c_str());
  SetModified(true);
  AfterValueChange();
}

void AcadFTEDialog::OnColorChanged() {
  if (currentFeature_ == nullptr || IsReadOnly()) return;
  const int colour = colourList_.GetSelectedColour();
  // A negative result means no selection; 0 must pass, as it is one of the colours on offer.
  if (colour < 0) return;
  currentFeature_->Symbology.rec.iColour = colour;
  SetModified(true);
  AfterValueChange();
}

void AcadFTEDialog::OnLinetypeChanged() {
  if (currentFeature_ == nullptr || IsReadOnly()) return;
  std::wstring text;
  linetypeList_.GetWindowText(text);
  SetText(currentFeature_->Symbology.rec.cLineStyleNameA, text.c_str());
  SetModified(true);
  AfterValueChange();
}

void AcadFTEDialog::OnWeightChanged() {
  const int index = weightList_.GetCurSel();
  if (currentFeature_ == nullptr || index < 0 || IsReadOnly()) return;
  currentFeature_->Symbology.rec.iWeight = static_cast<int>(static_cast<std::int64_t>(weightList_.GetItemData(index)));
  SetModified(true);
  AfterValueChange();
}

void AcadFTEDialog::OnElementTypeChanged() {
  if (currentFeature_ == nullptr || IsReadOnly()) return;
  const int index = elementTypeList_.GetCurSel();
  const int elementClass = index >= 0 ? static_cast<int>(elementTypeList_.GetItemData(index)) : -1;
  // No selection arrives here as -1 and leaves the feature untouched.
  if (elementClass == -1) return;
  Feature& feature = *currentFeature_;
  // A name is regenerated only when it is a generated summary: the flag alone is set on names
  // users gave too.
  const bool generatedName = (feature.Flags & kNameFromSymbology) != 0 &&
                             SymbologyTextCoversChecks(feature.Symbology, feature.Name);
  // A full copy, because ResetChecks below overwrites the checks that have to be put back.
  const FeatureSymbology before = feature.Symbology;
  // Class and draft type are written before the resets, which take their defaults from them.
  feature.Symbology.iElementClass = elementClass;
  feature.Symbology.rec.elm.iType = ElementClassToDraftType(elementClass);
  // The new type's defaults (its match types, default texts, drafting command), but the checks
  // stay as the user set them: a type change ticks nothing.
  feature.ResetChecks();
  // Copies back each slot except the kRawTypeSlots ones starting at bMatchType. Those keep what
  // ResetChecks gave them, since the old match types belong to the old class.
  for (int slot = 0; slot < kCheckSlotCount; ++slot)
    if (slot < bMatchType || slot >= bMatchType + kRawTypeSlots) feature.Symbology.Check(slot) = before.Check(slot);
  feature.SetDefaultDraftCommand();
  SetModified(true);
  // A separator gets a generated name even when the user had typed one, because ShowFeature hides
  // the name edit for that class.
  if (generatedName || elementClass == FEATURETYPE_SEPARATOR) {
    ShowRegeneratedName();
  }
  if (HTREEITEM item = tree_.GetSelectedItem()) tree_.UpdateItemImage(item);
  feature.UpdateKeyins(kKeyinPrecision, false);
  // The class decides which controls exist, so the whole panel is shown again and not just the
  // type list.
  ShowFeature(&feature);
  ReloadOptionTabs();
  RefreshPreview();
}

// Goes through the model's node instead of writing Flags directly; a feature without a node is
// left unchanged. ClearNodeFlags is its counterpart.
void AcadFTEDialog::SetNodeFlags(Feature* feature, int mask) {
  if (feature == nullptr) return;
  if (CFeatureTreeNode* node = model_.FindNodeForFeature(*feature, 0)) node->SetFeatureFlags(mask, true);
}

void AcadFTEDialog::ClearNodeFlags(Feature* feature, int mask) {
  if (feature == nullptr) return;
  if (CFeatureTreeNode* node = model_.FindNodeForFeature(*feature, 0)) node->ClearFeatureFlags(mask, true);
}

// Applies one status to each selected row that has a feature, not only to the current one. With
// clearFirst the bits of kStatusBits are removed before setBit is added, which leaves a single
// status; a setBit of 0 then means no status at all.
void AcadFTEDialog::ApplyStatusToSelection(int setBit, bool clearFirst) {
  for (HTREEITEM item : tree_.GetSelectedItems()) {
    const LPARAM data = static_cast<LPARAM>(tree_.GetItemData(item));
    if (data < 0) continue;
    Feature* feature = FeatureForRowData(data);
    if (feature == nullptr) continue;
    if (clearFirst)
      for (int bit : kStatusBits) ClearNodeFlags(feature, bit);
    if (setBit != 0) SetNodeFlags(feature, setBit);
  }
}

void AcadFTEDialog::OnHiddenCheck() {
  if (IsReadOnly()) return;
  const bool checked = IsDlgButtonChecked(kHiddenCheck) == BST_CHECKED;
  statusList_.ShowWindow(checked ? SW_SHOW : SW_HIDE);
  statusList_.SetCurSel(0);
  if (currentFeature_ == nullptr) return;
  // Ticking adds 0x200, matching the first list row selected above, and clears nothing. Unticking
  // passes 0 with clearFirst, which removes the status bits.
  ApplyStatusToSelection(checked ? kStatusEntries[0].bit : 0, !checked);
  SetModified(true);
}

void AcadFTEDialog::OnStatusChanged() {
  if (currentFeature_ == nullptr || IsReadOnly()) return;
  SetModified(true);
  const int index = statusList_.GetCurSel();
  if (index < 0 || index >= static_cast<int>(std::size(kStatusEntries))) return;
  // Clears before setting, so choosing row 2 on a feature with 0x200 leaves 0x8000 alone and not
  // both bits.
  ApplyStatusToSelection(kStatusEntries[index].bit, true);
}
