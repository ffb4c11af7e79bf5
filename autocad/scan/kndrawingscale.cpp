/*
 * Keeps a current scale and a list of allowed scales in one dictionary object, with functions to
 * read, change and remove it. The reading functions lock the document themselves and copy the
 * values out inside a ReadNamedObject callback. The changing functions go through
 * ChangeNamedObject, which also receives a maker for a drawing that has no such object yet.
 * Current scale and allowed list are changed independently, so setting one leaves the other as
 * stored.
 */
#include "autocad/scan/kndrawingscale.h"

#include <cmath>
#include <memory>

#include "autocad/scan/namedobjects.h"
#include "autocad/scan/pluginclass.h"

namespace {

AcRxClass* scaleClass = nullptr;
constexpr wchar_t kClassName[] = L"KnDrawingScale";
constexpr wchar_t kEntryKey[] = L"KnDrawingScale";

std::function<std::unique_ptr<KnDrawingScale>()> MakeWithCurrent(double current) {
  return [current] {
    auto object = std::make_unique<KnDrawingScale>();
    object->setCurrentScale(current);
    return object;
  };
}

}  // namespace

AcRxClass* KnDrawingScale::desc() { return CachedPlugInClass(scaleClass, kClassName); }
AcRxClass* KnDrawingScale::isA() const { return desc(); }
void KnDrawingScale::rxInit() {
  RegisterPlugInClass(scaleClass, kClassName, L"RIRIRIVAZUDUZIVIZU", &KnDrawingScale::create);
}
void KnDrawingScale::rxUninit() { UnregisterPlugInClass(scaleClass); }

double KnDrawingScale::currentScale() const {
  assertReadEnabled();
  return current_;
}

std::vector<double> KnDrawingScale::allowedScales() const {
  assertReadEnabled();
  return allowed_;
}

void KnDrawingScale::setCurrentScale(double scale) {
  if (assertWriteEnabled() == Acad::eOk) current_ = scale;
}

void KnDrawingScale::setAllowedScales(const std::vector<double>& scales) {
  if (assertWriteEnabled() == Acad::eOk) allowed_ = scales;
}

Acad::ErrorStatus KnDrawingScale::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus s = AcDbObject::dwgOutFields(filer); s != Acad::eOk) return s;
  // dwgInFields reads in exactly this order: current scale 1.0 with allowed scales 50 and 100 is
  // filed as 1.0, 2, 50, 100.
  filer->writeDouble(current_);
  filer->writeInt32(static_cast<Adesk::Int32>(allowed_.size()));
  for (double scale : allowed_) filer->writeDouble(scale);
  return filer->filerStatus();
}

Acad::ErrorStatus KnDrawingScale::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (Acad::ErrorStatus s = AcDbObject::dwgInFields(filer); s != Acad::eOk) return s;
  if (Acad::ErrorStatus s = filer->readDouble(&current_); s != Acad::eOk) return s;
  // Cleared before the count is read, so a failure from here on leaves the new current scale with
  // an empty or partial list, not with the former one.
  allowed_.clear();
  Adesk::Int32 count = 0;
  if (Acad::ErrorStatus s = filer->readInt32(&count); s != Acad::eOk) return s;
  for (Adesk::Int32 i = 0; i < count; ++i) {
    double scale = 0;
    if (Acad::ErrorStatus s = filer->readDouble(&scale); s != Acad::eOk) return s;
    allowed_.push_back(scale);
  }
  return filer->filerStatus();
}

double GetSavedDrawingScale(AcDbDatabase* drawing) {
  if (!drawing) return 0.0;
  DrawingDocumentLock lock(drawing);
  // Stays -1.0 when the callback does not run, which lets a caller tell a missing object from a
  // stored 0.0.
  double scale = -1.0;
  ReadNamedObject<KnDrawingScale>(drawing, kEntryKey,
                                  [&](const KnDrawingScale& object) { scale = object.currentScale(); });
  return scale;
}

int QuerySavedDrawingScale(double* scale) {
  // A null pointer skips the lookup altogether; the result is 1 either way.
  if (scale) *scale = GetSavedDrawingScale(DrawingOrWorking(nullptr));
  return 1;
}

bool HasSavedDrawingScale(AcDbDatabase* drawing) {
  if (!drawing) return false;
  DrawingDocumentLock lock(drawing);
  return HasNamedObjectEntry(drawing, kEntryKey);
}

void ReadSavedAllowedScales(AcDbDatabase* drawing, std::vector<double>& scales) {
  // Comes before the null test, so a caller's earlier entries are gone even when there is no
  // drawing or no object.
  scales.clear();
  if (!drawing) return;
  DrawingDocumentLock lock(drawing);
  ReadNamedObject<KnDrawingScale>(drawing, kEntryKey,
                                  [&](const KnDrawingScale& object) { scales = object.allowedScales(); });
}

int FormatSavedScaleList(CString& text, ShownScales& shown) {
  std::vector<double> scales;
  ReadSavedAllowedScales(DrawingOrWorking(nullptr), scales);
  for (std::size_t i = 0; i < scales.size(); ++i) {
    // Scales 1 and 50 are appended as "1.000,50.000"; what `text` already held stays in front.
    if (i > 0) text += L",";
    text += shown.Show(scales[i]);
  }
  return 1;
}

void SetSavedDrawingScale(AcDbDatabase* drawing, double scale) {
  // The value is stored without an IsDrawingScale test, so the marker -33.0 can be stored through
  // here as well.
  ChangeNamedObject<KnDrawingScale>(drawing, kEntryKey, MakeWithCurrent(1.0),
                                    [&](KnDrawingScale& object) { object.setCurrentScale(scale); });
}

void SetSavedAllowedScales(AcDbDatabase* drawing, const std::vector<double>& scales) {
  ChangeNamedObject<KnDrawingScale>(drawing, kEntryKey, MakeWithCurrent(1.0),
                                    [&](KnDrawingScale& object) { object.setAllowedScales(scales); });
}

// NaN fails the comparison with 0 and positive infinity fails isfinite, so both are refused along
// with zero and negative numbers.
bool IsDrawingScale(double value) { return value > 0 && std::isfinite(value); }

bool SetSavedAllowedScalesFromText(const CString& text, const ShownScales& shown) {
  std::vector<double> scales;
  int start = 0;
  // Tokenize skips runs of separators and sets `start` to -1 once no item is left, which ends the
  // loop. "50, 100" gives two items; a text of separators alone gives none and so stores an empty
  // list.
  for (CString item = text.Tokenize(L", ", start); start >= 0; item = text.Tokenize(L", ", start)) {
    double scale = 0;
    // Every item is checked before the drawing is touched, so one bad item leaves the stored list
    // as it was.
    if (!shown.ValueOf(item, &scale) || !IsDrawingScale(scale)) return false;
    scales.push_back(scale);
  }
  ChangeNamedObject<KnDrawingScale>(nullptr, kEntryKey, MakeWithCurrent(0.0),
                                    [&](KnDrawingScale& object) { object.setAllowedScales(scales); });
  return true;
}

int RemoveSavedDrawingScale() {
  RemoveNamedObject(nullptr, kEntryKey);
  return 1;
}
