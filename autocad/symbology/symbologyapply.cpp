// Symbology::ApplyToEntity: writing a feature's checked properties to an entity.
#include <cmath>
#include <memory>
#include <vector>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxmlines.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/acadgfxunits.h"
#include "autocad/common/commands.h"
#include "autocad/symbology/arrowheads.h"
#include "autocad/symbology/blockreferenceblock.h"
#include "autocad/symbology/entityannotation.h"
#include "autocad/symbology/fontcodes.h"
#include "autocad/symbology/leaderdimvars.h"
#include "autocad/symbology/libraryblocks.h"
#include "autocad/symbology/scalefactormatch.h"
#include "autocad/symbology/stylelookups.h"
#include "autocad/symbology/symbology.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edprint.h"
#include "platform/ui/msgbox.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

// Carries the checked values of a feature over to one open entity and collects the writes that
// failed as bits in a mask. The feature's element class picks one kind-specific step, then the
// colour, lineweight, linetype and layer step runs for every class. Steps share the entity
// pointer, the mask and the drawing-scale state through one short-lived object. Named styles,
// linetypes and layers are asked for through the commands object before their names are looked up
// or set. The entity is closed when the work ends, even if a multiline was swapped for a new one
// on the way.
constexpr double kPi = 3.14159265358979323846;

bool Failed(Acad::ErrorStatus status) { return status != Acad::eOk; }

std::string RealText(double value) { return nw::formatDoubleShortest(value); }

// Sets `bit` in mask when the write failed.
void Note(int& mask, Acad::ErrorStatus status, int bit) {
  if (Failed(status)) mask |= bit;
}

// Lives for one ApplyToEntity call. It keeps references to the feature and to the caller's entity
// pointer, so both must outlive it. The kind-specific methods cast the entity themselves and
// return when it is of another kind; a text feature applied to a line therefore changes no text
// values and goes straight on to Common.
class Applier {
 public:
  // A null state falls back to the process-wide drawing scale and a null database to the working
  // one. The state is copied, so a later change to the caller's state does not reach a run in
  // progress.
  Applier(const FeatureSymbology& feature, AcDbEntity*& entity, double scale, ICommands* commands,
          const DrawingScaleFacts* state, AcDbDatabase* database)
      : feature_(feature),
        F(feature.rec),
        entity_(entity),
        scale_(scale),
        commands_(commands),
        state_(state ? *state : ProcessDrawingScale()),
        database_(database ? database : acdbHostApplicationServices()->workingDatabase()) {}

  void Block();
  void Linear();
  void Text();
  void Dimension();
  void Leader();
  void Hatch();
  void Common();
  int mask() const { return mask_; }

 private:
  // Any non-zero value of the slot counts as on. Hatch reads one slot directly, because there the
  // sign of the value matters too.
  bool On(int slot) const { return feature_.Check(slot) != 0; }
  void Mline(AcDbMline& mline);
  void MLeader(AcDbMLeader& mleader);
  void MLeaderText(AcDbMLeader& mleader);
  void SingleLeader(AcDbLeader& leader);
  void LibraryBlock(AcDbBlockReference& reference, CString& name);
  bool SetTextStyleByName(const CString& styleName);
  void SingleLineTextFont(AcDbText& text);
  bool Annotation();
  void EnsureTextStyle(const CString& name) {
    if (commands_) commands_->EnsureTextStyle(name);
  }
  bool SetDimensionStyle(AcDbDimension& dimension, const CString& name);
  bool SetLeaderDimStyle(AcDbLeader& leader, const CString& name);

  const FeatureSymbology& feature_;
  // Short alias for the record inside feature_, not a copy.
  const SymbologyRecord& F;
  // A reference to the caller's own pointer: when Mline assigns a replacement here, the caller,
  // the later Common step and the final close all see the new entity.
  AcDbEntity*& entity_;
  double scale_;
  ICommands* commands_;
  DrawingScaleFacts state_;
  AcDbDatabase* database_;
  // Bits are only ever added. Block relies on the mask starting at 0 to tell whether its library
  // step failed.
  int mask_ = 0;
};

