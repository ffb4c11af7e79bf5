// Entities: lines, arcs, circles, ellipses, splines, points, polylines, faces, solids, hatches,
// texts, attributes, block references, dimensions, leaders, multileaders, multilines, tables,
// viewports, images and OLE frames, 3D solids, and the block markers.
//
// Each entity keeps every DXF group its drawing had; the accessors read and set the typed ones
// (angles in radians, points in the entity's stored coordinates: WCS for 3D entities, OCS for
// planar ones with a normal). Setters require the entity open for write (eNotOpenForWrite).
// Geometry the model does not interpret (3D solid data, proxy graphics, image clip paths) is
// kept opaque.
#pragma once

#include <memory>

#include <string>
#include <utility>
#include <vector>

#include "platform/cad/dbmain.h"

class AcDbDimStyleTableRecord;

class AcDbCurve : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbCurve)
 public:
  virtual bool isClosed() const { return false; }
};

class AcDbLine : public AcDbCurve {
  NW_RX_DECLARE_MEMBERS(AcDbLine)
 public:
  AcDbLine();
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
  AcGePoint3d startPoint() const;
  // The texts startPoint reads, as the line holds them (valid while it is open and unchanged).
  std::optional<PointTexts> nwStartPointTexts() const;
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& p);
  AcGePoint3d endPoint() const;
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& p);
  double thickness() const;
  AcGeVector3d normal() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbCircle : public AcDbCurve {
  NW_RX_DECLARE_MEMBERS(AcDbCircle)
 public:
  AcDbCircle();
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGePoint3d center() const;
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  double radius() const;
  Acad::ErrorStatus setRadius(double r);  // eInvalidInput for r <= 0
  AcGeVector3d normal() const;
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double thickness() const;
  bool isClosed() const override { return true; }
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Circles and arcs: eCannotScaleNonUniformly for a non-uniform scale (it would make an
  // ellipse); a mirror turns the normal over and keeps the arc's sense about it.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbArc : public AcDbCurve {
  NW_RX_DECLARE_MEMBERS(AcDbArc)
 public:
  AcDbArc();
  AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
  AcGePoint3d center() const;
  Acad::ErrorStatus setCenter(const AcGePoint3d& p);
  double radius() const;
  Acad::ErrorStatus setRadius(double r);
  double startAngle() const;  // radians (DXF stores degrees)
  Acad::ErrorStatus setStartAngle(double a);
  double endAngle() const;
  Acad::ErrorStatus setEndAngle(double a);
  AcGeVector3d normal() const;
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbEllipse : public AcDbCurve {
  NW_RX_DECLARE_MEMBERS(AcDbEllipse)
 public:
  AcDbEllipse();
  AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis, double radiusRatio,
              double startAngle = 0.0, double endAngle = 6.283185307179586);
  AcGePoint3d center() const;
  AcGeVector3d majorAxis() const;
  AcGeVector3d normal() const;
  double radiusRatio() const;
  double startAngle() const;  // parameters, radians
  double endAngle() const;
  Acad::ErrorStatus set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                        double radiusRatio, double startAngle = 0.0, double endAngle = 6.283185307179586);
  bool isClosed() const override;
  // Any affine transform: the image's principal axes are found again.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbSpline : public AcDbCurve {
  NW_RX_DECLARE_MEMBERS(AcDbSpline)
 public:
  AcDbSpline();
  // A spline through fit points (degree 3) or by control points of the given degree.
  AcDbSpline(const std::vector<AcGePoint3d>& fitPoints, int order = 4, double fitTolerance = 0.0);
  AcDbSpline(int degree, bool rational, bool closed, const std::vector<AcGePoint3d>& controlPoints,
             const std::vector<double>& knots, const std::vector<double>& weights = {});
  int degree() const;
  bool isRational() const;
  bool isClosed() const override;
  bool isPeriodic() const;
  int numControlPoints() const;
  Acad::ErrorStatus getControlPointAt(int index, AcGePoint3d& point) const;
  int numFitPoints() const;
  Acad::ErrorStatus getFitPointAt(int index, AcGePoint3d& point) const;
  std::vector<double> knots() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbPoint : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbPoint)
 public:
  AcDbPoint();
  explicit AcDbPoint(const AcGePoint3d& position);
  AcGePoint3d position() const;
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

// LWPOLYLINE: planar vertices with bulges and widths.
class AcDbPolyline : public AcDbCurve {
  NW_RX_DECLARE_MEMBERS(AcDbPolyline)
 public:
  AcDbPolyline();
  explicit AcDbPolyline(unsigned int numVerts);
  unsigned int numVerts() const;
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint2d& point) const;
  Acad::ErrorStatus getPointAt(unsigned int index, AcGePoint3d& point) const;
  Acad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Acad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  // Inserts a vertex before `index` (numVerts() appends).
  Acad::ErrorStatus addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge = 0., double startWidth = -1.,
                                double endWidth = -1.);
  Acad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  bool isClosed() const override;
  Acad::ErrorStatus setClosed(bool closed);
  double elevation() const;
  double constantWidth() const;
  AcGeVector3d normal() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Within its plane a mirror keeps the normal and turns the arcs the other way (bulges change
  // sign); a transform that tilts the plane takes the normal with it. A non-uniform scale gives
  // eCannotScaleNonUniformly.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;

 protected:
  // A line for each straight segment and an arc for each bulged one, with the polyline's
  // properties; widths are not kept. Segments of zero length give nothing.
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;

 private:
  struct Vertex {
    AcGePoint2d point;
    double startWidth = 0, endWidth = 0, bulge = 0;
    long long id = 0;
    bool hasWidths = false, hasBulge = false, hasId = false;
  };
  std::vector<Vertex> vertices() const;
  void storeVertices(const std::vector<Vertex>& vertices);
};

class AcDbVertex : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbVertex)
};

