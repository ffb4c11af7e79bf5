// The compare window and the editor's saves: a compared drawing saved under another name is followed.
#include "autocad/compare/dcsavereactor.h"

#include "autocad/compare/dcresultdlg.h"

DcSaveReactor::DcSaveReactor(CDcResultDlg& dialog) : dialog_(dialog) { acedEditor->addReactor(this); }

DcSaveReactor::~DcSaveReactor() { acedEditor->removeReactor(this); }

void DcSaveReactor::saveComplete(AcDbDatabase* database, const ACHAR*) { dialog_.OnDrawingSaved(database); }
