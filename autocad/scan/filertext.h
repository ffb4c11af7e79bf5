// Reading a text item from a filer into a CString.
#pragma once

#include "platform/cad/dbfiler.h"
#include "platform/mfc/afxstr.h"

// The next String item; the filer's status when there is none (text left unchanged).
Acad::ErrorStatus ReadFilerText(AcDbDwgFiler* filer, CString& text);
