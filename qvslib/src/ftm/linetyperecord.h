// LinetypeRecord: the standard of one linetype — its name, its description and its pattern as
// a linetype definition text (linetypedefinition.h). The drawing side (FromDwg,
// WriteDefinition, ApplyDefinition, CopyPattern, FindOrCreateShapeTextStyle) is defined with
// the drawing side of the standards. Assignment copies name, definition and description; the difference
// of the last Compare stays with its record.
#pragma once

#include <vector>

#include "platform/mfc/afxstr.h"

class AcDbDatabase;
class AcDbLinetypeTableRecord;

class LinetypeRecord {
 public:
  LinetypeRecord() = default;
  LinetypeRecord(const CString& name, const CString& definition, const CString& description)
      : name(name), definition(definition), description(description) {}
  LinetypeRecord(const LinetypeRecord& other) : name(other.name), definition(other.definition), description(other.description) {}
  LinetypeRecord& operator=(const LinetypeRecord& other);

  // Name, then definition, then description, each without regard to case; the first that
  // differs sets the difference ("Different name.", "Different definition.", "Different
  // description.") and gives false.
  bool Compare(const LinetypeRecord& other);
  bool Differs(const LinetypeRecord& other) { return !Compare(other); }

  // Name, definition (WriteDefinition) and comments of the linetype; a linetype whose name
  // cannot be read changes nothing.
  void FromDwg(const AcDbLinetypeTableRecord& linetype);
  // The definition text of the linetype's pattern; the element styles are opened by their ids,
  // so the database argument is only the caller's context.
  static CString WriteDefinition(const AcDbLinetypeTableRecord& linetype, AcDbDatabase* database);
  // Whether that text holds the linetype's pattern whole (LinetypeDefinitionCanHold).
  static bool DefinitionCanHold(const AcDbLinetypeTableRecord& linetype);
  // Sets the dashes, pattern length and embedded shapes and texts of a new linetype (or one
  // open for write) from a definition text. Each element's style comes from
  // FindOrCreateShapeTextStyle (a shape) or FindOrCreateTextStyleForFile (a text),
  // autocad/standards/recorddwg.h. A null database means the working one.
  static void ApplyDefinition(AcDbLinetypeTableRecord& linetype, const CString& definition, AcDbDatabase* database);
  // The same from another drawing's linetype, its elements as they are (a text holding a comma,
  // a rotation at full precision), which its definition text cannot always carry.
  static void CopyPattern(AcDbLinetypeTableRecord& linetype, const AcDbLinetypeTableRecord& source,
                          AcDbDatabase* database);

  static std::vector<CString> ImportColumns() { return {L"Line Type Name", L"Description", L"Definition"}; }
  static std::vector<CString> ImportColumnTypes() { return {L"string", L"string", L"string"}; }

  CString name;
  CString definition;
  CString description;
  CString difference;
};
