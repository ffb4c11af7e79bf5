/*
 * Wraps the host's documents, databases and entities in plain functions that turn failures and
 * exceptions into empty texts, null ids, null pointers or zero codes. Entity data takes one path:
 * the data list is read into typed groups, then each group is either fed to a checksum or turned
 * into text. Characteristic points take two: from an open entity through a chain of casts, or from
 * stored groups through a reader chosen by class. Objects returned by the open functions are still
 * open, and the caller has to close them. Several lookups depend on the host's current working
 * database.
 */
#include "autocad/common/acadgfxdocs.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/acdbads.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbstored.h"
#include "platform/win/codepage.h"
#include "platform/win/fileops.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/filepaths.h"

using acadgfx::HandleText;
using acadgfx::Opened;

namespace {

// Stands for "no point" both when a class has none and when a supported entity has nothing to
// read, such as a polyline without vertices. Just the `unsupported` flag of AcadGfxGetEntityPoint
// tells the first case apart.
const AcGePoint3d kNoPoint(-100, -100, -100);

std::vector<AcApDocument*> OpenDocuments() {
  std::vector<AcApDocument*> documents;
  for (auto it = acDocManager->newAcApDocumentIterator(); !it->done(); it->step()) documents.push_back(it->document());
  return documents;
}

CString FileNameOf(AcDbDatabase* database) {
  if (!database) return CString();
  const ACHAR* name = nullptr;
  // The name is a pointer into storage this function does not own, so it is returned as a CString
  // copy. A database without a file name gives an empty text.
  if (database->getFilename(name) != Acad::eOk || !name) return CString();
  return name;
}

// How a group of the data list is fed in and listed.
enum class ValueKind { Skip, Text, Point, Real, Int32, Int16, Int8, Bytes };

ValueKind KindOfCode(int code) {
  // The single codes are settled before the ranges below and override them: 71 and 97 would
  // otherwise count as Int16 and Int32 and enter the checksum.
  switch (code) {
    case -1: case 2: case 5: case 71: case 97: case 102: case 1005:
      return ValueKind::Skip;
    case 1: case 3: case 4: case 7: case 9: case 1002:
      return ValueKind::Text;
    default:
      break;
  }
  if (code >= 300 && code <= 309) return ValueKind::Text;
  if (code >= 10 && code <= 17) return ValueKind::Point;
  if ((code >= 40 && code <= 47) || (code >= 49 && code <= 59) || (code >= 140 && code <= 147)) return ValueKind::Real;
  if (code >= 90 && code <= 99) return ValueKind::Int32;
  // 62 and 67 are left out here, as 48 is from the reals above, so their kind comes from the
  // host's own type table at the end.
  if ((code >= 61 && code <= 79 && code != 62 && code != 67) || (code >= 170 && code <= 175)) return ValueKind::Int16;
  if (code >= 280 && code <= 289) return ValueKind::Int8;
  if (code >= 320 && code <= 369) return ValueKind::Skip;
  // Codes that no rule above claims get their kind from the host. A type without a case here is
  // skipped, so it shows up neither in the checksum nor in the listing.
  switch (acdbGroupCodeToType(code)) {
    case AcDb::kDwgText: return ValueKind::Text;
    case AcDb::kDwg3Real: return ValueKind::Point;
    case AcDb::kDwgReal: return ValueKind::Real;
    case AcDb::kDwgInt32: return ValueKind::Int32;
    case AcDb::kDwgInt16: return ValueKind::Int16;
    case AcDb::kDwgInt8: return ValueKind::Int8;
    case AcDb::kDwgBChunk: return ValueKind::Bytes;
    default: return ValueKind::Skip;
  }
}

// One group of the data list with its value decoded.
struct DataGroup {
  // `kind` tells which one of the value fields below is filled; the others keep their defaults.
  int code = 0;
  ValueKind kind = ValueKind::Skip;
  std::wstring text;
  AcGePoint3d point;
  double real = 0;
  long long integer = 0;
  std::string bytes;
};

// The entity's data list with the extended data of every application (the host's entget with
// the application "*"), without the groups the checksum leaves out.
std::vector<DataGroup> DataListOf(const ads_name entity) {
  const nw::ResbufList apps(acutNewRb(RTSTR));
  apps->resval.rstring = acutNewString(L"*");
  const nw::ResbufList chain(acdbEntGetX(entity, apps.get()));
  // An unreadable entity throws, so that it cannot be mistaken for one with an empty list;
  // VisitDataList turns this into 0.
  if (!chain) throw std::runtime_error("the entity's data cannot be read");
  std::vector<DataGroup> list;
  for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext) {
    DataGroup group;
    group.code = rb->restype;
    group.kind = KindOfCode(group.code);
    const ads_u_val& value = rb->resval;
    switch (group.kind) {
      // This continues the loop over the chain, not just the switch, so skipped groups never reach
      // the list.
      case ValueKind::Skip: continue;
      case ValueKind::Text: group.text = value.rstring ? value.rstring : L""; break;
      case ValueKind::Point: group.point = AcGePoint3d(value.rpoint[0], value.rpoint[1], value.rpoint[2]); break;
      case ValueKind::Real: group.real = value.rreal; break;
      case ValueKind::Int32: group.integer = value.rlong; break;
      // Both kinds are read from the 16-bit member of the union; reading rlong here would take in
      // bytes the group did not set.
      case ValueKind::Int16: case ValueKind::Int8: group.integer = value.rint; break;
      case ValueKind::Bytes:
        // The chunk is copied by its length, since it may hold zero bytes and the chain is freed
        // on return.
        if (value.rbinary.buf && value.rbinary.clen > 0) group.bytes.assign(value.rbinary.buf, static_cast<std::size_t>(value.rbinary.clen));
        break;
    }
    list.push_back(std::move(group));
  }
  return list;
}

