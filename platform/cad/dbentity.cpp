// AcDbEntity: the properties every entity has (subclass AcDbEntity of its DXF groups).
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/casefold.h"
#include "platform/win/numtext.h"

namespace {
// Keeps the common entity properties in the stored groups of one subclass section, with no parsed
// copy beside them. A getter reads its group and answers a missing one with a default, so several
// setters store a default by removing the group. Layers and linetypes are stored by name and
// looked up in the drawing's tables on reading, while a named plot style is stored by id and
// looked up in a dictionary. Setters test for write access before they change a group, and
// setPropertiesFrom copies an entity's look by chaining the other getters and setters.
constexpr const char* kEntity = "AcDbEntity";

// The name of the record an entity refers to, as its table spells it: the host holds the
// reference as an id, so names that differ only in case ("walls", "WALLS") read as one. A name
// without a record, or an entity outside a drawing, reads as stored.
std::wstring recordName(const AcDbEntity& entity, nw::cad::TableKind kind, std::wstring stored) {
  // The record is reached through its stub without being opened, so a getter needs no open or
  // close here. An entity outside a drawing has no database and ends with a null id.
  AcDbDatabase* db = entity.database();
  const AcDbObjectId id = db ? db->nwImpl().findRecord(kind, stored) : AcDbObjectId();
  const auto* record = id.isNull() ? nullptr : AcDbSymbolTableRecord::cast(id.stub()->object.get());
  return record ? nw::dxf::decodeValue(record->nwStoredName()) : stored;
}
}  // namespace

AcDbEntity::AcDbEntity() {
  // An entity being read gets its groups from the file: the defaults would be dropped.
  if (nw::cad::ReadConstruction::inProgress()) return;
  // A new entity holds only layer "0"; colour, linetype, scale and the rest read as their defaults
  // until they are set.
  addSubclass(kEntity);
  appendGroup(kEntity, 8, "0");
}

// A true colour in group 420 wins over the index in group 62. The value packs red, green and blue
// into 24 bits: 16711680 is 0xFF0000 and gives 255, 0, 0. Text that is no number counts as 0,
// which is black.
AcCmColor AcDbEntity::color() const {
  AcCmColor c;
  if (const std::optional<std::string_view> rgb = valueText(kEntity, 420)) {
    auto v = static_cast<std::uint32_t>(nw::parseInteger(*rgb).value_or(0));
    c.setRGB((v >> 16) & 255, (v >> 8) & 255, v & 255);
    return c;
  }
  // Without group 62 the index is 256, by layer, which is why setColor can remove the group for
  // that case.
  c.setColorIndex(static_cast<Adesk::UInt16>(intOf(kEntity, 62, 256)));
  return c;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& c, bool) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (c.isByLayer()) {
    removeGroups(kEntity, 62);
  } else {
    // A true colour stores its index here too, next to the exact value in group 420.
    setInt(kEntity, 62, c.colorIndex());
  }
  if (c.isByColor()) {
    setInt(kEntity, 420, c.rgb());
  } else {
    // A group 420 left from an earlier true colour would hide the new index, since color() looks
    // at it first.
    removeGroups(kEntity, 420);
  }
  // Group 430 holds a colour's name, which would still describe the colour just replaced.
  removeGroups(kEntity, 430);
  return Acad::eOk;
}

Adesk::UInt16 AcDbEntity::colorIndex() const { return color().colorIndex(); }

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index, bool doSubents) {
  AcCmColor c;
  // The index is tested on a local colour, so a rejected one leaves the entity untouched.
  if (Acad::ErrorStatus s = c.setColorIndex(index); s != Acad::eOk) return s;
  return setColor(c, doSubents);
}

std::wstring AcDbEntity::layer() const { return recordName(*this, nw::cad::TableKind::Layer, textOf(kEntity, 8, L"0")); }

