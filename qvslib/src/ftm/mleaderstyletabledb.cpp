/*
 * Converts multileader style records to and from table rows and cache objects, with each
 * conversion driven by the one list of MLeaderStyleFields. Table columns, insert values and cache
 * values all follow that list's order, and the readers match values by position, not by name.
 * ReadFromRow and WriteToCache carry a row into the cache, and ReadFromCache brings it back.
 */
#include "qvslib/src/ftm/mleaderstyletabledb.h"

#include "qvslib/src/ftm/leadingnumbers.h"

namespace {

using R = MLeaderStyleRecord;

const StyleStandardKind& mleaderStyleKind() {
  // StyleStandardTable keeps its kind by reference, so the kind must outlive the stores.
  static const StyleStandardKind kind = [] {
    using T = StandardsColumnType;
    StyleStandardKind k{L"Mleaderstyles_", L"NAME", {}};
    for (const MLeaderField& field : MLeaderStyleFields()) {
      const T type = std::visit(MLeaderFieldVisitor{[](CString R::*) { return T::Text; }, [](int R::*) { return T::Integer; },
                                                    [](bool R::*) { return T::Integer; }, [](double R::*) { return T::Real; }},
                                field.member);
      k.columns.push_back({field.name, type});
    }
    return k;
  }();
  return kind;
}

// One member from a database cell or a cache value.
void readValue(const MLeaderField& field, const CString& text, R& style) {
  // Any non-zero number is true, which accepts both the 1 that insertValues stores and the -1 that
  // WriteToCache stores.
  std::visit(MLeaderFieldVisitor{[&](CString R::*m) { style.*m = text; },
                                 [&](int R::*m) { style.*m = LeadingInt(text.str()); },
                                 [&](bool R::*m) { style.*m = LeadingInt(text.str()) != 0; },
                                 [&](double R::*m) { style.*m = LeadingReal(text.str()); }},
             field.member);
}

// Gives one value per column in table order, since StyleStandardTable::Insert refuses a list of
// another length.
std::vector<StandardsValue> insertValues(const R& style) {
  std::vector<StandardsValue> values;
  for (const MLeaderField& field : MLeaderStyleFields())
    values.push_back(std::visit(MLeaderFieldVisitor{[&](CString R::*m) { return StandardsValue(style.*m); },
                                                    [&](int R::*m) { return StandardsValue(style.*m); },
                                                    [&](bool R::*m) { return StandardsValue(style.*m ? 1 : 0); },
                                                    [&](double R::*m) { return StandardsValue(ExactReal{style.*m}); }},
                                field.member));
  return values;
}

}  // namespace

CMLeaderStyleTableDbImpl::CMLeaderStyleTableDbImpl() : CachedStyleStore(mleaderStyleKind()) {}

bool CMLeaderStyleTableDbImpl::SaveAll(const std::vector<MLeaderStyleRecord>& styles, bool recreate) {
  if (!table_.IsBound()) return false;
  if (recreate) CreateTable();
  // StyleStandardTable::OpenCurrent skips the row check for a cache that is already open and up to
  // date; closing it makes the next opening compare the rows again.
  cache_.Close();
  for (const MLeaderStyleRecord& style : styles)
    if (table_.Insert(insertValues(style)) != 0) return false;
  return true;
}

void CMLeaderStyleTableDbImpl::WriteToCache(XmlObjectCache& cache, const MLeaderStyleRecord& style) {
  cache.AddObject(style.NAME, true);
  const auto& fields = MLeaderStyleFields();
  // Field 0 is NAME, already stored as the object's name.
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const wchar_t* name = fields[i].name;
    std::visit(MLeaderFieldVisitor{[&](CString R::*m) { cache.AddValue(name, style.*m); },
                                   [&](int R::*m) { cache.AddValue(name, style.*m); },
                                   [&](bool R::*m) { cache.AddValue(name, style.*m ? -1 : 0); },
                                   [&](double R::*m) { cache.AddValue(name, style.*m); }},
               fields[i].member);
  }
}

void CMLeaderStyleTableDbImpl::ReadFromCache(MLeaderStyleRecord& style, XmlObjectCache& cache) {
  style.NAME = cache.currentName();
  const auto& fields = MLeaderStyleFields();
  for (std::size_t i = 1; i < fields.size(); ++i) {
    // The first value is read without a step, so 41 values take 40 steps, in the order
    // WriteToCache added them.
    if (i > 1) cache.NextValue();
    readValue(fields[i], cache.GetValue(), style);
  }
}

void CMLeaderStyleTableDbImpl::ReadFromRow(MLeaderStyleRecord& style, const StandardsRow& row) {
  const auto& fields = MLeaderStyleFields();
  // Columns past the end of a short row read as empty text.
  for (std::size_t i = 0; i < fields.size(); ++i) readValue(fields[i], StandardsCell(row, i), style);
}
