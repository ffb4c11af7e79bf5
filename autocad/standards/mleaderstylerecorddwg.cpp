// MLeaderStyleRecord's drawing side.
#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/standards/recorddwg.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbdict.h"
#include "qvslib/src/ftm/defaulttextstyle.h"
#include "qvslib/src/ftm/mleaderstylerecord.h"

namespace {

// Only the index of a colour is stored, so a colour is rebuilt from that number alone. The cast
// narrows it to 16 unsigned bits; indexes 0 to 256 pass through unchanged.
AcCmColor indexColor(int index) {
  AcCmColor color;
  color.setColorIndex(static_cast<Adesk::UInt16>(index));
  return color;
}

}  // namespace

// Object ids mean something only inside their own drawing, so the linetype, arrow, text style and
// block are stored by name here, and ToDwg looks those names up again in the target drawing. Plain
// values are copied as they are. A field added here needs its counterpart in ToDwg, or it is lost
// when the standard is applied.
void MLeaderStyleRecord::FromDwg(const AcDbMLeaderStyle& style) {
  std::wstring name;
  // A style whose name cannot be read gets an empty NAME; the other fields are still filled.
  NAME = style.getName(name) == Acad::eOk ? CString(name) : CString();
  DESCRIPTION = CString(style.description());
  BITFLAGS = style.bitFlags();
  CONTENTTYPE = style.contentType();
  DRAWMLEADERORDERTYPE = style.drawMLeaderOrderType();
  DRAWLEADERORDERTYPE = style.drawLeaderOrderType();
  MAXLEADERSEGMENTSPOINTS = style.maxLeaderSegmentsPoints();
  FIRSTSEGMENTANGLECONSTRAINT = style.firstSegmentAngleConstraint();
  SECONDSEGMENTANGLECONSTRAINT = style.secondSegmentAngleConstraint();
  LEADERLINETYPE = style.leaderLineType();
  LEADERLINECOLOR = style.leaderLineColor().colorIndex();
  // A null or unopenable linetype id is stored as ByLayer, so the field always holds a name ToDwg
  // can look up.
  LEADERLINETYPEID = RecordNameOr<AcDbLinetypeTableRecord>(style.leaderLineTypeId(), L"ByLayer");
  LEADERLINEWEIGHT = style.leaderLineWeight();
  ENABLELANDING = style.enableLanding();
  LANDINGGAP = style.landingGap();
  ENABLEDOGLEG = style.enableDogleg();
  DOGLEGLENGTH = style.doglegLength();
  // The arrow helper works on lists: one id goes in, and the first name that comes back is the one
  // kept. An empty list gives an empty name.
  const std::vector<CString> arrows = AcadGfxGetArrowNames({style.arrowSymbolId()}, style.database());
  ARROWSYMBOLID = arrows.empty() ? CString() : arrows.front();
  ARROWSIZE = style.arrowSize();
  TEXTSTYLEID = RecordNameOr<AcDbTextStyleTableRecord>(style.textStyleId(), L"");
  LEFTTEXTATTACHMENTTYPE = style.textLeftAttachmentType();
  RIGHTTEXTATTACHMENTTYPE = style.textRightAttachmentType();
  TOPTEXTATTACHMENTTYPE = style.textTopAttachmentType();
  BOTTOMTEXTATTACHMENTTYPE = style.textBottomAttachmentType();
  TEXTANGLETYPE = style.textAngleType();
  TEXTALIGNMENTTYPE = style.textAlignmentType();
  TEXTALIGNALWAYSLEFT = style.textAlignAlwaysLeft();
  TEXTCOLOR = style.textColor().colorIndex();
  TEXTHEIGHT = style.textHeight();
  ENABLEFRAMETEXT = style.enableFrameText();
  ALIGNSPACE = style.alignSpace();
  // "." marks a style without a block that opens, which keeps it apart from an empty name.
  BLOCKID = RecordNameOr<AcDbBlockTableRecord>(style.blockId(), L".");
  BLOCKCOLOR = style.blockColor().colorIndex();
  ENABLEBLOCKSCALE = style.enableBlockScale();
  BLOCKROTATION = style.blockRotation();
  ENABLEBLOCKROTATION = style.enableBlockRotation();
  BLOCKCONNECTIONTYPE = style.blockConnectionType();
  SCALE = style.scale();
  // Not read from the style: the record always starts with false, and ToDwg does not write the
  // field.
  OVERWRITEPROPCHANGED = false;
  ANNOTATIVE = style.annotative();
  BREAKSIZE = style.breakSize();
  TEXTATTACHMENTDIRECTION = style.textAttachmentDirection();
}

