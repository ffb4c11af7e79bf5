// RecordNames: what the names an entity refers to its records by read as — its layer and
// linetype names, a text's style — found once for each way the entities of a drawing spell them
// rather than once per entity. An entity names its records as its file stores them, and what a
// name reads as (the record's own spelling, or the record, found without case) depends only on
// the spelling and the database's tables: a walk over many entities, during which no table
// changes, reads each spelling once.
//
// Promises: layerOf(entity) equals entity.layer(), linetypeOf(entity) entity.linetype() and
// textStyleOf(text) text.textStyle(), as long as the tables of the entities' database do not
// change while it is in use; an entity of other database contents than the last one asked about
// (another database, or another file read into it) starts it afresh. A name it gives holds
// until it starts afresh or is destroyed. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/cad/dbents.h"

namespace nw::cad {

class RecordNames {
 public:
  const std::wstring& layerOf(const AcDbEntity& entity);
  const std::wstring& linetypeOf(const AcDbEntity& entity);
  AcDbObjectId textStyleOf(const AcDbText& text);

 private:
  struct SpellingHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view spelling) const { return std::hash<std::string_view>{}(spelling); }
  };
  // What one accessor reads, by the spelling the entities store; that of entities that store
  // none apart.
  template <class Value>
  struct BySpelling {
    std::unordered_map<std::string, Value, SpellingHash, std::equal_to<>> spelled;
    std::optional<Value> unspelled;
  };
  // What `read()` gives of the entity, found by the spelling of its group `code` in `part`.
  template <class Value, class Read>
  const Value& Find(const AcDbEntity& entity, BySpelling<Value>& values, std::string_view part, int code,
                    Read read);

  // The contents (AcDbDatabase::nwContentsSerial) the names are of; 0 outside a database.
  std::uint64_t contents_ = 0;
  BySpelling<std::wstring> layers_, linetypes_;
  BySpelling<AcDbObjectId> textStyles_;
};

}  // namespace nw::cad
