// Prompts and entity creation shared by the host's commands.
#include "platform/cad/edcmdinput.h"

#include <stdexcept>

#include "platform/cad/acdocman.h"
#include "platform/cad/aced.h"
#include "platform/cad/acutads.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edsysvar.h"
#include "platform/cad/edtrans.h"
#include "platform/win/codepage.h"

namespace nw::ed {

void fail(const std::wstring& message) { throw std::runtime_error(nw::toUtf8(message)); }

AcApDocument& currentDocument() {
  AcApDocument* document = acDocManager->curDocument();
  if (!document) fail(L"no drawing is open");
  return *document;
}

AcDbDatabase& currentDrawing() { return *currentDocument().database(); }

int checked(int status) {
  if (status == RTCAN) throw CommandCancelled{};
  if (status == RTERROR) fail(L"invalid input");
  return status;
}

std::wstring keywordOf() {
  ACHAR text[256] = {};
  acedGetInput(text, 256);
  return text;
}

PointAnswer pointPrompt(const wchar_t* prompt, const wchar_t* keywords, const AcGePoint3d* base, int flags) {
  acedInitGet(flags, keywords);
  ads_point ucsBase = {0, 0, 0}, result = {0, 0, 0};
  if (base) {
    const AcGePoint3d b = wcsToUcs(*base);
    ucsBase[0] = b.x, ucsBase[1] = b.y, ucsBase[2] = b.z;
  }
  const int status = checked(acedGetPoint(base ? ucsBase : nullptr, prompt, result));
  if (status == RTKWORD) return {std::nullopt, keywordOf()};
  if (status == RTNONE) return {};
  return {ucsToWcs({result[0], result[1], result[2]}), {}};
}

AcGePoint3d requiredPoint(const wchar_t* prompt, const AcGePoint3d* base) {
  return *pointPrompt(prompt, nullptr, base, RSG_NONULL).point;
}

double distancePrompt(const wchar_t* prompt, const AcGePoint3d* base, std::optional<double> fallback, int flags) {
  acedInitGet(flags | (fallback ? 0 : RSG_NONULL), nullptr);
  ads_point ucsBase = {0, 0, 0};
  if (base) {
    const AcGePoint3d b = wcsToUcs(*base);
    ucsBase[0] = b.x, ucsBase[1] = b.y, ucsBase[2] = b.z;
  }
  double value = 0;
  if (checked(acedGetDist(base ? ucsBase : nullptr, prompt, &value)) == RTNONE) return *fallback;
  return value;
}

double anglePrompt(const wchar_t* prompt, const AcGePoint3d& base, double fallback) {
  const AcGePoint3d b = wcsToUcs(base);
  ads_point ucsBase = {b.x, b.y, b.z};
  double value = 0;
  acedInitGet(0, nullptr);
  if (checked(acedGetAngle(ucsBase, prompt, &value)) == RTNONE) return fallback;
  return value;
}

std::wstring textPrompt(const wchar_t* prompt, bool spaces) {
  ACHAR text[4096] = {};
  checked(acedGetString(spaces ? 1 : 0, prompt, text, 4096));
  return text;
}

std::wstring keywordPrompt(const wchar_t* prompt, const wchar_t* keywords, const wchar_t* fallback) {
  acedInitGet(0, keywords);
  ACHAR text[256] = {};
  if (checked(acedGetKword(prompt, text, 256)) == RTNONE) return fallback;
  return text;
}

AcDbObjectId appendEntity(std::unique_ptr<AcDbEntity> entity) {
  AcDbDatabase& db = currentDrawing();
  entity->setLayer(db.clayer());
  entity->setColor(db.cecolor());
  if (!db.celtype().isNull()) entity->setLinetype(db.celtype());
  entity->setLineWeight(db.celweight());
  entity->setLinetypeScale(sysVarReal(L"CELTSCALE", 1.0));
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.currentSpaceId(), AcDb::kForWrite) != Acad::eOk) fail(L"the current space cannot be opened");
  AcDbObjectId id;
  const Acad::ErrorStatus status = space->appendAcDbEntity(id, entity.get());
  space->close();
  if (status != Acad::eOk) fail(L"the entity cannot be added (status " + std::to_wstring(status) + L")");
  entity.release()->close();  // the database owns it now
  return id;
}

void eraseEntity(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk) return;
  entity->erase();
  entity->close();
}

std::wstring measurementText(AcDbObjectId dimStyle, double measurement) {
  int decimals = 4;
  if (AcDbDimStyleTableRecord* record = nullptr; acdbOpenObject(record, dimStyle, AcDb::kForRead) == Acad::eOk) {
    decimals = record->dimInt(L"DIMDEC");
    record->close();
  }
  ACHAR measured[64] = {};
  acdbRToS(measurement, 2, decimals, measured, 64);
  return measured;
}

}  // namespace nw::ed
