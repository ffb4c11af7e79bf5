// The text entities (single-line texts, attribute definitions and attributes, multiline
// texts): typed access to their DXF groups.
#include "platform/cad/dbents.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbdynblk.h"
#include "platform/cad/dbentsimpl.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbstored.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbtransform.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/cad/render/textlayout.h"
#include "platform/cad/rxbuiltins.h"
#include "platform/win/numtext.h"

using nw::cad::Group;
using nw::cad::GroupList;

NW_RX_DEFINE_MEMBERS(AcDbText)
NW_RX_DEFINE_MEMBERS(AcDbAttributeDefinition)
NW_RX_DEFINE_MEMBERS(AcDbAttribute)
NW_RX_DEFINE_MEMBERS(AcDbMText)

using namespace nw::cad::ents;

// ---- text and attributes -------------------------------------------------------------

namespace {
constexpr const char* kText = "AcDbText";
}

AcDbText::AcDbText() {
  addSubclass(kText);
  setPoint(kText, 10, AcGePoint3d());
  setReal(kText, 40, 0.2);
  setText(kText, 1, L"");
}
AcDbText::AcDbText(const AcGePoint3d& position, const ACHAR* text, AcDbObjectId style, double height, double rotation)
    : AcDbText() {
  setPoint(kText, 10, position);
  if (height > 0) setReal(kText, 40, height);
  setText(kText, 1, text ? text : L"");
  if (rotation != 0) setReal(kText, 50, rotation / kDegree);
  if (!style.isNull()) {
    AcDbTextStyleTableRecord* record = nullptr;
    if (acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
      setText(kText, 7, record->name());
      record->close();
    }
  }
}
AcGePoint3d AcDbText::position() const { return pointOf(kText, 10); }
std::optional<AcDbObject::PointTexts> nw::cad::textPositionTexts(const GroupsView& groups) {
  return pointTextsIn(groups, kText, 10);
}
Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p) { return writePoint(kText, 10, p); }
AcGePoint3d AcDbText::alignmentPoint() const { return pointOf(kText, 11, position()); }
Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& p) { return writePoint(kText, 11, p); }
std::wstring AcDbText::textString() const { return textOf(kText, 1); }
Acad::ErrorStatus AcDbText::setTextString(const ACHAR* text) { return writeText(kText, 1, text ? text : L""); }
double AcDbText::height() const { return realOf(kText, 40, 0); }
Acad::ErrorStatus AcDbText::setHeight(double h) {
  NW_WRITE_GUARD;
  if (!(h > 0)) return Acad::eInvalidInput;
  setReal(kText, 40, h);
  return Acad::eOk;
}
double AcDbText::rotation() const { return realOf(kText, 50, 0) * kDegree; }
Acad::ErrorStatus AcDbText::setRotation(double r) { return writeReal(kText, 50, r / kDegree); }
double AcDbText::widthFactor() const { return realOf(kText, 41, 1); }
Acad::ErrorStatus AcDbText::setWidthFactor(double w) { return writeReal(kText, 41, w); }
double AcDbText::oblique() const { return realOf(kText, 51, 0) * kDegree; }
AcDbObjectId AcDbText::textStyle() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::Style, textOf(kText, 7, L"Standard")) : AcDbObjectId();
}
Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId style) {
  NW_WRITE_GUARD;
  AcDbTextStyleTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, style, AcDb::kForRead); s != Acad::eOk) return s;
  setText(kText, 7, record->name());
  record->close();
  return Acad::eOk;
}
int AcDbText::horizontalMode() const { return static_cast<int>(intOf(kText, 72, 0)); }
Acad::ErrorStatus AcDbText::setHorizontalMode(int mode) { return writeInt(kText, 72, mode); }
int AcDbText::verticalMode() const {
  const char* sub = verticalModeCode() == 74 ? (AcDbAttribute::cast(this) ? "AcDbAttribute" : "AcDbAttributeDefinition") : kText;
  std::optional<std::string_view> mode = valueText(sub, verticalModeCode());
  if (!mode && verticalModeCode() == 73) mode = valueText(kText, 73, 0);
  return mode ? static_cast<int>(nw::parseInteger(*mode).value_or(0)) : 0;
}
Acad::ErrorStatus AcDbText::setVerticalMode(int mode) {
  NW_WRITE_GUARD;
  const char* sub = verticalModeCode() == 74 ? (AcDbAttribute::cast(this) ? "AcDbAttribute" : "AcDbAttributeDefinition") : kText;
  setInt(sub, verticalModeCode(), mode);
  return Acad::eOk;
}
AcGeVector3d AcDbText::normal() const { return pointOf(kText, 210, kZ).asVector(); }
double AcDbText::thickness() const { return realOf(kText, 39, 0); }
// The box of the glyphs' ink as the renderer lays them out, from the style's font metrics.
Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& e) const {
  const nw::render::TextLayout layout = nw::render::layoutText(*this, textString(), nw::render::typefaceOfStyle(textStyle()));
  const AcGeVector3d along = layout.xDir * layout.width();
  const AcGeVector3d top = layout.yDir * (layout.measure.ascent * layout.scale);
  const AcGeVector3d bottom = layout.yDir * (-layout.measure.descent * layout.scale);
  const AcGePoint3d& p = layout.origin;
  e = extentsOf({p + bottom, p + along + bottom, p + top, p + along + top});
  return Acad::eOk;
}

