// The layouts a drawing read without them is given, as the host gives them on opening: files
// before R2000 hold none, and a minimal newer file may leave them out. Model space gets "Model"
// and the current paper space "Layout1" (or the next free "LayoutN"), each with the plot
// settings and values a new drawing's layouts have, so a certification's layout checksum, the
// compare and another program reading the saved file all find the layouts they expect. R12
// holds no objects at all: its drawing gets the named-objects dictionary they are kept in (a
// save as R12 writes no objects, so the file stays as it was). A file of R2000 or later that
// lacked them gets a note in the repair log.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dblayoutmanager.h"
#include "platform/cad/dbsymtb.h"

namespace nw::cad {
namespace {

bool hasLayout(AcDbObjectId record) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, record, AcDb::kForRead) != Acad::eOk) return true;  // nothing to give one to
  const AcDbObjectId layoutId = block->getLayoutId();
  block->close();
  AcDbLayout* layout = nullptr;
  if (acdbOpenObject(layout, layoutId, AcDb::kForRead) != Acad::eOk) return false;
  layout->close();
  return true;
}

// The layout dictionary, made when the drawing has none; null when it cannot be.
AcDbObjectId layoutDictionary(AcDbDatabase& database) {
  if (AcDbObjectId id = database.layoutDictionaryId(); !id.isNull()) return id;
  AcDbDictionary* named = nullptr;
  if (acdbOpenObject(named, database.namedObjectsDictionaryId(), AcDb::kForWrite) != Acad::eOk) return {};
  auto dictionary = std::make_unique<AcDbDictionary>();
  AcDbObjectId id;
  if (named->setAt(L"ACAD_LAYOUT", dictionary.get(), id) == Acad::eOk) dictionary.release()->close();
  named->close();
  return id;
}

std::wstring freeLayoutName(AcDbDatabase& database, std::wstring name) {
  AcDbLayoutManager* manager = acdbGetLayoutManager();
  for (int n = 2; !manager->findLayoutNamed(name.c_str(), &database).isNull(); ++n) name = L"Layout" + std::to_wstring(n);
  return name;
}

}  // namespace

void DatabaseImpl::addMissingSpaceLayouts() {
  AcDbDatabase& database = *owner();
  if (namedObjects.isNull()) {
    // Owned by none and first among the objects, as a drawing that has one keeps it.
    namedObjects = addObject(std::make_unique<AcDbDictionary>(), AcDbObjectId(), false);
    namedObjects.stub()->object->close();
    objectsOrder.insert(objectsOrder.begin(), namedObjects);
  }
  std::vector<std::pair<AcDbObjectId, const wchar_t*>> missing;  // record, the new drawing's layout it copies
  for (const auto& space : {std::pair{database.modelSpaceId(), L"Model"}, std::pair{database.paperSpaceId(), L"Layout1"}})
    if (!space.first.isNull() && !hasLayout(space.first)) missing.push_back(space);
  if (missing.empty()) return;
  AcDbObjectId dictionaryId = layoutDictionary(database);
  if (dictionaryId.isNull()) return;

  AcDbDatabase fresh(true, true);
  for (const auto& [record, templateName] : missing) {
    AcDbLayout* pattern = nullptr;
    if (acdbOpenObject(pattern, acdbGetLayoutManager()->findLayoutNamed(templateName, &fresh), AcDb::kForRead) != Acad::eOk)
      continue;
    auto layout = std::make_unique<AcDbLayout>();
    layout->copyFrom(pattern);
    static_cast<AcDbObject&>(*layout).replaceSection("AcDbLayout", static_cast<const AcDbObject&>(*pattern).sectionGroups("AcDbLayout"));
    pattern->close();
    const bool modelSpace = record == database.modelSpaceId();
    const std::wstring name = modelSpace ? std::wstring(L"Model") : freeLayoutName(database, templateName);
    layout->setLayoutName(name.c_str());
    layout->setBlockTableRecordId(record);
    AcDbDictionary* dictionary = nullptr;
    if (acdbOpenObject(dictionary, dictionaryId, AcDb::kForWrite) != Acad::eOk) return;
    AcDbObjectId layoutId;
    const Acad::ErrorStatus added = dictionary->setAt(name.c_str(), layout.get(), layoutId);
    dictionary->close();
    if (added != Acad::eOk) continue;
    layout.release()->close();
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, record, AcDb::kForWrite) == Acad::eOk) {
      block->setLayoutId(layoutId);
      block->close();
    }
    // Version names sort as the versions do ("AC1015" is R2000).
    if (originalVersion >= "AC1015")
      repair(0, std::string("the drawing has no layout for ") + (modelSpace ? "model space" : "paper space") + "; layout \"" +
                    utf8(name) + "\" was added");
  }
}

}  // namespace nw::cad
