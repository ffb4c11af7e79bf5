/*
 * Turns a feature's keyin into a keyword, a command template and the value for that template.
 * ResolveKeyin lets the mapping parse the keyin and read its argument, then asks GetKeyinValueText
 * for a value computed from the feature's symbology, which replaces the argument when there is
 * one. Sizes and scales may be multiplied by the drawing scale, the one piece of shared state read
 * here. AdjustHatchCommand is a separate last step that callers apply to the resolved template.
 */
#include "autocad/drafting/keyinresolution.h"

#include "autocad/common/commands.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/symbology/scalefactormatch.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/keyinwalk.h"

namespace {

CString Colour(int colour) {
  if (colour == 256) return L"ByLayer";
  if (colour == 0) return L"ByBlock";
  return IntToString(colour);
}

// Weights are divided by 100, so 25 comes out as "0.25"; -1 and -2 are tested first because they
// are markers, not widths.
CString Weight(int weight) {
  if (weight == -1) return L"ByLayer";
  if (weight == -2) return L"ByBlock";
  return CString(nw::formatDoubleW(weight / 100.0, 'f', 2).c_str());
}

// A hatch's scale or spacing with every digit the standard stores: six decimals made a small
// one 0, which the hatch command refuses, so the hatch came out with the default.
CString EveryDigit(double value) { return CString(nw::formatDoubleShortest(value).c_str()); }

}  // namespace

bool ResolvedKeyin::SendsCommand() const { return !IsKeyword(command, L"internal") && !IsKeyword(command, L"not used"); }

// The empty test must come first, as the other tests read the first character.
bool IsRunnableUserKeyin(const CString& keyin) { return !keyin.IsEmpty() && (keyin[0] == L'_' || keyin[0] == L'('); }

std::optional<ResolvedKeyin> ResolveKeyin(const Feature& feature, const CString& keyin) {
  if (!feature.Commands || !feature.Commands->mapping) return std::nullopt;
  const ICommandsMapping& mapping = *feature.Commands->mapping;
  ResolvedKeyin resolved;
  CString name, aliasItem;
  // The plain form is tried first; the alias form is parsed only when that fails.
  if (mapping.ParsePlainKeyin(keyin, resolved.keyword, resolved.command)) {
    name = resolved.keyword;
  } else if (mapping.ParseAliasKeyin(keyin, aliasItem, resolved.keyword, resolved.command)) {
    name = aliasItem;
  } else {
    return std::nullopt;
  }
  CString copy;
  mapping.GetKeyinArguments(keyin, resolved.value, copy);
  CString own;
  // The feature's own value replaces the argument: with a text height of 2.5 at drawing scale 10,
  // the keyin "active txheight 2" resolves to 25. When the feature has no answer, the argument
  // stays.
  if (!IsKeyword(resolved.command, L"not used") && feature.GetKeyinValueText(resolved.keyword, own)) resolved.value = own;
  return resolved;
}

