// Writing a feature's keyin text from its symbology, keeping the user's own keyins, and turning
// host command lines into keyins.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwctype>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/msgbox.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featurecommands.h"
#include "qvslib/src/ftm/featuredrawingscale.h"
#include "qvslib/src/ftm/keyinwalk.h"

namespace {


CString Decimals(double value, int decimals) { return CString(nw::formatDoubleW(value, 'f', decimals).c_str()); }

// At most 13 decimals, trailing zeros and a trailing point removed: 2.5, 3, 0.3333333333333.
CString Compact(double value) {
  CString text = Decimals(value, CountSignificantDecimals(value, 12));
  if (text.Find(L'.') >= 0) {
    text.TrimRight(L'0');
    text.TrimRight(L'.');
  }
  return text;
}

CString Integer(int value) { return IntToString(value); }

CString Colour(int colour) {
  if (colour == 256) return L"ByLevel";
  if (colour == 0) return L"ByCell";
  return DefaultFeatureCommands().ColorIndexToColor(Integer(colour));
}

CString Weight(int weight) {
  if (weight == -1) return L"ByLevel";
  if (weight == -2) return L"ByCell";
  return DefaultFeatureCommands().LineWeightToWeight(Integer(weight));
}

CString LineStyle(const CString& linetype) {
  if (linetype.CompareNoCase(DefaultFeatureCommands().LinetypeToLineStyle(L"ByLevel")) == 0) return L"ByLevel";
  return DefaultFeatureCommands().LinetypeToLineStyle(linetype);
}

CString MleaderLinetype(const CString& linetype) {
  CString style;
  const IFeatureCommands& commands = DefaultFeatureCommands();
  if (commands.mapping && commands.mapping->ReverseLookupLineStyle(linetype, style)) return style;
  return linetype;
}

// The text being built: keyins joined by ";".
class KeyinText {
 public:
  explicit KeyinText(const IFeatureCommands* commands) : commands_(commands) {}

  // A ";" unless the text is empty or already ends with one.
  void EndItem() {
    if (!text_.IsEmpty() && text_[text_.GetLength() - 1] != L';') text_ += L";";
  }
  // A keyin written as it stands.
  void Add(const CString& keyin) {
    if (keyin.IsEmpty()) return;
    EndItem();
    text_ += keyin;
  }
  // The keyword's prefix and the value.
  void Add(const wchar_t* keyword, const CString& value) { Add(KeyinPrefix(commands_, keyword) + value); }
  void AddWhen(bool check, const wchar_t* keyword, const CString& value) {
    if (check) Add(keyword, value);
  }
  void Replace(const CString& text) { text_ = text; }
  const CString& text() const { return text_; }

 private:
  const IFeatureCommands* commands_;
  CString text_;
};

// The keyins of a text, in order, up to the first item shorter than two characters.
std::vector<CString> KeyinsOf(IFeatureCommands& commands, const CString& text) {
  std::vector<CString> keyins;
  KeyinWalk walk(commands, text);
  CString keyin;
  while (walk.Next(keyin)) keyins.push_back(keyin);
  return keyins;
}

// The symbology's bytes hashed (it is copied and compared as bytes; 0 stands for none).
std::size_t Fingerprint(const FeatureSymbology& symbology) {
  return std::hash<std::string_view>{}(
             std::string_view(reinterpret_cast<const char*>(&symbology), sizeof(FeatureSymbology))) |
         1;
}

// A user keyin with the keyins that stood before and after it (none at the ends).
struct UserKeyinAnchor {
  std::optional<CString> before;
  CString keyin;
  std::optional<CString> after;
};

}  // namespace

CString Feature::MapDraftCommandsToKeyins(const FeatureSymbology& symbology) const {
  std::vector<CString> entries;
  SplitString(TextOf(symbology.cDraftCommandA), L";", entries);
  CString keyins;
  for (const CString& entry : entries) {
    if (entry.IsEmpty()) continue;
    CString keyword, captured;
    // A command whose pattern captured a value stays as written: the keyword alone would lose it.
    const bool mapped = Commands && Commands->mapping &&
                        Commands->mapping->FindKeyinForCommand(entry, keyword, captured) && captured.IsEmpty();
    keyins += (mapped ? keyword : entry) + L";";
  }
  return keyins;
}

