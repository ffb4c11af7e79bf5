/*
 * Passes on a filer's next string, replacing the caller's text only after success.
 */
#include "autocad/scan/filertext.h"

Acad::ErrorStatus ReadFilerText(AcDbDwgFiler* filer, CString& text) {
  AcString read;
  Acad::ErrorStatus status = filer->readString(read);
  if (status == Acad::eOk) text = CString(read.kwszPtr());
  return status;
}
