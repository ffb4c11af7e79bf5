#include "autocad/branding/kndbwatermark.h"

#include <new>

#include "autocad/branding/certbook.h"
#include "autocad/branding/watermarkcross.h"
#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/filertext.h"
#include "autocad/scan/pluginclass.h"
#include "platform/cad/acgi.h"
#include "platform/cad/dbapserv.h"

namespace {

AcRxClass* watermarkClass = nullptr;
constexpr wchar_t kClassName[] = L"KnDbWatermark";
constexpr wchar_t kBookSeparator[] = L"\r\n";

void PutLittleEndian(unsigned char* out, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t GetLittleEndian(const unsigned char* in, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

}  // namespace

AcRxClass* KnDbWatermark::desc() { return CachedPlugInClass(watermarkClass, kClassName); }
AcRxClass* KnDbWatermark::isA() const { return desc(); }
AcRxObject* KnDbWatermark::create() { return new (std::nothrow) KnDbWatermark; }

void KnDbWatermark::rxInit() {
  RegisterPlugInClass(watermarkClass, kClassName, L"ZOROZARIDERADOR", &KnDbWatermark::create, L"AcDbBlockReference");
}

void KnDbWatermark::rxUninit() { UnregisterPlugInClass(watermarkClass); }

void KnDbWatermark::setState(int state, bool redraw) {
  if (state == state_ || assertWriteEnabled() != Acad::eOk) return;
  if (!redraw) {
    state_ = state;
    return;
  }
  setProtected(false);
  state_ = state;
  setProtected(true);
  recordGraphicsModified(true);
}

Adesk::Boolean KnDbWatermark::subWorldDraw(AcGiWorldDraw* mode) const {
  const Adesk::Boolean drawn = KnProtectedReference::subWorldDraw(mode);
  AcDbExtents extents;
  if (mode == nullptr || (state_ != 2 && state_ != 3) || getGeomExtents(extents) != Acad::eOk) return drawn;
  AcGiSubEntityTraits& traits = mode->subEntityTraits();
  const AcDbObjectId previousLinetype = traits.lineTypeId();
  const AcDb::LineWeight previousWeight = traits.lineWeight();
  const AcDbObjectId continuous = AcadGfxGetLinetypeId(L"Continuous", nullptr);
  const std::wstring& setting = nw::plugin::Plugin().settings.watermarkCross;
  const SymbologyOverride cross = setting.empty() ? SymbologyOverride{} : ParseSymbologyOverride(setting.c_str());
  const AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
  const AcGePoint3d diagonal[] = {low, high};
  const AcGePoint3d otherDiagonal[] = {AcGePoint3d(low.x, high.y, low.z), AcGePoint3d(high.x, low.y, high.z)};
  traits.setLineWeight(AcDb::kLnWt000);
  traits.setColor(1);
  for (const AcGePoint3d* line : {diagonal, state_ == 3 ? otherDiagonal : nullptr}) {
    if (line == nullptr) continue;
    traits.setLineType(continuous);
    ApplySymbologyOverride(cross, traits);
    mode->geometry().polyline(2, line);
    traits.setLineType(previousLinetype);
  }
  traits.setLineWeight(previousWeight);
  return drawn;
}

Acad::ErrorStatus KnDbWatermark::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus s = AcDbBlockReference::dwgOutFields(filer); s != Acad::eOk) return s;
  filer->writeInt32(formatVersion_);
  filer->writeBool(isProtected());
  const auto stateByte = static_cast<unsigned char>(state_ & 0xFF);
  filer->writeBytes(&stateByte, 1);
  filer->writeInt32(record_.checked);
  filer->writeInt32(record_.errors);
  // An old record has no book: writing the separator alone would make it read back as new.
  CString first = record_.computername;
  if (!record_.certificationbook.IsEmpty()) first += kBookSeparator + record_.certificationbook;
  filer->writeString(first.GetString());
  filer->writeString(record_.username.GetString());
  filer->writeString(record_.datatable.GetString());
  // An old record keeps its certified checksum here, where reading it puts it back.
  const ChecksumWords& words = record_.watermarkversion < 2 ? record_.checksum : record_.checksumoldstyle;
  unsigned char bytes[20];
  for (int i = 0; i < 5; ++i) PutLittleEndian(bytes + 4 * i, words[static_cast<std::size_t>(i)], 4);
  filer->writeBytes(bytes, sizeof bytes);
  unsigned char time[8];
  PutLittleEndian(time, static_cast<std::uint64_t>(record_.timestamp), 8);
  filer->writeBytes(time, sizeof time);
  return filer->filerStatus();
}

Acad::ErrorStatus KnDbWatermark::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (Acad::ErrorStatus s = AcDbBlockReference::dwgInFields(filer); s != Acad::eOk) return s;
  try {
    Adesk::Int32 version = 0, checked = 0, errors = 0;
    bool isProtected = true;
    unsigned char stateByte = 0;
    CString first, user, tables;
    unsigned char words[20] = {};
    unsigned char time[8] = {};
    const Acad::ErrorStatus reads[] = {
        filer->readInt32(&version),  filer->readBool(&isProtected),   filer->readBytes(&stateByte, 1),
        filer->readInt32(&checked),  filer->readInt32(&errors),       ReadFilerText(filer, first),
        ReadFilerText(filer, user),  ReadFilerText(filer, tables),    filer->readBytes(words, sizeof words),
        filer->readBytes(time, sizeof time)};
    for (Acad::ErrorStatus s : reads)
      if (s != Acad::eOk) return s;
    formatVersion_ = version;
    loadProtected(isProtected);
    state_ = stateByte;
    record_.checked = checked;
    record_.errors = errors;
    record_.username = user;
    record_.datatable = tables;
    for (int i = 0; i < 5; ++i)
      record_.checksum[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(GetLittleEndian(words + 4 * i, 4));
    record_.timestamp = static_cast<std::int64_t>(GetLittleEndian(time, 8));
    const int separator = first.Find(kBookSeparator);
    if (separator <= 0) {
      record_.computername = first;
      record_.watermarkversion = 1;
      AcDbDatabase* drawing = database() ? database() : acdbHostApplicationServices()->workingDatabase();
      record_.layout = AcadGfxGetCurrentLayoutName(drawing);
      record_.blockname = AcadGfxGetBlockName(this);
      record_.certlevel = 1.0;
      record_.conformancelevel = 1.0;
    } else {
      record_.computername = first.Left(separator);
      record_.certificationbook = first.Mid(separator + 2);
      ParseCertificationBook(record_);
    }
  } catch (...) {
    // What was read stays.
  }
  return Acad::eOk;
}

bool ReadWatermarkState(const AcDbEntity& entity, int& state, watermarkDataContainer& record) {
  const KnDbWatermark* watermark = KnDbWatermark::cast(&entity);
  if (watermark == nullptr) return false;
  state = watermark->state();
  record = watermark->record();
  return true;
}
