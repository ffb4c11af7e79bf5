// Names and ids of the drawing's records that symbologies name: symbol table records,
// multileader and multiline styles, the parent of a dimension style's child style, and the
// drawing's default lineweight. Nothing is reported; a lookup that fails gives the neutral
// result its comment states. Main thread only.
#pragma once

#include "platform/cad/dbents.h"
#include "platform/mfc/afxstr.h"

// The name of the symbol table record; for the null id "AcDbObjectId::kNull" and false; false
// (name unchanged) when the record cannot be opened.
bool GetSymbolRecordName(AcDbObjectId recordId, CString& name);
// The name of the multileader style with that id in the style dictionary of the database (null:
// the working database); empty when the dictionary cannot be opened or no style has the id.
CString MLeaderStyleNameById(AcDbDatabase* database, AcDbObjectId styleId);
// The id of the multileader style of that name (without case); null when none.
AcDbObjectId FindMLeaderStyleId(AcDbDatabase* database, const CString& styleName);
// The name of the multiline style in the object's database; empty when none.
CString GetMlineStyleName(const AcDbObject* object, AcDbObjectId styleId);
// The id of the multiline style of that name (without case) in the database (null: the working
// one); null when none.
AcDbObjectId GetMlineStyleId(const CString& styleName, AcDbDatabase* database = nullptr);
// The last multiline style of the database's style dictionary in dictionary order; null when
// the dictionary is missing or empty.
AcDbObjectId LastMlineStyleId(AcDbDatabase& database);
// A child style name ending "$0", "$2", "$3", "$4", "$6" or "$7" without those two characters;
// any other name unchanged.
CString DimStyleBaseName(const CString& dimStyleName);
// The valid lineweight nearest to the working drawing's LWDEFAULT; 25 when it cannot be read.
int LineweightDefault();
