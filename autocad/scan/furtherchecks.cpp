/*
 * Fills three sections of a drawing's FileReportResult: open polylines on configured layers,
 * system variables compared with a check list, and block statistics. Each entry point empties its
 * own section before filling it, so the checks do not depend on one another's order and a repeated
 * run leaves no old entries. Standard exceptions raised while a drawing is being examined are
 * absorbed here, so one failing check does not stop the rest of the report.
 */
#include "autocad/scan/furtherchecks.h"

#include <cmath>
#include <exception>
#include <map>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/namepatterns.h"
#include "autocad/scan/blockstats.h"
#include "autocad/scan/comparebyoperation.h"
#include "autocad/scan/readopened.h"
#include "autocad/scan/reportchecksettings.h"
#include "autocad/scan/sysvarchecklist.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"

namespace {

// The blanks around each name go: a list written "WALLS, DOORS" names DOORS.
std::vector<CString> UpperCasedNames(const CString& list) {
  std::vector<CString> names;
  SplitString(list, L",", names);
  // Contains compares exactly, so names are upper-cased here and the entity's layer name is
  // upper-cased before the lookup.
  for (CString& name : names) name.Trim().MakeUpper();
  return names;
}

bool Contains(const std::vector<CString>& names, const CString& name) {
  for (const CString& candidate : names)
    if (candidate == name) return true;
  return false;
}

std::map<AcDbObjectId, CString> LayerNamesById(AcDbDatabase* database) {
  std::map<AcDbObjectId, CString> names;
  AcDbLayerTable* table = nullptr;
  // An unreadable table gives an empty map; CollectOpenPolylines then falls back to each entity's
  // own layer name.
  if (database->getLayerTable(table, AcDb::kForRead) != Acad::eOk || !table) return names;
  for (AcDbObjectId id : table->nwRecordIds()) {
    ReadOpened<AcDbLayerTableRecord> layer(id);
    std::wstring name;
    if (layer.get() && layer.get()->getName(name) == Acad::eOk) names[id] = CString(name);
  }
  table->close();
  return names;
}

// The spaces the layout scan checks: the model space, then the paper layouts. A drawing read
// without layouts (R12) still has its model space walked.
std::vector<std::pair<CString, AcDbObjectId>> CheckedSpaces(AcDbDatabase* database) {
  std::vector<std::pair<CString, AcDbObjectId>> spaces{{L"Model", AcadGfxGetModelSpaceId(database)}};
  std::vector<AcDbObjectId> layoutIds, blockIds;
  std::vector<CString> names;
  AcadGfxGetPaperLayoutLists(database, layoutIds, names, blockIds);
  // Names and block ids are paired by index, so the loop stops at the shorter list.
  for (std::size_t i = 0; i < blockIds.size() && i < names.size(); ++i) spaces.emplace_back(names[i], blockIds[i]);
  return spaces;
}

void CollectOpenPolylines(AcDbDatabase* database, const std::vector<CString>& layers, FileReportResult& result) {
  const std::map<AcDbObjectId, CString> layerNames = LayerNamesById(database);
  for (const auto& [layoutName, blockId] : CheckedSpaces(database)) {
    ReadOpened<AcDbBlockTableRecord> block(blockId);
    if (!block.get()) continue;
    for (AcDbObjectId id : block.get()->nwEntityIds()) {
      ReadOpened<AcDbEntity> entity(id);
      if (!entity.get()) continue;
      // A layer the table lacks (a DXF needs no entry for it) is the entity's own layer name.
      const auto layer = layerNames.find(entity.get()->layerId());
      CString layerName = layer != layerNames.end() ? layer->second : CString(entity.get()->layer().c_str());
      layerName.MakeUpper();
      bool isPolyline = false;
      // The order matters: IsPolylineClosed sets isPolyline, which is read only afterwards. A line
      // or a circle returns false from it, just as an open polyline does, and only the flag keeps
      // it out of the result.
      if (!Contains(layers, layerName) || IsPolylineClosed(entity.get(), isPolyline) || !isPolyline) continue;
      result.openPolylines[AcadGfxGetHandleText(entity.get())] = OpenPolylineEntry{layerName, layoutName};
    }
  }
}

// Counts a polyline as closed when its flag is set or when its ends nearly meet, measured against
// the last segment. For (0,0), (10,0), (10,10), (0,0.005) the last segment is about 14.14 long, so
// the limit is about 0.014 and the gap of 0.005 passes; a gap of 0.02 would not. With two vertices
// the gap equals the segment itself, so only the flag can close it.
bool IsLightweightPolylineClosed(const AcDbPolyline& polyline) {
  if (polyline.isClosed()) return true;
  const unsigned int count = polyline.numVerts();
  if (count < 2) return false;
  AcGePoint3d first, secondLast, last;
  if (polyline.getPointAt(0, first) != Acad::eOk || polyline.getPointAt(count - 2, secondLast) != Acad::eOk ||
      polyline.getPointAt(count - 1, last) != Acad::eOk)
    return false;
  return last.distanceTo(first) < secondLast.distanceTo(last) / 1000.0;
}

// A whole-text number of the check's type, or a failure.
bool ParseCheckNumber(const CString& text, bool integer, double& value) {
  if (integer) {
    int number = 0;
    if (!ParseInt(text, &number)) return false;
    // An int fits a double exactly, so both types can share one comparison. On failure value keeps
    // what the caller put there.
    value = number;
    return true;
  }
  const std::optional<double> number = nw::parseDouble(std::wstring_view(text));
  if (number) value = *number;
  return number.has_value();
}

}  // namespace

