// AcDbMLeader: typed access to a MULTILEADER's context data, leaders and own values.
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dxf/dxftags.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/cad/rxbuiltins.h"
#include "platform/win/numtext.h"

using nw::cad::Group;
using nw::cad::GroupList;

// Reads and edits a MULTILEADER's data directly as a flat list of group code and value pairs, with
// no parsed members beside it. The same code means different things in the context block, in a
// leader, in a leader line and in the entity's own tail, so lookups first narrow to an index range
// and then search by code. Simple properties go through partGroup, setPartGroup and writeOverride;
// leader and line edits copy the section, change the copy and hand it to replaceSection. Indexes
// and ranges belong to the copy they were computed from, and must be found again after an insert
// or erase.
NW_RX_DEFINE_MEMBERS(AcDbMLeader)

namespace {
constexpr const char* kMLeader = "AcDbMLeader";

// Bits of the property override flag (90).
enum OverrideBit {
  // The values are shift counts, not masks: writeOverride ORs in 1 << bit, so kTextHeightBit (16)
  // adds 65536 to the flag.
  kLeaderLineTypeBit = 0, kLeaderLineColorBit = 1, kLeaderLineTypeIdBit = 2, kLeaderLineWeightBit = 3,
  kEnableLandingBit = 4, kLandingGapBit = 5, kEnableDoglegBit = 6, kDoglegLengthBit = 7, kArrowSymbolBit = 8,
  kArrowSizeBit = 9, kTextStyleBit = 11, kTextLeftAttachmentBit = 12, kTextAlignmentBit = 14, kTextHeightBit = 16,
  kEnableFrameTextBit = 17, kScaleBit = 24, kTextRightAttachmentBit = 25, kTextAttachmentDirectionBit = 27,
  kTextTopAttachmentBit = 28, kTextBottomAttachmentBit = 29
};

// A setter's checks: write access first, then its input.
#define NW_MLEADER_REQUIRE(VALID)                                                 \
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;       \
  if (!(VALID)) return Acad::eInvalidInput

// Code and value must both match, because marker codes also carry plain data: 304 holds the text
// contents in the context but "LEADER_LINE{" inside a leader.
bool isMarker(const Group& g, int code, std::string_view value) { return g.code == code && g.value == value; }

// The [begin, end) of the context's own groups (before its first leader) or of the entity's
// (after the context); without context data, the entity's are the whole section.
std::pair<std::size_t, std::size_t> partRange(const GroupList& groups, bool context) {
  // Groups that stand before this marker, such as the 270 the constructor writes first, fall in
  // neither part once context data exists.
  auto open = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return isMarker(g, 300, "CONTEXT_DATA{"); });
  if (open == groups.end()) return context ? std::pair<std::size_t, std::size_t>{0, 0} : std::pair<std::size_t, std::size_t>{0, groups.size()};
  auto close = std::find_if(open, groups.end(), [](const Group& g) { return isMarker(g, 301, "}"); });
  const std::size_t closeAt = static_cast<std::size_t>(close - groups.begin());
  // If the closing 301 is absent, the entity part is empty and sits at the end of the section, so
  // an entity write appends there.
  if (!context) return {close == groups.end() ? groups.size() : closeAt + 1, groups.size()};
  // The search stops at close, so a context without leaders ends at its own 301 marker instead of
  // running into the entity's groups.
  auto leader = std::find_if(open, close, [](const Group& g) { return isMarker(g, 302, "LEADER{"); });
  return {static_cast<std::size_t>(open - groups.begin()) + 1, static_cast<std::size_t>(leader - groups.begin())};
}

// The [begin, end) of the n-th "302 LEADER{" block's own groups (before its lines).
bool leaderRange(const GroupList& groups, int index, std::size_t& begin, std::size_t& end) {
  int seen = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // The short circuit makes seen advance on leader markers alone. For index 1 the first marker
    // compares 0 and is skipped, and the second compares 1 and matches. A negative index matches
    // nothing.
    if (!isMarker(groups[i], 302, "LEADER{") || seen++ != index) continue;
    begin = i + 1;
    // Stopping at the first line keeps a line's 10 or 91 from being read as the leader's own.
    // Groups that follow the lines are outside the range too.
    for (end = begin; end < groups.size() && groups[end].code != 303 && !isMarker(groups[end], 304, "LEADER_LINE{"); ++end) {
    }
    return true;
  }
  return false;
}

}  // namespace