bool Feature::GetKeyinValueText(const CString& keyword, CString& text) const {
  ICommands* const commands = HostCommandsOf(*this);
  const auto& rec = Symbology.rec;
  const auto& elm = rec.elm;
  DrawingScaleState& scaleState = GetDrawingScaleState();
  const double scale = scaleState.CurrentScale();
  // Follows the apply switch of the drawing state. Text height and block scale below take the
  // plain scale instead, because switches in the record decide for them.
  const double whenEnabled = scaleState.apply != 0 ? scale : 1.0;
  auto is = [&keyword](const wchar_t* word) { return IsKeyword(keyword, word); };
  if (is(L"active txwidth")) {
    text = FixedValue(elm.text.dFontSizeX);
  } else if (is(L"linestyle scale")) {
    text = FixedValue(elm.props.dUDLScale * whenEnabled);
  } else if (is(L"hatch_spacing")) {
    text = EveryDigit(elm.hatch.dSpacing * whenEnabled);
  } else if (is(L"hatch_scale")) {
    text = EveryDigit(elm.hatch.dScale * whenEnabled);
  } else if (is(L"mlinestyle set lsscale")) {
    text = FixedValue(elm.linear.dMlineScale * whenEnabled);
  } else if (is(L"active txheight") || is(L"active txsize")) {
    text = FixedValue(elm.text.iNoDrawingScale != 0 ? elm.text.dFontSizeY : elm.text.dFontSizeY * scale);
  } else if (is(L"active line space")) {
    // The height counts only while its toggle is on and it is above 0; otherwise the spacing is
    // worked out for a height of 1.
    const double h = Symbology.Check(bCheckTextHeight) != 0 && elm.text.dFontSizeY > 0 ? elm.text.dFontSizeY : 1.0;
    text = FixedValue(LineSpaceToSpacingFactor(elm.text.dLineSpacing, h));
  } else if (is(L"active pattern scale")) {
    const auto& cell = elm.cell;
    // Settings other than 0 and 2 give no value, which leaves the keyin's own argument in force.
    if (cell.iApplyDrawingScale != 0 && cell.iApplyDrawingScale != 2) return false;
    text = FixedValue(cell.dCellScaleX * scale) + L" " + FixedValue(cell.dCellScaleY * scale) + L" " +
           FixedValue(cell.dCellScaleZ * scale);
  } else if (is(L"active angle")) {
    text = FixedValue(elm.cell.dCellAngle);
  } else if (is(L"dimension text margin")) {
    text = FixedValue(elm.dim.data.text.dMargin);
  } else if (is(L"dimension extension extent")) {
    text = FixedValue(elm.dim.data.extension.dExtension);
  } else if (is(L"dimension extension offset")) {
    text = FixedValue(elm.dim.data.extension.dOffset);
  } else if (!commands) {
    // Keywords above this test are answered without a host. Those below get no value without one,
    // even where the branch does not use it, so a keyword's place in the chain matters.
    return false;
  } else if (is(L"dimension text color")) {
    text = IntToString(commands->ColorIndexFromNeutral(static_cast<int>(elm.dim.data.text.uiColour)));
  } else if (is(L"dimension text weight")) {
    text = IntToString(commands->IndexFromNeutral(static_cast<int>(elm.dim.data.text.uiWeight)));
  } else if (is(L"dimension extension color")) {
    text = IntToString(commands->ColorIndexFromNeutral(static_cast<int>(elm.dim.data.extension.uiColour)));
  } else if (is(L"dimension extension weight")) {
    text = IntToString(commands->IndexFromNeutral(static_cast<int>(elm.dim.data.extension.uiWeight)));
  } else if (is(L"active style")) {
    text = TextOf(rec.cLineStyleNameA);
  } else if (is(L"active color") || is(L"dimension color")) {
    text = Colour(rec.iColour);
  } else if (is(L"active weight") || is(L"dimension weight")) {
    text = Weight(rec.iWeight);
  } else {
    return false;
  }
  return true;
}

CString Feature::AdjustHatchCommand(const CString& command) const {
  if (!IsKeyword(command, L"_HATCH")) return command;
  const auto& hatch = Symbology.rec.elm.hatch;
  CString call = L"(command \"-hatch\" ";
  // Type 0 is spelled out only while the type toggle is on, and "Y" or "N" follows the Double
  // toggle, not iDouble. With both toggles on and iDraftBy 0, the call passes "P" "U" "" "" "Y"
  // "s". It holds no "%s", so the keyin's value does not enter it.
  if (Symbology.Check(bCheckHatchType) != 0 && hatch.iType == 0)
    call += Symbology.Check(bCheckHatchDouble) != 0 ? L"\"P\" \"U\" \"\" \"\" \"Y\" " : L"\"P\" \"U\" \"\" \"\" \"N\" ";
  return call + (hatch.iDraftBy == 0 ? L" \"s\")" : L" )");
}