AcDbAttributeDefinition::AcDbAttributeDefinition() {
  addSubclass("AcDbAttributeDefinition");
  setText("AcDbAttributeDefinition", 3, L"");
  setText("AcDbAttributeDefinition", 2, L"");
  setInt("AcDbAttributeDefinition", 70, 0);
}
std::wstring AcDbAttributeDefinition::tag() const { return textOf("AcDbAttributeDefinition", 2); }
Acad::ErrorStatus AcDbAttributeDefinition::setTag(const ACHAR* t) { return writeText("AcDbAttributeDefinition", 2, t ? t : L""); }
std::wstring AcDbAttributeDefinition::prompt() const { return textOf("AcDbAttributeDefinition", 3); }
Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const ACHAR* p) { return writeText("AcDbAttributeDefinition", 3, p ? p : L""); }
bool AcDbAttributeDefinition::isInvisible() const { return intOf("AcDbAttributeDefinition", 70, 0) & 1; }
bool AcDbAttributeDefinition::isConstant() const { return intOf("AcDbAttributeDefinition", 70, 0) & 2; }
bool AcDbAttributeDefinition::isVerifiable() const { return intOf("AcDbAttributeDefinition", 70, 0) & 4; }
bool AcDbAttributeDefinition::isPreset() const { return intOf("AcDbAttributeDefinition", 70, 0) & 8; }
bool AcDbAttributeDefinition::isMTextAttributeDefinition() const { return valueText("AcDbMText", 1).has_value(); }

AcDbAttribute::AcDbAttribute() {
  addSubclass("AcDbAttribute");
  setText("AcDbAttribute", 2, L"");
  setInt("AcDbAttribute", 70, 0);
}
std::wstring AcDbAttribute::tag() const { return textOf("AcDbAttribute", 2); }
Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* t) { return writeText("AcDbAttribute", 2, t ? t : L""); }
bool AcDbAttribute::isInvisible() const { return intOf("AcDbAttribute", 70, 0) & 1; }
Acad::ErrorStatus AcDbAttribute::setInvisible(bool invisible) {
  NW_WRITE_GUARD;
  long long f = intOf("AcDbAttribute", 70, 0);
  setInt("AcDbAttribute", 70, invisible ? (f | 1) : (f & ~1LL));
  return Acad::eOk;
}
bool AcDbAttribute::isConstant() const { return intOf("AcDbAttribute", 70, 0) & 2; }
bool AcDbAttribute::isMTextAttribute() const { return valueText("AcDbMText", 1).has_value(); }

// ---- MText ---------------------------------------------------------------------------

namespace {
constexpr const char* kMText = "AcDbMText";
}