// Builds a complete section for an empty text leader: context data holding one leader with no
// lines, then the entity's own groups. The order matters, since partRange and leaderRange find
// their parts by the markers, and setBlockContentId expects the context's 290 ahead of its 296.
AcDbMLeader::AcDbMLeader() {
  addSubclass(kMLeader);
  const GroupList groups = {
      {270, "2"}, {300, "CONTEXT_DATA{"}, {40, "1.0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {41, "0.18"},
      {140, "0.18"}, {145, "0.09"}, {174, "1"}, {175, "1"}, {176, "0"}, {177, "0"}, {290, "1"}, {304, ""},
      {11, "0.0"}, {21, "0.0"}, {31, "1.0"}, {12, "0.0"}, {22, "0.0"}, {32, "0.0"}, {13, "1.0"}, {23, "0.0"},
      {33, "0.0"}, {42, "0.0"}, {43, "0.0"}, {44, "0.0"}, {45, "1.0"}, {170, "1"}, {90, "-1073741824"},
      {171, "1"}, {172, "5"}, {91, "-1073741824"}, {141, "0.0"}, {92, "0"}, {291, "0"}, {292, "0"}, {173, "0"},
      {293, "0"}, {142, "0.0"}, {143, "0.0"}, {294, "0"}, {295, "0"}, {296, "0"}, {110, "0.0"}, {120, "0.0"},
      {130, "0.0"}, {111, "1.0"}, {121, "0.0"}, {131, "0.0"}, {112, "0.0"}, {122, "1.0"}, {132, "0.0"},
      {297, "0"}, {302, "LEADER{"}, {290, "0"}, {291, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "1.0"},
      {21, "0.0"}, {31, "0.0"}, {90, "0"}, {40, "0.36"}, {271, "0"}, {303, "}"}, {272, "9"}, {273, "9"},
      {301, "}"}, {90, "0"}, {170, "1"}, {91, "-1056964608"}, {171, "-2"}, {290, "1"}, {291, "1"},
      {41, "0.36"}, {42, "0.18"}, {172, "2"}, {173, "1"}, {95, "1"}, {174, "1"}, {175, "0"},
      {92, "-1056964608"}, {292, "0"}, {93, "-1056964608"}, {10, "1.0"}, {20, "1.0"}, {30, "1.0"}, {43, "0.0"},
      {176, "0"}, {293, "0"}, {294, "0"}, {178, "0"}, {179, "1"}, {45, "1.0"}, {271, "0"}, {272, "9"},
      {273, "9"}, {295, "0"}};
  replaceSection(kMLeader, groups);
}

// Finds a code inside one part, yet returns the group held by the entity: a pointer into the local
// copy would dangle on return. It counts the same code ahead of the part and asks findGroup for
// that occurrence. In a new leader, 90 occurs once in the context and once in the leader, so the
// entity's 90 is occurrence 2, counting from zero.
const Group* AcDbMLeader::partGroup(Part part, int code) const {
  const GroupList groups = sectionGroups(kMLeader);
  auto [begin, end] = partRange(groups, part == Part::kContext);
  const auto first = groups.begin() + static_cast<std::ptrdiff_t>(begin), last = groups.begin() + static_cast<std::ptrdiff_t>(end);
  // Without this check, a code missing from the context would resolve to a later occurrence in a
  // leader or in the entity's groups.
  if (std::none_of(first, last, [code](const Group& g) { return g.code == code; })) return nullptr;
  const auto before = std::count_if(groups.begin(), first, [code](const Group& g) { return g.code == code; });
  return findGroup(kMLeader, code, static_cast<int>(before));
}

// Overwrites the first group with the code in the part, or adds one at the part's end, which for
// the context is just before its first leader. The whole section is replaced, so pointers from
// partGroup and indexes taken earlier should not be kept across a call.
void AcDbMLeader::setPartGroup(Part part, int code, std::string value) {
  GroupList groups = sectionGroups(kMLeader);
  auto [begin, end] = partRange(groups, part == Part::kContext);
  // The range {0, 0} is partRange's sign for no context. A real context begins at 1 or later,
  // because its opening marker comes before it.
  if (part == Part::kContext && begin == end && begin == 0) return;  // no context to write into
  auto at = std::find_if(groups.begin() + static_cast<std::ptrdiff_t>(begin), groups.begin() + static_cast<std::ptrdiff_t>(end),
                         [code](const Group& g) { return g.code == code; });
  if (at != groups.begin() + static_cast<std::ptrdiff_t>(end)) at->value = std::move(value);
  else groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(end), {code, std::move(value)});
  replaceSection(kMLeader, groups);
}

// The fallback covers both an absent group and a value that does not parse; partInt does the same.
double AcDbMLeader::partReal(Part part, int code, double fallback) const {
  const Group* g = partGroup(part, code);
  return g ? nw::parseDouble(g->value).value_or(fallback) : fallback;
}
long long AcDbMLeader::partInt(Part part, int code, long long fallback) const {
  const Group* g = partGroup(part, code);
  return g ? nw::parseInteger(g->value).value_or(fallback) : fallback;
}
// Handles are resolved through the database, so an entity outside any database reads each id as
// null even when the group is there. A handle of 0 also means null.
AcDbObjectId AcDbMLeader::partId(Part part, int code) const {
  const Group* g = partGroup(part, code);
  std::uint64_t handle = 0;
  AcDbDatabase* db = database();
  if (!g || !db || !nw::dxf::parseHandle(g->value, handle) || handle == 0) return AcDbObjectId();
  return db->nwImpl().idOf(handle);
}

