// The text styles that carry the shapes and texts of linetypes (LinetypeRecord::ApplyDefinition),
// and the name look-ups the records' drawing sides share. The records' own FromDwg/ToDwg are
// declared with the records in qvslib/src/ftm.
#pragma once

#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afx.h"

// The name of the Record that `id` opens; `fallback` when it does not open as one (the null id
// included).
template <typename Record>
CString RecordNameOr(AcDbObjectId id, const wchar_t* fallback) {
  acadgfx::Opened<Record> record;
  if (id.isNull() || record.open(id, AcDb::kForRead) != Acad::eOk) return fallback;
  return CString(record->name());
}
// The block of that name in the drawing; null when there is none or the table does not open.
AcDbObjectId BlockIdByName(AcDbDatabase* database, const CString& name);

// The shape-file text style with that file name (without case; the last one in table order);
// with `create`, a new shape-file style when there is none. Null when the table does not open.
// The new style is named after the file (with a "_n" suffix when that name is taken), since a
// drawing's styles must have names.
AcDbObjectId FindOrCreateShapeTextStyle(AcDbDatabase* database, const CString& fileName, bool create);
// A text style (not a shape file) whose font file is that name (without case), created as
// above when there is none; so applying a text element again adds no further style.
AcDbObjectId FindOrCreateTextStyleForFile(AcDbDatabase* database, const CString& fileName);

// The style's name as a host string (acutNewString) the caller frees with acutDelBuffer; the
// status of reading it, with a null name on failure.
Acad::ErrorStatus GetMLeaderStyleName(const AcDbMLeaderStyle* style, wchar_t*& name);
