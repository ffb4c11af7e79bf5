// The host's annotation commands beyond DIMLINEAR and DIMALIGNED (edhostcmds.h):
//   DIMANGULAR: an arc, a circle (then its two angle ends), two lines, or Enter and three
//     points (vertex, two ends); then the arc location, with Text/Mtext and Angle.
//   DIMARC: an arc or a polyline with arc segments, then the location of the dimension arc
//     (concentric, at the location's distance from the centre), with Text/Mtext, Angle and
//     Partial (two points whose directions bound the measured part). Of a polyline's arc
//     segments the one nearest the location is measured. The arc symbol follows DIMARCSYM.
//   DIMRADIUS, DIMDIAMETER: an arc or circle, then the dimension line location; the chord point
//     lies on the circle toward the location.
//   DIMORDINATE: the feature, then the leader end (Xdatum/Ydatum force the kind, else the
//     leader's larger move decides as AutoCAD does: up or down gives an X datum), measured
//     from the world origin.
//   QDIM: the geometry's points (line and arc ends, polyline vertices, circle centres) and its
//     arcs and circles, then the dimension line position, horizontal when the position lies
//     more above or below the points than beside them. Options choose the kind: Continuous
//     (the default) or Baseline rotated dimensions between the sorted distinct coordinates
//     (Baseline from the datum point when one was given, stepping out by DIMDLI); Staggered
//     symmetric pairs, the innermost on the position and each outer pair one DIMDLI further
//     out; Ordinate dimensions of each point from the datum (the world origin by default)
//     with leaders ending on the position's line; Radius or Diameter dimensions of each arc and
//     circle toward the position. datumPoint asks the datum; Edit removes the points picked
//     (the nearest one) or, after Add, adds them; seTtings takes its answer and changes nothing.
//   MLEADER: the arrowhead point, the landing point (with Maxpoints above 2, up to that many
//     points in all, Enter ending early), then multiline text lines until an empty one. "leader
//     Landing first" asks the landing, then the arrowhead; "Content first" the text box's two
//     corners, the text, then the arrowhead (the landing lies beside the box on the arrowhead's
//     side, the text as wide as the box). Options (also the answer to Enter): Leader type
//     (Straight, sPline, None), leader lAnding (Yes, No: no dogleg), Content type (Block with
//     its name, Mtext, None: an empty text), Maxpoints; First and Second angle are taken and do
//     not constrain. The multileader style is the one CMLEADERSTYLE names, else "Standard"
//     (made with its defaults when the drawing has none).
// Each dimension gets its picture block, as DIMLINEAR's do. Main thread only.
#pragma once

namespace nw::ed {

void dimAngularCommand();
void dimArcCommand();
void dimRadiusCommand();
void dimDiameterCommand();
void dimOrdinateCommand();
void qdimCommand();
void mleaderCommand();

}  // namespace nw::ed
