// The plug-in's objects in a drawing's named-objects dictionary, one object per key.
//
// Every operation works on the drawing given, or on the host's working database when the drawing
// is null, and returns false when there is no drawing or a lookup or open fails; nothing is
// thrown. Writers hold a write lock on the drawing's document while they change the dictionary
// or the object (a drawing no document holds, a side database, needs no lock). A replaced or
// removed entry's object is erased with it, so no object without an owner is left in the drawing.
// Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/cad/dbmain.h"

class AcApDocument;

// The drawing, or the working database when it is null (which may be null too).
AcDbDatabase* DrawingOrWorking(AcDbDatabase* drawing);

// A write lock on the document that holds `drawing` for the scope's life; nothing for a drawing
// without a document.
class DrawingDocumentLock {
 public:
  explicit DrawingDocumentLock(AcDbDatabase* drawing);
  ~DrawingDocumentLock();
  DrawingDocumentLock(const DrawingDocumentLock&) = delete;
  DrawingDocumentLock& operator=(const DrawingDocumentLock&) = delete;

 private:
  AcApDocument* document_ = nullptr;
};

// True when the dictionary holds `key`, whatever the class of its object.
bool HasNamedObjectEntry(AcDbDatabase* drawing, const wchar_t* key);

// Calls `read` with the entry's object open for read when the entry exists and its object is of
// `cls` or derived from it.
bool ReadNamedObjectOf(AcDbDatabase* drawing, const wchar_t* key, const AcRxClass* cls,
                       const std::function<void(const AcDbObject&)>& read);

// Calls `change` with the entry's object open for write when it is of `cls` (or derived). A
// missing entry gets the object `make` returns first (none: false). An entry of another class is
// left alone (false).
bool ChangeNamedObjectOf(AcDbDatabase* drawing, const wchar_t* key, const AcRxClass* cls,
                         const std::function<std::unique_ptr<AcDbObject>()>& make,
                         const std::function<void(AcDbObject&)>& change);

// Removes the entry (when there is one) and adds `object` under the key, then calls `fill` with
// it open for write.
bool ReplaceNamedObject(AcDbDatabase* drawing, const wchar_t* key, std::unique_ptr<AcDbObject> object,
                        const std::function<void(AcDbObject&)>& fill);

// Removes the entry with its object. True also when there was none.
bool RemoveNamedObject(AcDbDatabase* drawing, const wchar_t* key);

// Typed forms of the operations above for a class T with desc().
template <class T>
bool ReadNamedObject(AcDbDatabase* drawing, const wchar_t* key, const std::function<void(const T&)>& read) {
  return ReadNamedObjectOf(drawing, key, T::desc(),
                           [&](const AcDbObject& object) { read(static_cast<const T&>(object)); });
}

template <class T>
bool ChangeNamedObject(AcDbDatabase* drawing, const wchar_t* key, const std::function<std::unique_ptr<T>()>& make,
                       const std::function<void(T&)>& change) {
  std::function<std::unique_ptr<AcDbObject>()> makeObject;
  if (make) makeObject = [&]() -> std::unique_ptr<AcDbObject> { return make(); };
  return ChangeNamedObjectOf(drawing, key, T::desc(), makeObject,
                             [&](AcDbObject& object) { change(static_cast<T&>(object)); });
}
