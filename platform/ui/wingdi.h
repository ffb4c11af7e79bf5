// Font families of the system: EnumFontFamiliesExW and the GDI structures it hands out, over
// the fonts fontconfig knows; GetDC/ReleaseDC for the device context it is asked with.
//
// Families are enumerated in ascending order of their names without case, so a run is
// repeatable. A family is its fontconfig family name (the first, untranslated one), cut to 31
// characters as GDI face names are. Fonts that cover basic Latin report ANSI_CHARSET, others
// SYMBOL_CHARSET; outline fonts are TRUETYPE_FONTTYPE, bitmap fonts RASTER_FONTTYPE.
#pragma once

#include "platform/ui/commctrl.h"

constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

struct LOGFONTW {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  WCHAR lfFaceName[LF_FACESIZE] = {};
};
using LOGFONT = LOGFONTW;
using LPLOGFONTW = LOGFONTW*;

struct ENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE] = {};
  WCHAR elfStyle[LF_FACESIZE] = {};
  WCHAR elfScript[LF_FACESIZE] = {};
};

struct TEXTMETRICW {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  LONG tmDigitizedAspectX = 96;
  LONG tmDigitizedAspectY = 96;
  WCHAR tmFirstChar = 0;
  WCHAR tmLastChar = 0;
  WCHAR tmDefaultChar = 0;
  WCHAR tmBreakChar = L' ';
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};
using TEXTMETRIC = TEXTMETRICW;

// Called once per font enumerated (an ENUMLOGFONTEXW behind the LOGFONTW); a return of 0
// stops the enumeration.
using FONTENUMPROCW = int (*)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM data);

// Enumerates the fonts `font` selects: with an empty lfFaceName one font per family name
// (DEFAULT_CHARSET: of any character set, else only of lfCharSet); with a face name every
// style of that family. Returns the callback's last answer; 1 when no font matched; 0 for a
// null device context or arguments (and the callback is not called).
int EnumFontFamiliesExW(HDC hdc, const LOGFONTW* font, FONTENUMPROCW proc, LPARAM data, DWORD flags);
inline int EnumFontFamiliesEx(HDC hdc, const LOGFONTW* font, FONTENUMPROCW proc, LPARAM data, DWORD flags) {
  return EnumFontFamiliesExW(hdc, font, proc, data, flags);
}

// A device context of the window (of the screen for null): a recording CDC (paintdc.h), valid
// until ReleaseDC. ReleaseDC answers 1, or 0 for a context GetDC did not give.
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hdc);