CString Feature::BuildKeyins(int precision) {
  if (!Commands) return Keyins;
  FeatureSymbology& s = Symbology;
  auto& elm = s.rec.elm;
  auto on = [&s](int slot) { return s.Check(slot) != 0; };
  KeyinText out(Commands);
  out.AddWhen(on(bCheckLevel), L"active level", TextOf(s.rec.cLevelNameA));
  out.AddWhen(on(bCheckColour), L"active color", Colour(s.rec.iColour));
  out.AddWhen(on(bCheckStyle), L"active style", LineStyle(TextOf(s.rec.cLineStyleNameA)));
  out.AddWhen(on(bCheckWeight), L"active weight", Weight(s.rec.iWeight));
  out.AddWhen(on(bCheckLineStyleScale), L"linestyle scale", FixedValue(elm.props.dUDLScale));
  const CString draftCommands = TextOf(s.cDraftCommandA);
  const CString draftKeyins = MapDraftCommandsToKeyins(s);

  switch (s.iElementClass) {
    case FEATURETYPE_CELL: {
      const auto& cell = elm.cell;
      out.AddWhen(on(bCheckCellName) && s.iCellPlaceMode == 0, L"active cell", TextOf(cell.cCellNameA));
      if (on(bAttachLibrary)) {
        out.Add(L"attach library", TextOf(cell.cCellLibNameA));
        if (!on(bCheckCellName)) out.Add(KeyinPrefix(Commands, L"normwright draftcmd selectcell"));
      }
      if (on(bCheckCellScale)) {
        if (cell.dCellScaleX == cell.dCellScaleY && cell.dCellScaleY == cell.dCellScaleZ) {
          out.Add(L"active pattern scale", Decimals(cell.dCellScaleX, precision));
        } else {
          out.Add(L"active pattern scalex", Compact(cell.dCellScaleX));
          out.Add(L"active pattern scaley", Compact(cell.dCellScaleY));
          out.Add(L"active pattern scalez", Compact(cell.dCellScaleZ));
        }
      }
      out.AddWhen(on(bCheckCellAngle), L"active angle", Compact(cell.dCellAngle));
      out.AddWhen(on(bCheckCellMaxSize), L"cell_maxsize",
                  Integer(cell.iMaxSize) + (cell.iMaxSizeInElements == 0 ? L" KB" : L""));
      out.Add(L"attribute dialog", on(bAttributeDialog) ? L"1" : L"0");
      if (s.iCellPlaceMode == 0) out.Add(L"place cell icon");
      break;
    }
    case FEATURETYPE_LINEAR:
      if (draftCommands.CompareNoCase(L"_MLINE") == 0) {
        out.AddWhen(on(bCheckMlineStyle), L"mlinestyle edit style", TextOf(elm.linear.cMlineStyleNameA));
        out.AddWhen(on(bCheckMlineJustification), L"mlinestyle justify", Integer(elm.linear.iMlineJustification));
        out.AddWhen(on(bCheckMlineScale), L"mlinestyle set lsscale", FixedValue(elm.linear.dMlineScale));
      }
      out.Add(draftKeyins);
      break;
    case FEATURETYPE_SHAPE:
      out.AddWhen(on(bCheckFillType), L"active fill", elm.shape.iFillType != 0 ? L"ON" : L"OFF");
      out.Add(L"place shape");
      break;
    case FEATURETYPE_TEXT: {
      auto& text = elm.text;
      out.AddWhen(on(bCheckTextStyle), L"textstyle active", TextOf(text.cTextStyleNameA));
      out.AddWhen(on(bCheckFont), L"active font", TextOf(text.cFontNameA));
      if (on(iDraftByRanges)) {
        if (on(bRangeTextHeight)) s.Check(bCheckTextHeight) = 1;
        if (on(bRangeTextWidth)) s.Check(bCheckTextWidth) = 1;
      }
      if (on(bCheckTextWidth) && on(bCheckTextHeight) && text.dFontSizeX == text.dFontSizeY) {
        out.Add(L"active txsize", Compact(text.dFontSizeY));
      } else {
        out.AddWhen(on(bCheckTextWidth), L"active txwidth", Compact(text.dFontSizeX));
        out.AddWhen(on(bCheckTextHeight), L"active txheight", Compact(text.dFontSizeY));
      }
      if (on(bCheckLineSpacing)) {
        const double h = on(bCheckTextHeight) && text.dFontSizeY > 0 ? text.dFontSizeY : 1.0;
        const double factor = text.dLineSpacing / (text.iLSOption == 1 ? h * 5.0 / 3.0 : h);
        out.Add(L"active line space", Decimals(std::clamp(factor, 0.25, 4.0), 15));
      }
      out.Add(draftKeyins);
      out.EndItem();
      if (draftCommands.IsEmpty()) out.Add(L"wordprocessor place text icon");
      break;
    }
    case FEATURETYPE_COMMAND:
      // Its text already is keyins (MapCommandKeyins made them from the command lines); mapping
      // it again would add a ";" at every regeneration, and drafting regenerates every time.
      return Keyins;
    case FEATURETYPE_DIMENSION: {
      const auto& dim = elm.dim;
      const auto& data = dim.data;
      out.AddWhen(on(bCheckDimStyle), L"dimstyle active", TextOf(dim.cDimStyleNameA));
      if (DraftingAppliesDrawingScale())
        out.Add(L"dimension scale", FixedValue(dim.iNoDrawingScale != 0 ? 1.0 : CurrentDrawingScale()));
      out.AddWhen(on(bCheckColour), L"dimension color", Colour(s.rec.iColour));
      out.AddWhen(on(bCheckWeight), L"dimension weight", Weight(s.rec.iWeight));
      if (on(bCheckLevel)) out.Add(L"dimension level " + TextOf(s.rec.cLevelNameA));
      out.AddWhen(on(bCheckDimTextHeight), L"dimension text height", Compact(data.text.dHeight));
      out.AddWhen(on(bCheckExtColour), L"dimension extension color", Colour(static_cast<int>(data.extension.uiColour)));
      out.AddWhen(on(bCheckExtWeight), L"dimension extension weight", Weight(static_cast<int>(data.extension.uiWeight)));
      out.AddWhen(on(bCheckExtOffset), L"dimension extension offset", Compact(data.extension.dOffset));
      out.AddWhen(on(bCheckExtExtension), L"dimension extension extent", Compact(data.extension.dExtension));
      out.AddWhen(on(bCheckDimTextOrientation), L"dimension text location", Integer(data.text.iOrientation));
      out.AddWhen(on(bCheckDimTextMargin), L"dimension text margin", Compact(data.text.dMargin));
      out.AddWhen(on(bCheckDimFont), L"dimension font", TextOf(data.text.cFontNameA));
      out.AddWhen(on(bCheckDimTextColour), L"dimension text color", Colour(static_cast<int>(data.text.uiColour)));
      out.AddWhen(on(bCheckDimTextWeight), L"dimension text weight", Weight(static_cast<int>(data.text.uiWeight)));
      out.EndItem();
      if (draftCommands.IsEmpty()) out.Add(L"dimension element");
      out.EndItem();
      out.Add(draftKeyins);
      break;
    }
    case FEATURETYPE_LEADER:
      if (draftCommands.CompareNoCase(L"_MLEADER") != 0) {
        const auto& leader = elm.leader;
        elm.iType = 47;
        s.Check(bMatchType + 47) = 1;
        s.Check(bMatchType + 72) = 0;
        out.AddWhen(on(bCheckLeaderDimStyle), L"leader_dimstyle", TextOf(leader.cDimStyleNameA));
        out.AddWhen(on(bCheckLeaderType), L"leader_type", Integer(leader.iType));
        out.AddWhen(on(bCheckLeaderArrowType), L"leader_arrowtype", Integer(leader.iArrowType));
        out.AddWhen(on(bCheckLeaderArrowSize), L"leader_arrowsize", FixedValue(leader.dArrowSize));
        out.AddWhen(on(bCheckLeaderLineweight), L"leader_lineweight", Weight(static_cast<int>(leader.ulDimLineweight)));
        out.AddWhen(on(bCheckLeaderLineColour), L"leader_linecolor", Colour(static_cast<int>(leader.ulDimLineColor)));
        out.AddWhen(on(bCheckLeaderTextOffset), L"leader_txtoffset", FixedValue(leader.dTxtOffset));
        out.AddWhen(on(bCheckLeaderTextPosition), L"leader_txtpos", Integer(leader.iTxtPosition));
        out.AddWhen(on(bCheckLeaderTextSize), L"leader_txtsize", FixedValue(leader.dTxtSize));
        if (DraftingAppliesDrawingScale()) out.Add(L"dimension scale", FixedValue(CurrentDrawingScale()));
      } else {
        const auto& m = elm.mleader;
        elm.iType = 72;
        s.Check(bMatchType + 47) = 0;
        s.Check(bMatchType + 72) = 1;
        out.AddWhen(on(bCheckMleaderStyle), L"mlead_leadstyle", TextOf(m.cStyleNameA));
        out.AddWhen(on(bCheckMleaderLeaderType), L"mlead_lead_type", Integer(m.iLeaderType));
        out.AddWhen(on(bCheckMleaderArrow), L"mlead_lead_arrow", TextOf(m.cArrowNameA));
        out.AddWhen(on(bCheckMleaderArrowSize), L"mlead_lead_arrowsize", FixedValue(m.dArrowSize));
        out.AddWhen(on(bCheckMleaderLeaderColour), L"mlead_lead_color", Colour(m.iLeaderColour));
        out.AddWhen(on(bCheckMleaderLineweight), L"mlead_lead_lineweight", Weight(m.iLeaderLineweight));
        out.AddWhen(on(bCheckMleaderLandingDistance), L"mlead_lead_lenddist", FixedValue(m.dLandingDistance));
        out.AddWhen(on(bCheckMleaderLineType), L"mlead_lead_linetype", MleaderLinetype(TextOf(m.cLeaderLineTypeA)));
        out.AddWhen(on(bCheckMleaderHorizLanding), L"mlead_lead_horlending", Integer(m.iHorizLanding));
        out.AddWhen(on(bCheckMleaderTextStyle), L"mlead_txt_style", TextOf(m.cTextStyleNameA));
        out.AddWhen(on(bCheckMleaderTextJustify), L"mlead_txt_justify", Integer(m.iTextJustify));
        out.AddWhen(on(bCheckMleaderAttachType), L"mlead_txt_attachtype", Integer(m.iAttachType));
        out.AddWhen(on(bCheckMleaderLeftAttach), L"mlead_txt_leftattachtype", Integer(m.iLeftAttach));
        out.AddWhen(on(bCheckMleaderRightAttach), L"mlead_txt_rightattachtype", Integer(m.iRightAttach));
        out.AddWhen(on(bCheckMleaderTextWidth), L"mlead_txt_width", FixedValue(m.dTextWidth));
        out.AddWhen(on(bCheckMleaderTextHeight), L"mlead_txt_height", FixedValue(m.dTextHeight));
        out.AddWhen(on(bCheckMleaderTextRotation), L"mlead_txt_rotation", FixedValue(m.dTextRotation));
        out.AddWhen(on(bCheckMleaderLineSpacingFactor), L"mlead_txt_lnspcfactor", FixedValue(m.dLineSpacingFactor));
        out.AddWhen(on(bCheckMleaderLineSpacingDist), L"mlead_txt_lnspcdist", FixedValue(m.dLineSpacingDist));
        out.AddWhen(on(bCheckMleaderLandingGap), L"mlead_txt_landgap", FixedValue(m.dLandingGap));
        out.AddWhen(on(bCheckMleaderTextDirection), L"mlead_txt_direction", Integer(m.iTextDirection));
        out.AddWhen(on(bCheckMleaderTextFrame), L"mlead_txt_textframe", Integer(m.iTextFrame));
        out.AddWhen(on(bCheckMleaderBackgroundMask), L"mlead_txt_backmask", Integer(m.iBackgroundMask));
        out.AddWhen(on(bCheckMleaderLineSpacingStyle), L"mlead_txt_lnspcstyle", Integer(m.iLineSpacingStyle));
      }
      out.Add(draftKeyins);
      break;
    case FEATURETYPE_HATCH: {
      const auto& hatch = elm.hatch;
      out.AddWhen(on(bCheckHatchType), L"hatch_type", Integer(hatch.iType));
      out.AddWhen(on(bCheckHatchPattern), L"hatch_pattern", TextOf(hatch.cPatternNameA));
      out.AddWhen(on(bCheckHatchAngle), L"hatch_angle", FixedValue(hatch.dAngle));
      out.AddWhen(on(bCheckHatchScale), L"hatch_scale", FixedValue(hatch.dScale));
      out.AddWhen(on(bCheckHatchSpacing), L"hatch_spacing", FixedValue(hatch.dSpacing));
      out.AddWhen(on(bCheckHatchDouble), L"hatch_double", L"1");
      out.Add(L"hatch_draftby", Integer(hatch.iDraftBy));
      out.Add(draftKeyins);
      break;
    }
    case FEATURETYPE_SOLID:
    case FEATURETYPE_ALL:
      out.Add(draftKeyins);
      break;
    default:
      break;
  }
  if (!out.text().IsEmpty()) out.Replace(out.text() + L";");
  return out.text();
}

