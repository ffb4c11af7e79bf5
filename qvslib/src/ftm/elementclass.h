// Element classes of the feature model and the raw element type numbers of the standard's
// vocabulary: the mappings between them, their names, labels and icons, and the rule by which a
// feature's class accepts an element's class.
//
// Pure static data and free functions without state; the tables are immutable for the whole
// process. Unknown inputs never fail: they map to kUnsupportedClass (-9999), kNoDraftClass (99),
// an empty name or "Unknown", as each function says.
#pragma once

#include <array>

#include "platform/mfc/afxstr.h"

enum ElementClass : int {
  FEATURETYPE_FOLDER = -1,
  FEATURETYPE_CELL = 0,
  FEATURETYPE_LINEAR = 1,
  FEATURETYPE_SHAPE = 2,
  FEATURETYPE_TEXT = 3,
  FEATURETYPE_COMMAND = 4,
  FEATURETYPE_SEPARATOR = 5,
  FEATURETYPE_DIMENSION = 6,
  FEATURETYPE_LEADER = 7,
  FEATURETYPE_HATCH = 8,
  FEATURETYPE_SOLID = 9,
  FEATURETYPE_ALL = 10,
};

// A raw type or name not in the tables ("Unsupported").
inline constexpr int kUnsupportedClass = -9999;
// DraftTypeToElementClass's answer for a raw type without a class.
inline constexpr int kNoDraftClass = 99;
// Raw element types with a fixed meaning.
inline constexpr int kRawTypeSeparator = -5;
inline constexpr int kRawTypeSeparatorAlt = 251;
inline constexpr int kRawTypeCommand = -4;
inline constexpr int kRawTypeCommandAlt = 252;
inline constexpr int kRawTypeAll = -10;
inline constexpr int kRawTypeUnsupported = 9999;

inline constexpr int kElementClassTableSize = 11;

// 7: the drawable classes at the head of the class table.
int GetElementClassCount();
// Codes of the class table: 0, 1, 3, 6, 7, 8, 9, 10, 4, 5, -1.
const std::array<int, kElementClassTableSize>& GetElementClassCodes();
// Names of the class table, in the order of the codes.
const std::array<CString, kElementClassTableSize>& GetElementClassNames();
// The class of a raw element type, or kUnsupportedClass.
int LookupElementClass(int rawType);
// The same as LookupElementClass; the second argument has no effect.
int GetElementClass(int rawType, int unused = 0);
// The class mapping, plus -10 → All; any other type → kNoDraftClass.
int DraftTypeToElementClass(int rawType, int unused = 0);
// The raw type a new feature of the class is given (Command → -4, Separator → -5, …).
int ElementClassToDraftType(int elementClass);
// The name of a raw element type ("Cell", "Line", …), empty when it has none.
CString RawElementTypeName(int rawType);
// -9999 → "Unsupported"; a code of the class table → its name; anything else → empty.
CString ElementClassName(int elementClass);
// Labels of the codes 0 to 10 (including "Shape"); anything else → "Unknown".
CString ElementClassLabel(int elementClass);
// Case-insensitive search of the class table's names; kUnsupportedClass when none is equal.
int ElementClassFromName(const CString& name);
// The group-icon resource id of a class, 0 when it has none.
int ElementClassIconId(int elementClass);
// True when a or b is All, a equals b, or with shapeAsLinear one is Linear and the other Shape.
bool ElementClassesCompatible(int a, int b, bool shapeAsLinear);
