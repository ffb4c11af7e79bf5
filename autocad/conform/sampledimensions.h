// Dimensions for feature previews, each with the picture block a drawing keeps with a dimension
// (made in the scratch drawing the sample is for), so that every reader draws them.
//
// Each function gives a new dimension that belongs to no database, in the drawing's current
// dimension style, with the given text ("<>": the measurement; null: no text of its own); its
// picture block is added to `database` even when the caller later lets the dimension go. Null
// when the block cannot be made. Main thread only.
#pragma once

#include <memory>

#include "platform/cad/dbents.h"

// The text that shows a dimension's measurement.
inline constexpr const wchar_t* kMeasuredText = L"<>";

// Measures along `rotation` (radians) between the extension line origins.
std::unique_ptr<AcDbDimension> MakeSampleRotatedDimension(AcDbDatabase& database, const AcGePoint3d& origin1,
                                                          const AcGePoint3d& origin2, const AcGePoint3d& dimLinePoint,
                                                          double rotation, const wchar_t* text);
// Measures along the line through the origins.
std::unique_ptr<AcDbDimension> MakeSampleAlignedDimension(AcDbDatabase& database, const AcGePoint3d& origin1,
                                                          const AcGePoint3d& origin2, const AcGePoint3d& dimLinePoint,
                                                          const wchar_t* text);
std::unique_ptr<AcDbDimension> MakeSampleAngularDimension(AcDbDatabase& database, const AcGePoint3d& center,
                                                          const AcGePoint3d& point1, const AcGePoint3d& point2,
                                                          const AcGePoint3d& arcPoint, const wchar_t* text);
// Measures the length of the arc about `center` from point1 to point2 on the arc point's side.
std::unique_ptr<AcDbDimension> MakeSampleArcLengthDimension(AcDbDatabase& database, const AcGePoint3d& center,
                                                            const AcGePoint3d& point1, const AcGePoint3d& point2,
                                                            const AcGePoint3d& arcPoint, const wchar_t* text);
std::unique_ptr<AcDbDimension> MakeSampleRadialDimension(AcDbDatabase& database, const AcGePoint3d& center,
                                                         const AcGePoint3d& chordPoint, double leaderLength,
                                                         const wchar_t* text);
std::unique_ptr<AcDbDimension> MakeSampleDiametricDimension(AcDbDatabase& database, const AcGePoint3d& chordPoint,
                                                            const AcGePoint3d& farChordPoint, double leaderLength,
                                                            const wchar_t* text);
std::unique_ptr<AcDbDimension> MakeSampleOrdinateDimension(AcDbDatabase& database, bool useXAxis,
                                                           const AcGePoint3d& definingPoint,
                                                           const AcGePoint3d& leaderEndPoint, const wchar_t* text);
