// Dimension picture blocks.
#include "platform/cad/dbdimblock.h"

#include <cmath>
#include <memory>
#include <utility>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"

namespace nw::cad {
namespace {

// Draws a dimension as lines, arcs, filled arrowheads and multiline text in a new anonymous block
// and returns the block's id. Each make function builds one Picture, which reads the style's sizes
// and holds the block open, then adds its pieces; the Picture closes the block when it goes out of
// scope. Directions pass through a helper that replaces a vector too short to normalize with the
// caller's fallback, so coinciding points do not divide by zero. Perpendiculars and arc points
// have no z part, so the layout is meant for the XY plane, with angles in radians.
AcGeVector3d unit(const AcGeVector3d& v, const AcGeVector3d& fallback) {
  const double length = v.length();
  return length > 1e-12 ? v * (1.0 / length) : fallback;
}

// The first free anonymous dimension block name.
std::wstring freeBlockName(const AcDbBlockTable& table) {
  for (int n = 1;; ++n) {
    const std::wstring name = L"*D" + std::to_wstring(n);
    if (!table.has(name.c_str())) return name;
  }
}

// The style's sizes (times DIMSCALE) and a new anonymous block to draw in.
class Picture {
 public:
  // A style that does not open leaves the member defaults in force, unscaled.
  Picture(AcDbDatabase& db, AcDbObjectId style) {
    AcDbDimStyleTableRecord* record = nullptr;
    if (acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
      // A DIMSCALE of 0 or less counts as 1, so sizes never collapse or turn negative through it.
      // With DIMSCALE 50, a text height of 0.18 becomes 9.
      const double scale = record->dimscale() > 0 ? record->dimscale() : 1;
      exo = record->dimexo() * scale, exe = record->dimexe() * scale, arrow = record->dimasz() * scale;
      height = record->dimtxt() * scale, gap = record->dimgap() * scale;
      record->close();
    }
    AcDbBlockTable* table = nullptr;
    // From here on failure leaves block_ null: add then drops each piece and id() returns null, so
    // the make functions need no checks of their own.
    if (db.getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return;
    auto block = std::make_unique<AcDbBlockTableRecord>();
    block->setName(freeBlockName(*table).c_str());
    const Acad::ErrorStatus added = table->add(id_, block.get());
    // Closed before the result is examined, so that the table does not stay open on the failure
    // path.
    table->close();
    if (added != Acad::eOk) return;
    // The table owns the block now; this pointer only keeps it open for drawing until the
    // destructor closes it.
    block_ = block.release();
    block_->nwSetIsAnonymous(true);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() {
    if (block_) block_->close();
  }
  // The block's id; null when the block table could not be written.
  AcDbObjectId id() const { return block_ ? id_ : AcDbObjectId(); }

  void add(std::unique_ptr<AcDbEntity> entity) {
    if (!block_) return;
    // Layer 0 and color 0 let the picture take the layer and color of the reference that shows it.
    entity->setLayer(L"0");
    entity->setColorIndex(0);  // by block
    // The block takes ownership only on success; a refused entity is deleted with the unique_ptr.
    if (block_->appendAcDbEntity(entity.get()) == Acad::eOk) entity.release()->close();
  }
  void line(const AcGePoint3d& from, const AcGePoint3d& to) { add(std::make_unique<AcDbLine>(from, to)); }
  // An extension line from near the origin to just past the dimension line's end.
  void extension(const AcGePoint3d& origin, const AcGePoint3d& end, const AcGeVector3d& fallback) {
    // With the default sizes, origin (0,0) and end (0,5) give a line from (0,0.0625) to (0,5.18).
    // The fallback direction serves when both points coincide.
    const AcGeVector3d out = unit(end - origin, fallback);
    line(origin + out * exo, end + out * exe);
  }
  // A filled arrowhead with its tip at `tip`, its body toward `inward`.
  void arrowhead(const AcGePoint3d& tip, const AcGeVector3d& inward) {
    const AcGeVector3d along = unit(inward, AcGeVector3d(1, 0, 0)), side(-along.y, along.x, 0);
    const AcGePoint3d back = tip + along * arrow;
    // The base is a third of the length wide. For arrow 0.18, tip (0,0) and inward +x, the base
    // corners are (0.18,0.03) and (0.18,-0.03). Repeating the last corner makes the four-point
    // solid a triangle.
    const double half = arrow / 6;
    add(std::make_unique<AcDbSolid>(tip, back + side * half, back - side * half, back - side * half));
  }
  void label(const AcGePoint3d& middle, double rotation, const std::wstring& text) {
    auto mtext = std::make_unique<AcDbMText>();
    mtext->setLocation(middle);
    mtext->setContents(text.c_str());
    mtext->setTextHeight(height);
    mtext->setAttachment(AcDbMText::kMiddleCenter);
    mtext->setRotation(rotation);
    add(std::move(mtext));
  }

  double exo = 0.0625, exe = 0.18, arrow = 0.18, height = 0.18, gap = 0.09;

 private:
  AcDbObjectId id_;
  AcDbBlockTableRecord* block_ = nullptr;
};

double angleOf(const AcGeVector3d& v) { return std::atan2(v.y, v.x); }

constexpr double kTurn = 2 * 3.141592653589793;
// The counterclockwise turn, from 0 up to but not including a full one. The inner fmod may be
// negative, hence the added turn and the second fmod: from 3 to -3 gives -6, then about 0.283.
double ccw(double from, double to) { return std::fmod(std::fmod(to - from, kTurn) + kTurn, kTurn); }

// The arc about the vertex through arcPoint between the directions of ray1 and ray2 (the sweep
// holding arcPoint) with its arrowheads; extension lines from the ray points that do not lie on
// it, from all of them when `allExtensions`, else only from those inside it. The arc's middle
// direction, for the text.
double dimensionArc(Picture& picture, const AcGePoint3d& vertex, const AcGePoint3d& ray1, const AcGePoint3d& ray2,
                    const AcGePoint3d& arcPoint, bool allExtensions) {
  const double radius = (arcPoint - vertex).length();
  double start = angleOf(ray1 - vertex), end = angleOf(ray2 - vertex);
  // An arc runs counterclockwise from start to end, so the ends are swapped when arcPoint is
  // outside that sweep. With rays at 0 and 90 degrees, an arcPoint at 180 gives an arc from 90
  // round to 0.
  if (ccw(start, angleOf(arcPoint - vertex)) > ccw(start, end)) std::swap(start, end);
  picture.add(std::make_unique<AcDbArc>(vertex, radius, start, end));
  const auto onArc = [&](double angle) { return vertex + AcGeVector3d(std::cos(angle), std::sin(angle), 0) * radius; };
  // The angles are taken from the rays again because start and end may have been swapped, and each
  // ray needs its own.
  for (const auto& [ray, angle] : {std::pair{ray1, angleOf(ray1 - vertex)}, std::pair{ray2, angleOf(ray2 - vertex)}}) {
    const double reach = (ray - vertex).length();
    if (allExtensions ? std::fabs(reach - radius) > 1e-9 : reach < radius)
      picture.extension(ray, onArc(angle), AcGeVector3d(std::cos(angle), std::sin(angle), 0));
  }
  // Both arrows follow the tangent into the sweep: counterclockwise at the start, clockwise at the
  // end.
  picture.arrowhead(onArc(start), AcGeVector3d(-std::sin(start), std::cos(start), 0));
  picture.arrowhead(onArc(end), AcGeVector3d(std::sin(end), -std::cos(end), 0));
  // Half the sweep is added rather than averaging the angles. From 90 to 0 degrees the sweep is
  // 270 and the middle 225, while the average, 45, would be off the arc.
  return start + ccw(start, end) / 2;
}

}  // namespace

AcDbObjectId makeLinearDimensionBlock(AcDbDatabase& db, AcDbObjectId style, const AcGePoint3d& origin1,
                                      const AcGePoint3d& origin2, const AcGePoint3d& a, const AcGePoint3d& b,
                                      const std::wstring& text) {
  Picture picture(db, style);
  const AcGeVector3d along = unit(b - a, AcGeVector3d(1, 0, 0));
  const AcGeVector3d up(-along.y, along.x, 0);
  picture.line(a, b);
  picture.extension(origin1, a, up);
  picture.extension(origin2, b, up);
  picture.arrowhead(a, along);
  picture.arrowhead(b, along * -1.0);
  // The text is centered on the side to the left of a toward b, with its near edge one gap off the
  // line. With default sizes, a (0,0) and b (10,0) put it at (5,0.18).
  picture.label(a + (b - a) * 0.5 + up * (picture.gap + picture.height / 2), angleOf(along), text);
  return picture.id();
}

AcDbObjectId makeAngularDimensionBlock(AcDbDatabase& db, AcDbObjectId style, const AcGePoint3d& vertex,
                                       const AcGePoint3d& ray1, const AcGePoint3d& ray2, const AcGePoint3d& arcPoint,
                                       const std::wstring& text) {
  Picture picture(db, style);
  const double middle = dimensionArc(picture, vertex, ray1, ray2, arcPoint, false);
  const AcGeVector3d out(std::cos(middle), std::sin(middle), 0);
  const double radius = (arcPoint - vertex).length();
  // A quarter turn less than the outward direction makes the top of the text face away from the
  // vertex; at the top of the arc the rotation is 0.
  picture.label(vertex + out * (radius + picture.gap + picture.height / 2), middle - kTurn / 4, text);
  return picture.id();
}

AcDbObjectId makeArcLengthDimensionBlock(AcDbDatabase& db, AcDbObjectId style, const AcGePoint3d& center,
                                         const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                                         const AcGePoint3d& arcPoint, int symbolType, const std::wstring& text) {
  constexpr const wchar_t* kArcSymbol = L"\u2229";
  Picture picture(db, style);
  const double middle = dimensionArc(picture, center, xLine1Point, xLine2Point, arcPoint, true);
  const AcGeVector3d out(std::cos(middle), std::sin(middle), 0);
  const double radius = (arcPoint - center).length();
  const AcGePoint3d textAt = center + out * (radius + picture.gap + picture.height / 2);
  const double rotation = middle - kTurn / 4;
  // Type 0 puts the symbol in front of the text, type 1 draws it as a label of its own farther
  // out, and other values draw none.
  picture.label(textAt, rotation, symbolType == 0 ? kArcSymbol + text : text);
  if (symbolType == 1) picture.label(textAt + out * (picture.height + picture.gap), rotation, kArcSymbol);
  return picture.id();
}

AcDbObjectId makeRadialDimensionBlock(AcDbDatabase& db, AcDbObjectId style, const AcGePoint3d& from,
                                      const AcGePoint3d& chord, bool diametric, const std::wstring& text) {
  Picture picture(db, style);
  const AcGeVector3d out = unit(chord - from, AcGeVector3d(1, 0, 0));
  picture.line(from, chord);
  picture.arrowhead(chord, out * -1.0);
  if (diametric) picture.arrowhead(from, out);
  // Half the text width is estimated at 0.6 of the height per character, plus the gap. Five
  // characters at default sizes give 0.09 + 0.27 = 0.36, so the text starts past the short tail
  // drawn beyond the chord point.
  const double along = picture.gap + picture.height * 0.6 * static_cast<double>(text.size()) / 2;
  const AcGePoint3d middle = chord + out * (picture.arrow + along);
  picture.line(chord, chord + out * picture.arrow);
  picture.label(middle, angleOf(out), text);
  return picture.id();
}

AcDbObjectId makeOrdinateDimensionBlock(AcDbDatabase& db, AcDbObjectId style, const AcGePoint3d& feature,
                                        const AcGePoint3d& leaderEnd, const std::wstring& text) {
  Picture picture(db, style);
  const AcGeVector3d out = unit(leaderEnd - feature, AcGeVector3d(0, 1, 0));
  // The leader starts the extension offset away from the feature, leaving a small opening there.
  picture.line(feature + out * picture.exo, leaderEnd);
  // The same width estimate as for radial dimensions, but without a tail: three characters at
  // default sizes put the middle 0.252 past the leader's end.
  const double along = picture.gap + picture.height * 0.6 * static_cast<double>(text.size()) / 2;
  picture.label(leaderEnd + out * along, angleOf(out), text);
  return picture.id();
}

}  // namespace nw::cad
