/*
 * Compares layer records and turns them into interchange text. ToStrings, ImportColumns and
 * ImportColumnTypes are three parallel lists tied together by position alone: entry n of each
 * speaks of the same field. A field added to the record has to be added to IsEqual and, at the
 * same position, to all three lists.
 */
#include "qvslib/src/ftm/layerrecord.h"

#include "platform/win/numtext.h"

namespace {

CString decimal(int value) { return CString(std::to_wstring(value)); }
// Six decimals at most survive, so 0.0001234 is exported as 0.000123, while IsEqual compares the
// full values.
CString fixed(double value) { return CString(nw::formatDoubleW(value, 'f', 6)); }

}  // namespace

bool LayerRecord::IsEqual(const LayerRecord& other) const {
  return Layer == other.Layer && LayerNumber == other.LayerNumber && Description == other.Description &&
         Flags == other.Flags && Color == other.Color && Lineweight == other.Lineweight &&
         Linetype == other.Linetype && Override_Color == other.Override_Color &&
         Override_Lineweight == other.Override_Lineweight && Override_Linetype == other.Override_Linetype &&
         Custom_Linetype_Origin == other.Custom_Linetype_Origin && Custom_Linetype_End == other.Custom_Linetype_End &&
         Custom_Linetype_Scale == other.Custom_Linetype_Scale &&
         Override_Custom_Linetype_Origin == other.Override_Custom_Linetype_Origin &&
         Override_Custom_Linetype_End == other.Override_Custom_Linetype_End &&
         Override_Custom_Linetype_Scale == other.Override_Custom_Linetype_Scale;
}

std::vector<CString> LayerRecord::ToStrings() const {
  CString description = Description;
  // Inner quotes are replaced before the enclosing ones are added; the other way round the
  // enclosing quotes would be doubled into single ones too. Example: 6" pipe, cold becomes "6''
  // pipe, cold" with the outer double quotes kept.
  description.Replace(L"\"", L"''");
  if (description.Find(L',') >= 0) description = L"\"" + description + L"\"";
  return {Layer,
          decimal(LayerNumber),
          description,
          decimal(Flags),
          decimal(Color),
          decimal(Lineweight),
          Linetype,
          decimal(Override_Color),
          decimal(Override_Lineweight),
          Override_Linetype,
          fixed(Custom_Linetype_Origin),
          fixed(Custom_Linetype_End),
          fixed(Custom_Linetype_Scale),
          fixed(Override_Custom_Linetype_Origin),
          fixed(Override_Custom_Linetype_End),
          fixed(Override_Custom_Linetype_Scale)};
}

std::vector<CString> LayerRecord::ImportColumns() {
  return {L"Layer name",
          L"Layer number",
          L"Description",
          L"Flags",
          L"Color",
          L"Lineweight",
          L"Linetype Name",
          L"Override Color",
          L"Override Line Weight",
          L"Override Line Type",
          L"Custom Line Type Origin",
          L"Custom Line Type End",
          L"Custom Line Type Scale",
          L"Override Custom Line Type Origin",
          L"Override Custom Line Type End",
          L"Override Custom Line Type Scale"};
}

std::vector<CString> LayerRecord::ImportColumnTypes() {
  // Sixteen types for the sixteen captions: the first ten are texts and integers, the last six the
  // custom linetype reals.
  return {L"string", L"int", L"string", L"int", L"int", L"int", L"string", L"int", L"int", L"string",
          L"float",  L"float", L"float", L"float", L"float", L"float"};
}
