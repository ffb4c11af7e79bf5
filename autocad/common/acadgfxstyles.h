// The host layer: linetypes, text styles and fonts. Names and ids of linetype and text style
// records, a text style's font and setting it, the fonts named in multiline text, and degrees
// to radians. Conventions as in acadgfxdocs.h; "database or null" means null stands for the
// working database.
//
// A text style's font is its TrueType typeface, or for a style without one its font file name
// with ".shx" appended when the name has no extension of its own.
#pragma once

#include <utility>
#include <vector>

#include "platform/cad/adsdef.h"
#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afx.h"
#include "platform/ui/wingdi.h"

// The linetype of that name (without case); null when there is none.
AcDbObjectId AcadGfxGetLinetypeId(CString linetypeName, AcDbDatabase* databaseOrNull);
// The name of the linetype record with that id; empty when the table has none.
CString AcadGfxGetLinetypeName(AcDbDatabase* database, AcDbObjectId linetypeId);
CString AcadGfxFindLinetypeName(AcDbObjectId linetypeId, AcDbDatabase* databaseOrNull);
// Any symbol table record's name; empty for a null id.
CString AcadGfxGetSymbolRecordName(AcDbObjectId recordId);
AcDbObjectId AcadGfxGetTextStyleId(CString styleName, AcDbDatabase* databaseOrNull);
// Under the database's document lock, in table order.
std::vector<CString> AcadGfxGetTextStyleNames(AcDbDatabase* database);
std::vector<std::pair<AcDbObjectId, CString>> AcadGfxGetTextStyleList(AcDbDatabase* database);
CString AcadGfxGetTextStyleFontFile(AcDbObjectId textStyleId);
// The style's font file name as a host string (acutNewString) the caller frees with
// acutDelBuffer; null with a status other than eOk when it cannot be read.
Acad::ErrorStatus GetTextStyleFileNameString(const AcDbTextStyleTableRecord* style, ACHAR*& fileName);
// The style's TrueType typeface (empty for a shape-font style) as a host string the caller
// frees with acutDelBuffer, with its bold and italic flags, character set, pitch (low two bits
// of the pitch-and-family byte) and family (its high four bits).
Acad::ErrorStatus GetTextStyleFontString(const AcDbTextStyleTableRecord* style, ACHAR*& typeface, bool& bold,
                                         bool& italic, int& charset, int& pitch, int& family);
// The fonts a user can choose: the system's font family names (EnumFontFamiliesExW, every
// family once), then the ".shx" files of every folder of the host's support path (a file in
// two folders is listed twice), all sorted without case. Without the support path the family
// names alone come back, in enumeration order and unsorted.
std::vector<CString> AcadGfxGetFontNames();
// The font-family callback of AcadGfxGetFontNames: appends the face name to the
// std::vector<CString> that `list` points at; answers 1 (continue).
int CollectFontFamilyName(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType, LPARAM list);
// Whether a font name is a shape font's file name: it holds ".shx", in any case, after its first
// character (standards and drawings also spell it "ROMANS.SHX").
bool IsShapeFontFileName(const CString& fontName);
// A shape font's file name (IsShapeFontFileName) becomes the style's font file; any other name
// becomes its typeface with the style's bold, italic, character set and pitch kept.
bool AcadGfxSetTextStyleFont(AcDbObjectId textStyleId, CString fontName);
// Appends the fonts named by the contents' font codes ("\fArial|b0|i0;", "\Ftxt.shx;"), each
// once without regard to case; a code without "|" or ";" after it ends the search.
void GetMTextFontNames(CString contents, std::vector<CString>& fontNames);
// x / 360 * 2 pi.
double DegreesToRadians(double degrees);