void AddDouble(CrcAccumulator& crc, double value) {
  // Rounding to six decimals first keeps tiny differences out of the checksum: 0.12345671 and
  // 0.12345674 both enter as 0.123457.
  const double rounded = FixedPointRound(value);
  unsigned char bytes[8];
  std::memcpy(bytes, &rounded, sizeof bytes);
  crc.AddBytes(bytes, sizeof bytes);
}

void AddInteger(CrcAccumulator& crc, long long value, int size) {
  const auto bits = static_cast<unsigned long long>(value);
  unsigned char bytes[4];
  // Bytes go in lowest first, whatever the machine's own order: 300 with size 2 gives 2C 01, and
  // -1 gives FF FF. The size must not exceed the four bytes of the buffer.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  crc.AddBytes(bytes, static_cast<std::size_t>(size));
}

void AddGroupToCrc(CrcAccumulator& crc, const DataGroup& group) {
  // The group code goes in ahead of the value, so the same value under another code changes the
  // checksum. Changing the width or order of anything fed here changes the result for existing
  // drawings.
  AddInteger(crc, group.code, 2);
  switch (group.kind) {
    case ValueKind::Text: {
      // The text enters as UTF-16 units in a fixed byte order, with no length or terminator after
      // it.
      const std::string units = nw::toUtf16LeBytes(group.text);
      crc.AddBytes(units.data(), units.size());
      break;
    }
    case ValueKind::Point:
      AddDouble(crc, group.point.x);
      AddDouble(crc, group.point.y);
      AddDouble(crc, group.point.z);
      break;
    case ValueKind::Real: AddDouble(crc, group.real); break;
    case ValueKind::Int32: AddInteger(crc, group.integer, 4); break;
    case ValueKind::Int16: case ValueKind::Int8: AddInteger(crc, group.integer, 2); break;
    case ValueKind::Bytes: crc.AddBytes(group.bytes.data(), group.bytes.size()); break;
    case ValueKind::Skip: break;
  }
}