class AcDb2dVertex : public AcDbVertex {
  NW_RX_DECLARE_MEMBERS(AcDb2dVertex)
 public:
  AcDb2dVertex();
  explicit AcDb2dVertex(const AcGePoint3d& position, double bulge = 0, double startWidth = 0, double endWidth = 0);
  // In the polyline's coordinates (the position of a mesh vertex is in world coordinates).
  AcGePoint3d position() const;
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  double bulge() const;
  Acad::ErrorStatus setBulge(double bulge);
  double startWidth() const;
  Acad::ErrorStatus setStartWidth(double width);
  double endWidth() const;
  Acad::ErrorStatus setEndWidth(double width);
  // The curve-fit tangent's direction (50, radians) and whether the vertex has one (flag 2).
  double tangent() const;
  bool isTangentUsed() const;
  Acad::ErrorStatus setTangent(double angle);
};

class AcDb3dPolylineVertex : public AcDbVertex {
  NW_RX_DECLARE_MEMBERS(AcDb3dPolylineVertex)
 public:
  AcDb3dPolylineVertex();
  explicit AcDb3dPolylineVertex(const AcGePoint3d& position);
  AcGePoint3d position() const;
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
};

class AcDbSequenceEnd : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbSequenceEnd)
 public:
  AcDbSequenceEnd();
};

namespace nw::cad {
// What the two polylines with VERTEX sub-entities share (POLYLINE in a file: 2D without flags
// 8/16/64, 3D with flag 8). A base of the implementation only: the class tree has no such class
// and puts both polylines directly under AcDbCurve, as the host does, so a 3D polyline is not
// a 2D one. cast() gives either.
class VertexPolyline : public AcDbCurve {
 public:
  static VertexPolyline* cast(const AcRxObject* object);
  bool isClosed() const override;
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();
  double elevation() const;
  AcGeVector3d normal() const;
  // The VERTEX sub-entities in order.
  std::vector<AcDbObjectId> nwVertexIds() const;
  // Opens the SEQEND that ends the vertices; eKeyNotFound when there is none.
  Acad::ErrorStatus openSequenceEnd(AcDbSequenceEnd*& seqEnd, AcDb::OpenMode mode);
  // Appends a vertex; the polyline must be open for write. A polyline not yet in a drawing
  // keeps its vertices (id stays null) until it is appended to a block, which appends them.
  Acad::ErrorStatus appendVertex(AcDbVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDbVertex* vertex);
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Moves the vertices with the polyline; a 2D one's arcs and widths cannot take a
  // non-uniform scale (eCannotScaleNonUniformly).
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  // Called by the block that takes the polyline in.
  Acad::ErrorStatus nwAppendPendingVertices();

 protected:
  VertexPolyline(const char* subclass, int flags);

 private:
  std::vector<std::unique_ptr<AcDbVertex>> pendingVertices_;
};
}  // namespace nw::cad

class AcDb2dPolyline : public nw::cad::VertexPolyline {
  NW_RX_DECLARE_MEMBERS(AcDb2dPolyline)
 public:
  AcDb2dPolyline();
};

class AcDb3dPolyline : public nw::cad::VertexPolyline {
  NW_RX_DECLARE_MEMBERS(AcDb3dPolyline)
 public:
  AcDb3dPolyline();
  explicit AcDb3dPolyline(bool closed);
};

class AcDbPolyFaceMesh : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbPolyFaceMesh)
 public:
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  // The VERTEX sub-entities in order, the face records among them.
  std::vector<AcDbObjectId> nwVertexIds() const;
};

class AcDbPolygonMesh : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbPolygonMesh)
 public:
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  // The VERTEX sub-entities in order.
  std::vector<AcDbObjectId> nwVertexIds() const;
};

class AcDbFace : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbFace)
 public:
  AcDbFace();
  AcDbFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
  Acad::ErrorStatus getVertexAt(int index, AcGePoint3d& point) const;
  Acad::ErrorStatus setVertexAt(int index, const AcGePoint3d& point);
  bool isEdgeVisibleAt(int index) const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbSolid : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbSolid)
 public:
  AcDbSolid();
  AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
  Acad::ErrorStatus getPointAt(int index, AcGePoint3d& point) const;
  Acad::ErrorStatus setPointAt(int index, const AcGePoint3d& point);
  AcGeVector3d normal() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbTrace : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbTrace)
 public:
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbHatch : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbHatch)
 public:
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  AcDbHatch();
  std::wstring patternName() const;
  HatchPatternType patternType() const;
  Acad::ErrorStatus setPattern(HatchPatternType type, const ACHAR* name);
  double patternScale() const;
  Acad::ErrorStatus setPatternScale(double scale);
  double patternAngle() const;  // radians
  Acad::ErrorStatus setPatternAngle(double angle);
  // Spacing of a user-defined pattern: DXF keeps it in the scale's group (41).
  double patternSpace() const;
  Acad::ErrorStatus setPatternSpace(double space);  // eInvalidInput for space <= 0
  // A user-defined pattern crossed by a second set of lines at 90 degrees (77).
  bool patternDouble() const;
  Acad::ErrorStatus setPatternDouble(bool isDouble);
  bool isSolidFill() const;
  bool associative() const;
  Acad::ErrorStatus setAssociative(bool isAssociative);
  // The objects the loops were made from (each loop's 330 groups after its 97), in order.
  Acad::ErrorStatus getAssocObjIds(AcDbObjectIdArray& ids) const;
  // Empties every loop's list of the objects it was made from.
  Acad::ErrorStatus removeAssocObjIds();
  int numLoops() const;
  // Loop type flags (group 92) of each boundary path.
  std::vector<int> nwLoopTypes() const;
  enum HatchLoopType { kDefault = 0, kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 16 };
  // Appends a closed polyline boundary (bulges per vertex, empty for straight segments); the
  // polyline flag is added to loopType. eInvalidInput for fewer than two vertices or a
  // bulge count other than the vertex count.
  Acad::ErrorStatus appendLoop(int loopType, const std::vector<AcGePoint2d>& vertices, const std::vector<double>& bulges);
  // The setters keep the pattern's definition lines in step; nothing is left to evaluate here.
  Acad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false) { return Acad::eOk; }
  int numPatternDefinitions() const;
  double elevation() const;
  AcGeVector3d normal() const;
  // Loops of every edge kind and seed points move with the plane; the pattern's angle and
  // scale follow a rotation and a uniform scale. A non-uniform scale gives
  // eCannotScaleNonUniformly.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;

 private:
  // Sets a pattern group (52, 41, 77) where readers look for it: after the pattern type (76),
  // in that order, before the definition lines and seed points.
  Acad::ErrorStatus writePatternGroup(int code, std::string value);
  // Writes the pattern's definition lines (78 and a line family after it) at the hatch's angle
  // and scale: other programs keep the angle, scale and double flag of a hatch only with them.
  void writePatternDefinition();
};

