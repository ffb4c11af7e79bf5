/*
 * Describes the dimension variables in one table, kFields, and lets it drive how a dimension style
 * is compared, listed and named for import. Value i of a record belongs to entry i of
 * DimStyleFields; the methods walk both side by side and choose by the field's kind what to do.
 * Access by name goes through DimFieldIndex to the same positions. A separate short suffix table
 * tells child style names from others and gives their display form.
 */
#include "qvslib/src/ftm/dimstylerecord.h"

#include <cmath>

#include "platform/win/numtext.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/defaulttextstyle.h"

namespace {

using K = DimFieldKind;

// The order is a contract: record values, ToStrings, the import columns and the database and cache
// readers go by position, so an entry moved or inserted changes which field stored data lands in.
// The two names differ only for DIMFXLEN and DIMFXLENON, which the drawing calls DIMFXL and
// DIMFXLON. fieldsEqual looks at the digits for kind Real alone.
const DimField kFields[] = {
    {L"DIMADEC", L"DIMADEC", K::Integer, -1},   {L"DIMALT", L"DIMALT", K::Flag, -1},
    {L"DIMALTD", L"DIMALTD", K::Integer, -1},   {L"DIMALTF", L"DIMALTF", K::Real, kAltDigits},
    {L"DIMALTRND", L"DIMALTRND", K::Real, 2},   {L"DIMALTTD", L"DIMALTTD", K::Integer, -1},
    {L"DIMALTTZ", L"DIMALTTZ", K::Integer, -1}, {L"DIMALTU", L"DIMALTU", K::Integer, -1},
    {L"DIMALTZ", L"DIMALTZ", K::Integer, -1},   {L"DIMAPOST", L"DIMAPOST", K::Text, -1},
    {L"DIMARCSYM", L"DIMARCSYM", K::Integer, -1}, {L"DIMASZ", L"DIMASZ", K::Real, 2},
    {L"DIMATFIT", L"DIMATFIT", K::Integer, -1}, {L"DIMAUNIT", L"DIMAUNIT", K::Integer, -1},
    {L"DIMAZIN", L"DIMAZIN", K::Integer, -1},   {L"DIMBLK", L"DIMBLK", K::Block, -1},
    {L"DIMBLK1", L"DIMBLK1", K::Block, -1},     {L"DIMBLK2", L"DIMBLK2", K::Block, -1},
    {L"DIMCEN", L"DIMCEN", K::Real, 2},         {L"DIMCLRD", L"DIMCLRD", K::Color, -1},
    {L"DIMCLRE", L"DIMCLRE", K::Color, -1},     {L"DIMCLRT", L"DIMCLRT", K::Color, -1},
    {L"DIMDEC", L"DIMDEC", K::Integer, -1},     {L"DIMDLE", L"DIMDLE", K::Real, 2},
    {L"DIMDLI", L"DIMDLI", K::Real, 2},         {L"DIMDSEP", L"DIMDSEP", K::Separator, -1},
    {L"DIMEXE", L"DIMEXE", K::Real, 1},         {L"DIMEXO", L"DIMEXO", K::Real, 1},
    {L"DIMFRAC", L"DIMFRAC", K::Integer, -1},   {L"DIMFXLEN", L"DIMFXL", K::Real, 2},
    {L"DIMFXLENON", L"DIMFXLON", K::Flag, -1},  {L"DIMGAP", L"DIMGAP", K::Real, 2},
    {L"DIMJOGANG", L"DIMJOGANG", K::Angle, -1}, {L"DIMJUST", L"DIMJUST", K::Integer, -1},
    {L"DIMLDRBLK", L"DIMLDRBLK", K::Block, -1}, {L"DIMLFAC", L"DIMLFAC", K::Real, 2},
    {L"DIMLIM", L"DIMLIM", K::Flag, -1},        {L"DIMLTEX1", L"DIMLTEX1", K::Linetype, -1},
    {L"DIMLTEX2", L"DIMLTEX2", K::Linetype, -1}, {L"DIMLTYPE", L"DIMLTYPE", K::Linetype, -1},
    {L"DIMLUNIT", L"DIMLUNIT", K::Integer, -1}, {L"DIMLWD", L"DIMLWD", K::Integer, -1},
    {L"DIMLWE", L"DIMLWE", K::Integer, -1},     {L"DIMPOST", L"DIMPOST", K::Text, -1},
    {L"DIMRND", L"DIMRND", K::Real, 2},         {L"DIMSAH", L"DIMSAH", K::Flag, -1},
    {L"DIMSCALE", L"DIMSCALE", K::Real, 2},     {L"DIMSD1", L"DIMSD1", K::Flag, -1},
    {L"DIMSD2", L"DIMSD2", K::Flag, -1},        {L"DIMSE1", L"DIMSE1", K::Flag, -1},
    {L"DIMSE2", L"DIMSE2", K::Flag, -1},        {L"DIMSOXD", L"DIMSOXD", K::Flag, -1},
    {L"DIMTAD", L"DIMTAD", K::Integer, -1},     {L"DIMTDEC", L"DIMTDEC", K::Integer, -1},
    {L"DIMTFAC", L"DIMTFAC", K::Real, 2},       {L"DIMTFILL", L"DIMTFILL", K::Integer, -1},
    {L"DIMTFILLCLR", L"DIMTFILLCLR", K::Color, -1}, {L"DIMTIH", L"DIMTIH", K::Flag, -1},
    {L"DIMTIX", L"DIMTIX", K::Flag, -1},        {L"DIMTM", L"DIMTM", K::Real, 2},
    {L"DIMTMOVE", L"DIMTMOVE", K::Integer, -1}, {L"DIMTOFL", L"DIMTOFL", K::Flag, -1},
    {L"DIMTOH", L"DIMTOH", K::Flag, -1},        {L"DIMTOL", L"DIMTOL", K::Flag, -1},
    {L"DIMTOLJ", L"DIMTOLJ", K::Integer, -1},   {L"DIMTP", L"DIMTP", K::Real, 2},
    {L"DIMTSZ", L"DIMTSZ", K::Real, 2},         {L"DIMTVP", L"DIMTVP", K::Real, 2},
    {L"DIMTXSTY", L"DIMTXSTY", K::TextStyle, -1}, {L"DIMTXT", L"DIMTXT", K::Real, 2},
    {L"DIMTZIN", L"DIMTZIN", K::Integer, -1},   {L"DIMUPT", L"DIMUPT", K::Flag, -1},
    {L"DIMZIN", L"DIMZIN", K::Integer, -1},
};

// Pairs the suffix of a child style's name with the words shown in its place.
struct ChildKind {
  const wchar_t* suffix;
  const wchar_t* shown;
};
constexpr ChildKind kChildKinds[] = {{L"$0", L": Linear"},   {L"$2", L": Angular"}, {L"$3", L": Diameter"},
                                     {L"$4", L": Radius"},   {L"$6", L": Ordinate"}, {L"$7", L": Leader"}};

// Significant digits a real keeps through the standards database.
constexpr int kStoredRealDigits = 15;

bool fieldsEqual(const DimField& field, const DimValue& a, const DimValue& b, int altDigits) {
  switch (field.kind) {
    case K::Text:
    case K::Separator: return a.text == b.text;
    case K::Block: return a.text.CompareNoCase(b.text) == 0;
    case K::TextStyle: return TextStyleOrStandard(a.text).CompareNoCase(TextStyleOrStandard(b.text)) == 0;
    // A linetype empty on either side counts as equal, so equality does not carry over: an empty
    // name equals both "Dashed" and "Hidden", which differ from each other.
    case K::Linetype: return a.text.IsEmpty() || b.text.IsEmpty() || a.text.CompareNoCase(b.text) == 0;
    // kAltDigits is a marker and not a precision; the digits then come from the style's own
    // DIMALTD.
    case K::Real: return AreNumbersEqualAtPrecision(a.number, b.number, field.digits == kAltDigits ? altDigits : field.digits);
    // The jog angle is held in degrees computed from the drawing's radians; a standards
    // database gives reals back with 15 significant digits, so that is as exact as it can be.
    case K::Angle: return AreNumbersEqualAtPrecision(a.number, b.number, kStoredRealDigits - 3);
    // Integers, flags and colours must agree exactly, so a flag needs one fixed value for "on": 1
    // and -1 would count as different.
    default: return a.number == b.number;
  }
}

}  // namespace

