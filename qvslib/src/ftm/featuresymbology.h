// The symbology a feature requires: its element class, the check slots that say which properties
// count, range texts that widen some properties to lists of values, the drafting command and the
// required values (a SymbologyRecord).
//
// Plain data of fixed size, zero-filled on construction and copied byte for byte. The 236 check
// slots are addressed by the CheckSlot numbers below (bMatchType + t is raw type t, 0 to 127);
// slots without a name are cleared and copied with the others.
#pragma once

#include <span>

#include "qvslib/src/ftm/symbologyrecord.h"

enum CheckSlot : int {
  bCheckColour = 0,
  bCheckWeight = 1,
  bCheckStyle = 2,
  bCheckLevel = 3,
  bCheckFont = 4,
  bCheckTextWidth = 5,
  bCheckTextHeight = 6,
  bCheckTextStyle = 7,
  bCheckDimStyle = 9,
  bCheckCellName = 12,
  bCheckFillType = 13,
  bCheckFillColour = 14,
  bMatchType = 15,
  bCheckLineSpacing = 143,
  bRangeLevel = 144,
  bRangeColour,
  bRangeWeight,
  bRangeStyle,
  bRangeTextWidth,
  bRangeTextHeight,
  bRangeTextStyle,
  bRangeFont,
  bRangeDimStyle,
  bRangeDimFont,
  bRangeLeaderDimStyle,
  bRangeMleaderStyle,
  bCheckCellScale = 156,
  bCheckCellAngle,
  bCheckCellType,
  bAttachLibrary,
  iSpecialBit11,
  bCheckCellMaxSize,
  iCheckCellDefinition,
  iDraftByRanges,
  bAttributeDialog,
  bCheckMlineStyle,
  bCheckMlineJustification,
  bCheckMlineScale,
  bCheckExtColour = 169,
  bCheckExtWeight,
  bCheckExtLineStyle,
  bCheckExtOffset,
  bCheckExtExtension,
  bCheckDimTextOrientation = 182,
  bCheckDimTextJustification = 183,
  bCheckDimTextMargin = 185,
  bCheckDimFont,
  bCheckDimTextColour,
  bCheckDimTextWeight,
  bCheckDimTextWidth,
  bCheckDimTextHeight,
  bCheckLeaderDimStyle = 193,
  bCheckLeaderType,
  bCheckLeaderArrowType,
  bCheckLeaderArrowSize,
  bCheckLeaderLineweight,
  bCheckLeaderLineColour,
  bCheckLeaderTextSize,
  bCheckLeaderTextOffset,
  bCheckLeaderTextPosition,
  bCheckMleaderStyle = 202,
  bCheckMleaderLeaderType,
  bCheckMleaderLeaderColour,
  bCheckMleaderLineType,
  bCheckMleaderLineweight,
  bCheckMleaderArrow,
  bCheckMleaderArrowSize,
  bCheckMleaderHorizLanding,
  bCheckMleaderLandingDistance,
  bCheckMleaderTextStyle,
  bCheckMleaderTextJustify,
  bCheckMleaderTextDirection,
  bCheckMleaderTextHeight,
  bCheckMleaderTextWidth,
  bCheckMleaderTextRotation,
  bCheckMleaderLineSpacingFactor,
  bCheckMleaderLineSpacingDist,
  bCheckMleaderLineSpacingStyle,
  bCheckMleaderBackgroundMask,
  bCheckMleaderAttachType,
  bCheckMleaderLeftAttach,
  bCheckMleaderRightAttach,
  bCheckMleaderLandingGap,
  bCheckMleaderTextFrame,
  bCheckHatchType = 226,
  bCheckHatchPattern,
  bCheckHatchAngle,
  bCheckHatchScale,
  bCheckHatchSpacing,
  bCheckHatchDouble,
  bCheckClass = 232,
  bCheckLineStyleScale = 233,
  bCheckGraphicGroup = 235,
};

inline constexpr int kCheckSlotCount = 236;
inline constexpr int kRawTypeSlots = 128;
// Size of a range text in characters, the terminator included.
inline constexpr int kRangeTextSize = 256;

// Feature flag bits.
inline constexpr int FEATUREFLAG_FROM_ELEMENT = 0x0002;
inline constexpr int FEATUREFLAG_TYPE_FOLDER = 0x0008;
inline constexpr int FEATUREFLAG_ROOT = 0x0010;
inline constexpr int FEATUREFLAG_NOT_SAVED = 0x0020;
inline constexpr int FEATUREFLAG_IN_ALL_DRAFT_MENUS = 0x0200;
inline constexpr int FEATUREFLAG_IN_CONFORM_AND_DRAFT = 0x2000;
inline constexpr int FEATUREFLAG_MICROSTATION_ONLY = 0x4000;
inline constexpr int FEATUREFLAG_AUTOCAD_ONLY = 0x8000;

struct FeatureSymbology : ZeroFilled<FeatureSymbology> {
  int iElementClass;
  wchar_t cFeatureNameA[512];
  wchar_t cLevelRangeA[kRangeTextSize];
  wchar_t cColourRangeA[kRangeTextSize];
  wchar_t cWeightRangeA[kRangeTextSize];
  wchar_t cStyleRangeA[kRangeTextSize];
  wchar_t cTextWidthRangeA[kRangeTextSize];
  wchar_t cTextHeightRangeA[kRangeTextSize];
  wchar_t cTextStyleRangeA[kRangeTextSize];
  wchar_t cFontRangeA[kRangeTextSize];
  wchar_t cDimStyleRangeA[kRangeTextSize];
  wchar_t cDimFontRangeA[kRangeTextSize];
  wchar_t cLeaderDimStyleRangeA[kRangeTextSize];
  wchar_t cMleaderStyleRangeA[kRangeTextSize];
  int iCellPlaceMode;
  wchar_t cDraftCommandA[1024];
  int checks[kCheckSlotCount];
  SymbologyRecord rec;

  int& Check(int slot) { return checks[slot]; }
  int Check(int slot) const { return checks[slot]; }
  // Whether elements of raw type t (0 to 127) are accepted; false outside that range.
  bool AcceptsType(int rawType) const;
  void AcceptType(int rawType);

  // bMatchType[type] and the record's elm.bTypeMask[type] = 1 when elm.iType lies in 0 to 127.
  void MarkOwnType();
  // Clears every check slot and sets the defaults of the element class (folders only get
  // elm.bIsOpen = 1 and a line style scale of 1 for 0).
  void ResetChecks(int featureFlags);
  // The parts of the record ResetChecks and MarkOwnType may write, in order and apart.
  static std::span<const SymbologyRecordPart> RecordPartsSetByChecks();
};