void Feature::GenerateKeyins(int precision) {
  if (Commands) Keyins = BuildKeyins(precision);
}

void Feature::RegenerateKeyins() { UpdateKeyins(10, false); }

void Feature::MarkKeyinsStored() { storedKeyinsSymbology_ = Fingerprint(Symbology); }

namespace {

// The generated text with the ending of the text it replaces: the semicolons a stored text ends
// with (none, one) are the user's form, which a regeneration keeps; a new text keeps its own.
CString WithEndingOf(const CString& generated, const CString& replaced) {
  if (replaced.IsEmpty() || generated.IsEmpty()) return generated;
  CString body = generated;
  body.TrimRight(L";");
  CString bare = replaced;
  bare.TrimRight(L";");
  return body + replaced.Mid(bare.GetLength());
}

}  // namespace

void Feature::UpdateKeyins(int precision, bool keepUserKeyins) {
  if (storedKeyinsSymbology_ == Fingerprint(Symbology)) return;
  const CString replaced = Keyins;
  MergeKeyins(precision, keepUserKeyins);
  Keyins = WithEndingOf(Keyins, replaced);
}

void Feature::MergeKeyins(int precision, bool keepUserKeyins) {
  if (!keepUserKeyins) {
    GenerateKeyins(precision);
    return;
  }
  if (!Commands) return;
  const std::vector<CString> old = KeyinsOf(*Commands, Keyins);
  std::vector<UserKeyinAnchor> anchors;
  for (std::size_t i = 0; i < old.size(); ++i) {
    CString command, keyword, arguments;
    if (Commands->mapping && Commands->mapping->ParseKeyin(old[i], command, keyword, arguments)) continue;
    UserKeyinAnchor anchor{std::nullopt, old[i], std::nullopt};
    if (i > 0) anchor.before = old[i - 1];
    if (i + 1 < old.size()) anchor.after = old[i + 1];
    anchors.push_back(anchor);
  }
  GenerateKeyins(precision);
  const std::vector<CString> generated = KeyinsOf(*Commands, Keyins);
  // A user keyin that generation wrote again (out of the drafting-command list) keeps that place.
  std::erase_if(anchors, [&generated](const UserKeyinAnchor& anchor) {
    return std::find(generated.begin(), generated.end(), anchor.keyin) != generated.end();
  });
  CString merged;
  std::optional<CString> previous;
  std::size_t next = 0;
  auto anchor = anchors.begin();
  while (next < generated.size() && anchor != anchors.end()) {
    if (anchor->before == previous || (anchor->after && *anchor->after == generated[next])) {
      merged += anchor->keyin + L";";
      previous = anchor->keyin;
      ++anchor;
    } else {
      merged += generated[next] + L";";
      previous = generated[next++];
    }
  }
  for (; next < generated.size(); ++next) merged += generated[next] + L";";
  for (; anchor != anchors.end(); ++anchor) merged += anchor->keyin + L";";
  Keyins = merged;
}

