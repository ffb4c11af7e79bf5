// Small operations of the standards module that other subsystems share: the border-sheet test,
// element-class tests, a field-by-field comparison of two symbologies, a feature built from a
// stored feature-table row, a user's name by login, the next free number suffix of a name, and
// the reader of a numbered INI section (the counterpart of WriteIniValue, standardslookups.h), and
// the image list of element-class icons.
// The drawing-scale refresh lives with the drawing scale (autocad/scan/drawingscalestate.h).
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/mfc/afx.h"
#include "qvslib/src/ftm/featuretablerow.h"
#include "qvslib/src/ftm/symbologyrecord.h"

class AcDbDatabase;
class CImageList;
class Feature;

// True when the border-sheet list `sheets` (a free text of file names in any separated form,
// a folder allowed before a name) names the file of `path`, its name without folder, as a whole
// item in any case: the name must not be only part of a listed one (MARKED.DXF is not listed by
// TITLE_MARKED.DXF). Separators are anything but letters (any non-ASCII character counts as one),
// digits and the marks file names carry ("_-.$~#&@!+=()[]{}'").
bool BorderSheetListNames(const CString& sheets, const CString& path);
// True when _NORMWRIGHT_BORDERSHEETS names the drawing's file (BorderSheetListNames); false for
// an empty setting or on any failure.
bool IsBorderSheetDrawing(AcDbDatabase* database);
// The same test for a drawing file's path.
bool IsBorderSheetFile(const CString& path);
// 1 when either class is All, both are equal, or `lenient` and the two are Linear and Shape.
int ElementTypesMatch(int elementClass, int wantedClass, int lenient);
// True when the raw element type maps to `elementClass`.
bool ElementClassMatches(int rawElementType, int elementClass);
// Names every field in which `second` differs from `first` into `differences`, each followed by
// "\n" (texts, integers and flags exactly, reals within 0.01); 1 when none differs, else 0.
// A second record typed "All" is compared on level, colour, weight and line style only; a
// differing element type ends the comparison.
int CompareFeatureSymbologyFields(const SymbologyRecord& first, const SymbologyRecord& second, CString& differences);
// A new feature from a row of a "Table_" table, bound to GlobalCommands and `tableIndex`; the
// element class is recomputed with the linear checks on. The caller owns it.
std::unique_ptr<Feature> NewFeatureFromRow(int tableIndex, const FeatureTableRow& row);
// The user name of the last entry of the loaded users file whose login equals `login` without
// case; empty when none does.
CString FindUserNameByLogin(const CString& login);
// One more than the highest number that follows `baseName` (with case) in `names`, at least 1;
// names equal to the base without case are ignored. Callers write it "%03d" after the base.
int NextNameSuffixNumber(std::vector<CString> names, const CString& baseName);
// Creates `list` (16 x 16, masked, 24-bit) and fills it with one installed icon per element class
// code 0 (Block) to 10 (All), so that an image's index is its class code; a missing icon file
// leaves a blank image in its place. Nothing is done for a null list or one that exists already.
void CreateFeatureTypeImageList(CImageList* list);
// The entries of the INI section "<first>_<second>": key (the text before the first "=" as a
// number, 0 when none) to the text after it; a later key replaces an earlier one.
std::map<int, CString> ReadIniSection(const CString& iniPath, const CString& first, const CString& second);
