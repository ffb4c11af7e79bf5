// The key follows Symbology::ReadFromEntity kind by kind, in the same order of casts; a value
// that reading takes from the entity is in the key, read the same way (names as their records
// spell them, ByLayer and ByBlock canonical, styles and blocks by id), or the kind has none.
#include "autocad/symbology/symbologykey.h"

#include <cwctype>
#include <type_traits>

#include "autocad/symbology/entityannotation.h"
#include "autocad/symbology/stylelookups.h"

// Civil-design objects read as "Unknown <class>" only, without their common values.
bool SymbologyKey::IsCivilDesignObject(const AcDbEntity& entity) {
  const AcRxClass* cls = entity.isA();
  for (const auto& [seen, civil] : civilClasses_)
    if (seen == cls) return civil;
  const wchar_t* name = cls->name();
  const wchar_t* prefixes[] = {L"AECC", L"CIMF"};
  bool civil = false;
  for (const wchar_t* prefix : prefixes) {
    int i = 0;
    while (prefix[i] != 0 && name[i] != 0 && static_cast<wchar_t>(std::towupper(name[i])) == prefix[i]) ++i;
    if (prefix[i] == 0) civil = true;
  }
  civilClasses_.emplace_back(cls, civil);
  return civil;
}

void SymbologyKey::AppendEntityValues(const AcDbEntity& entity) {
  AppendText(entity.layer());
  Append(static_cast<int>(entity.colorIndex()));
  const int weight = entity.lineWeight();
  Append(weight == AcDb::kLnWtByLwDefault ? LineweightDefault() : weight);
  AppendText(entity.linetype());
  Append(entity.linetypeScale());
}

template <class T>
void SymbologyKey::Append(const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void SymbologyKey::AppendText(const std::wstring& text) {
  Append(text.size());
  bytes_.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

bool SymbologyKey::Read(const AcDbEntity* entity) {
  bytes_.clear();
  if (!entity || IsCivilDesignObject(*entity)) return false;
  Append(entity->isA());
  AppendEntityValues(*entity);

  bool keyed = true;
  if (const auto* polyline = AcDbPolyline::cast(entity)) {
    Append(polyline->isClosed());
  } else if (AcDbLine::cast(entity) || AcDbArc::cast(entity) || AcDbCircle::cast(entity)) {
    // Their class alone sets what they add.
  } else if (const auto* ellipse = AcDbEllipse::cast(entity)) {
    Append(ellipse->isClosed());
  } else if (const auto* spline = AcDbSpline::cast(entity)) {
    Append(spline->isClosed());
  } else if (AcDbMline::cast(entity) || AcDbHatch::cast(entity) || AcDbSolid::cast(entity) ||
             AcDbLeader::cast(entity) || AcDbMLeader::cast(entity)) {
    keyed = false;
  } else if (const auto* curve = AcDbCurve::cast(entity)) {
    Append(curve->isClosed());
  } else if (const auto* text = AcDbText::cast(entity)) {
    Append(text->textStyle().stub());
    Append(text->horizontalMode());
    Append(text->verticalMode());
    Append(text->height());
    Append(text->widthFactor());
    bool annotative = false;
    const bool readable = AcadGfxIsAnnotative(entity, annotative) == 0;
    Append(readable && annotative);
    if (readable && annotative) AppendText(AcadGfxGetAnnotationScaleListText(entity).str());
  } else if (AcDbMText::cast(entity)) {
    keyed = false;
  } else if (const auto* reference = AcDbBlockReference::cast(entity)) {
    // Derived references read as their common values only: the class in the key tells them.
    if (entity->isA() == AcDbBlockReference::desc()) {
      Append(reference->blockTableRecord().stub());
      const AcGeScale3d scales = reference->scaleFactors();
      Append(scales.sx);
      Append(scales.sy);
      Append(scales.sz);
      Append(reference->rotation());
    }
  } else if (AcDbDimension::cast(entity)) {
    keyed = false;
  }
  if (!keyed) bytes_.clear();
  return keyed;
}
