/*
 * Reduces a block definition to a digest by walking its entities in stored order and appending
 * their bytes to one shared buffer. FeedDefinition and FeedEntity call each other to follow nested
 * block references, and an entity's row may be followed by a property tail. A top-level call
 * resets the buffer, runs the walk and then takes the digest. Buffer, depth counter and settings
 * are function statics, so one computation must end before the next begins, and digests compare
 * meaningfully only when taken under the same settings. Any change to the order or form of what is
 * fed changes the digests.
 */
#include "autocad/symbology/blockchecksum.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/symbology/checksumbuffer.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/codepage.h"

namespace {

// The top definition runs at level 1 and references are followed while the counter is below 10, so
// the deepest definition fed is at level 10. This bound also ends the walk for blocks that refer
// to each other in a circle.
constexpr int kDeepestLevel = 10;
// Counted in bytes of UTF-8, not in characters; what lies beyond it does not influence the digest.
constexpr std::size_t kLongestText = 1024;

// The shared buffer of the running computation and its nesting depth, shared by all callers.
KnChecksumBuffer& Buffer() {
  static KnChecksumBuffer buffer(KnChecksumBuffer::kFilerCapacity);
  return buffer;
}
int& SharedCounter() {
  // A depth, not a total: it rises on entering a definition and falls on leaving it.
  static int counter = 0;
  return counter;
}

void Bytes(const void* data, std::size_t length) { Buffer().Append(data, static_cast<std::int32_t>(length)); }
// Feeds the value's memory as it stands, 8 bytes for a double and 4 for an int32, without
// rounding. Two coordinates that differ in the last bit therefore give different bytes. Use it for
// plain numbers only, since a struct's padding would bring in indeterminate bytes.
template <typename T>
void Raw(const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  Bytes(bytes, sizeof(T));
}
// The terminating null is not fed.
void Label(const char* label) { Bytes(label, std::strlen(label)); }
void Real(double value) { Raw(value); }
void Int32(std::int32_t value) { Raw(value); }
void Flag(bool value) { Raw(static_cast<std::uint8_t>(value ? 1 : 0)); }
void Point(const AcGePoint3d& point) {
  Real(point.x);
  Real(point.y);
  Real(point.z);
}
void Vector(const AcGeVector3d& vector) {
  Real(vector.x);
  Real(vector.y);
  Real(vector.z);
}
void Text(const std::wstring& text) {
  const std::string bytes = nw::toUtf8(text);
  const std::string_view kept = nw::utf8Prefix(bytes, kLongestText);
  Bytes(kept.data(), kept.size());
}

// A DXF group the entity's accessors do not give, read from its group list.
const nw::cad::Group* FindGroup(const nw::cad::GroupList& groups, int code) {
  for (const auto& group : groups)
    if (group.code == code) return &group;
  return nullptr;
}
// Returns the fallback both when the group is absent and when std::stod throws because its value
// is no number or out of range.
double GroupReal(const nw::cad::GroupList& groups, int code, double fallback) {
  const nw::cad::Group* group = FindGroup(groups, code);
  if (!group) return fallback;
  try {
    return std::stod(group->value);
  } catch (...) {
    return fallback;
  }
}
int GroupInt(const nw::cad::GroupList& groups, int code, int fallback) {
  return static_cast<int>(GroupReal(groups, code, fallback));
}
// Without groups 210, 220 and 230 the normal is (0, 0, 1), the default extrusion direction in DXF.
AcGeVector3d GroupNormal(const nw::cad::GroupList& groups) {
  return AcGeVector3d(GroupReal(groups, 210, 0), GroupReal(groups, 220, 0), GroupReal(groups, 230, 1));
}

// Looks for the id among the table's own records before opening it, so an id that belongs to
// another table or database yields no name. The member pointer selects the table, which lets text
// and dimension styles share this code.
template <typename Table>
std::optional<std::wstring> RecordNameById(AcDbDatabase* database, AcDbObjectId id,
                                           Acad::ErrorStatus (AcDbDatabase::*getTable)(Table*&, AcDb::OpenMode)) {
  if (!database || id.isNull()) return std::nullopt;
  acadgfx::Opened<Table> table;
  if ((database->*getTable)(table.out(), AcDb::kForRead) != Acad::eOk) return std::nullopt;
  for (AcDbObjectId each : table->nwRecordIds())
    if (each == id) {
      acadgfx::Opened<AcDbSymbolTableRecord> record;
      std::wstring name;
      if (record.open(id, AcDb::kForRead) != Acad::eOk || record->getName(name) != Acad::eOk) return std::nullopt;
      return name;
    }
  return std::nullopt;
}
void TextStyleName(AcDbDatabase* database, AcDbObjectId id) {
  // A style that cannot be named adds no bytes at all, not even a placeholder.
  if (auto name = RecordNameById(database, id, &AcDbDatabase::getTextStyleTable)) Text(*name);
}
void DimStyleName(AcDbDatabase* database, AcDbObjectId id) {
  if (auto name = RecordNameById(database, id, &AcDbDatabase::getDimStyleTable)) Text(*name);
}

void PropertyTail(const AcDbEntity& entity) {
  // With the setting off, a move to another layer, lineweight or linetype leaves the digest
  // unchanged.
  if (!GetBlockChecksumSettings().checkElementProperties) return;
  if (auto layer = GetEntityLayerName(&entity)) {
    // Names are fed in capitals because AutoCAD ignores case in them: "Walls" and "WALLS" must
    // give the same bytes.
    layer->MakeUpper();
    // Strips one leading prefix, so "$0$WALLS" is fed as "WALLS"; the same characters further
    // inside a name stay.
    if (layer->Left(3) == L"$0$") *layer = layer->Mid(3);
    Text(std::wstring(layer->GetString()));
  }
  Int32(static_cast<std::int32_t>(entity.lineWeight()));
  if (auto linetype = GetEntityLinetypeName(&entity)) {
    linetype->MakeUpper();
    Text(std::wstring(linetype->GetString()));
  }
}

// Compares the class itself, so a derived class does not match. AcDbAttribute derives from
// AcDbText and would otherwise be taken by the text branch before reaching its own.
bool IsExactly(const AcDbEntity& entity, const AcRxClass* cls) { return entity.isA() == cls; }

void FeedVertices(const std::vector<AcDbObjectId>& vertices) {
  for (AcDbObjectId id : vertices) {
    acadgfx::Opened<AcDbEntity> vertex;
    // A vertex that does not open is left out and the remaining ones are still fed in order.
    if (vertex.open(id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* flat = AcDb2dVertex::cast(vertex.get()))
      Point(flat->position());
    else if (auto* spatial = AcDb3dPolylineVertex::cast(vertex.get()))
      Point(spatial->position());
  }
}

// The leader's annotation kind: multiline text 0, tolerance 1, block reference 2, none 3.
std::int32_t LeaderAnnotationType(const AcDbLeader& leader) {
  const AcDbObjectId id = leader.annotationObjId();
  if (id.isNull()) return 3;
  acadgfx::Opened<AcDbEntity> annotation;
  // An annotation that exists but does not open counts as none.
  if (annotation.open(id, AcDb::kForRead) != Acad::eOk) return 3;
  if (AcDbMText::cast(annotation.get())) return 0;
  if (AcDbBlockReference::cast(annotation.get())) return 2;
  // Reached by whatever is neither multiline text nor a block reference, so tolerance is assumed
  // here rather than tested.
  return 1;
}

// The 2D polyline's kind: simple 0, curve-fit 1, quadratic spline 2, cubic spline 3.
std::int32_t PolylineType(const nw::cad::GroupList& groups) {
  const int flags = GroupInt(groups, 70, 0);
  // Bit 2 is tested first and wins: flags of 6 give 1, whatever group 75 says.
  if ((flags & 2) != 0) return 1;
  // Only a group 75 of 5 gives 2; any other value, or a missing group, gives 3.
  if ((flags & 4) != 0) return GroupInt(groups, 75, 0) == 5 ? 2 : 3;
  return 0;
}

// Declared ahead because the two feeding functions are mutually recursive.
void FeedDefinition(const AcDbBlockTableRecord* record, AcDbDatabase* database, int& counter);

// Feeds one entity's row and tail.
void FeedEntity(const AcDbEntity& entity, AcDbDatabase* styles, AcDbDatabase* database, int& counter) {
  const std::wstring className = entity.isA()->name();
  // These entities leave no trace, not even a property tail, so stamping a drawing with them does
  // not alter its digests.
  if (className == kWatermarkClassName || className == kMarkerClassName || IsExactly(entity, AcDbProxyEntity::desc()))
    return;
  // Uses a cast, so derived classes are included. The early return skips the property tail: an
  // attribute definition's layer, lineweight and linetype do not count.
  if (auto* definition = AcDbAttributeDefinition::cast(&entity)) {
    if (!GetBlockChecksumSettings().includeAttributes) return;
    Label("AcDbAttributeDefinition");
    Text(definition->tag());
    Point(definition->position());
    Point(definition->alignmentPoint());
    Real(definition->height());
    return;
  }
  if (IsExactly(entity, AcDbLine::desc())) {
    const auto& line = static_cast<const AcDbLine&>(entity);
    Label("AcDbLine");
    Point(line.startPoint());
    Point(line.endPoint());
  } else if (IsExactly(entity, AcDbCircle::desc())) {
    const auto& circle = static_cast<const AcDbCircle&>(entity);
    Label("AcDbCircle");
    Point(circle.center());
    Vector(circle.normal());
    Real(circle.radius());
  } else if (IsExactly(entity, AcDbText::desc())) {
    const auto& text = static_cast<const AcDbText&>(entity);
    Label("AcDbText");
    TextStyleName(styles, text.textStyle());
    Text(text.textString());
    Int32(text.horizontalMode());
    Int32(text.verticalMode());
    Point(text.position());
    Vector(text.normal());
    Real(text.rotation());
  } else if (IsExactly(entity, AcDbPolyline::desc())) {
    const auto& polyline = static_cast<const AcDbPolyline&>(entity);
    Label("AcDbPolyline");
    for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
      AcGePoint3d point;
      if (polyline.getPointAt(i, point) == Acad::eOk) Point(point);
    }
  } else if (IsExactly(entity, AcDbArc::desc())) {
    const auto& arc = static_cast<const AcDbArc&>(entity);
    Label("AcDbArc");
    Real(arc.startAngle());
    Real(arc.endAngle());
    Real(arc.radius());
    Vector(arc.normal());
    // Two arcs that differ only in where they lie are different arcs.
    Point(arc.center());
  } else if (IsExactly(entity, AcDbHatch::desc())) {
    const auto& hatch = static_cast<const AcDbHatch&>(entity);
    Label("AcDbHatch");
    Vector(hatch.normal());
    Real(hatch.elevation());
  } else if (IsExactly(entity, AcDbPoint::desc())) {
    const auto& point = static_cast<const AcDbPoint&>(entity);
    const nw::cad::GroupList groups = point.nwDxfGroups();
    Label("AcDbPoint");
    Point(point.position());
    Vector(GroupNormal(groups));
    Real(GroupReal(groups, 39, 0));
  } else if (IsExactly(entity, AcDbMline::desc())) {
    const auto& mline = static_cast<const AcDbMline&>(entity);
    // The trailing space is part of the fed bytes, here and in the attribute label; trimming it
    // would change the digests of blocks holding such entities.
    Label("AcDbMline ");
    Vector(mline.normal());
    Int32(mline.numVertices());
    for (int i = 0; i < mline.numVertices(); ++i) Point(mline.vertexAt(i));
    Raw(static_cast<std::uint8_t>(mline.justification()));
  } else if (IsExactly(entity, AcDbMText::desc())) {
    const auto& mtext = static_cast<const AcDbMText&>(entity);
    Label("AcDbMText");
    Text(mtext.contents());
    TextStyleName(styles, mtext.textStyle());
    Int32(static_cast<std::int32_t>(mtext.attachment()));
    Int32(static_cast<std::int32_t>(mtext.flowDirection()));
    Point(mtext.location());
    Vector(mtext.normal());
    Real(mtext.rotation());
  } else if (IsExactly(entity, AcDbAttribute::desc())) {
    const auto& attribute = static_cast<const AcDbAttribute&>(entity);
    Label("AcDbAttribute ");
    Point(attribute.position());
    Real(attribute.rotation());
    Text(attribute.tag());
  } else if (IsExactly(entity, AcDb2dPolyline::desc())) {
    const auto& polyline = static_cast<const AcDb2dPolyline&>(entity);
    Label("AcDb2dPolyline");
    Real(polyline.elevation());
    Vector(polyline.normal());
    Int32(PolylineType(polyline.nwDxfGroups()));
    FeedVertices(polyline.nwVertexIds());
  } else if (IsExactly(entity, AcDb3dPolyline::desc())) {
    Label("AcDb3dPolyline");
    FeedVertices(static_cast<const AcDb3dPolyline&>(entity).nwVertexIds());
  } else if (IsExactly(entity, AcDbSpline::desc())) {
    const auto& spline = static_cast<const AcDbSpline&>(entity);
    Label("AcDbSpline");
    AcGePoint3d point;
    for (int i = 0; i < spline.numControlPoints(); ++i)
      if (spline.getControlPointAt(i, point) == Acad::eOk) Point(point);
    for (int i = 0; i < spline.numFitPoints(); ++i)
      if (spline.getFitPointAt(i, point) == Acad::eOk) Point(point);
  } else if (IsExactly(entity, AcDbEllipse::desc())) {
    const auto& ellipse = static_cast<const AcDbEllipse&>(entity);
    Label("AcDbEllipse");
    Point(ellipse.center());
    Vector(ellipse.normal());
    Vector(ellipse.majorAxis());
    // The minor axis is derived from the other values: normal (0, 0, 1), major axis (4, 0, 0) and
    // ratio 0.5 give (0, 4, 0) * 0.5 = (0, 2, 0).
    const AcGeVector3d minor = ellipse.normal().crossProduct(ellipse.majorAxis()) * ellipse.radiusRatio();
    Vector(minor);
    Real(ellipse.startAngle());
    Real(ellipse.endAngle());
  } else if (IsExactly(entity, AcDbLeader::desc())) {
    const auto& leader = static_cast<const AcDbLeader&>(entity);
    const nw::cad::GroupList groups = leader.nwDxfGroups();
    Label("AcDbLeader");
    Vector(GroupNormal(groups));
    for (int i = 0; i < leader.numVertices(); ++i) Point(leader.vertexAt(i));
    Flag(leader.hasArrowHead());
    Flag(GroupInt(groups, 75, 0) != 0);
    Flag(leader.isSplined());
    Int32(LeaderAnnotationType(leader));
  } else if (auto* dimension = AcDbDimension::cast(&entity)) {
    // Rotated, aligned, radial and other dimensions derive from AcDbDimension, so the cast gathers
    // them under one label and the dimension type fed below tells them apart.
    Label("AcDbDimension");
    DimStyleName(styles, dimension->dimensionStyle());
    // Two dimensions that measure different things are different dimensions.
    Int32(dimension->dimensionType());
    Point(dimension->dimLinePoint());
    Real(dimension->measurement());
  } else if (IsExactly(entity, AcDbSolid::desc())) {
    const auto& solid = static_cast<const AcDbSolid&>(entity);
    Label("AcDbSolid");
    for (int i = 0; i < 4; ++i) {
      AcGePoint3d corner;
      if (solid.getPointAt(i, corner) == Acad::eOk) Point(corner);
    }
    Vector(solid.normal());
  } else if (IsExactly(entity, AcDbBlockReference::desc())) {
    const auto& reference = static_cast<const AcDbBlockReference&>(entity);
    // At the deepest level the reference's row and contents are left out, but its property tail is
    // still fed.
    if (counter < kDeepestLevel) {
      Label("BlockReference");
      Point(reference.position());
      Real(reference.rotation());
      // A reference drawn at another scale draws something else.
      const AcGeScale3d scale = reference.scaleFactors();
      Real(scale.sx);
      Real(scale.sy);
      Real(scale.sz);
      // The nested block's name is not fed, so renaming it changes nothing. Its contents go
      // between the reference's row and its tail; if it does not open, the row stands alone.
      acadgfx::Opened<AcDbBlockTableRecord> nested;
      if (nested.open(reference.blockTableRecord(), AcDb::kForRead) == Acad::eOk)
        FeedDefinition(nested.get(), database, counter);
    }
  } else {
    // Other classes are represented by their class name alone, without geometry or tail.
    Text(className);
    return;
  }
  PropertyTail(entity);
}

// One definition at the next level: its entities, or an unloaded external drawing's model space.
void FeedDefinition(const AcDbBlockTableRecord* record, AcDbDatabase* database, int& counter) {
  // Must be paired with the decrement at the end, or sibling references would appear to lie ever
  // deeper.
  ++counter;
  AcDbDatabase* styles = acadgfx::DatabaseOrWorking(database);
  int visited = 0;
  for (AcDbObjectId id : record->nwEntityIds()) {
    // Counted before opening, so a definition whose entities all fail to open is not mistaken for
    // an empty one and its drawing file is not read.
    ++visited;
    acadgfx::Opened<AcDbEntity> entity;
    // An entity that cannot be opened is passed over; the rest of the definition still counts.
    if (entity.open(id, AcDb::kForRead) != Acad::eOk) continue;
    FeedEntity(*entity.get(), styles, database, counter);
  }
  const std::wstring path = record->pathName();
  // A definition that lists entities of its own is never read from its file. The model space takes
  // a level of its own, hence the depth test.
  if (visited == 0 && !path.empty() && counter < kDeepestLevel) {
    Acad::ErrorStatus status = Acad::eOk;
    if (const auto external = acadgfx::ReadSideDatabase(path.c_str(), AcDbDatabase::kForReadAndWriteNoShare, status)) {
      // Declared inside the scope of `external`, so the record is released before the side
      // database it belongs to.
      acadgfx::Opened<AcDbBlockTableRecord> modelSpace;
      if (modelSpace.open(external->modelSpaceId(), AcDb::kForRead) == Acad::eOk)
        FeedDefinition(modelSpace.get(), database, counter);
    }
  }
  // Restores the caller's level, so that the next sibling reference is judged by its own depth.
  --counter;
}

}  // namespace

