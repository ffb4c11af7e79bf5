// The class tree is the host's: every platform class sits under the parent the host's class
// hierarchy gives it, so isKindOf (and the casts built on it) answer as they do there.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/cad/dbents.h"
#include "platform/cad/rxbuiltins.h"
#include "platform/win/codepage.h"

namespace {

// Class -> parent, from the host's published class hierarchy. AcDbAnnotationScale is the one
// platform decision: the host's is an object context beside the database objects, here it is
// the SCALE object itself and so a database object.
const std::map<std::wstring, std::wstring> kHostParents = {
    {L"AcGiDrawable", L"AcRxObject"}, {L"AcDbObject", L"AcGiDrawable"}, {L"AcDbEntity", L"AcDbObject"},
    {L"AcDbProxyObject", L"AcDbObject"}, {L"AcDbProxyEntity", L"AcDbEntity"},
    {L"AcDbSymbolTable", L"AcDbObject"}, {L"AcDbBlockTable", L"AcDbSymbolTable"},
    {L"AcDbLayerTable", L"AcDbSymbolTable"}, {L"AcDbLinetypeTable", L"AcDbSymbolTable"},
    {L"AcDbTextStyleTable", L"AcDbSymbolTable"}, {L"AcDbDimStyleTable", L"AcDbSymbolTable"},
    {L"AcDbRegAppTable", L"AcDbSymbolTable"}, {L"AcDbAbstractViewTable", L"AcDbSymbolTable"},
    {L"AcDbViewTable", L"AcDbAbstractViewTable"}, {L"AcDbViewportTable", L"AcDbAbstractViewTable"},
    {L"AcDbUCSTable", L"AcDbSymbolTable"}, {L"AcDbSymbolTableRecord", L"AcDbObject"},
    {L"AcDbBlockTableRecord", L"AcDbSymbolTableRecord"}, {L"AcDbLayerTableRecord", L"AcDbSymbolTableRecord"},
    {L"AcDbLinetypeTableRecord", L"AcDbSymbolTableRecord"}, {L"AcDbTextStyleTableRecord", L"AcDbSymbolTableRecord"},
    {L"AcDbDimStyleTableRecord", L"AcDbSymbolTableRecord"}, {L"AcDbRegAppTableRecord", L"AcDbSymbolTableRecord"},
    {L"AcDbAbstractViewTableRecord", L"AcDbSymbolTableRecord"},
    {L"AcDbViewTableRecord", L"AcDbAbstractViewTableRecord"},
    {L"AcDbViewportTableRecord", L"AcDbAbstractViewTableRecord"}, {L"AcDbUCSTableRecord", L"AcDbSymbolTableRecord"},
    {L"AcDbCurve", L"AcDbEntity"}, {L"AcDbLine", L"AcDbCurve"}, {L"AcDbCircle", L"AcDbCurve"},
    {L"AcDbArc", L"AcDbCurve"}, {L"AcDbEllipse", L"AcDbCurve"}, {L"AcDbSpline", L"AcDbCurve"},
    {L"AcDbPoint", L"AcDbEntity"}, {L"AcDbPolyline", L"AcDbCurve"}, {L"AcDbVertex", L"AcDbEntity"},
    {L"AcDb2dVertex", L"AcDbVertex"}, {L"AcDb3dPolylineVertex", L"AcDbVertex"},
    {L"AcDbSequenceEnd", L"AcDbEntity"}, {L"AcDb2dPolyline", L"AcDbCurve"}, {L"AcDb3dPolyline", L"AcDbCurve"},
    {L"AcDbPolyFaceMesh", L"AcDbEntity"}, {L"AcDbPolygonMesh", L"AcDbEntity"}, {L"AcDbFace", L"AcDbEntity"},
    {L"AcDbSolid", L"AcDbEntity"}, {L"AcDbTrace", L"AcDbEntity"}, {L"AcDbHatch", L"AcDbEntity"},
    {L"AcDbText", L"AcDbEntity"}, {L"AcDbAttributeDefinition", L"AcDbText"}, {L"AcDbAttribute", L"AcDbText"},
    {L"AcDbMText", L"AcDbEntity"}, {L"AcDbBlockReference", L"AcDbEntity"},
    {L"AcDbMInsertBlock", L"AcDbBlockReference"}, {L"AcDbDimension", L"AcDbEntity"},
    {L"AcDbRotatedDimension", L"AcDbDimension"}, {L"AcDbAlignedDimension", L"AcDbDimension"},
    {L"AcDb2LineAngularDimension", L"AcDbDimension"}, {L"AcDbDiametricDimension", L"AcDbDimension"},
    {L"AcDbRadialDimension", L"AcDbDimension"}, {L"AcDb3PointAngularDimension", L"AcDbDimension"},
    {L"AcDbOrdinateDimension", L"AcDbDimension"}, {L"AcDbArcDimension", L"AcDbDimension"},
    {L"AcDbRadialDimensionLarge", L"AcDbDimension"}, {L"AcDbLeader", L"AcDbCurve"},
    {L"AcDbMLeader", L"AcDbEntity"}, {L"AcDbMline", L"AcDbEntity"}, {L"AcDbTable", L"AcDbBlockReference"},
    {L"AcDbViewport", L"AcDbEntity"}, {L"AcDbImage", L"AcDbEntity"}, {L"AcDbRasterImage", L"AcDbImage"},
    {L"AcDbWipeout", L"AcDbRasterImage"}, {L"AcDbFrame", L"AcDbEntity"}, {L"AcDbOleFrame", L"AcDbFrame"},
    {L"AcDbOle2Frame", L"AcDbOleFrame"}, {L"AcDb3dSolid", L"AcDbEntity"}, {L"AcDbRegion", L"AcDbEntity"},
    {L"AcDbBody", L"AcDbEntity"}, {L"AcDbRay", L"AcDbCurve"}, {L"AcDbXline", L"AcDbCurve"},
    {L"AcDbShape", L"AcDbEntity"}, {L"AcDbBlockBegin", L"AcDbEntity"}, {L"AcDbBlockEnd", L"AcDbEntity"},
    {L"AcDbDictionary", L"AcDbObject"}, {L"AcDbXrecord", L"AcDbObject"}, {L"AcDbPlotSettings", L"AcDbObject"},
    {L"AcDbLayout", L"AcDbPlotSettings"}, {L"AcDbMLeaderStyle", L"AcDbObject"}, {L"AcDbMlineStyle", L"AcDbObject"},
    {L"AcDbAnnotationScale", L"AcDbObject"}, {L"AcDbGroup", L"AcDbObject"}, {L"AcDbSortentsTable", L"AcDbObject"},
    {L"AcDbFilter", L"AcDbObject"}, {L"AcDbLayerFilter", L"AcDbFilter"},
};

// The registry and the table are compared in both directions, so an extra class, a wrong parent
// and a missing class each show up. The checks record failures without stopping, so one run lists
// every mismatch by class name. Adding, renaming or moving a built-in class therefore means
// changing kHostParents along with it.
TEST(ClassTree, EveryPlatformClassHasTheHostsParent) {
  // Keyed by class name like kHostParents, so either map can be looked up with the other's keys
  // and failures come out in name order.
  std::map<std::wstring, std::wstring> registered;
  // Classes that are not built in are passed over, as the table covers the platform's own only.
  // The parent test also guards the name() call on it: a root has no parent to compare, and
  // AcRxObject stands in the table just as a parent, never as a key.
  for (const AcRxClass* cls : nw::cad::registeredClasses())
    if (cls->isBuiltIn() && cls->myParent()) registered[cls->name()] = cls->myParent()->name();
  for (const auto& [name, parent] : registered) {
    const auto host = kHostParents.find(name);
    // A class the table does not know is a failure rather than a skip, which keeps the table
    // complete as classes are added.
    if (host == kHostParents.end()) {
      ADD_FAILURE() << nw::toUtf8(name) << " is registered but has no parent in the host's table";
      // Without this the comparison below would read through the end iterator.
      continue;
    }
    // Both names are turned into UTF-8 so that a failure prints them as text. AcDbArc registered
    // under AcDbEntity, for example, would show that name against AcDbCurve.
    EXPECT_EQ(nw::toUtf8(parent), nw::toUtf8(host->second)) << nw::toUtf8(name);
  }
  // The loop above sees registered classes only, so a table entry that was never registered would
  // pass it unnoticed. Just the name matters here, since parents were compared above.
  for (const auto& [name, parent] : kHostParents)
    EXPECT_TRUE(registered.count(name)) << nw::toUtf8(name) << " of the host's tree is not registered";
}

// What the tree means for callers: construction lines are curves, a 3D polyline is no 2D one.
TEST(ClassTree, CastsFollowTheTree) {
  AcDbRay ray;
  AcDbXline xline;
  AcDb3dPolyline polyline3d;
  AcDb2dPolyline polyline2d;
  // The cast gives null when the object's class does not have AcDbCurve among its ancestors.
  EXPECT_NE(AcDbCurve::cast(&ray), nullptr);
  EXPECT_NE(AcDbCurve::cast(&xline), nullptr);
  EXPECT_NE(AcDbCurve::cast(&polyline3d), nullptr);
  // The two polylines are siblings under AcDbCurve, so the cast must fail in both directions.
  EXPECT_EQ(AcDb2dPolyline::cast(&polyline3d), nullptr);
  EXPECT_EQ(AcDb3dPolyline::cast(&polyline2d), nullptr);
  // VertexPolyline has no entry in kHostParents, so the table test does not cover this cast.
  // Comparing addresses also shows that the same object comes back.
  EXPECT_EQ(nw::cad::VertexPolyline::cast(&polyline3d), &polyline3d);
  // This needs the whole chain, not just the direct parent: AcDb3dPolyline, AcDbCurve, AcDbEntity,
  // AcDbObject, three steps up.
  EXPECT_TRUE(polyline3d.isKindOf(AcDbObject::desc()));
}

}  // namespace
