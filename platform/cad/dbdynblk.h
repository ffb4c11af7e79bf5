// Dynamic block references: the view of a block reference that sees through the anonymous
// block a dynamic block's reference points to.
//
// A dynamic block definition carries "ACAD_ENHANCEDBLOCK" in its record's extension dictionary.
// A reference whose properties were changed points to an anonymous record ("*U12") whose
// xdata "AcDbBlockRepBTag" names the definition's record by handle (1005); an unchanged one
// points to the definition itself. Property values live in the definition's evaluation graph,
// which the model keeps as stored data and does not evaluate.
#pragma once

#include <string>

#include "platform/cad/dbid.h"

class AcDbBlockReference;

class AcDbDynBlockReference {
 public:
  // The reference by id; a null or unreadable id (or one that is no block reference) gives a
  // view for which isDynamicBlock is false and the record ids are null.
  explicit AcDbDynBlockReference(AcDbObjectId blockReferenceId);
  // REQUIRES: reference open for read (or more) while the constructor runs.
  explicit AcDbDynBlockReference(AcDbBlockReference* reference);

  // True when the record the reference stands for is a dynamic block definition.
  bool isDynamicBlock() const;
  // A block table record is a dynamic block definition.
  static bool isDynamicBlock(AcDbObjectId blockTableRecordId);
  AcDbObjectId blockId() const { return referenceId_; }
  // The definition the reference stands for: the record "AcDbBlockRepBTag" names, else the
  // reference's own record.
  AcDbObjectId dynamicBlockTableRecord() const { return dynamicRecord_; }
  // The anonymous record the reference points to; null when it points to the definition.
  AcDbObjectId anonymousBlockTableRecord() const;
  // The definition's name ("" when the reference could not be read).
  std::wstring effectiveName() const;

 private:
  void bind(AcDbBlockReference* reference);
  AcDbObjectId referenceId_;
  AcDbObjectId referencedRecord_;
  AcDbObjectId dynamicRecord_;
};

namespace nw::cad {
// The definition a block table record stands for: the record named by its "AcDbBlockRepBTag"
// xdata, else the record itself (null for null).
AcDbObjectId dynamicBlockDefinitionOf(AcDbObjectId blockTableRecordId);
}  // namespace nw::cad
