// Reading an entity into a Symbology, and a feature's symbology from the current drawing
// settings.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/symbology/arrowheads.h"
#include "autocad/symbology/entityannotation.h"
#include "autocad/symbology/leaderdimvars.h"
#include "autocad/symbology/stylelookups.h"
#include "autocad/symbology/symbology.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "platform/mfc/strcase.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

constexpr double kRadiansToDegrees = 180.0 / 3.14159265358979323846;

// Sets the element type, its type-mask flag and the type name.
void SetKind(SymbologyRecord& record, int type, const wchar_t* typeName) {
  record.elm.iType = type;
  if (type >= 0 && type < 128) record.elm.bTypeMask[type] = 1;
  SetText(record.elm.cTypeNameA, typeName);
}

void SetKind(SymbologyRecord& record, int type, const wchar_t* typeName, bool open) {
  SetKind(record, type, typeName);
  record.elm.bIsOpen = open ? 1 : 0;
}

// Civil-design objects: class names beginning "AECC" or "CIMF" in any case, compared as the
// upper-case text of the name would be, without making it.
bool IsCivilDesignClass(std::wstring_view className) {
  const auto startsWith = [className](std::wstring_view prefix) {
    return className.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), className.begin(),
                      [](wchar_t wanted, wchar_t given) { return nw::mfc::toUpperChar(given) == wanted; });
  };
  return startsWith(L"AECC") || startsWith(L"CIMF");
}

CString UnknownTypeName(const AcDbEntity* entity) {
  CString name;
  name.Format(L"Unknown %s", entity->isA()->name());
  return name;
}

// The font names of the contents' font codes joined by "+"; empty when there are none.
CString JoinedFontNames(const CString& contents) {
  std::vector<CString> fonts;
  GetMTextFontNames(contents, fonts);
  CString joined;
  for (const auto& font : fonts) {
    if (!joined.IsEmpty()) joined += L"+";
    joined += font;
  }
  return joined;
}

CString DimStyleNameOrStandard(AcDbObjectId styleId) {
  acadgfx::Opened<AcDbDimStyleTableRecord> style;
  if (style.open(styleId, AcDb::kForRead) != Acad::eOk) return L"Standard";
  return DimStyleBaseName(style->name().c_str());
}

// The multileader's values; those of its text only when the content is multiline text.
void ReadMLeader(SymbologyRecord::Element::Mleader& m, const AcDbMLeader& mleader, AcDbDatabase* database) {
  SetText(m.cStyleNameA, MLeaderStyleNameById(database, mleader.MLeaderStyle()));
  m.iLeaderColour = mleader.leaderLineColor().colorIndex();
  m.iLeaderType = mleader.leaderLineType();
  SetText(m.cLeaderLineTypeA, AcadGfxFindLinetypeName(mleader.leaderLineTypeId(), database));
  m.iLeaderLineweight = mleader.leaderLineWeight();
  const std::vector<CString> arrows = AcadGfxGetArrowNames({mleader.arrowSymbolId()}, database);
  if (!arrows.empty() && !arrows.front().IsEmpty()) SetText(m.cArrowNameA, arrows.front());
  m.dArrowSize = mleader.arrowSize();
  m.iHorizLanding = mleader.enableDogleg() ? 0 : 1;
  // The first leader's own dogleg, which the apply sets; the multileader's without leaders.
  if (mleader.doglegLength(0, m.dLandingDistance) != Acad::eOk) m.dLandingDistance = mleader.doglegLength();
  if (const std::unique_ptr<AcDbMText> text(mleader.mtext()); text) {
    m.dTextRotation = text->rotation() * kRadiansToDegrees;
    m.dTextWidth = text->width();
    m.dLineSpacingFactor = text->lineSpacingFactor();
    m.iLineSpacingStyle = text->lineSpacingStyle();
    m.iBackgroundMask = text->backgroundFillOn() ? 0 : 1;
    if (text->flowDirection() == AcDbMText::kLtoR) m.iTextDirection = 0;
    else if (text->flowDirection() == AcDbMText::kTtoB) m.iTextDirection = 1;
    else if (text->flowDirection() == AcDbMText::kByStyle) m.iTextDirection = 2;
    SetText(m.cTextStyleNameA, AcadGfxGetSymbolRecordName(mleader.textStyleId()));
    m.dTextHeight = mleader.textHeight();
    m.iAttachType = mleader.textAttachmentDirection();
    const bool vertical = m.iAttachType != 0;
    m.iLeftAttach = mleader.textAttachmentType(vertical ? AcDbMLeader::kTopLeader : AcDbMLeader::kLeftLeader);
    m.iRightAttach = mleader.textAttachmentType(vertical ? AcDbMLeader::kBottomLeader : AcDbMLeader::kRightLeader);
    m.iTextJustify = mleader.textAlignmentType();
    m.iTextFrame = mleader.enableFrameText() ? 0 : 1;
    m.dLandingGap = mleader.landingGap();
  }
  m.dScale = mleader.scale();
}

}  // namespace

