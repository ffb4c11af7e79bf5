// Writing a feature's keyin text from its symbology, keeping the user's own keyins and the
// written form of the numbers that did not change, and turning host command lines into keyins.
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
#include "qvslib/src/base/leadingnumber.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featurecommands.h"
#include "qvslib/src/ftm/featuredrawingscale.h"
#include "qvslib/src/ftm/keyinwalk.h"

namespace {

// Calls visit(line, mapped, keyword, captured) for each CR LF-separated host command line of the
// text (up to the first one shorter than two characters), with the keyin the mapping gives it.
template <class Visit>
void ForEachCommandLine(IFeatureCommands& commands, const CString& text, Visit visit) {
  commands.lineText = text;
  commands.pendingLines = text;
  for (CString line = commands.PopNextLine(); line.GetLength() >= 2; line = commands.PopNextLine()) {
    CString keyword, captured;
    const bool mapped = commands.mapping && commands.mapping->FindKeyinForCommand(line, keyword, captured);
    visit(line, mapped, keyword, captured);
  }
  commands.pendingLines.Empty();
}

// The keywords of the mapped lines of a host command text.
std::vector<CString> CommandLineKeywords(IFeatureCommands& commands, const CString& text) {
  std::vector<CString> keywords;
  ForEachCommandLine(commands, text, [&](const CString&, bool mapped, const CString& keyword, const CString&) {
    if (mapped) keywords.push_back(keyword);
  });
  return keywords;
}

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

// The values a keyin text states, keyword by keyword (a later keyin of a keyword wins, as in
// reading). A regenerated value that reads back as the stored one keeps the text it was stored
// with, so a save rewrites only the values the user changed: "45" stays "45", 2.123456789 is not
// rounded to six decimals and a colour stored "bylevel" is not written "ByLevel".
class StoredValues {
 public:
  StoredValues(const Feature& feature, IFeatureCommands& commands, const CString& keyins) : feature_(feature) {
    if (!commands.mapping) return;
    KeyinWalk walk(commands, keyins);
    CString keyin;
    while (walk.Next(keyin)) {
      CString command, keyword, arguments;
      if (!commands.mapping->ParseKeyin(keyin, command, keyword, arguments)) continue;
      std::erase_if(values_, [&keyword](const Stored& stored) { return IsKeyword(stored.keyword, keyword); });
      // A number only for an argument that is one number whole ("2 3", two scales, is not the
      // number 2), held as reading takes it, so an unchanged field compares equal to the bit.
      std::optional<double> number;
      if (ParseDouble(arguments, nullptr)) number = LeadingNumber(arguments);
      values_.push_back({keyword, arguments, number});
    }
  }

  // The stored text of the keyword's number when it is `value`, else `written`.
  CString Kept(const wchar_t* keyword, double value, const CString& written) const {
    const Stored* stored = Find(keyword);
    return stored != nullptr && stored->number && *stored->number == value ? stored->text : written;
  }
  // The stored text of the keyword when it reads as `written` does, else `written`.
  CString KeptAlike(const wchar_t* keyword, const CString& written) const {
    const Stored* stored = Find(keyword);
    return stored != nullptr && feature_.ReadsAlike(keyword, stored->text, written) ? stored->text : written;
  }

 private:
  struct Stored {
    CString keyword, text;
    std::optional<double> number;
  };
  const Stored* Find(const wchar_t* keyword) const {
    for (const Stored& stored : values_)
      if (IsKeyword(stored.keyword, keyword)) return &stored;
    return nullptr;
  }
  const Feature& feature_;
  std::vector<Stored> values_;
};

// The text being built: keyins joined by ";".
class KeyinText {
 public:
  KeyinText(const IFeatureCommands* commands, const StoredValues& stored) : commands_(commands), stored_(stored) {}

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
  // The keyword's prefix and the value (the stored text when it reads as the value does).
  void Add(const wchar_t* keyword, const CString& value) {
    Add(KeyinPrefix(commands_, keyword) + stored_.KeptAlike(keyword, value));
  }
  void AddWhen(bool check, const wchar_t* keyword, const CString& value) {
    if (check) Add(keyword, value);
  }
  // A number: the text it is stored with when it still has that value, else `written`.
  void AddNumber(const wchar_t* keyword, double value, const CString& written) {
    Add(KeyinPrefix(commands_, keyword) + stored_.Kept(keyword, value, written));
  }
  void AddNumberWhen(bool check, const wchar_t* keyword, double value, CString (*format)(double)) {
    if (check) AddNumber(keyword, value, format(value));
  }
  void Replace(const CString& text) { text_ = text; }
  const CString& text() const { return text_; }