// Null for an entity outside a drawing, and also when the layer's name has no record.
AcDbObjectId AcDbEntity::layerId() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::Layer, layer()) : AcDbObjectId();
}

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* name, bool) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (!name || !*name) return Acad::eInvalidInput;
  // An entity not yet in a drawing is checked against the working database, so a misspelt layer is
  // refused before the entity is appended.
  AcDbDatabase* db = database() ? database() : acdbHostApplicationServices()->workingDatabase();
  if (db) {
    AcDbObjectId id = db->nwImpl().findRecord(nw::cad::TableKind::Layer, name);
    if (id.isNull()) return Acad::eKeyNotFound;
    AcDbLayerTableRecord* record = nullptr;
    if (acdbOpenObject(record, id, AcDb::kForRead) == Acad::eOk) {
      // The table's spelling is stored: "walls" given for a record "WALLS" is kept as "WALLS".
      setText(kEntity, 8, record->name());
      record->close();
      return Acad::eOk;
    }
  }
  // Reached without a database, or when the record could not be opened; the name is then stored as
  // given.
  setText(kEntity, 8, name);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId id, bool doSubents) {
  AcDbLayerTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, id, AcDb::kForRead); s != Acad::eOk) return s;
  // The name is copied out because the record is closed before the entity is changed.
  std::wstring name = record->name();
  record->close();
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  setText(kEntity, 8, name);
  return Acad::eOk;
}

std::wstring AcDbEntity::linetype() const {
  std::wstring stored = textOf(kEntity, 6, L"BYLAYER");
  // The two reserved words return in capitals whatever case was stored, "ByLayer" as "BYLAYER",
  // and skip the table lookup.
  for (const wchar_t* word : {L"BYLAYER", L"BYBLOCK"})
    if (nw::cad::sameName(stored, word)) return word;
  return recordName(*this, nw::cad::TableKind::Ltype, std::move(stored));
}

AcDbObjectId AcDbEntity::linetypeId() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::Ltype, linetype()) : AcDbObjectId();
}

Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* name, bool) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (!name || !*name) return Acad::eInvalidInput;
  // Unlike setLayer, this does not turn to the working database: outside a drawing any nonempty
  // name is accepted.
  if (AcDbDatabase* db = database(); db && db->nwImpl().findRecord(nw::cad::TableKind::Ltype, name).isNull())
    return Acad::eKeyNotFound;
  if (nw::cad::sameName(std::wstring_view(name), L"BYLAYER")) {
    removeGroups(kEntity, 6);
  } else {
    setText(kEntity, 6, name);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId id, bool doSubents) {
  AcDbLinetypeTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, id, AcDb::kForRead); s != Acad::eOk) return s;
  std::wstring name = record->name();
  record->close();
  return setLinetype(name.c_str(), doSubents);
}

double AcDbEntity::linetypeScale() const { return realOf(kEntity, 48, 1.0); }

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, bool) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // Zero and negative scales are refused before anything is stored.
  if (scale <= 0) return Acad::eInvalidInput;
  setReal(kEntity, 48, scale);
  return Acad::eOk;
}

AcDb::LineWeight AcDbEntity::lineWeight() const {
  return static_cast<AcDb::LineWeight>(intOf(kEntity, 370, AcDb::kLnWtByLayer));
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight weight, bool) { return writeInt(kEntity, 370, weight); }

// Group 380 says how the plot style is given (0 by layer, 1 by block, 2 the dictionary's default,
// 3 by the object that group 390 names); the name of a named style is its key in the dictionary.
std::wstring AcDbEntity::plotStyleName() const {
  const long long type = intOf(kEntity, 380, 0);
  if (type == 0) return L"ByLayer";
  if (type == 1) return L"ByBlock";
  if (type == 2) return L"Normal";
  std::wstring name;
  // A named style reads as an empty name when the dictionary cannot be opened.
  if (AcDbDictionary* names = acdbOpenPlotStyleNames(database())) {
    names->nameAt(idOf(kEntity, 390), name);
    names->close();
  }
  return name;
}

