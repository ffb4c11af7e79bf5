// The host's annotation commands beyond DIMLINEAR and DIMALIGNED (edhostcmds.h):
//   DIMANGULAR: an arc, a circle (then its two angle ends), two lines, or Enter and three
//     points (vertex, two ends); then the arc location, with Text/Mtext and Angle.
//   DIMRADIUS, DIMDIAMETER: an arc or circle, then the dimension line location; the chord point
//     lies on the circle toward the location.
//   DIMORDINATE: the feature, then the leader end (Xdatum/Ydatum force the kind, else the
//     leader's larger move decides as AutoCAD does: up or down gives an X datum), measured
//     from the world origin.
//   QDIM: the geometry's points (line and arc ends, polyline vertices, circle centres), then
//     the dimension line position: Continuous (the default) or Baseline rotated dimensions
//     between the sorted distinct coordinates, horizontal when the position lies more above or
//     below the points than beside them. Its other options fail naming the option.
//   MLEADER: the arrowhead point (its options fail naming the option), the landing point, then
//     multiline text lines until an empty one; the multileader style CMLEADERSTYLE names, else
//     "Standard" (made with its defaults when the drawing has none).
// Each dimension gets its picture block, as DIMLINEAR's do. Main thread only.
#pragma once

namespace nw::ed {

void dimAngularCommand();
void dimRadiusCommand();
void dimDiameterCommand();
void dimOrdinateCommand();
void qdimCommand();
void mleaderCommand();

}  // namespace nw::ed
