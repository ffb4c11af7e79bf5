#include "qvslib/src/ftm/textstyletabledb.h"

#include "qvslib/src/ftm/leadingnumbers.h"

namespace {

const StyleStandardKind& textStyleKind() {
  using T = StandardsColumnType;
  static const StyleStandardKind kind{L"Txtstyles_",
                                      L"NAME",
                                      {{L"NAME", T::Text},
                                       {L"ISSHAPEFILE", T::Integer},
                                       {L"FONTFILE", T::Text},
                                       {L"BIGFONTFILE", T::Text},
                                       {L"ISVERTICAL", T::Integer},
                                       {L"ISBACKWARDS", T::Integer},
                                       {L"ISUPSIDEDOWN", T::Integer},
                                       {L"TYPEFACENAME", T::Text},
                                       {L"BOLD", T::Integer},
                                       {L"ITALIC", T::Integer},
                                       {L"CHARSET", T::Integer},
                                       {L"PITCHANDFAMILY", T::Integer},
                                       {L"OBLIQUEANGLE", T::Real},
                                       {L"TEXTHEIGHT", T::Real},
                                       {L"XSCALE", T::Real}}};
  return kind;
}

// Booleans are cached as -1 and 0, like the objects' exists flag.
int cachedFlag(bool value) { return value ? -1 : 0; }

}  // namespace

TextStyleTableDbImpl::TextStyleTableDbImpl() : CachedStyleStore(textStyleKind()) {}

bool TextStyleTableDbImpl::SaveAll(const std::vector<AcadTextStyleInfo>& styles, bool recreate) {
  if (!table_.IsBound()) return false;
  if (recreate) CreateTable();
  if (styles.empty()) return false;
  for (const AcadTextStyleInfo& s : styles) {
    const int status = table_.Insert({s.NAME, int(s.ISSHAPEFILE), s.FONTFILE, s.BIGFONTFILE, int(s.ISVERTICAL),
                                      int(s.ISBACKWARDS), int(s.ISUPSIDEDOWN), s.TYPEFACENAME, int(s.BOLD),
                                      int(s.ITALIC), s.CHARSET, s.PITCHANDFAMILY, ExactReal{s.OBLIQUEANGLE},
                                      ExactReal{s.TEXTHEIGHT}, ExactReal{s.XSCALE}});
    if (status != 0) return false;
  }
  return true;
}

void TextStyleTableDbImpl::WriteToCache(XmlObjectCache& cache, const AcadTextStyleInfo& s) {
  cache.AddObject(s.NAME, true);
  cache.AddValue(L"IsShapeFile", cachedFlag(s.ISSHAPEFILE));
  cache.AddValue(L"FontFile", s.FONTFILE);
  cache.AddValue(L"BigFontFile", s.BIGFONTFILE);
  cache.AddValue(L"IsVertical", cachedFlag(s.ISVERTICAL));
  cache.AddValue(L"IsBackwards", cachedFlag(s.ISBACKWARDS));
  cache.AddValue(L"IsUpsideDown", cachedFlag(s.ISUPSIDEDOWN));
  cache.AddValue(L"TypeFaceName", s.TYPEFACENAME);
  cache.AddValue(L"Bold", cachedFlag(s.BOLD));
  cache.AddValue(L"Italic", cachedFlag(s.ITALIC));
  cache.AddValue(L"Charset", s.CHARSET);
  cache.AddValue(L"PitchAndFamily", s.PITCHANDFAMILY);
  cache.AddValue(L"ObliqueAngle", s.OBLIQUEANGLE);
  cache.AddValue(L"TextHeight", s.TEXTHEIGHT);
  cache.AddValue(L"XScale", s.XSCALE);
}

void TextStyleTableDbImpl::ReadFromCache(AcadTextStyleInfo& s, XmlObjectCache& cache) {
  s.NAME = cache.currentName();
  bool first = true;
  auto next = [&cache, &first] {
    if (!first) cache.NextValue();
    first = false;
    return cache.GetValue();
  };
  s.ISSHAPEFILE = LeadingInt(next()) != 0;
  s.FONTFILE = next();
  s.BIGFONTFILE = next();
  s.ISVERTICAL = LeadingInt(next()) != 0;
  s.ISBACKWARDS = LeadingInt(next()) != 0;
  s.ISUPSIDEDOWN = LeadingInt(next()) != 0;
  s.TYPEFACENAME = next();
  s.BOLD = LeadingInt(next()) != 0;
  s.ITALIC = LeadingInt(next()) != 0;
  s.CHARSET = LeadingInt(next());
  s.PITCHANDFAMILY = LeadingInt(next());
  s.OBLIQUEANGLE = LeadingReal(next());
  s.TEXTHEIGHT = LeadingReal(next());
  s.XSCALE = LeadingReal(next());
}

void TextStyleTableDbImpl::ReadFromRow(AcadTextStyleInfo& s, const StandardsRow& row) {
  s.NAME = StandardsCell(row, 0);
  s.ISSHAPEFILE = LeadingInt(StandardsCell(row, 1)) != 0;
  s.FONTFILE = StandardsCell(row, 2);
  s.BIGFONTFILE = StandardsCell(row, 3);
  s.ISVERTICAL = LeadingInt(StandardsCell(row, 4)) != 0;
  s.ISBACKWARDS = LeadingInt(StandardsCell(row, 5)) != 0;
  s.ISUPSIDEDOWN = LeadingInt(StandardsCell(row, 6)) != 0;
  s.TYPEFACENAME = StandardsCell(row, 7);
  s.BOLD = LeadingInt(StandardsCell(row, 8)) != 0;
  s.ITALIC = LeadingInt(StandardsCell(row, 9)) != 0;
  s.CHARSET = LeadingInt(StandardsCell(row, 10));
  s.PITCHANDFAMILY = LeadingInt(StandardsCell(row, 11));
  s.OBLIQUEANGLE = LeadingReal(StandardsCell(row, 12));
  s.TEXTHEIGHT = LeadingReal(StandardsCell(row, 13));
  s.XSCALE = LeadingReal(StandardsCell(row, 14));
}
