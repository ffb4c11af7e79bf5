// MLeaderStyleRecord: one multileader style of a feature table's standard — the 42 values kept,
// compared, written into drawings and stored for a multileader style, in one column order
// shared by the standards table "Mleaderstyles_<table>", its cache and the interchange texts.
// MLeaderStyleFields() describes the columns; each names the member that holds it.
//
// Named properties convert as the drawing holds them: the leader linetype by name ("ByLayer"
// when its id does not open), the arrowhead by name ("_ClosedFilled" for the default), the
// text style by name (empty when none opens), the content block by name ("." for none);
// colours as colour indexes. FromDwg/ToDwg are defined with the drawing side of the standards.
// A new record holds empty texts, zeros and false.
//
// Compare: names of the style, linetype, arrowhead and text style without case (an empty text
// style is "Standard"); integers and flags exactly; reals at significant digits
// (AreNumbersEqualAtPrecision): 5 for LANDINGGAP and
// DOGLEGLENGTH, 2 for the others. DESCRIPTION, BITFLAGS, BLOCKID and OVERWRITEPROPCHANGED take
// no part. ToStrings gives the 40 interchange texts ("True"/"False", "%d", "%f"), which are
// stored data: certification checksums are computed over them.
#pragma once

#include <variant>
#include <vector>

#include "platform/mfc/afxstr.h"

class AcDbDatabase;
class AcDbMLeaderStyle;
class MLeaderStyleRecord;
class InterchangeTable;

// Where a column's value lives in the record; the alternative gives the column's kind.
using MLeaderMember = std::variant<CString MLeaderStyleRecord::*, int MLeaderStyleRecord::*, bool MLeaderStyleRecord::*,
                                   double MLeaderStyleRecord::*>;

// One case per member kind, for std::visit over MLeaderField::member.
template <typename... Cases>
struct MLeaderFieldVisitor : Cases... {
  using Cases::operator()...;
};
template <typename... Cases>
MLeaderFieldVisitor(Cases...) -> MLeaderFieldVisitor<Cases...>;

// Significant digits of a column that takes no part in Compare.
inline constexpr int kMLeaderNotCompared = -1;

struct MLeaderField {
  const wchar_t* name;
  MLeaderMember member;
  int digits;         // reals: significant digits of the comparison; else 0, or kMLeaderNotCompared
  bool interchanged;  // false for BITFLAGS and OVERWRITEPROPCHANGED
};

// The 42 columns, NAME first, in column order.
const std::vector<MLeaderField>& MLeaderStyleFields();

class MLeaderStyleRecord {
 public:
  MLeaderStyleRecord() = default;

  // Every member but OVERWRITEPROPCHANGED (left false) from the style.
  void FromDwg(const AcDbMLeaderStyle& style);
  // Writes every member but BITFLAGS and OVERWRITEPROPCHANGED into a style open for write (or
  // new). Names are looked up in `database`, else the style's own, else the working drawing;
  // a name not found sets the null id. Setter statuses are not examined.
  void ToDwg(AcDbMLeaderStyle& style, AcDbDatabase* database) const;

  bool Compare(const MLeaderStyleRecord& other) const;
  bool Differs(const MLeaderStyleRecord& other) const { return !Compare(other); }

  std::vector<CString> ToStrings() const;
  // Fills the record from one data row of the multileader section, as
  // LayerRecord::FromImportRow. Numbers, flags and NAME are required; the other texts may be
  // empty, as ToStrings writes them for a style without them.
  bool FromImportRow(const InterchangeTable& table, int row, CString* message);
  static std::vector<CString> ImportColumns();
  static std::vector<CString> ImportColumnTypes();

  CString GetLeaderLinetype() const { return LEADERLINETYPEID; }
  CString GetTextStyle() const { return TEXTSTYLEID; }

  CString NAME;
  CString DESCRIPTION;
  int BITFLAGS = 0;
  int CONTENTTYPE = 0;
  int DRAWMLEADERORDERTYPE = 0;
  int DRAWLEADERORDERTYPE = 0;
  int MAXLEADERSEGMENTSPOINTS = 0;
  int FIRSTSEGMENTANGLECONSTRAINT = 0;
  int SECONDSEGMENTANGLECONSTRAINT = 0;
  int LEADERLINETYPE = 0;
  int LEADERLINECOLOR = 0;
  CString LEADERLINETYPEID;
  int LEADERLINEWEIGHT = 0;
  bool ENABLELANDING = false;
  double LANDINGGAP = 0;
  bool ENABLEDOGLEG = false;
  double DOGLEGLENGTH = 0;
  CString ARROWSYMBOLID;
  double ARROWSIZE = 0;
  CString TEXTSTYLEID;
  int LEFTTEXTATTACHMENTTYPE = 0;
  int RIGHTTEXTATTACHMENTTYPE = 0;
  int TOPTEXTATTACHMENTTYPE = 0;
  int BOTTOMTEXTATTACHMENTTYPE = 0;
  int TEXTANGLETYPE = 0;
  int TEXTALIGNMENTTYPE = 0;
  bool TEXTALIGNALWAYSLEFT = false;
  int TEXTCOLOR = 0;
  double TEXTHEIGHT = 0;
  bool ENABLEFRAMETEXT = false;
  double ALIGNSPACE = 0;
  CString BLOCKID;
  int BLOCKCOLOR = 0;
  bool ENABLEBLOCKSCALE = false;
  double BLOCKROTATION = 0;
  bool ENABLEBLOCKROTATION = false;
  int BLOCKCONNECTIONTYPE = 0;
  double SCALE = 0;
  bool OVERWRITEPROPCHANGED = false;
  bool ANNOTATIVE = false;
  double BREAKSIZE = 0;
  int TEXTATTACHMENTDIRECTION = 0;
};
