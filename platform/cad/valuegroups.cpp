#include "platform/cad/valuegroups.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cad/dbents.h"
#include "platform/win/numtext.h"

namespace nw::cad {
namespace {

// An optional group of a subclass section and its default; `from` names another section whose
// group of the same code is the default (ATTRIB's alignment point repeats its text's).
struct Optional {
  std::string_view subclass;
  int code;
  std::string_view value;
  std::string_view from = {};
};

// The optional groups, in the order they stand at their section's end. Points are their three
// coordinate groups.
constexpr Optional kOptionals[] = {
    {"AcDbEntity", 62, "256"},
    {"AcDbEntity", 370, "-1"},
    {"AcDbEntity", 48, "1"},
    {"AcDbEntity", 60, "0"},
    {"AcDbPolyline", 43, "0"},
    {"AcDbMText", 72, "1"},
    {"AcDbMText", 73, "1"},
    {"AcDbMText", 44, "1"},
    {"AcDb2dPolyline", 70, "0"},
    {"AcDb2dVertex", 70, "0"},
    {"AcDbSpline", 210, "0"},
    {"AcDbSpline", 220, "0"},
    {"AcDbSpline", 230, "1"},
    {"AcDbSpline", 42, "0.0000000001"},
    {"AcDbSpline", 43, "0.0000000001"},
    {"AcDbSpline", 44, "0.0000000001"},
    {"AcDbAlignedDimension", 50, "0"},
    {"AcDbAttribute", 71, "1"},
    {"AcDbAttribute", 72, "0"},
    {"AcDbAttribute", 11, "", "AcDbText"},
    {"AcDbAttribute", 21, "", "AcDbText"},
    {"AcDbAttribute", 31, "", "AcDbText"},
    {"AcDbAttributeDefinition", 71, "1"},
    {"AcDbAttributeDefinition", 72, "0"},
    {"AcDbAttributeDefinition", 11, "", "AcDbText"},
    {"AcDbAttributeDefinition", 21, "", "AcDbText"},
    {"AcDbAttributeDefinition", 31, "", "AcDbText"},
};

struct Section {
  std::string_view subclass;  // the marker's text; empty before the first marker
  std::size_t begin = 0, end = 0;  // the groups after the marker (or the 101 group)
  bool embedded = false;
};

std::vector<Section> sectionsOf(const GroupList& groups) {
  std::vector<Section> sections;
  Section current;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const int code = groups[i].code;
    if (code != 100 && code != 101) continue;
    current.end = i;
    sections.push_back(current);
    current = Section{code == 100 ? groups[i].value.view() : current.subclass, i + 1, 0, code == 101};
  }
  current.end = groups.size();
  sections.push_back(current);
  return sections;
}

bool isOptional(const Section& section, int code) {
  if (section.embedded) return false;
  return std::any_of(std::begin(kOptionals), std::end(kOptionals),
                     [&](const Optional& o) { return o.subclass == section.subclass && o.code == code; });
}

std::optional<GroupValue> valueIn(const GroupList& groups, const std::vector<Section>& sections,
                                  std::string_view subclass, int code) {
  for (const Section& s : sections) {
    if (s.embedded || s.subclass != subclass) continue;
    for (std::size_t i = s.begin; i < s.end; ++i)
      if (groups[i].code == code) return groups[i].value;
  }
  return std::nullopt;
}

bool isProxyGraphics(const Section& section, int code) {
  return section.subclass == "AcDbEntity" && (code == 92 || code == 160 || code == 310);
}

// The first group of an MTEXT's embedded column object (70) is documented nowhere, and other
// programs write a value of their own there: it is no value of the text.
bool isUndocumentedFlag(const Section& section, int code) {
  return section.embedded && section.subclass == "AcDbMText" && code == 70;
}

// A point's y and z groups (20-37, 120-137, 220-237, 1020-1037) belong to its x group.
bool isCoordinateTail(int code) {
  const int inRange = code % 100;
  return code >= 20 && code < 1100 && inRange >= 20 && inRange < 38 && (code < 300 || code >= 1000);
}

// Sorts [first, end) of `groups` into code order, a point's groups staying together, when the
// section is a record of fields: every code that repeats does so in one run (text chunks).
void sortRecord(GroupList& groups, std::size_t first) {
  std::vector<std::pair<std::size_t, std::size_t>> units;  // [begin, end) of each field
  for (std::size_t i = first; i < groups.size(); ++i) {
    if (!units.empty() && isCoordinateTail(groups[i].code)) {
      units.back().second = i + 1;
      continue;
    }
    units.push_back({i, i + 1});
  }
  std::vector<int> runs;
  for (std::size_t u = 0; u < units.size(); ++u)
    if (u == 0 || groups[units[u].first].code != groups[units[u - 1].first].code) runs.push_back(groups[units[u].first].code);
  std::sort(runs.begin(), runs.end());
  if (std::adjacent_find(runs.begin(), runs.end()) != runs.end()) return;
  std::stable_sort(units.begin(), units.end(),
                   [&](const auto& a, const auto& b) { return groups[a.first].code < groups[b.first].code; });
  GroupList sorted;
  sorted.reserve(groups.size() - first);
  for (const auto& [begin, end] : units)
    for (std::size_t i = begin; i < end; ++i) sorted.push_back(groups[i]);
  std::move(sorted.begin(), sorted.end(), groups.begin() + static_cast<std::ptrdiff_t>(first));
}

// An arc dimension's type, the low four bits of its AcDbDimension 70, is 5 in files before
// R2018 and 8 from R2018 on (ezdxf writes it so): both say "arc dimension", as the class does.
constexpr int kArcDimensionType = 5;
constexpr int kArcDimensionTypeR2018 = 8;
// A multileader's leader line (304 "LEADER_LINE{" ... 305 "}") without its colour (92) has the
// by-block colour, which other programs write out: the raw colour value of by-block.
constexpr std::string_view kLeaderLineStart = "LEADER_LINE{";
constexpr std::string_view kByBlockRawColour = "-1056964608";

// Puts the values programs write in two forms into one.
void canonicalValues(const AcDbObject& object, GroupList& groups) {
  const bool arcDimension = AcDbArcDimension::cast(&object) != nullptr;
  const bool multileader = AcDbMLeader::cast(&object) != nullptr;
  if (!arcDimension && !multileader) return;
  std::string_view subclass;
  bool inLeaderLine = false, leaderLineColour = false;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    Group& g = groups[i];
    if (g.code == 100) subclass = g.value.view();
    if (arcDimension && subclass == "AcDbDimension" && g.code == 70) {
      const long long type = nw::parseInteger(g.value).value_or(0);
      if ((type & 15) == kArcDimensionTypeR2018) g.value = std::to_string((type & ~15LL) | kArcDimensionType);
    }
    if (!multileader) continue;
    if (g.code == 304 && g.value == kLeaderLineStart) {
      inLeaderLine = true;
      leaderLineColour = false;
    } else if (inLeaderLine && g.code == 92) {
      leaderLineColour = true;
    } else if (inLeaderLine && g.code == 305) {
      inLeaderLine = false;
      if (!leaderLineColour) groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(i++), Group{92, kByBlockRawColour});
    }
  }
}

}  // namespace

