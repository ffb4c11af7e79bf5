// LinetypeRecord's drawing side, and the text styles that linetype elements refer to.
#include <functional>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/standards/recorddwg.h"
#include "qvslib/src/ftm/linetypedefinition.h"
#include "qvslib/src/ftm/linetyperecord.h"

namespace {

// Empty both for a style that does not open and for one that names no file, so a caller cannot
// tell the two apart.
CString styleFileName(AcDbObjectId styleId) {
  acadgfx::Opened<AcDbTextStyleTableRecord> style;
  if (style.open(styleId, AcDb::kForRead) != Acad::eOk) return CString();
  return CString(style->fileName());
}

// The last style of the table that `matches`; else, with `create`, a new style named after the
// file (made unique) prepared by `prepare`. Null when the table does not open.
AcDbObjectId findOrCreateStyle(AcDbDatabase* database, const CString& fileName, bool create,
                               const std::function<bool(const AcDbTextStyleTableRecord&)>& matches,
                               const std::function<void(AcDbTextStyleTableRecord&)>& prepare) {
  AcDbDatabase* drawing = acadgfx::DatabaseOrWorking(database);
  if (!drawing) return AcDbObjectId();
  acadgfx::Opened<AcDbTextStyleTable> table;
  // Write access is asked for only when a style may have to be added; a plain lookup opens the
  // table for read.
  if (drawing->getTextStyleTable(table.out(), create ? AcDb::kForWrite : AcDb::kForRead) != Acad::eOk)
    return AcDbObjectId();
  AcDbObjectId found;
  for (AcDbObjectId id : table->nwRecordIds()) {
    acadgfx::Opened<AcDbTextStyleTableRecord> style;
    // The loop has no early exit, so a later match replaces an earlier one.
    if (style.open(id, AcDb::kForRead) == Acad::eOk && matches(*style.get())) found = id;
  }
  if (!found.isNull() || !create) return found;
  CString name = fileName;
  // The suffix is put on `fileName`, not on the last attempt, so numbers do not pile up: with
  // "a.shx" and "a.shx_1" taken, the next try is "a.shx_2".
  for (int n = 1; table->has(name); ++n) name.Format(L"%s_%d", fileName.GetString(), n);
  auto style = std::make_unique<AcDbTextStyleTableRecord>();
  style->setName(name);
  style->setFileName(fileName);
  prepare(*style);
  // Until the table has taken the style, `style` owns it and deletes it on failure. Afterwards the
  // database owns it, so the pointer must be released and the record only closed.
  if (table->add(found, style.get()) != Acad::eOk) return AcDbObjectId();
  style.release()->close();
  return found;
}

// The linetype's dashes and its elements whose style opens; an element keeps its rotation as
// it is, zero and its orientation included.
LinetypePattern readPattern(const AcDbLinetypeTableRecord& linetype) {
  LinetypePattern pattern;
  for (int i = 0; i < linetype.numDashes(); ++i) pattern.dashes.push_back(linetype.dashLengthAt(i));
  for (int i = 0; i < linetype.numDashes(); ++i) {
    const AcDbObjectId styleId = linetype.shapeStyleAt(i);
    // A dash without a style carries no text or shape, so it counts only through its length.
    if (styleId.isNull()) continue;
    LinetypeElement element;
    element.dashIndex = i;
    // Bit 1 means the rotation is absolute, bit 2 that the element is text rather than a shape.
    // Flags of 3 therefore give text with an absolute rotation, and 0 gives a shape turned
    // relative to the line.
    const int flags = linetype.shapeFlagsAt(i);
    element.isText = (flags & 2) != 0;
    if (element.isText) element.text = CString(linetype.textAt(i));
    else element.shapeNumber = linetype.shapeNumberAt(i);
    element.styleFile = styleFileName(styleId);
    element.rotation = linetype.shapeRotationAt(i);
    element.absoluteRotation = (flags & 1) != 0;
    element.hasRotation = true;
    element.scale = linetype.shapeScaleAt(i);
    element.offsetX = linetype.shapeOffsetAt(i).x;
    element.offsetY = linetype.shapeOffsetAt(i).y;
    pattern.elements.push_back(element);
  }
  return pattern;
}

// Writes a pattern over the linetype, the reverse of readPattern. The dash count is set first
// because the lengths and elements that follow are addressed by dash index. Text and shape styles
// are looked up by file in `database` and created there when no style matches, so applying a
// pattern can add text styles to the drawing.
void applyPattern(AcDbLinetypeTableRecord& linetype, const LinetypePattern& pattern, AcDbDatabase* database) {
  const int dashCount = static_cast<int>(pattern.dashes.size());
  linetype.setNumDashes(dashCount);
  for (int i = 0; i < dashCount; ++i) linetype.setDashLengthAt(i, pattern.dashes[static_cast<std::size_t>(i)]);
  linetype.setPatternLength(pattern.PatternLength());
  for (const LinetypeElement& element : pattern.elements) {
    // An element must sit on an existing dash: with 4 dashes, indexes 0 to 3 are applied and an
    // element at 4 is passed over.
    if (element.dashIndex < 0 || element.dashIndex >= dashCount) continue;
    const int dash = element.dashIndex;
    linetype.setShapeStyleAt(dash, element.isText ? FindOrCreateTextStyleForFile(database, element.styleFile)
                                                  : FindOrCreateShapeTextStyle(database, element.styleFile, true));
    if (element.isText) linetype.setTextAt(dash, element.text);
    else linetype.setShapeNumberAt(dash, element.shapeNumber);
    linetype.setShapeScaleAt(dash, element.scale);
    // Without a rotation the element keeps AutoCAD's default: 0, relative to the line.
    linetype.setShapeRotationAt(dash, element.hasRotation ? element.rotation : 0);
    // Absolute orientation is set only together with a given rotation.
    linetype.setShapeIsUcsOrientedAt(dash, element.hasRotation && element.absoluteRotation);
    linetype.setShapeOffsetAt(dash, AcGeVector2d(element.offsetX, element.offsetY));
  }
}

}  // namespace

