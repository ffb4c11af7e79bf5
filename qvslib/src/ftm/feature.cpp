/*
 * Builds and maintains the symbology of a feature: which check slots are on, which raw types it
 * accepts and which defaults its record holds. An element's record enters through SetSymbology or
 * SetSymbologyOrCommand, which set flags, class and record before ResetChecks derives the slots
 * from them. UpdateElementClass instead derives the class again from the record's type and the
 * keyin text. GetDraftSymbology hands out an adjusted copy and leaves the feature as it was. The
 * settings list writes into the symbology of the feature that owns it.
 */
#include "qvslib/src/ftm/feature.h"

#include <cstddef>

#include "qvslib/src/ftm/elementclass.h"

namespace {

// The same ten types that the class table maps to Linear; Linear and Shape features both accept
// them.
constexpr int kLinearTypes[] = {16, 11, 3, 4, 12, 27, 36, 6, 14, 15};
constexpr int kBlockTypes[] = {2, 35, 34, 1};
constexpr const wchar_t* kSolidDraftCommands[] = {L"_wedge",    L"_torus", L"_sphere", L"_cylinder",
                                                  L"_cone",     L"_box",   L"_3dpoly", L"_3dface"};

// N is deduced from the array, so SetText still sees the field's real size; a text already present
// is kept.
template <std::size_t N>
void SetDefaultText(wchar_t (&field)[N], const wchar_t* text) {
  if (field[0] == 0) SetText(field, text);
}

void SetCommandWhenEmpty(FeatureSymbology& symbology, const wchar_t* command) {
  if (symbology.cDraftCommandA[0] == 0) SetText(symbology.cDraftCommandA, command);
}

void SetMainChecks(FeatureSymbology& symbology) {
  for (int slot : {bCheckColour, bCheckWeight, bCheckStyle, bCheckLevel}) symbology.Check(slot) = 1;
}

// Both ends are included, so the slots between first and last must stay contiguous in their enum.
void SetChecks(FeatureSymbology& symbology, int first, int last) {
  for (int slot = first; slot <= last; ++slot) symbology.Check(slot) = 1;
}

}  // namespace

bool FeatureSymbology::AcceptsType(int rawType) const {
  // The range test comes first: a negative type such as -5 would otherwise index slots below
  // bMatchType that mean something else.
  return rawType >= 0 && rawType < kRawTypeSlots && checks[bMatchType + rawType] != 0;
}

void FeatureSymbology::AcceptType(int rawType) {
  if (rawType >= 0 && rawType < kRawTypeSlots) checks[bMatchType + rawType] = 1;
}

// Records the type twice, in the match slots and in the record's own type mask. Special types
// below zero, such as -4 for a command, leave both untouched.
void FeatureSymbology::MarkOwnType() {
  const int type = rec.elm.iType;
  if (type < 0 || type >= kRawTypeSlots) return;
  checks[bMatchType + type] = 1;
  rec.elm.bTypeMask[type] = 1;
}