// An explicit `database` wins over the style's own, which matters for a style not yet added to a
// drawing. The names are resolved in whichever drawing is chosen, so it must be the one the style
// will live in, as ids from another drawing would point at the wrong objects. `drawing` can still
// be null, hence the checks below.
void MLeaderStyleRecord::ToDwg(AcDbMLeaderStyle& style, AcDbDatabase* database) const {
  AcDbDatabase* drawing = database ? database : acadgfx::DatabaseOrWorking(style.database());
  style.setName(NAME);
  style.setDescription(DESCRIPTION);
  style.setContentType(CONTENTTYPE);
  style.setDrawMLeaderOrderType(DRAWMLEADERORDERTYPE);
  style.setDrawLeaderOrderType(DRAWLEADERORDERTYPE);
  style.setMaxLeaderSegmentsPoints(MAXLEADERSEGMENTSPOINTS);
  style.setFirstSegmentAngleConstraint(FIRSTSEGMENTANGLECONSTRAINT);
  style.setSecondSegmentAngleConstraint(SECONDSEGMENTANGLECONSTRAINT);
  style.setLeaderLineType(LEADERLINETYPE);
  style.setLeaderLineColor(indexColor(LEADERLINECOLOR));
  // Without a drawing there is nothing to look the name up in, so the linetype id is set to null.
  style.setLeaderLineTypeId(drawing ? AcadGfxGetLinetypeId(LEADERLINETYPEID, drawing) : AcDbObjectId());
  style.setLeaderLineWeight(static_cast<AcDb::LineWeight>(LEADERLINEWEIGHT));
  style.setEnableLanding(ENABLELANDING);
  style.setLandingGap(LANDINGGAP);
  style.setEnableDogleg(ENABLEDOGLEG);
  style.setDoglegLength(DOGLEGLENGTH);
  // Unlike the linetype and text style, the arrow is left as the style already has it when there
  // is no drawing or the look-up returns an empty list.
  if (drawing) {
    const std::vector<AcDbObjectId> arrows = AcadGfxGetArrowIds({ARROWSYMBOLID}, drawing);
    if (!arrows.empty()) style.setArrowSymbolId(arrows.front());
  }
  style.setArrowSize(ARROWSIZE);
  if (drawing) {
    // A style naming none, or one the drawing lacks, uses Standard rather than pointing at none.
    AcDbObjectId textStyle = AcadGfxGetTextStyleId(TEXTSTYLEID, drawing);
    if (textStyle.isNull()) textStyle = AcadGfxGetTextStyleId(kDefaultTextStyle, drawing);
    style.setTextStyleId(textStyle);
  } else {
    style.setTextStyleId(AcDbObjectId());
  }
  style.setTextLeftAttachmentType(LEFTTEXTATTACHMENTTYPE);
  style.setTextRightAttachmentType(RIGHTTEXTATTACHMENTTYPE);
  style.setTextTopAttachmentType(TOPTEXTATTACHMENTTYPE);
  style.setTextBottomAttachmentType(BOTTOMTEXTATTACHMENTTYPE);
  style.setTextAngleType(TEXTANGLETYPE);
  style.setTextAlignmentType(TEXTALIGNMENTTYPE);
  style.setTextAlignAlwaysLeft(TEXTALIGNALWAYSLEFT);
  style.setTextColor(indexColor(TEXTCOLOR));
  style.setTextHeight(TEXTHEIGHT);
  style.setEnableFrameText(ENABLEFRAMETEXT);
  style.setAlignSpace(ALIGNSPACE);
  // A name with no block in the drawing gives a null id, so the style then refers to no block.
  style.setBlockId(BlockIdByName(drawing, BLOCKID));
  style.setBlockColor(indexColor(BLOCKCOLOR));
  style.setEnableBlockScale(ENABLEBLOCKSCALE);
  style.setEnableBlockRotation(ENABLEBLOCKROTATION);
  style.setBlockRotation(BLOCKROTATION);
  style.setBlockConnectionType(BLOCKCONNECTIONTYPE);
  style.setScale(SCALE);
  style.setAnnotative(ANNOTATIVE);
  style.setBreakSize(BREAKSIZE);
  style.setTextAttachmentDirection(TEXTATTACHMENTDIRECTION);
}

// `name` is cleared before anything can fail, so each failing path leaves it null and the caller
// has nothing to free. A null style gives eNullObjectPointer.
Acad::ErrorStatus GetMLeaderStyleName(const AcDbMLeaderStyle* style, wchar_t*& name) {
  name = nullptr;
  if (!style) return Acad::eNullObjectPointer;
  std::wstring text;
  const Acad::ErrorStatus status = style->getName(text);
  // The text is copied to the host's heap because `text` ends with this function.
  if (status == Acad::eOk) name = acutNewString(text.c_str());
  return status;
}
