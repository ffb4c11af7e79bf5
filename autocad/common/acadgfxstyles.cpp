#include "autocad/common/acadgfxstyles.h"

#include <algorithm>
#include <memory>

#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/acedads.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/textlists.h"

using acadgfx::DatabaseOrWorking;
using acadgfx::Opened;

namespace {

// A host string (acutNewString), freed with acutDelBuffer when the holder goes.
struct HostString {
  HostString() = default;
  ~HostString() { acutDelBuffer(text); }
  HostString(const HostString&) = delete;
  HostString& operator=(const HostString&) = delete;
  ACHAR* text = nullptr;
};

// A style's TrueType font; an empty typeface when it has none or it cannot be read.
struct StyleFont {
  CString typeface;
  bool bold = false;
  bool italic = false;
  int charset = 0;
  int pitch = 0;
  int family = 0;
};

StyleFont FontOf(const AcDbTextStyleTableRecord* style) {
  StyleFont font;
  HostString typeface;
  if (GetTextStyleFontString(style, typeface.text, font.bold, font.italic, font.charset, font.pitch, font.family) ==
      Acad::eOk)
    font.typeface = typeface.text;
  return font;
}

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
    const StyleFont font = FontOf(style.get());
    if (!font.typeface.IsEmpty()) return font.typeface;
    HostString file;
    if (GetTextStyleFileNameString(style.get(), file.text) != Acad::eOk) return CString();
    CString name = file.text;
    if (!name.IsEmpty() && GetPathExtension(name).IsEmpty()) name += L".shx";
    return name;
  } catch (...) {
    return CString();
  }
}

Acad::ErrorStatus GetTextStyleFileNameString(const AcDbTextStyleTableRecord* style, ACHAR*& fileName) {
  fileName = nullptr;
  try {
    if (!style) return Acad::eNullObjectPointer;
    fileName = acutNewString(style->fileName().c_str());
    return Acad::eOk;
  } catch (...) {
    acutDelBuffer(fileName);
    return Acad::eInvalidInput;
  }
}

Acad::ErrorStatus GetTextStyleFontString(const AcDbTextStyleTableRecord* style, ACHAR*& typeface, bool& bold,
                                         bool& italic, int& charset, int& pitch, int& family) {
  typeface = nullptr;
  try {
    if (!style) return Acad::eNullObjectPointer;
    std::wstring face;
    int pitchAndFamily = 0;
    const Acad::ErrorStatus status = style->font(face, bold, italic, charset, pitchAndFamily);
    if (status != Acad::eOk) return status;
    pitch = pitchAndFamily & 0x03;
    family = pitchAndFamily & 0xF0;
    typeface = acutNewString(face.c_str());
    return Acad::eOk;
  } catch (...) {
    acutDelBuffer(typeface);
    return Acad::eInvalidInput;
  }
}

int CollectFontFamilyName(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
  reinterpret_cast<std::vector<CString>*>(list)->push_back(font->lfFaceName);
  return 1;
}

std::vector<CString> AcadGfxGetFontNames() {
  std::vector<CString> names;
  try {
    // The host's main window has no device context of its own here; the screen's lists the
    // same families.
    const std::unique_ptr<HDC__, void (*)(HDC)> dc(::GetDC(nullptr), [](HDC hdc) { ::ReleaseDC(nullptr, hdc); });
    LOGFONTW allFamilies;
    allFamilies.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(dc.get(), &allFamilies, CollectFontFamilyName, reinterpret_cast<LPARAM>(&names), 0);
    ACHAR supportPath[4096] = {};
    if (acedGetEnv(L"ACAD", supportPath, 4096) != RTNORM) return names;
    std::vector<CString> folders;
    SplitString(supportPath, L";", folders);
    for (const CString& folder : folders)
      if (!folder.IsEmpty()) ListFileNamesByExtension(names, folder, L"shx");
    SortStringVector(names, true);
  } catch (...) {
  }
  return names;
}

bool IsShapeFontFileName(const CString& fontName) {
  CString lower = fontName;
  lower.MakeLower();
  return lower.Find(L".shx") > 0;
}

bool AcadGfxSetTextStyleFont(AcDbObjectId textStyleId, CString fontName) {
  try {
    Opened<AcDbTextStyleTableRecord> style;
    if (style.open(textStyleId, AcDb::kForWrite) != Acad::eOk) return false;
    if (IsShapeFontFileName(fontName)) return style->setFileName(fontName) == Acad::eOk;
    const StyleFont font = FontOf(style.get());
    return style->setFont(fontName, font.bold, font.italic, font.charset, font.pitch | font.family) == Acad::eOk;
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