bool IsDimNameOrText(DimFieldKind kind) {
  return kind == K::Text || kind == K::Block || kind == K::Linetype || kind == K::TextStyle;
}

const std::vector<DimField>& DimStyleFields() {
  static const std::vector<DimField> fields(std::begin(kFields), std::end(kFields));
  return fields;
}

int DimFieldIndex(const wchar_t* name) {
  const auto& fields = DimStyleFields();
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (CString(fields[i].name) == name) return static_cast<int>(i);
  return -1;
}

// The values must keep one entry per field for as long as the record lives, because IsEqual and
// ToStrings index them without a check.
DimStyleRecord::DimStyleRecord() : values(DimStyleFields().size()) { value(L"DIMDSEP").text = L"."; }

const DimValue& DimStyleRecord::value(const wchar_t* field) const {
  // An unknown field name gives index -1, which the cast turns into a huge position, so at()
  // throws std::out_of_range instead of giving some other field's value.
  return values.at(static_cast<std::size_t>(DimFieldIndex(field)));
}
DimValue& DimStyleRecord::value(const wchar_t* field) { return values.at(static_cast<std::size_t>(DimFieldIndex(field))); }

// Gives the name as it is held: an empty one stays empty, and only the comparison reads it as the
// default style.
CString DimStyleRecord::GetTextStyle() const { return value(L"DIMTXSTY").text; }