// Reads iElementClass, the record and the drafting command, so these must be set before the call.
// Texts that are already filled in survive, whereas every check set by hand is lost.
void FeatureSymbology::ResetChecks(int featureFlags) {
  auto& elm = rec.elm;
  elm.bIsOpen = 1;
  for (int& slot : checks) slot = 0;
  // A folder gets no class defaults, but its slots are still cleared and its line style scale is
  // still corrected at the end.
  if ((featureFlags & FEATUREFLAG_TYPE_FOLDER) == 0) {
    SetDefaultText(rec.cLineStyleNameA, L"0");
    SetDefaultText(cColourRangeA, L"0-255");
    SetDefaultText(cWeightRangeA, L"0-31");
    SetDefaultText(cStyleRangeA, L"0-7");
    switch (iElementClass) {
      case FEATURETYPE_CELL:
        SetMainChecks(*this);
        // An unnamed block leaves this slot off, which is one of the conditions under which
        // GetDraftSymbology asks for a block.
        if (elm.cell.cCellNameA[0] != 0) Check(bCheckCellName) = 1;
        Check(bCheckCellType) = 1;
        elm.cell.iApplyDrawingScale = 1;
        for (int type : kBlockTypes) AcceptType(type);
        break;
      case FEATURETYPE_LINEAR:
        SetMainChecks(*this);
        if (elm.props.dUDLScale != 1.0) Check(bCheckLineStyleScale) = 1;
        if (elm.iType == 36) SetChecks(*this, bCheckMlineStyle, bCheckMlineScale);
        for (int type : kLinearTypes) AcceptType(type);
        // Overwrites any command already there, unlike the leader, hatch and solid cases, which
        // fill it only when empty.
        SetText(cDraftCommandA, elm.iType == 36 ? L"_MLINE" : L"_PLINE");
        break;
      case FEATURETYPE_SHAPE:
        elm.bIsOpen = 0;
        SetMainChecks(*this);
        Check(bCheckFillType) = 1;
        Check(bCheckFillColour) = 1;
        for (int type : kLinearTypes) AcceptType(type);
        break;
      case FEATURETYPE_TEXT:
        SetDefaultText(elm.text.cTextStyleNameA, L"Standard");
        SetMainChecks(*this);
        Check(bCheckFont) = 1;
        Check(bCheckTextStyle) = 1;
        Check(bCheckTextHeight) = 1;
        if (elm.text.dLineSpacing > 0) Check(bCheckLineSpacing) = 1;
        elm.text.iLSOption = 1;
        for (int type : {17, 7, 37}) AcceptType(type);
        break;
      case FEATURETYPE_DIMENSION:
        SetDefaultText(elm.dim.cDimStyleNameA, L"Standard");
        SetDefaultText(elm.dim.data.extension.cLineStyleNameA, L"0");
        SetMainChecks(*this);
        Check(bCheckDimStyle) = 1;
        AcceptType(33);
        break;
      case FEATURETYPE_LEADER:
        SetMainChecks(*this);
        // Either sign is enough: the command in any case, or raw type 72. Everything else in this
        // class is set up as a plain leader.
        if (TextOf(cDraftCommandA).CompareNoCase(L"_MLEADER") == 0 || elm.iType == 72) {
          SetChecks(*this, bCheckMleaderStyle, bCheckMleaderTextFrame);
          AcceptType(72);
          SetText(elm.cTypeNameA, L"Mleader");
          SetCommandWhenEmpty(*this, L"_MLEADER");
        } else {
          SetChecks(*this, bCheckLeaderDimStyle, bCheckLeaderTextPosition);
          AcceptType(47);
          SetText(elm.cTypeNameA, L"Leader");
          SetCommandWhenEmpty(*this, L"_LEADER");
        }
        break;
      case FEATURETYPE_HATCH:
        SetMainChecks(*this);
        Check(bCheckHatchType) = 1;
        Check(bCheckHatchAngle) = 1;
        // A non-zero hatch type is checked by pattern and scale, type 0 by its double setting and
        // spacing.
        if (elm.hatch.iType != 0) {
          Check(bCheckHatchPattern) = 1;
          Check(bCheckHatchScale) = 1;
        } else {
          Check(bCheckHatchDouble) = 1;
          Check(bCheckHatchSpacing) = 1;
        }
        // Both values are corrected whichever hatch type is set, so neither stays 0.
        if (elm.hatch.dScale == 0) elm.hatch.dScale = 1;
        if (elm.hatch.dSpacing == 0) elm.hatch.dSpacing = 1;
        AcceptType(71);
        SetText(elm.cTypeNameA, L"Hatch");
        SetCommandWhenEmpty(*this, L"_HATCH");
        break;
      case FEATURETYPE_SOLID:
        SetMainChecks(*this);
        AcceptType(19);
        SetText(elm.cTypeNameA, L"Solid");
        SetCommandWhenEmpty(*this, L"_SOLID");
        break;
      case FEATURETYPE_ALL:
        SetMainChecks(*this);
        SetText(elm.cTypeNameA, L"All");
        break;
      default:
        // Drops the type so that the line after the switch derives it from the class: Command gets
        // -4, Separator -5.
        elm.iType = 0;
        break;
    }
    // Only a missing type is filled in; an arc (16) in a Linear feature stays 16 instead of
    // becoming 3.
    if (elm.iType == 0) elm.iType = ElementClassToDraftType(iElementClass);
  }
  if (elm.props.dUDLScale == 0) elm.props.dUDLScale = 1;
}