class AcDbText : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbText)
 public:
  AcDbText();
  AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style = AcDbObjectId::kNull, double height = 0.,
           double rotation = 0.);
  AcGePoint3d position() const;
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcGePoint3d alignmentPoint() const;
  Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& p);
  std::wstring textString() const;
  Acad::ErrorStatus setTextString(const ACHAR* text);
  double height() const;
  Acad::ErrorStatus setHeight(double h);
  double rotation() const;
  Acad::ErrorStatus setRotation(double r);
  double widthFactor() const;
  Acad::ErrorStatus setWidthFactor(double w);
  double oblique() const;
  AcDbObjectId textStyle() const;
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);
  int horizontalMode() const;  // 72
  Acad::ErrorStatus setHorizontalMode(int mode);
  int verticalMode() const;    // 73 (74 for attribute definitions)
  Acad::ErrorStatus setVerticalMode(int mode);
  AcGeVector3d normal() const;
  double thickness() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Height and width follow a uniform scale; a mirror turns the normal over (the text reads
  // backwards, as AutoCAD's own transform leaves it). eCannotScaleNonUniformly otherwise.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;

 protected:
  // The subclass holding the text data ("AcDbText"); attribute kinds differ in codes.
  virtual int verticalModeCode() const { return 73; }
};

class AcDbAttributeDefinition : public AcDbText {
  NW_RX_DECLARE_MEMBERS(AcDbAttributeDefinition)
 public:
  AcDbAttributeDefinition();
  std::wstring tag() const;
  Acad::ErrorStatus setTag(const ACHAR* tag);
  std::wstring prompt() const;
  Acad::ErrorStatus setPrompt(const ACHAR* prompt);
  bool isInvisible() const;
  bool isConstant() const;
  bool isVerifiable() const;
  bool isPreset() const;
  bool isMTextAttributeDefinition() const;

 protected:
  int verticalModeCode() const override { return 74; }
};

class AcDbAttribute : public AcDbText {
  NW_RX_DECLARE_MEMBERS(AcDbAttribute)
 public:
  AcDbAttribute();
  std::wstring tag() const;
  Acad::ErrorStatus setTag(const ACHAR* tag);
  bool isInvisible() const;
  Acad::ErrorStatus setInvisible(bool invisible);
  bool isConstant() const;
  bool isMTextAttribute() const;

 protected:
  int verticalModeCode() const override { return 74; }
};

class AcDbMText : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbMText)
 public:
  enum AttachmentPoint { kTopLeft = 1, kTopCenter, kTopRight, kMiddleLeft, kMiddleCenter, kMiddleRight, kBottomLeft, kBottomCenter, kBottomRight };
  enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };
  AcDbMText();
  // The contents with formatting codes (\f, \P, …), joined from groups 3 and 1.
  std::wstring contents() const;
  Acad::ErrorStatus setContents(const ACHAR* text);
  // The contents without formatting codes.
  std::wstring text() const;
  AcGePoint3d location() const;
  Acad::ErrorStatus setLocation(const AcGePoint3d& p);
  double textHeight() const;
  Acad::ErrorStatus setTextHeight(double h);
  double width() const;
  Acad::ErrorStatus setWidth(double w);
  AttachmentPoint attachment() const;
  Acad::ErrorStatus setAttachment(AttachmentPoint a);
  FlowDirection flowDirection() const;
  Acad::ErrorStatus setFlowDirection(FlowDirection f);
  double rotation() const;
  Acad::ErrorStatus setRotation(double r);
  AcGeVector3d direction() const;
  AcGeVector3d normal() const;
  AcDbObjectId textStyle() const;
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);
  double actualHeight() const;
  double actualWidth() const;
  double lineSpacingFactor() const;  // 44
  Acad::ErrorStatus setLineSpacingFactor(double factor);  // eInvalidInput outside 0.25..4
  // 1 at least, 2 exactly (73).
  int lineSpacingStyle() const;
  Acad::ErrorStatus setLineSpacingStyle(int style);
  // A background fill behind the text (90 bit 1, with its scale 45 and colour 63).
  bool backgroundFillOn() const;
  Acad::ErrorStatus setBackgroundFill(bool enable);
  // The four corners of the text's box (location, attachment, width and actual height).
  Acad::ErrorStatus getBoundingPoints(std::vector<AcGePoint3d>& points) const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // As for texts: a uniform scale, rotation, mirror (normal turned over) or a move.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbBlockReference : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbBlockReference)
 public:
  AcDbBlockReference();
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
  AcDbObjectId blockTableRecord() const;  // from the block name (group 2)
  virtual Acad::ErrorStatus setBlockTableRecord(AcDbObjectId record);
  AcGePoint3d position() const;
  virtual Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcGeScale3d scaleFactors() const;
  virtual Acad::ErrorStatus setScaleFactors(const AcGeScale3d& s);
  double rotation() const;
  virtual Acad::ErrorStatus setRotation(double r);
  AcGeVector3d normal() const;
  virtual Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  // Block space to world: normal's plane, rotation, scale, position, less the block's origin.
  AcGeMatrix3d blockTransform() const;
  virtual Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& m);
  // The ATTRIB sub-entities in order.
  std::vector<AcDbObjectId> nwAttributeIds() const;
  // Opens the SEQEND that ends the attributes; eKeyNotFound when there is none.
  Acad::ErrorStatus openSequenceEnd(AcDbSequenceEnd*& seqEnd, AcDb::OpenMode mode);
  Acad::ErrorStatus appendAttribute(AcDbAttribute* attribute);
  Acad::ErrorStatus appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute);
  // The name of the block as its user sees it: for an anonymous block made from a dynamic
  // block, the dynamic block's name (xdata "AcDbBlockRepBTag" of the record), else the record's.
  std::wstring nwEffectiveName() const;
  bool nwIsDynamicBlock() const;
  int columnCount() const;  // MINSERT
  int rowCount() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // The attributes move with the reference; one that cannot take the transform (a non-uniform
  // scale) is carried along by its insertion point.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;

  // EXPLODE breaks an application's reference up as a plain block reference, without asking
  // its own explode, when this says true.
  virtual bool treatAsAcDbBlockRefForExplode() const { return false; }
  // What exploding a plain block reference gives, whatever an application class overrides.
  Acad::ErrorStatus nwExplodeAsBlockReference(AcDbVoidPtrArray& entitySet) const {
    return AcDbBlockReference::subExplode(entitySet);
  }
  // Appends what explode gives to the space (block) holding the reference, which stays.
  virtual Acad::ErrorStatus explodeToOwnerSpace() const;

 protected:
  // Lists the block name and insertion point too.
  void subList() const override;
  // Copies of the block's entities (attribute definitions left out; what an entity owns, such
  // as an old-style polyline's vertices, is not copied) placed as the reference shows them;
  // eNotApplicable for a block without entities, the failing status of an entity that cannot
  // be placed.
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
  // One grip at the insertion point; moving it moves the reference.
  using AcDbEntity::subGetGripPoints;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
};