CString GroupText(const DataGroup& group) {
  CString text;
  switch (group.kind) {
    case ValueKind::Text: text = group.text; break;
    case ValueKind::Point: text = FormatPointTriple(L"%f", group.point); break;
    case ValueKind::Real: text.Format(L"%f", group.real); break;
    case ValueKind::Int32: case ValueKind::Int16: case ValueKind::Int8:
      text.Format(L"%d", static_cast<int>(group.integer));
      break;
    case ValueKind::Bytes:
      // Two upper-case hex digits per byte, without separators: the bytes 0A FF become "0AFF". The
      // unsigned loop variable keeps bytes above 7F from being sign-extended.
      for (unsigned char byte : group.bytes) text.AppendFormat(L"%02X", static_cast<unsigned>(byte));
      break;
    case ValueKind::Skip: break;
  }
  return text;
}

template <typename Visit>
int VisitDataList(const ads_name entity, Visit visit) {
  try {
    // The whole list is built before the first visit, so an entity that cannot be read leaves the
    // caller's checksum or entries untouched.
    for (const DataGroup& group : DataListOf(entity)) visit(group);
    return 1;
  } catch (...) {
    return 0;
  }
}

template <typename T>
const T* As(const AcDbEntity* entity) {
  // Gives null when the entity is of another class, which lets PointOf test and use the result in
  // one condition.
  return T::cast(entity);
}

AcGePoint3d FirstVertexPosition(const std::vector<AcDbObjectId>& vertices) {
  if (vertices.empty()) return kNoPoint;
  Opened<AcDbVertex> vertex;
  // Just the first vertex is opened; whether it is a 2D or a 3D one is told by the casts that
  // follow.
  if (vertex.open(vertices.front(), AcDb::kForRead) != Acad::eOk) return kNoPoint;
  if (const auto* v2 = AcDb2dVertex::cast(vertex.get())) return v2->position();
  if (const auto* v3 = AcDb3dPolylineVertex::cast(vertex.get())) return v3->position();
  return kNoPoint;
}

// The characteristic point; nullopt for a class without one.
std::optional<AcGePoint3d> PointOf(const AcDbEntity* entity) {
  if (const auto* line = As<AcDbLine>(entity)) return line->startPoint();
  if (const auto* circle = As<AcDbCircle>(entity)) return circle->center();
  if (const auto* arc = As<AcDbArc>(entity)) return arc->center();
  if (const auto* ellipse = As<AcDbEllipse>(entity)) return ellipse->center();
  if (const auto* spline = As<AcDbSpline>(entity)) {
    AcGePoint3d point = kNoPoint;
    // A spline defined by control points alone has no fit points. It yields kNoPoint and still
    // counts as supported.
    if (spline->numFitPoints() > 0) spline->getFitPointAt(0, point);
    return point;
  }
  if (const auto* reference = As<AcDbBlockReference>(entity)) return reference->position();
  if (const auto* mtext = As<AcDbMText>(entity)) return mtext->location();
  // The cast accepts derived classes too, so attributes and attribute definitions are read here as
  // texts.
  if (const auto* text = As<AcDbText>(entity)) return text->position();
  if (const auto* hatch = As<AcDbHatch>(entity)) {
    if (hatch->numPatternDefinitions() == 0) return AcGePoint3d(0, 0, 0);
    return std::nullopt;  // the pattern lines' base points are not offered by the drawing layer
  }
  if (const auto* mline = As<AcDbMline>(entity)) return mline->numVertices() > 0 ? mline->vertexAt(0) : kNoPoint;
  if (const auto* polyline = As<AcDb3dPolyline>(entity)) return FirstVertexPosition(polyline->nwVertexIds());
  if (const auto* polyline = As<AcDb2dPolyline>(entity)) return FirstVertexPosition(polyline->nwVertexIds());
  if (const auto* lwpolyline = As<AcDbPolyline>(entity)) {
    AcGePoint3d point = kNoPoint;
    if (lwpolyline->numVerts() > 0) lwpolyline->getPointAt(0u, point);
    return point;
  }
  if (const auto* leader = As<AcDbLeader>(entity)) return leader->numVertices() > 0 ? leader->vertexAt(0) : kNoPoint;
  if (const auto* solid = As<AcDbSolid>(entity)) {
    AcGePoint3d point = kNoPoint;
    // The status is not looked at: the point was set to kNoPoint beforehand, which is what remains
    // if the call does not fill it.
    solid->getPointAt(0, point);
    return point;
  }
  if (const auto* dimension = As<AcDbDimension>(entity)) return dimension->textPosition();
  if (const auto* face = As<AcDbFace>(entity)) {
    AcGePoint3d point = kNoPoint;
    face->getVertexAt(0, point);
    return point;
  }
  if (const auto* point = As<AcDbPoint>(entity)) return point->position();
  if (const auto* viewport = As<AcDbViewport>(entity)) return viewport->centerPoint();
  return std::nullopt;
}

}  // namespace

