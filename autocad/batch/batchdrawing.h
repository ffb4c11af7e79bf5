// Opening, saving and letting go of one drawing of a batch run: the open document locked for
// writing, or the file read from disk into a side database, saved back only when changed.
//
// Promises: a DrawingForWrite always unlocks the document it locked (clearing its pickfirst set
// and queueing one regeneration) or frees the side database it read, also when its holder
// leaves by an exception. Main thread only.
#pragma once

#include "platform/cad/acadstrc.h"
#include "platform/cad/acdb.h"
#include "platform/mfc/afx.h"

class AcApDocument;
class AcDbDatabase;
class BatchConformJob;

// An open document's database locked for writing (document set), or the file read from disk
// into a side database with no sharing (document null; the caller deletes it). False when the
// lock or the read fails; `why` then says which: a file not there, one that is read-only, or one
// that does not read with the host's reason (not a drawing, damaged). External references
// resolve from the drawing's folder the first time they are asked for.
bool OpenDrawingForWrite(const CString& path, AcDbDatabase*& database, AcApDocument*& document, CString& why);

// The version a run saves its drawings in: the job's chosen one, else format 2018.
AcDb::AcDbDwgVersion BatchSaveVersion(const BatchConformJob& job);


class DrawingForWrite {
 public:
  DrawingForWrite() = default;
  ~DrawingForWrite() { Finish(); }
  DrawingForWrite(const DrawingForWrite&) = delete;
  DrawingForWrite& operator=(const DrawingForWrite&) = delete;

  bool Open(const CString& path);
  // Why the last Open failed, as OpenDrawingForWrite says it.
  const CString& whyNotOpened() const { return whyNotOpened_; }
  AcDbDatabase* database() const { return database_; }
  AcApDocument* document() const { return document_; }
  // Whether the drawing changed since Open: a save in the version would write other bytes than
  // its file holds.
  bool changed(AcDb::AcDbDwgVersion version) const;
  // Unlocks the document, clears its pickfirst set and queues "_regenall"; or deletes the side
  // database. Nothing is held afterwards.
  void Finish();

 private:
  AcDbDatabase* database_ = nullptr;
  AcApDocument* document_ = nullptr;
  CString path_;
  int modificationsAtOpen_ = 0;
  CString whyNotOpened_;
};

// Saves a drawing read from disk under the path in the job's chosen version, or format 2018,
// when the run changed it or the user chose a format the file is not in; otherwise the file
// keeps its bytes, date and backup (`saved` false, eOk). The first save of a drawing in a run
// keeps the file as it was as its backup; a later one (the certification's) keeps that backup,
// so the backup is always the drawing before the run — or, for a drawing still as an earlier
// run saved it, the backup that run made. An open document is its user's to save and is never
// written. The host's status.
Acad::ErrorStatus SaveBatchDrawing(BatchConformJob& job, const DrawingForWrite& drawing, const CString& path,
                                   bool& saved);