class AcDbMInsertBlock : public AcDbBlockReference {
  NW_RX_DECLARE_MEMBERS(AcDbMInsertBlock)
};

class AcDbDimension : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbDimension)
 public:
  // 0 rotated, 1 aligned, 2 angular, 3 diameter, 4 radius, 5 3-point angular, 6 ordinate.
  int dimensionType() const;
  AcDbObjectId dimensionBlockId() const;
  AcDbObjectId dimensionStyle() const;
  Acad::ErrorStatus setDimensionStyle(AcDbObjectId style);
  std::wstring dimensionText() const;
  Acad::ErrorStatus setDimensionText(const ACHAR* text);
  AcGePoint3d textPosition() const;
  Acad::ErrorStatus setTextPosition(const AcGePoint3d& p);
  AcGePoint3d dimLinePoint() const;  // group 10 (definition point)
  // The block drawing the dimension (group 2); REQUIRES: a block record of the same drawing.
  Acad::ErrorStatus nwSetDimensionBlock(AcDbObjectId block);
  Acad::ErrorStatus nwSetMeasurement(double value);  // group 42
  double rotation() const;                           // group 50 (rotated dimensions)
  Acad::ErrorStatus setRotation(double angle);
  double measurement() const;
  double textRotation() const;
  AcGeVector3d normal() const;
  // A dimension variable: the entity's override (xdata "ACAD" DSTYLE) or the style's value.
  bool nwVar(std::wstring_view name, nw::cad::Group& value) const;
  double dimReal(std::wstring_view name) const;
  int dimInt(std::wstring_view name) const;
  double dimtxt() const { return dimReal(L"DIMTXT"); }
  double dimscale() const { return dimReal(L"DIMSCALE"); }
  double dimgap() const { return dimReal(L"DIMGAP"); }
  double dimexo() const { return dimReal(L"DIMEXO"); }
  double dimexe() const { return dimReal(L"DIMEXE"); }
  int dimtad() const { return dimInt(L"DIMTAD"); }
  AcCmColor dimclrt() const;
  AcCmColor dimclre() const;
  AcDb::LineWeight dimlwe() const { return static_cast<AcDb::LineWeight>(dimInt(L"DIMLWE")); }
  // The text style the dimension uses: its own override or its style's; the drawing's Standard
  // text style when neither names one, as for a dimension style.
  AcDbObjectId dimtxsty() const;
  // Sets an override (xdata "ACAD" DSTYLE) of a dimension variable.
  Acad::ErrorStatus nwSetOverride(std::wstring_view name, std::string_view value);
  Acad::ErrorStatus setDimtxt(double v) { return nwSetOverride(L"DIMTXT", realText(v)); }
  Acad::ErrorStatus setDimscale(double v) { return nwSetOverride(L"DIMSCALE", realText(v)); }
  Acad::ErrorStatus setDimclrt(const AcCmColor& c);
  // Makes every dimension variable of this dimension the record's value: the variables where
  // the record differs from the dimension's own style become overrides, the others follow
  // the style (overrides of them are dropped). Handle values (text style, arrow blocks) are
  // taken as the record holds them: REQUIRES a record of this dimension's drawing or one
  // made by getDimstyleData from it.
  Acad::ErrorStatus setDimstyleData(AcDbDimStyleTableRecord* record);
  Acad::ErrorStatus setDimstyleData(AcDbObjectId style);
  // A new record, in no database, named as the dimension's style and holding every variable
  // as this dimension uses it (overrides included). The caller owns it.
  Acad::ErrorStatus getDimstyleData(AcDbDimStyleTableRecord*& record) const;
  // Every kind: its points, text position, directions and measurement move with it, and so
  // does the picture block's content. eCannotScaleNonUniformly for a non-uniform scale.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;

 protected:
  // Notes the block an erase leaves behind (dbimpl.h: erasedDimensionBlocks).
  Acad::ErrorStatus subErase(bool erasing) override;
  // A new dimension's groups: its type (70) and the subclass of its kind.
  void initDimension(int type, std::string_view subclass);
  // A new dimension's text (null: none, the measurement shows) and style (null: kept).
  void initText(const ACHAR* text, AcDbObjectId style);

 private:
  static std::string realText(double v);
  // Replaces the DSTYLE list of the "ACAD" xdata (the application's other data stays).
  Acad::ErrorStatus storeOverrides(const std::vector<std::pair<int, nw::cad::Group>>& overrides);
};