// Gives the reference the feature's block, and hands the chosen name back through `name` so that
// Block can look up that block's unit scale. There are two paths: a reference showing another
// block is switched over, while one already showing the right block is touched only when its
// definition is checked and differs from the library's.
void Applier::LibraryBlock(AcDbBlockReference& reference, CString& name) {
  const auto& environment = GetSymbologyEnvironment();
  const CString library = TextOf(F.elm.cell.cCellLibNameA);
  name = TextOf(F.elm.cell.cCellNameA);
  // Without a checked, non-empty block name the feature names only a library, so the block is
  // picked from it. An empty answer means nothing was chosen; the reference then keeps its block,
  // and the bit set here also stops the scaling in Block.
  if (!On(bCheckCellName) || name.IsEmpty()) {
    name = PickLibraryBlockOf(library);
    if (name.IsEmpty()) {
      mask_ |= kApplyNoBlockChosen;
      return;
    }
  }
  const bool checkDefinition = feature_.Check(iCheckCellDefinition) != 0;
  // Checking the definition asks for the library's own: one the library could not be compared
  // with is no fix.
  const auto copyFromLibrary = [&] {
    const FeatureBlockDefinition copied = CopyFeatureBlock(library, name);
    return copied == FeatureBlockDefinition::kLibrarys ||
           (!checkDefinition && copied == FeatureBlockDefinition::kUncompared);
  };
  if (AcadGfxGetBlockName(&reference).CompareNoCase(name) != 0) {
    // A block already in the drawing is used as it stands unless the definition is checked. A
    // block the drawing lacks is copied either way, since the reference could not be switched to
    // it otherwise.
    if ((!AcadGfxBlockExists(database_, name) || checkDefinition) && !copyFromLibrary()) {
      mask_ |= kApplyBlockCopyFailed;
      return;
    }
    if (SetBlockReferenceBlock(&reference, name) != 1) mask_ |= kApplyBlockReferenceFailed;
    return;
  }
  // Without a comparison hook the definition counts as equal, so it is left alone.
  const bool equal = !environment.blockEqualsLibrary || environment.blockEqualsLibrary(name, library);
  if (!checkDefinition || equal) return;
  // The list is taken before the copy replaces the definition. References to a dynamic block may
  // point to anonymous block records of their own, so they are found by the block's name; those of
  // a plain block are found through the record they share.
  const std::vector<AcDbObjectId> others = reference.nwIsDynamicBlock()
                                               ? AcadGfxGetDynamicBlockReferenceIds(database_, name)
                                               : AcadGfxGetBlockReferenceIds(reference.blockTableRecord());
  if (!copyFromLibrary()) {
    mask_ |= kApplyBlockCopyFailed;
    return;
  }
  if (environment.forgetLibraryBlock) environment.forgetLibraryBlock(name);
  if (SetBlockReferenceBlock(&reference, name) != 1) {
    mask_ |= kApplyBlockReferenceFailed;
    return;
  }
  // The other references take the replaced definition too; their scale is theirs (the user did
  // not change them).
  for (AcDbObjectId id : others) {
    // This reference has already been given the block above. Others that cannot be opened for
    // write are passed over without setting a bit.
    if (id == reference.objectId()) continue;
    acadgfx::Opened<AcDbBlockReference> other;
    if (other.open(id, AcDb::kForWrite) != Acad::eOk) continue;
    SetBlockReferenceBlock(other.get(), name);
  }
}

void Applier::Block() {
  auto* reference = AcDbBlockReference::cast(entity_);
  if (!reference) return;
  CString name;
  if (On(bAttachLibrary)) LibraryBlock(*reference, name);
  // Block runs first, so a non-zero mask here can only come from LibraryBlock. Scaling is then
  // skipped, because the reference may not show the block the scale is meant for.
  if (mask_ == 0 && On(bCheckCellScale)) {
    // The name stays empty when no library is attached, and the feature's scale is then used
    // without a unit factor.
    const double unit = name.IsEmpty() ? 1.0 : AcadGfxGetBlockUnitScale(database_, name);
    const AcGeScale3d current = reference->scaleFactors();
    // A mirrored reference stays mirrored.
    const auto axis = [&](double expected, double now) { return (now < 0 ? -1.0 : 1.0) * unit * expected; };
    const AcGeScale3d wanted(axis(F.elm.cell.dCellScaleX, current.sx), axis(F.elm.cell.dCellScaleY, current.sy),
                             axis(F.elm.cell.dCellScaleZ, current.sz));
    Note(mask_, reference->setScaleFactors(wanted), kApplyBlockScaleFailed);
  }
  // The feature holds degrees and the entity takes radians: 90 becomes about 1.5708. Unlike the
  // scale, the angle is written even if the library step failed.
  if (On(bCheckCellAngle)) Note(mask_, reference->setRotation(F.elm.cell.dCellAngle * kPi / 180.0), kApplyBlockRotationFailed);
  // Must come last, since where the attributes belong depends on the block, scale and rotation set
  // above.
  AcadGfxRealignAttributes(reference);
}

void Applier::Linear() {
  const auto& props = F.elm.props;
  double linetypeScale = scale_;
  // A zero flag multiplies the feature's linetype scale by the drawing scale; any other value uses
  // it as it is. With dUDLScale 0.5 and a scale of 50 the result is 25 or 0.5. When the check is
  // off the drawing scale alone is written, so a linear entity gets a linetype scale in every
  // case.
  if (On(bCheckLineStyleScale)) linetypeScale = props.iApplyDrawingScaleToUDL == 0 ? props.dUDLScale * scale_ : props.dUDLScale;
  Note(mask_, entity_->setLinetypeScale(linetypeScale), kApplyLinetypeScaleFailed);
  if (auto* mline = AcDbMline::cast(entity_)) Mline(*mline);
}

