/*
 * Compares multileader style records and turns them into texts for interchange, all driven by one
 * table of fields. Each row ties a column name to a record member, a comparison precision and an
 * interchange flag. Comparison, values, column names and column types all walk that table, so a
 * field added there takes part in each of them as its row says.
 */
#include "qvslib/src/ftm/mleaderstylerecord.h"

#include <string>

#include "platform/win/numtext.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/defaulttextstyle.h"

namespace {

using R = MLeaderStyleRecord;

// The third value is the number of digits for comparing a double; for other types it matters only
// when it is kMLeaderNotCompared, which leaves the field out of Compare. The last value says
// whether the field appears in the texts and import columns. The order of the rows is the order of
// those columns, so moving or inserting a row shifts the ones after it.
const MLeaderField kFields[] = {
    {L"NAME", &R::NAME, 0, true},
    {L"DESCRIPTION", &R::DESCRIPTION, kMLeaderNotCompared, true},
    {L"BITFLAGS", &R::BITFLAGS, kMLeaderNotCompared, false},
    {L"CONTENTTYPE", &R::CONTENTTYPE, 0, true},
    {L"DRAWMLEADERORDERTYPE", &R::DRAWMLEADERORDERTYPE, 0, true},
    {L"DRAWLEADERORDERTYPE", &R::DRAWLEADERORDERTYPE, 0, true},
    {L"MAXLEADERSEGMENTSPOINTS", &R::MAXLEADERSEGMENTSPOINTS, 0, true},
    {L"FIRSTSEGMENTANGLECONSTRAINT", &R::FIRSTSEGMENTANGLECONSTRAINT, 0, true},
    {L"SECONDSEGMENTANGLECONSTRAINT", &R::SECONDSEGMENTANGLECONSTRAINT, 0, true},
    {L"LEADERLINETYPE", &R::LEADERLINETYPE, 0, true},
    {L"LEADERLINECOLOR", &R::LEADERLINECOLOR, 0, true},
    {L"LEADERLINETYPEID", &R::LEADERLINETYPEID, 0, true},
    {L"LEADERLINEWEIGHT", &R::LEADERLINEWEIGHT, 0, true},
    {L"ENABLELANDING", &R::ENABLELANDING, 0, true},
    {L"LANDINGGAP", &R::LANDINGGAP, 5, true},
    {L"ENABLEDOGLEG", &R::ENABLEDOGLEG, 0, true},
    {L"DOGLEGLENGTH", &R::DOGLEGLENGTH, 5, true},
    {L"ARROWSYMBOLID", &R::ARROWSYMBOLID, 0, true},
    {L"ARROWSIZE", &R::ARROWSIZE, 2, true},
    {L"TEXTSTYLEID", &R::TEXTSTYLEID, 0, true},
    {L"LEFTTEXTATTACHMENTTYPE", &R::LEFTTEXTATTACHMENTTYPE, 0, true},
    {L"RIGHTTEXTATTACHMENTTYPE", &R::RIGHTTEXTATTACHMENTTYPE, 0, true},
    {L"TOPTEXTATTACHMENTTYPE", &R::TOPTEXTATTACHMENTTYPE, 0, true},
    {L"BOTTOMTEXTATTACHMENTTYPE", &R::BOTTOMTEXTATTACHMENTTYPE, 0, true},
    {L"TEXTANGLETYPE", &R::TEXTANGLETYPE, 0, true},
    {L"TEXTALIGNMENTTYPE", &R::TEXTALIGNMENTTYPE, 0, true},
    {L"TEXTALIGNALWAYSLEFT", &R::TEXTALIGNALWAYSLEFT, 0, true},
    {L"TEXTCOLOR", &R::TEXTCOLOR, 0, true},
    {L"TEXTHEIGHT", &R::TEXTHEIGHT, 2, true},
    {L"ENABLEFRAMETEXT", &R::ENABLEFRAMETEXT, 0, true},
    {L"ALIGNSPACE", &R::ALIGNSPACE, 2, true},
    {L"BLOCKID", &R::BLOCKID, kMLeaderNotCompared, true},
    {L"BLOCKCOLOR", &R::BLOCKCOLOR, 0, true},
    {L"ENABLEBLOCKSCALE", &R::ENABLEBLOCKSCALE, 0, true},
    {L"BLOCKROTATION", &R::BLOCKROTATION, 2, true},
    {L"ENABLEBLOCKROTATION", &R::ENABLEBLOCKROTATION, 0, true},
    {L"BLOCKCONNECTIONTYPE", &R::BLOCKCONNECTIONTYPE, 0, true},
    {L"SCALE", &R::SCALE, 2, true},
    {L"OVERWRITEPROPCHANGED", &R::OVERWRITEPROPCHANGED, kMLeaderNotCompared, false},
    {L"ANNOTATIVE", &R::ANNOTATIVE, 0, true},
    {L"BREAKSIZE", &R::BREAKSIZE, 2, true},
    {L"TEXTATTACHMENTDIRECTION", &R::TEXTATTACHMENTDIRECTION, 0, true},
};

// The type of the member pointer picks the comparison: texts ignore case, integers and flags must
// be equal, and doubles are compared at the row's digits, such as 5 for LANDINGGAP and 2 for
// ARROWSIZE.
bool fieldsEqual(const MLeaderField& field, const R& a, const R& b) {
  return std::visit(MLeaderFieldVisitor{[&](CString R::*m) {
                                          // Both text style names pass through TextStyleOrStandard
                                          // first, so two spellings that it maps to the same name
                                          // count as equal.
                                          if (m == &R::TEXTSTYLEID)
                                            return TextStyleOrStandard(a.*m).CompareNoCase(TextStyleOrStandard(b.*m)) == 0;
                                          return (a.*m).CompareNoCase(b.*m) == 0;
                                        },
                               [&](int R::*m) { return a.*m == b.*m; },
                               [&](bool R::*m) { return a.*m == b.*m; },
                               [&](double R::*m) { return AreNumbersEqualAtPrecision(a.*m, b.*m, field.digits); }},
                    field.member);
}

}  // namespace