std::span<const SymbologyRecordPart> Symbology::PartsReadFor(int elementType) {
  using Element = SymbologyRecord::Element;
  constexpr std::size_t kElement = offsetof(SymbologyRecord, elm);
  // A group of the element's fields.
  constexpr auto group = [](std::size_t offset, std::size_t size) {
    return SymbologyRecordPart{kElement + offset, size};
  };
  // The main fields, the element's type, open and annotative state; its linetype scale.
  constexpr SymbologyRecordPart kCommon{0, kElement + offsetof(Element, cell)};
  constexpr SymbologyRecordPart kProperties = group(offsetof(Element, props), sizeof(Element::Properties));
  // A block's name and the values after its library name, which the read leaves alone.
  constexpr std::size_t kCell = offsetof(Element, cell), kCellValues = offsetof(Element::Cell, bIsPointCell);
  constexpr SymbologyRecordPart kBlockName = group(kCell, sizeof(Element::Cell::cCellNameA));
  constexpr SymbologyRecordPart kBlockValues = group(kCell + kCellValues, sizeof(Element::Cell) - kCellValues);
  static const SymbologyRecordPart kPlain[] = {kCommon, kProperties};
  static const SymbologyRecordPart kBlock[] = {kCommon, kBlockName, kBlockValues, kProperties};
  static const SymbologyRecordPart kText[] = {kCommon, group(offsetof(Element, text), sizeof(Element::Text)),
                                              kProperties};
  static const SymbologyRecordPart kDimension[] = {kCommon, group(offsetof(Element, dim), sizeof(Element::Dimension)),
                                                   kProperties};
  static const SymbologyRecordPart kMline[] = {kCommon, kProperties,
                                               group(offsetof(Element, linear), sizeof(Element::Linear))};
  static const SymbologyRecordPart kHatch[] = {kCommon, kProperties,
                                               group(offsetof(Element, hatch), sizeof(Element::Hatch))};
  static const SymbologyRecordPart kLeader[] = {kCommon, kProperties,
                                                group(offsetof(Element, leader), sizeof(Element::Leader))};
  static const SymbologyRecordPart kMLeader[] = {kCommon, kProperties,
                                                 group(offsetof(Element, mleader), sizeof(Element::Mleader))};
  switch (elementType) {
    case 2: return kBlock;
    case 7:
    case 17: return kText;
    case 33: return kDimension;
    case 36: return kMline;
    case 47: return kLeader;
    case 71: return kHatch;
    case 72: return kMLeader;
    default: return kPlain;
  }
}

void Symbology::ReadTextStyle(AcDbObjectId textStyleId, bool stripExtension) {
  auto& text = record.elm.text;
  if (textStyleId.isNull()) {
    SetText(text.cTextStyleNameA, L"Standard");
    return;
  }
  acadgfx::Opened<AcDbTextStyleTableRecord> style;
  if (style.open(textStyleId, AcDb::kForRead) != Acad::eOk) return;
  SetText(text.cTextStyleNameA, style->name().c_str());
  const std::wstring fileName = style->fileName();
  if (!fileName.empty()) {
    SetText(text.cFontNameA, fileName.c_str());
    text.iFontNum = -1;
  }
  if (!IsShapeFontFileName(TextOf(text.cFontNameA))) {
    std::wstring typeface;
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    if (style->font(typeface, bold, italic, charset, pitch) == Acad::eOk && !typeface.empty()) {
      SetText(text.cFontNameA, typeface.c_str());
      text.iFontNum = charset;
    }
  }
  if (stripExtension) {
    const CString font = TextOf(text.cFontNameA);
    const int dot = font.ReverseFind(L'.');
    if (dot > 0) SetText(text.cFontNameA, font.Left(dot));
  }
}

bool Symbology::ReadAnnotation(const AcDbEntity* entity, AcDbDatabase*) {
  record.elm.bIsAnnotative = 0;
  bool annotative = false;
  if (AcadGfxIsAnnotative(entity, annotative) != 0) return false;
  if (!annotative) return true;
  record.elm.bIsAnnotative = 1;
  const CString scales = AcadGfxGetAnnotationScaleListText(entity);
  if (!scales.IsEmpty() && scales.GetLength() < 255) SetText(record.elm.cAnnoScale, scales);
  return true;
}

void Symbology::Clear() {
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  entityId = AcDbObjectId::kNull;
  xrefStrict = 0;
  replaced = 0;
}

void Symbology::ReadFromEntity(const AcDbEntity* entity, AcDbDatabase* database) { Read(entity, database, nullptr); }