void Applier::Mline(AcDbMline& mline) {
  const auto& f = F.elm.linear;
  if (On(bCheckMlineJustification)) Note(mask_, mline.setJustification(f.iMlineJustification), kApplyMlineFailed);
  if (On(bCheckMlineScale)) Note(mask_, mline.setScale(f.dMlineScale), kApplyMlineFailed);
  // The names are compared without regard to case, and a multiline that already has the style is
  // not drawn anew.
  if (On(bCheckMlineStyle) && GetMlineStyleName(&mline, mline.style()).CompareNoCase(TextOf(f.cMlineStyleNameA)) != 0) {
    const AcDbObjectId styleId = GetMlineStyleId(TextOf(f.cMlineStyleNameA), database_);
    AcDbMline* replacement = styleId.isNull() ? nullptr : AcadGfxRecreateMlineWithStyle(&mline, styleId);
    // From here on entity_ is the new multiline. The `mline` reference still names the old one and
    // must not be used after this.
    if (replacement) entity_ = replacement;
    else mask_ |= kApplyMlineFailed;
  }
}

// Sets an existing text style on a text, multiline text or multileader, whichever entity_ is.
// False means the style is missing or cannot be opened, the multileader refused it, or the entity
// is of another kind. The style is not created here, so callers run EnsureTextStyle first.
bool Applier::SetTextStyleByName(const CString& styleName) {
  acadgfx::DocumentLock lock(database_);
  const AcDbObjectId styleId = AcadGfxGetTextStyleId(styleName, database_);
  acadgfx::Opened<AcDbTextStyleTableRecord> style;
  if (styleName.IsEmpty() || styleId.isNull() || style.open(styleId, AcDb::kForRead) != Acad::eOk) {
    CString message;
    message.Format(L"Could not set the textstyle to %s.  \r\n\r\nThat textstyle is not currently defined in the drawing.\r\n",
                   styleName);
    // Unattended runs must not wait on a box: the message goes to the command line.
    if (IsUnattendedSymbologyRun()) acutPrintf(L"\n%s", message);
    else MessageBoxW(nullptr, message, L"Normwright", MB_OK);
    return false;
  }
  if (auto* text = AcDbText::cast(entity_)) {
    text->setTextStyle(styleId);
    // A style with text size 0 leaves the height to each text, so the text keeps its own. A fixed
    // size is copied to the text along with the width factor, because the text stores these values
    // itself.
    if (style->textSize() != 0) {
      text->setWidthFactor(style->xScale());
      text->setHeight(style->textSize());
    }
  } else if (auto* mtext = AcDbMText::cast(entity_)) {
    mtext->setTextStyle(styleId);
    if (style->textSize() != 0) mtext->setTextHeight(style->textSize());
  } else if (auto* mleader = AcDbMLeader::cast(entity_)) {
    return mleader->setTextStyleId(styleId) == Acad::eOk;
  } else {
    return false;
  }
  return true;
}

// A single-line text takes its font from its style, which other texts share: the text gets a
// style of its own with the font (FontStyleName, made from its style when missing) instead of the
// shared style being changed.
void Applier::SingleLineTextFont(AcDbText& text) {
  const CString font = TextOf(F.elm.text.cFontNameA);
  acadgfx::Opened<AcDbTextStyleTableRecord> current;
  // An empty font name asks for nothing, and without the current style there is nothing to copy
  // from.
  if (font.IsEmpty() || current.open(text.textStyle(), AcDb::kForRead) != Acad::eOk) return;
  // The style's font as reading a text gives it.
  Symbology styleFont;
  styleFont.ReadTextStyle(text.textStyle(), false);
  if (TextOf(styleFont.record.elm.text.cFontNameA).CompareNoCase(font) == 0) return;
  const CString styleName = FontStyleName(CString(current->name().c_str()), font);
  AcDbObjectId styleId = AcadGfxGetTextStyleId(styleName, database_);
  if (styleId.isNull()) {
    acadgfx::Opened<AcDbTextStyleTable> table;
    if (database_->getTextStyleTable(table.out(), AcDb::kForWrite) != Acad::eOk) return;
    // The new style repeats the current one's files, size and width factor, so that only the font
    // set further down makes the text look different.
    auto* style = new AcDbTextStyleTableRecord();
    style->setName(styleName);
    style->setFileName(current->fileName().c_str());
    style->setBigFontFileName(current->bigFontFileName().c_str());
    style->setTextSize(current->textSize());
    style->setXScale(current->xScale());
    // Until the table accepts the record it belongs to this code and must be deleted. Afterwards
    // the database owns it and it may only be closed.
    if (table->add(styleId, style) != Acad::eOk) {
      delete style;
      return;
    }
    style->close();
  }
  // Lets go of the source style before any font is written, since a style still open for read here
  // could not be opened for write elsewhere.
  current.reset();
  // The font is set on a style that already existed under this name too. The text moves to the
  // style only when that succeeded, so a failure leaves its look unchanged.
  if (AcadGfxSetTextStyleFont(styleId, font)) text.setTextStyle(styleId);
}