AcApDocument* AcadGfxGetDocument(CString fileName) {
  try {
    // "CURRENTDWG", in any case, is a keyword for the current document and is tested before any
    // file name is compared.
    if (fileName.CompareNoCase(L"CURRENTDWG") == 0) return acDocManager->curDocument();
    for (AcApDocument* document : OpenDocuments())
      if (NameSameFile(fileName, document->fileName())) return document;
  } catch (...) {
  }
  return nullptr;
}

CString AcadGfxGetCurrentDocumentName(bool fullPath) {
  try {
    // The current document is the one whose context is running. It can differ from the active one,
    // which AcadGfxGetActiveDocumentName asks for.
    const AcApDocument* document = acDocManager->curDocument();
    if (!document) return CString();
    return fullPath ? CString(document->fileName()) : GetPathFileName(document->fileName());
  } catch (...) {
    return CString();
  }
}

CString AcadGfxGetActiveDocumentName() {
  try {
    const AcApDocument* document = acDocManager->mdiActiveDocument();
    return document ? CString(document->fileName()) : CString();
  } catch (...) {
    return CString();
  }
}

CString AcadGfxGetWorkingDatabaseFileName() {
  try {
    return FileNameOf(acdbHostApplicationServices()->workingDatabase());
  } catch (...) {
    return CString();
  }
}

CString AcadGfxGetDatabaseFileName(AcDbDatabase* database) {
  try {
    return FileNameOf(database);
  } catch (...) {
    return CString();
  }
}

std::vector<CString> AcadGfxGetAutosaveDocumentNames() {
  std::vector<CString> names;
  try {
    for (AcApDocument* document : OpenDocuments()) {
      const CString name = FileNameOf(document->database());
      // The extension is compared without its dot. The name comes from the database, not from the
      // document's own file name.
      if (GetPathExtension(name).CompareNoCase(L"sv$") == 0) names.push_back(name);
    }
  } catch (...) {
    // A failure part way drops the names gathered so far, so the caller gets the full list or
    // none.
    return {};
  }
  return names;
}

Adesk::UInt16 AcadGfxGetCurrentColorIndex() {
  try {
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    // 0 is the answer without a working database, and it is also the index of the ByBlock color.
    return database ? database->cecolor().colorIndex() : 0;
  } catch (...) {
    return 0;
  }
}

AcDbEntity* AcadGfxOpenEntityByHandle(AcDbDatabase* database, CString handleText, AcDb::OpenMode mode) {
  try {
    if (!database || handleText.IsEmpty()) return nullptr;
    // The text is read as hexadecimal, as handles are written: "1F" is handle 31.
    const AcDbHandle handle(handleText.GetString());
    if (handle.isNull()) return nullptr;
    AcDbObjectId id;
    // The false argument asks for existing objects only, so an unknown handle fails here and no id
    // is created for it.
    if (database->getAcDbObjectId(id, false, handle, 0) != Acad::eOk || id.isNull()) return nullptr;
    return AcadGfxOpenEntity(id, mode);
  } catch (...) {
    return nullptr;
  }
}

