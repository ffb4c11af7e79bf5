// Dynamic block references.
#include "platform/cad/dbdynblk.h"

#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxftags.h"

// Leads from a block reference to the dynamic block behind it. A variant block names its
// definition by a handle in its "AcDbBlockRepBTag" xdata; without a usable handle the block counts
// as its own definition. Binding a reference stores the ids of both blocks, and the later queries
// work from those ids, so they do not follow a reference that changes afterwards.
AcDbObjectId nw::cad::dynamicBlockDefinitionOf(AcDbObjectId blockTableRecordId) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, blockTableRecordId, AcDb::kForRead) != Acad::eOk) return blockTableRecordId;
  AcDbObjectId definition;
  bool inRepTag = false;
  for (const Group& g : record->nwXdataGroups()) {
    if (g.code == 1001) {
      // Other applications may hold 1005 handles too, so the flag drops at each new application
      // name.
      inRepTag = g.value == "AcDbBlockRepBTag";
    } else if (inRepTag && g.code == 1005) {
      std::uint64_t handle = 0;
      if (nw::dxf::parseHandle(g.value, handle)) definition = record->database()->nwImpl().idOf(handle);
    }
  }
  record->close();
  return definition.isNull() ? blockTableRecordId : definition;
}

AcDbDynBlockReference::AcDbDynBlockReference(AcDbObjectId blockReferenceId) {
  AcDbBlockReference* reference = nullptr;
  // An id that cannot be opened leaves the object unbound.
  if (acdbOpenObject(reference, blockReferenceId, AcDb::kForRead) != Acad::eOk) return;
  bind(reference);
  reference->close();
}

AcDbDynBlockReference::AcDbDynBlockReference(AcDbBlockReference* reference) {
  if (reference) bind(reference);
}

void AcDbDynBlockReference::bind(AcDbBlockReference* reference) {
  referenceId_ = reference->objectId();
  referencedRecord_ = reference->blockTableRecord();
  dynamicRecord_ = nw::cad::dynamicBlockDefinitionOf(referencedRecord_);
}

bool AcDbDynBlockReference::isDynamicBlock(AcDbObjectId blockTableRecordId) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, blockTableRecordId, AcDb::kForRead) != Acad::eOk) return false;
  // The id is copied so that the block can be closed before its dictionary is opened. A block
  // without an extension dictionary fails that open and is reported as not dynamic.
  const AcDbObjectId extension = record->extensionDictionary();
  record->close();
  AcDbDictionary* dictionary = nullptr;
  if (acdbOpenObject(dictionary, extension, AcDb::kForRead) != Acad::eOk) return false;
  const bool dynamic = dictionary->has(L"ACAD_ENHANCEDBLOCK");
  dictionary->close();
  return dynamic;
}

bool AcDbDynBlockReference::isDynamicBlock() const { return isDynamicBlock(dynamicRecord_); }

AcDbObjectId AcDbDynBlockReference::anonymousBlockTableRecord() const {
  // Equal ids mean the reference points straight at the definition, so there is no anonymous
  // variant to return.
  return referencedRecord_ == dynamicRecord_ ? AcDbObjectId() : referencedRecord_;
}

std::wstring AcDbDynBlockReference::effectiveName() const {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, dynamicRecord_, AcDb::kForRead) != Acad::eOk) return {};
  std::wstring name = record->name();
  record->close();
  return name;
}
