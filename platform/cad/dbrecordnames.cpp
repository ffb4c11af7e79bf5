#include "platform/cad/dbrecordnames.h"

#include "platform/cad/dbstored.h"

namespace nw::cad {

namespace {
// The parts of an entity's groups that hold its layer (8) and linetype (6) names, and a text's
// style name (7).
constexpr std::string_view kEntityPart = "AcDbEntity";
constexpr std::string_view kTextPart = "AcDbText";
}  // namespace

const std::wstring& RecordNames::layerOf(const AcDbEntity& entity) {
  return Find(entity, layers_, kEntityPart, 8, [&entity] { return entity.layer(); });
}

const std::wstring& RecordNames::linetypeOf(const AcDbEntity& entity) {
  return Find(entity, linetypes_, kEntityPart, 6, [&entity] { return entity.linetype(); });
}

AcDbObjectId RecordNames::textStyleOf(const AcDbText& text) {
  return Find(text, textStyles_, kTextPart, 7, [&text] { return text.textStyle(); });
}

template <class Value, class Read>
const Value& RecordNames::Find(const AcDbEntity& entity, BySpelling<Value>& values, std::string_view part, int code,
                               Read read) {
  const AcDbDatabase* database = entity.database();
  if (const std::uint64_t contents = database ? database->nwContentsSerial() : 0; contents != contents_) {
    layers_ = {};
    linetypes_ = {};
    textStyles_ = {};
    contents_ = contents;
  }
  const std::optional<std::string_view> spelling = valueIn(entity.nwGroupsView(), part, code);
  if (!spelling) {
    if (!values.unspelled) values.unspelled = read();
    return *values.unspelled;
  }
  auto found = values.spelled.find(*spelling);
  if (found == values.spelled.end()) found = values.spelled.emplace(std::string(*spelling), read()).first;
  return found->second;
}

}  // namespace nw::cad
