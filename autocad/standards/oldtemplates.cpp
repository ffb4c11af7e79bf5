/*
 * Fills the gaps of a template drawing saved before R13 with the values of the drawing it is
 * compared to. Both overloads first check the template's version, then pair its entries by name
 * with the current ones and change the template's map in place. They must therefore run after both
 * maps are read and before these are compared or written.
 */
#include "autocad/standards/oldtemplates.h"

#include <array>
#include <string_view>

#include "autocad/standards/settingswalk.h"
#include "autocad/standards/standardlayervalues.h"
#include "platform/cad/dbmain.h"

namespace {

// The dimension variables an R12 dimension style holds.
constexpr std::array<std::wstring_view, 39> kR12DimVars = {
    L"DIMPOST", L"DIMAPOST", L"DIMBLK",  L"DIMBLK1", L"DIMBLK2", L"DIMSCALE", L"DIMASZ", L"DIMEXO",
    L"DIMDLI",  L"DIMEXE",   L"DIMRND",  L"DIMDLE",  L"DIMTP",   L"DIMTM",    L"DIMTXT", L"DIMCEN",
    L"DIMTSZ",  L"DIMALTF",  L"DIMLFAC", L"DIMTVP",  L"DIMTFAC", L"DIMGAP",   L"DIMTOL", L"DIMLIM",
    L"DIMTIH",  L"DIMTOH",   L"DIMSE1",  L"DIMSE2",  L"DIMTAD",  L"DIMZIN",   L"DIMALT", L"DIMALTD",
    L"DIMTOFL", L"DIMSAH",   L"DIMTIX",  L"DIMSOXD", L"DIMCLRD", L"DIMCLRE",  L"DIMCLRT"};

// The match is exact, case included, so field names must be in capitals as in the table.
bool isR12DimVar(std::wstring_view name) {
  for (std::wstring_view held : kR12DimVars)
    if (held == name) return true;
  return false;
}

// R12 is AC1009; earlier versions are older still.
bool savedBeforeR13(AcDbDatabase* drawing) {
  // The codes compare as text, which orders them rightly as they share the AC prefix and four
  // digits: AC1009 sorts before AC1012, AC1032 after it. A null drawing counts as not old.
  return drawing != nullptr && drawing->nwHeaderText(L"ACADVER", L"AC1032") < L"AC1012";
}

}  // namespace

void KeepWhatAnOldTemplateLacks(AcDbDatabase* templateDrawing, const std::map<CString, LayerRecord>& current,
                                std::map<CString, LayerRecord>& templateLayers) {
  if (!savedBeforeR13(templateDrawing)) return;
  for (auto& [name, layer] : templateLayers) {
    const auto own = FindNamed(current, name);
    if (own == current.end()) continue;
    layer.Lineweight = own->second.Lineweight;
    layer.Description = own->second.Description;
    // Only the plot bit comes from the drawing; the template's other flags stay. If the template
    // has the bit set and the drawing has it clear, the result is clear.
    layer.Flags = (layer.Flags & ~kLayerPlottable) | (own->second.Flags & kLayerPlottable);
  }
}

void KeepWhatAnOldTemplateLacks(AcDbDatabase* templateDrawing, const std::map<CString, DimStyleRecord>& current,
                                std::map<CString, DimStyleRecord>& templateStyles) {
  if (!savedBeforeR13(templateDrawing)) return;
  const std::vector<DimField>& fields = DimStyleFields();
  for (auto& [name, style] : templateStyles) {
    const auto own = FindNamed(current, name);
    if (own == current.end()) continue;
    // `values` runs parallel to `fields`, so one index serves both. DIMSCALE is in the R12 list
    // and stays as read; a name outside it, such as DIMDEC, takes the drawing's value.
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (!isR12DimVar(fields[i].name)) style.values[i] = own->second.values[i];
  }
}
