#include "autocad/branding/watermarkcross.h"

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/commands.h"

namespace {

std::optional<AcDbObjectId> FoundOrNone(AcDbObjectId id) {
  if (id.isNull()) return std::nullopt;
  return id;
}

}  // namespace

SymbologyOverride ParseSymbologyOverride(const CString& text) {
  SymbologyOverride symbology;
  int position = 0;
  for (CString item = text.Tokenize(L";", position); position >= 0; item = text.Tokenize(L";", position)) {
    item.Trim();
    const int equals = item.Find(L'=');
    const CString key = equals < 0 ? CString() : item.Left(equals);
    const CString value = equals < 0 ? item : item.Mid(equals + 1);
    if (key.CompareNoCase(L"lv") == 0) {
      symbology.layer = value.IsEmpty() ? std::nullopt : FoundOrNone(AcadGfxGetLayerIdByName(value));
    } else if (key.CompareNoCase(L"co") == 0) {
      symbology.colorIndex.reset();
      const int index = value.IsEmpty() ? -1 : GlobalCommands.ColorToColorIndex(value);
      if (index >= 0 && index <= 256) symbology.colorIndex = static_cast<Adesk::UInt16>(index);
    } else if (key.CompareNoCase(L"wt") == 0) {
      if (value.IsEmpty()) {
        symbology.lineWeight.reset();
        continue;
      }
      const int weight = GlobalCommands.WeightToLineWeight(value);
      if (AcDb::nwIsLineWeight(weight)) symbology.lineWeight = static_cast<AcDb::LineWeight>(weight);
    } else if (key.CompareNoCase(L"lc") == 0) {
      symbology.linetype = value.IsEmpty() ? std::nullopt
                                           : FoundOrNone(AcadGfxGetLinetypeId(GlobalCommands.LineStyleToLinetype(value), nullptr));
    }
  }
  return symbology;
}

void ApplySymbologyOverride(const SymbologyOverride& symbology, AcGiSubEntityTraits& traits) {
  if (symbology.layer) traits.setLayer(*symbology.layer);
  if (symbology.colorIndex) traits.setColor(*symbology.colorIndex);
  if (symbology.lineWeight) traits.setLineWeight(*symbology.lineWeight);
  if (symbology.linetype) traits.setLineType(*symbology.linetype);
}