const std::vector<MLeaderField>& MLeaderStyleFields() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<MLeaderField> fields(std::begin(kFields), std::end(kFields));
  return fields;
}

bool MLeaderStyleRecord::Compare(const MLeaderStyleRecord& other) const {
  // A single differing field makes the result false and no later field sets it back. Differences
  // in DESCRIPTION, BITFLAGS, BLOCKID and OVERWRITEPROPCHANGED are ignored.
  bool equal = true;
  for (const MLeaderField& field : MLeaderStyleFields())
    if (field.digits != kMLeaderNotCompared && !fieldsEqual(field, *this, other)) equal = false;
  return equal;
}

// Gives the values in table order without names, so a value finds its column only by its position
// in ImportColumns.
std::vector<CString> MLeaderStyleRecord::ToStrings() const {
  std::vector<CString> strings;
  for (const MLeaderField& field : MLeaderStyleFields()) {
    // The same flag filters the columns and their types; if one of the three filtered differently,
    // values would land under the wrong heading.
    if (!field.interchanged) continue;
    // Numbers are written with six decimals, so 0.18 becomes "0.180000". That is finer than the
    // highest precision compared, which is 5. Flags become "True" or "False".
    strings.push_back(std::visit(
        MLeaderFieldVisitor{[&](CString R::*m) { return this->*m; },
                   [&](int R::*m) { return CString(std::to_wstring(this->*m)); },
                   [&](bool R::*m) { return CString(this->*m ? L"True" : L"False"); },
                   [&](double R::*m) { return CString(nw::formatDoubleW(this->*m, 'f', 6)); }},
        field.member));
  }
  return strings;
}

// Must list the same fields in the same order as ToStrings and ImportColumnTypes, which holds
// because all three walk the table with the same filter.
std::vector<CString> MLeaderStyleRecord::ImportColumns() {
  std::vector<CString> names;
  for (const MLeaderField& field : MLeaderStyleFields())
    if (field.interchanged) names.emplace_back(field.name);
  return names;
}

std::vector<CString> MLeaderStyleRecord::ImportColumnTypes() {
  // Indexed by the alternative that the row's member variant holds, so the names must follow the
  // order in which the variant lists its types. TEXTSTYLEID, for instance, is a text member and
  // needs index 0 to give "string"; a new member type needs a name here as well.
  static const wchar_t* const kTypeNames[] = {L"string", L"int", L"bool", L"float"};
  std::vector<CString> types;
  for (const MLeaderField& field : MLeaderStyleFields())
    if (field.interchanged) types.emplace_back(kTypeNames[field.member.index()]);
  return types;
}