// Common path of the property setters. A code of 0 skips that part and a negative bit leaves the
// flag alone. Bits are only added here: setting a property back to its earlier value keeps its
// override bit.
Acad::ErrorStatus AcDbMLeader::writeOverride(int code, int contextCode, std::string value, int overrideBit) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  // The context takes a copy first because the entity write below moves the value away.
  if (contextCode != 0) setPartGroup(Part::kContext, contextCode, value);
  if (code != 0) setPartGroup(Part::kEntity, code, std::move(value));
  if (overrideBit >= 0) {
    // The shift is done on a long long, and the bits already set are kept: 1024 with bit 16
    // becomes 66560.
    const long long flags = partInt(Part::kEntity, 90, 0) | (1LL << overrideBit);
    setPartGroup(Part::kEntity, 90, std::to_string(flags));
  }
  return Acad::eOk;
}

AcDbObjectId AcDbMLeader::MLeaderStyle() const { return partId(Part::kEntity, 340); }
// Passing -1 means that choosing a style marks no property as overridden.
Acad::ErrorStatus AcDbMLeader::setMLeaderStyle(AcDbObjectId style) { return writeOverride(340, 0, nw::cad::handleText(style), -1); }
std::wstring AcDbMLeader::nwTextContents() const {
  // The context range ends before the first leader, so the 304 that opens a leader line cannot be
  // taken for the text.
  const Group* g = partGroup(Part::kContext, 304);
  return g ? nw::dxf::decodeValue(g->value) : std::wstring();
}
int AcDbMLeader::leaderLineType() const { return static_cast<int>(partInt(Part::kEntity, 170, 1)); }
Acad::ErrorStatus AcDbMLeader::setLeaderLineType(int type) {
  NW_MLEADER_REQUIRE(type >= 0 && type <= 2);
  return writeOverride(170, 0, std::to_string(type), kLeaderLineTypeBit);
}
AcCmColor AcDbMLeader::leaderLineColor() const { return AcCmColor::nwFromPacked(partInt(Part::kEntity, 91, 0xC0000000LL)); }
Acad::ErrorStatus AcDbMLeader::setLeaderLineColor(const AcCmColor& color) {
  return writeOverride(91, 0, std::to_string(color.nwPacked()), kLeaderLineColorBit);
}
AcDbObjectId AcDbMLeader::leaderLineTypeId() const { return partId(Part::kEntity, 341); }
Acad::ErrorStatus AcDbMLeader::setLeaderLineTypeId(AcDbObjectId linetype) {
  return writeOverride(341, 0, nw::cad::handleText(linetype), kLeaderLineTypeIdBit);
}
AcDb::LineWeight AcDbMLeader::leaderLineWeight() const {
  return static_cast<AcDb::LineWeight>(partInt(Part::kEntity, 171, AcDb::kLnWtByBlock));
}
Acad::ErrorStatus AcDbMLeader::setLeaderLineWeight(AcDb::LineWeight weight) {
  return writeOverride(171, 0, std::to_string(static_cast<int>(weight)), kLeaderLineWeightBit);
}
bool AcDbMLeader::enableLanding() const { return partInt(Part::kEntity, 290, 1) != 0; }
Acad::ErrorStatus AcDbMLeader::setEnableLanding(bool enable) { return writeOverride(290, 0, enable ? "1" : "0", kEnableLandingBit); }
bool AcDbMLeader::enableDogleg() const { return partInt(Part::kEntity, 291, 1) != 0; }
Acad::ErrorStatus AcDbMLeader::setEnableDogleg(bool enable) { return writeOverride(291, 0, enable ? "1" : "0", kEnableDoglegBit); }
double AcDbMLeader::doglegLength() const { return partReal(Part::kEntity, 41, 0); }
Acad::ErrorStatus AcDbMLeader::setDoglegLength(double length) {
  return writeOverride(41, 0, nw::cad::realText(length), kDoglegLengthBit);
}
// Starts from the entity's length (41) and lets the leader's own 40 replace it. A leader that has
// its own 40 therefore does not follow the entity-wide setter: after setDoglegLength(0.5) on a new
// entity, leader 0 still reads 0.36.
Acad::ErrorStatus AcDbMLeader::doglegLength(int leaderIndex, double& length) const {
  const GroupList groups = sectionGroups(kMLeader);
  std::size_t begin = 0, end = 0;
  if (leaderIndex < 0 || !leaderRange(groups, leaderIndex, begin, end)) return Acad::eInvalidIndex;
  length = doglegLength();
  for (std::size_t i = begin; i < end; ++i)
    if (groups[i].code == 40) length = nw::parseDouble(groups[i].value).value_or(length);
  return Acad::eOk;
}
// Changes one leader's 40 and leaves both the entity's 41 and the override flag as they were.
Acad::ErrorStatus AcDbMLeader::setDoglegLength(int leaderIndex, double length) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  GroupList groups = sectionGroups(kMLeader);
  std::size_t begin = 0, end = 0;
  if (leaderIndex < 0 || !leaderRange(groups, leaderIndex, begin, end)) return Acad::eInvalidIndex;
  auto first = groups.begin() + static_cast<std::ptrdiff_t>(begin), last = groups.begin() + static_cast<std::ptrdiff_t>(end);
  auto at = std::find_if(first, last, [](const Group& g) { return g.code == 40; });
  if (at != last) at->value = nw::cad::realText(length);
  else groups.insert(last, {40, nw::cad::realText(length)});
  replaceSection(kMLeader, groups);
  return Acad::eOk;
}
AcDbObjectId AcDbMLeader::arrowSymbolId() const { return partId(Part::kEntity, 342); }
Acad::ErrorStatus AcDbMLeader::setArrowSymbolId(AcDbObjectId arrow) {
  return writeOverride(342, 0, nw::cad::handleText(arrow), kArrowSymbolBit);
}
// The entity's 42 wins, then the context's 140, then 0.18. The setter writes both groups so that
// the two sources agree.
double AcDbMLeader::arrowSize() const { return partReal(Part::kEntity, 42, partReal(Part::kContext, 140, 0.18)); }
Acad::ErrorStatus AcDbMLeader::setArrowSize(double size) { return writeOverride(42, 140, nw::cad::realText(size), kArrowSizeBit); }
int AcDbMLeader::contentType() const { return static_cast<int>(partInt(Part::kEntity, 172, 2)); }
AcDbObjectId AcDbMLeader::textStyleId() const {
  AcDbObjectId id = partId(Part::kEntity, 343);
  // The context keeps its text style under 340, the code that holds the multileader style among
  // the entity's groups, so the part must be named with the code.
  return id.isNull() ? partId(Part::kContext, 340) : id;
}
Acad::ErrorStatus AcDbMLeader::setTextStyleId(AcDbObjectId style) {
  return writeOverride(343, 340, nw::cad::handleText(style), kTextStyleBit);
}
double AcDbMLeader::textHeight() const { return partReal(Part::kContext, 41, 0); }
Acad::ErrorStatus AcDbMLeader::setTextHeight(double height) {
  NW_MLEADER_REQUIRE(height > 0);
  // Text height lives in the context alone; the 0 stops writeOverride from adding an entity group
  // for it.
  return writeOverride(0, 41, nw::cad::realText(height), kTextHeightBit);
}
int AcDbMLeader::textAttachmentDirection() const { return static_cast<int>(partInt(Part::kEntity, 271, 0)); }
Acad::ErrorStatus AcDbMLeader::setTextAttachmentDirection(int direction) {
  NW_MLEADER_REQUIRE(direction == 0 || direction == 1);
  return writeOverride(271, 0, std::to_string(direction), kTextAttachmentDirectionBit);
}