AcDbMText::AcDbMText() {
  addSubclass(kMText);
  setPoint(kMText, 10, AcGePoint3d());
  setReal(kMText, 40, 0.2);
  setReal(kMText, 41, 0);
  setInt(kMText, 71, kTopLeft);
  setInt(kMText, 72, kByStyle);
  setText(kMText, 1, L"");
}
std::wstring AcDbMText::contents() const {
  std::wstring out;
  for (const Group& g : sectionGroups(kMText))
    if (g.code == 3) out += nw::dxf::decodeValue(g.value);
  const Group* last = findGroup(kMText, 1);
  if (last) out += nw::dxf::decodeValue(last->value);
  return out;
}
Acad::ErrorStatus AcDbMText::setContents(const ACHAR* text) {
  NW_WRITE_GUARD;
  std::wstring all = text ? text : L"";
  removeGroups(kMText, 3);
  removeGroups(kMText, 1);
  // DXF keeps 250-character chunks in groups 3 and the rest in group 1.
  while (all.size() > 250) {
    appendGroup(kMText, 3, nw::dxf::encodeValue(all.substr(0, 250)));
    all.erase(0, 250);
  }
  appendGroup(kMText, 1, nw::dxf::encodeValue(all));
  return Acad::eOk;
}
std::wstring AcDbMText::text() const {
  std::wstring in = contents(), out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    wchar_t c = in[i];
    if (c == L'{' || c == L'}') continue;
    if (c != L'\\' || i + 1 >= in.size()) {
      out += c;
      continue;
    }
    wchar_t code = in[++i];
    switch (code) {
      case L'P': out += L'\n'; break;
      case L'~': out += L' '; break;
      case L'\\': case L'{': case L'}': out += code; break;
      case L'f': case L'F': case L'H': case L'W': case L'Q': case L'T': case L'A': case L'C': case L'c': case L'p':
      case L'S': {
        std::size_t end = in.find(L';', i);
        if (code == L'S' && end != std::wstring::npos) {
          std::wstring stack = in.substr(i + 1, end - i - 1);
          for (wchar_t s : stack) out += (s == L'^' || s == L'#') ? L'/' : s;
        }
        i = end == std::wstring::npos ? in.size() : end;
        break;
      }
      default: break;
    }
  }
  return out;
}
AcGePoint3d AcDbMText::location() const { return pointOf(kMText, 10); }
std::optional<AcDbObject::PointTexts> nw::cad::mtextLocationTexts(const GroupsView& groups) {
  return pointTextsIn(groups, kMText, 10);
}
Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& p) { return writePoint(kMText, 10, p); }
double AcDbMText::textHeight() const { return realOf(kMText, 40, 0); }
Acad::ErrorStatus AcDbMText::setTextHeight(double h) {
  NW_WRITE_GUARD;
  if (!(h > 0)) return Acad::eInvalidInput;
  setReal(kMText, 40, h);
  return Acad::eOk;
}
double AcDbMText::width() const { return realOf(kMText, 41, 0); }
Acad::ErrorStatus AcDbMText::setWidth(double w) { return writeReal(kMText, 41, w); }
AcDbMText::AttachmentPoint AcDbMText::attachment() const { return static_cast<AttachmentPoint>(intOf(kMText, 71, 1)); }
Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint a) { return writeInt(kMText, 71, a); }
AcDbMText::FlowDirection AcDbMText::flowDirection() const { return static_cast<FlowDirection>(intOf(kMText, 72, 1)); }
Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection f) { return writeInt(kMText, 72, f); }
namespace {
// The index of a group of the multiline text's own part: later drawings append an embedded
// object (101) to the section whose 10 and 11 are the direction and the location, not these.
std::optional<std::size_t> mtextOwnGroup(const GroupList& groups, int code) {
  for (const auto& [begin, end] : nw::cad::subclassRanges(groups, kMText))
    for (std::size_t i = begin; i < end && groups[i].code != 101; ++i)
      if (groups[i].code == code) return i;
  return std::nullopt;
}
std::optional<std::size_t> mtextEmbeddedObject(const GroupList& groups) {
  for (const auto& [begin, end] : nw::cad::subclassRanges(groups, kMText))
    for (std::size_t i = begin; i < end; ++i)
      if (groups[i].code == 101) return i;
  return std::nullopt;
}
}  // namespace
double AcDbMText::rotation() const {
  if (mtextOwnGroup(bodyGroups(), 11)) {
    AcGeVector3d d = direction();
    return std::atan2(d.y, d.x);
  }
  // AutoCAD writes an MText's group 50 in degrees, though the DXF reference says radians.
  return realOf(kMText, 50, 0) * kDegree;
}
Acad::ErrorStatus AcDbMText::setRotation(double r) {
  NW_WRITE_GUARD;
  auto& groups = bodyGroups();
  for (int code : {31, 21, 11})
    if (const auto at = mtextOwnGroup(groups, code)) groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(*at));
  const double degrees = r / kDegree;
  if (const auto at = mtextOwnGroup(groups, 50)) {
    groups[*at].value = nw::cad::realText(degrees);
  } else if (const auto embedded = mtextEmbeddedObject(groups)) {
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(*embedded), Group{50, nw::cad::realText(degrees)});
  } else {
    setReal(kMText, 50, degrees);
  }
  return Acad::eOk;
}
AcGeVector3d AcDbMText::direction() const {
  auto& groups = bodyGroups();
  if (const auto at = mtextOwnGroup(groups, 11)) return nw::cad::groupPoint(groups, *at).asVector();
  const double r = realOf(kMText, 50, 0) * kDegree;
  return AcGeVector3d(std::cos(r), std::sin(r), 0);
}
AcGeVector3d AcDbMText::normal() const { return pointOf(kMText, 210, kZ).asVector(); }
AcDbObjectId AcDbMText::textStyle() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::Style, textOf(kMText, 7, L"Standard")) : AcDbObjectId();
}
Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId style) {
  NW_WRITE_GUARD;
  AcDbTextStyleTableRecord* record = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(record, style, AcDb::kForRead); s != Acad::eOk) return s;
  setText(kMText, 7, record->name());
  record->close();
  return Acad::eOk;
}
double AcDbMText::actualHeight() const {
  double h = realOf(kMText, 43, 0);
  if (h > 0) return h;
  std::wstring t = text();
  return textHeight() * (1 + static_cast<double>(std::count(t.begin(), t.end(), L'\n'))) * 1.666 * lineSpacingFactor();
}
double AcDbMText::actualWidth() const {
  double w = realOf(kMText, 42, 0);
  return w > 0 ? w : width();
}
double AcDbMText::lineSpacingFactor() const { return realOf(kMText, 44, 1); }
Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double factor) {
  NW_WRITE_GUARD;
  if (!(factor >= 0.25 && factor <= 4.0)) return Acad::eInvalidInput;
  setReal(kMText, 44, factor);
  return Acad::eOk;
}
int AcDbMText::lineSpacingStyle() const { return static_cast<int>(intOf(kMText, 73, 1)); }
Acad::ErrorStatus AcDbMText::setLineSpacingStyle(int style) {
  NW_WRITE_GUARD;
  if (style != 1 && style != 2) return Acad::eInvalidInput;
  setInt(kMText, 73, style);
  return Acad::eOk;
}
namespace {
constexpr long long kFillBits = 1 | 2;  // fill with its colour, or with the window's
}
bool AcDbMText::backgroundFillOn() const { return (intOf(kMText, 90, 0) & kFillBits) != 0; }
Acad::ErrorStatus AcDbMText::setBackgroundFill(bool enable) {
  NW_WRITE_GUARD;
  const long long flags = intOf(kMText, 90, 0);
  if (enable == ((flags & kFillBits) != 0)) return Acad::eOk;
  setInt(kMText, 90, enable ? flags | 1 : flags & ~kFillBits);
  if (enable && !findGroup(kMText, 45)) setReal(kMText, 45, 1.5);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::getBoundingPoints(std::vector<AcGePoint3d>& points) const {
  double w = actualWidth(), h = actualHeight();
  int a = attachment();
  double dx = (a - 1) % 3 == 0 ? 0 : (a - 1) % 3 == 1 ? -w / 2 : -w;
  double dy = (a - 1) / 3 == 0 ? 0 : (a - 1) / 3 == 1 ? h / 2 : h;
  AcGeVector3d along = direction().normal(), up = normal().crossProduct(along).normal();
  AcGePoint3d topLeft = location() + along * dx + up * dy;
  points = {topLeft, topLeft + along * w, topLeft - up * h, topLeft + along * w - up * h};
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& e) const {
  std::vector<AcGePoint3d> points;
  getBoundingPoints(points);
  e = AcDbExtents();
  for (const auto& p : points) e.addPoint(p);
  return Acad::eOk;
}