 private:
  const IFeatureCommands* commands_;
  const StoredValues& stored_;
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
  const StoredValues stored(*this, *Commands, Keyins);
  KeyinText out(Commands, stored);
  out.AddWhen(on(bCheckLevel), L"active level", TextOf(s.rec.cLevelNameA));
  out.AddWhen(on(bCheckColour), L"active color", Colour(s.rec.iColour));
  out.AddWhen(on(bCheckStyle), L"active style", LineStyle(TextOf(s.rec.cLineStyleNameA)));
  out.AddWhen(on(bCheckWeight), L"active weight", Weight(s.rec.iWeight));
  out.AddNumberWhen(on(bCheckLineStyleScale), L"linestyle scale", elm.props.dUDLScale, FixedValue);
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
          out.AddNumber(L"active pattern scale", cell.dCellScaleX, Decimals(cell.dCellScaleX, precision));
        } else {
          out.AddNumber(L"active pattern scalex", cell.dCellScaleX, Compact(cell.dCellScaleX));
          out.AddNumber(L"active pattern scaley", cell.dCellScaleY, Compact(cell.dCellScaleY));
          out.AddNumber(L"active pattern scalez", cell.dCellScaleZ, Compact(cell.dCellScaleZ));
        }
      }
      out.AddNumberWhen(on(bCheckCellAngle), L"active angle", cell.dCellAngle, Compact);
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
        out.AddNumberWhen(on(bCheckMlineScale), L"mlinestyle set lsscale", elm.linear.dMlineScale, FixedValue);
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
        out.AddNumber(L"active txsize", text.dFontSizeY, Compact(text.dFontSizeY));
      } else {
        out.AddNumberWhen(on(bCheckTextWidth), L"active txwidth", text.dFontSizeX, Compact);
        out.AddNumberWhen(on(bCheckTextHeight), L"active txheight", text.dFontSizeY, Compact);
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
      out.AddNumberWhen(on(bCheckDimTextHeight), L"dimension text height", data.text.dHeight, Compact);
      out.AddWhen(on(bCheckExtColour), L"dimension extension color", Colour(static_cast<int>(data.extension.uiColour)));
      out.AddWhen(on(bCheckExtWeight), L"dimension extension weight", Weight(static_cast<int>(data.extension.uiWeight)));
      out.AddNumberWhen(on(bCheckExtOffset), L"dimension extension offset", data.extension.dOffset, Compact);
      out.AddNumberWhen(on(bCheckExtExtension), L"dimension extension extent", data.extension.dExtension, Compact);
      out.AddWhen(on(bCheckDimTextOrientation), L"dimension text location", Integer(data.text.iOrientation));
      out.AddNumberWhen(on(bCheckDimTextMargin), L"dimension text margin", data.text.dMargin, Compact);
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
        out.AddNumberWhen(on(bCheckLeaderArrowSize), L"leader_arrowsize", leader.dArrowSize, FixedValue);
        out.AddWhen(on(bCheckLeaderLineweight), L"leader_lineweight", Weight(static_cast<int>(leader.ulDimLineweight)));
        out.AddWhen(on(bCheckLeaderLineColour), L"leader_linecolor", Colour(static_cast<int>(leader.ulDimLineColor)));
        out.AddNumberWhen(on(bCheckLeaderTextOffset), L"leader_txtoffset", leader.dTxtOffset, FixedValue);
        out.AddWhen(on(bCheckLeaderTextPosition), L"leader_txtpos", Integer(leader.iTxtPosition));
        out.AddNumberWhen(on(bCheckLeaderTextSize), L"leader_txtsize", leader.dTxtSize, FixedValue);
        if (DraftingAppliesDrawingScale()) out.Add(L"dimension scale", FixedValue(CurrentDrawingScale()));
      } else {
        const auto& m = elm.mleader;
        elm.iType = 72;
        s.Check(bMatchType + 47) = 0;
        s.Check(bMatchType + 72) = 1;
        out.AddWhen(on(bCheckMleaderStyle), L"mlead_leadstyle", TextOf(m.cStyleNameA));
        out.AddWhen(on(bCheckMleaderLeaderType), L"mlead_lead_type", Integer(m.iLeaderType));
        out.AddWhen(on(bCheckMleaderArrow), L"mlead_lead_arrow", TextOf(m.cArrowNameA));
        out.AddNumberWhen(on(bCheckMleaderArrowSize), L"mlead_lead_arrowsize", m.dArrowSize, FixedValue);
        out.AddWhen(on(bCheckMleaderLeaderColour), L"mlead_lead_color", Colour(m.iLeaderColour));
        out.AddWhen(on(bCheckMleaderLineweight), L"mlead_lead_lineweight", Weight(m.iLeaderLineweight));
        out.AddNumberWhen(on(bCheckMleaderLandingDistance), L"mlead_lead_lenddist", m.dLandingDistance, FixedValue);
        out.AddWhen(on(bCheckMleaderLineType), L"mlead_lead_linetype", MleaderLinetype(TextOf(m.cLeaderLineTypeA)));
        out.AddWhen(on(bCheckMleaderHorizLanding), L"mlead_lead_horlending", Integer(m.iHorizLanding));
        out.AddWhen(on(bCheckMleaderTextStyle), L"mlead_txt_style", TextOf(m.cTextStyleNameA));
        out.AddWhen(on(bCheckMleaderTextJustify), L"mlead_txt_justify", Integer(m.iTextJustify));
        out.AddWhen(on(bCheckMleaderAttachType), L"mlead_txt_attachtype", Integer(m.iAttachType));
        out.AddWhen(on(bCheckMleaderLeftAttach), L"mlead_txt_leftattachtype", Integer(m.iLeftAttach));
        out.AddWhen(on(bCheckMleaderRightAttach), L"mlead_txt_rightattachtype", Integer(m.iRightAttach));
        out.AddNumberWhen(on(bCheckMleaderTextWidth), L"mlead_txt_width", m.dTextWidth, FixedValue);
        out.AddNumberWhen(on(bCheckMleaderTextHeight), L"mlead_txt_height", m.dTextHeight, FixedValue);
        out.AddNumberWhen(on(bCheckMleaderTextRotation), L"mlead_txt_rotation", m.dTextRotation, FixedValue);
        out.AddNumberWhen(on(bCheckMleaderLineSpacingFactor), L"mlead_txt_lnspcfactor", m.dLineSpacingFactor, FixedValue);
        out.AddNumberWhen(on(bCheckMleaderLineSpacingDist), L"mlead_txt_lnspcdist", m.dLineSpacingDist, FixedValue);
        out.AddNumberWhen(on(bCheckMleaderLandingGap), L"mlead_txt_landgap", m.dLandingGap, FixedValue);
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
      out.AddNumberWhen(on(bCheckHatchAngle), L"hatch_angle", hatch.dAngle, FixedValue);
      out.AddNumberWhen(on(bCheckHatchScale), L"hatch_scale", hatch.dScale, FixedValue);
      out.AddNumberWhen(on(bCheckHatchSpacing), L"hatch_spacing", hatch.dSpacing, FixedValue);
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

void Feature::MarkKeyinsStored() {
  storedKeyinsSymbology_ = Fingerprint(Symbology);
  storedKeyins_ = Keyins;
}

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
  // Back at the symbology the stored text was read for (a value changed and set back): the
  // stored text again, not the one written for the value in between.
  if (storedKeyinsSymbology_ == Fingerprint(Symbology)) {
    Keyins = storedKeyins_;
    return;
  }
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
  CString keyins, unmapped;
  ForEachCommandLine(*Commands, text, [&](const CString& line, bool mapped, CString keyword, const CString& captured) {
    if (mapped) {
      CString value = captured;
      AutocadValueToKeyinValue(keyword, captured, value, unmapped);
      if (std::iswalpha(static_cast<wint_t>(keyword[keyword.GetLength() - 1]))) keyword += L" ";
      keyins += keyword + value + L";";
    } else {
      keyins += (line[0] == L';' ? line.Mid(1) : line) + L";";
    }
  });
  if (!unmapped.IsEmpty() && Commands->UserIsAdministrator())
    MessageBoxW(nullptr, CString(L"WARNING: The following values could not be mapped:\n") + unmapped, L"Normwright", MB_OK);
  Keyins = keyins;
  storedKeyinsSymbology_ = 0;  // the text is the user's now, no longer the stored one
  return true;
}

void Feature::DropSettingsOfRemovedLines(const CString& shownLines, const CString& typedLines) {
  if (!Commands) return;
  const std::vector<CString> typed = CommandLineKeywords(*Commands, typedLines);
  for (const CString& keyword : CommandLineKeywords(*Commands, shownLines)) {
    const bool kept = std::any_of(typed.begin(), typed.end(),
                                  [&keyword](const CString& each) { return each.CompareNoCase(keyword) == 0; });
    if (!kept) ClearKeyinSetting(keyword);
  }
}
