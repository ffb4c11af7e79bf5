/*
 * Scores how well an element fits a feature, so that candidates can be ranked. Inputs that cannot
 * be compared and elements of another class give 0 at once. The others collect points for the
 * type, for the general properties and then for those of the feature's class. A property counts
 * only when the feature has its check slot switched on, so the score also depends on how much the
 * feature checks.
 */
#include "qvslib/src/ftm/matchscore.h"

#include <cmath>

#include "qvslib/src/ftm/elementclass.h"

namespace {

// Both arrays must have the same length N, so a comparison of name fields of different sizes does
// not compile.
template <std::size_t N>
bool SameNameNoCase(const wchar_t (&a)[N], const wchar_t (&b)[N]) {
  return TextOf(a).CompareNoCase(TextOf(b)) == 0;
}

// +2 for an exact size, +1 within 5 %, else nothing; nothing for a required size of 0 or less.
unsigned SizePoints(double required, double actual) {
  // This test also guards the division below.
  if (required <= 0) return 0;
  // The deviation is relative to the required size. For a required 5.0, an actual 5.0 gives 2
  // points, 5.2 deviates by 0.04 and gives 1, and 5.25 reaches the limit of 0.05 and gives none.
  const double d = std::fabs(required - actual) / required;
  if (d == 0) return 2;
  return d < 0.05 ? 1 : 0;
}

// Gives one point for each multileader property that is checked and equal. Names ignore case,
// while numbers must be exactly equal, with no tolerance as in SizePoints.
unsigned MleaderPoints(const FeatureSymbology& feature, const SymbologyRecord::Element::Mleader& f,
                       const SymbologyRecord::Element::Mleader& e) {
  // The position in this list decides which check slot guards a comparison: entry i belongs to
  // slot bCheckMleaderStyle + i. The entries must therefore keep the order of the slots, and a new
  // one goes in at its slot's place.
  const bool equal[] = {
      TextOf(f.cStyleNameA).CompareNoCase(TextOf(e.cStyleNameA)) == 0,
      f.iLeaderType == e.iLeaderType,
      f.iLeaderColour == e.iLeaderColour,
      TextOf(f.cLeaderLineTypeA).CompareNoCase(TextOf(e.cLeaderLineTypeA)) == 0,
      f.iLeaderLineweight == e.iLeaderLineweight,
      TextOf(f.cArrowNameA).CompareNoCase(TextOf(e.cArrowNameA)) == 0,
      f.dArrowSize == e.dArrowSize,
      f.iHorizLanding == e.iHorizLanding,
      f.dLandingDistance == e.dLandingDistance,
      TextOf(f.cTextStyleNameA).CompareNoCase(TextOf(e.cTextStyleNameA)) == 0,
      f.iTextJustify == e.iTextJustify,
      f.iTextDirection == e.iTextDirection,
      f.dTextHeight == e.dTextHeight,
      f.dTextWidth == e.dTextWidth,
      f.dTextRotation == e.dTextRotation,
      f.dLineSpacingFactor == e.dLineSpacingFactor,
      f.dLineSpacingDist == e.dLineSpacingDist,
      f.iLineSpacingStyle == e.iLineSpacingStyle,
      f.iBackgroundMask == e.iBackgroundMask,
      f.iAttachType == e.iAttachType,
      f.iLeftAttach == e.iLeftAttach,
      f.iRightAttach == e.iRightAttach,
      f.dLandingGap == e.dLandingGap,
      f.iTextFrame == e.iTextFrame,
  };
  unsigned points = 0;
  // The bound comes from the slot constants and not from the array, so a slot added between the
  // first and the last needs an entry above, or equal[i] would be read past its end.
  for (int i = 0; i <= bCheckMleaderTextFrame - bCheckMleaderStyle; ++i)
    points += feature.Check(bCheckMleaderStyle + i) != 0 && equal[i];
  return points;
}

}  // namespace

