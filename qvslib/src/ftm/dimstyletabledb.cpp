/*
 * Keeps dimension styles in their standards table and its cache, with columns and conversions
 * derived from DimStyleFields. SaveAll writes records to the table; when CachedStyleStore fills
 * the cache, ReadFromRow and WriteToCache carry each row over, and ReadFromCache later turns a
 * cached object back into a record. All four walk the fields in the same order, which is also the
 * column order.
 */
#include "qvslib/src/ftm/dimstyletabledb.h"

#include "qvslib/src/ftm/leadingnumbers.h"

namespace {

using K = DimFieldKind;

StandardsColumnType columnType(const DimField& field) {
  // DIMLIM is a flag by kind but has a text column, so SaveAll writes it as "1" or "0"; readValue
  // still reads it as a flag.
  if (CString(field.name) == L"DIMLIM") return StandardsColumnType::Text;
  switch (field.kind) {
    case K::Real:
    case K::Angle: return StandardsColumnType::Real;
    case K::Separator: return StandardsColumnType::Character;
    case K::Text:
    case K::Block:
    case K::Linetype:
    case K::TextStyle: return StandardsColumnType::Text;
    default: return StandardsColumnType::Integer;
  }
}

const StyleStandardKind& dimStyleKind() {
  static const StyleStandardKind kind = [] {
    StyleStandardKind k{L"Dimstyles_", L"NAME", {{L"NAME", StandardsColumnType::Text}}};
    for (const DimField& field : DimStyleFields()) k.columns.push_back({field.name, columnType(field)});
    return k;
  }();
  return kind;
}

// One value from a database cell or a cache value, by the field's kind.
void readValue(const DimField& field, const CString& text, DimValue& value) {
  // Flags become 0 or 1 whatever non-zero number was stored: the -1 that WriteToCache puts in the
  // cache comes back as 1, which the exact comparison in IsEqual relies on.
  if (IsDimNameOrText(field.kind)) value.text = text;
  else if (field.kind == K::Separator) value.text = text.Left(1);
  else if (field.kind == K::Real || field.kind == K::Angle) value.number = LeadingReal(text.str());
  else if (field.kind == K::Flag) value.number = LeadingInt(text.str()) != 0 ? 1 : 0;
  else value.number = LeadingInt(text.str());
}

}  // namespace

CDimStyleTableDbImpl::CDimStyleTableDbImpl() : CachedStyleStore(dimStyleKind()) {}

// Without recreate the rows are added to the table as it stands. The first failing insert ends the
// save, and the rows inserted before it are not removed here.
bool CDimStyleTableDbImpl::SaveAll(const std::vector<DimStyleRecord>& styles, bool recreate) {
  if (!table_.IsBound()) return false;
  if (recreate) CreateTable();
  cache_.Close();
  const auto& fields = DimStyleFields();
  for (const DimStyleRecord& style : styles) {
    std::vector<StandardsValue> values{style.NAME};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const DimValue& v = style.values[i];
      if (IsDimNameOrText(fields[i].kind) || fields[i].kind == K::Separator) values.emplace_back(v.text);
      else if (CString(fields[i].name) == L"DIMLIM") values.emplace_back(CString(v.number != 0 ? L"1" : L"0"));
      else if (fields[i].kind == K::Real || fields[i].kind == K::Angle) values.emplace_back(ExactReal{v.number});
      else values.emplace_back(static_cast<int>(v.number));
    }
    if (table_.Insert(values) != 0) return false;
  }
  return true;
}

void CDimStyleTableDbImpl::WriteToCache(XmlObjectCache& cache, const DimStyleRecord& style) {
  cache.AddObject(style.NAME, true);
  const auto& fields = DimStyleFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const DimValue& v = style.values[i];
    if (IsDimNameOrText(fields[i].kind) || fields[i].kind == K::Separator) cache.AddValue(fields[i].name, v.text);
    else if (fields[i].kind == K::Real || fields[i].kind == K::Angle) cache.AddValue(fields[i].name, v.number);
    else if (fields[i].kind == K::Flag) cache.AddValue(fields[i].name, v.number != 0 ? -1 : 0);
    else cache.AddValue(fields[i].name, static_cast<int>(v.number));
  }
}

void CDimStyleTableDbImpl::ReadFromCache(DimStyleRecord& style, XmlObjectCache& cache) {
  style.NAME = cache.currentName();
  const auto& fields = DimStyleFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The cache must already stand on the record's first value, so there is no step before field
    // 0; a step there would put DIMALT's value into DIMADEC.
    if (i) cache.NextValue();
    readValue(fields[i], cache.GetValue(), style.values[i]);
  }
}

void CDimStyleTableDbImpl::ReadFromRow(DimStyleRecord& style, const StandardsRow& row) {
  style.NAME = StandardsCell(row, 0);
  const auto& fields = DimStyleFields();
  // Cell 0 is NAME, so field i comes from cell i + 1: DIMADEC from cell 1, DIMZIN from cell 73.
  for (std::size_t i = 0; i < fields.size(); ++i) readValue(fields[i], StandardsCell(row, i + 1), style.values[i]);
}
