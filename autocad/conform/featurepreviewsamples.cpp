/*
 * Turns a feature's drafting command into sample geometry in a drawing's model space.
 * SampleCommand extracts the command text, FindRow picks the first row of kRows with a key in it,
 * and that row's function returns elements that belong to no drawing yet.
 * BuildFeatureSampleGeometry then appends and closes them, returning the first one's id as the
 * main element and the others as extras. Dimension and leader samples are laid out in the units t
 * and w, taken from the feature's checked sizes, so they grow with the text or arrow.
 */
#include "autocad/conform/featurepreviewsamples.h"

#include <functional>
#include <memory>
#include <utility>

#include "autocad/conform/sampledimensions.h"
#include "autocad/symbology/stylelookups.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/feature.h"

namespace {

using Entities = std::vector<std::unique_ptr<AcDbEntity>>;

constexpr double kTwoPi = 6.283185307179586;

// The sample's inputs: the command text and the feature's sizes.
struct SampleInput {
  // Both references must outlive the struct, which is built and used up within one call of
  // BuildFeatureSampleGeometry.
  AcDbDatabase& database;
  const Feature& feature;
  CString command;
  // Read only by Lines, where true leaves out the squares.
  bool marker;

  const FeatureSymbology& symbology() const { return feature.Symbology; }
  bool checks(int slot) const { return symbology().Check(slot) != 0; }
  // The dimension size unit t.
  double dimensionUnit() const {
    if (!checks(bCheckDimTextHeight)) return database.dimtxt();
    // The divisor ties the geometry to the text size. A checked height of 6 gives t = 2 for a
    // linear dimension, and a height of 7 gives t = 1 for an aligned one. Without the check, t is
    // the drawing's dimtxt, undivided.
    return symbology().rec.elm.dim.data.text.dHeight / (command.Find(L"_dimaligned") >= 0 ? 7.0 : 3.0);
  }
  // The main dimension's text: "3", or the checked text height.
  CString dimensionText() const {
    if (!checks(bCheckDimTextHeight)) return L"3";
    CString text;
    text.Format(L"%.1f", symbology().rec.elm.dim.data.text.dHeight);
    return text;
  }
  // The leader size unit w.
  double leaderUnit() const { return checks(bCheckLeaderArrowSize) ? symbology().rec.elm.leader.dArrowSize : 1.0; }
};

CString SampleCommand(const Feature& feature) {
  CString command = TextOf(feature.Symbology.cDraftCommandA);
  // Only the text after the first semicolon counts: "abc;_LINE" becomes "_line". A text without a
  // semicolon is used whole.
  if (const int separator = command.Find(L';'); separator >= 0) command = command.Mid(separator + 1);
  // The keys in kRows are lower case and Find respects case, so the command must be lowered before
  // the search.
  command.MakeLower();
  return command;
}

// The elements that were made, main first; one that could not be made (null) is left out.
template <class... Made>
Entities All(Made... made) {
  // Filled by a fold over the comma operator, which keeps the argument order. An initializer list
  // would not do, since it copies its elements and a unique_ptr can only be moved.
  Entities entities;
  (..., (made ? entities.push_back(std::move(made)) : void()));
  return entities;
}

std::unique_ptr<AcDbEntity> Polyline(std::initializer_list<AcGePoint2d> vertices, bool closed) {
  auto polyline = std::make_unique<AcDbPolyline>();
  unsigned int index = 0;
  // The bulge of 0 makes each segment straight.
  for (const AcGePoint2d& vertex : vertices) polyline->addVertexAt(index++, vertex, 0.0, -1.0, -1.0);
  polyline->setClosed(closed);
  return polyline;
}

// A filled 4 x 4 square centred on (x, y).
std::unique_ptr<AcDbEntity> Square(double x, double y) {
  // AcDbSolid takes its corners in zigzag order: lower left, lower right, upper left, upper right.
  // Going round the square instead would give a bow tie.
  return std::make_unique<AcDbSolid>(AcGePoint3d(x - 2, y - 2, 0), AcGePoint3d(x + 2, y - 2, 0),
                                     AcGePoint3d(x - 2, y + 2, 0), AcGePoint3d(x + 2, y + 2, 0));
}

// A plain function pointer, so the lambdas passed in must not capture anything. A failed creation
// gives null, which All leaves out.
std::unique_ptr<AcDbEntity> Solid(Acad::ErrorStatus (*create)(AcDb3dSolid&)) {
  auto solid = std::make_unique<AcDb3dSolid>();
  if (create(*solid) != Acad::eOk) return nullptr;
  return solid;
}

Entities Lines(const SampleInput& in) {
  // A diagonal from (0, 0) to (30, 30). Unless `marker` is set, filled squares sit on both ends,
  // and a "_pline" command gets a third one at the midpoint (15, 15).
  Entities entities = All(Polyline({{0, 0}, {30, 30}}, false));
  if (in.marker) return entities;
  entities.push_back(Square(0, 0));
  entities.push_back(Square(30, 30));
  if (in.command.Find(L"_pline") >= 0) entities.push_back(Square(15, 15));
  return entities;
}

Entities Mline(const SampleInput& in) {
  auto mline = std::make_unique<AcDbMline>();
  mline->setNormal(AcGeVector3d(0, 0, 1));
  // With a null id the multiline keeps the style it was constructed with.
  if (const AcDbObjectId style = LastMlineStyleId(in.database); !style.isNull()) mline->setStyle(style);
  mline->appendSeg(AcGePoint3d(0, 0, 0));
  mline->appendSeg(AcGePoint3d(3, 3, 0));
  mline->setClosedMline(false);
  return All(std::move(mline));
}

Entities Text(const SampleInput& in) {
  auto text = std::make_unique<AcDbMText>();
  text->setLocation(AcGePoint3d(0, 0, 0));
  CString contents = L"A";
  if (in.checks(bCheckTextHeight)) {
    CString height;
    height.Format(L"%.1f", in.symbology().rec.elm.text.dFontSizeY);
    // MText codes for a letter with a small raised number: \H0.7x scales the height, and \S with
    // nothing after the ^ stacks the value as a superscript. A height of 2.5 is shown as a raised
    // "2.5" beside the A.
    contents = L"\\A1;A{\\H0.7x;\\S<value>^;}";
    contents.Replace(L"<value>", height);
  }
  text->setContents(contents);
  return All(std::move(text));
}

Entities Linear(const SampleInput& in) {
  const double t = in.dimensionUnit();
  // With t = 2 the measured points lie at x = -10 and 10, and the dimension line runs at y = 6.
  return All(MakeSampleRotatedDimension(in.database, {-5 * t, 0, 0}, {5 * t, 0, 0}, {0, 3 * t, 0}, 0,
                                        in.dimensionText()));
}

Entities Continued(const SampleInput& in, const AcGePoint3d& from, const AcGePoint3d& to, const AcGePoint3d& line) {
  const double t = in.dimensionUnit();
  // The caller's dimension is the main element and carries the text; the second always spans 0 to
  // 5t at height 3t. Its text is one space because AutoCAD shows the measured value for an empty
  // text but nothing for a space.
  return All(MakeSampleRotatedDimension(in.database, from, to, line, 0, in.dimensionText()),
             MakeSampleRotatedDimension(in.database, {0, 0, 0}, {5 * t, 0, 0}, {2.5 * t, 3 * t, 0}, 0, L" "));
}

Entities Ordinate(const SampleInput& in) {
  // Without a checked height this sample uses three times dimtxt, so dimtxt 2.5 gives t = 7.5;
  // with one, the usual unit applies. Both dimensions start from the point (5t, 5t), and only the
  // second is given the text.
  const double t = in.checks(bCheckDimTextHeight) ? in.dimensionUnit() : 3 * in.database.dimtxt();
  return All(MakeSampleOrdinateDimension(in.database, true, {5 * t, 5 * t, 0}, {5 * t, 15 * t, 0}, nullptr),
             MakeSampleOrdinateDimension(in.database, false, {5 * t, 5 * t, 0}, {15 * t, 5 * t, 0},
                                         in.dimensionText()));
}

Entities Leader(const SampleInput& in) {
  const double w = in.leaderUnit();
  const int type = in.symbology().rec.elm.leader.iType;
  // Types 1 and 3 end one unit lower, so the last segment slopes instead of running level. With w
  // = 2 it goes from (6, 10) to (11.6, 8) rather than to (11.6, 10).
  const bool lowered = in.checks(bCheckLeaderType) && (type == 1 || type == 3);
  auto leader = std::make_unique<AcDbLeader>();
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(3 * w, 5 * w, 0));
  leader->appendVertex(AcGePoint3d(5.8 * w, (lowered ? 4 : 5) * w, 0));
  return All(std::move(leader));
}