bool DimStyleRecord::IsEqual(const DimStyleRecord& other) const {
  if (NAME.CompareNoCase(other.NAME) != 0) return false;
  // Taking the digits from this side alone is enough: a different DIMALTD in the other record
  // already makes the two unequal through its own Integer entry.
  const int altDigits = static_cast<int>(value(L"DIMALTD").number);
  const auto& fields = DimStyleFields();
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (!fieldsEqual(fields[i], values[i], other.values[i], altDigits)) return false;
  return true;
}

std::vector<CString> DimStyleRecord::ToStrings() const {
  std::vector<CString> strings{NAME};
  const auto& fields = DimStyleFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const DimValue& v = values[i];
    switch (fields[i].kind) {
      case K::Separator: strings.push_back(L"\"" + v.text.Left(1) + L"\""); break;
      case K::Flag: strings.push_back(v.number != 0 ? L"True" : L"False"); break;
      case K::Real:
      case K::Angle: strings.emplace_back(nw::formatDoubleW(v.number, 'f', 6)); break;
      case K::Integer:
      case K::Color: strings.emplace_back(std::to_wstring(static_cast<int>(v.number))); break;
      default: strings.push_back(v.text);
    }
  }
  return strings;
}

std::vector<CString> DimStyleRecord::ImportColumns() {
  std::vector<CString> names{L"NAME"};
  for (const DimField& field : DimStyleFields()) names.emplace_back(field.name);
  return names;
}

// Walks the fields in the same order as ImportColumns, so type i describes column i; the two must
// change together. Colours are passed as "int".
std::vector<CString> DimStyleRecord::ImportColumnTypes() {
  std::vector<CString> types{L"string"};
  for (const DimField& field : DimStyleFields()) {
    if (IsDimNameOrText(field.kind) || field.kind == K::Separator) types.emplace_back(L"string");
    else if (field.kind == K::Flag) types.emplace_back(L"bool");
    else if (field.kind == K::Real || field.kind == K::Angle) types.emplace_back(L"float");
    else types.emplace_back(L"int");
  }
  return types;
}

// Only the last two characters decide: "Standard$0" is a child name, while "Standard$1" is not, as
// no kind has that suffix. Whether the parent exists is not looked at.
bool IsChildStyleName(const CString& name) {
  if (name.GetLength() < 2) return false;
  const CString tail = name.Right(2);
  for (const ChildKind& kind : kChildKinds)
    if (tail.CompareNoCase(kind.suffix) == 0) return true;
  return false;
}

CString DimStyleDisplayName(const CString& name) {
  if (!IsChildStyleName(name)) return name;
  // Searches the table that IsChildStyleName has just matched, this time for the words:
  // "Standard$2" loses its last two characters and becomes "Standard: Angular".
  const CString tail = name.Right(2);
  for (const ChildKind& kind : kChildKinds)
    if (tail.CompareNoCase(kind.suffix) == 0) return name.Left(name.GetLength() - 2) + kind.shown;
  return name;
}