namespace {
// Where one direction's attachment is stored: its code in the entity, its code in the context (0
// when it has none there) and its override bit.
struct AttachmentCodes {
  int entity, context, bit;
};
bool attachmentCodes(AcDbMLeader::LeaderDirection direction, AttachmentCodes& codes) {
  switch (direction) {
    case AcDbMLeader::kLeftLeader: codes = {173, 174, kTextLeftAttachmentBit}; return true;
    case AcDbMLeader::kRightLeader: codes = {95, 175, kTextRightAttachmentBit}; return true;
    case AcDbMLeader::kTopLeader: codes = {273, 0, kTextTopAttachmentBit}; return true;
    case AcDbMLeader::kBottomLeader: codes = {272, 0, kTextBottomAttachmentBit}; return true;
  }
  // Reached for a value outside the four directions. The getter then returns -1 and the setter
  // eInvalidInput.
  return false;
}
}  // namespace

int AcDbMLeader::textAttachmentType(LeaderDirection direction) const {
  AttachmentCodes codes{};
  return attachmentCodes(direction, codes) ? static_cast<int>(partInt(Part::kEntity, codes.entity, 0)) : -1;
}
Acad::ErrorStatus AcDbMLeader::setTextAttachmentType(int type, LeaderDirection direction) {
  AttachmentCodes codes{};
  // The check also fills codes, so it has to stay ahead of the write. The type itself is passed on
  // without a range check.
  NW_MLEADER_REQUIRE(attachmentCodes(direction, codes));
  return writeOverride(codes.entity, codes.context, std::to_string(type), codes.bit);
}
int AcDbMLeader::textAlignmentType() const { return static_cast<int>(partInt(Part::kEntity, 175, 0)); }
Acad::ErrorStatus AcDbMLeader::setTextAlignmentType(int type) {
  return writeOverride(175, 176, std::to_string(type), kTextAlignmentBit);
}
bool AcDbMLeader::enableFrameText() const { return partInt(Part::kEntity, 292, 0) != 0; }
Acad::ErrorStatus AcDbMLeader::setEnableFrameText(bool enable) {
  return writeOverride(292, 0, enable ? "1" : "0", kEnableFrameTextBit);
}
double AcDbMLeader::landingGap() const { return partReal(Part::kContext, 145, 0); }
Acad::ErrorStatus AcDbMLeader::setLandingGap(double gap) { return writeOverride(0, 145, nw::cad::realText(gap), kLandingGapBit); }
// Reads the entity's 45, then the context's 40, then 1; setScale keeps the two groups equal.
double AcDbMLeader::scale() const { return partReal(Part::kEntity, 45, partReal(Part::kContext, 40, 1)); }
Acad::ErrorStatus AcDbMLeader::setScale(double scale) {
  NW_MLEADER_REQUIRE(scale > 0);
  return writeOverride(45, 40, nw::cad::realText(scale), kScaleBit);
}