Entities Hatch(const SampleInput&) {
  auto hatch = std::make_unique<AcDbHatch>();
  hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
  // The first corner is repeated to close the loop, and each of the five vertices has its own
  // bulge, 0 for a straight edge.
  hatch->appendLoop(AcDbHatch::kExternal, {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}, {0, 0, 0, 0, 0});
  // The circular edge of radius 1 around (5, 5), as two half-circle arcs.
  hatch->appendLoop(AcDbHatch::kDefault, {{4, 5}, {6, 5}}, {1, 1});
  // Evaluated after both loops are in place, since the fill is computed from them.
  hatch->evaluateHatch();
  return All(std::move(hatch), Polyline({{2, 2}, {8, 2}, {8, 8}, {2, 8}}, true),
             std::make_unique<AcDbCircle>(AcGePoint3d(5, 5, 0), AcGeVector3d(0, 0, 1), 1.0));
}

Entities MLeader(const SampleInput& in) {
  const double w = in.leaderUnit();
  const auto& values = in.symbology().rec.elm.mleader;
  const bool shortDogleg =
      in.checks(bCheckMleaderLeaderType) && (values.iLeaderType == 1 || values.iLeaderType == 3);
  auto mleader = std::make_unique<AcDbMLeader>();
  int first = 0;
  int second = 0;
  // addLeaderLine reports the index of the new line in `first`, which addLastVertex needs to
  // extend that same line.
  mleader->addLeaderLine(AcGePoint3d(0, 0, 0), first);
  mleader->addLastVertex(first, AcGePoint3d(3 * w, 5 * w, 0));
  // The long dogleg starts at x = 3w and reaches 5.8w, the same end as in Leader.
  mleader->setDoglegLength(shortDogleg ? w : 2.8 * w);
  mleader->addLeaderLine(AcGePoint3d(3 * w, 0, 0), second);
  CString contents = L"0.0";
  // The format pads to four characters, so a height of 2.5 becomes " 2.5".
  if (in.checks(bCheckMleaderTextHeight)) contents.Format(L"%4.1f", values.dTextHeight);
  AcDbMText text;
  text.setContents(contents);
  mleader->setMText(&text);
  return All(std::move(mleader));
}