bool Applier::Annotation() {
  // The allowed scales come from the state's text as a list of numbers. Text stops when this step
  // returns false, while Dimension carries on regardless.
  std::vector<double> scales = ParseNumberList(state_.scaleText);
  return AcadGfxSetAnnotativeScales(entity_, database_, state_.followAnnotationScale, scales);
}

void Applier::Text() {
  auto* text = AcDbText::cast(entity_);
  auto* mtext = AcDbMText::cast(entity_);
  if (!text && !mtext) return;
  const auto& f = F.elm.text;
  // The style goes first because a style of fixed size also writes height and, for single-line
  // text, width factor. The checks below then replace those with the feature's values.
  if (On(bCheckTextStyle)) {
    EnsureTextStyle(TextOf(f.cTextStyleNameA));
    SetTextStyleByName(TextOf(f.cTextStyleNameA));
  }
  if (On(bCheckLineSpacing) && mtext) {
    // The spacing factor depends on the text height. An unchecked height counts as 1.0, and the
    // drawing scale is divided out unless the feature opts out of it: a height of 250 at scale 100
    // is passed on as 2.5. A scale of 0 is not divided by.
    double height = On(bCheckTextHeight) ? f.dFontSizeY : 1.0;
    if (f.iNoDrawingScale == 0 && scale_ != 0) height /= scale_;
    Note(mask_, mtext->setLineSpacingFactor(LineSpaceToSpacingFactor(f.dLineSpacing, height)),
         kApplyMTextLineSpacingFailed);
  }
  if (On(bCheckTextWidth) || On(bCheckTextHeight)) {
    if (text) {
      if (On(bCheckTextHeight) && f.dFontSizeY != 0) Note(mask_, text->setHeight(f.dFontSizeY), kApplyTextHeightFailed);
      if (On(bCheckTextWidth)) {
        // The width factor is the ratio of the two sizes: 2.0 over 2.5 gives 0.8. A size that is
        // practically zero counts as 1.0, which also keeps the division defined.
        const double x = std::fabs(f.dFontSizeX) > 1e-15 ? f.dFontSizeX : 1.0;
        const double y = std::fabs(f.dFontSizeY) > 1e-15 ? f.dFontSizeY : 1.0;
        Note(mask_, text->setWidthFactor(x / y), kApplyTextWidthFailed);
      }
    } else if (f.dFontSizeY != 0) {
      Note(mask_, mtext->setTextHeight(f.dFontSizeY), kApplyMTextHeightFailed);
    }
  }
  if (On(bCheckFont)) {
    const CString font = TextOf(f.cFontNameA);
    if (text) {
      SingleLineTextFont(*text);
    } else {
      const CString contents = mtext->contents().c_str();
      // The contents are rewritten only when they carry font codes of their own or the style has a
      // different font file. Otherwise the style already gives the right font and the contents
      // stay as they are.
      if (HasFontCodes(contents) || AcadGfxGetTextStyleFontFile(mtext->textStyle()).CompareNoCase(font) != 0)
        mtext->setContents(WithFontCodes(contents, font));
    }
  }
  // A feature that opts out of the drawing scale leaves the annotative state alone and goes on.
  // For the others a failed annotation step ends the method with the height written above.
  if (f.iNoDrawingScale == 0 && !Annotation()) return;
  bool annotative = false;
  if (AcadGfxIsAnnotative(entity_, annotative) == 0 && annotative && f.dFontSizeY != 0 && scale_ > 0) {
    // An annotative text gets its height written again. A feature that opts out of the drawing
    // scale has the annotation factor multiplied in: 2.5 with a factor of 50 gives 125. Otherwise
    // the feature's height is used directly.
    const double height = f.iNoDrawingScale == 0 ? f.dFontSizeY : AcadGfxGetAnnotationScaleFactor() * f.dFontSizeY;
    if (text) text->setHeight(height);
    else mtext->setTextHeight(height);
  }
}

// The child style suffix by the dimension's class: "$0" aligned, rotated and arc, "$2" angular,
// "$3" diametric, "$4" radial, "$6" ordinate.
const wchar_t* ChildStyleSuffix(const AcDbEntity* entity) {
  if (AcDbAlignedDimension::cast(entity) || AcDbRotatedDimension::cast(entity) || AcDbArcDimension::cast(entity))
    return L"$0";
  if (AcDb2LineAngularDimension::cast(entity) || AcDb3PointAngularDimension::cast(entity)) return L"$2";
  if (AcDbDiametricDimension::cast(entity)) return L"$3";
  if (AcDbRadialDimension::cast(entity) || AcDbRadialDimensionLarge::cast(entity)) return L"$4";
  if (AcDbOrdinateDimension::cast(entity)) return L"$6";
  return L"";
}

