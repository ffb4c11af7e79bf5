#include "autocad/conform/sampledimensions.h"

#include <cmath>
#include <string>

#include "platform/cad/acutads.h"
#include "platform/cad/dbdimblock.h"
#include "platform/cad/dbsymtb.h"

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

// What the picture block shows: the text itself, or the measurement in the style's decimals.
std::wstring ShownText(AcDbObjectId style, const wchar_t* text, double measurement, bool angle) {
  if (text && std::wstring(text) != kMeasuredText) return text;
  int decimals = 4;
  if (AcDbDimStyleTableRecord* record = nullptr; acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
    decimals = record->dimInt(angle ? L"DIMADEC" : L"DIMDEC");
    record->close();
  }
  ACHAR shown[64] = {};
  acdbRToS(angle ? measurement * kRadiansToDegrees : measurement, 2, decimals < 0 ? 0 : decimals, shown, 64);
  return angle ? std::wstring(shown) + L"\u00b0" : std::wstring(shown);
}

// Gives the dimension its style, text, measurement and picture block; null without a block.
std::unique_ptr<AcDbDimension> Finish(std::unique_ptr<AcDbDimension> dimension, AcDbObjectId style, const wchar_t* text,
                                      double measurement, AcDbObjectId block) {
  if (block.isNull()) return nullptr;
  dimension->setDimensionStyle(style);
  if (text) dimension->setDimensionText(text);
  dimension->nwSetMeasurement(measurement);
  if (dimension->nwSetDimensionBlock(block) != Acad::eOk) return nullptr;
  return dimension;
}

template <class Linear>
std::unique_ptr<AcDbDimension> LinearDimension(AcDbDatabase& database, const AcGePoint3d& origin1,
                                               const AcGePoint3d& origin2, const AcGePoint3d& dimLinePoint,
                                               const AcGeVector3d& along, const wchar_t* text) {
  const AcGePoint3d a = dimLinePoint + along * (origin1 - dimLinePoint).dotProduct(along);
  const AcGePoint3d b = dimLinePoint + along * (origin2 - dimLinePoint).dotProduct(along);
  const double measurement = (b - a).length();
  const AcDbObjectId style = database.dimstyle();
  auto dimension = std::make_unique<Linear>();
  dimension->setXLine1Point(origin1);
  dimension->setXLine2Point(origin2);
  dimension->setDimLinePoint(b);
  dimension->setTextPosition(a + (b - a) * 0.5);
  const AcDbObjectId block = nw::cad::makeLinearDimensionBlock(database, style, origin1, origin2, a, b,
                                                               ShownText(style, text, measurement, false));
  return Finish(std::move(dimension), style, text, measurement, block);
}

}  // namespace

std::unique_ptr<AcDbDimension> MakeSampleRotatedDimension(AcDbDatabase& database, const AcGePoint3d& origin1,
                                                          const AcGePoint3d& origin2, const AcGePoint3d& dimLinePoint,
                                                          double rotation, const wchar_t* text) {
  auto dimension = LinearDimension<AcDbRotatedDimension>(database, origin1, origin2, dimLinePoint,
                                                         AcGeVector3d(std::cos(rotation), std::sin(rotation), 0), text);
  if (dimension) dimension->setRotation(rotation);
  return dimension;
}

std::unique_ptr<AcDbDimension> MakeSampleAlignedDimension(AcDbDatabase& database, const AcGePoint3d& origin1,
                                                          const AcGePoint3d& origin2, const AcGePoint3d& dimLinePoint,
                                                          const wchar_t* text) {
  const AcGeVector3d offset = origin2 - origin1;
  const double length = offset.length();
  const AcGeVector3d along = length > 1e-12 ? offset * (1.0 / length) : AcGeVector3d(1, 0, 0);
  return LinearDimension<AcDbAlignedDimension>(database, origin1, origin2, dimLinePoint, along, text);
}

std::unique_ptr<AcDbDimension> MakeSampleAngularDimension(AcDbDatabase& database, const AcGePoint3d& center,
                                                          const AcGePoint3d& point1, const AcGePoint3d& point2,
                                                          const AcGePoint3d& arcPoint, const wchar_t* text) {
  const AcDbObjectId style = database.dimstyle();
  auto dimension = std::make_unique<AcDb3PointAngularDimension>(center, point1, point2, arcPoint);
  const double measurement = dimension->measurement();
  const AcDbObjectId block = nw::cad::makeAngularDimensionBlock(database, style, center, point1, point2, arcPoint,
                                                                ShownText(style, text, measurement, true));
  return Finish(std::move(dimension), style, text, measurement, block);
}

std::unique_ptr<AcDbDimension> MakeSampleArcLengthDimension(AcDbDatabase& database, const AcGePoint3d& center,
                                                            const AcGePoint3d& point1, const AcGePoint3d& point2,
                                                            const AcGePoint3d& arcPoint, const wchar_t* text) {
  const AcDbObjectId style = database.dimstyle();
  auto dimension = std::make_unique<AcDbArcDimension>(center, point1, point2, arcPoint);
  int symbol = 0;
  if (AcDbDimStyleTableRecord* record = nullptr; acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
    symbol = record->dimInt(L"DIMARCSYM");
    record->close();
  }
  const double measurement = dimension->measurement();
  const AcDbObjectId block = nw::cad::makeArcLengthDimensionBlock(database, style, center, point1, point2, arcPoint,
                                                                  symbol, ShownText(style, text, measurement, false));
  return Finish(std::move(dimension), style, text, measurement, block);
}

std::unique_ptr<AcDbDimension> MakeSampleRadialDimension(AcDbDatabase& database, const AcGePoint3d& center,
                                                         const AcGePoint3d& chordPoint, double leaderLength,
                                                         const wchar_t* text) {
  const AcDbObjectId style = database.dimstyle();
  auto dimension = std::make_unique<AcDbRadialDimension>(center, chordPoint, leaderLength);
  const double measurement = dimension->measurement();
  const AcDbObjectId block = nw::cad::makeRadialDimensionBlock(database, style, center, chordPoint, false,
                                                               ShownText(style, text, measurement, false));
  return Finish(std::move(dimension), style, text, measurement, block);
}

std::unique_ptr<AcDbDimension> MakeSampleDiametricDimension(AcDbDatabase& database, const AcGePoint3d& chordPoint,
                                                            const AcGePoint3d& farChordPoint, double leaderLength,
                                                            const wchar_t* text) {
  const AcDbObjectId style = database.dimstyle();
  auto dimension = std::make_unique<AcDbDiametricDimension>(chordPoint, farChordPoint, leaderLength);
  const double measurement = dimension->measurement();
  const AcDbObjectId block = nw::cad::makeRadialDimensionBlock(database, style, farChordPoint, chordPoint, true,
                                                               ShownText(style, text, measurement, false));
  return Finish(std::move(dimension), style, text, measurement, block);
}

std::unique_ptr<AcDbDimension> MakeSampleOrdinateDimension(AcDbDatabase& database, bool useXAxis,
                                                           const AcGePoint3d& definingPoint,
                                                           const AcGePoint3d& leaderEndPoint, const wchar_t* text) {
  const AcDbObjectId style = database.dimstyle();
  auto dimension = std::make_unique<AcDbOrdinateDimension>(useXAxis, definingPoint, leaderEndPoint);
  const double measurement = dimension->measurement();
  const AcDbObjectId block = nw::cad::makeOrdinateDimensionBlock(database, style, definingPoint, leaderEndPoint,
                                                                 ShownText(style, text, measurement, false));
  return Finish(std::move(dimension), style, text, measurement, block);
}