struct SampleRow {
  std::initializer_list<const wchar_t*> keys;
  std::function<Entities(const SampleInput&)> make;
};

// The first matching row wins, so order matters for a command that holds several keys. The leading
// underscore keeps similar keys apart: "_mline" does not contain "_line", nor "_dimarc" "_arc".
const SampleRow kRows[] = {
    {{L"_pline", L"_line"}, Lines},
    {{L"_circle"},
     [](const SampleInput&) { return All(std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 50.0)); }},
    {{L"_spline"},
     [](const SampleInput&) {
       // These are fit points: with a tolerance of 0 the curve passes through all four.
       return All(std::make_unique<AcDbSpline>(
           std::vector<AcGePoint3d>{{0, 0, 0}, {30, 60, 0}, {60, 40, 0}, {90, 100, 0}}, 4, 0.0));
     }},
    {{L"_rectang"}, [](const SampleInput&) { return All(Polyline({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, true)); }},
    {{L"_polygon"},
     [](const SampleInput&) {
       // A regular pentagon with its corners about 50 from the origin and one of them at the top.
       return All(Polyline({{29.4, -40.5}, {47.6, 15.5}, {0, 50}, {-47.6, 15.5}, {-29.4, -40.5}}, true));
     }},
    {{L"_point"}, [](const SampleInput&) { return All(std::make_unique<AcDbPoint>(AcGePoint3d(0, 0, 0))); }},
    {{L"_ellipse"},
     [](const SampleInput&) {
       // The major axis vector has length 50 and the ratio 0.5 makes the minor one 25; the angles
       // 0 to kTwoPi close the ellipse.
       return All(std::make_unique<AcDbEllipse>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(50, 0, 0),
                                                0.5, 0.0, kTwoPi));
     }},
    {{L"_mline"}, Mline},
    {{L"_arc"}, [](const SampleInput&) { return All(std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 50.0, 1.57, 3.14)); }},
    {{L"_torus"}, [](const SampleInput&) { return All(Solid([](AcDb3dSolid& s) { return s.createTorus(50, 25); })); }},
    {{L"_wedge"},
     [](const SampleInput&) { return All(Solid([](AcDb3dSolid& s) { return s.createWedge(100, 100, 100); })); }},
    {{L"_sphere"}, [](const SampleInput&) { return All(Solid([](AcDb3dSolid& s) { return s.createSphere(50); })); }},
    {{L"_cylinder"},
     [](const SampleInput&) { return All(Solid([](AcDb3dSolid& s) { return s.createFrustum(100, 50, 50, 50); })); }},
    {{L"_cone"},
     [](const SampleInput&) { return All(Solid([](AcDb3dSolid& s) { return s.createFrustum(100, 50, 50, 0); })); }},
    {{L"_solid"},
     [](const SampleInput&) {
       // The third and fourth corners coincide, which makes the solid a triangle.
       return All(std::make_unique<AcDbSolid>(AcGePoint3d(-1, -1, 0), AcGePoint3d(1, -1, 0), AcGePoint3d(0, 0.5, 0),
                                              AcGePoint3d(0, 0.5, 0)));
     }},
    {{L"_mtext", L"_text"}, Text},
    {{L"_dimlinear", L"_qdim"}, Linear},
    {{L"_dimradius"},
     [](const SampleInput& in) {
       const double t = in.dimensionUnit();
       return All(MakeSampleRadialDimension(in.database, {0, 0, 0}, {10 * t, 0, 0}, -10 * t, in.dimensionText()));
     }},
    {{L"_dimdiameter"},
     [](const SampleInput& in) {
       const double t = in.dimensionUnit();
       return All(MakeSampleDiametricDimension(in.database, {-5 * t, 0, 0}, {5 * t, 0, 0}, -10 * t, in.dimensionText()));
     }},
    {{L"_dimaligned"},
     [](const SampleInput& in) {
       const double t = in.dimensionUnit();
       // 7.0711 is 10 divided by the square root of 2, so the diagonal measures 10t: 10 units for
       // a checked height of 7.
       return All(MakeSampleAlignedDimension(in.database, {0, 0, 0}, {7.0711 * t, -7.0711 * t, 0}, {5, 0, 0},
                                             in.dimensionText()));
     }},
    {{L"_dimangular"},
     [](const SampleInput& in) {
       const double t = in.dimensionUnit();
       // The point (7.0711t, 7.0711t) lies 10t from the origin like (10t, 0), so the two legs are
       // equally long and 45 degrees apart.
       return All(MakeSampleAngularDimension(in.database, {0, 0, 0}, {10 * t, 0, 0}, {7.0711 * t, 7.0711 * t, 0},
                                             {10 * t, 10 * t, 0}, in.dimensionText()));
     }},
    {{L"_dimarc"},
     [](const SampleInput& in) {
       const double t = in.dimensionUnit();
       return All(MakeSampleArcLengthDimension(in.database, {0, 0, 0}, {10 * t, 0, 0}, {0, 10 * t, 0},
                                               {12 * t, 12 * t, 0}, in.dimensionText()));
     }},
    {{L"_dimcontinue"},
     [](const SampleInput& in) {
       const double t = in.dimensionUnit();
       // Starts at 5t, where the second dimension made by Continued ends, and shares its height
       // 3t, so the two form a chain.
       return Continued(in, {5 * t, 0, 0}, {15 * t, 0, 0}, {10 * t, 3 * t, 0});
     }},
    {{L"_dimbaseline"},
     [](const SampleInput& in) {
       const double t = in.dimensionUnit();
       // Both dimensions start at 0 here; the main one lies at 5t, above the other at 3t.
       return Continued(in, {0, 0, 0}, {15 * t, 0, 0}, {7.5, 5 * t, 0});
     }},
    {{L"_dimordinate"}, Ordinate},
    {{L"_leader"}, Leader},
    {{L"_hatch"}, Hatch},
    {{L"_mleader"}, MLeader},
};

