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

#include <string>
#include <vector>

#include "platform/cad/dbmain.h"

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
};

class AcDbPoint : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbPoint)
 public:
  AcDbPoint();
  explicit AcDbPoint(const AcGePoint3d& position);
  AcGePoint3d position() const;
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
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
  AcGePoint3d position() const;
  double bulge() const;
  double startWidth() const;
  double endWidth() const;
};

class AcDb3dPolylineVertex : public AcDbVertex {
  NW_RX_DECLARE_MEMBERS(AcDb3dPolylineVertex)
 public:
  AcDb3dPolylineVertex();
  explicit AcDb3dPolylineVertex(const AcGePoint3d& position);
  AcGePoint3d position() const;
};

class AcDbSequenceEnd : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbSequenceEnd)
 public:
  AcDbSequenceEnd();
};

// POLYLINE with its VERTEX sub-entities (2D: flags without 8/16/64; 3D: flag 8).
class AcDb2dPolyline : public AcDbCurve {
  NW_RX_DECLARE_MEMBERS(AcDb2dPolyline)
 public:
  AcDb2dPolyline();
  bool isClosed() const override;
  Acad::ErrorStatus makeClosed();
  Acad::ErrorStatus makeOpen();
  double elevation() const;
  AcGeVector3d normal() const;
  // The VERTEX sub-entities in order.
  std::vector<AcDbObjectId> nwVertexIds() const;
  // Appends a vertex (the polyline must be in a database and open for write).
  Acad::ErrorStatus appendVertex(AcDbVertex* vertex);
  Acad::ErrorStatus appendVertex(AcDbObjectId& id, AcDbVertex* vertex);
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
};

class AcDb3dPolyline : public AcDb2dPolyline {
  NW_RX_DECLARE_MEMBERS(AcDb3dPolyline)
 public:
  AcDb3dPolyline();
  explicit AcDb3dPolyline(bool closed);
};

class AcDbPolyFaceMesh : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbPolyFaceMesh)
};

class AcDbPolygonMesh : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbPolygonMesh)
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
};

class AcDbTrace : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbTrace)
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
  double patternSpace() const;
  bool isSolidFill() const;
  bool associative() const;
  int numLoops() const;
  // Loop type flags (group 92) of each boundary path.
  std::vector<int> nwLoopTypes() const;
  int numPatternDefinitions() const;
  double elevation() const;
  AcGeVector3d normal() const;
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
  double lineSpacingFactor() const;
  // The four corners of the text's box (location, attachment, width and actual height).
  Acad::ErrorStatus getBoundingPoints(std::vector<AcGePoint3d>& points) const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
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
  Acad::ErrorStatus appendAttribute(AcDbAttribute* attribute);
  Acad::ErrorStatus appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute);
  // The name of the block as its user sees it: for an anonymous block made from a dynamic
  // block, the dynamic block's name (xdata "AcDbBlockRepBTag" of the record), else the record's.
  std::wstring nwEffectiveName() const;
  bool nwIsDynamicBlock() const;
  int columnCount() const;  // MINSERT
  int rowCount() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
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
  AcDbObjectId dimtxsty() const;
  // Sets an override (xdata "ACAD" DSTYLE) of a dimension variable.
  Acad::ErrorStatus nwSetOverride(std::wstring_view name, std::string_view value);
  Acad::ErrorStatus setDimtxt(double v) { return nwSetOverride(L"DIMTXT", realText(v)); }
  Acad::ErrorStatus setDimscale(double v) { return nwSetOverride(L"DIMSCALE", realText(v)); }
  Acad::ErrorStatus setDimclrt(const AcCmColor& c);

 private:
  static std::string realText(double v);
};

#define NW_DECLARE_DIMENSION(CLASS)          \
  class CLASS : public AcDbDimension {       \
    NW_RX_DECLARE_MEMBERS(CLASS)             \
   public:                                   \
    CLASS();                                 \
  };
NW_DECLARE_DIMENSION(AcDbRotatedDimension)
NW_DECLARE_DIMENSION(AcDbAlignedDimension)
NW_DECLARE_DIMENSION(AcDb2LineAngularDimension)
NW_DECLARE_DIMENSION(AcDbDiametricDimension)
NW_DECLARE_DIMENSION(AcDbRadialDimension)
NW_DECLARE_DIMENSION(AcDb3PointAngularDimension)
NW_DECLARE_DIMENSION(AcDbOrdinateDimension)
NW_DECLARE_DIMENSION(AcDbArcDimension)
NW_DECLARE_DIMENSION(AcDbRadialDimensionLarge)
#undef NW_DECLARE_DIMENSION

class AcDbLeader : public AcDbCurve {
  NW_RX_DECLARE_MEMBERS(AcDbLeader)
 public:
  AcDbLeader();
  int numVertices() const;
  AcGePoint3d vertexAt(int index) const;
  Acad::ErrorStatus appendVertex(const AcGePoint3d& p);
  bool hasArrowHead() const;
  bool isSplined() const;
  AcDbObjectId dimensionStyle() const;
  AcDbObjectId annotationObjId() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
};

class AcDbMLeader : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbMLeader)
 public:
  AcDbMLeader();
  AcDbObjectId MLeaderStyle() const;  // 340
  std::wstring nwTextContents() const;  // 304
  double textHeight() const;          // 44? (context data 41)
  AcDbObjectId arrowSymbolId() const;
  double scale() const;               // context data 40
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
  // Layers frozen in this viewport (341).
  std::vector<AcDbObjectId> nwFrozenLayers() const;
  bool isLayerFrozenInViewport(AcDbObjectId layer) const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
};

class AcDbRasterImage : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbRasterImage)
 public:
  AcGePoint3d insertionPoint() const;
  AcDbObjectId imageDefId() const;  // 340
};

class AcDbWipeout : public AcDbRasterImage {
  NW_RX_DECLARE_MEMBERS(AcDbWipeout)
};

class AcDbOle2Frame : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbOle2Frame)
 public:
  AcGePoint3d upperLeft() const;
  AcGePoint3d lowerRight() const;
};

class AcDb3dSolid : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDb3dSolid)
 public:
  AcDb3dSolid();
  // The modeller data (groups 1 and 3), kept opaque.
  std::wstring nwModelerData() const;
};

class AcDbRegion : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbRegion)
};
class AcDbBody : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbBody)
};
class AcDbRay : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbRay)
};
class AcDbXline : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbXline)
};
class AcDbShape : public AcDbEntity {
  NW_RX_DECLARE_MEMBERS(AcDbShape)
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