// Linear dimensions: extension line origins (13, 14) and the dimension line point (10); a
// rotated dimension measures along its angle (50), an aligned one along its origins.
#define NW_DECLARE_LINEAR_DIMENSION(CLASS)                       \
  class CLASS : public AcDbDimension {                           \
    NW_RX_DECLARE_MEMBERS(CLASS)                                 \
   public:                                                       \
    CLASS();                                                     \
    AcGePoint3d xLine1Point() const;                             \
    Acad::ErrorStatus setXLine1Point(const AcGePoint3d& p);      \
    AcGePoint3d xLine2Point() const;                             \
    Acad::ErrorStatus setXLine2Point(const AcGePoint3d& p);      \
    AcGePoint3d dimLinePoint() const { return AcDbDimension::dimLinePoint(); } \
    Acad::ErrorStatus setDimLinePoint(const AcGePoint3d& p);     \
  };
NW_DECLARE_LINEAR_DIMENSION(AcDbRotatedDimension)
NW_DECLARE_LINEAR_DIMENSION(AcDbAlignedDimension)
#undef NW_DECLARE_LINEAR_DIMENSION
#define NW_DECLARE_DIMENSION(CLASS)          \
  class CLASS : public AcDbDimension {       \
    NW_RX_DECLARE_MEMBERS(CLASS)             \
   public:                                   \
    CLASS();                                 \
  };
NW_DECLARE_DIMENSION(AcDbRadialDimensionLarge)
#undef NW_DECLARE_DIMENSION

