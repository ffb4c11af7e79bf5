#include "autocad/compare/dcentitydata.h"

#include "autocad/compare/dcscansettings.h"
#include "platform/cad/acdbads.h"
#include "platform/cad/dbents.h"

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

bool AddDxfData(const ads_name name, const AcDbEntity* entity, CrcAccumulator& sink) {
  try {
    const DcScanSettings& settings = GetDcScanSettings();
    resbuf* allApps = nullptr;
    nw::ResbufList apps;
    if (settings.ScanExtData) {
      apps.reset(acutNewRb(RTSTR));
      apps->resval.rstring = new ACHAR[2]{L'*', L'\0'};
      allApps = apps.get();
    }
    nw::ResbufList groups(acdbEntGetX(name, allApps));
    const bool dimension = AcDbDimension::cast(entity) != nullptr;
    const CString className = entity->isA()->name();
    for (const resbuf* group = groups.get(); group; group = group->rbnext) {
      const int code = group->restype;
      if (code == -1) continue;
      if (dimension && code >= 1000) break;
      if (code == 5 || (dimension && code == 70) || settings.IsExcluded(code, className)) continue;
      CString text;
      if (ValueText(*group, text)) sink.AddCodeValue(code, text);
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool AddDimensionVars(const AcDbEntity* entity, CrcAccumulator& sink) {
  try {
    const AcDbDimension* dimension = AcDbDimension::cast(entity);
    if (!dimension) return true;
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

}  // namespace

bool DcGatherEntityData(const AcDbEntity* entity, CrcAccumulator& sink) {
  if (entity == nullptr) return false;
  ads_name name;
  if (acdbGetAdsName(name, entity->objectId()) != Acad::eOk) return false;
  const bool dxf = AddDxfData(name, entity, sink);
  const bool dimensionVars = AddDimensionVars(entity, sink);
  return dxf && dimensionVars;
}