void Symbology::ReadFromEntity(const AcDbEntity* entity, AcDbDatabase* database, nw::cad::RecordNames& names) {
  Read(entity, database, &names);
}

void Symbology::Read(const AcDbEntity* entity, AcDbDatabase* database, nw::cad::RecordNames* names) {
  if (!entity) return;
  if (IsCivilDesignClass(entity->isA()->name())) {
    SetText(record.elm.cTypeNameA, UnknownTypeName(entity));
    record.elm.iType = 0;
    return;
  }
  entityId = entity->objectId();

  SetText(record.cLevelNameA, names ? names->layerOf(*entity).c_str() : entity->layer().c_str());
  record.iColour = entity->colorIndex();
  const int weight = entity->lineWeight();
  record.iWeight = weight == AcDb::kLnWtByLwDefault ? LineweightDefault() : weight;
  SetText(record.cLineStyleNameA, names ? names->linetypeOf(*entity).c_str() : entity->linetype().c_str());
  record.elm.props.dUDLScale = entity->linetypeScale();

  auto& elm = record.elm;
  if (const auto* polyline = AcDbPolyline::cast(entity)) {
    SetKind(record, 4, L"Polyline", !polyline->isClosed());
  } else if (AcDbLine::cast(entity)) {
    SetKind(record, 3, L"Line", true);
  } else if (AcDbArc::cast(entity)) {
    SetKind(record, 16, L"Arc", true);
  } else if (AcDbCircle::cast(entity)) {
    SetKind(record, 16, L"Circle", false);
  } else if (const auto* ellipse = AcDbEllipse::cast(entity)) {
    SetKind(record, 15, L"Ellipse", !ellipse->isClosed());
  } else if (const auto* spline = AcDbSpline::cast(entity)) {
    SetKind(record, 27, L"Spline", !spline->isClosed());
  } else if (const auto* mline = AcDbMline::cast(entity)) {
    SetKind(record, 36, ElementClassName(GetElementClass(36)), true);
    SetText(elm.linear.cMlineStyleNameA, GetMlineStyleName(mline, mline->style()));
    elm.linear.iMlineJustification = mline->justification();
    elm.linear.dMlineScale = mline->scale();
  } else if (const auto* hatch = AcDbHatch::cast(entity)) {
    SetKind(record, 71, ElementClassName(GetElementClass(71)), true);
    elm.hatch.iType = hatch->patternType();
    SetText(elm.hatch.cPatternNameA, hatch->patternName().c_str());
    elm.hatch.dAngle = hatch->patternAngle() * kRadiansToDegrees;
    elm.hatch.dScale = hatch->patternScale();
    elm.hatch.dSpacing = hatch->patternSpace();
    elm.hatch.iDouble = hatch->patternDouble() ? 1 : 0;
  } else if (AcDbSolid::cast(entity)) {
    SetKind(record, 19, ElementClassName(GetElementClass(19)), true);
  } else if (const auto* leader = AcDbLeader::cast(entity)) {
    SetKind(record, 47, ElementClassName(GetElementClass(47)), true);
    SetText(elm.leader.cDimStyleNameA, DimStyleNameOrStandard(leader->dimensionStyle()));
    elm.leader.iType = (leader->isSplined() ? 1 : 0) + (leader->hasArrowHead() ? 2 : 0);
    elm.leader.iArrowType = ArrowBlockIndex(LeaderArrowBlockName(leader));
    elm.leader.dArrowSize = LeaderDimReal(leader, L"DIMASZ");
    elm.leader.ulDimLineColor = static_cast<std::uint32_t>(LeaderDimInt(leader, L"DIMCLRD"));
    elm.leader.ulDimLineweight = static_cast<std::uint32_t>(LeaderDimInt(leader, L"DIMLWD"));
    elm.leader.dTxtOffset = LeaderDimReal(leader, L"DIMGAP");
    elm.leader.iTxtPosition = LeaderDimInt(leader, L"DIMTAD");
    elm.leader.dScale = LeaderDimReal(leader, L"DIMSCALE");
    acadgfx::Opened<AcDbMText> annotation;
    if (!leader->annotationObjId().isNull() && annotation.open(leader->annotationObjId(), AcDb::kForRead) == Acad::eOk)
      elm.leader.dTxtSize = annotation->textHeight();
  } else if (const auto* mleader = AcDbMLeader::cast(entity)) {
    SetKind(record, 72, ElementClassName(GetElementClass(72)), true);
    ReadMLeader(elm.mleader, *mleader, database);
  } else if (const auto* curve = AcDbCurve::cast(entity)) {
    SetKind(record, 11, L"Curve", !curve->isClosed());
  } else if (const auto* text = AcDbText::cast(entity)) {
    SetKind(record, 17, L"Text", true);
    elm.text.bIsTextNode = 0;
    ReadTextStyle(names ? names->textStyleOf(*text) : text->textStyle(), false);
    elm.text.iJust = text->horizontalMode() * 256 + text->verticalMode();
    elm.text.dFontSizeX = text->height() * text->widthFactor();
    elm.text.dFontSizeY = text->height();
    ReadAnnotation(entity, database);
  } else if (const auto* mtext = AcDbMText::cast(entity)) {
    SetKind(record, 7, L"MText", true);
    elm.text.bIsTextNode = 1;
    ReadTextStyle(mtext->textStyle(), false);
    acadgfx::Opened<AcDbTextStyleTableRecord> style;
    if (style.open(mtext->textStyle(), AcDb::kForRead) == Acad::eOk) {
      elm.text.dFontSizeY = mtext->textHeight();
      elm.text.dFontSizeX = style->xScale() * mtext->textHeight();
    }
    elm.text.iJust = mtext->attachment();
    elm.text.dLineSpacing = (mtext->lineSpacingFactor() * 1.6666666666666667 - 1) * elm.text.dFontSizeY;
    elm.text.iLSOption = 0;
    const CString fonts = JoinedFontNames(mtext->contents().c_str());
    SetText(elm.text.cFontNameA, fonts.IsEmpty() ? AcadGfxGetTextStyleFontFile(mtext->textStyle()) : fonts);
    ReadAnnotation(entity, database);
  } else if (const auto* reference = AcDbBlockReference::cast(entity)) {
    // Multiple inserts and tables are block references too, but are not read as blocks.
    if (entity->isA() != AcDbBlockReference::desc()) return;
    SetKind(record, 2, L"Block Reference");
    const AcGeScale3d scales = reference->scaleFactors();
    elm.cell.dCellScaleX = scales.sx;
    elm.cell.dCellScaleY = scales.sy;
    elm.cell.dCellScaleZ = scales.sz;
    elm.cell.dCellAngle = reference->rotation() * kRadiansToDegrees;
    const CString blockName = AcadGfxGetBlockName(reference);
    SetText(elm.cell.cCellNameA, blockName);
    acadgfx::Opened<AcDbBlockTableRecord> block;
    if (block.open(reference->blockTableRecord(), AcDb::kForRead) == Acad::eOk && block->isFromExternalReference())
      elm.cell.iCellType = kExternalReferenceCellType;
    if (const auto& statistics = GetSymbologyEnvironment().blockStatistics) {
      int sizeBytes = 0, elementCount = 0;
      if (statistics(blockName, sizeBytes, elementCount)) {
        elm.cell.iSizeBytes = sizeBytes;
        elm.cell.iElementCount = elementCount;
      }
    }
  } else if (const auto* dimension = AcDbDimension::cast(entity)) {
    SetKind(record, 33, L"Dimension");
    SetText(elm.dim.cDimStyleNameA, DimStyleNameOrStandard(dimension->dimensionStyle()));
    auto& dimText = elm.dim.data.text;
    dimText.uiColour = dimension->dimclrt().colorIndex();
    dimText.dHeight = dimension->dimtxt();
    ReadTextStyle(dimension->dimtxsty(), false);
    const CString overrideFonts = JoinedFontNames(dimension->dimensionText().c_str());
    SetText(dimText.cFontNameA, overrideFonts.IsEmpty() ? TextOf(elm.text.cFontNameA) : overrideFonts);
    std::memset(static_cast<void*>(&elm.text), 0, sizeof elm.text);
    dimText.dMargin = dimension->dimgap();
    dimText.iOrientation = dimension->dimtad();
    elm.dim.data.extension.uiColour = dimension->dimclre().colorIndex();
    elm.dim.data.extension.uiWeight = static_cast<std::uint32_t>(dimension->dimlwe());
    elm.dim.data.extension.dOffset = dimension->dimexo();
    elm.dim.data.extension.dExtension = dimension->dimexe();
    elm.dim.data.scale = dimension->dimscale();
    ReadAnnotation(entity, database);
  } else {
    SetText(elm.cTypeNameA, UnknownTypeName(entity));
    elm.iType = 0;
  }
}

void TakeCurrentDrawingSettings(FeatureSymbology& feature) {
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (!database) return;
  acadgfx::DocumentLock lock(database);
  if (!lock.granted()) return;
  CString name;
  if (GetSymbolRecordName(database->clayer(), name)) {
    SetText(feature.rec.cLevelNameA, name);
    feature.Check(bCheckLevel) = 1;
  }
  feature.rec.iColour = database->cecolor().colorIndex();
  feature.Check(bCheckColour) = 1;
  feature.rec.iWeight = database->celweight();
  feature.Check(bCheckWeight) = 1;
  if (GetSymbolRecordName(database->celtype(), name)) {
    SetText(feature.rec.cLineStyleNameA, name);
    feature.Check(bCheckStyle) = 1;
  }
}
