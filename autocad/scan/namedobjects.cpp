#include "autocad/scan/namedobjects.h"

#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"

namespace {

// Closes an opened object when the scope ends.
class Opened {
 public:
  explicit Opened(AcDbObject* object) : object_(object) {}
  ~Opened() {
    if (object_) object_->close();
  }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  AcDbObject* get() const { return object_; }

 private:
  AcDbObject* object_;
};

AcDbDictionary* OpenDictionary(AcDbDatabase* drawing, AcDb::OpenMode mode) {
  AcDbDictionary* dictionary = nullptr;
  if (!drawing || drawing->getNamedObjectsDictionary(dictionary, mode) != Acad::eOk) return nullptr;
  return dictionary;
}

// Adds a new object under the key of a dictionary open for write; the object is then open for
// write and owned by the drawing.
AcDbObject* AddEntry(AcDbDictionary& dictionary, const wchar_t* key, std::unique_ptr<AcDbObject> object) {
  if (!object) return nullptr;
  AcDbObjectId id;
  if (dictionary.setAt(key, object.get(), id) != Acad::eOk) return nullptr;
  return object.release();
}

// Takes the key's entry out of a dictionary open for write and erases its object: an object no
// dictionary owns any more would otherwise stay in the drawing, and be saved with it, for good.
bool RemoveEntry(AcDbDictionary& dictionary, const wchar_t* key) {
  AcDbObjectId removed;
  if (dictionary.remove(key, removed) != Acad::eOk) return false;
  AcDbObject* raw = nullptr;
  if (acdbOpenAcDbObject(raw, removed, AcDb::kForWrite) == Acad::eOk) {
    Opened object(raw);
    object.get()->erase();
  }
  return true;
}

}  // namespace

AcDbDatabase* DrawingOrWorking(AcDbDatabase* drawing) {
  return drawing ? drawing : acdbHostApplicationServices()->workingDatabase();
}

DrawingDocumentLock::DrawingDocumentLock(AcDbDatabase* drawing) {
  AcApDocument* document = drawing ? acDocManager->document(drawing) : nullptr;
  if (document && acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, false) == Acad::eOk)
    document_ = document;
}

DrawingDocumentLock::~DrawingDocumentLock() {
  if (document_) acDocManager->unlockDocument(document_);
}

bool HasNamedObjectEntry(AcDbDatabase* drawing, const wchar_t* key) {
  Opened dictionary(OpenDictionary(DrawingOrWorking(drawing), AcDb::kForRead));
  return dictionary.get() && static_cast<AcDbDictionary*>(dictionary.get())->has(key);
}

bool ReadNamedObjectOf(AcDbDatabase* drawing, const wchar_t* key, const AcRxClass* cls,
                       const std::function<void(const AcDbObject&)>& read) {
  AcDbObjectId id;
  {
    Opened dictionary(OpenDictionary(DrawingOrWorking(drawing), AcDb::kForRead));
    if (!dictionary.get() || static_cast<AcDbDictionary*>(dictionary.get())->getAt(key, id) != Acad::eOk) return false;
  }
  AcDbObject* raw = nullptr;
  if (acdbOpenAcDbObject(raw, id, AcDb::kForRead) != Acad::eOk) return false;
  Opened object(raw);
  if (!cls || !object.get()->isKindOf(cls)) return false;
  read(*object.get());
  return true;
}

bool ChangeNamedObjectOf(AcDbDatabase* drawing, const wchar_t* key, const AcRxClass* cls,
                         const std::function<std::unique_ptr<AcDbObject>()>& make,
                         const std::function<void(AcDbObject&)>& change) {
  drawing = DrawingOrWorking(drawing);
  if (!cls) return false;
  DrawingDocumentLock lock(drawing);
  AcDbObject* raw = nullptr;
  {
    Opened dictionaryScope(OpenDictionary(drawing, AcDb::kForRead));
    auto* dictionary = static_cast<AcDbDictionary*>(dictionaryScope.get());
    if (!dictionary) return false;
    AcDbObjectId id;
    if (dictionary->getAt(key, id) == Acad::eOk) {
      if (acdbOpenAcDbObject(raw, id, AcDb::kForWrite) != Acad::eOk) return false;
    } else {
      if (!make || dictionary->upgradeOpen() != Acad::eOk) return false;
      raw = AddEntry(*dictionary, key, make());
      if (!raw) return false;
    }
  }
  Opened object(raw);
  if (!object.get()->isKindOf(cls)) return false;
  change(*object.get());
  return true;
}

bool ReplaceNamedObject(AcDbDatabase* drawing, const wchar_t* key, std::unique_ptr<AcDbObject> object,
                        const std::function<void(AcDbObject&)>& fill) {
  drawing = DrawingOrWorking(drawing);
  DrawingDocumentLock lock(drawing);
  AcDbObject* raw = nullptr;
  {
    Opened dictionaryScope(OpenDictionary(drawing, AcDb::kForWrite));
    auto* dictionary = static_cast<AcDbDictionary*>(dictionaryScope.get());
    if (!dictionary) return false;
    if (dictionary->has(key) && !RemoveEntry(*dictionary, key)) return false;
    raw = AddEntry(*dictionary, key, std::move(object));
    if (!raw) return false;
  }
  Opened added(raw);
  fill(*added.get());
  return true;
}

bool RemoveNamedObject(AcDbDatabase* drawing, const wchar_t* key) {
  drawing = DrawingOrWorking(drawing);
  DrawingDocumentLock lock(drawing);
  Opened dictionaryScope(OpenDictionary(drawing, AcDb::kForRead));
  auto* dictionary = static_cast<AcDbDictionary*>(dictionaryScope.get());
  if (!dictionary) return false;
  if (!dictionary->has(key)) return true;
  return dictionary->upgradeOpen() == Acad::eOk && RemoveEntry(*dictionary, key);
}
