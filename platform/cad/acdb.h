// Enumerations of the drawing database: open modes, file versions, lineweights, visibility.
//
// The numeric values are those of the platform's documentation; callers store and compare them.
#pragma once

namespace AcDb {

enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

// Save formats by their documented codes; each maps to a DXF version ($ACADVER). The type is
// fixed so that a code read from outside (a setting, a reply) is a value even when no format
// has it, and is refused by the save rather than being undefined.
enum AcDbDwgVersion : int {
  kDHL_1012 = 16,  // R13, AC1012
  kDHL_1014 = 21,  // R14, AC1014
  kDHL_1500 = 23,  // 2000, AC1015
  kDHL_1800 = 25,  // 2004, AC1018
  kDHL_2100 = 27,  // 2007, AC1021
  kDHL_2400 = 29,  // 2010, AC1024
  kDHL_2700 = 31,  // 2013, AC1027
  kDHL_3200 = 33,  // 2018, AC1032
  kDHL_CURRENT = kDHL_3200,
};

// Fixed type for the same reason: a weight read from a drawing or a reply may be none of these.
enum LineWeight : int {
  kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18,
  kLnWt020 = 20, kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50,
  kLnWt053 = 53, kLnWt060 = 60, kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100,
  kLnWt106 = 106, kLnWt120 = 120, kLnWt140 = 140, kLnWt158 = 158, kLnWt200 = 200, kLnWt211 = 211,
  kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3,
};

// True for a value of LineWeight: a standard weight, ByLayer, ByBlock or ByLwDefault.
constexpr bool nwIsLineWeight(int value) {
  constexpr int kWeights[] = {-3, -2, -1, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53,
                              60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (int weight : kWeights)
    if (weight == value) return true;
  return false;
}

enum Visibility { kVisible = 0, kInvisible = 1 };

enum DuplicateRecordCloning { kDrcNotApplicable = 0, kDrcIgnore = 1, kDrcReplace = 2 };

// Group-code value kinds of result buffers, as acdbGroupCodeToType reports them.
enum DwgDataType {
  kDwgNull = 0, kDwgReal = 1, kDwgInt32 = 2, kDwgInt16 = 3, kDwgInt8 = 4, kDwgText = 5,
  kDwgBChunk = 6, kDwgHandle = 7, kDwgHardOwnershipId = 8, kDwgSoftOwnershipId = 9,
  kDwgHardPointerId = 10, kDwgSoftPointerId = 11, kDwg3Real = 12, kDwgInt64 = 13, kDwgNotRecognized = 19,
};

// Measurement and insertion units (INSUNITS).
enum UnitsValue {
  kUnitsUndefined = 0, kUnitsInches = 1, kUnitsFeet = 2, kUnitsMiles = 3, kUnitsMillimeters = 4,
  kUnitsCentimeters = 5, kUnitsMeters = 6, kUnitsKilometers = 7,
};

}  // namespace AcDb