// Builds a new AcDbMText from the context's groups and hands its ownership to the caller; changes
// to it do not reach the leader until setMText. Returns null when the context's 290 says there is
// no text, as after setBlockContentId.
AcDbMText* AcDbMLeader::mtext() const {
  if (partInt(Part::kContext, 290, 0) == 0) return nullptr;
  auto text = std::make_unique<AcDbMText>();
  const auto contextPoint = [this](int code, const AcGePoint3d& fallback) {
    // The x group decides whether the point exists. If it does, a missing y or z reads as 0 rather
    // than taking the fallback's coordinate.
    if (!partGroup(Part::kContext, code)) return fallback;
    return AcGePoint3d(partReal(Part::kContext, code, 0), partReal(Part::kContext, code + 10, 0), partReal(Part::kContext, code + 20, 0));
  };
  text->setContents(nwTextContents().c_str());
  text->setLocation(contextPoint(12, AcGePoint3d()));
  const AcGePoint3d direction = contextPoint(13, AcGePoint3d(1, 0, 0));
  // The stored angle wins over the direction vector. Without a 42, a direction of (0, 1, 0) gives
  // atan2(1, 0), about 1.5708.
  text->setRotation(partGroup(Part::kContext, 42) ? partReal(Part::kContext, 42, 0) : std::atan2(direction.y, direction.x));
  text->setWidth(partReal(Part::kContext, 43, 0));
  // A zero or missing height leaves the new text's default in place. Attachment and flow values
  // outside their enums are passed over in the same way.
  if (double height = textHeight(); height > 0) text->setTextHeight(height);
  // Limits the factor to 0.25 through 4, so a stored 0.1 is applied as 0.25.
  text->setLineSpacingFactor(std::clamp(partReal(Part::kContext, 45, 1), 0.25, 4.0));
  text->setLineSpacingStyle(partInt(Part::kContext, 170, 1) == 2 ? 2 : 1);
  const long long attachment = partInt(Part::kContext, 171, 1);
  if (attachment >= AcDbMText::kTopLeft && attachment <= AcDbMText::kBottomRight)
    text->setAttachment(static_cast<AcDbMText::AttachmentPoint>(attachment));
  const long long flow = partInt(Part::kContext, 172, AcDbMText::kByStyle);
  if (flow >= AcDbMText::kLtoR && flow <= AcDbMText::kByStyle) text->setFlowDirection(static_cast<AcDbMText::FlowDirection>(flow));
  text->setBackgroundFill(partInt(Part::kContext, 292, 0) != 0);
  text->setTextStyle(textStyleId());
  return text.release();
}

// Copies the text's properties into the context and keeps no hold on the object. All checks come
// before the first write, so a refused call changes nothing. A context that holds a block (296
// set) is refused.
Acad::ErrorStatus AcDbMLeader::setMText(const AcDbMText* text) {
  NW_MLEADER_REQUIRE(text && partInt(Part::kContext, 296, 0) == 0);
  const auto contextPoint = [this](int code, const AcGePoint3d& p) {
    setPartGroup(Part::kContext, code, nw::cad::realText(p.x));
    setPartGroup(Part::kContext, code + 10, nw::cad::realText(p.y));
    setPartGroup(Part::kContext, code + 20, nw::cad::realText(p.z));
  };
  setPartGroup(Part::kContext, 290, "1");
  setPartGroup(Part::kContext, 304, nw::dxf::encodeValue(text->contents()));
  // A null style keeps the context's present 340, and a height of 0 further down likewise keeps
  // the present 41.
  if (!text->textStyle().isNull()) setPartGroup(Part::kContext, 340, nw::cad::handleText(text->textStyle()));
  contextPoint(12, text->location());
  const double rotation = text->rotation();
  // Direction and angle are written from one rotation so that they agree, whichever of them a
  // reader uses: a quarter turn gives (0, 1, 0) apart from rounding.
  contextPoint(13, AcGePoint3d(std::cos(rotation), std::sin(rotation), 0));
  setPartGroup(Part::kContext, 42, nw::cad::realText(rotation));
  setPartGroup(Part::kContext, 43, nw::cad::realText(text->width()));
  if (text->textHeight() > 0) setPartGroup(Part::kContext, 41, nw::cad::realText(text->textHeight()));
  setPartGroup(Part::kContext, 45, nw::cad::realText(text->lineSpacingFactor()));
  setPartGroup(Part::kContext, 170, std::to_string(text->lineSpacingStyle()));
  setPartGroup(Part::kContext, 171, std::to_string(static_cast<int>(text->attachment())));
  setPartGroup(Part::kContext, 172, std::to_string(static_cast<int>(text->flowDirection())));
  setPartGroup(Part::kContext, 292, text->backgroundFillOn() ? "1" : "0");
  // The entity's 172 is the content type, while the context's 172 written above is the flow
  // direction. The value 2 goes with text and 1 with a block.
  setPartGroup(Part::kEntity, 172, "2");
  return Acad::eOk;
}

// ---- block content -------------------------------------------------------------------

namespace {
constexpr const char* kByBlockColor = "-1056964608";

// The index of the first group with `code` in [begin, end), or end.
std::size_t findCode(const GroupList& groups, std::size_t begin, std::size_t end, int code) {
  for (std::size_t i = begin; i < end; ++i)
    if (groups[i].code == code) return i;
  return end;
}

void pushPoint(GroupList& groups, int code, const AcGePoint3d& p) {
  groups.push_back({code, nw::cad::realText(p.x)});
  groups.push_back({code + 10, nw::cad::realText(p.y)});
  groups.push_back({code + 20, nw::cad::realText(p.z)});
}
}  // namespace