void CheckOpenPolylines(FileReportResult& result, AcDbDatabase* database) {
  // Emptied before the setting is tested, so a switched-off check leaves no entries from an
  // earlier run.
  result.openPolylines.clear();
  const CString configured = GetReportCheckSettings().openPolylineLayers;
  if (configured.IsEmpty() || !database) return;
  try {
    CollectOpenPolylines(database, UpperCasedNames(configured), result);
  } catch (const std::exception&) {
    // The check ends quietly; the entries found so far stay.
  }
}

// The near-meeting test applies to AcDbPolyline alone; the 2d and 3d kinds go by their own flag.
bool IsPolylineClosed(const AcDbEntity* entity, bool& isPolyline) {
  isPolyline = false;
  try {
    if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) {
      isPolyline = true;
      return IsLightweightPolylineClosed(*polyline);
    }
    if (const AcDb2dPolyline* polyline = AcDb2dPolyline::cast(entity)) {
      isPolyline = true;
      return polyline->isClosed();
    }
    if (const AcDb3dPolyline* polyline = AcDb3dPolyline::cast(entity)) {
      isPolyline = true;
      return polyline->isClosed();
    }
  } catch (const std::exception&) {
    // isPolyline may already be true here: a polyline whose geometry query throws is then reported
    // as open.
    return false;
  }
  return false;
}

bool ReadSysVarCheckList(const CString& path, std::vector<AcadCheckRecord>& checks) {
  checks.clear();
  if (!ReadCheckListFile(path, checks)) {
    // Drops records read before the failure, so a partly read list is not evaluated.
    checks.clear();
    return false;
  }
  // The type is later compared as a whole text, so "int " with a trailing blank would match no
  // known type.
  for (AcadCheckRecord& check : checks) {
    check.variableName.Trim();
    check.variableType.Trim();
    check.compareOperation.Trim();
    check.compareTo.Trim();
    check.importance.Trim();
  }
  return true;
}

// Expects the type, criteria and compare-to value to be filled in already. The outcome starts as
// failed, and each early return leaves it so; an empty value is taken to mean that the variable
// does not exist.
void EvaluateSysVarCheck(const CString& value, SysVarCheckResult& check) {
  check.sysVarValue = value;
  check.checkResult = false;
  check.errorMessage.Empty();
  if (value.CompareNoCase(L"Not supported type") == 0) {
    check.sysVarValue.Empty();
    check.errorMessage = L"Not supported type of system variable";
    return;
  }
  if (value.IsEmpty()) {
    check.errorMessage = L"Invalid system variable name";
    return;
  }
  if (check.variableType.CompareNoCase(L"string") == 0) {
    // The compare-to value is the pattern list and the variable's value is the text tested against
    // it; compareCriteria plays no part for strings.
    check.checkResult = AcadGfxMatchNamePatterns(check.compareToValue, value, false);
    return;
  }
  const bool integer = check.variableType.CompareNoCase(L"int") == 0;
  // A type other than string, int or real ends as failed with no message.
  if (!integer && check.variableType.CompareNoCase(L"real") != 0) return;
  const CString typeName = integer ? L"int" : L"double";
  double actual = 0, compareTo = 0;
  if (!ParseCheckNumber(value, integer, actual)) check.errorMessage = L"Invalid variable type(" + typeName + L")";
  // Appended rather than assigned, so both complaints show when both sides are bad. A real check
  // of "2.5" against "abc" gives only the text Invalid "compareto" type(double).
  if (!ParseCheckNumber(check.compareToValue, integer, compareTo))
    check.errorMessage += L"Invalid \"compareto\" type(" + typeName + L")";
  if (check.errorMessage.IsEmpty()) check.checkResult = CompareByOperation(actual, compareTo, check.compareCriteria);
}

bool RunSysVarChecks(FileReportResult& result, AcDbDatabase* database, const CString& checkListPath) {
  std::vector<AcadCheckRecord> checks;
  // A failed read leaves checks empty, so the section ends up empty and false is returned. True
  // means that the list was read, not that the checks passed.
  const bool read = ReadSysVarCheckList(checkListPath, checks);
  result.sysVarChecks.clear();
  for (const AcadCheckRecord& record : checks) {
    try {
      SysVarCheckResult check;
      check.variableName = record.variableName;
      check.variableType = record.variableType;
      check.compareCriteria = record.compareOperation;
      check.compareToValue = record.compareTo;
      check.importance = record.importance;
      EvaluateSysVarCheck(AcadGfxGetSysVarText(database, record.variableName), check);
      result.sysVarChecks.push_back(check);
    } catch (const std::exception&) {
      // This check is skipped; the others go on.
    }
  }
  return read;
}

void RunBlockStatistics(FileReportResult& result, AcDbDatabase* database) {
  result.blockInfo.clear();
  try {
    // Records are stored by block name, so a later record with the same name replaces the earlier
    // one.
    for (const BlockStatRecord& record : CollectBlockStatistics(database)) result.blockInfo[record.name] = record;
  } catch (const std::exception&) {
    // The statistics end quietly; the records stored so far stay.
  }
}