BlockChecksumSettings& GetBlockChecksumSettings() {
  // Callers get the live object: a change applies to later computations everywhere, until it is
  // set back.
  static BlockChecksumSettings settings;
  return settings;
}

// Works in two modes. With a counter it joins a running computation: it appends to the shared
// buffer, leaves the reset and digest to the outer call and returns nothing. Without one it is the
// outer call and always returns a digest, which for a null record is that of an empty buffer.
std::optional<BlockChecksum> ComputeBlockChecksumRecursive(const AcDbBlockTableRecord* record, AcDbDatabase* database,
                                                           int* nestingCounter) {
  if (nestingCounter) {
    if (record) FeedDefinition(record, database, *nestingCounter);
    return std::nullopt;
  }
  Buffer().Reset();
  int& counter = SharedCounter();
  // An exception during an earlier walk would have skipped the decrements and left a depth behind.
  counter = 0;
  if (record) FeedDefinition(record, database, counter);
  const std::uint32_t* words = Buffer().GetDigest();
  BlockChecksum digest{};
  // Copied out of the shared buffer, so the result does not depend on what the next computation
  // does there.
  std::copy(words, words + digest.size(), digest.begin());
  return digest;
}

BlockChecksum ComputeBlockChecksum(const AcDbBlockTableRecord* record, AcDbDatabase* database) {
  // Dereferencing is sound because a null counter selects the mode that returns a digest.
  return *ComputeBlockChecksumRecursive(record, database, nullptr);
}

// An empty optional means there was no entity; an entity with an empty name gives an empty string
// instead. The two functions below keep the same distinction.
std::optional<CString> GetEntityLayerName(const AcDbEntity* entity) {
  if (!entity) return std::nullopt;
  return CString(entity->layer().c_str());
}

std::optional<CString> GetEntityLinetypeName(const AcDbEntity* entity) {
  if (!entity) return std::nullopt;
  return CString(entity->linetype().c_str());
}

std::optional<CString> GetAttributeTag(const AcDbAttribute* attribute) {
  if (!attribute) return std::nullopt;
  return CString(attribute->tag().c_str());
}
