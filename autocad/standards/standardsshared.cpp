/*
 * Compares two symbologies field by field, tells whether a drawing is listed as a border sheet,
 * builds features from table rows and reads numbered INI entries, beside smaller helpers for
 * icons, user names and name suffixes. The border sheet test goes from a database to its file path
 * and then to a search of the list held by StandardsSettings(). The symbology comparison gathers
 * the paths of differing fields in one text, and the two count as equal when that text stays
 * empty. GlobalCommands supplies the user list and is attached to each feature built here.
 */
#include "autocad/standards/standardsshared.h"

#include <cwchar>
#include <vector>

#include "autocad/common/commands.h"
#include "autocad/standards/standardssettings.h"
#include "autocad/symbology/elementclassicon.h"
#include "kelnorlib/knmath.h"
#include "platform/cad/dbmain.h"
#include "platform/win/profile.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

namespace {

// Collects the names of the fields in which two symbologies differ.
class FieldComparison {
 public:
  // Only references are kept, so both symbologies and the text must outlive this object. The text
  // is appended to and never cleared here; the caller empties it first.
  FieldComparison(const SymbologyRecord& first, const SymbologyRecord& second, CString& differences)
      : first_(first), second_(second), differences_(differences) {}

  // Both arrays must have the same length N to compile. The comparison is made on what TextOf
  // reads from them, not on the raw arrays.
  template <std::size_t N>
  void field(const char* name, const wchar_t (&a)[N], const wchar_t (&b)[N]) {
    note(name, TextOf(a) != TextOf(b));
  }
  void field(const char* name, int a, int b) { note(name, a != b); }
  void field(const char* name, std::uint32_t a, std::uint32_t b) { note(name, a != b); }
  // Doubles are compared with a tolerance of 0.01, and a result of 0 from the helper is what
  // counts as a difference. The integer overloads compare exactly.
  void field(const char* name, double a, double b) { note(name, knMath_compareDoubles(a, b, 0.01) == 0); }
  void note(const char* name, bool differs) {
    // Each difference adds one line: a differing cell name adds "elm.cell.cCellNameA" and a line
    // feed.
    if (differs) differences_ += CString(name) + L"\n";
  }