// The context's 341 counts only while 296 says it holds a block. Among the entity's groups, 341 is
// the leader linetype.
AcDbObjectId AcDbMLeader::blockContentId() const {
  AcDbObjectId id = partId(Part::kEntity, 344);
  return id.isNull() && partInt(Part::kContext, 296, 0) != 0 ? partId(Part::kContext, 341) : id;
}

// Turns text content into block content, or swaps the block when there already is one, then writes
// the same id among the entity's groups. The context and the entity's 344 must name the same
// block, since blockContentId reads 344 first.
Acad::ErrorStatus AcDbMLeader::setBlockContentId(AcDbObjectId block) {
  NW_MLEADER_REQUIRE(!block.isNull());
  GroupList groups = sectionGroups(kMLeader);
  auto [begin, end] = partRange(groups, true);
  const std::size_t hasText = findCode(groups, begin, end, 290);
  // The search starts at the 290 because everything between the two flags is treated as the text
  // content. If 290 is missing, this search is empty and also returns end.
  const std::size_t hasBlock = findCode(groups, hasText, end, 296);
  if (hasText == end || hasBlock == end) return Acad::eInvalidInput;  // no context data to hold a block
  // With a block already in place only its id changes, so position, scale and rotation survive the
  // swap.
  if (groups[hasBlock].value == "1") {
    const std::size_t at = findCode(groups, hasBlock, end, 341);
    if (at != end) groups[at].value = nw::cad::handleText(block);
  } else {
    // The text content goes; a block placed at the origin, unscaled, takes its place.
    GroupList content = {{341, nw::cad::handleText(block)}};
    pushPoint(content, 14, AcGePoint3d(0, 0, 1));
    pushPoint(content, 15, AcGePoint3d());
    pushPoint(content, 16, AcGePoint3d(1, 1, 1));
    content.push_back({46, "0.0"});
    content.push_back({93, kByBlockColor});
    // Sixteen values form a 4 by 4 identity matrix: i % 5 is 0 at 0, 5, 10 and 15, the diagonal.
    for (int i = 0; i < 16; ++i) content.push_back({47, i % 5 == 0 ? "1.0" : "0.0"});
    groups[hasText].value = "0";
    groups[hasBlock].value = "1";
    // Inserting behind hasBlock first leaves both indexes valid for the erase; erasing first would
    // shift hasBlock. In a new entity 290 is at 13 and 296 at 43: 28 groups go in at 44, then the
    // 29 text groups from 14 to 42 go out.
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(hasBlock) + 1, content.begin(), content.end());
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(hasText) + 1, groups.begin() + static_cast<std::ptrdiff_t>(hasBlock));
  }
  replaceSection(kMLeader, groups);
  // The entity's own block id stands before its block colour (93), as AutoCAD writes it.
  groups = sectionGroups(kMLeader);
  // The entity's range is computed again because replacing the content can change how many groups
  // come before it.
  auto [entityBegin, entityEnd] = partRange(groups, false);
  if (std::size_t at = findCode(groups, entityBegin, entityEnd, 344); at != entityEnd) {
    groups[at].value = nw::cad::handleText(block);
  } else {
    // Without a 93 this is entityEnd, and the id goes at the end of the section.
    const std::size_t color = findCode(groups, entityBegin, entityEnd, 93);
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(color), {344, nw::cad::handleText(block)});
  }
  replaceSection(kMLeader, groups);
  // Write access was checked at the top, so the result is not needed here. Bits 10 and 19 have no
  // name in OverrideBit.
  writeOverride(172, 0, "1", 10);
  // With both codes 0 no group value is written and the call just sets bit 19. Starting from a
  // flag of 0, the two calls leave 1024 + 524288 = 525312.
  return writeOverride(0, 0, "", 19);
}

AcGePoint3d AcDbMLeader::blockPosition() const {
  return AcGePoint3d(partReal(Part::kContext, 15, 0), partReal(Part::kContext, 25, 0), partReal(Part::kContext, 35, 0));
}

// The position is held twice, as the point 15/25/35 and as the translation in the matrix, and both
// must change together. Refused when the context holds no block.
Acad::ErrorStatus AcDbMLeader::setBlockPosition(const AcGePoint3d& position) {
  NW_MLEADER_REQUIRE(partInt(Part::kContext, 296, 0) != 0);
  setPartGroup(Part::kContext, 15, nw::cad::realText(position.x));
  setPartGroup(Part::kContext, 25, nw::cad::realText(position.y));
  setPartGroup(Part::kContext, 35, nw::cad::realText(position.z));
  // The content's transform (47, row-major) carries the same translation.
  GroupList groups = sectionGroups(kMLeader);
  // The copy searched here was taken after the three writes above; an earlier one would put the
  // old point back at replaceSection.
  auto [begin, end] = partRange(groups, true);
  int element = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (groups[i].code != 47) continue;
    // Elements 3, 7 and 11 end the first three rows of the matrix. For a position of (5, 2, 0)
    // they become 5, 2 and 0, and the other elements stay as they are.
    if (element == 3) groups[i].value = nw::cad::realText(position.x);
    if (element == 7) groups[i].value = nw::cad::realText(position.y);
    if (element == 11) groups[i].value = nw::cad::realText(position.z);
    ++element;
  }
  replaceSection(kMLeader, groups);
  return Acad::eOk;
}

