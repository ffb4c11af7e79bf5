#include "autocad/common/acadgfxunits.h"

#include <cmath>
#include <utility>
#include <vector>

#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbdictcontext.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"

using acadgfx::Opened;

namespace {

CString TextAt(std::initializer_list<const wchar_t*> texts, int first, int value) {
  const int index = value - first;
  if (index < 0 || index >= static_cast<int>(texts.size())) return CString();
  return *(texts.begin() + index);
}

CString PrecisionText(int value) {
  return TextAt({L"0", L"0.0", L"0.00", L"0.000", L"0.0000", L"0.00000", L"0.000000", L"0.0000000", L"0.00000000"}, 0,
                value);
}

// The length of each insertion unit in metres, by the host's unit value.
constexpr double kUnitMetres[] = {
    0,       0.0254,    0.3048, 1609.344, 0.001,  0.01,  1,    1000, 2.54e-8,           2.54e-5,              0.9144,
    1e-10,   1e-9,      1e-6,   0.1,      10,     100,   1e9,  1.495978707e11,      9.4607304725808e15,   3.0856775814913673e16,
};
constexpr int kUnitCount = static_cast<int>(sizeof kUnitMetres / sizeof kUnitMetres[0]);

// The stored form a scale factor is compared in (see the header): which units are 1, and the
// other units rounded.
std::pair<bool, double> ComparableScale(double x) {
  return x < 1 ? std::pair(false, RoundToDecimals(1 / x, 2)) : std::pair(true, RoundToDecimals(x, 3));
}

// Calls visit(scale) for each annotation scale of the drawing until it returns true.
template <typename Visit>
bool FindScale(AcDbDatabase* database, Visit visit) {
  if (!database) return false;
  Opened<AcDbDictionary> named;
  if (database->getNamedObjectsDictionary(named.out(), AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectId listId;
  if (named->getAt(L"ACAD_SCALELIST", listId) != Acad::eOk) return false;
  named.reset();
  Opened<AcDbDictionary> list;
  if (list.open(listId, AcDb::kForRead) != Acad::eOk) return false;
  for (const AcDbDictionaryIterator::Entry& entry : list->nwEntries()) {
    Opened<AcDbAnnotationScale> scale;
    if (scale.open(entry.id, AcDb::kForRead) == Acad::eOk && visit(scale.get())) return true;
  }
  return false;
}

void MakeScaleCurrent(AcDbDatabase* database, const CString& name) { database->nwSetHeaderText(L"CANNOSCALE", 1, name.str()); }

}  // namespace

CString AngleDirectionName(int value) { return TextAt({L"Counterclockwise", L"Clockwise"}, 0, value); }

CString AngularUnitsName(int value) {
  return TextAt({L"Decimal deegres", L"Degrees/minutes/seconds", L"Gradians", L"Radians", L"Surveyor's units"}, 0, value);
}

CString AngularPrecisionText(int value) { return PrecisionText(value); }

CString LinearUnitsName(int value) {
  return TextAt({L"Scientific", L"Decimal", L"Engineering", L"Architectural", L"Fractional"}, 1, value);
}

CString LinearPrecisionText(int value) { return PrecisionText(value); }

CString MeasurementName(int value) { return TextAt({L"Imperial", L"Metric"}, 0, value); }

CString UnitModeName(int value) {
  return TextAt({L"\u201creport\u201d format using spaces as delimiters", L"\u201cinput\u201d format without including spaces"},
                0, value);
}

CString InsertionUnitName(int value) {
  return TextAt({L"unitless", L"inch", L"feet", L"mile", L"millimeter", L"centimeter", L"meter", L"kilometer",
                 L"microinch", L"mil", L"yard", L"Angstrom", L"nanometer", L"micron", L"decimeter", L"dekameter",
                 L"hectometer", L"gigameter", L"astronomical_unit", L"light_year", L"parsec"},
                0, value);
}

double RadiansToDegrees(double radians) { return radians * 360 / 6.283185307179586; }

double AcadGfxGetBlockRecordUnitScale(AcDbDatabase* database, const AcDbBlockTableRecord* block) {
  try {
    AcDbDatabase* target = acadgfx::DatabaseOrWorking(database);
    if (!target || !block) return 1.0;
    const int blockUnits = block->blockInsertUnits();
    const int drawingUnits = target->insunits();
    if (blockUnits <= 0 || drawingUnits <= 0 || blockUnits >= kUnitCount || drawingUnits >= kUnitCount) return 1.0;
    return kUnitMetres[blockUnits] / kUnitMetres[drawingUnits];
  } catch (...) {
    return 1.0;
  }
}

double AcadGfxGetBlockUnitScale(AcDbDatabase* database, CString blockName) {
  try {
    Opened<AcDbBlockTableRecord> block(AcadGfxOpenBlockRecord(acadgfx::DatabaseOrWorking(database), blockName));
    return block ? AcadGfxGetBlockRecordUnitScale(database, block.get()) : 1.0;
  } catch (...) {
    return 1.0;
  }
}

double AcadGfxGetBlockReferenceUnitScale(AcDbDatabase* database, const AcDbBlockReference* reference) {
  try {
    if (!reference) return 1.0;
    Opened<AcDbBlockTableRecord> block;
    if (block.open(reference->blockTableRecord(), AcDb::kForRead) != Acad::eOk) return 1.0;
    return AcadGfxGetBlockRecordUnitScale(database, block.get());
  } catch (...) {
    return 1.0;
  }
}

bool AcadGfxAddAnnotationScale(CString scaleName, double x, bool makeCurrent, AcDbDatabase* database) {
  try {
    if (!(x > 0) || !database) return false;
    AcDbObjectContextManager manager(database);
    AcDbObjectContextCollection* collection = manager.contextCollection(ACDB_ANNOTATIONSCALES_COLLECTION);
    if (!collection) return false;
    const auto [paperIsOne, units] = ComparableScale(x);
    AcDbAnnotationScale scale;
    if (scale.setName(scaleName.GetString()) != Acad::eOk || scale.setPaperUnits(paperIsOne ? units : 1.0) != Acad::eOk ||
        scale.setDrawingUnits(paperIsOne ? 1.0 : units) != Acad::eOk)
      return false;
    AcDbObjectId added;
    if (collection->addContext(&scale, added) != Acad::eOk) return false;
    return !makeCurrent || collection->setCurrentContext(added) == Acad::eOk;
  } catch (...) {
    return false;
  }
}

bool AcadGfxAddAnnotationScaleToWorkingDatabase(CString scaleName, double x, bool makeCurrent) {
  return AcadGfxAddAnnotationScale(scaleName, x, makeCurrent, acdbHostApplicationServices()->workingDatabase());
}

CString AcadGfxFindAnnotationScale(double x, bool makeCurrent, AcDbDatabase* database) {
  try {
    if (!(x > 0) || !database) return CString();
    const std::pair<bool, double> wanted = ComparableScale(x);
    CString found;
    FindScale(database, [&](AcDbAnnotationScale* scale) {
      const double factor = scale->scale();
      if (!(factor > 0) || ComparableScale(factor) != wanted) return false;
      found = scale->name();
      return !found.IsEmpty();
    });
    if (makeCurrent && !found.IsEmpty()) MakeScaleCurrent(database, found);
    return found;
  } catch (...) {
    return CString();
  }
}

CString AcadGfxFindAnnotationScaleInWorkingDatabase(double x, bool makeCurrent) {
  return AcadGfxFindAnnotationScale(x, makeCurrent, acdbHostApplicationServices()->workingDatabase());
}

std::vector<AnnotationScaleEntry> AcadGfxListAnnotationScales(AcDbDatabase* database) {
  std::vector<AnnotationScaleEntry> scales;
  try {
    FindScale(database, [&](AcDbAnnotationScale* scale) {
      scales.push_back({CString(scale->name().c_str()), scale->scale()});
      return false;
    });
  } catch (...) {
    scales.clear();
  }
  return scales;
}

bool AcadGfxSetAnnotationScaleByName(CString scaleName) {
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database) return false;
    const acadgfx::DocumentLock lock(database);
    if (!lock.granted()) return false;
    CString found;
    FindScale(database, [&](AcDbAnnotationScale* scale) {
      if (scaleName.CompareNoCase(scale->name().c_str()) != 0) return false;
      found = scale->name();
      return true;
    });
    if (found.IsEmpty()) return false;
    MakeScaleCurrent(database, found);
    return true;
  } catch (...) {
    return false;
  }
}

CString NormalizeVersionText(CString versionText) {
  std::vector<CString> pieces;
  SplitAtSeparator(versionText, L".", pieces);
  CString joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const CString& piece = pieces[i];
    if (piece.GetLength() >= 2)
      joined += piece;
    else if (i == 1)
      joined += piece + L"0";
    else
      joined += CString(L"0") + piece;
  }
  return joined;
}