  // These members are public because NW_COMPARE_FIELD reads them from outside the class. The macro
  // also relies on a variable called `comparison` being in scope wherever it is used.
  const SymbologyRecord& first_;
  const SymbologyRecord& second_;
  CString& differences_;
};

// The icon of each element class by class code; Shape shares the Linear icon.
constexpr int kFeatureTypeIcons[] = {4076, 4077, 4077, 4081, 4078, 4050, 4079, 4901, 4900, 4902, 4522};

// The field's own path is its name in the text.
#define NW_COMPARE_FIELD(path) comparison.field(#path, comparison.first_.path, comparison.second_.path)

// Runs only after the element types were found equal. The order of the lines is the order of the
// names in the difference text, and a new field takes part in the comparison only once it is
// listed here.
void compareElementFields(FieldComparison& comparison) {
  NW_COMPARE_FIELD(elm.cTypeNameA);
  NW_COMPARE_FIELD(elm.bIsOpen);
  NW_COMPARE_FIELD(elm.cAnnoScale);
  NW_COMPARE_FIELD(elm.cell.cCellNameA);
  NW_COMPARE_FIELD(elm.cell.cCellLibNameA);
  NW_COMPARE_FIELD(elm.cell.bIsPointCell);
  NW_COMPARE_FIELD(elm.cell.bIsSharedCell);
  NW_COMPARE_FIELD(elm.cell.bIsOrphanCell);
  NW_COMPARE_FIELD(elm.cell.bIsMultiLevel);
  NW_COMPARE_FIELD(elm.cell.iCellType);
  NW_COMPARE_FIELD(elm.cell.iApplyDrawingScale);
  NW_COMPARE_FIELD(elm.cell.dCellScaleX);
  NW_COMPARE_FIELD(elm.cell.dCellScaleY);
  NW_COMPARE_FIELD(elm.cell.dCellScaleZ);
  NW_COMPARE_FIELD(elm.cell.ulGeomChecksum);
  NW_COMPARE_FIELD(elm.cell.ulLevelChecksum);
  NW_COMPARE_FIELD(elm.cell.dCellAngle);
  NW_COMPARE_FIELD(elm.text.cFontNameA);
  NW_COMPARE_FIELD(elm.text.iFontNum);
  NW_COMPARE_FIELD(elm.text.iJust);
  NW_COMPARE_FIELD(elm.text.dFontSizeX);
  NW_COMPARE_FIELD(elm.text.dFontSizeY);
  NW_COMPARE_FIELD(elm.text.dLineSpacing);
  NW_COMPARE_FIELD(elm.text.iLSOption);
  NW_COMPARE_FIELD(elm.text.bIsTextNode);
  NW_COMPARE_FIELD(elm.text.cTextStyleNameA);
  NW_COMPARE_FIELD(elm.text.iMustOverrideColour);
  NW_COMPARE_FIELD(elm.text.iMustOverrideWeight);
  NW_COMPARE_FIELD(elm.text.iOverrideColour);
  NW_COMPARE_FIELD(elm.text.iOverrideWeight);
  NW_COMPARE_FIELD(elm.dim.cDimStyleNameA);
  NW_COMPARE_FIELD(elm.dim.data.line.dStackOffset);
  NW_COMPARE_FIELD(elm.dim.data.extension.dOffset);
  NW_COMPARE_FIELD(elm.dim.data.extension.dExtension);
  NW_COMPARE_FIELD(elm.dim.data.extension.uiColour);
  NW_COMPARE_FIELD(elm.dim.data.extension.uiWeight);
  NW_COMPARE_FIELD(elm.dim.data.extension.cLineStyleNameA);
  NW_COMPARE_FIELD(elm.dim.data.terminators.iTerminators);
  NW_COMPARE_FIELD(elm.dim.data.terminators.iArrowhead);
  NW_COMPARE_FIELD(elm.dim.data.terminators.dWidth);
  NW_COMPARE_FIELD(elm.dim.data.terminators.dHeight);
  NW_COMPARE_FIELD(elm.dim.data.terminators.dMinLeader);
  NW_COMPARE_FIELD(elm.dim.data.terminators.uiColour);
  NW_COMPARE_FIELD(elm.dim.data.terminators.uiWeight);
  NW_COMPARE_FIELD(elm.dim.data.terminators.iStyle);
  NW_COMPARE_FIELD(elm.dim.data.terminators.cLineStyleNameA);
  NW_COMPARE_FIELD(elm.dim.data.text.iOrientation);
  NW_COMPARE_FIELD(elm.dim.data.text.iJustification);
  NW_COMPARE_FIELD(elm.dim.data.text.iTextFrame);
  NW_COMPARE_FIELD(elm.dim.data.text.dMargin);
  NW_COMPARE_FIELD(elm.dim.data.text.uiColour);
  NW_COMPARE_FIELD(elm.dim.data.text.uiWeight);
  NW_COMPARE_FIELD(elm.dim.data.text.iFontNum);
  NW_COMPARE_FIELD(elm.dim.data.text.cFontNameA);
  NW_COMPARE_FIELD(elm.dim.data.text.dHeight);
  NW_COMPARE_FIELD(elm.dim.data.text.dWidth);
  NW_COMPARE_FIELD(elm.dim.data.settings.iTool);
  NW_COMPARE_FIELD(elm.dim.data.settings.iLeftTerminator);
  NW_COMPARE_FIELD(elm.dim.data.settings.iRightTerminator);
  NW_COMPARE_FIELD(elm.dim.data.settings.iFirstTerminator);
  NW_COMPARE_FIELD(elm.dim.data.settings.iJointTerminator);
  NW_COMPARE_FIELD(elm.dim.data.settings.iUseLeftExtension);
  NW_COMPARE_FIELD(elm.dim.data.settings.iUseRightExtension);
  NW_COMPARE_FIELD(elm.dim.data.settings.iUseStackDimension);
  NW_COMPARE_FIELD(elm.dim.data.settings.iUseArcSymbols);
  NW_COMPARE_FIELD(elm.dim.data.settings.iPrefix);
  NW_COMPARE_FIELD(elm.dim.data.settings.iSuffix);
  NW_COMPARE_FIELD(elm.dim.data.settings.iTextOrientation);
  NW_COMPARE_FIELD(elm.dim.data.units.iFormat);
  NW_COMPARE_FIELD(elm.dim.data.units.iPrimaryUnits);
  NW_COMPARE_FIELD(elm.dim.data.units.iPrimaryAccuracy);
  NW_COMPARE_FIELD(elm.dim.data.units.iPrimaryLabel);
  NW_COMPARE_FIELD(elm.dim.data.units.iUseSecondaryUnits);
  NW_COMPARE_FIELD(elm.dim.data.units.iSecondaryUnits);
  NW_COMPARE_FIELD(elm.dim.data.units.iSecondaryAccuracy);
  NW_COMPARE_FIELD(elm.dim.data.units.cSecondaryLabelA);
  NW_COMPARE_FIELD(elm.dim.data.units.dScaleFactor);
  NW_COMPARE_FIELD(elm.dim.data.scale);
  NW_COMPARE_FIELD(elm.shape.iFillColour);
  NW_COMPARE_FIELD(elm.shape.iFillType);
  NW_COMPARE_FIELD(elm.props.iGfxGroup);
  NW_COMPARE_FIELD(elm.props.iClass);
  NW_COMPARE_FIELD(elm.props.iLocked);
  NW_COMPARE_FIELD(elm.props.iNew);
  NW_COMPARE_FIELD(elm.props.iModified);
  NW_COMPARE_FIELD(elm.props.iViewIndep);
  NW_COMPARE_FIELD(elm.props.iSolidHole);
  NW_COMPARE_FIELD(elm.props.ulUserData);
  NW_COMPARE_FIELD(elm.props.dUDLScale);
  NW_COMPARE_FIELD(elm.props.iApplyDrawingScaleToUDL);
  NW_COMPARE_FIELD(elm.linear.cMlineStyleNameA);
  NW_COMPARE_FIELD(elm.linear.iMlineJustification);
  NW_COMPARE_FIELD(elm.linear.dMlineScale);
  NW_COMPARE_FIELD(elm.hatch.iType);
  NW_COMPARE_FIELD(elm.hatch.cPatternNameA);
  NW_COMPARE_FIELD(elm.hatch.dAngle);
  NW_COMPARE_FIELD(elm.hatch.dScale);
  NW_COMPARE_FIELD(elm.hatch.dSpacing);
  NW_COMPARE_FIELD(elm.hatch.iDouble);
  NW_COMPARE_FIELD(elm.hatch.iDraftBy);
  NW_COMPARE_FIELD(elm.leader.cDimStyleNameA);
  NW_COMPARE_FIELD(elm.leader.iType);
  NW_COMPARE_FIELD(elm.leader.iArrowType);
  NW_COMPARE_FIELD(elm.leader.dArrowSize);
  NW_COMPARE_FIELD(elm.leader.ulDimLineweight);
  NW_COMPARE_FIELD(elm.leader.ulDimLineColor);
  NW_COMPARE_FIELD(elm.leader.dTxtOffset);
  NW_COMPARE_FIELD(elm.leader.iTxtPosition);
  NW_COMPARE_FIELD(elm.leader.dScale);
  // Both coordinates are reported under one name and compared exactly, without the tolerance used
  // for the other doubles.
  comparison.note("param.originPt", comparison.first_.param.originPt[0] != comparison.second_.param.originPt[0] ||
                                        comparison.first_.param.originPt[1] != comparison.second_.param.originPt[1]);
  NW_COMPARE_FIELD(param.active.dScale);
  NW_COMPARE_FIELD(param.active.dAngle);
}

// The masks match only when every entry agrees; the loop takes its length from the array itself,
// so it follows a change of size.
bool sameTypeMask(const SymbologyRecord& first, const SymbologyRecord& second) {
  for (std::size_t type = 0; type < std::size(first.elm.bTypeMask); ++type)
    if (first.elm.bTypeMask[type] != second.elm.bTypeMask[type]) return false;
  return true;
}

}  // namespace