bool Feature::AutocadValueToKeyinValue(const CString& keyword, const CString& value, CString& converted,
                                       CString& unmapped) const {
  auto is = [&keyword](const wchar_t* word) { return IsKeyword(keyword, word); };
  if (!Commands) return false;
  if (is(L"active style")) {
    converted = Commands->LinetypeToLineStyle(value);
  } else if (is(L"active color") || is(L"dimension color")) {
    converted = Commands->ColorIndexToColor(value);
  } else if (is(L"active weight") || is(L"dimension weight")) {
    CString weight = value;
    if (const auto millimetres = nw::parseDouble(std::wstring_view(value.GetString())))
      weight = IntToString(static_cast<int>(std::floor(*millimetres * 100 + 0.5)));
    converted = Commands->LineWeightToWeight(weight);
  } else {
    return false;
  }
  if (converted == L"UNKNOWN") {
    unmapped += keyword + L" " + value + L"\n";
    converted = value;
  }
  return true;
}

bool Feature::MapCommandKeyins(const CString& text) {
  if (!Commands) return false;
  Commands->lineText = text;
  Commands->pendingLines = text;
  CString keyins, unmapped;
  for (CString line = Commands->PopNextLine(); line.GetLength() >= 2; line = Commands->PopNextLine()) {
    CString keyword, captured;
    if (Commands->mapping && Commands->mapping->FindKeyinForCommand(line, keyword, captured)) {
      CString value = captured;
      AutocadValueToKeyinValue(keyword, captured, value, unmapped);
      if (std::iswalpha(static_cast<wint_t>(keyword[keyword.GetLength() - 1]))) keyword += L" ";
      keyins += keyword + value + L";";
    } else {
      keyins += (line[0] == L';' ? line.Mid(1) : line) + L";";
    }
  }
  Commands->pendingLines.Empty();
  if (!unmapped.IsEmpty() && Commands->UserIsAdministrator())
    MessageBoxW(nullptr, CString(L"WARNING: The following values could not be mapped:\n") + unmapped, L"Normwright", MB_OK);
  Keyins = keyins;
  storedKeyinsSymbology_ = 0;  // the text is the user's now, no longer the stored one
  return true;
}
