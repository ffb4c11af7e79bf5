#include "platform/cad/rxobject.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <memory>
#include <cstdio>
#include <cwchar>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/rxbuiltins.h"

namespace nw::cad {
namespace {

template <typename T>
AcRxObject* make() {
  return new T;
}

struct BuiltIn {
  const ACHAR* name;
  const ACHAR* parent;
  const ACHAR* dxfName;
  AcRxPseudoConstructor make;
};

// The platform's classes, parents first, each under the parent the host's class tree gives it
// (abstract classes without a constructor stand where the host has them, so that isKindOf
// answers as it does there).
const BuiltIn kBuiltIns[] = {
    {L"AcGiDrawable", L"AcRxObject", L"", nullptr},
    {L"AcDbObject", L"AcGiDrawable", L"", nullptr},
    {L"AcDbEntity", L"AcDbObject", L"", nullptr},
    {L"AcDbProxyObject", L"AcDbObject", L"ACAD_PROXY_OBJECT", make<AcDbProxyObject>},
    {L"AcDbProxyEntity", L"AcDbEntity", L"ACAD_PROXY_ENTITY", make<AcDbProxyEntity>},
    {L"AcDbSymbolTable", L"AcDbObject", L"TABLE", make<AcDbSymbolTable>},
    {L"AcDbBlockTable", L"AcDbSymbolTable", L"", make<AcDbBlockTable>},
    {L"AcDbLayerTable", L"AcDbSymbolTable", L"", make<AcDbLayerTable>},
    {L"AcDbLinetypeTable", L"AcDbSymbolTable", L"", make<AcDbLinetypeTable>},
    {L"AcDbTextStyleTable", L"AcDbSymbolTable", L"", make<AcDbTextStyleTable>},
    {L"AcDbDimStyleTable", L"AcDbSymbolTable", L"", make<AcDbDimStyleTable>},
    {L"AcDbRegAppTable", L"AcDbSymbolTable", L"", make<AcDbRegAppTable>},
    {L"AcDbAbstractViewTable", L"AcDbSymbolTable", L"", nullptr},
    {L"AcDbViewTable", L"AcDbAbstractViewTable", L"", make<AcDbViewTable>},
    {L"AcDbViewportTable", L"AcDbAbstractViewTable", L"", make<AcDbViewportTable>},
    {L"AcDbUCSTable", L"AcDbSymbolTable", L"", make<AcDbUCSTable>},
    {L"AcDbSymbolTableRecord", L"AcDbObject", L"", nullptr},
    {L"AcDbBlockTableRecord", L"AcDbSymbolTableRecord", L"BLOCK_RECORD", make<AcDbBlockTableRecord>},
    {L"AcDbLayerTableRecord", L"AcDbSymbolTableRecord", L"LAYER", make<AcDbLayerTableRecord>},
    {L"AcDbLinetypeTableRecord", L"AcDbSymbolTableRecord", L"LTYPE", make<AcDbLinetypeTableRecord>},
    {L"AcDbTextStyleTableRecord", L"AcDbSymbolTableRecord", L"STYLE", make<AcDbTextStyleTableRecord>},
    {L"AcDbDimStyleTableRecord", L"AcDbSymbolTableRecord", L"DIMSTYLE", make<AcDbDimStyleTableRecord>},
    {L"AcDbRegAppTableRecord", L"AcDbSymbolTableRecord", L"APPID", make<AcDbRegAppTableRecord>},
    {L"AcDbAbstractViewTableRecord", L"AcDbSymbolTableRecord", L"", nullptr},
    {L"AcDbViewTableRecord", L"AcDbAbstractViewTableRecord", L"VIEW", make<AcDbViewTableRecord>},
    {L"AcDbViewportTableRecord", L"AcDbAbstractViewTableRecord", L"VPORT", make<AcDbViewportTableRecord>},
    {L"AcDbUCSTableRecord", L"AcDbSymbolTableRecord", L"UCS", make<AcDbUCSTableRecord>},
    {L"AcDbCurve", L"AcDbEntity", L"", nullptr},
    {L"AcDbLine", L"AcDbCurve", L"LINE", make<AcDbLine>},
    {L"AcDbCircle", L"AcDbCurve", L"CIRCLE", make<AcDbCircle>},
    {L"AcDbArc", L"AcDbCurve", L"ARC", make<AcDbArc>},
    {L"AcDbEllipse", L"AcDbCurve", L"ELLIPSE", make<AcDbEllipse>},
    {L"AcDbSpline", L"AcDbCurve", L"SPLINE", make<AcDbSpline>},
    {L"AcDbPoint", L"AcDbEntity", L"POINT", make<AcDbPoint>},
    {L"AcDbPolyline", L"AcDbCurve", L"LWPOLYLINE", make<AcDbPolyline>},
    {L"AcDbVertex", L"AcDbEntity", L"", nullptr},
    {L"AcDb2dVertex", L"AcDbVertex", L"VERTEX", make<AcDb2dVertex>},
    {L"AcDb3dPolylineVertex", L"AcDbVertex", L"VERTEX", make<AcDb3dPolylineVertex>},
    {L"AcDbSequenceEnd", L"AcDbEntity", L"SEQEND", make<AcDbSequenceEnd>},
    {L"AcDb2dPolyline", L"AcDbCurve", L"POLYLINE", make<AcDb2dPolyline>},
    {L"AcDb3dPolyline", L"AcDbCurve", L"POLYLINE", make<AcDb3dPolyline>},
    {L"AcDbPolyFaceMesh", L"AcDbEntity", L"", make<AcDbPolyFaceMesh>},
    {L"AcDbPolygonMesh", L"AcDbEntity", L"", make<AcDbPolygonMesh>},
    {L"AcDbFace", L"AcDbEntity", L"3DFACE", make<AcDbFace>},
    {L"AcDbSolid", L"AcDbEntity", L"SOLID", make<AcDbSolid>},
    {L"AcDbTrace", L"AcDbEntity", L"TRACE", make<AcDbTrace>},
    {L"AcDbHatch", L"AcDbEntity", L"HATCH", make<AcDbHatch>},
    {L"AcDbText", L"AcDbEntity", L"TEXT", make<AcDbText>},
    {L"AcDbAttributeDefinition", L"AcDbText", L"ATTDEF", make<AcDbAttributeDefinition>},
    {L"AcDbAttribute", L"AcDbText", L"ATTRIB", make<AcDbAttribute>},
    {L"AcDbMText", L"AcDbEntity", L"MTEXT", make<AcDbMText>},
    {L"AcDbBlockReference", L"AcDbEntity", L"INSERT", make<AcDbBlockReference>},
    {L"AcDbMInsertBlock", L"AcDbBlockReference", L"", make<AcDbMInsertBlock>},
    {L"AcDbDimension", L"AcDbEntity", L"DIMENSION", nullptr},
    {L"AcDbRotatedDimension", L"AcDbDimension", L"DIMENSION", make<AcDbRotatedDimension>},
    {L"AcDbAlignedDimension", L"AcDbDimension", L"DIMENSION", make<AcDbAlignedDimension>},
    {L"AcDb2LineAngularDimension", L"AcDbDimension", L"DIMENSION", make<AcDb2LineAngularDimension>},
    {L"AcDbDiametricDimension", L"AcDbDimension", L"DIMENSION", make<AcDbDiametricDimension>},
    {L"AcDbRadialDimension", L"AcDbDimension", L"DIMENSION", make<AcDbRadialDimension>},
    {L"AcDb3PointAngularDimension", L"AcDbDimension", L"DIMENSION", make<AcDb3PointAngularDimension>},
    {L"AcDbOrdinateDimension", L"AcDbDimension", L"DIMENSION", make<AcDbOrdinateDimension>},
    {L"AcDbArcDimension", L"AcDbDimension", L"ARC_DIMENSION", make<AcDbArcDimension>},
    {L"AcDbRadialDimensionLarge", L"AcDbDimension", L"LARGE_RADIAL_DIMENSION", make<AcDbRadialDimensionLarge>},
    {L"AcDbLeader", L"AcDbCurve", L"LEADER", make<AcDbLeader>},
    {L"AcDbMLeader", L"AcDbEntity", L"MULTILEADER", make<AcDbMLeader>},
    {L"AcDbMline", L"AcDbEntity", L"MLINE", make<AcDbMline>},
    {L"AcDbTable", L"AcDbBlockReference", L"ACAD_TABLE", make<AcDbTable>},
    {L"AcDbViewport", L"AcDbEntity", L"VIEWPORT", make<AcDbViewport>},
    {L"AcDbImage", L"AcDbEntity", L"", nullptr},
    {L"AcDbRasterImage", L"AcDbImage", L"IMAGE", make<AcDbRasterImage>},
    {L"AcDbWipeout", L"AcDbRasterImage", L"WIPEOUT", make<AcDbWipeout>},
    {L"AcDbFrame", L"AcDbEntity", L"", nullptr},
    {L"AcDbOleFrame", L"AcDbFrame", L"", nullptr},
    {L"AcDbOle2Frame", L"AcDbOleFrame", L"OLE2FRAME", make<AcDbOle2Frame>},
    {L"AcDb3dSolid", L"AcDbEntity", L"3DSOLID", make<AcDb3dSolid>},
    {L"AcDbRegion", L"AcDbEntity", L"REGION", make<AcDbRegion>},
    {L"AcDbBody", L"AcDbEntity", L"BODY", make<AcDbBody>},
    {L"AcDbRay", L"AcDbCurve", L"RAY", make<AcDbRay>},
    {L"AcDbXline", L"AcDbCurve", L"XLINE", make<AcDbXline>},
    {L"AcDbShape", L"AcDbEntity", L"SHAPE", make<AcDbShape>},
    {L"AcDbBlockBegin", L"AcDbEntity", L"BLOCK", make<AcDbBlockBegin>},
    {L"AcDbBlockEnd", L"AcDbEntity", L"ENDBLK", make<AcDbBlockEnd>},
    {L"AcDbDictionary", L"AcDbObject", L"DICTIONARY", make<AcDbDictionary>},
    {L"AcDbXrecord", L"AcDbObject", L"XRECORD", make<AcDbXrecord>},
    {L"AcDbPlotSettings", L"AcDbObject", L"PLOTSETTINGS", make<AcDbPlotSettings>},
    {L"AcDbLayout", L"AcDbPlotSettings", L"LAYOUT", make<AcDbLayout>},
    {L"AcDbMLeaderStyle", L"AcDbObject", L"MLEADERSTYLE", make<AcDbMLeaderStyle>},
    {L"AcDbMlineStyle", L"AcDbObject", L"MLINESTYLE", make<AcDbMlineStyle>},
    {L"AcDbAnnotationScale", L"AcDbObject", L"SCALE", make<AcDbAnnotationScale>},
    {L"AcDbGroup", L"AcDbObject", L"GROUP", make<AcDbGroup>},
    {L"AcDbSortentsTable", L"AcDbObject", L"SORTENTSTABLE", make<AcDbSortentsTable>},
    {L"AcDbFilter", L"AcDbObject", L"", nullptr},
    {L"AcDbLayerFilter", L"AcDbFilter", L"LAYER_FILTER", make<AcDbLayerFilter>},
};

// Further DXF names that make objects of a platform class.
const std::pair<const char*, const ACHAR*> kDxfAliases[] = {
    {"ACDBDICTIONARYWDFLT", L"AcDbDictionary"},
};

std::wstring upper(std::wstring_view text) {
  std::wstring out(text);
  for (auto& c : out) c = static_cast<wchar_t>(std::towupper(c));
  return out;
}

class Registry {
 public:
  Registry() {
    classes_.push_back(std::make_unique<AcRxClass>(L"AcRxObject", nullptr, L"", L"", 0, nullptr));
    byName_[L"AcRxObject"] = classes_.back().get();
    for (const BuiltIn& b : kBuiltIns) add(b.name, byName_.at(b.parent), b.dxfName, L"", 0, b.make, 0, 0);
  }
  AcRxClass* add(const std::wstring& name, AcRxClass* parent, const std::wstring& dxfName, const std::wstring& appName,
                 int proxyFlags, AcRxPseudoConstructor make, int dwgVersion, int maintenance) {
    classes_.push_back(
        std::make_unique<AcRxClass>(name, parent, dxfName, appName, proxyFlags, make, dwgVersion, maintenance));
    AcRxClass* cls = classes_.back().get();
    byName_[name] = cls;
    if (!dxfName.empty() && !byDxfName_.count(upper(dxfName))) byDxfName_[upper(dxfName)] = cls;
    readDxfNames_.clear();
    ++generation_;
    return cls;
  }
  void remove(AcRxClass* cls) {
    readDxfNames_.clear();
    ++generation_;
    byName_.erase(cls->name());
    auto it = byDxfName_.find(upper(cls->dxfName()));
    if (it != byDxfName_.end() && it->second == cls) byDxfName_.erase(it);
    for (auto i = classes_.begin(); i != classes_.end(); ++i)
      if (i->get() == cls) {
        classes_.erase(i);
        break;
      }
  }
  AcRxClass* find(const std::wstring& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
  }
  AcRxClass* findDxf(const std::wstring& dxfName) const {
    auto it = byDxfName_.find(upper(dxfName));
    if (it != byDxfName_.end()) return it->second;
    for (const auto& [alias, name] : kDxfAliases)
      if (upper(dxfName) == upper(wide(alias))) return find(name);
    return nullptr;
  }
  // findDxf of a name as a drawing file spells it, remembered until the classes change: every
  // object read from a file asks for its class by name.
  AcRxClass* findDxfRead(std::string_view dxfName) {
    auto it = readDxfNames_.find(dxfName);
    if (it == readDxfNames_.end()) it = readDxfNames_.emplace(std::string(dxfName), findDxf(wide(dxfName))).first;
    return it->second;
  }
  std::uint64_t generation() const { return generation_; }
  std::vector<const AcRxClass*> all() const {
    std::vector<const AcRxClass*> out;
    for (const auto& cls : classes_) out.push_back(cls.get());
    return out;
  }

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::vector<std::unique_ptr<AcRxClass>> classes_;
  std::map<std::wstring, AcRxClass*> byName_;
  std::map<std::wstring, AcRxClass*> byDxfName_;
  std::unordered_map<std::string, AcRxClass*, NameHash, std::equal_to<>> readDxfNames_;
  std::uint64_t generation_ = 0;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

AcRxClass* builtinClass(const ACHAR* name) { return registry().find(name); }

std::vector<const AcRxClass*> registeredClasses() { return registry().all(); }

std::uint64_t classesGeneration() { return registry().generation(); }

AcRxClass* classForDxfName(std::string_view dxfName, const std::function<int(int code)>& flags, bool isEntity) {
  if (dxfName == "POLYLINE") {
    int f = flags(70);
    if (f & 64) return AcDbPolyFaceMesh::desc();
    if (f & 16) return AcDbPolygonMesh::desc();
    if (f & 8) return AcDb3dPolyline::desc();
    return AcDb2dPolyline::desc();
  }
  if (dxfName == "VERTEX") return (flags(70) & 32) ? AcDb3dPolylineVertex::desc() : AcDb2dVertex::desc();
  if (dxfName == "DIMENSION") {
    switch (flags(70) & 7) {
      case 0: return AcDbRotatedDimension::desc();
      case 1: return AcDbAlignedDimension::desc();
      case 2: return AcDb2LineAngularDimension::desc();
      case 3: return AcDbDiametricDimension::desc();
      case 4: return AcDbRadialDimension::desc();
      case 5: return AcDb3PointAngularDimension::desc();
      default: return AcDbOrdinateDimension::desc();
    }
  }
  if (dxfName == "INSERT" && (flags(70) > 1 || flags(71) > 1)) return AcDbMInsertBlock::desc();
  AcRxClass* cls = registry().findDxfRead(dxfName);
  if (cls && !cls->canCreate()) cls = nullptr;
  if (cls) {
    bool entityClass = cls->isDerivedFrom(AcDbEntity::desc());
    if (entityClass == isEntity) return cls;
  }
  return isEntity ? AcDbProxyEntity::desc() : AcDbProxyObject::desc();
}

}  // namespace nw::cad

AcRxClass::AcRxClass(std::wstring name, AcRxClass* parent, std::wstring dxfName, std::wstring appName, int proxyFlags,
                     AcRxPseudoConstructor constructor, int dwgVersion, int maintenanceVersion)
    : name_(std::move(name)),
      parent_(parent),
      dxfName_(std::move(dxfName)),
      appName_(std::move(appName)),
      proxyFlags_(proxyFlags),
      constructor_(constructor),
      dwgVersion_(dwgVersion),
      maintenanceVersion_(maintenanceVersion) {
  if (parent_) lineage_ = parent_->lineage_;
  lineage_.push_back(this);
}

AcRxClass* AcRxObject::desc() { return nw::cad::builtinClass(L"AcRxObject"); }
AcRxClass* AcRxObject::isA() const { return desc(); }

AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVersion, int maintenanceVersion,
                        int proxyFlags, AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName,
                        const ACHAR* appName) {
  auto& reg = nw::cad::registry();
  if (!className || !parentClassName || reg.find(className)) return nullptr;
  AcRxClass* parent = reg.find(parentClassName);
  if (!parent) return nullptr;
  std::wstring app = appName && *appName ? appName : L"ObjectDBX Classes";
  AcRxClass* cls = reg.add(className, parent, dxfName ? dxfName : L"", app, proxyFlags, pseudoConstructor, dwgVersion,
                           maintenanceVersion);
  for (nw::cad::DatabaseImpl* db : nw::cad::liveDatabases()) db->rebindClass(cls, true);
  return cls;
}

AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName, const ACHAR* appName) {
  return newAcRxClass(className, parentClassName, 0, 0, proxyFlags, pseudoConstructor, dxfName, appName);
}

void deleteAcRxClass(AcRxClass* cls) {
  if (!cls || cls->isBuiltIn()) return;
  for (nw::cad::DatabaseImpl* db : nw::cad::liveDatabases()) db->rebindClass(cls, false);
  nw::cad::registry().remove(cls);
}

void acrxBuildClassHierarchy() {}

AcRxClass* acrxFindClass(const ACHAR* className) { return className ? nw::cad::registry().find(className) : nullptr; }

AcRxClass* acrxFindClassByDxfName(const ACHAR* dxfName) {
  return dxfName ? nw::cad::registry().findDxf(dxfName) : nullptr;
}

void acrx_abort(const ACHAR* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfwprintf(stderr, format, args);
  va_end(args);
  std::fputwc(L'\n', stderr);
  std::abort();
}