// Reads the x factor alone; y and z are kept in 26 and 36.
double AcDbMLeader::blockScale() const { return partReal(Part::kContext, 16, 1); }
double AcDbMLeader::blockRotation() const { return partReal(Part::kContext, 46, 0); }

// ---- leader lines --------------------------------------------------------------------

namespace {
// One "304 LEADER_LINE{" … "305 }" block: the indexes of its markers, its leader's opening
// marker and its line index (91).
struct LineSpan {
  // Positions in the list given to lineSpans, no longer valid once groups are inserted or erased
  // ahead of them.
  std::size_t open = 0, close = 0, leader = 0;
  // Stays -1 when the line has no readable 91.
  int index = -1;
};

// Collects the lines of all leaders in section order. While outside a leader, the variable leader
// equals groups.size(), which keeps the context's own 304 text from being taken as a line.
std::vector<LineSpan> lineSpans(const GroupList& groups) {
  std::vector<LineSpan> spans;
  std::size_t leader = groups.size();
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (isMarker(groups[i], 302, "LEADER{")) leader = i;
    else if (groups[i].code == 303) leader = groups.size();
    else if (leader != groups.size() && isMarker(groups[i], 304, "LEADER_LINE{")) {
      LineSpan span{i, i, leader, -1};
      // A line without its 305 runs to the end of the section, so close can equal groups.size()
      // and must not be dereferenced unchecked.
      for (span.close = i + 1; span.close < groups.size() && groups[span.close].code != 305; ++span.close)
        if (groups[span.close].code == 91) span.index = nw::parseInteger(groups[span.close].value).value_or(-1);
      spans.push_back(span);
      // Continues behind the closing marker, so groups inside the line are not examined again as
      // leader groups.
      i = span.close;
    }
  }
  return spans;
}

// A point of three groups (code, code + 10, code + 20) starting at `at`.
AcGePoint3d pointAt(const GroupList& groups, std::size_t at) {
  AcGePoint3d p;
  for (std::size_t i = at; i < groups.size() && i < at + 3; ++i) {
    const double v = nw::parseDouble(groups[i].value).value_or(0);
    if (groups[i].code == groups[at].code) p.x = v;
    else if (groups[i].code == groups[at].code + 10) p.y = v;
    else if (groups[i].code == groups[at].code + 20) p.z = v;
  }
  return p;
}

// The leader's own "last leader point" (its 10 when its 290 is set), before its first line.
bool leaderLastPoint(const GroupList& groups, std::size_t leader, AcGePoint3d& point) {
  bool isSet = false;
  for (std::size_t i = leader + 1; i < groups.size() && groups[i].code != 303 && !isMarker(groups[i], 304, "LEADER_LINE{"); ++i) {
    if (groups[i].code == 290) isSet = groups[i].value != "0";
    if (groups[i].code == 10) {
      point = pointAt(groups, i);
      return isSet;
    }
  }
  return false;
}
}  // namespace

std::vector<int> AcDbMLeader::nwLeaderLineIndexes() const {
  std::vector<int> indexes;
  for (const LineSpan& span : lineSpans(sectionGroups(kMLeader))) indexes.push_back(span.index);
  return indexes;
}

// A line's vertices are its own 10s followed by its leader's last point, which the lines of that
// leader share. With own points (0,0,0) and (2,0,0) and a last point of (5,0,0), the result has
// three vertices. The found flag tells a missing line from one without vertices.
std::vector<AcGePoint3d> AcDbMLeader::lineVertices(int leaderLineIndex, bool& found) const {
  const GroupList groups = sectionGroups(kMLeader);
  std::vector<AcGePoint3d> vertices;
  found = false;
  for (const LineSpan& span : lineSpans(groups)) {
    if (span.index != leaderLineIndex) continue;
    found = true;
    for (std::size_t i = span.open + 1; i < span.close; ++i)
      if (groups[i].code == 10) vertices.push_back(pointAt(groups, i));
    AcGePoint3d last;
    // A line that already ends at the leader's last point does not get that vertex twice.
    if (leaderLastPoint(groups, span.leader, last) && (vertices.empty() || !(vertices.back() == last))) vertices.push_back(last);
    break;
  }
  return vertices;
}