Acad::ErrorStatus AcDbEntity::setPlotStyleName(const ACHAR* name, bool) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // A null name becomes empty text, which matches none of the three words and goes on to the
  // dictionary lookup.
  const std::wstring_view text = name ? name : L"";
  const auto setType = [this](int type) {
    // Group 390 has meaning only with type 3, so the three word styles drop it. Type 0 is the
    // default and needs no group 380 either.
    removeGroups(kEntity, 390);
    if (type == 0) removeGroups(kEntity, 380);
    else setInt(kEntity, 380, type);
    return Acad::eOk;
  };
  if (nw::equalsNoCase(text, L"ByLayer")) return setType(0);
  if (nw::equalsNoCase(text, L"ByBlock")) return setType(1);
  if (nw::equalsNoCase(text, L"Normal")) return setType(2);
  AcDbObjectId id;
  if (AcDbDictionary* names = acdbOpenPlotStyleNames(database())) {
    // A view need not end in a null character, so a terminated copy is passed.
    names->getAt(std::wstring(text).c_str(), id);
    names->close();
  }
  // Both groups are written only after the key was found, so an unknown name leaves the old style
  // in place.
  if (id.isNull()) return Acad::eKeyNotFound;
  setInt(kEntity, 380, 3);
  setId(kEntity, 390, id);
  return Acad::eOk;
}

AcDb::Visibility AcDbEntity::visibility() const {
  return intOf(kEntity, 60, 0) ? AcDb::kInvisible : AcDb::kVisible;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility v, bool) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (v == AcDb::kVisible) {
    removeGroups(kEntity, 60);
  } else {
    setInt(kEntity, 60, 1);
  }
  return Acad::eOk;
}

Adesk::UInt32 AcDbEntity::transparency() const { return static_cast<Adesk::UInt32>(intOf(kEntity, 440, 0)); }

// The group holds a signed 32-bit integer: 0x02000080 is stored as 33554560, and a value with the
// top bit set is stored as negative. The getter's cast turns it back.
Acad::ErrorStatus AcDbEntity::setTransparency(Adesk::UInt32 value) { return writeInt(kEntity, 440, static_cast<Adesk::Int32>(value)); }

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity& source, bool doSubents) {
  const std::wstring plotStyle = source.plotStyleName();
  // The braced list makes all seven calls, in order, before the loop looks at a result. One
  // failure therefore does not stop the other setters; the first one is returned, and transparency
  // is then not copied.
  for (Acad::ErrorStatus s : {setColor(source.color(), doSubents), setLayer(source.layerId(), doSubents),
                              setLinetype(source.linetypeId(), doSubents), setLinetypeScale(source.linetypeScale(), doSubents),
                              setLineWeight(source.lineWeight(), doSubents), setPlotStyleName(plotStyle.c_str(), doSubents),
                              setVisibility(source.visibility(), doSubents)})
    if (s != Acad::eOk) return s;
  // 0 (by layer) is no value group 440 holds: the entity then has none.
  if (source.transparency() == 0) {
    removeGroups(kEntity, 440);
    return Acad::eOk;
  }
  return setTransparency(source.transparency());
}

bool AcDbEntity::isInPaperSpace() const { return intOf(kEntity, 67, 0) == 1; }

void AcDbEntity::nwSetInPaperSpace(bool paper) {
  if (paper) {
    setInt(kEntity, 67, 1);
  } else {
    removeGroups(kEntity, 67);
  }
}

// The base class has no geometry, so a class without its own override reports no extents.
Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const { return Acad::eInvalidExtents; }
// A block that holds an entity with this default cannot be exploded, because
// AcDbBlockReference::subExplode returns the first status that is not eOk.
Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::recordGraphicsModified(bool) {
  // Only the drawing is marked as modified; nothing is redrawn here, and an entity outside a
  // drawing succeeds without effect.
  if (AcDbDatabase* db = database()) db->nwImpl().noteModified();
  return Acad::eOk;
}
