#include "autocad/branding/dcentitydata.h"

#include <cstring>
#include <vector>

#include "autocad/branding/dclasterror.h"
#include "autocad/branding/dcscansettings.h"
#include "autocad/common/acadgfxdocs.h"
#include "kelnorlib/knmath.h"
#include "platform/cad/acdbads.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"

namespace {

CString RealText(double value) {
  CString text;
  text.Format(L"%f", value);
  return text;
}

CString PointText(const ads_point p) {
  CString text;
  text.Format(L"(%f,%f,%f)", p[0], p[1], p[2]);
  return text;
}

CString IntText(long long value) {
  CString text;
  text.Format(L"%lld", value);
  return text;
}

CString HexText(const ads_binary& chunk) {
  static const wchar_t kHex[] = L"0123456789abcdef";
  CString text;
  for (short i = 0; i < chunk.clen; ++i) {
    const auto byte = static_cast<unsigned char>(chunk.buf[i]);
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

bool InRange(int code, int low, int high) { return code >= low && code <= high; }

// The value text of one group; false when the group's kind gives none.
bool ValueText(const resbuf& group, CString& text) {
  const int code = group.restype;
  if (InRange(code, 1, 4) || code == 7 || code == 9 || InRange(code, 300, 309) || code == 1002) {
    text = group.resval.rstring ? group.resval.rstring : L"";
    return true;
  }
  if (InRange(code, 10, 17) || InRange(code, 20, 27) || InRange(code, 30, 37)) {
    text = PointText(group.resval.rpoint);
    return true;
  }
  if (InRange(code, 40, 47) || InRange(code, 49, 59) || InRange(code, 140, 147)) {
    text = RealText(group.resval.rreal);
    return true;
  }
  if (InRange(code, 90, 99)) {
    text = IntText(group.resval.rlong);
    return true;
  }
  if (code == 61 || InRange(code, 63, 66) || InRange(code, 68, 79) || InRange(code, 170, 175) ||
      InRange(code, 280, 289)) {
    text = IntText(group.resval.rint);
    return true;
  }
  if (InRange(code, 320, 369)) return false;
  switch (acdbGroupCodeToType(code)) {
    case AcDb::kDwgReal: text = RealText(group.resval.rreal); return true;
    case AcDb::kDwgInt32: text = IntText(group.resval.rlong); return true;
    case AcDb::kDwgInt16:
    case AcDb::kDwgInt8: text = IntText(group.resval.rint); return true;
    case AcDb::kDwgText: text = group.resval.rstring ? group.resval.rstring : L""; return true;
    case AcDb::kDwgBChunk: text = HexText(group.resval.rbinary); return true;
    case AcDb::kDwg3Real: text = PointText(group.resval.rpoint); return true;
    default: return false;
  }
}

std::uint32_t TextCrc(const CString& text) {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(text.GetLength()) * 2);
  for (int i = 0; i < text.GetLength(); ++i) {
    const auto unit = static_cast<std::uint16_t>(text[i]);
    bytes.push_back(static_cast<unsigned char>(unit & 0xff));
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
  }
  return knMath_calcCRC32(0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

CString KeyText(const AcDbEntity* entity) {
  const AcGePoint3d point = AcadGfxGetEntityPoint(entity, nullptr);
  CString text;
  text.Format(L"%s(%f,%f,%f)", DcGetUpperClassName(entity).GetString(), point.x, point.y, point.z);
  return text;
}

bool MakeContext(const AcDbEntity* entity, DcEntityDataContext& context) {
  if (acdbGetAdsName(context.name, entity->objectId()) != Acad::eOk) return false;
  context.className = entity->isA() ? entity->isA()->name() : L"";
  return true;
}

void AddWord(CrcAccumulator& sink, std::uint32_t word) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                  static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
  sink.AddBytes(bytes, sizeof bytes);
}

// A block reference's attributes and a polyline's or mesh's vertices are entities of their
// own, so the element's group list holds none of their values: their groups follow it, in
// order, or elements differing only there (a title block's drawing number, a polyline's later
// vertex) would compare equal. Certification's data (DcGatherEntityData) stays without them: stored
// certificates were taken so.
bool AddSubEntitiesData(const AcDbEntity* entity, CrcAccumulator& sink) {
  std::vector<AcDbObjectId> ids;
  if (const auto* reference = AcDbBlockReference::cast(entity)) {
    ids = reference->nwAttributeIds();
  } else if (const auto* polyline2d = AcDb2dPolyline::cast(entity)) {
    ids = polyline2d->nwVertexIds();
  } else if (const auto* polyline3d = AcDb3dPolyline::cast(entity)) {
    ids = polyline3d->nwVertexIds();
  } else if (const auto* polyface = AcDbPolyFaceMesh::cast(entity)) {
    ids = polyface->nwVertexIds();
  } else if (const auto* mesh = AcDbPolygonMesh::cast(entity)) {
    ids = mesh->nwVertexIds();
  }
  for (const AcDbObjectId id : ids) {
    AcDbEntity* part = nullptr;
    if (acdbOpenAcDbEntity(part, id, AcDb::kForRead) != Acad::eOk || part == nullptr) continue;
    DcEntityDataContext context{{}, {}, sink, part};
    const bool fed = MakeContext(part, context) && DcAddDxfData(context);
    part->close();
    if (!fed) return false;
  }
  return true;
}

}  // namespace

CString DcGetUpperClassName(const AcDbObject* object) {
  if (object == nullptr || object->isA() == nullptr) return {};
  CString name = object->isA()->name();
  name.MakeUpper();
  return name;
}

bool DcIsViewport(const AcDbObject* object) { return DcGetUpperClassName(object).CompareNoCase(L"ACDBVIEWPORT") == 0; }

bool DcHasAltKey(const AcDbEntity* entity) {
  const CString name = DcGetUpperClassName(entity);
  return name.CompareNoCase(L"ACDBMTEXT") == 0 || name.CompareNoCase(L"ACDBTABLE") == 0;
}

std::uint32_t DcCalcEntityKey(const AcDbEntity* entity) { return TextCrc(KeyText(entity)); }

std::uint32_t DcCalcEntityAltKey(const AcDbEntity* entity) {
  const CString name = DcGetUpperClassName(entity);
  if (name == L"ACDBMTEXT") return TextCrc(KeyText(entity));
  if (name != L"ACDBTABLE") return 0;
  const auto* table = AcDbTable::cast(entity);
  if (table == nullptr) return 0;
  const AcGePoint3d point = AcadGfxGetEntityPoint(entity, nullptr);
  CString text;
  text.Format(L"%s%f,%f,%f,%d,%d", name.GetString(), point.x, point.y, point.z, table->numRows(), table->numColumns());
  return TextCrc(text);
}

void getDcEntData(DcEntData& record, const AcDbEntity* entity) {
  try {
    record.handle = AcadGfxGetHandleText(entity);
    record.className = DcGetUpperClassName(entity);
    record.keys[0] = DcCalcEntityKey(entity);
    record.hasAltKey = DcHasAltKey(entity);
    if (record.hasAltKey) record.keys[1] = DcCalcEntityAltKey(entity);
    std::int32_t crc = 0;
    if (DcCalcEntityDataCrc(entity, crc)) record.dataCrc = crc;
  } catch (...) {
    CString text;
    text.Format(L"Exception in getDcEntData for handle = %s.", record.handle.GetString());
    DcSetLastError(0, text);
  }
}

bool DcCalcEntityDataCrc(const AcDbEntity* entity, std::int32_t& crc, std::vector<std::pair<std::int32_t, CString>>* log) {
  if (entity == nullptr) return false;
  CrcAccumulator sink;
  DcEntityDataContext context{{}, {}, sink, entity};
  if (!MakeContext(entity, context)) return false;
  sink.keepLog = log != nullptr;
  const bool dxf = DcAddDxfData(context) && AddSubEntitiesData(entity, sink);
  const bool dimensionVars = DcAddDimensionVars(context);
  if (dxf && dimensionVars) {
    crc = static_cast<std::int32_t>(sink.GetCrc());
    if (log) *log = sink.log;
  }
  return true;
}

bool DcGatherEntityData(const AcDbEntity* entity, CrcAccumulator& sink) {
  if (entity == nullptr) return false;
  DcEntityDataContext context{{}, {}, sink, entity};
  if (!MakeContext(entity, context)) return false;
  const bool dxf = DcAddDxfData(context);
  const bool dimensionVars = DcAddDimensionVars(context);
  return dxf && dimensionVars;
}

bool DcAddDxfData(DcEntityDataContext& context) {
  try {
    const DcScanSettings& settings = GetDcScanSettings();
    resbuf* allApps = nullptr;
    nw::ResbufList apps;
    if (settings.ScanExtData) {
      apps.reset(acutNewRb(RTSTR));
      apps->resval.rstring = new ACHAR[2]{L'*', L'\0'};
      allApps = apps.get();
    }
    nw::ResbufList groups(acdbEntGetX(context.name, allApps));
    const bool dimension = AcDbDimension::cast(context.entity) != nullptr;
    for (const resbuf* group = groups.get(); group; group = group->rbnext) {
      const int code = group->restype;
      if (code == -1) continue;
      if (dimension && code >= 1000) break;
      if (code == 5 || (dimension && code == 70) || settings.IsExcluded(code, context.className)) continue;
      CString text;
      if (ValueText(*group, text)) context.sink.AddCodeValue(code, text);
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool DcAddDimensionVars(DcEntityDataContext& context) {
  try {
    const AcDbDimension* dimension = AcDbDimension::cast(context.entity);
    if (!dimension) return true;
    CrcAccumulator& sink = context.sink;
    sink.AddTextPair(L"DIMCLRT", IntText(dimension->dimInt(L"DIMCLRT")));
    sink.AddTextPair(L"DIMTXT", RealText(dimension->dimReal(L"DIMTXT")));
    sink.AddTextPair(L"DIMGAP", RealText(dimension->dimReal(L"DIMGAP")));
    sink.AddTextPair(L"DIMTAD", IntText(dimension->dimInt(L"DIMTAD")));
    sink.AddTextPair(L"DIMCLRE", IntText(dimension->dimInt(L"DIMCLRE")));
    sink.AddTextPair(L"DIMLWE", IntText(dimension->dimInt(L"DIMLWE")));
    sink.AddTextPair(L"DIMEXO", RealText(dimension->dimReal(L"DIMEXO")));
    sink.AddTextPair(L"DIMEXE", RealText(dimension->dimReal(L"DIMEXE")));
    return true;
  } catch (...) {
    return false;
  }
}

std::uint32_t DcCalcBlockCrc(const AcDbBlockTableRecord* record) {
  if (record == nullptr) return 0;
  try {
    CrcAccumulator sink;
    sink.Reset();
    for (const AcDbObjectId id : record->nwEntityIds()) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk || entity == nullptr) continue;
      DcEntData data;
      getDcEntData(data, entity);
      entity->close();
      AddWord(sink, static_cast<std::uint32_t>(data.dataCrc));
      for (const std::uint32_t word : data.keys) AddWord(sink, word);
    }
    return sink.GetCrc();
  } catch (...) {
    return 0;
  }
}