// The other kinds: the constructors take the points as the drafting picks them; dimension text
// and style as for every dimension (null text: the measurement; null style: "Standard").
// Angles are measured counter-clockwise from the first line to the second, through the arc
// point's side.
class AcDb2LineAngularDimension : public AcDbDimension {
  NW_RX_DECLARE_MEMBERS(AcDb2LineAngularDimension)
 public:
  AcDb2LineAngularDimension();
  AcDb2LineAngularDimension(const AcGePoint3d& xLine1Start, const AcGePoint3d& xLine1End, const AcGePoint3d& xLine2Start,
                            const AcGePoint3d& xLine2End, const AcGePoint3d& arcPoint, const ACHAR* dimText = nullptr,
                            AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d xLine1Start() const;  // 13
  AcGePoint3d xLine1End() const;    // 14
  AcGePoint3d xLine2Start() const;  // 15
  AcGePoint3d xLine2End() const;    // 10
  AcGePoint3d arcPoint() const;     // 16
  Acad::ErrorStatus setArcPoint(const AcGePoint3d& p);
};

class AcDb3PointAngularDimension : public AcDbDimension {
  NW_RX_DECLARE_MEMBERS(AcDb3PointAngularDimension)
 public:
  AcDb3PointAngularDimension();
  AcDb3PointAngularDimension(const AcGePoint3d& centerPoint, const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                             const AcGePoint3d& arcPoint, const ACHAR* dimText = nullptr,
                             AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d centerPoint() const;  // 15
  AcGePoint3d xLine1Point() const;  // 13
  AcGePoint3d xLine2Point() const;  // 14
  AcGePoint3d arcPoint() const;     // 10
  Acad::ErrorStatus setArcPoint(const AcGePoint3d& p);
};

// An arc-length dimension (ARC_DIMENSION): the arc about the centre (15) from the first
// extension line's point (13) to the second's (14), its dimension arc through the arc point
// (10), measured as the length of the arc on the arc point's side. The arc's start and end
// parameters (40, 41) are the angles of the two points about the centre; a partial dimension
// (70) measures part of an arc. A leader (71) runs from its first point (16) to its second
// (17). The arc symbol is DIMARCSYM: 0 before the text, 1 above it, 2 none. Geometry setters
// keep the measurement (42) in step.
class AcDbArcDimension : public AcDbDimension {
  NW_RX_DECLARE_MEMBERS(AcDbArcDimension)
 public:
  AcDbArcDimension();
  AcDbArcDimension(const AcGePoint3d& centerPoint, const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                   const AcGePoint3d& arcPoint, const ACHAR* dimText = nullptr,
                   AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d arcPoint() const;
  Acad::ErrorStatus setArcPoint(const AcGePoint3d& p);
  AcGePoint3d xLine1Point() const;
  Acad::ErrorStatus setXLine1Point(const AcGePoint3d& p);
  AcGePoint3d xLine2Point() const;
  Acad::ErrorStatus setXLine2Point(const AcGePoint3d& p);
  AcGePoint3d centerPoint() const;
  Acad::ErrorStatus setCenterPoint(const AcGePoint3d& p);
  double arcStartParam() const;
  Acad::ErrorStatus setArcStartParam(double param);
  double arcEndParam() const;
  Acad::ErrorStatus setArcEndParam(double param);
  bool isPartial() const;
  Acad::ErrorStatus setIsPartial(bool partial);
  bool hasLeader() const;
  Acad::ErrorStatus setHasLeader(bool leader);
  AcGePoint3d leader1Point() const;
  Acad::ErrorStatus setLeader1Point(const AcGePoint3d& p);
  AcGePoint3d leader2Point() const;
  Acad::ErrorStatus setLeader2Point(const AcGePoint3d& p);
  int arcSymbolType() const;
  Acad::ErrorStatus setArcSymbolType(int type);  // eInvalidInput outside 0..2
  // The arc's length on the arc point's side, from the current geometry.
  double nwArcLength() const;

 private:
  Acad::ErrorStatus writeGeometryPoint(int code, const AcGePoint3d& p);
};

class AcDbRadialDimension : public AcDbDimension {
  NW_RX_DECLARE_MEMBERS(AcDbRadialDimension)
 public:
  AcDbRadialDimension();
  AcDbRadialDimension(const AcGePoint3d& center, const AcGePoint3d& chordPoint, double leaderLength,
                      const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d center() const;      // 10
  AcGePoint3d chordPoint() const;  // 15
  double leaderLength() const;     // 40
  Acad::ErrorStatus setLeaderLength(double length);
};

class AcDbDiametricDimension : public AcDbDimension {
  NW_RX_DECLARE_MEMBERS(AcDbDiametricDimension)
 public:
  AcDbDiametricDimension();
  AcDbDiametricDimension(const AcGePoint3d& chordPoint, const AcGePoint3d& farChordPoint, double leaderLength,
                         const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d chordPoint() const;     // 15
  AcGePoint3d farChordPoint() const;  // 10
  double leaderLength() const;        // 40
  Acad::ErrorStatus setLeaderLength(double length);
};

// An ordinate dimension measures the feature's X (type flag 64) or Y distance from the origin.
class AcDbOrdinateDimension : public AcDbDimension {
  NW_RX_DECLARE_MEMBERS(AcDbOrdinateDimension)
 public:
  AcDbOrdinateDimension();
  AcDbOrdinateDimension(bool useXAxis, const AcGePoint3d& definingPoint, const AcGePoint3d& leaderEndPoint,
                        const ACHAR* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  bool isUsingXAxis() const;
  Acad::ErrorStatus useXAxis();
  Acad::ErrorStatus useYAxis();
  AcGePoint3d origin() const;          // 10
  Acad::ErrorStatus setOrigin(const AcGePoint3d& p);
  AcGePoint3d definingPoint() const;   // 13
  AcGePoint3d leaderEndPoint() const;  // 14
};

class AcDbLeader : public AcDbCurve {
  NW_RX_DECLARE_MEMBERS(AcDbLeader)
 public:
  AcDbLeader();
  int numVertices() const;
  AcGePoint3d vertexAt(int index) const;
  Acad::ErrorStatus appendVertex(const AcGePoint3d& p);
  bool hasArrowHead() const;  // 71
  Acad::ErrorStatus enableArrowHead();
  Acad::ErrorStatus disableArrowHead();
  bool isSplined() const;  // 72
  Acad::ErrorStatus setToSplineLeader();
  Acad::ErrorStatus setToStraightLeader();
  AcDbObjectId dimensionStyle() const;  // by name (3)
  // REQUIRES: a dimension style record of this drawing (else the open error).
  Acad::ErrorStatus setDimensionStyle(AcDbObjectId style);
  AcDbObjectId annotationObjId() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

// MULTILEADER: its groups in three places — the context data ("300 CONTEXT_DATA{" … "301 }":
// content scale, text and arrow sizes as drawn), its leaders ("302 LEADER{" … "303 }") and the
// entity's own values after the context. Setters write the entity's value and, where the
// context repeats it, the context's, and mark the property overridden (90) so that readers
// keep it rather than the style's. Colours are stored as AutoCAD's 32-bit colour values.
class AcDbMLeader : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbMLeader)
 public:
  // Leader line types (170): 0 invisible, 1 straight, 2 spline. Content types (172): 0 none,
  // 1 block, 2 multiline text, 3 tolerance. Attachment directions (271): 0 horizontal,
  // 1 vertical. Leader directions for attachments: 1 left, 2 right, 3 top, 4 bottom.
  enum LeaderDirection { kLeftLeader = 1, kRightLeader = 2, kTopLeader = 3, kBottomLeader = 4 };
  // A multileader with an empty multiline text content and one leader without lines.
  AcDbMLeader();
  AcDbObjectId MLeaderStyle() const;  // 340
  Acad::ErrorStatus setMLeaderStyle(AcDbObjectId style);
  std::wstring nwTextContents() const;  // context 304
  int leaderLineType() const;
  Acad::ErrorStatus setLeaderLineType(int type);
  AcCmColor leaderLineColor() const;  // 91
  Acad::ErrorStatus setLeaderLineColor(const AcCmColor& color);
  AcDbObjectId leaderLineTypeId() const;  // 341
  Acad::ErrorStatus setLeaderLineTypeId(AcDbObjectId linetype);
  AcDb::LineWeight leaderLineWeight() const;  // 171
  Acad::ErrorStatus setLeaderLineWeight(AcDb::LineWeight weight);
  bool enableLanding() const;  // 290
  Acad::ErrorStatus setEnableLanding(bool enable);
  bool enableDogleg() const;  // 291
  Acad::ErrorStatus setEnableDogleg(bool enable);
  double doglegLength() const;  // 41
  Acad::ErrorStatus setDoglegLength(double length);
  // One leader's dogleg (40 of its LEADER block); eInvalidIndex when there is no such leader.
  Acad::ErrorStatus doglegLength(int leaderIndex, double& length) const;
  Acad::ErrorStatus setDoglegLength(int leaderIndex, double length);
  AcDbObjectId arrowSymbolId() const;  // 342; null for the default closed filled arrow
  Acad::ErrorStatus setArrowSymbolId(AcDbObjectId arrow);
  double arrowSize() const;  // 42, context 140
  Acad::ErrorStatus setArrowSize(double size);
  int contentType() const;  // 172
  AcDbObjectId textStyleId() const;  // 343, context 340
  Acad::ErrorStatus setTextStyleId(AcDbObjectId style);
  double textHeight() const;  // context 41
  Acad::ErrorStatus setTextHeight(double height);
  int textAttachmentDirection() const;  // 271
  Acad::ErrorStatus setTextAttachmentDirection(int direction);
  // Attachment type of one side (left 173, right 95, top 273, bottom 272; context 174, 175,
  // 273, 272); eInvalidInput for another direction on the setter, -1 from the getter.
  int textAttachmentType(LeaderDirection direction) const;
  Acad::ErrorStatus setTextAttachmentType(int type, LeaderDirection direction);
  int textAlignmentType() const;  // 175, context 176
  Acad::ErrorStatus setTextAlignmentType(int type);
  bool enableFrameText() const;  // 292
  Acad::ErrorStatus setEnableFrameText(bool enable);
  double landingGap() const;  // context 145
  Acad::ErrorStatus setLandingGap(double gap);
  double scale() const;  // 45, context 40
  Acad::ErrorStatus setScale(double scale);  // eInvalidInput for scale <= 0
  // The text content as a new multiline text the caller owns (contents, style, location,
  // direction, rotation, width, height, line spacing, attachment, flow direction, background
  // fill); null when the content is not text.
  AcDbMText* mtext() const;
  // Makes the content multiline text with those values of `text`. eInvalidInput for null or
  // when the content is a block.
  Acad::ErrorStatus setMText(const AcDbMText* text);

