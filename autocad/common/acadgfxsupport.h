// Shared plumbing of the host layer's functions: closing what they open on every path,
// switching the working database for the length of a call, side databases read from files,
// document locks, and handle texts. Internal to the host layer (autocad/common/acadgfx*.cpp).
#pragma once

#include <memory>

#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/mfc/afx.h"

class AcApDocument;

namespace acadgfx {

// An object opened by this layer, closed when the holder goes.
template <typename T>
class Opened {
 public:
  Opened() = default;
  explicit Opened(T* object) : object_(object) {}
  ~Opened() { reset(); }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  // Opens `id` as T in `mode`; the host's status (nothing held on failure).
  Acad::ErrorStatus open(AcDbObjectId id, AcDb::OpenMode mode) {
    reset();
    return acdbOpenObject(object_, id, mode);
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T*& out() {
    reset();
    return object_;
  }
  explicit operator bool() const { return object_ != nullptr; }
  // Hands the open object to the caller, who closes it.
  T* release() {
    T* object = object_;
    object_ = nullptr;
    return object;
  }
  void reset() {
    if (object_) object_->close();
    object_ = nullptr;
  }

 private:
  T* object_ = nullptr;
};

// Makes a database the working one until the switch goes (a null database changes nothing).
class WorkingDatabaseSwitch {
 public:
  explicit WorkingDatabaseSwitch(AcDbDatabase* database);
  ~WorkingDatabaseSwitch();
  WorkingDatabaseSwitch(const WorkingDatabaseSwitch&) = delete;
  WorkingDatabaseSwitch& operator=(const WorkingDatabaseSwitch&) = delete;

 private:
  AcDbDatabase* previous_;
  bool switched_;
};

// Undo recording off for the scope when it was on (for changes that are no step of the user's to
// undo); a null database is left alone.
class UndoRecordingOff {
 public:
  explicit UndoRecordingOff(AcDbDatabase* database)
      : database_(database), wasOn_(database != nullptr && database->undoRecording()) {
    if (wasOn_) database_->disableUndoRecording(true);
  }
  ~UndoRecordingOff() {
    if (wasOn_) database_->disableUndoRecording(false);
  }
  UndoRecordingOff(const UndoRecordingOff&) = delete;
  UndoRecordingOff& operator=(const UndoRecordingOff&) = delete;

 private:
  AcDbDatabase* database_;
  bool wasOn_;
};

// The given database, or the working database for null.
AcDbDatabase* DatabaseOrWorking(AcDbDatabase* database);

// A drawing read into a database that no document owns; null with `status` set on failure.
std::unique_ptr<AcDbDatabase> ReadSideDatabase(const CString& path, AcDbDatabase::OpenMode shareMode,
                                               Acad::ErrorStatus& status);

// The lock of the document that owns a database, held until the object goes. A database no
// document owns (a side database) needs no lock and counts as granted.
class DocumentLock {
 public:
  explicit DocumentLock(AcDbDatabase* database);
  ~DocumentLock();
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;
  bool granted() const { return granted_; }

 private:
  AcApDocument* document_ = nullptr;
  bool granted_ = true;
};

// Coordinate systems of the host's point transform.
enum class CoordinateSystem { World = 0, Ucs = 1 };
// The point transformed between the systems (acedTrans, as a point); the host's result code.
int TransformPoint(const AcGePoint3d& point, CoordinateSystem from, CoordinateSystem to, AcGePoint3d& result);

// The handle as the host writes it (upper-case hex); empty for the null handle.
CString HandleText(const AcDbHandle& handle);

}  // namespace acadgfx
