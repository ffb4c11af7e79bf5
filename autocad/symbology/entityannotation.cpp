#include "autocad/symbology/entityannotation.h"

#include <cwchar>
#include <initializer_list>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/acadgfxunits.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbdictcontext.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/annotationscalename.h"

namespace {

constexpr const wchar_t* kAnnotativeApp = L"AcadAnnotative";

bool HasAnnotationProtocol(const AcDbObject* object) {
  return AcDbText::cast(object) || AcDbMText::cast(object) || AcDbDimension::cast(object) ||
         AcDbLeader::cast(object) || AcDbMLeader::cast(object) || AcDbHatch::cast(object) ||
         AcDbBlockReference::cast(object);
}

resbuf* NewNode(int type, resbuf*& tail, resbuf*& head) {
  resbuf* node = acutNewRb(type);
  (tail ? tail->rbnext : head) = node;
  tail = node;
  return node;
}

void SetText(resbuf* node, const wchar_t* text) {
  const std::size_t length = std::wcslen(text);
  node->resval.rstring = new ACHAR[length + 1];
  std::wcscpy(node->resval.rstring, text);
}

// The annotative data chain for a state: the application name, "AnnotativeData", "{", 1, the
// state, "}"; for false only the name, which removes the data.
nw::ResbufList AnnotativeData(bool annotative) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  SetText(NewNode(1001, tail, head), kAnnotativeApp);
  if (annotative) {
    SetText(NewNode(1000, tail, head), L"AnnotativeData");
    SetText(NewNode(1002, tail, head), L"{");
    NewNode(1070, tail, head)->resval.rint = 1;
    NewNode(1070, tail, head)->resval.rint = 1;
    SetText(NewNode(1002, tail, head), L"}");
  }
  return nw::ResbufList(head);
}

// Registers the application name in the database when it is missing.
Acad::ErrorStatus EnsureRegApp(AcDbDatabase* database, const wchar_t* name) {
  if (!database) return Acad::eNullObjectPointer;
  acadgfx::Opened<AcDbRegAppTable> table;
  if (const auto status = database->getRegAppTable(table.out(), AcDb::kForRead); status != Acad::eOk) return status;
  if (table->has(name)) return Acad::eOk;
  if (const auto status = table->upgradeOpen(); status != Acad::eOk) return status;
  auto* record = new AcDbRegAppTableRecord();
  record->setName(name);
  const auto status = table->add(record);
  if (status != Acad::eOk) {
    delete record;
    return status;
  }
  record->close();
  return Acad::eOk;
}

// The ids of the entries of a dictionary reached from `id` by the names in turn.
std::vector<AcDbObjectId> EntriesBelow(AcDbObjectId id, std::initializer_list<const wchar_t*> names) {
  for (const wchar_t* name : names) {
    acadgfx::Opened<AcDbDictionary> dictionary;
    if (id.isNull() || dictionary.open(id, AcDb::kForRead) != Acad::eOk) return {};
    if (dictionary->getAt(name, id) != Acad::eOk) return {};
  }
  acadgfx::Opened<AcDbDictionary> dictionary;
  if (id.isNull() || dictionary.open(id, AcDb::kForRead) != Acad::eOk) return {};
  std::vector<AcDbObjectId> ids;
  for (const auto& entry : dictionary->nwEntries()) ids.push_back(entry.id);
  return ids;
}

// The scale a context object points at (its first hard pointer, group 340).
bool ContextScale(AcDbDatabase* database, AcDbObjectId contextId, double& value) {
  acadgfx::Opened<AcDbObject> context;
  if (context.open(contextId, AcDb::kForRead) != Acad::eOk) return false;
  for (const auto& group : context->nwGroups()) {
    if (group.code != 340) continue;
    AcDbObjectId scaleId;
    const std::wstring handle(group.value.begin(), group.value.end());
    if (database->getAcDbObjectId(scaleId, false, AcDbHandle(handle.c_str())) != Acad::eOk) return false;
    acadgfx::Opened<AcDbAnnotationScale> scale;
    if (scale.open(scaleId, AcDb::kForRead) != Acad::eOk) return false;
    value = scale->scale();
    return true;
  }
  return false;
}

}  // namespace

int AcadGfxIsAnnotative(const AcDbObject* object, bool& annotative) {
  annotative = false;
  if (!HasAnnotationProtocol(object)) return kNoAnnotationProtocol;
  nw::ResbufList data(object->xData(kAnnotativeApp));
  int integers = 0;
  for (const resbuf* node = data.get(); node; node = node->rbnext) {
    if (node->restype != 1070) continue;
    if (++integers == 2) annotative = node->resval.rint != 0;
  }
  return 0;
}

int AcadGfxSetAnnotative(AcDbObject* object, bool annotative) {
  bool current = false;
  if (const int status = AcadGfxIsAnnotative(object, current); status != 0) return status;
  if (current == annotative) return 0;
  if (annotative)
    if (const auto status = EnsureRegApp(object->database(), kAnnotativeApp); status != Acad::eOk) return status;
  if (!annotative && !object->database()) return 0;
  const nw::ResbufList data = AnnotativeData(annotative);
  return object->setXData(data.get());
}

bool AcadGfxGetObjectAnnotationScales(const AcDbObject* object, std::vector<double>& values) {
  values.clear();
  if (!HasAnnotationProtocol(object)) return false;
  AcDbDatabase* database = object->database();
  if (!database) return true;
  for (AcDbObjectId contextId :
       EntriesBelow(object->extensionDictionary(), {L"AcDbContextDataManager", L"ACDB_ANNOTATIONSCALES"})) {
    double value = 0;
    if (ContextScale(database, contextId, value)) values.push_back(value);
  }
  return true;
}

CString AcadGfxGetAnnotationScaleListText(const AcDbEntity* entity) {
  std::vector<double> values;
  if (!AcadGfxGetObjectAnnotationScales(entity, values) || values.empty()) return {};
  return AnnotationScaleListText(values);
}

bool AcadGfxSetAnnotativeScales(AcDbObject* object, AcDbDatabase* database, bool annotative, std::vector<double>& values) {
  const std::vector<double> wanted = std::move(values);
  values.clear();
  try {
    if (AcadGfxSetAnnotative(object, annotative) != 0) return false;
    if (!annotative) return true;
    AcDbObjectContextManager manager(database);
    AcDbObjectContextCollection* collection = manager.contextCollection(ACDB_ANNOTATIONSCALES_COLLECTION);
    const AcDbObjectContextInterface* protocol = AcDbObjectContextInterface::forObject(object);
    if (collection == nullptr || protocol == nullptr) return false;
    for (double value : wanted) {
      CString name = AcadGfxFindAnnotationScale(value, false, database);
      if (name.IsEmpty()) {
        name = AcadGfxMakeAnnotationScaleName(value);
        if (!AcadGfxAddAnnotationScale(name, value, false, database)) return false;
      }
      acadgfx::Opened<AcDbAnnotationScale> scale;
      if (scale.open(collection->getContext(name.GetString()), AcDb::kForRead) != Acad::eOk) return false;
      if (protocol->addContext(object, *scale.get()) != Acad::eOk) return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}
