#include "autocad/common/acadgfxstyles.h"

#include <algorithm>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/filepaths.h"
#include "autocad/common/textlists.h"

using acadgfx::DatabaseOrWorking;
using acadgfx::Opened;

namespace {

template <typename Table>
AcDbObjectId RecordIdOf(AcDbDatabase* database, const CString& name) {
  if (!database) return AcDbObjectId::kNull;
  Opened<Table> table;
  if (database->getSymbolTable(table.out(), AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
  AcDbObjectId id;
  return table->getAt(name, id) == Acad::eOk ? id : AcDbObjectId::kNull;
}

template <typename Visit>
void ForEachTextStyle(AcDbDatabase* database, Visit visit) {
  if (!database) return;
  const acadgfx::DocumentLock lock(database);
  if (!lock.granted()) return;
  Opened<AcDbTextStyleTable> table;
  if (database->getTextStyleTable(table.out(), AcDb::kForRead) != Acad::eOk) return;
  for (const AcDbObjectId& id : table->nwRecordIds()) {
    Opened<AcDbTextStyleTableRecord> style;
    if (style.open(id, AcDb::kForRead) == Acad::eOk) visit(style.get());
  }
}

}  // namespace

AcDbObjectId AcadGfxGetLinetypeId(CString linetypeName, AcDbDatabase* databaseOrNull) {
  try {
    return RecordIdOf<AcDbLinetypeTable>(DatabaseOrWorking(databaseOrNull), linetypeName);
  } catch (...) {
    return AcDbObjectId::kNull;
  }
}

CString AcadGfxGetLinetypeName(AcDbDatabase* database, AcDbObjectId linetypeId) {
  try {
    if (!database) return CString();
    Opened<AcDbLinetypeTable> table;
    if (database->getLinetypeTable(table.out(), AcDb::kForRead) != Acad::eOk) return CString();
    for (const AcDbObjectId& id : table->nwRecordIds()) {
      if (id != linetypeId) continue;
      Opened<AcDbLinetypeTableRecord> linetype;
      return linetype.open(id, AcDb::kForRead) == Acad::eOk ? CString(linetype->name()) : CString();
    }
  } catch (...) {
  }
  return CString();
}

CString AcadGfxFindLinetypeName(AcDbObjectId linetypeId, AcDbDatabase* databaseOrNull) {
  return AcadGfxGetLinetypeName(DatabaseOrWorking(databaseOrNull), linetypeId);
}

CString AcadGfxGetSymbolRecordName(AcDbObjectId recordId) {
  try {
    Opened<AcDbSymbolTableRecord> record;
    if (record.open(recordId, AcDb::kForRead) != Acad::eOk) return CString();
    return record->name();
  } catch (...) {
    return CString();
  }
}

AcDbObjectId AcadGfxGetTextStyleId(CString styleName, AcDbDatabase* databaseOrNull) {
  try {
    return RecordIdOf<AcDbTextStyleTable>(DatabaseOrWorking(databaseOrNull), styleName);
  } catch (...) {
    return AcDbObjectId::kNull;
  }
}

std::vector<CString> AcadGfxGetTextStyleNames(AcDbDatabase* database) {
  std::vector<CString> names;
  try {
    ForEachTextStyle(database, [&](AcDbTextStyleTableRecord* style) { names.push_back(style->name()); });
  } catch (...) {
    return {};
  }
  return names;
}

std::vector<std::pair<AcDbObjectId, CString>> AcadGfxGetTextStyleList(AcDbDatabase* database) {
  std::vector<std::pair<AcDbObjectId, CString>> styles;
  try {
    ForEachTextStyle(database,
                     [&](AcDbTextStyleTableRecord* style) { styles.emplace_back(style->objectId(), style->name()); });
  } catch (...) {
    return {};
  }
  return styles;
}

CString AcadGfxGetTextStyleFontFile(AcDbObjectId textStyleId) {
  try {
    Opened<AcDbTextStyleTableRecord> style;
    if (style.open(textStyleId, AcDb::kForRead) != Acad::eOk) return CString();
    std::wstring typeface;
    bool bold = false, italic = false;
    int charset = 0, pitchAndFamily = 0;
    if (style->font(typeface, bold, italic, charset, pitchAndFamily) == Acad::eOk && !typeface.empty()) return typeface;
    CString file = style->fileName();
    if (!file.IsEmpty() && GetPathExtension(file).IsEmpty()) file += L".shx";
    return file;
  } catch (...) {
    return CString();
  }
}

bool AcadGfxSetTextStyleFont(AcDbObjectId textStyleId, CString fontName) {
  try {
    Opened<AcDbTextStyleTableRecord> style;
    if (style.open(textStyleId, AcDb::kForWrite) != Acad::eOk) return false;
    if (fontName.Find(L".shx") > 0) return style->setFileName(fontName) == Acad::eOk;
    std::wstring typeface;
    bool bold = false, italic = false;
    int charset = 0, pitchAndFamily = 0;
    style->font(typeface, bold, italic, charset, pitchAndFamily);
    return style->setFont(fontName, bold, italic, charset, pitchAndFamily) == Acad::eOk;
  } catch (...) {
    return false;
  }
}

void GetMTextFontNames(CString contents, std::vector<CString>& fontNames) {
  try {
    CString lower = contents;
    lower.MakeLower();
    int position = 0;
    while (true) {
      const int code = lower.Find(L"\\f", position);
      if (code < 0) return;
      const int bar = lower.Find(L'|', code);
      const int semicolon = lower.Find(L';', code);
      if (bar < 0 && semicolon < 0) return;
      const int end = bar < 0 ? semicolon : semicolon < 0 ? bar : std::min(bar, semicolon);
      const CString name = contents.Mid(code + 2, end - code - 2);
      if (!ContainsNoCase(fontNames, name)) fontNames.push_back(name);
      position = end;
    }
  } catch (...) {
  }
}

double DegreesToRadians(double degrees) { return degrees / 360 * 2 * 3.141592653589793; }