// Lists the byte ranges of the record that ResetChecks may write. A record field newly written
// there needs an entry here as well. The span refers to a static array and stays valid after the
// return.
std::span<const SymbologyRecordPart> FeatureSymbology::RecordPartsSetByChecks() {
  using Element = SymbologyRecord::Element;
  // Offsets count from the start of SymbologyRecord, so each nested member adds the offsets of all
  // the structures around it.
  const auto field = [](std::size_t offset, std::size_t size) { return SymbologyRecordPart{offset, size}; };
  constexpr std::size_t kElement = offsetof(SymbologyRecord, elm);
  constexpr std::size_t kText = kElement + offsetof(Element, text);
  constexpr std::size_t kDimension = kElement + offsetof(Element, dim);
  constexpr std::size_t kHatch = kElement + offsetof(Element, hatch);
  static const SymbologyRecordPart parts[] = {
      field(offsetof(SymbologyRecord, cLineStyleNameA), sizeof(SymbologyRecord::cLineStyleNameA)),
      // The type, its mask, its name and the open state.
      field(kElement, offsetof(Element, bIsAnnotative)),
      field(kElement + offsetof(Element, cell) + offsetof(Element::Cell, iApplyDrawingScale), sizeof(int)),
      field(kText + offsetof(Element::Text, iLSOption), sizeof(int)),
      field(kText + offsetof(Element::Text, cTextStyleNameA), sizeof(Element::Text::cTextStyleNameA)),
      field(kDimension + offsetof(Element::Dimension, cDimStyleNameA), sizeof(Element::Dimension::cDimStyleNameA)),
      field(kDimension + offsetof(Element::Dimension, data) + offsetof(Element::Dimension::Data, extension) +
                offsetof(Element::Dimension::Data::Extension, cLineStyleNameA),
            sizeof(Element::Dimension::Data::Extension::cLineStyleNameA)),
      field(kElement + offsetof(Element, props) + offsetof(Element::Properties, dUDLScale), sizeof(double)),
      // The scale and the spacing.
      field(kHatch + offsetof(Element::Hatch, dScale), 2 * sizeof(double)),
  };
  return parts;
}

void FeatureSettingsList::SetPair(const CString& key, const CString& value) {
  // A key already present keeps its old value; to change it, the pair has to be removed first.
  if (IsEmpty() || Find(key) != nullptr) return;
  // The last entry stays last: adding k and v to the list (a, z) gives (a, k, v, z).
  POSITION keyPosition = InsertBefore(GetTailPosition(), key);
  InsertAfter(keyPosition, value);
}

void FeatureSettingsList::RemovePair(const CString& key) {
  POSITION position = Find(key);
  if (position == nullptr) return;
  POSITION valuePosition = position;
  // Steps to the value before the key is removed, since RemoveAt ends the life of the key's
  // position. The result is null when the key was the last entry.
  GetNext(valuePosition);
  RemoveAt(position);
  if (valuePosition != nullptr) RemoveAt(valuePosition);
}