// A name that cannot be read leaves the whole record unchanged.
void LinetypeRecord::FromDwg(const AcDbLinetypeTableRecord& linetype) {
  std::wstring linetypeName;
  if (linetype.getName(linetypeName) != Acad::eOk) return;
  name = CString(linetypeName);
  definition = WriteDefinition(linetype, linetype.database());
  description = CString(linetype.comments());
}

CString LinetypeRecord::WriteDefinition(const AcDbLinetypeTableRecord& linetype, AcDbDatabase*) {
  return FormatLinetypeDefinition(readPattern(linetype));
}

// Judges the same pattern that WriteDefinition formats, so a caller can ask before storing the
// text whether it would keep the linetype.
bool LinetypeRecord::DefinitionCanHold(const AcDbLinetypeTableRecord& linetype) {
  return LinetypeDefinitionCanHold(readPattern(linetype));
}

void LinetypeRecord::ApplyDefinition(AcDbLinetypeTableRecord& linetype, const CString& definition, AcDbDatabase* database) {
  applyPattern(linetype, ParseLinetypeDefinition(definition), database);
}

// Passes the pattern on directly, without turning it into definition text and back. Styles are
// matched by file name in `database`, so `source` may belong to another drawing whose object ids
// mean nothing there.
void LinetypeRecord::CopyPattern(AcDbLinetypeTableRecord& linetype, const AcDbLinetypeTableRecord& source,
                                 AcDbDatabase* database) {
  applyPattern(linetype, readPattern(source), database);
}

// With `create` false this only looks, and the result is null when no shape style uses the file.
// Text styles on the same file do not match; case is ignored.
AcDbObjectId FindOrCreateShapeTextStyle(AcDbDatabase* database, const CString& fileName, bool create) {
  return findOrCreateStyle(
      database, fileName, create,
      [&fileName](const AcDbTextStyleTableRecord& style) {
        return style.isShapeFile() && CString(style.fileName()).CompareNoCase(fileName) == 0;
      },
      [](AcDbTextStyleTableRecord& style) { style.setIsShapeFile(true); });
}

AcDbObjectId FindOrCreateTextStyleForFile(AcDbDatabase* database, const CString& fileName) {
  return findOrCreateStyle(
      database, fileName, true,
      [&fileName](const AcDbTextStyleTableRecord& style) {
        // The shape flag is tested too, so a shape style that uses the same file is not taken for
        // a text style.
        return !style.isShapeFile() && CString(style.fileName()).CompareNoCase(fileName) == 0;
      },
      [](AcDbTextStyleTableRecord&) {});
}
