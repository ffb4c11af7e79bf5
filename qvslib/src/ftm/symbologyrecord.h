// The symbology of one drawing element, or the symbology a feature requires of one, in the
// standard's vocabulary: level, colour, weight, line style, element type and the properties of each
// element family.
//
// SymbologyRecord is plain data of fixed size. It is zeroed whole (padding included) when made and
// copied whole, so two records hold the same symbology exactly when SameSymbology (a byte
// comparison) says so. Texts are fixed wchar_t arrays ended by a zero character; sizes count
// characters including the zero; SetText cuts a longer text at the size and zeroes the rest, so no
// characters linger after the terminator. Integers are 32-bit; colours 0 = ByBlock, 256 = ByLayer;
// weights -1 = ByLayer, -2 = ByBlock, -3 = Default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/mfc/afxstr.h"

// A zero-ended text of a fixed record: its characters up to the terminator.
template <std::size_t N>
CString TextOf(const wchar_t (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != 0) ++length;
  return CString(field, static_cast<int>(length));
}

// The same text as a view into the field, without copying it.
template <std::size_t N>
std::wstring_view TextViewOf(const wchar_t (&field)[N]) {
  std::size_t length = 0;
  while (length < N && field[length] != 0) ++length;
  return {field, length};
}

// Stores text into a fixed record field, cut to N - 1 characters; the rest of the field is zero.
template <std::size_t N>
void SetText(wchar_t (&field)[N], const wchar_t* text) {
  std::memset(field, 0, sizeof field);
  for (std::size_t i = 0; text && i + 1 < N && text[i] != 0; ++i) field[i] = text[i];
}

// Empty when `text` fits the field whole (of `width` characters, or N - 1); else why it does
// not, naming the field as `what`: "<what> longer than <n> characters.". A caller refuses such a text rather than
// store it cut, which would stand in the feature as if whole.
inline CString TextTooLong(int width, const CString& text, const CString& what) {
  if (text.GetLength() <= width) return {};
  CString message;
  message.Format(L"%s longer than %d characters.", what.GetString(), width);
  return message;
}
template <std::size_t N>
CString TextTooLong(const wchar_t (&)[N], const CString& text, const CString& what) {
  return TextTooLong(static_cast<int>(N) - 1, text, what);
}

// Makes a record type zero-filled on construction and copied byte for byte, padding included.
template <class Derived>
struct ZeroFilled {
  ZeroFilled() { std::memset(static_cast<void*>(this), 0, sizeof(Derived)); }
  ZeroFilled(const ZeroFilled& other) {
    std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(Derived));
  }
  ZeroFilled& operator=(const ZeroFilled& other) {
    if (this != &other)
      std::memmove(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(Derived));
    return *this;
  }
};

