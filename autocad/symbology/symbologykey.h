// SymbologyKey: a compact stand-in for the record Symbology::ReadFromEntity makes of an entity,
// read without building the record, so a walk over many entities reads each distinct symbology
// once. It holds the values that record is made from: the entity's class, layer, colour,
// lineweight, linetype and linetype scale, and what the kinds it covers add (open or closed;
// a text's style, justification, size and annotation; a block reference's block, scales and
// rotation). They are keyed as values, read as the record reads them, so two entities that
// spell one name differently (a linetype "ByLayer", "BYLAYER" or left out) key alike.
//
// Promises:
// - Two entities of one database whose keys are equal read into byte-equal records, as long
//   as the database's tables and the symbology environment do not change in between.
// - Unequal keys may still stand for equal records (a key keeps values the record gives up,
//   such as two blocks of one dynamic block): callers still group by record.
// - Kinds whose record reads more than these values (multiline text, dimensions, leaders,
//   multileaders, hatches, multilines, solids, civil-design objects) have no key: Read answers
//   false and the record must be read whole.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cad/dbents.h"

class SymbologyKey {
 public:
  // Fills the key from the entity (open for read); false, and the key empty, when the entity
  // is null or its kind has no key.
  bool Read(const AcDbEntity* entity);
  // The key's bytes: equal bytes, equal keys. Valid until the next Read.
  std::string_view Bytes() const { return bytes_; }

 private:
  template <class T>
  void Append(const T& value);
  void AppendText(const std::wstring& text);
  // The common values as the entity reads them.
  void AppendEntityValues(const AcDbEntity& entity);
  bool IsCivilDesignObject(const AcDbEntity& entity);

  std::string bytes_;
  // IsCivilDesignObject's answer per class seen (a drawing has a few dozen classes at most).
  std::vector<std::pair<const AcRxClass*, bool>> civilClasses_;
};