AcDbEntity* AcadGfxOpenEntity(AcDbObjectId id, AcDb::OpenMode mode) {
  try {
    AcDbEntity* entity = nullptr;
    // An object that is not an entity fails to open through this pointer type and gives null;
    // AcadGfxOpenObject takes any class.
    return acdbOpenObject(entity, id, mode) == Acad::eOk ? entity : nullptr;
  } catch (...) {
    return nullptr;
  }
}

AcDbObject* AcadGfxOpenObject(AcDbObjectId id, AcDb::OpenMode mode) {
  try {
    AcDbObject* object = nullptr;
    return acdbOpenObject(object, id, mode) == Acad::eOk ? object : nullptr;
  } catch (...) {
    return nullptr;
  }
}

CString AcadGfxGetHandleText(const AcDbObject* object) {
  try {
    return object ? HandleText(object->getHandle()) : CString();
  } catch (...) {
    return CString();
  }
}

CString AcadGfxGetHandleTextOfId(AcDbObjectId id) {
  try {
    Opened<AcDbObject> object;
    if (object.open(id, AcDb::kForRead) != Acad::eOk) return CString();
    return HandleText(object->getHandle());
  } catch (...) {
    return CString();
  }
}

CString AcadGfxGetHandleTextInDatabase(AcDbDatabase* database, AcDbObjectId id) {
  try {
    // The switch object lives until the function returns, so the handle is looked up while
    // `database` is the working one.
    const acadgfx::WorkingDatabaseSwitch working(database);
    return AcadGfxGetHandleTextOfId(id);
  } catch (...) {
    return CString();
  }
}

AcGePoint3d AcadGfxGetEntityPoint(const AcDbEntity* entity, bool* unsupported) {
  if (unsupported) *unsupported = false;
  try {
    if (entity) {
      if (const std::optional<AcGePoint3d> point = PointOf(entity)) return *point;
    }
  } catch (...) {
  }
  // Reached for a null entity, a class without a point and an exception alike. A supported entity
  // returns above with the flag still false.
  if (unsupported) *unsupported = true;
  return kNoPoint;
}

namespace {

std::optional<std::pair<std::string_view, std::string_view>> XAndY(const std::optional<AcDbObject::PointTexts>& texts) {
  // A point without a y text counts as no point. The views own no characters, so they can be used
  // only as long as the storage behind the groups lasts.
  if (!texts || !texts->y) return std::nullopt;
  return std::pair(texts->x, *texts->y);
}

using PointTexts = std::optional<AcDbObject::PointTexts> (*)(const nw::cad::GroupsView&);

// Taking the reader as a template argument makes each instance a plain function with the signature
// the table below needs, without any captured state.
template <PointTexts texts>
std::optional<std::pair<std::string_view, std::string_view>> XAndYOf(const nw::cad::GroupsView& groups) {
  return XAndY(texts(groups));
}

std::optional<AcDbObject::PointTexts> FirstVertexTexts(const nw::cad::GroupsView& vertices) {
  // Fixes the vertex index at 0 so that the function fits the one-argument PointTexts signature.
  return nw::cad::polylineVertexTexts(vertices, 0);
}

}  // namespace

std::optional<std::pair<std::string_view, std::string_view>> AcadGfxGetEntityPointTexts(const AcDbEntity* entity) {
  if (!entity) return std::nullopt;
  return AcadGfxGetStoredPointTexts(entity->isA(), entity->nwGroupsView());
}

std::optional<std::pair<std::string_view, std::string_view>> AcadGfxGetStoredPointTexts(const AcRxClass* cls,
                                                                                        const nw::cad::GroupsView& groups) {
  const StoredPointTextsReader reader = AcadGfxStoredPointTextsReader(cls);
  // A class without a reader gives nullopt, the same answer as a point whose texts are missing.
  return reader ? reader(groups) : std::nullopt;
}