  // Block content: the block record (entity 344, context 341) drawn at the context's position
  // (15) with its scale (16) and rotation (46). Setting it makes the content a block (172 = 1,
  // context 290 = 0 and 296 = 1), drops the text content and marks content type and block as
  // overridden; eInvalidInput for a null id.
  AcDbObjectId blockContentId() const;
  Acad::ErrorStatus setBlockContentId(AcDbObjectId block);
  AcGePoint3d blockPosition() const;
  Acad::ErrorStatus setBlockPosition(const AcGePoint3d& position);
  double blockScale() const;     // context 16 (x)
  double blockRotation() const;  // context 46

  // Leader lines ("304 LEADER_LINE{" … "305 }" inside a leader), named by their index (91).
  // A line's vertices are its own (10) followed by its leader's last point (the leader's 10
  // when its 290 is set); the lines of one leader share that last point. A line index that
  // names no line gives eInvalidIndex, as does a vertex index outside the line.
  std::vector<int> nwLeaderLineIndexes() const;
  // Adds a line to the first leader with `point` as its first vertex; its index is returned.
  Acad::ErrorStatus addLeaderLine(const AcGePoint3d& point, int& leaderLineIndex);
  Acad::ErrorStatus numVertices(int leaderLineIndex, int& count) const;
  Acad::ErrorStatus getVertex(int leaderLineIndex, int index, AcGePoint3d& point) const;
  Acad::ErrorStatus getFirstVertex(int leaderLineIndex, AcGePoint3d& point) const;
  Acad::ErrorStatus getLastVertex(int leaderLineIndex, AcGePoint3d& point) const;
  // Makes `point` the line's last vertex (its leader's last point); the old last point stays
  // as the line's own vertex.
  Acad::ErrorStatus addLastVertex(int leaderLineIndex, const AcGePoint3d& point);
  // The leader (its position among the "302 LEADER{" blocks) a line belongs to, and a leader's
  // dogleg direction (its 11).
  Acad::ErrorStatus getLeaderIndex(int leaderLineIndex, int& leaderIndex) const;
  Acad::ErrorStatus getDoglegDirection(int leaderIndex, AcGeVector3d& direction) const;
  // The leaders, the content and its plane; sizes follow a uniform scale (a non-uniform one
  // gives eCannotScaleNonUniformly).
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;

 private:
  enum class Part { kContext, kEntity };
  std::vector<AcGePoint3d> lineVertices(int leaderLineIndex, bool& found) const;
  const nw::cad::Group* partGroup(Part part, int code) const;
  // Replaces the part's group or adds it at the end of the part.
  void setPartGroup(Part part, int code, std::string value);
  // Sets the entity's group (and the context's, when contextCode is not 0) and the override bit.
  Acad::ErrorStatus writeOverride(int code, int contextCode, std::string value, int overrideBit);
  double partReal(Part part, int code, double fallback) const;
  long long partInt(Part part, int code, long long fallback) const;
  AcDbObjectId partId(Part part, int code) const;
};

class AcDbMline : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbMline)
 public:
  AcDbMline();
  AcDbObjectId style() const;  // 340
  std::wstring styleName() const;  // 2
  double scale() const;        // 40
  int justification() const;   // 70
  int numVertices() const;     // 72
  AcGePoint3d vertexAt(int index) const;  // 11 groups
  bool isClosed() const;       // 71 bit 2
  AcGeVector3d normal() const;
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);  // 210
  // Building a multiline: each change writes every vertex again with its direction, miter and
  // the element parameters of the style (offsets times scale, shifted by the justification:
  // 0 top, 1 zero, 2 bottom). REQUIRES: write access; the style open-able for read.
  Acad::ErrorStatus setStyle(AcDbObjectId style);
  Acad::ErrorStatus setScale(double scale);
  Acad::ErrorStatus setJustification(int justification);
  Acad::ErrorStatus appendSeg(const AcGePoint3d& point);
  Acad::ErrorStatus setClosedMline(bool closed);
  // Vertices, directions and element offsets; eCannotScaleNonUniformly for a non-uniform scale.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;