// A key may stand anywhere in the command. Null means that there is no sample for it, and
// BuildFeatureSampleGeometry then returns a null id.
const SampleRow* FindRow(const CString& command) {
  for (const SampleRow& row : kRows)
    for (const wchar_t* key : row.keys)
      if (command.Find(key) >= 0) return &row;
  return nullptr;
}

}  // namespace

AcDbObjectId BuildFeatureSampleGeometry(AcDbDatabase* database, const Feature& feature,
                                        std::vector<AcDbObjectId>* extras, bool marker) {
  if (database == nullptr) return AcDbObjectId::kNull;
  const SampleInput input{*database, feature, SampleCommand(feature), marker};
  const SampleRow* row = FindRow(input.command);
  if (row == nullptr) return AcDbObjectId::kNull;
  Entities entities = row->make(input);
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, database->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId main;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    AcDbObjectId id;
    // An element that cannot be appended still belongs to its unique_ptr and is freed with the
    // list.
    if (space->appendAcDbEntity(id, entities[i].get()) != Acad::eOk) continue;
    // Once appended, the element belongs to the database, so ownership is released and the object
    // closed, not deleted.
    entities[i].release()->close();
    // Only the first element can become the main one. If appending it fails, the result is null
    // even though later elements may have been added.
    if (i == 0)
      main = id;
    else if (extras != nullptr)
      extras->push_back(id);
  }
  space->close();
  return main;
}

int IsSolidDraftingCommand(const Feature& feature) {
  // Reads the same text that chose the sample, so view and geometry agree. "_solid", a flat filled
  // shape, is not in the list and gives 0.
  const CString command = SampleCommand(feature);
  for (const wchar_t* solid : {L"_sphere", L"_cylinder", L"_cone", L"_box", L"_wedge", L"_torus", L"_3dpolly"})
    if (command.Find(solid) >= 0) return 1;
  return 0;
}
