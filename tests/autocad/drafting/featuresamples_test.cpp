// Sample entities of a feature's drafting command, drawn in a test drawing and read back from
// the saved DXF with ezdxf.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "autocad/common/blocklibrarypath.h"
#include "autocad/drafting/featuresamples.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/feature.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/checkscripts.h"

namespace {

// Texts are made with height 0, which the drawing layer reads as its default height 0.2.
struct SampleCase {
  const wchar_t* draftCommand;
  std::vector<std::string> entities;  // as sample_entities.py prints them
  int elementType = 0;
  const wchar_t* cellName = L"";
  const wchar_t* cellLibrary = L"";
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

CString Wide(const std::filesystem::path& path) { return CString(nw::fromAnsi(path.string()).c_str()); }

TEST(FeatureSamples, EachDraftingCommandDrawsItsSample) {
  nwtest::TempDir dir;
  {
    AcDbDatabase library(true, true);
    const AcDbObjectId window = drawingfixture::AddBlock(library, L"Win1");
    drawingfixture::Append(window, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    drawingfixture::Append(window, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));
    ASSERT_EQ(library.saveAs(Wide(dir / "windows.dxf")), Acad::eOk);
  }
  ResetBlockLibraryPathCache();
  const std::string library = (dir / "windows.dxf").string();
  const std::vector<SampleCase> cases = {
      {L"_PLINE", {"LWPOLYLINE (60,40,-1) (60,0,0) (0,0,0) open"}},
      {L"_circle", {"CIRCLE (0,0,0) r50"}},
      {L"_3dpoly", {"POLYLINE3D (0,0,0) (50,0,0) (50,0,30) (50,70,30) open"}},
      {L"_text", {"TEXT 'TEXT' (0,0,0) h0.2 r0"}},
      {L"_MTEXT", {"TEXT 'MTEXT' (0,0,0) h0.2 r0"}},
      {L"_spline", {"SPLINE fit (0,0,0) (30,60,0) (60,40,0) (90,100,0) order 4"}},
      {L"_rectang", {"LWPOLYLINE (0,50,0) (100,50,0) (100,0,0) (0,0,0) closed"}},
      {L"_polygon", {"LWPOLYLINE (-29.4,-40.5,0) (-47.6,15.5,0) (0,50,0) (47.6,15.5,0) (29.4,-40.5,0) closed"}},
      {L"_point", {"POINT (0,0,0)"}},
      {L"_line", {"LINE (0,0,0) (100,100,0)"}},
      {L"_ellipse", {"ELLIPSE (0,0,0) (50,0,0) 0.5"}},
      {L"_arc", {"ARC (0,0,0) r50 89.9544-179.909"}},
      {L"_3dface", {"3DFACE (0,0,0) (100,0,40) (50,60,20) (50,60,20)"}},
      {L"_dimcenter", {"LINE (0,1.5,0) (0,-1.5,0)", "LINE (1.5,0,0) (-1.5,0,0)"}},
      {L"_leader", {"LEADER (0,0,0) (0,25,0) (12.5,25,0)"}},
      {L"_PLINE;_line", {"LINE (0,0,0) (100,100,0)"}},
      {L"_MLINE;_HATCH", {"TEXT 'Drafting command is not defined' (0,0,0) h0.2 r0"}},
      {L"_a;_b;_line", {"TEXT 'Drafting command is not defined' (0,0,0) h0.2 r0"}},
      {L"", {"TEXT 'Drafting command is not defined' (0,0,0) h0.2 r0"}},
      {L"_line", {"INSERT Door1 (0,0,0) r0 s(1,1,1) entities 1"}, 2, L"Door1", L"nowhere.dwg"},
      {L"_qvsinsert", {"INSERT Win1 (0,0,0) r89.9544 s(2,3,4) entities 2"}, 0, L"Win1", nullptr},
      {L"_line", {"TEXT \"Can't display Block\" (0,0,0) h0.2 r0"}, 2, L"Gone", nullptr},
      {L"_mline", {"MLINE Standard (0,0,0) (40,40,0) closed"}},
      // Dimensions keep their dimension line point where the second extension line meets it
      // (10), as CAD programs store it.
      {L"_dimlinear", {"DIMENSION type 0 10=(12.5,7.5,0) 13=(-12.5,0,0) 14=(12.5,0,0) text '<>' m25 block drawn"}},
      {L"_qdim", {"DIMENSION type 0 10=(12.5,7.5,0) 13=(-12.5,0,0) 14=(12.5,0,0) text '<>' m25 block drawn"}},
      {L"_dimaligned",
       {"DIMENSION type 1 10=(20.1778,-15.1778,0) 13=(0,0,0) 14=(17.6777,-17.6777,0) text '<>' m25.0001 block drawn"}},
      {L"_dimangular",
       {"DIMENSION type 5 10=(25,25,0) 13=(25,0,0) 14=(17.6777,17.6777,0) 15=(0,0,0) text '<>' m0.7854 block drawn"}},
      {L"_dimarc",
       {"ARC_DIMENSION type 5 10=(30,30,0) 13=(25,0,0) 14=(0,25,0) 15=(0,0,0) text '<>' m39.2699 block drawn"}},
      {L"_dimradius", {"DIMENSION type 4 10=(0,0,0) 15=(25,0,0) text '<>' m25 block drawn"}},
      {L"_dimdiameter", {"DIMENSION type 3 10=(12.5,0,0) 15=(-12.5,0,0) text '<>' m25 block drawn"}},
      {L"_dimcontinue",
       {"DIMENSION type 0 10=(12.5,7.5,0) 13=(0,0,0) 14=(12.5,0,0) text ' ' m12.5 block drawn",
        "DIMENSION type 0 10=(37.5,7.5,0) 13=(12.5,0,0) 14=(37.5,0,0) text '<>' m25 block drawn"}},
      {L"_dimbaseline",
       {"DIMENSION type 0 10=(12.5,7.5,0) 13=(0,0,0) 14=(12.5,0,0) text ' ' m12.5 block drawn",
        "DIMENSION type 0 10=(37.5,12.5,0) 13=(0,0,0) 14=(37.5,0,0) text '<>' m37.5 block drawn"}},
      {L"_dimordinate",
       {"DIMENSION type 6 x 10=(0,0,0) 13=(12.5,12.5,0) 14=(12.5,37.5,0) text None m12.5 block drawn",
        "DIMENSION type 6 10=(0,0,0) 13=(12.5,12.5,0) 14=(37.5,12.5,0) text None m12.5 block drawn"}},
      // Solids are the platform's primitives, which it describes in its own extended data.
      {L"_box", {"3DSOLID BOX 100 100 80"}},
      {L"_wedge", {"3DSOLID WEDGE 100 100 100"}},
      {L"_cylinder", {"3DSOLID FRUSTUM 100 50 50"}},
      {L"_cone", {"3DSOLID FRUSTUM 100 50 0"}},
      {L"_sphere", {"3DSOLID SPHERE 50 0 0"}},
      {L"_torus", {"3DSOLID TORUS 50 25 0"}},
  };
  AcDbDatabase drawing(true, true);
  drawing.nwSetHeaderReal(L"$DIMTXT", 2.5);
  drawing.nwSetHeaderReal(L"$DIMCEN", 1.5);
  drawingfixture::Append(drawingfixture::AddBlock(drawing, L"Door1"), new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1));
  std::vector<std::string> expected;
  for (const SampleCase& c : cases) {
    Feature feature;
    SetText(feature.Symbology.cDraftCommandA, c.draftCommand);
    feature.Symbology.rec.elm.iType = c.elementType;
    auto& cell = feature.Symbology.rec.elm.cell;
    SetText(cell.cCellNameA, c.cellName);
    SetText(cell.cCellLibNameA, c.cellLibrary ? CString(c.cellLibrary) : Wide(library));
    cell.dCellAngle = 90;
    cell.dCellScaleX = 2;
    cell.dCellScaleY = 3;
    cell.dCellScaleZ = 4;
    auto entities = BuildFeatureSampleEntities(feature, drawing);
    EXPECT_EQ(entities.size(), c.entities.size()) << CStringA(c.draftCommand).GetString();
    for (auto& entity : entities) drawingfixture::Append(drawing, entity.release());
    expected.insert(expected.end(), c.entities.begin(), c.entities.end());
  }
  const auto saved = dir / "samples.dxf";
  ASSERT_EQ(drawing.saveAs(Wide(saved)), Acad::eOk);
  const nwtest::RunResult audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  const nwtest::RunResult read =
      nwtest::runPython(nwtest::sourceDir() / "tests/autocad/drafting/sample_entities.py", {saved.string()});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(Lines(read.out), expected);
}

// A drawing without multiline styles still gets a multiline, in the default style.
TEST(FeatureSamples, MultilineWithoutStylesKeepsTheDefaultStyle) {
  AcDbDatabase empty(false, true);
  Feature feature;
  SetText(feature.Symbology.cDraftCommandA, L"_mline");
  auto entities = BuildFeatureSampleEntities(feature, empty);
  ASSERT_EQ(entities.size(), 1u);
  const auto* mline = AcDbMline::cast(entities.front().get());
  ASSERT_NE(mline, nullptr);
  EXPECT_TRUE(mline->style().isNull());
  EXPECT_EQ(mline->styleName(), L"STANDARD");
  EXPECT_EQ(mline->numVertices(), 2);
}

}  // namespace
