// SymbologyKey: a compact stand-in for the record Symbology::ReadFromEntity makes of an entity,
// read without building the record, so a walk over many entities reads each distinct symbology
// once. It holds the values that record is made from: the entity's class, layer, colour,
// lineweight, linetype and linetype scale, and what the kinds it covers add (open or closed;
// a text's style, justification, size and annotation; a block reference's block, scales and
// rotation). The common values, the text style and the block are keyed by their groups as
// stored, where the entity has the DXF parts that hold them (equal groups read alike), but
// names by the value they read as (a linetype "ByLayer", "BYLAYER" or left out keys alike),
// each spelling read once per database.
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

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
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
  // The stored groups (of the `codes` only, unless none are given) of the object's parts named
  // `part`, the name groups among them (at most two `names`) by what `readName(code)` reads of
  // the object for their spelling; false when it has no such part.
  template <class ReadName>
  bool AppendStoredGroups(const AcDbObject& object, std::string_view part, std::initializer_list<int> codes,
                          std::initializer_list<int> names, ReadName readName);
  // Those stored groups, or what `read` appends when the object has no such part.
  template <class ReadValues, class ReadName>
  void AppendStoredOrRead(const AcDbObject& object, std::string_view part, std::initializer_list<int> codes,
                          std::initializer_list<int> names, ReadName readName, ReadValues read);
  template <class T>
  static std::string BytesOf(const T& value);
  static std::string BytesOf(const std::wstring& text);
  // The common values as the entity reads them.
  void AppendEntityValues(const AcDbEntity& entity);
  bool IsCivilDesignObject(const AcDbEntity& entity);

  std::string bytes_;
  // IsCivilDesignObject's answer per class seen (a drawing has a few dozen classes at most).
  std::vector<std::pair<const AcRxClass*, bool>> civilClasses_;
  // What each name spelling (the code's byte, "=" and the spelling; the byte alone when left
  // out) read as in the database `namesOf_`.
  std::unordered_map<std::string, std::string> names_;
  const AcDbDatabase* namesOf_ = nullptr;
};