GroupList valueGroups(const AcDbObject& object) {
  GroupList groups;
  object.nwGroupsView().appendTo(groups);
  const std::vector<Section> sections = sectionsOf(groups);
  if (sections.size() == 1 || AcDbProxyEntity::cast(&object) || AcDbProxyObject::cast(&object)) return groups;
  GroupList out;
  out.reserve(groups.size() + 8);
  for (const Section& section : sections) {
    if (section.begin > 0) out.push_back(groups[section.begin - 1]);
    const std::size_t first = out.size();
    for (std::size_t i = section.begin; i < section.end; ++i) {
      const int code = groups[i].code;
      if (!isProxyGraphics(section, code) && !isOptional(section, code) && !isUndocumentedFlag(section, code))
        out.push_back(groups[i]);
    }
    sortRecord(out, first);
    if (section.embedded) continue;
    for (const Optional& o : kOptionals) {
      if (o.subclass != section.subclass) continue;
      std::optional<GroupValue> value = valueIn(groups, sections, o.subclass, o.code);
      if (!value && !o.from.empty()) value = valueIn(groups, sections, o.from, o.code);
      if (!value && o.from.empty()) value = GroupValue(o.value);
      if (value) out.push_back({o.code, *value});
    }
  }
  canonicalValues(object, out);
  return out;
}

}  // namespace nw::cad