// No class PointOf tells apart derives from another it tells apart, so the one class of these a
// class derives from is the one PointOf reads it as.
StoredPointTextsReader AcadGfxStoredPointTextsReader(const AcRxClass* cls) {
  // The table covers fewer classes than PointOf: splines, hatches, leaders and 2D and 3D
  // polylines, for instance, have no entry and get a null reader. A class added here has to keep
  // to the rule above, or the order of the entries starts to matter.
  static const std::pair<const AcRxClass*, StoredPointTextsReader> kDirect[] = {
      {AcDbLine::desc(), XAndYOf<nw::cad::lineStartPointTexts>},
      {AcDbCircle::desc(), XAndYOf<nw::cad::circleCenterTexts>},
      {AcDbArc::desc(), XAndYOf<nw::cad::circleCenterTexts>},
      {AcDbEllipse::desc(), XAndYOf<nw::cad::ellipseCenterTexts>},
      {AcDbBlockReference::desc(), XAndYOf<nw::cad::referencePositionTexts>},
      {AcDbMText::desc(), XAndYOf<nw::cad::mtextLocationTexts>},
      {AcDbText::desc(), XAndYOf<nw::cad::textPositionTexts>},
      {AcDbPolyline::desc(), XAndYOf<FirstVertexTexts>},
      {AcDbDimension::desc(), XAndYOf<nw::cad::dimensionTextPositionTexts>},
      {AcDbPoint::desc(), XAndYOf<nw::cad::pointPositionTexts>},
  };
  if (!cls) return nullptr;
  for (const auto& [kind, reader] : kDirect)
    if (cls->isDerivedFrom(kind)) return reader;
  return nullptr;
}

int AcadGfxGetEntityGeomExtents(const AcDbEntity* entity, AcGePoint3d& minPoint, AcGePoint3d& maxPoint) {
  try {
    AcDbExtents extents;
    // Everything is checked before the output points are written, so on 0 the caller's values are
    // unchanged. Empty extents count as a failure, since their corners describe no box.
    if (!entity || entity->getGeomExtents(extents) != Acad::eOk || extents.isEmpty()) return 0;
    minPoint = extents.minPoint();
    maxPoint = extents.maxPoint();
    return 1;
  } catch (...) {
    return 0;
  }
}

int AcadGfxUcsToWcs(const AcGePoint3d& point, AcGePoint3d& result) {
  try {
    return acadgfx::TransformPoint(point, acadgfx::CoordinateSystem::Ucs, acadgfx::CoordinateSystem::World, result);
  } catch (...) {
    return RTERROR;
  }
}

bool AcadGfxEraseObject(AcDbObjectId id) {
  try {
    Opened<AcDbObject> object;
    if (object.open(id, AcDb::kForWrite) != Acad::eOk) return false;
    return object->erase() == Acad::eOk;
  } catch (...) {
    return false;
  }
}

int AcadGfxEraseObjects(const std::vector<AcDbObjectId>& ids) {
  // Each id is tried even after one fails; the result is the number actually erased, so comparing
  // it with ids.size() shows whether all went.
  return static_cast<int>(std::count_if(ids.begin(), ids.end(), AcadGfxEraseObject));
}

void AcadGfxSetDrawOrder(AcDbBlockTableRecord* block, std::vector<int> positions) {
  try {
    if (!block) return;
    std::vector<AcDbObjectId> entities;
    for (auto it = block->newIterator(); !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk) entities.push_back(id);
    }
    // There must be exactly one position per entity, in the block's iteration order; any other
    // count leaves the draw order as it is.
    if (positions.size() != entities.size()) return;
    std::vector<AcDbObjectId> order(entities.size());
    std::vector<bool> taken(entities.size(), false);
    for (std::size_t i = 0; i < entities.size(); ++i) {
      const int position = positions[i];
      // Equal counts, positions in range and no slot taken twice together prove that each slot
      // gets filled, so `order` holds no null id. Nothing in the drawing has changed yet when this
      // returns early.
      if (position < 0 || static_cast<std::size_t>(position) >= entities.size() || taken[static_cast<std::size_t>(position)])
        return;
      taken[static_cast<std::size_t>(position)] = true;
      // positions[i] is the slot of the i-th entity: for A, B, C the positions 2, 0, 1 give the
      // order B, C, A.
      order[static_cast<std::size_t>(position)] = entities[i];
    }
    AcDbObjectId tableId;
    // The true argument has the table made when the block has none yet.
    if (block->getSortentsTable(tableId, true) != Acad::eOk) return;
    Opened<AcDbSortentsTable> table;
    if (table.open(tableId, AcDb::kForWrite) != Acad::eOk) return;
    table->moveToBottom(order);  // the whole order at once: every entity is listed
  } catch (...) {
  }
}