// Keeps the check slot and the pair in the list in step; the library path is read from the
// symbology, so it must be stored there first.
void FeatureSettingsList::SetAttachLibrary(bool on) {
  symbology_->Check(bAttachLibrary) = on ? 1 : 0;
  if (on)
    SetPair(L"attach library", TextOf(symbology_->rec.elm.cell.cCellLibNameA));
  else
    RemovePair(L"attach library");
}

void FeatureSettingsList::SetActiveCell(bool on) {
  symbology_->Check(bCheckCellName) = on ? 1 : 0;
  if (on)
    SetPair(L"active cell", TextOf(symbology_->rec.elm.cell.cCellNameA));
  else
    RemovePair(L"active cell");
}

IMPLEMENT_DYNAMIC(Feature, CObject)

Feature::Feature() : Settings(&Symbology) {}

// Settings is bound to this object's own symbology before the assignment, which does not touch the
// list; binding it to the other feature's would leave a pointer into a foreign object.
Feature::Feature(const Feature& other) : CObject(), Settings(&Symbology) { *this = other; }

Feature& Feature::operator=(const Feature& other) {
  if (this == &other) return *this;
  Id = other.Id;
  ParentId = other.ParentId;
  Flags = other.Flags;
  Name = other.Name;
  Description = other.Description;
  Keyins = other.Keyins;
  IconName = other.IconName;
  Score = other.Score;
  // Copies the pointer only, so both features share one command object and its keyin list.
  Commands = other.Commands;
  Symbology = other.Symbology;
  TableIndex = other.TableIndex;
  IsBound = other.IsBound;
  Stored = other.Stored;
  storedKeyinsSymbology_ = other.storedKeyinsSymbology_;
  storedKeyins_ = other.storedKeyins_;
  return *this;
}

void Feature::SetSymbology(const SymbologyRecord& record) {
  DescribeElement(record, GetElementClass(record.elm.iType));
}

// An element whose type has no class becomes a Command feature here, where SetSymbology would
// leave it at kUnsupportedClass.
void Feature::SetSymbologyOrCommand(const SymbologyRecord& record) {
  const int elementClass = GetElementClass(record.elm.iType);
  DescribeElement(record, elementClass == kUnsupportedClass ? FEATURETYPE_COMMAND : elementClass);
}

void Feature::DescribeElement(const SymbologyRecord& record, int elementClass) {
  // Replaces all flags, so a former folder flag cannot make ResetChecks skip the class defaults.
  Flags = FEATUREFLAG_FROM_ELEMENT;
  Symbology.iElementClass = elementClass;
  // A record unpacked in place is not copied onto itself (32 KB).
  if (&record != &Symbology.rec) Symbology.rec = record;
  ResetChecks();
}

void Feature::ResetChecks() { Symbology.ResetChecks(Flags); }

// Tests go from special to general: command, separator, then ordinary types. The first two return
// early, so they mark no accepted types.
void Feature::UpdateElementClass(bool markLinearTypes) {
  const int type = Symbology.rec.elm.iType;
  // Trimmed before the test below, so that a keyin text of blanks alone does not turn type 0 into
  // a command.
  Keyins.Trim();
  if (type == kRawTypeCommand || type == kRawTypeCommandAlt || (type == 0 && !Keyins.IsEmpty())) {
    Symbology.iElementClass = FEATURETYPE_COMMAND;
    return;
  }
  if (type == kRawTypeSeparator || type == kRawTypeSeparatorAlt || Symbology.iElementClass == -5) {
    Symbology.iElementClass = FEATURETYPE_SEPARATOR;
    return;
  }
  // With 9999 of either sign the class stays as it was, because the type says nothing about it.
  if (type != kRawTypeUnsupported && type != -kRawTypeUnsupported) {
    // Only adds the type to those accepted; marks from an earlier type are not cleared.
    Symbology.MarkOwnType();
    ClassFromElementType();
  }
  if (Symbology.iElementClass == FEATURETYPE_LINEAR && markLinearTypes)
    for (int linearType : kLinearTypes) Symbology.AcceptType(linearType);
}