struct SymbologyRecord : ZeroFilled<SymbologyRecord> {
  wchar_t cLevelNameA[256];
  int iColour;
  int iWeight;
  wchar_t cLineStyleNameA[64];
  int iStyle;
  struct Element {
    int iType;
    int bTypeMask[128];
    wchar_t cTypeNameA[64];
    int bIsOpen;
    int bIsAnnotative;
    wchar_t cAnnoScale[256];
    struct Cell {
      wchar_t cCellNameA[512];
      wchar_t cCellLibNameA[4096];
      int bIsPointCell;
      int bIsSharedCell;
      int bIsOrphanCell;
      int bIsMultiLevel;
      int iCellType;
      int iApplyDrawingScale;
      double dCellScaleX;
      double dCellScaleY;
      double dCellScaleZ;
      std::uint32_t ulGeomChecksum;
      std::uint32_t ulLevelChecksum;
      double dCellAngle;
      int iMaxSize;
      int iMaxSizeInElements;
      int iSizeBytes;
      int iElementCount;
    } cell;
    struct Text {
      wchar_t cFontNameA[256];
      int iFontNum;
      int iJust;
      double dFontSizeX;
      double dFontSizeY;
      double dLineSpacing;
      int iLSOption;
      int bIsTextNode;
      wchar_t cTextStyleNameA[128];
      std::uint16_t usTextStyleOverridesA[4];
      int iMustOverrideColour;
      int iMustOverrideWeight;
      int iOverrideColour;
      int iOverrideWeight;
      int iNoDrawingScale;
    } text;
    struct Dimension {
      wchar_t cDimStyleNameA[128];
      struct Data {
        struct Line {
          double dStackOffset;
        } line;
        struct Extension {
          double dOffset;
          double dExtension;
          std::uint32_t uiColour;
          std::uint32_t uiWeight;
          wchar_t cLineStyleNameA[128];
        } extension;
        struct Terminators {
          int iTerminators;
          int iArrowhead;
          double dWidth;
          double dHeight;
          double dMinLeader;
          std::uint32_t uiColour;
          std::uint32_t uiWeight;
          int iStyle;
          wchar_t cLineStyleNameA[128];
        } terminators;
        struct Text {
          int iOrientation;
          int iJustification;
          int iTextFrame;
          double dMargin;
          std::uint32_t uiColour;
          std::uint32_t uiWeight;
          int iFontNum;
          wchar_t cFontNameA[256];
          double dHeight;
          double dWidth;
        } text;
        struct Settings {
          int iTool;
          int iLeftTerminator;
          int iRightTerminator;
          int iFirstTerminator;
          int iJointTerminator;
          int iUseLeftExtension;
          int iUseRightExtension;
          int iUseStackDimension;
          int iUseArcSymbols;
          int iPrefix;
          int iSuffix;
          int iTextOrientation;
        } settings;
        struct Units {
          int iFormat;
          int iPrimaryUnits;
          int iPrimaryAccuracy;
          int iPrimaryLabel;
          int iUseSecondaryUnits;
          int iSecondaryUnits;
          int iSecondaryAccuracy;
          wchar_t cSecondaryLabelA[32];
          double dScaleFactor;
        } units;
        double scale;
      } data;
      int iNoDrawingScale;
    } dim;
    struct Shape {
      int iFillColour;
      int iFillType;
    } shape;
    struct Properties {
      int iGfxGroup;
      int iClass;
      int iLocked;
      int iNew;
      int iModified;
      int iViewIndep;
      int iSolidHole;
      std::uint32_t ulUserData;
      double dUDLScale;
      int iApplyDrawingScaleToUDL;
    } props;
    struct Linear {
      wchar_t cMlineStyleNameA[256];
      int iMlineJustification;
      double dMlineScale;
    } linear;
    struct Hatch {
      int iType;
      wchar_t cPatternNameA[256];
      double dAngle;
      double dScale;
      double dSpacing;
      int iDouble;
      int iDraftBy;
    } hatch;
    struct Leader {
      wchar_t cDimStyleNameA[256];
      int iType;
      int iArrowType;
      double dArrowSize;
      std::uint32_t ulDimLineweight;
      std::uint32_t ulDimLineColor;
      double dTxtSize;
      double dTxtOffset;
      int iTxtPosition;
      double dScale;
    } leader;
    struct Mleader {
      wchar_t cStyleNameA[256];
      int iLeaderType;
      int iLeaderColour;
      wchar_t cLeaderLineTypeA[64];
      int iLeaderLineweight;
      wchar_t cArrowNameA[64];
      double dArrowSize;
      int iHorizLanding;
      double dLandingDistance;
      wchar_t cTextStyleNameA[256];
      int iTextJustify;
      int iTextDirection;
      double dTextWidth;
      double dTextHeight;
      double dTextRotation;
      double dLineSpacingDist;
      double dLineSpacingFactor;
      int iLineSpacingStyle;
      int iBackgroundMask;
      int iAttachType;
      int iLeftAttach;
      int iRightAttach;
      double dLandingGap;
      int iTextFrame;
      double dScale;
    } mleader;
  } elm;
  struct Parameters {
    int originPt[2];
    struct Active {
      double dScale;
      double dAngle;
    } active;
  } param;
};

// Bytes [offset, offset + size) of a SymbologyRecord.
struct SymbologyRecordPart {
  std::size_t offset;
  std::size_t size;
};

// True when the two records are byte for byte equal.
bool SameSymbology(const SymbologyRecord& a, const SymbologyRecord& b);

// Applies a drawing scale to the record's size values: with multiply the factor is the scale,
// otherwise 1 / scale (REQUIRES scale != 0 then). Text sizes unless text iNoDrawingScale; dimension
// stack offset and text sizes unless dim iNoDrawingScale; line spacing when iLSOption is 1; block
// scales when iApplyDrawingScale is 0 or 2 (a scale then exactly 0 becomes the factor); the line
// style scale when iApplyDrawingScaleToUDL; always the multiline scale and hatch spacing and scale.
// True when block scales or the line style scale were scaled; false for a null record.
bool ScaleSymbologyRecord(SymbologyRecord* record, double scale, bool multiply);