 private:
  // Rewrites the vertex groups (72, 73, 10, 11/12/13, 74/41, 75) from the vertices.
  Acad::ErrorStatus rebuild(const std::vector<AcGePoint3d>& vertices);
};

class AcDbTable : public AcDbBlockReference {
  NW_RX_DECLARE_MEMBERS(AcDbTable)
 public:
  AcDbTable();
  int numRows() const;     // 91
  int numColumns() const;  // 92
  // Cell texts (group 1 / 302 in cell order); empty when none.
  std::wstring textString(int row, int column) const;
  AcDbObjectId tableStyle() const;  // 342
  // As a block reference, with the table's direction (11).
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbViewport : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbViewport)
 public:
  AcDbViewport();
  AcGePoint3d centerPoint() const;  // paper space
  Acad::ErrorStatus setCenterPoint(const AcGePoint3d& p);
  double width() const;
  Acad::ErrorStatus setWidth(double w);
  double height() const;
  Acad::ErrorStatus setHeight(double h);
  AcGePoint2d viewCenter() const;   // model space (DCS)
  Acad::ErrorStatus setViewCenter(const AcGePoint2d& p);
  double viewHeight() const;
  Acad::ErrorStatus setViewHeight(double h);
  AcGePoint3d viewTarget() const;
  AcGeVector3d viewDirection() const;
  double twistAngle() const;
  int number() const;               // 69: 1 is the paper space's own viewport
  bool isOn() const;                // status flag 90 bit 0x20000 off
  int statusFlags() const;
  double customScale() const;       // view height / height
  // Layers frozen in this viewport (331).
  std::vector<AcDbObjectId> nwFrozenLayers() const;
  bool isLayerFrozenInViewport(AcDbObjectId layer) const;
  // Freezes the layers in this viewport (those frozen already stay as they are).
  Acad::ErrorStatus freezeLayersInViewport(const AcDbObjectIdArray& layers);
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // The frame on the paper moves and scales uniformly (the view keeps its model area, so its
  // scale changes); a rotation, mirror or other transform gives eNotApplicable.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbRasterImage : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbRasterImage)
 public:
  AcGePoint3d insertionPoint() const;
  AcDbObjectId imageDefId() const;  // 340
  // The lower-left corner and the vectors along the whole image's width and height (a pixel's
  // vectors 11 and 12 times the size in pixels 13).
  void getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const;
  AcGePoint2d imageSize() const;  // 13, in pixels (width, height)
  // The clip boundary (14) in world coordinates, a rectangle's two corners made four; empty
  // when clipping is off (280 0) or there is no boundary.
  std::vector<AcGePoint3d> nwClipBoundary() const;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

class AcDbWipeout : public AcDbRasterImage {
  NW_RX_DECLARE_MEMBERS(AcDbWipeout)
};

class AcDbOle2Frame : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbOle2Frame)
 public:
  AcGePoint3d upperLeft() const;
  AcGePoint3d lowerRight() const;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

// 3DSOLID. A solid read from a drawing keeps its modeller data opaque. A solid made here as a
// primitive (createBox, …; each centred on the origin as AutoCAD makes them) has no modeller
// body: the primitive's kind, centre and sizes are kept as the xdata of the registered
// application "NORMWRIGHT_SOLID" (1000 kind, 1011 centre, three 1040 sizes), which is
// registered when the solid joins a drawing. Its extents and wire come from that description;
// other programs see an empty solid. Sizes not above 0 give eInvalidInput (a frustum's top
// radius may be 0).
class AcDb3dSolid : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDb3dSolid)
 public:
  enum class NwPrimitiveKind { kNone, kBox, kWedge, kFrustum, kSphere, kTorus };
  // A primitive's sizes: box and wedge x, y, z lengths; frustum height, base radius, top
  // radius; sphere radius; torus major and minor radius.
  struct NwPrimitive {
    NwPrimitiveKind kind = NwPrimitiveKind::kNone;
    AcGePoint3d center;
    double sizes[3] = {0, 0, 0};
  };
  AcDb3dSolid();
  // The modeller data (groups 1 and 3), kept opaque.
  std::wstring nwModelerData() const;
  Acad::ErrorStatus createBox(double xLen, double yLen, double zLen);
  // The wedge's slope falls from the top of its -x face to the bottom of its +x face.
  Acad::ErrorStatus createWedge(double xLen, double yLen, double zLen);
  // A circular frustum along z (an elliptical one when xRadius and yRadius differ is not
  // made: eInvalidInput).
  Acad::ErrorStatus createFrustum(double height, double xRadius, double yRadius, double topXRadius);
  Acad::ErrorStatus createSphere(double radius);
  // REQUIRES: minorRadius below majorRadius (else eInvalidInput).
  Acad::ErrorStatus createTorus(double majorRadius, double minorRadius);
  // The primitive this solid was made as; kind kNone for a solid read with modeller data.
  NwPrimitive nwPrimitive() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;

 private:
  Acad::ErrorStatus makePrimitive(const NwPrimitive& primitive);
};

class AcDbRegion : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbRegion)
};
class AcDbBody : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbBody)
};
// RAY (from its base point along its direction) and XLINE (both ways): curves, as in the host.
class AcDbRay : public AcDbCurve {
  NW_RX_DECLARE_MEMBERS(AcDbRay)
 public:
  AcDbRay();  // at the origin along x
  AcGePoint3d basePoint() const;  // 10
  Acad::ErrorStatus setBasePoint(const AcGePoint3d& p);
  AcGeVector3d unitDir() const;   // 11
  // eInvalidInput for a zero vector; others are made unit length.
  Acad::ErrorStatus setUnitDir(const AcGeVector3d& direction);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};
class AcDbXline : public AcDbCurve {
  NW_RX_DECLARE_MEMBERS(AcDbXline)
 public:
  AcDbXline();  // at the origin along x
  AcGePoint3d basePoint() const;  // 10
  Acad::ErrorStatus setBasePoint(const AcGePoint3d& p);
  AcGeVector3d unitDir() const;   // 11
  // eInvalidInput for a zero vector; others are made unit length.
  Acad::ErrorStatus setUnitDir(const AcGeVector3d& direction);
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};
class AcDbShape : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbShape)
 public:
  // As a text: eCannotScaleNonUniformly for a non-uniform scale.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
};

// BLOCK and ENDBLK of a block record.
class AcDbBlockBegin : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbBlockBegin)
 public:
  AcDbBlockBegin();
  std::wstring nwName() const;
  // The block's name (groups 2 and 3), kept equal to its record's name.
  void nwSetName(const std::wstring& name);
  AcGePoint3d nwOrigin() const;
  void nwSetOrigin(const AcGePoint3d& origin);
  std::wstring nwPathName() const;  // group 1 (xref path)
  void nwSetPathName(const std::wstring& path);
  std::wstring nwDescription() const;  // group 4
  void nwSetDescription(const std::wstring& text);
  void nwSetFlags(int flags);  // group 70: 1 anonymous, 4 xref, 8 overlay, …
};
class AcDbBlockEnd : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbBlockEnd)
 public:
  AcDbBlockEnd();
};
