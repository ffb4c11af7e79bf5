// The sample elements of feature pictures, chosen by the drafting command and sized by the
// feature; the samples of every command saved as DXF pass ezdxf's audit.
#include "autocad/conform/featurepreviewsamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/feature.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

Feature WithCommand(const wchar_t* command) {
  Feature feature;
  SetText(feature.Symbology.cDraftCommandA, command);
  return feature;
}

std::vector<std::string> ClassesOf(AcDbObjectId main, const std::vector<AcDbObjectId>& extras) {
  std::vector<std::string> classes;
  std::vector<AcDbObjectId> ids = extras;
  if (!main.isNull()) ids.insert(ids.begin(), main);
  for (AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    classes.push_back(nw::toUtf8(std::wstring(entity->isA()->name())));
    entity->close();
  }
  return classes;
}

TEST(FeaturePreviewSamples, TheCommandChoosesTheSample) {
  struct Case {
    const wchar_t* command;
    bool marker;
    std::vector<std::string> classes;  // main first
  };
  const std::vector<Case> cases = {
      {L"_LINE", false, {"AcDbPolyline", "AcDbSolid", "AcDbSolid"}},
      {L"_pline", false, {"AcDbPolyline", "AcDbSolid", "AcDbSolid", "AcDbSolid"}},
      {L"_pline", true, {"AcDbPolyline"}},
      {L"_circle;_line", false, {"AcDbPolyline", "AcDbSolid", "AcDbSolid"}},
      {L"_line;_circle;_arc", false, {"AcDbCircle"}},
      {L"_spline", false, {"AcDbSpline"}},
      {L"_rectang", false, {"AcDbPolyline"}},
      {L"_point", false, {"AcDbPoint"}},
      {L"_ellipse", false, {"AcDbEllipse"}},
      {L"_mline", false, {"AcDbMline"}},
      {L"_arc", false, {"AcDbArc"}},
      {L"_torus", false, {"AcDb3dSolid"}},
      {L"_cone", false, {"AcDb3dSolid"}},
      {L"_solid", false, {"AcDbSolid"}},
      {L"_text", false, {"AcDbMText"}},
      {L"_qdim", false, {"AcDbRotatedDimension"}},
      {L"_dimradius", false, {"AcDbRadialDimension"}},
      {L"_dimdiameter", false, {"AcDbDiametricDimension"}},
      {L"_dimaligned", false, {"AcDbAlignedDimension"}},
      {L"_dimangular", false, {"AcDb3PointAngularDimension"}},
      {L"_dimarc", false, {"AcDbArcDimension"}},
      {L"_dimcontinue", false, {"AcDbRotatedDimension", "AcDbRotatedDimension"}},
      {L"_dimbaseline", false, {"AcDbRotatedDimension", "AcDbRotatedDimension"}},
      {L"_dimordinate", false, {"AcDbOrdinateDimension", "AcDbOrdinateDimension"}},
      {L"_leader", false, {"AcDbLeader"}},
      {L"_hatch", false, {"AcDbHatch", "AcDbPolyline", "AcDbCircle"}},
      {L"_mleader", false, {"AcDbMLeader"}},
      {L"_box", false, {}},
      {L"_3dpoly", false, {}},
      {L"", false, {}},
  };
  nwtest::TempDir dir;
  AcDbDatabase drawing(true, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(nw::toUtf8(c.command));
    std::vector<AcDbObjectId> extras;
    const AcDbObjectId main = BuildFeatureSampleGeometry(&drawing, WithCommand(c.command), &extras, c.marker);
    EXPECT_EQ(main.isNull(), c.classes.empty());
    EXPECT_EQ(ClassesOf(main, extras), c.classes);
  }
  const auto path = dir.path() / "samples.dxf";
  ASSERT_EQ(drawing.saveAs(path.wstring().c_str()), Acad::eOk);
  const nwtest::RunResult audit = nwtest::dxfAudit(path);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
}

TEST(FeaturePreviewSamples, TheFeatureSizesItsSample) {
  AcDbDatabase drawing(true, true);

  Feature text = WithCommand(L"_mtext");
  text.Symbology.Check(bCheckTextHeight) = 1;
  text.Symbology.rec.elm.text.dFontSizeY = 2.5;
  AcDbMText* mtext = nullptr;
  ASSERT_EQ(acdbOpenObject(mtext, BuildFeatureSampleGeometry(&drawing, text, nullptr, false), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(mtext->contents(), L"\\A1;A{\\H0.7x;\\S2.5^;}");
  mtext->close();

  Feature leader = WithCommand(L"_leader");
  leader.Symbology.Check(bCheckLeaderArrowSize) = 1;
  leader.Symbology.rec.elm.leader.dArrowSize = 2;
  leader.Symbology.Check(bCheckLeaderType) = 1;
  leader.Symbology.rec.elm.leader.iType = 3;
  AcDbLeader* drawn = nullptr;
  ASSERT_EQ(acdbOpenObject(drawn, BuildFeatureSampleGeometry(&drawing, leader, nullptr, false), AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(drawn->numVertices(), 3);
  EXPECT_NEAR(drawn->vertexAt(2).x, 11.6, 1e-9);
  EXPECT_NEAR(drawn->vertexAt(2).y, 8.0, 1e-9) << "leader types 1 and 3 lower the last vertex";
  drawn->close();

  Feature dimension = WithCommand(L"_dimlinear");
  dimension.Symbology.Check(bCheckDimTextHeight) = 1;
  dimension.Symbology.rec.elm.dim.data.text.dHeight = 6;
  AcDbRotatedDimension* linear = nullptr;
  ASSERT_EQ(acdbOpenObject(linear, BuildFeatureSampleGeometry(&drawing, dimension, nullptr, false), AcDb::kForRead),
            Acad::eOk);
  EXPECT_EQ(linear->dimensionText(), L"6.0");
  EXPECT_NEAR(linear->xLine2Point().x, 10.0, 1e-9) << "t is the height / 3";
  linear->close();
}

TEST(FeaturePreviewSamples, SolidCommandsAreSeenAfterTheFirstSeparator) {
  const std::pair<const wchar_t*, int> cases[] = {
      {L"_sphere", 1}, {L"_LINE;_Box", 1}, {L"_box;_line", 0}, {L"_3dpoly", 0}, {L"_circle", 0}, {L"_cylinder", 1}};
  for (const auto& [command, solid] : cases) EXPECT_EQ(IsSolidDraftingCommand(WithCommand(command)), solid) << nw::toUtf8(command);
}

}  // namespace