int Feature::ClassFromElementType() {
  // A type without a class gives 99 here, not the -9999 that SetSymbology stores.
  Symbology.iElementClass = DraftTypeToElementClass(Symbology.rec.elm.iType);
  return Symbology.iElementClass;
}

CString Feature::GetClassName() const { return ElementClassLabel(Symbology.iElementClass); }

bool Feature::IsSeparator() const {
  const int type = Symbology.rec.elm.iType;
  return type == kRawTypeSeparator || type == kRawTypeSeparatorAlt || Symbology.iElementClass == -5;
}

bool Feature::IsGreyed() const {
  return (Flags & (FEATUREFLAG_IN_ALL_DRAFT_MENUS | FEATUREFLAG_IN_CONFORM_AND_DRAFT |
                   FEATUREFLAG_AUTOCAD_ONLY)) != 0;
}

// Differs from IsGreyed in one flag: a feature marked only FEATUREFLAG_MICROSTATION_ONLY has a
// status but is not greyed.
bool Feature::HasStatusFlag() const {
  return (Flags & (FEATUREFLAG_IN_ALL_DRAFT_MENUS | FEATUREFLAG_IN_CONFORM_AND_DRAFT |
                   FEATUREFLAG_AUTOCAD_ONLY | FEATUREFLAG_MICROSTATION_ONLY)) != 0;
}

bool Feature::IsSolidDraftCommand() const {
  const CString command = TextOf(Symbology.cDraftCommandA);
  // The whole text must equal one command, so a list of several commands does not match.
  for (const wchar_t* solid : kSolidDraftCommands)
    if (command.CompareNoCase(solid) == 0) return true;
  return false;
}

// Keys 0 and 2 also answer true for equal texts, so this is no strict ordering of the kind
// std::sort requires. The comparisons are case-sensitive.
bool Feature::CompareForSort(const Feature& other, int key) const {
  switch (key) {
    case 0: return Name.Compare(other.Name) >= 0;
    case 1:
      // Orders by class name rather than code, so Dimension (6) comes before Text (3).
      return ElementClassName(Symbology.iElementClass).Compare(ElementClassName(other.Symbology.iElementClass)) > 0;
    case 2:
      return TextOf(Symbology.rec.cLevelNameA).Compare(TextOf(other.Symbology.rec.cLevelNameA)) >= 0;
    default: return true;
  }
}

// The caller owns the copy. Null comes back only from the branch that asks for a block, so a
// caller can take it as a cancelled choice.
std::unique_ptr<FeatureSymbology> Feature::GetDraftSymbology(const LibraryBlockPicker& pickBlock) const {
  const auto& cell = Symbology.rec.elm.cell;
  if (Symbology.iElementClass == FEATURETYPE_CELL && Symbology.Check(bAttachLibrary) != 0 &&
      cell.cCellLibNameA[0] != 0 && Symbology.Check(bCheckCellName) == 0) {
    // Without a picker the result is the same as when the user picks nothing.
    const CString picked = pickBlock ? pickBlock(TextOf(cell.cCellLibNameA)) : CString();
    if (picked.IsEmpty()) return nullptr;
    auto result = std::make_unique<FeatureSymbology>(Symbology);
    SetText(result->rec.elm.cell.cCellNameA, picked);
    // Switches the name check on in the copy alone, so the next call asks for a block again.
    result->Check(bCheckCellName) = 1;
    return result;
  }
  auto result = std::make_unique<FeatureSymbology>(Symbology);
  // A multileader (type 72) is drafted with a checked text height of 3.0, whatever height the
  // feature itself holds.
  if (Symbology.iElementClass == FEATURETYPE_LEADER && Symbology.rec.elm.iType == 72) {
    result->Check(bCheckMleaderTextHeight) = 1;
    result->rec.elm.mleader.dTextHeight = 3.0;
  }
  return result;
}