// Adds a line with one vertex to the first leader; further vertices come through addLastVertex.
// The leader's last point is left alone, so if it is set it already counts as the new line's end.
Acad::ErrorStatus AcDbMLeader::addLeaderLine(const AcGePoint3d& point, int& leaderLineIndex) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  GroupList groups = sectionGroups(kMLeader);
  std::size_t begin = 0, end = 0;
  if (!leaderRange(groups, 0, begin, end)) return Acad::eInvalidInput;  // no leader to hold the line
  leaderLineIndex = 0;
  for (const LineSpan& span : lineSpans(groups)) leaderLineIndex = std::max(leaderLineIndex, span.index + 1);
  // Lines follow the leader's own groups and its other lines, before its attachment (271).
  std::size_t at = end;
  while (at < groups.size() && groups[at].code != 303 && groups[at].code != 271) ++at;
  GroupList line = {{304, "LEADER_LINE{"}};
  pushPoint(line, 10, point);
  // The 91 follows the point because addLastVertex puts later vertices right before it.
  line.push_back({91, std::to_string(leaderLineIndex)});
  line.push_back({92, kByBlockColor});
  line.push_back({305, "}"});
  groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at), line.begin(), line.end());
  replaceSection(kMLeader, groups);
  return Acad::eOk;
}

// The count includes the leader's shared last point, and is set to 0 when the line is not found.
Acad::ErrorStatus AcDbMLeader::numVertices(int leaderLineIndex, int& count) const {
  bool found = false;
  count = static_cast<int>(lineVertices(leaderLineIndex, found).size());
  return found ? Acad::eOk : Acad::eInvalidIndex;
}

Acad::ErrorStatus AcDbMLeader::getVertex(int leaderLineIndex, int index, AcGePoint3d& point) const {
  bool found = false;
  const std::vector<AcGePoint3d> vertices = lineVertices(leaderLineIndex, found);
  if (!found || index < 0 || index >= static_cast<int>(vertices.size())) return Acad::eInvalidIndex;
  point = vertices[static_cast<std::size_t>(index)];
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMLeader::getFirstVertex(int leaderLineIndex, AcGePoint3d& point) const {
  return getVertex(leaderLineIndex, 0, point);
}

// This is the leader's last point when that is set, otherwise the final point stored in the line
// itself.
Acad::ErrorStatus AcDbMLeader::getLastVertex(int leaderLineIndex, AcGePoint3d& point) const {
  bool found = false;
  const std::vector<AcGePoint3d> vertices = lineVertices(leaderLineIndex, found);
  if (!found || vertices.empty()) return Acad::eInvalidIndex;
  point = vertices.back();
  return Acad::eOk;
}

// Keeps the end point in the leader and the earlier ones in the line. Take a line added at P with
// no last point set: adding A makes A the leader's last point, giving P, A; adding B moves A into
// the line and B into the leader, giving P, A, B.
Acad::ErrorStatus AcDbMLeader::addLastVertex(int leaderLineIndex, const AcGePoint3d& point) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  GroupList groups = sectionGroups(kMLeader);
  const std::vector<LineSpan> spans = lineSpans(groups);
  const auto span = std::find_if(spans.begin(), spans.end(), [&](const LineSpan& l) { return l.index == leaderLineIndex; });
  if (span == spans.end()) return Acad::eInvalidIndex;
  AcGePoint3d oldLast;
  // Must be read before the loop below overwrites the point and sets the flag.
  const bool hadLast = leaderLastPoint(groups, span->leader, oldLast);
  // The leader's last point moves to `point`; the old one becomes the line's own last vertex.
  for (std::size_t i = span->leader + 1; i < span->open; ++i) {
    if (groups[i].code == 290) {
      groups[i].value = "1";
    } else if (groups[i].code == 10) {
      GroupList p;
      pushPoint(p, 10, point);
      // Overwrites three groups in place, which relies on 20 and 30 following the 10. The list
      // keeps its length, so the span's indexes still hold for the insert below.
      std::copy(p.begin(), p.end(), groups.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (hadLast) {
    GroupList p;
    pushPoint(p, 10, oldLast);
    // The old point goes after the line's existing vertices and before its 91, or before the
    // closing marker if there is no 91.
    const std::size_t at = findCode(groups, span->open + 1, span->close, 91);
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at), p.begin(), p.end());
  }
  replaceSection(kMLeader, groups);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMLeader::getLeaderIndex(int leaderLineIndex, int& leaderIndex) const {
  const GroupList groups = sectionGroups(kMLeader);
  for (const LineSpan& span : lineSpans(groups)) {
    if (span.index != leaderLineIndex) continue;
    // The number of leader markers ahead of this line's leader is its zero-based position, the
    // same numbering leaderRange uses: a line in the second leader gives 1.
    leaderIndex = static_cast<int>(std::count_if(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(span.leader),
                                                 [](const Group& g) { return isMarker(g, 302, "LEADER{"); }));
    return Acad::eOk;
  }
  return Acad::eInvalidIndex;
}

Acad::ErrorStatus AcDbMLeader::getDoglegDirection(int leaderIndex, AcGeVector3d& direction) const {
  const GroupList groups = sectionGroups(kMLeader);
  std::size_t begin = 0, end = 0;
  if (leaderIndex < 0 || !leaderRange(groups, leaderIndex, begin, end)) return Acad::eInvalidIndex;
  // The x axis stands in when the leader has no 11.
  direction = AcGeVector3d(1, 0, 0);
  const std::size_t at = findCode(groups, begin, end, 11);
  // Subtracting the origin turns the stored coordinates into a vector. The length is kept as
  // stored, with no normalising.
  if (at != end) direction = pointAt(groups, at) - AcGePoint3d();
  return Acad::eOk;
}