AcDbObjectId AcadGfxGetLayerIdByName(CString layerName) {
  try {
    // The name is looked up in the working database, so a caller dealing with another drawing must
    // make that one current first.
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!database) return AcDbObjectId::kNull;
    Opened<AcDbLayerTable> table;
    if (database->getLayerTable(table.out(), AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
    AcDbObjectId id;
    return table->getAt(layerName, id) == Acad::eOk ? id : AcDbObjectId::kNull;
  } catch (...) {
    return AcDbObjectId::kNull;
  }
}

CString AcadGfxGetLayerNameOfId(AcDbObjectId layerId) {
  try {
    Opened<AcDbLayerTableRecord> layer;
    // An id that cannot be opened as a layer record gives an empty text, not an error.
    if (layer.open(layerId, AcDb::kForRead) != Acad::eOk) return CString();
    return layer->name();
  } catch (...) {
    return CString();
  }
}

CString AcadGfxGetTextStyleNameOfId(AcDbObjectId textStyleId) {
  try {
    Opened<AcDbTextStyleTableRecord> style;
    if (style.open(textStyleId, AcDb::kForRead) != Acad::eOk) return CString();
    return style->name();
  } catch (...) {
    return CString();
  }
}

int AcadGfxAddEntityDataToCrc(const ads_name entity, CrcAccumulator& crc) {
  // The groups are added to whatever the accumulator already holds, so several entities can share
  // one checksum, and their order then matters.
  return VisitDataList(entity, [&](const DataGroup& group) { AddGroupToCrc(crc, group); });
}

int AcadGfxListEntityData(const ads_name entity, std::vector<DataListEntry>& entries) {
  // Entries are appended; the vector is not cleared first.
  return VisitDataList(entity, [&](const DataGroup& group) { entries.push_back({group.code, GroupText(group)}); });
}

double FixedPointRound(double value) {
  try {
    // Goes through decimal text, so the result is the double nearest to the six-decimal value:
    // 1.23456789 becomes 1.234568. Text that does not parse back gives 0.
    return nw::parseDouble(nw::formatDouble(value, 'f', 6)).value_or(0.0);
  } catch (...) {
    return 0.0;
  }
}

CString FormatPointTriple(CString format, const AcGePoint3d& point) {
  try {
    CString pattern = L"(tmpl,tmpl,tmpl)";
    // The format is put in three times, so it must hold exactly one conversion for a double. "%f"
    // makes "(%f,%f,%f)", and the point 1, 2.5, 0 then reads "(1.000000,2.500000,0.000000)".
    pattern.Replace(L"tmpl", format);
    CString text;
    text.Format(pattern, point.x, point.y, point.z);
    return text;
  } catch (...) {
    return CString();
  }
}

CString AcadGfxFindFile(CString path) {
  try {
    // An existing path is returned as given, without a search; a folder passes this test as well
    // as a file.
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) return path;
    ACHAR found[511] = {};
    // The folder part is dropped here, so the host looks for the bare file name along its own
    // search path and may find a file of that name elsewhere.
    if (acedFindFile(GetPathFileName(path), found, 511) != RTNORM) return CString();
    return found;
  } catch (...) {
    return CString();
  }
}