// A null database or a table that cannot be opened gives the null id, which both callers treat as
// a missing style.
AcDbObjectId DimStyleId(AcDbDatabase* database, const CString& name) {
  acadgfx::Opened<AcDbDimStyleTable> table;
  AcDbObjectId id;
  if (!database || database->getDimStyleTable(table.out(), AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name, id);
  return id;
}

bool Applier::SetDimensionStyle(AcDbDimension& dimension, const CString& name) {
  // The child style for this kind of dimension wins over its parent. For an aligned dimension and
  // the name "ISO-25", "ISO-25$0" is looked up first and "ISO-25" only when that is missing.
  AcDbObjectId id = DimStyleId(database_, name + ChildStyleSuffix(&dimension));
  if (id.isNull()) id = DimStyleId(database_, name);
  return !id.isNull() && dimension.setDimensionStyle(id) == Acad::eOk;
}

// A leader has no child style of its own kind: the named style itself.
bool Applier::SetLeaderDimStyle(AcDbLeader& leader, const CString& name) {
  const AcDbObjectId id = DimStyleId(database_, name);
  return !id.isNull() && leader.setDimensionStyle(id) == Acad::eOk;
}

// The text of the first multiline text in the dimension's block.
CString DimensionBlockText(const AcDbDimension& dimension) {
  acadgfx::Opened<AcDbBlockTableRecord> block;
  if (dimension.dimensionBlockId().isNull() || block.open(dimension.dimensionBlockId(), AcDb::kForRead) != Acad::eOk)
    return {};
  for (AcDbObjectId id : block->nwEntityIds()) {
    acadgfx::Opened<AcDbMText> mtext;
    if (mtext.open(id, AcDb::kForRead) == Acad::eOk) return mtext->text().c_str();
  }
  return {};
}

void Applier::Dimension() {
  auto* dimension = AcDbDimension::cast(entity_);
  if (!dimension) return;
  const auto& f = F.elm.dim;
  if (On(bCheckDimStyle)) {
    CString current;
    if (!GetSymbolRecordName(dimension->dimensionStyle(), current)) {
      mask_ |= kApplyDimStyleFailed;
    } else if (DimStyleBaseName(current).CompareNoCase(TextOf(f.cDimStyleNameA)) != 0) {
      if (commands_) commands_->EnsureDimStyle(TextOf(f.cDimStyleNameA));
      if (!SetDimensionStyle(*dimension, TextOf(f.cDimStyleNameA))) mask_ |= kApplyDimStyleFailed;
    }
  }
  const auto& text = f.data.text;
  const auto& extension = f.data.extension;
  // This and the writes below change single variables on this dimension only. They lie over the
  // style chosen above, which other dimensions may share.
  if (On(bCheckDimTextHeight)) Note(mask_, dimension->setDimtxt(text.dHeight), kApplyDimTextHeightFailed);
  if (On(bCheckDimTextColour))
    Note(mask_, dimension->nwSetOverride(L"DIMCLRT", std::to_string(text.uiColour)), kApplyDimTextColourFailed);
  if (On(bCheckDimTextMargin)) Note(mask_, dimension->nwSetOverride(L"DIMGAP", RealText(text.dMargin)), kApplyDimTextGapFailed);
  if (On(bCheckDimTextOrientation))
    Note(mask_, dimension->nwSetOverride(L"DIMTAD", std::to_string(text.iOrientation)), kApplyDimTextPlacementFailed);
  if (On(bCheckExtOffset)) Note(mask_, dimension->nwSetOverride(L"DIMEXO", RealText(extension.dOffset)), kApplyDimExtOffsetFailed);
  if (On(bCheckExtExtension))
    Note(mask_, dimension->nwSetOverride(L"DIMEXE", RealText(extension.dExtension)), kApplyDimExtExtentFailed);
  if (On(bCheckExtColour))
    Note(mask_, dimension->nwSetOverride(L"DIMCLRE", std::to_string(extension.uiColour)), kApplyDimExtColourFailed);
  if (On(bCheckExtWeight))
    Note(mask_, dimension->nwSetOverride(L"DIMLWE", std::to_string(static_cast<int>(extension.uiWeight))),
         kApplyDimExtWeightFailed);
  if (On(bCheckDimFont)) {
    CString contents = dimension->dimensionText().c_str();
    // An empty dimension text stands for the measured value and gives the font codes nothing to
    // wrap. The text shown in the dimension's block is used in its place.
    if (contents.IsEmpty()) contents = DimensionBlockText(*dimension);
    dimension->setDimensionText(WithFontCodes(contents, TextOf(text.cFontNameA)));
  }
  if (ProcessDrawingScale().enabled) dimension->setDimscale(f.iNoDrawingScale ? 1.0 : scale_);
  Annotation();
}

void Applier::SingleLeader(AcDbLeader& leader) {
  const auto& f = F.elm.leader;
  if (On(bCheckLeaderDimStyle)) {
    CString current;
    if (!GetSymbolRecordName(leader.dimensionStyle(), current)) {
      mask_ |= kApplyDimStyleFailed;
    } else if (DimStyleBaseName(current).CompareNoCase(TextOf(f.cDimStyleNameA)) != 0) {
      if (commands_) commands_->EnsureDimStyle(TextOf(f.cDimStyleNameA));
      if (!SetLeaderDimStyle(leader, TextOf(f.cDimStyleNameA))) mask_ |= kApplyDimStyleFailed;
    }
  }
  if (On(bCheckLeaderType) && f.iType >= 0 && f.iType <= 3) {
    // The type is two flags in one number: bit 0 is splined, bit 1 has an arrowhead. So 2 is a
    // straight leader with an arrowhead and 1 a splined one without. Values outside 0 to 3 are
    // ignored.
    const bool splined = (f.iType & 1) != 0, arrow = (f.iType & 2) != 0;
    Note(mask_, splined ? leader.setToSplineLeader() : leader.setToStraightLeader(), kApplyLeaderFailed);
    Note(mask_, arrow ? leader.enableArrowHead() : leader.disableArrowHead(), kApplyLeaderFailed);
  }
  if (On(bCheckLeaderArrowType)) {
    const CString arrow = ArrowBlockName(f.iArrowType);
    // The override takes the arrow block's handle as text. "0" stays when the arrow type has no
    // block name, and an empty string marks a named block that the drawing could not supply, which
    // sets the failure bit below.
    std::string handle = "0";
    if (!arrow.IsEmpty()) {
      const std::vector<AcDbObjectId> ids = AcadGfxGetArrowIds({arrow}, database_);
      if (ids.empty() || ids.front().isNull()) handle.clear();
      else {
        const std::wstring text = ids.front().handle().text();
        // Handle text consists of hexadecimal digits, so narrowing it character by character loses
        // nothing.
        handle.assign(text.begin(), text.end());
      }
    }
    if (handle.empty()) mask_ |= kApplyLeaderFailed;
    else Note(mask_, SetLeaderDimOverride(&leader, L"DIMLDRBLK", handle), kApplyLeaderFailed);
  }
  if (On(bCheckLeaderArrowSize)) Note(mask_, SetLeaderDimOverride(&leader, L"DIMASZ", RealText(f.dArrowSize)), kApplyLeaderFailed);
  if (On(bCheckLeaderLineweight))
    Note(mask_, SetLeaderDimOverride(&leader, L"DIMLWD", std::to_string(static_cast<int>(f.ulDimLineweight))),
         kApplyLeaderFailed);
  if (On(bCheckLeaderLineColour))
    Note(mask_, SetLeaderDimOverride(&leader, L"DIMCLRD", std::to_string(f.ulDimLineColor)), kApplyLeaderFailed);
  if (On(bCheckLeaderTextOffset)) Note(mask_, SetLeaderDimOverride(&leader, L"DIMGAP", RealText(f.dTxtOffset)), kApplyLeaderFailed);
  if (On(bCheckLeaderTextPosition))
    Note(mask_, SetLeaderDimOverride(&leader, L"DIMTAD", std::to_string(f.iTxtPosition)), kApplyLeaderFailed);
  // The text of a leader is a separate entity. A leader without one, or whose annotation is not
  // multiline text, has no size to set here.
  if (On(bCheckLeaderTextSize) && !leader.annotationObjId().isNull()) {
    acadgfx::Opened<AcDbMText> annotation;
    if (annotation.open(leader.annotationObjId(), AcDb::kForWrite) == Acad::eOk)
      Note(mask_, annotation->setTextHeight(ProcessDrawingScale().currentScale * f.dTxtSize), kApplyLeaderFailed);
  }
  if (state_.enabled) Note(mask_, SetLeaderDimOverride(&leader, L"DIMSCALE", RealText(scale_)), kApplyLeaderFailed);
}

// Writes that fail, and named styles, linetypes and arrowheads that the drawing does not have,
// set kApplyMLeaderFailed: the multileader then does not carry the feature's symbology.
void Applier::MLeader(AcDbMLeader& mleader) {
  const auto& f = F.elm.mleader;
  const auto note = [&](Acad::ErrorStatus status) { Note(mask_, status, kApplyMLeaderFailed); };
  // Sizes below are written while the overall scale is 1, and the drawing scale is put on as the
  // very last step. With the drawing scale disabled the multileader stays at 1.
  note(mleader.setScale(1));
  if (On(bCheckMleaderStyle)) {
    const CString name = TextOf(f.cStyleNameA);
    if (commands_) commands_->EnsureMLeaderStyle(name);
    const AcDbObjectId styleId = FindMLeaderStyleId(database_, name);
    if (styleId.isNull()) mask_ |= kApplyMLeaderFailed;
    else note(mleader.setMLeaderStyle(styleId));
  }
  if (On(bCheckMleaderLeaderType)) note(mleader.setLeaderLineType(f.iLeaderType));
  if (On(bCheckMleaderLeaderColour)) {
    AcCmColor colour;
    note(colour.setColorIndex(static_cast<Adesk::UInt16>(f.iLeaderColour)));
    note(mleader.setLeaderLineColor(colour));
  }
  // An empty name (a multileader that names no linetype of its own) leaves the linetype alone.
  if (On(bCheckMleaderLineType) && f.cLeaderLineTypeA[0] != 0) {
    const AcDbObjectId linetypeId = AcadGfxGetLinetypeId(TextOf(f.cLeaderLineTypeA), database_);
    if (linetypeId.isNull()) mask_ |= kApplyMLeaderFailed;
    else note(mleader.setLeaderLineTypeId(linetypeId));
  }
  if (On(bCheckMleaderLineweight)) note(mleader.setLeaderLineWeight(static_cast<AcDb::LineWeight>(f.iLeaderLineweight)));
  if (On(bCheckMleaderArrow)) {
    // A user block the drawing lacks comes from the standard's memorised drawings.
    if (commands_) commands_->EnsureArrowhead(TextOf(f.cArrowNameA));
    const std::vector<AcDbObjectId> arrows = AcadGfxGetArrowIds({TextOf(f.cArrowNameA)}, database_);
    if (arrows.empty()) mask_ |= kApplyMLeaderFailed;
    else note(mleader.setArrowSymbolId(arrows.front()));
  }
  if (On(bCheckMleaderArrowSize)) note(mleader.setArrowSize(f.dArrowSize));
  // The stored value is inverted: 0 means the landing is on. The background mask and the text
  // frame in MLeaderText are stored the same way.
  if (On(bCheckMleaderHorizLanding)) note(mleader.setEnableDogleg(f.iHorizLanding == 0));
  if (On(bCheckMleaderLandingDistance)) note(mleader.setDoglegLength(0, f.dLandingDistance));
  MLeaderText(mleader);
  if (state_.enabled) note(mleader.setScale(scale_));
}

// The multiline text content's values, then the multileader's own text values.
void Applier::MLeaderText(AcDbMLeader& mleader) {
  // mtext() hands out a copy that the caller must free. Changes to it reach the multileader only
  // through setMText below. A multileader whose content is not text gives null, and none of its
  // text values are written.
  const std::unique_ptr<AcDbMText> text(mleader.mtext());
  if (!text) return;
  const auto& f = F.elm.mleader;
  const auto note = [&](Acad::ErrorStatus status) { Note(mask_, status, kApplyMLeaderFailed); };
  if (On(bCheckMleaderTextRotation)) note(text->setRotation(f.dTextRotation * 0.017453292519943295));
  if (On(bCheckMleaderTextWidth)) note(text->setWidth(f.dTextWidth));
  if (On(bCheckMleaderLineSpacingFactor)) note(text->setLineSpacingFactor(f.dLineSpacingFactor));
  if (On(bCheckMleaderLineSpacingStyle)) note(text->setLineSpacingStyle(f.iLineSpacingStyle));
  if (On(bCheckMleaderBackgroundMask)) note(text->setBackgroundFill(f.iBackgroundMask == 0));
  if (On(bCheckMleaderTextDirection)) {
    // 1 is top to bottom and 2 follows the style; every other value is taken as left to right.
    const AcDbMText::FlowDirection direction = f.iTextDirection == 1   ? AcDbMText::kTtoB
                                               : f.iTextDirection == 2 ? AcDbMText::kByStyle
                                                                       : AcDbMText::kLtoR;
    note(text->setFlowDirection(direction));
  }
  // Puts the edited copy back before the multileader's own text values are written, so that the
  // old style or height in the copy cannot overwrite them.
  note(mleader.setMText(text.get()));
  if (On(bCheckMleaderTextStyle)) {
    EnsureTextStyle(TextOf(f.cTextStyleNameA));
    // Works on entity_, which is this same multileader, so its last branch sets the style.
    if (!SetTextStyleByName(TextOf(f.cTextStyleNameA))) mask_ |= kApplyMLeaderFailed;
  }
  if (On(bCheckMleaderTextHeight)) note(mleader.setTextHeight(f.dTextHeight));
  if (On(bCheckMleaderAttachType)) note(mleader.setTextAttachmentDirection(f.iAttachType));
  // With a non-zero attachment direction the leaders meet the text from above and below, so the
  // left value is used for the top side and the right value for the bottom side.
  const bool vertical = f.iAttachType != 0;
  if (On(bCheckMleaderLeftAttach))
    note(mleader.setTextAttachmentType(f.iLeftAttach, vertical ? AcDbMLeader::kTopLeader : AcDbMLeader::kLeftLeader));
  if (On(bCheckMleaderRightAttach))
    note(mleader.setTextAttachmentType(f.iRightAttach, vertical ? AcDbMLeader::kBottomLeader : AcDbMLeader::kRightLeader));
  if (On(bCheckMleaderTextJustify)) note(mleader.setTextAlignmentType(f.iTextJustify));
  if (On(bCheckMleaderTextFrame)) note(mleader.setEnableFrameText(f.iTextFrame == 0));
  if (On(bCheckMleaderLandingGap)) note(mleader.setLandingGap(f.dLandingGap));
}

void Applier::Leader() {
  if (auto* leader = AcDbLeader::cast(entity_)) SingleLeader(*leader);
  else if (auto* mleader = AcDbMLeader::cast(entity_)) MLeader(*mleader);
}

void Applier::Hatch() {
  auto* hatch = AcDbHatch::cast(entity_);
  if (!hatch) return;
  const auto& f = F.elm.hatch;
  // The slot's value is itself the wanted state: above 0 asks for a double hatch, and 0 or below
  // for a single one.
  const bool wantDouble = feature_.Check(bCheckHatchDouble) > 0;
  const auto note = [&](Acad::ErrorStatus status) { Note(mask_, status, kApplyHatchFailed); };
  if (On(bCheckHatchType) && f.iType == 0) note(hatch->setPattern(AcDbHatch::kUserDefined, L"_USER"));
  if (f.iType == 0) note(hatch->setPatternDouble(wantDouble));
  if (On(bCheckHatchPattern)) note(hatch->setPattern(AcDbHatch::kPreDefined, TextOf(f.cPatternNameA)));
  // Degrees to radians: 45 / 360 * 2 * pi is about 0.7854.
  if (On(bCheckHatchAngle)) note(hatch->setPatternAngle(f.dAngle / 360.0 * 2 * kPi));
  // Asks the hatch rather than the feature, since the type may be unchecked or may have been
  // changed by the pattern written above.
  if (hatch->patternType() == AcDbHatch::kUserDefined) note(hatch->setPatternDouble(wantDouble));
  if (On(bCheckHatchScale)) note(hatch->setPatternScale(f.dScale));
  if (On(bCheckHatchSpacing)) note(hatch->setPatternSpace(f.dSpacing));
  // Setting the pattern again with its own type and name makes the hatch rebuild its line
  // definitions from the new angle, scale and spacing. It must therefore follow all of those
  // writes.
  note(hatch->setPattern(hatch->patternType(), hatch->patternName().c_str()));
}

void Applier::Common() {
  if (On(bCheckColour))
    Note(mask_, entity_->setColorIndex(static_cast<Adesk::UInt16>(F.iColour)), kApplyColourFailed);
  if (On(bCheckWeight)) Note(mask_, entity_->setLineWeight(static_cast<AcDb::LineWeight>(F.iWeight)), kApplyWeightFailed);
  // Without commands the line style's name cannot be turned into a linetype name, so the linetype
  // is left alone and no bit is set.
  if (On(bCheckStyle) && commands_) {
    const CString lineStyle = TextOf(F.cLineStyleNameA);
    const CString linetype = commands_->LineStyleToLinetype(lineStyle);
    // Setting a linetype by name fails when the drawing does not have it, so it is made to exist
    // before the write.
    commands_->EnsureLinetype(lineStyle);
    Note(mask_, entity_->setLinetype(linetype), kApplyLinetypeFailed);
  }
  if (On(bCheckLevel)) {
    const CString level = TextOf(F.cLevelNameA);
    if (commands_) {
      auto& environment = GetSymbologyEnvironment();
      const bool interactive = !IsUnattendedSymbologyRun();
      // Warnings are switched on only while the layer is made, then put back as they were. When
      // the current setting cannot be read it is taken to have been on. An unattended run does not
      // touch the setting.
      const bool before = environment.interactiveWarnings ? environment.interactiveWarnings() : interactive;
      if (interactive && environment.setInteractiveWarnings) environment.setInteractiveWarnings(true);
      commands_->EnsureLayer(level);
      if (interactive && environment.setInteractiveWarnings) environment.setInteractiveWarnings(before);
    }
    // Tried without commands too; a layer the drawing lacks then sets the failure bit.
    Note(mask_, entity_->setLayer(level), kApplyLayerFailed);
  }
}

}  // namespace

