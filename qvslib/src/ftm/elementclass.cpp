/*
 * Translates between raw element type numbers, element classes and the texts and icon ids shown
 * for them. Each lookup scans or indexes a constant table and falls back to a fixed answer when
 * nothing matches. LookupElementClass is the base of both forward mappings;
 * ElementClassToDraftType goes back, but only to one representative type per class. The code and
 * name arrays of the class table are parallel, so they must be changed together.
 */
#include "qvslib/src/ftm/elementclass.h"

#include <utility>

namespace {

// No raw type maps to class 2 (Shape): type 6 is named "Shape" below, yet its class here is 1
// (Linear).
constexpr std::pair<int, int> kRawTypeClasses[] = {
    {2, 0},  {35, 0}, {34, 0}, {1, 0},  {16, 1}, {11, 1}, {3, 1},  {4, 1},
    {12, 1}, {27, 1}, {36, 1}, {6, 1},  {14, 1}, {15, 1}, {17, 3}, {7, 3},
    {37, 3}, {33, 6}, {47, 7}, {72, 7}, {71, 8}, {19, 9},
};

// Independent of the class table: types 5, 21, 22, 23 and 26 have a name but no class, while 34
// and 35 have a class but no name.
constexpr std::pair<int, const wchar_t*> kRawTypeNames[] = {
    {1, L"Cell"},       {2, L"Cell"},       {3, L"Line"},      {4, L"Polyline"},
    {5, L"Group"},      {6, L"Shape"},      {14, L"Shape"},    {7, L"Text"},
    {17, L"Text"},      {11, L"Curve"},     {12, L"ComplexString"}, {15, L"Ellipse"},
    {16, L"Arc"},       {19, L"Solid"},     {21, L"Spline"},   {26, L"Spline"},
    {27, L"Spline"},    {22, L"Point"},     {23, L"Cone"},     {33, L"Dimension"},
    {36, L"Multiline"}, {37, L"Attribute"}, {47, L"Leader"},   {71, L"Hatch"},
    {72, L"MLeader"},
};

// Indexed directly by class code, so the order must follow the enum from 0 to 10, not the order of
// the class table.
constexpr const wchar_t* kLabels[] = {L"Block",     L"Linear",    L"Shape",  L"Text",
                                      L"Command",   L"Separator", L"Dimension", L"Leader",
                                      L"Hatch",     L"Solid",     L"All"};

// Class 2 has no entry and so gets icon 0; 99 is kNoDraftClass, which does have an icon.
constexpr std::pair<int, int> kIcons[] = {{0, 4076}, {1, 4077}, {3, 4081}, {4, 4078},
                                          {5, 4715}, {6, 4079}, {7, 4901}, {8, 4900},
                                          {9, 4902}, {10, 4522}, {99, 4491}};

}  // namespace

int GetElementClassCount() { return 7; }

const std::array<int, kElementClassTableSize>& GetElementClassCodes() {
  // Position i here belongs to position i of the names; the first seven are the ones
  // GetElementClassCount reports.
  static const std::array<int, kElementClassTableSize> codes = {0, 1, 3, 6, 7, 8, 9, 10, 4, 5, -1};
  return codes;
}

const std::array<CString, kElementClassTableSize>& GetElementClassNames() {
  static const std::array<CString, kElementClassTableSize> names = {
      L"Block", L"Linear", L"Text",    L"Dimension", L"Leader", L"Hatch",
      L"Solid", L"All",    L"Command", L"Separator", L"Folder"};
  return names;
}

int LookupElementClass(int rawType) {
  for (const auto& [type, elementClass] : kRawTypeClasses)
    if (type == rawType) return elementClass;
  return kUnsupportedClass;
}

int GetElementClass(int rawType, int) { return LookupElementClass(rawType); }

int DraftTypeToElementClass(int rawType, int) {
  // Tested first because -10 is not in the class table and would otherwise end as kNoDraftClass.
  if (rawType == kRawTypeAll) return FEATURETYPE_ALL;
  const int elementClass = LookupElementClass(rawType);
  return elementClass == kUnsupportedClass ? kNoDraftClass : elementClass;
}

// Not a true inverse: Text gives 17 and 17 gives Text again, but an arc (16) becomes Linear and
// comes back as 3.
int ElementClassToDraftType(int elementClass) {
  switch (elementClass) {
    case FEATURETYPE_CELL: return 2;
    case FEATURETYPE_LINEAR: return 3;
    case FEATURETYPE_SHAPE: return 6;
    case FEATURETYPE_TEXT: return 17;
    case FEATURETYPE_DIMENSION: return 33;
    case FEATURETYPE_LEADER: return 47;
    case FEATURETYPE_HATCH: return 71;
    case FEATURETYPE_SOLID: return 19;
    case FEATURETYPE_ALL: return kRawTypeAll;
    // Negation turns Command 4 into -4, Separator 5 into -5 and kUnsupportedClass into 9999, which
    // is kRawTypeUnsupported.
    default: return -elementClass;
  }
}

CString RawElementTypeName(int rawType) {
  for (const auto& [type, name] : kRawTypeNames)
    if (type == rawType) return name;
  return {};
}

CString ElementClassName(int elementClass) {
  if (elementClass == kUnsupportedClass) return L"Unsupported";
  const auto& codes = GetElementClassCodes();
  // Shape (2) and kNoDraftClass (99) are not in the class table, so both give an empty name.
  for (int i = 0; i < kElementClassTableSize; ++i)
    if (codes[i] == elementClass) return GetElementClassNames()[i];
  return {};
}

CString ElementClassLabel(int elementClass) {
  if (elementClass < 0 || elementClass > 10) return L"Unknown";
  return kLabels[elementClass];
}

int ElementClassFromName(const CString& name) {
  const auto& names = GetElementClassNames();
  for (int i = 0; i < kElementClassTableSize; ++i)
    if (names[i].CompareNoCase(name) == 0) return GetElementClassCodes()[i];
  return kUnsupportedClass;
}

int ElementClassIconId(int elementClass) {
  for (const auto& [code, icon] : kIcons)
    if (code == elementClass) return icon;
  return 0;
}

bool ElementClassesCompatible(int a, int b, bool shapeAsLinear) {
  if (a == FEATURETYPE_ALL || b == FEATURETYPE_ALL || a == b) return true;
  return shapeAsLinear && ((a == FEATURETYPE_LINEAR && b == FEATURETYPE_SHAPE) ||
                           (a == FEATURETYPE_SHAPE && b == FEATURETYPE_LINEAR));
}
