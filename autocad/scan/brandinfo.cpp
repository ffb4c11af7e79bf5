/*
 * Reads and writes a drawing's brand together with its saved scales. The brand lives in one named
 * object, the scales are stored separately, and BrandInfo carries both between the reading
 * constructor and BrandDrawing.
 */
#include "autocad/scan/brandinfo.h"

#include <memory>

#include "autocad/scan/knbrand.h"
#include "autocad/scan/kndrawingscale.h"
#include "autocad/scan/namedobjects.h"

namespace {
constexpr wchar_t kBrandKey[] = L"KnBranding";
}  // namespace

BrandInfo::BrandInfo(AcDbDatabase* drawing) {
  drawing = DrawingOrWorking(drawing);
  ReadNamedObject<KnBrand>(drawing, kBrandKey, [&](const KnBrand& brand) {
    dataSourceName = brand.dataSourceName();
    featureTables = brand.featureTables();
  });
  const double saved = GetSavedDrawingScale(drawing);
  // A saved scale of 0 or -1 becomes 1.0, so BrandDrawing never writes back a non-positive value
  // read here.
  drawingScale = saved > 0 ? saved : 1.0;
  ReadSavedAllowedScales(drawing, allowedScales);
}

bool IsDrawingBranded(AcDbDatabase* drawing) { return HasNamedObjectEntry(drawing, kBrandKey); }

int BrandDrawing(AcDbDatabase* drawing, const BrandInfo& info) {
  drawing = DrawingOrWorking(drawing);
  // The class description is null until KnBrand is registered with the runtime; nothing is changed
  // then.
  if (!KnBrand::desc()) return 0;
  DrawingDocumentLock lock(drawing);
  const bool stored = ReplaceNamedObject(drawing, kBrandKey, std::make_unique<KnBrand>(), [&](AcDbObject& object) {
    auto& brand = static_cast<KnBrand&>(object);
    brand.setDataSourceName(info.dataSourceName);
    brand.SetFeatureTables(info.featureTables);
  });
  // The scales are written only after the brand is stored, so a failure leaves them untouched.
  if (!stored) return 0;
  SetSavedDrawingScale(drawing, info.drawingScale);
  SetSavedAllowedScales(drawing, info.allowedScales);
  return 1;
}

int BrandWithTables(AcDbDatabase* drawing, const CString& dataSourceName, const std::vector<CString>& featureTables) {
  // Reading first matters: BrandDrawing overwrites both scale values, and this hands it the
  // present ones.
  BrandInfo brand(drawing);
  brand.dataSourceName = dataSourceName;
  brand.featureTables = featureTables;
  return BrandDrawing(drawing, brand);
}

int RemoveDrawingBrand(AcDbDatabase* drawing) { return RemoveNamedObject(drawing, kBrandKey) ? 1 : 0; }