unsigned ScoreFeatureMatch(const FeatureSymbology* feature, int featureFlags, bool, bool applyScale,
                           double scale, const SymbologyRecord* element) {
  // The null tests come first because the lines below read through both pointers.
  if (!feature || !element || (featureFlags & FEATUREFLAG_TYPE_FOLDER) != 0) return 0;
  // Once the classes agree, the switch below can choose the element's members by the feature's
  // class.
  if (DraftTypeToElementClass(element->elm.iType) != feature->iElementClass) return 0;
  const SymbologyRecord& f = feature->rec;
  const SymbologyRecord& e = *element;
  const auto on = [feature](int slot) { return feature->Check(slot) != 0; };
  // A raw type the feature does not accept costs only this point; the element can still score
  // through its properties.
  unsigned score = feature->AcceptsType(e.elm.iType) ? 1 : 0;
  // Each condition adds 1 when true and 0 when false. With an accepted type, a checked equal
  // colour and a checked but different weight, the score so far is 1 + 1 + 0 = 2.
  score += on(bCheckColour) && f.iColour == e.iColour;
  score += on(bCheckWeight) && f.iWeight == e.iWeight;
  score += on(bCheckStyle) && SameNameNoCase(f.cLineStyleNameA, e.cLineStyleNameA);
  score += on(bCheckLevel) && SameNameNoCase(f.cLevelNameA, e.cLevelNameA);
  switch (feature->iElementClass) {
    case FEATURETYPE_CELL:
      // Unlike the other names, the block name must match in case too. A match here outweighs
      // equal angle or equal type, which give one point each.
      if (on(bCheckCellName) && TextOf(f.elm.cell.cCellNameA) == TextOf(e.elm.cell.cCellNameA)) score += 2;
      score += on(bCheckCellAngle) && f.elm.cell.dCellAngle == e.elm.cell.dCellAngle;
      score += on(bCheckCellType) && f.elm.cell.iCellType == e.elm.cell.iCellType;
      break;
    case FEATURETYPE_LINEAR:
      score += on(bCheckMlineStyle) && SameNameNoCase(f.elm.linear.cMlineStyleNameA, e.elm.linear.cMlineStyleNameA);
      score += on(bCheckMlineJustification) && f.elm.linear.iMlineJustification == e.elm.linear.iMlineJustification;
      score += on(bCheckMlineScale) && f.elm.linear.dMlineScale == e.elm.linear.dMlineScale;
      break;
    case FEATURETYPE_SHAPE:
      score += on(bCheckFillType) && f.elm.shape.iFillType == e.elm.shape.iFillType;
      score += on(bCheckFillColour) && f.elm.shape.iFillColour == e.elm.shape.iFillColour;
      break;
    case FEATURETYPE_TEXT: {
      // Only the feature's sizes are scaled. With a scale of 2, a feature height of 2.5 asks for
      // an element height of 5.0.
      const double factor = applyScale ? scale : 1.0;
      score += on(bCheckTextStyle) && SameNameNoCase(f.elm.text.cTextStyleNameA, e.elm.text.cTextStyleNameA);
      // Height and width are judged separately, so together they can add up to 4 points.
      if (on(bCheckTextHeight)) score += SizePoints(f.elm.text.dFontSizeY * factor, e.elm.text.dFontSizeY);
      if (on(bCheckTextWidth)) score += SizePoints(f.elm.text.dFontSizeX * factor, e.elm.text.dFontSizeX);
      break;
    }
    case FEATURETYPE_DIMENSION: {
      const auto& fx = f.elm.dim.data.extension;
      const auto& ex = e.elm.dim.data.extension;
      score += on(bCheckDimStyle) && SameNameNoCase(f.elm.dim.cDimStyleNameA, e.elm.dim.cDimStyleNameA);
      score += on(bCheckExtColour) && fx.uiColour == ex.uiColour;
      score += on(bCheckExtWeight) && fx.uiWeight == ex.uiWeight;
      score += on(bCheckExtLineStyle) && SameNameNoCase(fx.cLineStyleNameA, ex.cLineStyleNameA);
      break;
    }
    case FEATURETYPE_LEADER:
      // The feature's raw type chooses the group of members to compare; types other than 47 in
      // this class go through MleaderPoints.
      if (f.elm.iType == 47) {
        const auto& fl = f.elm.leader;
        const auto& el = e.elm.leader;
        score += on(bCheckLeaderDimStyle) && SameNameNoCase(fl.cDimStyleNameA, el.cDimStyleNameA);
        score += on(bCheckLeaderArrowSize) && fl.dArrowSize == el.dArrowSize;
        score += on(bCheckLeaderArrowType) && fl.iArrowType == el.iArrowType;
        score += on(bCheckLeaderType) && fl.iType == el.iType;
        score += on(bCheckLeaderLineColour) && fl.ulDimLineColor == el.ulDimLineColor;
        score += on(bCheckLeaderLineweight) && fl.ulDimLineweight == el.ulDimLineweight;
        score += on(bCheckLeaderTextPosition) && el.iTxtPosition != 0;
        score += on(bCheckLeaderTextOffset) && el.dTxtOffset != 0;
      } else {
        score += MleaderPoints(*feature, f.elm.mleader, e.elm.mleader);
      }
      break;
    case FEATURETYPE_HATCH: {
      const auto& eh = e.elm.hatch;
      score += on(bCheckHatchPattern) && SameNameNoCase(f.elm.hatch.cPatternNameA, eh.cPatternNameA);
      score += on(bCheckHatchType) && eh.iType != 0;
      score += on(bCheckHatchAngle) && eh.dAngle != 0;
      score += on(bCheckHatchScale) && eh.dScale != 0;
      score += on(bCheckHatchSpacing) && eh.dSpacing != 0;
      score += on(bCheckHatchDouble) && eh.iDouble != 0;
      break;
    }
    // Other classes keep the points for type and general properties.
    default: break;
  }
  return score;
}
