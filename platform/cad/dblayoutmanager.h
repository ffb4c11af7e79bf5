// The layout manager: creating, deleting and making current the layouts of a drawing.
//
// A layout is a LAYOUT object in the drawing's "ACAD_LAYOUT" dictionary (under its name) and a
// block record it points at. Model space is the layout "Model". The current paper layout's
// record is named "*Paper_Space", the others "*Paper_Space0", "*Paper_Space1", …; making
// another paper layout current exchanges the two records' names and sets TILEMODE 0, making
// "Model" current sets TILEMODE 1. Names of layouts compare without case. A null database
// means the working database. Main thread only.
#pragma once

#include <string>

#include "platform/cad/acadstrc.h"
#include "platform/cad/dbid.h"

class AcDbDatabase;

class AcDbLayoutManager {
 public:
  // A new paper layout (last in tab order) with a new block record. eDuplicateRecordName when a
  // layout of that name exists, eInvalidInput for an empty name or no database.
  Acad::ErrorStatus createLayout(const ACHAR* name, AcDbObjectId& layoutId, AcDbObjectId& blockTableRecordId,
                                 AcDbDatabase* database = nullptr);
  // Erases the layout and its block record with its entities. eKeyNotFound for an unknown
  // name, eNotApplicable for "Model" and for the only paper layout. Deleting the
  // current paper layout makes the next one current first.
  Acad::ErrorStatus deleteLayout(const ACHAR* name, AcDbDatabase* database = nullptr);
  // eKeyNotFound for an unknown name.
  Acad::ErrorStatus setCurrentLayout(const ACHAR* name, AcDbDatabase* database = nullptr);
  // The layout's id; null when there is none.
  AcDbObjectId findLayoutNamed(const ACHAR* name, AcDbDatabase* database = nullptr) const;
  // "Model" when TILEMODE is 1, else the layout of "*Paper_Space"; empty without database.
  std::wstring getActiveLayoutName(AcDbDatabase* database = nullptr) const;
  int countLayouts(AcDbDatabase* database = nullptr) const;
};

// The host's layout manager (one per process).
AcDbLayoutManager* acdbGetLayoutManager();
