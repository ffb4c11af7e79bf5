/*
 * Tests drawing elements against the features of feature tables and makes new features out of
 * elements, symbology records or other features. Both searches end in the same symbology
 * comparison, which asks for the drawing scale again each time. FindNext keeps its place in the
 * shared instance: the caller sets featureToFind, puts lastFoundPosition at 0, then calls it
 * repeatedly and closes each element it gets. The free functions use none of that state.
 */
#include "autocad/tools/featuretools.h"

#include "autocad/common/commands.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/symbology/symbology.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

std::unique_ptr<FeatureTools>& InstanceReference() {
  static std::unique_ptr<FeatureTools> instance;
  return instance;
}

constexpr int kPrecisionWithoutDrawing = 3;

}  // namespace

FeatureTools* FeatureTools::Instance() {
  auto& instance = InstanceReference();
  // The constructor is private, so std::make_unique could not build the object; a member has to
  // call new.
  if (!instance) instance.reset(new FeatureTools());
  return instance.get();
}

// Pointers got from Instance() dangle after this. A later Instance() call makes a new object with
// position 0 and no feature to find.
void FeatureTools::ReleaseInstance() { InstanceReference().reset(); }

bool FeatureTools::Conforms(const AcDbEntity* entity, const Feature& feature) const {
  Symbology symbology;
  symbology.ReadFromEntity(entity);
  return Conforms(symbology, feature);
}

bool FeatureTools::Conforms(const Symbology& symbology, const Feature& feature) const {
  DrawingScaleState& scaleState = GetDrawingScaleState();
  const double scale = scaleState.CurrentScale();
  // This local string owns the buffer that GetString() passes to the comparison, so it must live
  // until that call returns. An empty text is passed as a null pointer.
  const CString scaleList = scaleState.MatchedScalesText();
  return symbology.CompareWithFeature(&feature.Symbology, scale, scaleList.IsEmpty() ? nullptr : scaleList.GetString(),
                                      nullptr, allowRanges != 0 ? 1 : 0, 0,
                                      nullptr, 1) == 1;
}

Feature* FeatureTools::FindMatchingFeature(const AcDbEntity* entity, const FeatureTableMap& tables,
                                           ICommands* commands) {
  if (entity == nullptr) return nullptr;
  // Read once: a table may hold thousands of features to compare it with.
  Symbology symbology;
  symbology.ReadFromEntity(entity);
  for (const auto& [name, table] : tables) {
    if (table == nullptr) continue;
    for (const std::unique_ptr<Feature>& feature : table->Features()) {
      // Both settings stay on the feature after the search. Features behind the match are not
      // reached and keep what they had.
      feature->Commands = commands;
      feature->IsBound = 1;
      if (Conforms(symbology, *feature)) return feature.get();
    }
  }
  return nullptr;
}

AcDbEntity* FeatureTools::FindNext() {
  if (featureToFind == nullptr) return nullptr;
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (database == nullptr) return nullptr;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, database->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return nullptr;
  const std::vector<AcDbObjectId> ids = space->nwEntityIds();
  space->close();
  // Positions count from 1, ids from 0: with lastFoundPosition 4 the search resumes at position 5,
  // which is ids[4]. The id list is read anew on each call, so a kept position refers to the space
  // as it is now.
  for (int position = lastFoundPosition + 1; position <= static_cast<int>(ids.size()); ++position) {
    AcDbEntity* entity = nullptr;
    // An element that cannot be opened is passed over; it does not end the search.
    if (acdbOpenAcDbEntity(entity, ids[position - 1], AcDb::kForRead) != Acad::eOk) continue;
    if (Conforms(entity, *featureToFind)) {
      lastFoundPosition = position;
      return entity;
    }
    entity->close();
  }
  return nullptr;
}

// Built from the feature upwards, each ancestor put in front: for Edge under Roads under Civil in
// table Main, path grows from "Roads." to "Civil.Roads." and the result is
// "Main.Civil.Roads.Edge". Parent Id 0 ends the walk, which keeps the root's name out.
CString FeatureTools::GetFeaturePath(const Feature* feature, const FeatureTableMap& tables) const {
  if (feature == nullptr) return CString();
  const FeatureTable* owner = nullptr;
  for (const auto& [name, table] : tables)
    if (table != nullptr && table->GetTableIndex() == feature->TableIndex) {
      owner = table;
      break;
    }
  if (owner == nullptr) return CString();
  CString path;
  for (int parentId = feature->ParentId; parentId != 0;) {
    const Feature* parent = owner->FindById(parentId);
    if (parent == nullptr) break;
    path = parent->Name + L"." + path;
    parentId = parent->ParentId;
  }
  return owner->GetName() + L"." + path + feature->Name;
}

std::unique_ptr<Feature> NewFeatureFromSymbology(int id, int parentId, const SymbologyRecord& record) {
  auto feature = std::make_unique<Feature>();
  feature->Id = id;
  feature->ParentId = parentId;
  feature->SetSymbology(record);
  return feature;
}

// Name and Flags are not taken over; a caller that wants the name sets it, as
// CFeatureTreeNode::CloneInto does.
std::unique_ptr<Feature> NewFeatureFromSymbologyBlock(int id, int parentId, const Feature& source) {
  auto feature = std::make_unique<Feature>();
  feature->Id = id;
  feature->ParentId = parentId;
  feature->Description = source.Description;
  feature->Keyins = source.Keyins;
  feature->IconName = source.IconName;
  feature->Symbology = source.Symbology;
  return feature;
}

std::unique_ptr<Feature> NewFeatureFromEntity(int id, int parentId, const AcDbEntity* entity) {
  Symbology symbology;
  symbology.ReadFromEntity(entity);
  return NewFeatureFromSymbology(id, parentId, symbology.record);
}

int PrepareForDrawing(Feature& feature, bool takeDrawingSettings) {
  feature.ResetChecks();
  // Must come before the name is made, since the name is derived from the symbology this changes.
  if (takeDrawingSettings) TakeCurrentDrawingSettings(feature.Symbology);
  feature.SetNameFromSymbology(false);
  feature.IsBound = 1;
  feature.Commands = &GlobalCommands;
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  const int precision = database != nullptr ? static_cast<int>(database->nwHeaderInt(L"LUPREC", 4))
                                            : kPrecisionWithoutDrawing;
  feature.GenerateKeyins(precision);
  feature.RegenerateKeyins();
  return 1;
}

bool IsXrefBlockReference(const AcDbEntity* entity) {
  // The exact class test also makes the static_cast below valid.
  if (entity == nullptr || entity->isA() != AcDbBlockReference::desc()) return false;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, static_cast<const AcDbBlockReference*>(entity)->blockTableRecord(), AcDb::kForRead) !=
      Acad::eOk)
    return false;
  const bool xref = block->isFromExternalReference();
  block->close();
  return xref;
}
