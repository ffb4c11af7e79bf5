// Object contexts: a drawing's annotation scales as the object context collection
// "ACDB_ANNOTATIONSCALES", and the annotation scales an annotative object carries.
//
// The collection is the named-object dictionary's "ACAD_SCALELIST" (SCALE objects under the
// keys "A0", "A1", …, as AutoCAD files them); its current context is the scale named by
// CANNOSCALE. Scale names are unique without regard to case. The first scale added to a drawing
// without a scale list creates the list.
//
// An object carries a scale through a context object in its extension dictionary
// ("AcDbContextDataManager" → "ACDB_ANNOTATIONSCALES" → "*A1", "*A2", …) of the DXF class of
// its kind (ACDB_TEXTOBJECTCONTEXTDATA_CLASS, …) that points at the scale (340). Such context
// objects are kept as they are read; the ones made here hold the context part and the scale
// pointer, not the object's geometry at that scale. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbsymtb.h"

inline constexpr const ACHAR* ACDB_ANNOTATIONSCALES_COLLECTION = L"ACDB_ANNOTATIONSCALES";

// A walk over the collection's scales in dictionary order (erased ones left out).
class AcDbObjectContextCollectionIterator : public nw::cad::IdCursor {
 public:
  using IdCursor::IdCursor;
  void next() { step(); }
  Acad::ErrorStatus getContext(AcDbObjectId& scale) const { return currentId(scale); }
};

class AcDbObjectContextCollection {
 public:
  // REQUIRES: a database that outlives the collection.
  explicit AcDbObjectContextCollection(AcDbDatabase* database) : database_(database) {}
  const ACHAR* name() const { return ACDB_ANNOTATIONSCALES_COLLECTION; }
  std::unique_ptr<AcDbObjectContextCollectionIterator> newIterator() const;
  // The scale of that name (without case); null when there is none.
  AcDbObjectId getContext(const ACHAR* name) const;
  bool hasContext(const ACHAR* name) const { return !getContext(name).isNull(); }
  // Adds a scale with the name and units of `context` (which stays the caller's; `added` is the
  // drawing's copy, closed). eInvalidInput without a name or with units not above 0,
  // eDuplicateRecordName when the drawing has a scale of that name.
  Acad::ErrorStatus addContext(const AcDbAnnotationScale* context);
  Acad::ErrorStatus addContext(const AcDbAnnotationScale* context, AcDbObjectId& added);
  // The scale CANNOSCALE names; null when no scale of the collection has that name.
  AcDbObjectId currentContext() const;
  // Makes the scale current (CANNOSCALE); eKeyNotFound when it is not in the collection.
  Acad::ErrorStatus setCurrentContext(AcDbObjectId scale);
  // Erases the scale of that name (without case) from the drawing. eKeyNotFound when there is
  // none; eInvalidInput for the current scale, which a drawing always keeps.
  Acad::ErrorStatus removeContext(const ACHAR* name);

 private:
  std::vector<AcDbObjectId> scaleIds() const;
  AcDbDatabase* database_;
};

// The object context collections of a database; only "ACDB_ANNOTATIONSCALES" exists.
class AcDbObjectContextManager {
 public:
  explicit AcDbObjectContextManager(AcDbDatabase* database);
  // The collection of that name, owned by the manager; null for another name or no database.
  AcDbObjectContextCollection* contextCollection(const ACHAR* name);

 private:
  std::optional<AcDbObjectContextCollection> annotationScales_;
};

// The object context protocol of an object's class. Texts (attributes and their definitions
// too), multiline texts, dimensions (rotated, aligned, angular, diametric, radial, ordinate),
// leaders, multileaders, hatches and block references have it; tables and other objects do not.
class AcDbObjectContextInterface {
 public:
  // The protocol of the object's class, or null (stands for ACRX_PE_PTR).
  static const AcDbObjectContextInterface* forObject(const AcDbObject* object);

  bool supportsCollection(const AcDbObject* object, const ACHAR* collectionName) const;
  // The scales the object carries, in the order of its contexts.
  std::vector<AcDbObjectId> nwContexts(const AcDbObject* object) const;
  bool hasContext(const AcDbObject* object, const AcDbAnnotationScale& context) const;
  // Gives the object a context for the scale; eOk without change when it already has one.
  // eNotOpenForWrite unless the object is open for write; eWrongDatabase when the scale is of
  // another drawing; eInvalidInput for a scale not in a drawing.
  Acad::ErrorStatus addContext(AcDbObject* object, const AcDbAnnotationScale& context) const;
  // Takes the scale's context off the object (its context object is erased); eOk without
  // change when the object does not carry it. eNotOpenForWrite unless open for write.
  Acad::ErrorStatus removeContext(AcDbObject* object, const AcDbAnnotationScale& context) const;

 private:
  AcDbObjectContextInterface(const char* dataClass, const char* className) : dataClass_(dataClass), className_(className) {}
  const char* dataClass_;  // the DXF class of this kind's context objects and its class name
  const char* className_;
};
