// The guard every change of watermark or marker entities runs under: the plug-in's database
// reactor suspended (so the change does not invalidate the certification it makes) and undo
// recording of the database switched off; both come back when the guard goes, on every way out.
#pragma once

#include "platform/cad/dbmain.h"

class CertEntityChangeScope {
 public:
  // A null database suspends the reactor only.
  explicit CertEntityChangeScope(AcDbDatabase* database);
  ~CertEntityChangeScope();
  CertEntityChangeScope(const CertEntityChangeScope&) = delete;
  CertEntityChangeScope& operator=(const CertEntityChangeScope&) = delete;

 private:
  AcDbDatabase* database_;
  bool undoWasOn_;
};