// A missing database, a file name that cannot be had and an exception all answer false, the same
// as a drawing that is not listed.
bool IsBorderSheetDrawing(AcDbDatabase* database) {
  try {
    const ACHAR* path = nullptr;
    if (!database || database->getFilename(path) != Acad::eOk || !path) return false;
    return IsBorderSheetFile(CString(path));
  } catch (...) {
    return false;
  }
}

// The list is free text, so the file name is searched for inside it and must stand as a whole
// word. With the list "A1.dwg, Border.dwg" and the file "border.dwg" the match starts at 8, after
// a space, and ends at the end of the text, so it counts. In "New-Border.dwg" the character before
// the match is a hyphen, which belongs to a name, so it does not. An empty list or file name
// matches nothing.
bool BorderSheetListNames(const CString& sheets, const CString& path) {
  CString list = sheets;
  list.MakeUpper();
  CString fileName = GetPathFileName(path);
  fileName.MakeUpper();
  if (list.IsEmpty() || fileName.IsEmpty()) return false;
  // Positions before the start and past the end count as separators, so a name may open or close
  // the list. Letters, digits, characters from 0x80 up and the listed punctuation belong to file
  // names; others, such as spaces, commas, semicolons and path slashes, separate them.
  const auto separates = [&](int at) {
    if (at < 0 || at >= list.GetLength()) return true;
    const wchar_t c = list[at];
    const bool letterOrDigit = (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c >= 0x80;
    return !letterOrDigit && std::wcschr(L"_-.$~#&@!+=()[]{}'", c) == nullptr;
  };
  // A hit inside a longer name does not end the search; it goes on one character further, since a
  // later occurrence may stand alone.
  for (int at = list.Find(fileName); at >= 0; at = list.Find(fileName, at + 1))
    if (separates(at - 1) && separates(at + fileName.GetLength())) return true;
  return false;
}

bool IsBorderSheetFile(const CString& path) {
  try {
    return BorderSheetListNames(StandardsSettings().borderSheets, path);
  } catch (...) {
    return false;
  }
}

// Integer wrapper around ElementClassesCompatible: any non-zero `lenient` turns leniency on, and
// the answer is 1 or 0.
int ElementTypesMatch(int elementClass, int wantedClass, int lenient) {
  return ElementClassesCompatible(elementClass, wantedClass, lenient != 0) ? 1 : 0;
}

// The first argument is a raw element type that is mapped to its class before comparing; the
// second is already a class code.
bool ElementClassMatches(int rawElementType, int elementClass) { return LookupElementClass(rawElementType) == elementClass; }

// Returns 1 for equal and 0 for different. An exception also gives 0, possibly with an empty or
// incomplete difference text, so callers should decide by the return value and use the text only
// for explanation.
int CompareFeatureSymbologyFields(const SymbologyRecord& first, const SymbologyRecord& second, CString& differences) {
  differences.Empty();
  try {
    FieldComparison comparison(first, second, differences);
    NW_COMPARE_FIELD(cLevelNameA);
    NW_COMPARE_FIELD(iColour);
    NW_COMPARE_FIELD(iWeight);
    NW_COMPARE_FIELD(cLineStyleNameA);
    // When the second symbology's type name is "All", only the level, colour, weight and line
    // style compared above decide. The test looks at the second argument alone, so swapping the
    // arguments can change the result.
    if (TextOf(second.elm.cTypeNameA) == L"All") return differences.IsEmpty() ? 1 : 0;
    NW_COMPARE_FIELD(iStyle);
    // Different element types end the comparison here. The text then holds the differences found
    // so far and "elm.iType", but none of the element fields.
    if (first.elm.iType != second.elm.iType) {
      differences += L"elm.iType\n";
      return 0;
    }
    // A differing type mask is only noted; the element fields are still compared, so the text goes
    // on to list their differences as well.
    comparison.note("elm.bTypeMask", !sameTypeMask(first, second));
    compareElementFields(comparison);
    return differences.IsEmpty() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

#undef NW_COMPARE_FIELD

std::unique_ptr<Feature> NewFeatureFromRow(int tableIndex, const FeatureTableRow& row) {
  // Empty or non-numeric text gives 0, because wcstol returns 0 when it finds no leading digits.
  auto number = [&](const wchar_t* column) {
    return static_cast<int>(std::wcstol(GetRowValueByColumnName(row, column).GetString(), nullptr, 10));
  };
  // The caller owns the feature. An exception part-way frees it and passes on, as nothing is
  // caught here.
  auto feature = std::make_unique<Feature>();
  feature->Name = GetRowValueByColumnName(row, L"Feature");
  feature->Description = GetRowValueByColumnName(row, L"Description");
  feature->Id = number(L"Id");
  feature->ParentId = number(L"ParentId");
  feature->Flags = number(L"Flags");
  feature->Keyins = JoinKeyinPieces(row);
  feature->Symbology.rec.elm.iType = number(L"Type");
  feature->SetMatchTypes(GetRowValueByColumnName(row, L"Match_Types"));
  feature->SetSpecialFlags(number(L"Special_Flags"));
  feature->ParseExtraInfo(GetRowValueByColumnName(row, L"Extra_Info"));
  feature->IconName = GetRowValueByColumnName(row, L"Icon_Name");
  feature->Commands = &GlobalCommands;
  feature->TableIndex = tableIndex;
  feature->IsBound = 1;
  // The derived state comes last: key-ins, element class and settings list are worked out only
  // after the row's columns and the Commands link are in place. Fields added from the row belong
  // above this step.
  feature->ParseKeyins(true);
  feature->UpdateElementClass(true);
  feature->RebuildSettingsList();
  return feature;
}

// Leaves quietly when there is no list or it cannot be created. Icons are added in the order of
// kFeatureTypeIcons, so positions in the list follow the class codes; the repeated icon keeps its
// second place for that reason. The list starts with room for 8 images and grows by 8, which the
// 11 icons need once.
void CreateFeatureTypeImageList(CImageList* list) {
  if (list == nullptr || !list->Create(16, 16, ILC_MASK | ILC_COLOR24, 8, 8)) return;
  for (const int icon : kFeatureTypeIcons) AddInstalledIcon(list, icon);
}

// The loop does not stop at a match, so with several users of the same login the last one's name
// is returned. An unknown login gives the empty text.
CString FindUserNameByLogin(const CString& login) {
  CString name;
  try {
    for (const UserProfile* user : GlobalCommands.state.users)
      if (user && user->login.CompareNoCase(login) == 0) name = user->userName;
  } catch (...) {
  }
  return name;
}

// Gives one more than the highest number found, without filling gaps: for the base "Style" and the
// names "Style", "Style2" and "Style7" the answer is 8. With no numbered name it is 1.
int NextNameSuffixNumber(std::vector<CString> names, const CString& baseName) {
  int next = 1;
  for (const CString& name : names) {
    // The base name itself is skipped without regard to case, but the prefix test respects case:
    // "style9" does not count for the base "Style".
    if (name.CompareNoCase(baseName) == 0 || name.Left(baseName.GetLength()) != baseName) continue;
    int number = 0;
    if (ParseInt(name.Mid(baseName.GetLength()), &number) && number >= next) next = number + 1;
  }
  return next;
}

// Reads back sections written by WriteIniValue, which builds the section name in the same way. A
// missing section or file gives an empty map.
std::map<int, CString> ReadIniSection(const CString& iniPath, const CString& first, const CString& second) {
  std::map<int, CString> entries;
  try {
    // A section longer than this buffer is cut off by the API, and the entries beyond it are not
    // seen.
    constexpr DWORD kSectionBufferChars = 32767;
    std::vector<wchar_t> buffer(kSectionBufferChars, L'\0');
    const CString section = first + L"_" + second;
    const DWORD length = GetPrivateProfileSectionW(section, buffer.data(), kSectionBufferChars, iniPath);
    // The API separates entries with nulls; turning them into line feeds lets the whole section be
    // searched as one text. "1=A", null, "2=B", null becomes two lines and ends as {1: A, 2: B}.
    for (DWORD i = 0; i < length; ++i)
      if (buffer[i] == L'\0') buffer[i] = L'\n';
    const CString text(buffer.data(), static_cast<int>(length));
    int start = 0;
    // The last line sets `end` to the text length and `start` one past it, which ends the loop.
    while (start <= text.GetLength()) {
      int end = text.Find(L'\n', start);
      if (end < 0) end = text.GetLength();
      CString line = text.Mid(start, end - start);
      start = end + 1;
      line.Trim();
      if (line.IsEmpty()) continue;
      const int equals = line.Find(L'=');
      if (equals < 0) {
        // A line without "=" is kept whole under key 0. Keys that are not numbers also come out as
        // 0, and a later line replaces an earlier one with the same key.
        entries[0] = line;
        continue;
      }
      entries[static_cast<int>(std::wcstol(line.Left(equals).GetString(), nullptr, 10))] = line.Mid(equals + 1);
    }
  } catch (...) {
  }
  return entries;
}
