// The picture blocks of dimensions the host and drafting draw, as CAD programs store them with each
// dimension: an anonymous block "*D<n>" of lines, arrowheads and text, so that readers that
// only draw blocks (and audits that require one) see the dimension.
#pragma once

#include <string>

#include "platform/cad/dbmain.h"

namespace nw::cad {

// A linear dimension's block: the dimension line from a to b, extension lines from the origins
// toward it (DIMEXO short of the origins, DIMEXE past the line), filled arrowheads DIMASZ long
// at both ends, and the text DIMTXT high, DIMGAP above the middle of the line; sizes times
// DIMSCALE of the style. The new block's id, or null when the block table cannot be written.
AcDbObjectId makeLinearDimensionBlock(AcDbDatabase& db, AcDbObjectId style, const AcGePoint3d& origin1,
                                      const AcGePoint3d& origin2, const AcGePoint3d& a, const AcGePoint3d& b,
                                      const std::wstring& text);

// An angular dimension's block: the arc about the vertex through arcPoint between the rays
// toward ray1 and ray2 (the sweep holding arcPoint), extension lines from rays that end inside
// the arc, arrowheads at both arc ends and the text outside the arc's middle.
AcDbObjectId makeAngularDimensionBlock(AcDbDatabase& db, AcDbObjectId style, const AcGePoint3d& vertex,
                                       const AcGePoint3d& ray1, const AcGePoint3d& ray2, const AcGePoint3d& arcPoint,
                                       const std::wstring& text);

// An arc-length dimension's block: the dimension arc about the centre through arcPoint between
// the directions of the two arc points (the sweep holding arcPoint), extension lines from the
// arc points to it, arrowheads at both ends and the text outside the arc's middle, with the
// arc symbol before it (symbolType 0), above it (1) or none (2).
AcDbObjectId makeArcLengthDimensionBlock(AcDbDatabase& db, AcDbObjectId style, const AcGePoint3d& center,
                                         const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                                         const AcGePoint3d& arcPoint, int symbolType, const std::wstring& text);

// A radius (from the centre) or diameter (from the far chord point, arrowheads at both ends)
// dimension's block: the line to the chord point, its arrowhead there, and the text beyond.
AcDbObjectId makeRadialDimensionBlock(AcDbDatabase& db, AcDbObjectId style, const AcGePoint3d& from,
                                      const AcGePoint3d& chord, bool diametric, const std::wstring& text);

// An ordinate dimension's block: the leader from near the feature to its end and the text past it.
AcDbObjectId makeOrdinateDimensionBlock(AcDbDatabase& db, AcDbObjectId style, const AcGePoint3d& feature,
                                        const AcGePoint3d& leaderEnd, const std::wstring& text);

}  // namespace nw::cad