int Symbology::ApplyToEntity(const FeatureSymbology* feature, AcDbEntity** entity, double scale, ICommands* commands,
                             const DrawingScaleFacts* state, AcDbDatabase* database) {
  // Reset before the argument checks, so a call that does nothing also clears the flag of an
  // earlier one.
  replaced = 0;
  if (!feature || !entity || !*entity) return 0;
  // The entity is closed on every path, also when a message box fails.
  struct CloseOnExit {
    AcDbEntity** entity;
    // Goes through the caller's pointer at the moment of leaving, so a multiline that was replaced
    // is closed in its new form.
    ~CloseOnExit() { (*entity)->close(); }
  } closeOnExit{entity};
  Applier applier(*feature, *entity, scale, commands, state, database);
  switch (feature->iElementClass) {
    case FEATURETYPE_CELL: applier.Block(); break;
    case FEATURETYPE_LINEAR: applier.Linear(); break;
    case FEATURETYPE_TEXT: applier.Text(); break;
    case FEATURETYPE_DIMENSION: applier.Dimension(); break;
    case FEATURETYPE_LEADER: applier.Leader(); break;
    case FEATURETYPE_HATCH: applier.Hatch(); break;
    // Other element classes have no values of their own to write and get only the common ones.
    default: break;
  }
  // Follows the class step because that step may have replaced the entity, and the new one needs
  // the feature's colour, weight, linetype and layer.
  applier.Common();
  return applier.mask();
}
