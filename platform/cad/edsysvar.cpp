/*
 * Reads and writes the host's named settings through one table that says, for each name, whether
 * its value lives in the drawing's header, the current document's state or the registry profile,
 * or is worked out by a function. A get or set finds the name without regard to case, then read()
 * or write() uses the entry's own function or goes by its scope; a name the table lacks is tried
 * as a raw header variable of the drawing. Setting converts and checks the value first, then tells
 * the editor reactors before and after the write. The table is built once at first use and stays
 * unchanged, so pointers into it remain good. readDrawing is the shared state that turns drawing
 * reads to another database for the length of one call.
 */
#include "platform/cad/edsysvar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cad/acdocman.h"
#include "platform/cad/aced.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edprint.h"
#include "platform/win/codepage.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"
#include "platform/win/registry.h"
#include "platform/win/shellfolders.h"

namespace nw::ed {
namespace {

// ASCII, which every variable name is, without the locale's tables.
wchar_t upperChar(wchar_t c) {
  // Non-ASCII letters go through towupper and so depend on the C locale. NameHash and NameEqual
  // both fold through this function; folding in one of them by other means would make equal names
  // land in different buckets.
  if (c >= 0x80) return static_cast<wchar_t>(std::towupper(c));
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - (L'a' - L'A')) : c;
}

std::wstring upper(std::wstring_view text) {
  std::wstring result(text);
  for (auto& c : result) c = upperChar(c);
  return result;
}

// A drawing variable kept as one header variable: its DXF group code and default.
struct HeaderBinding {
  // For a point this is the group of x; y and z follow at code + 10 and code + 20.
  int code;
  // Returned when the header lacks the variable or holds text that does not parse as its type.
  VarValue fallback;
};

// How one variable is read and written (null setter: read-only).
struct Variable {
  // info.readOnly is what makes setSysVar refuse a write. A null set function does not: write()
  // then stores the value by scope.
  VarInfo info;
  std::optional<HeaderBinding> header;           // drawing variables stored as "$NAME"
  VarValue fallback;                             // document and profile variables
  // When present it replaces the look-up by scope altogether, and setSysVarInternal leaves such a
  // variable alone.
  std::function<std::optional<VarValue>()> get;  // computed variables
  // Runs in place of the store by scope, so it has to save the value itself and return false when
  // that fails.
  std::function<bool(const VarValue&)> set;      // checked or special writes
  // Called after typeFits has passed, so it may use std::get for the variable's type without
  // testing it. Null means no range applies.
  std::function<bool(const VarValue&)> valid;    // range check
};

// The drawing a read of another drawing's variables looks at in place of the current one.
AcDbDatabase* readDrawing = nullptr;

// An explicit read of another drawing wins over the current document's database, and the working
// database serves when no document is current. The result can be null; needsDocument tests for
// that before the getters and setters dereference it.
AcDbDatabase* drawing() {
  if (readDrawing) return readDrawing;
  if (AcApDocument* document = acDocManager->curDocument()) return document->database();
  return acdbHostApplicationServices()->workingDatabase();
}

// Follows the current document even while readDrawing is set, so document variables are not
// redirected by a read of another drawing.
DocumentEditorState* documentState() {
  AcApDocument* document = acDocManager->curDocument();
  return document ? &document->nwEditorState() : nullptr;
}

// ---- Profile values in the registry store.

std::wstring hostKey() { return L"Software\\Normwright\\Host"; }

// Gives a value as text whatever its stored type: a DWORD of 1 comes back as "1", so that
// parseValue can treat both forms alike. A missing key or value gives nullopt, which read() turns
// into the default.
std::optional<std::wstring> regText(const std::wstring& key, const std::wstring& name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, bytes = 0;
  std::optional<std::wstring> result;
  if (RegQueryValueExW(handle, name.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS) {
    // One spare zeroed WCHAR ends the text even when the stored data has no terminator, since the
    // registry does not promise one.
    std::vector<BYTE> data(bytes + sizeof(WCHAR));
    if (RegQueryValueExW(handle, name.c_str(), nullptr, &type, data.data(), &bytes) == ERROR_SUCCESS) {
      if (type == REG_DWORD) {
        DWORD value = 0;
        std::memcpy(&value, data.data(), sizeof(value));
        result = std::to_wstring(static_cast<int>(value));
      } else {
        result = std::wstring(reinterpret_cast<const WCHAR*>(data.data()));
      }
    }
  }
  RegCloseKey(handle);
  return result;
}

// Creates the key when it does not exist yet, so the first setting saved in a profile needs no
// preparation. Numbers are stored as text too; see valueText.
bool regSetText(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS)
    return false;
  // The size is in bytes and counts the terminator: "1" is two characters, so 2 * sizeof(WCHAR)
  // bytes.
  const LSTATUS status = RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(handle);
  return status == ERROR_SUCCESS;
}

// The registry form of a value, which parseSysVarText reads back by the variable's type. Seventeen
// significant digits are enough for a double to come back unchanged. A point becomes "x,y,z".
std::wstring valueText(const VarValue& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_wstring(*i);
  if (const double* r = std::get_if<double>(&value)) return nw::formatDoubleW(*r, 'g', 17);
  if (const std::wstring* s = std::get_if<std::wstring>(&value)) return *s;
  const auto& p = std::get<AcGePoint3d>(value);
  return nw::formatDoubleW(p.x, 'g', 17) + L"," + nw::formatDoubleW(p.y, 'g', 17) + L"," + nw::formatDoubleW(p.z, 'g', 17);
}

}  // namespace

// Types other than the integer, real and text ones are read as points. A number that does not
// parse gives nullopt, not zero, so the caller can fall back to a default.
std::optional<VarValue> parseSysVarText(short type, const std::wstring& text) {
  switch (type) {
    case RTSHORT:
    case RTLONG:
      if (auto i = nw::parseInteger(text)) return VarValue(static_cast<int>(*i));
      return std::nullopt;
    case RTREAL:
      if (auto r = nw::parseFiniteDouble(text)) return VarValue(*r);
      return std::nullopt;
    case RTSTR: return VarValue(text);
    default: {
      double xyz[3] = {0, 0, 0};
      std::wstring_view rest = text;
      // Takes up to three numbers separated by commas. "12,9" sets x and y, stops at the missing
      // second comma and leaves z at 0; a bad part makes the whole text fail.
      for (int k = 0; k < 3; ++k) {
        const auto comma = rest.find(L',');
        auto v = nw::parseFiniteDouble(rest.substr(0, comma));
        if (!v) return std::nullopt;
        xyz[k] = *v;
        if (comma == std::wstring_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
      return VarValue(AcGePoint3d(xyz[0], xyz[1], xyz[2]));
    }
  }
}

namespace {

std::optional<VarValue> parseValue(short type, const std::wstring& text) { return parseSysVarText(type, text); }

// ---- Drawing values in the header.

std::optional<VarValue> headerValue(const AcDbDatabase& db, const std::wstring& name, short type, int code) {
  // An absent variable and one with no groups both give nullopt, and read() then supplies the
  // default.
  nw::cad::GroupList groups;
  if (!db.nwHeaderVar(L"$" + name, groups) || groups.empty()) return std::nullopt;
  if (type == RTPOINT || type == RT3DPOINT) {
    AcGePoint3d p;
    for (const auto& g : groups) {
      // Coordinates are matched by group code and not by position, so their order does not matter,
      // and one that is missing or unreadable stays 0. With code 10, x is group 10, y group 20 and
      // z group 30.
      const double v = nw::parseDouble(g.value).value_or(0);
      if (g.code == code) p.x = v;
      else if (g.code == code + 10) p.y = v;
      else if (g.code == code + 20) p.z = v;
    }
    return VarValue(p);
  }
  return parseValue(type, nw::cad::wide(groups.front().value));
}

// The value must already hold the alternative that fits type, because std::get throws otherwise;
// setSysVar makes sure of it with coerce and typeFits.
void setHeaderValue(AcDbDatabase& db, const std::wstring& name, short type, int code, const VarValue& value) {
  const std::wstring var = L"$" + name;
  if (type == RTPOINT || type == RT3DPOINT) {
    const auto& p = std::get<AcGePoint3d>(value);
    // A 2D point writes two groups and a 3D point three: LIMMAX at (12, 9) becomes group 10 with
    // 12 and group 20 with 9. headerOnlyVar tells the two kinds apart by this count.
    nw::cad::GroupList groups{{code, nw::cad::realText(p.x)}, {code + 10, nw::cad::realText(p.y)}};
    if (type == RT3DPOINT) groups.push_back({code + 20, nw::cad::realText(p.z)});
    db.nwSetHeaderVar(var, groups);
  } else if (type == RTREAL) {
    db.nwSetHeaderVar(var, {{code, nw::cad::realText(std::get<double>(value))}});
  } else if (type == RTSTR) {
    db.nwSetHeaderText(var, code, std::get<std::wstring>(value));
  } else {
    db.nwSetHeaderInt(var, code, std::get<int>(value));
  }
}

// ---- Special drawing variables.

std::wstring colorText(const AcCmColor& color) {
  // By-layer and by-block are tested before the true colour and index forms, so they come out as
  // words and not as the numbers 256 and 0.
  if (color.isByLayer()) return L"BYLAYER";
  if (color.isByBlock()) return L"BYBLOCK";
  if (color.isByColor())
    return L"RGB:" + std::to_wstring(color.red()) + L"," + std::to_wstring(color.green()) + L"," +
           std::to_wstring(color.blue());
  return std::to_wstring(color.colorIndex());
}

}  // namespace

// Takes the colour names in either case, or an index as text: "red" and "1" both give index 1.
std::optional<AcCmColor> parseColorText(const std::wstring& text) {
  static constexpr std::pair<const wchar_t*, Adesk::UInt16> kNames[] = {
      {L"BYLAYER", 256}, {L"BYBLOCK", 0}, {L"RED", 1}, {L"YELLOW", 2}, {L"GREEN", 3},
      {L"CYAN", 4},      {L"BLUE", 5},    {L"MAGENTA", 6}, {L"WHITE", 7}};
  const std::wstring u = upper(text);
  AcCmColor color;
  for (const auto& [name, index] : kNames) {
    if (u == name) {
      color.setColorIndex(index);
      return color;
    }
  }
  // The range leaves out 0 and 256, which are reached through the words BYBLOCK and BYLAYER.
  if (auto index = nw::parseInteger(u); index && *index >= 1 && *index <= 255) {
    color.setColorIndex(static_cast<Adesk::UInt16>(*index));
    return color;
  }
  return std::nullopt;
}

namespace {

// Looks a name up in whichever symbol table getTable opens, so layers and linetypes share the
// code. The result is null when the table does not open or has no such record; callers must test
// for that before making the id current.
template <class Table>
AcDbObjectId recordNamed(AcDbDatabase& db, Acad::ErrorStatus (AcDbDatabase::*getTable)(Table*&, AcDb::OpenMode),
                         const std::wstring& name) {
  Table* table = nullptr;
  if ((db.*getTable)(table, AcDb::kForRead) != Acad::eOk) return {};
  AcDbObjectId id;
  table->getAt(name.c_str(), id);
  // The table has to be closed on the way out: left open for read, it would block a later open for
  // write.
  table->close();
  return id;
}

// The fallback covers a null id and a record that cannot be opened, so the current layer or
// linetype can be reported by name in either case.
std::wstring recordName(AcDbObjectId id, std::wstring_view fallback) {
  AcDbSymbolTableRecord* record = nullptr;
  if (id.isNull() || acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return std::wstring(fallback);
  // The name is copied while the record is still open; it is not used through the record after
  // close().
  std::wstring name = record->name();
  record->close();
  return name;
}

// "1:50" → 0.02; "2:1" → 2; the annotation scale's ratio of paper to drawing units.
std::optional<double> scaleRatio(const std::wstring& name) {
  const auto colon = name.find(L':');
  if (colon == std::wstring::npos) return std::nullopt;
  std::wstring paper = name.substr(0, colon), drawingUnits = name.substr(colon + 1);
  // Cuts trailing characters that are neither digits nor a point, so the "50 plot" of "1:50 plot"
  // is read as 50. Text in front of the number is not cut.
  auto number = [](std::wstring text) -> std::optional<double> {
    while (!text.empty() && !std::iswdigit(text.back()) && text.back() != L'.') text.pop_back();  // 1" = 1'-0"
    return nw::parseDouble(text);
  };
  auto p = number(paper), d = number(drawingUnits);
  // A zero on the drawing side would divide by zero. A name without a colon has already been
  // turned away above.
  if (!p || !d || *d == 0) return std::nullopt;
  return *p / *d;
}

// The default goes into the header binding, and the entry's own fallback stays empty; read() takes
// the one that belongs to the scope. The name pointer is kept, so it must outlive the table, as a
// literal does.
Variable drawingVar(const wchar_t* name, short type, int code, VarValue fallback, bool readOnly = false,
                    std::function<bool(const VarValue&)> valid = nullptr) {
  Variable v{{name, VarScope::Drawing, type, readOnly}, HeaderBinding{code, fallback}, {}, nullptr, nullptr, std::move(valid)};
  return v;
}

// Lives in the state of the current document and starts at the fallback until something is stored
// there.
Variable documentVar(const wchar_t* name, short type, VarValue fallback, bool readOnly = false) {
  return Variable{{name, VarScope::Document, type, readOnly}, std::nullopt, std::move(fallback), nullptr, nullptr, nullptr};
}

Variable profileVar(const wchar_t* name, short type, VarValue fallback, bool readOnly = false) {
  return Variable{{name, VarScope::Profile, type, readOnly}, std::nullopt, std::move(fallback), nullptr, nullptr, nullptr};
}

// A variable with its own reader. Without a setter it should be marked readOnly in info, since
// write() would otherwise store by scope a value that get never looks at.
Variable computed(VarInfo info, std::function<std::optional<VarValue>()> get,
                  std::function<bool(const VarValue&)> set = nullptr) {
  return Variable{info, std::nullopt, {}, std::move(get), std::move(set), nullptr};
}

// Both ends are allowed. The variable must be of an integer type, as std::get<int> throws on
// anything else.
std::function<bool(const VarValue&)> intRange(int low, int high) {
  return [low, high](const VarValue& v) { return std::get<int>(v) >= low && std::get<int>(v) <= high; };
}

bool isLineWeight(int value) { return AcDb::nwIsLineWeight(value); }

// Builds the entries only; the get and set functions run later, on a read or write. They may
// therefore call sysVarText and the like, which need the finished table. Calling those here would
// enter the table's initialisation again.
std::vector<Variable> makeVariables() {
  std::vector<Variable> vars;
  const auto nonNegative = [](const VarValue& v) { return std::get<double>(v) >= 0; };
  // Drawing scope: header variables.
  vars.push_back(drawingVar(L"CELWEIGHT", RTSHORT, 370, -1, false, [](const VarValue& v) {
    // -3 is turned away even where isLineWeight accepts it; other negative line weights are left
    // to isLineWeight.
    return std::get<int>(v) != -3 && isLineWeight(std::get<int>(v));
  }));
  // The default weight must be a weight in its own right, so negative values are refused here,
  // unlike for CELWEIGHT.
  vars.push_back(drawingVar(L"LWDEFAULT", RTSHORT, 370, 25, false, [](const VarValue& v) {
    return std::get<int>(v) >= 0 && isLineWeight(std::get<int>(v));
  }));
  vars.push_back(drawingVar(L"LWUNITS", RTSHORT, 70, 1, false, intRange(0, 1)));
  vars.push_back(drawingVar(L"LWDISPLAY", RTSHORT, 290, 0, false, intRange(0, 1)));
  vars.push_back(drawingVar(L"LUNITS", RTSHORT, 70, 2, false, intRange(1, 5)));
  vars.push_back(drawingVar(L"LUPREC", RTSHORT, 70, 4, false, intRange(0, 8)));
  vars.push_back(drawingVar(L"AUNITS", RTSHORT, 70, 0, false, intRange(0, 4)));
  vars.push_back(drawingVar(L"AUPREC", RTSHORT, 70, 0, false, intRange(0, 8)));
  vars.push_back(drawingVar(L"ANGBASE", RTREAL, 50, 0.0));
  vars.push_back(drawingVar(L"ANGDIR", RTSHORT, 70, 0, false, intRange(0, 1)));
  vars.push_back(drawingVar(L"UNITMODE", RTSHORT, 70, 0, false, intRange(0, 1)));
  vars.push_back(drawingVar(L"INSUNITS", RTSHORT, 70, 0, false, intRange(0, 24)));
  vars.push_back(drawingVar(L"MEASUREMENT", RTSHORT, 70, 0, false, intRange(0, 1)));
  vars.push_back(drawingVar(L"TILEMODE", RTSHORT, 70, 1, false, intRange(0, 1)));
  vars.push_back(drawingVar(L"LTSCALE", RTREAL, 40, 1.0, false, [](const VarValue& v) { return std::get<double>(v) > 0; }));
  vars.push_back(drawingVar(L"CELTSCALE", RTREAL, 40, 1.0, false, [](const VarValue& v) { return std::get<double>(v) > 0; }));
  vars.push_back(drawingVar(L"TEXTSIZE", RTREAL, 40, 0.2, false, nonNegative));
  vars.push_back(drawingVar(L"TEXTSTYLE", RTSTR, 7, std::wstring(L"Standard")));
  vars.push_back(drawingVar(L"CMLSTYLE", RTSTR, 2, std::wstring(L"Standard")));
  vars.push_back(drawingVar(L"CMLJUST", RTSHORT, 70, 0, false, intRange(0, 2)));
  vars.push_back(drawingVar(L"CMLSCALE", RTREAL, 40, 1.0));
  vars.push_back(drawingVar(L"DIMSTYLE", RTSTR, 2, std::wstring(L"Standard"), true));
  vars.push_back(drawingVar(L"DIMTXT", RTREAL, 40, 0.18, false, nonNegative));
  vars.push_back(drawingVar(L"DIMCEN", RTREAL, 40, 0.09));
  vars.push_back(drawingVar(L"DIMSCALE", RTREAL, 40, 1.0, false, nonNegative));
  vars.push_back(drawingVar(L"DIMASZ", RTREAL, 40, 0.18, false, nonNegative));
  vars.push_back(drawingVar(L"DIMEXE", RTREAL, 40, 0.18));
  vars.push_back(drawingVar(L"DIMEXO", RTREAL, 40, 0.0625));
  vars.push_back(drawingVar(L"DIMGAP", RTREAL, 40, 0.09));
  vars.push_back(drawingVar(L"PDMODE", RTSHORT, 70, 0));
  vars.push_back(drawingVar(L"PDSIZE", RTREAL, 40, 0.0));
  vars.push_back(drawingVar(L"PROXYGRAPHICS", RTSHORT, 70, 1, false, intRange(0, 1)));
  // Drawing settings a check list names that a header written by another program may lack: the
  // CAD program reads a missing one at its initial value (AutoCAD's system variable reference,
  // help.autodesk.com, "Initial value"; imperial where it differs, as the defaults above).
  for (auto [name, initial] : {std::pair{L"PSLTSCALE", 1}, std::pair{L"MIRRTEXT", 0}, std::pair{L"QTEXTMODE", 0},
                               std::pair{L"FILLMODE", 1}, std::pair{L"VISRETAIN", 1}})
    vars.push_back(drawingVar(name, RTSHORT, 70, initial, false, intRange(0, 1)));
  vars.push_back(drawingVar(L"ATTMODE", RTSHORT, 70, 1, false, intRange(0, 2)));
  vars.push_back(drawingVar(L"DIMDEC", RTSHORT, 70, 4, false, intRange(0, 8)));
  vars.push_back(drawingVar(L"DIMASSOC", RTSHORT, 280, 2, false, intRange(0, 2)));
  vars.push_back(drawingVar(L"XCLIPFRAME", RTSHORT, 280, 2, false, intRange(0, 2)));
  vars.push_back(drawingVar(L"PSTYLEMODE", RTSHORT, 290, 1, true));
  for (auto [name, initial] : {std::pair{L"MSLTSCALE", 1}, std::pair{L"PLINEGEN", 0}, std::pair{L"ORTHOMODE", 0},
                               std::pair{L"LIMCHECK", 0}, std::pair{L"REGENMODE", 1}, std::pair{L"SPLFRAME", 0}})
    vars.push_back(drawingVar(name, RTSHORT, 70, initial, false, intRange(0, 1)));
  for (const wchar_t* name : {L"PLINEWID", L"FILLETRAD", L"PSVPSCALE"})
    vars.push_back(drawingVar(name, RTREAL, 40, 0.0, false, nonNegative));
  for (const wchar_t* name : {L"ELEVATION", L"THICKNESS"}) vars.push_back(drawingVar(name, RTREAL, 40, 0.0));
  vars.push_back(drawingVar(L"MAXACTVP", RTSHORT, 70, 64, false, intRange(2, 64)));
  for (const wchar_t* name : {L"SURFTAB1", L"SURFTAB2"}) vars.push_back(drawingVar(name, RTSHORT, 70, 6, false, intRange(2, 32766)));
  vars.push_back(drawingVar(L"SPLINESEGS", RTSHORT, 70, 8, false, intRange(-32768, 32767)));
  vars.push_back(drawingVar(L"SPLINETYPE", RTSHORT, 70, 6, false, intRange(5, 6)));
  // The name must yield a ratio, because CANNOSCALEVALUE is worked out from it: "1:50" passes,
  // while "Fit" has no colon and "1:0" no usable divisor.
  vars.push_back(drawingVar(L"CANNOSCALE", RTSTR, 1, std::wstring(L"1:1"), false, [](const VarValue& v) {
    return scaleRatio(std::get<std::wstring>(v)).has_value();
  }));
  vars.push_back(drawingVar(L"INSBASE", RT3DPOINT, 10, AcGePoint3d()));
  vars.push_back(drawingVar(L"LIMMIN", RTPOINT, 10, AcGePoint3d()));
  vars.push_back(drawingVar(L"LIMMAX", RTPOINT, 10, AcGePoint3d(12, 9, 0)));
  // The default minimum lies above the default maximum, a box that holds no point, so a drawing
  // without extents is not mistaken for one with real ones.
  vars.push_back(drawingVar(L"EXTMIN", RT3DPOINT, 10, AcGePoint3d(1e20, 1e20, 1e20), true));
  vars.push_back(drawingVar(L"EXTMAX", RT3DPOINT, 10, AcGePoint3d(-1e20, -1e20, -1e20), true));
  vars.push_back(drawingVar(L"UCSORG", RT3DPOINT, 10, AcGePoint3d(), true));
  vars.push_back(drawingVar(L"UCSXDIR", RT3DPOINT, 10, AcGePoint3d(1, 0, 0), true));
  vars.push_back(drawingVar(L"UCSYDIR", RT3DPOINT, 10, AcGePoint3d(0, 1, 0), true));
  // The integer and real user variables are kept in the drawing's header, while the text ones live
  // in the document's state and are not written to the header from here.
  for (int i = 1; i <= 5; ++i) {
    static const wchar_t* kInts[] = {L"USERI1", L"USERI2", L"USERI3", L"USERI4", L"USERI5"};
    static const wchar_t* kReals[] = {L"USERR1", L"USERR2", L"USERR3", L"USERR4", L"USERR5"};
    static const wchar_t* kTexts[] = {L"USERS1", L"USERS2", L"USERS3", L"USERS4", L"USERS5"};
    vars.push_back(drawingVar(kInts[i - 1], RTSHORT, 70, 0, false, intRange(-32768, 32767)));
    vars.push_back(drawingVar(kReals[i - 1], RTREAL, 40, 0.0));
    vars.push_back(documentVar(kTexts[i - 1], RTSTR, std::wstring()));
  }
  // Drawing scope through the database's typed calls.
  vars.push_back(computed({L"CLAYER", VarScope::Drawing, RTSTR, false},
                          [] { return VarValue(recordName(drawing()->clayer(), L"0")); },
                          [](const VarValue& v) {
                            AcDbDatabase& db = *drawing();
                            // The layer must exist already: an unknown name gives a null id and
                            // the write fails without creating anything. CELTYPE below works the
                            // same way with linetypes.
                            const AcDbObjectId id = recordNamed(db, &AcDbDatabase::getLayerTable, std::get<std::wstring>(v));
                            return !id.isNull() && db.setClayer(id) == Acad::eOk;
                          }));
  vars.push_back(computed({L"CELTYPE", VarScope::Drawing, RTSTR, false},
                          [] { return VarValue(recordName(drawing()->celtype(), L"ByLayer")); },
                          [](const VarValue& v) {
                            AcDbDatabase& db = *drawing();
                            const AcDbObjectId id = recordNamed(db, &AcDbDatabase::getLinetypeTable, std::get<std::wstring>(v));
                            return !id.isNull() && db.setCeltype(id) == Acad::eOk;
                          }));
  vars.push_back(computed({L"CECOLOR", VarScope::Drawing, RTSTR, false},
                          [] { return VarValue(colorText(drawing()->cecolor())); },
                          [](const VarValue& v) {
                            auto color = parseColorText(std::get<std::wstring>(v));
                            // Text that is no colour stops here, before the drawing is touched.
                            return color && drawing()->setCecolor(*color) == Acad::eOk;
                          }));
  // The header keeps the current multileader style by handle; the variable is its name in the
  // drawing's multileader style dictionary.
  vars.push_back(computed({L"CMLEADERSTYLE", VarScope::Drawing, RTSTR, false},
                          []() -> std::optional<VarValue> {
                            AcDbDatabase& db = *drawing();
                            // Stays the answer when the header has no handle, the handle finds no
                            // object or the dictionary does not open.
                            std::wstring name = L"Standard";
                            nw::cad::GroupList groups;
                            AcDbObjectId id;
                            AcDbDictionary* styles = nullptr;
                            // The order matters: the header's text gives the handle, the handle
                            // gives the id, and the dictionary is opened last so that it is not
                            // left open when an earlier step fails.
                            if (db.nwHeaderVar(L"$CMLEADERSTYLE", groups) && !groups.empty() &&
                                db.getAcDbObjectId(id, false, AcDbHandle(nw::cad::wide(groups.front().value).c_str())) == Acad::eOk &&
                                acdbOpenObject(styles, db.mleaderStyleDictionaryId(), AcDb::kForRead) == Acad::eOk) {
                              styles->nameAt(id, name);
                              styles->close();
                            }
                            return VarValue(name);
                          },
                          [](const VarValue& v) {
                            AcDbDatabase& db = *drawing();
                            AcDbDictionary* styles = nullptr;
                            if (acdbOpenObject(styles, db.mleaderStyleDictionaryId(), AcDb::kForRead) != Acad::eOk) return false;
                            AcDbObjectId id;
                            const bool found = styles->getAt(std::get<std::wstring>(v).c_str(), id) == Acad::eOk;
                            styles->close();
                            // The header changes only when the style was found, so a wrong name
                            // leaves the current style in place. The handle is stored as text
                            // under group 340, the form the getter above reads.
                            if (found) db.nwSetHeaderVar(L"$CMLEADERSTYLE", {{340, nw::toUtf8(id.handle().text())}});
                            return found;
                          }));
  vars.push_back(computed({L"CANNOSCALEVALUE", VarScope::Drawing, RTREAL, true}, []() -> std::optional<VarValue> {
    // Reads through sysVarText, so a read aimed at another drawing uses that drawing's scale.
    // "1:50" gives 0.02; a header scale that has no ratio counts as 1.
    const double ratio = scaleRatio(sysVarText(L"CANNOSCALE", L"1:1")).value_or(1.0);
    return std::optional<VarValue>(std::in_place, std::in_place_type<double>, ratio);
  }));
  vars.push_back(computed({L"DBMOD", VarScope::Document, RTSHORT, true},
                          [] { return VarValue(drawing()->nwModificationCount() > 0 ? 1 : 0); }));
  vars.push_back(computed({L"CMDACTIVE", VarScope::Document, RTSHORT, true},
                          [] { return VarValue(commandProcessor().cmdActive()); }));
  vars.push_back(computed({L"CMDNAMES", VarScope::Document, RTSTR, true},
                          [] { return VarValue(commandProcessor().activeCommandNames()); }));
  vars.push_back(computed({L"DWGNAME", VarScope::Document, RTSTR, true}, []() -> std::optional<VarValue> {
    AcApDocument* document = acDocManager->curDocument();
    return VarValue(std::wstring(document ? document->docTitle() : L"Drawing1.dxf"));
  }));
  vars.push_back(computed({L"DWGPREFIX", VarScope::Document, RTSTR, true}, []() -> std::optional<VarValue> {
    AcApDocument* document = acDocManager->curDocument();
    if (!document) return VarValue(std::wstring());
    std::wstring folder = nw::wideFromPath(nw::pathFromWide(document->fileName()).parent_path());
    // Adds the separator only when there is a folder: "jobs/a.dxf" gives "jobs/", while a bare
    // "a.dxf" gives empty text and not "/".
    return VarValue(folder.empty() ? folder : folder + L"/");
  }));
  // Document scope.
  vars.push_back(computed({L"UNDOMARKS", VarScope::Document, RTSHORT, true},
                          [] { return VarValue(drawing()->nwUndo().markCount()); }));
  vars.push_back(documentVar(L"LASTPOINT", RT3DPOINT, AcGePoint3d()));
  vars.push_back(documentVar(L"CVPORT", RTSHORT, 2));
  vars.push_back(documentVar(L"VIEWCTR", RT3DPOINT, AcGePoint3d(), true));
  vars.push_back(documentVar(L"VIEWSIZE", RTREAL, 9.0, true));
  vars.push_back(documentVar(L"INSNAME", RTSTR, std::wstring()));
  // The hatch command's defaults for new hatches (HPANG in radians), not saved.
  vars.push_back(documentVar(L"HPNAME", RTSTR, std::wstring(L"ANSI31")));
  vars.push_back(documentVar(L"HPANG", RTREAL, 0.0));
  vars.push_back(documentVar(L"HPSCALE", RTREAL, 1.0));
  vars.push_back(documentVar(L"HPSPACE", RTREAL, 1.0));
  vars.push_back(documentVar(L"HPDOUBLE", RTSHORT, 0));
  vars.push_back(documentVar(L"CMDECHO", RTSHORT, 1));
  // Profile scope.
  vars.push_back(computed({L"CPROFILE", VarScope::Profile, RTSTR, true}, []() -> std::optional<VarValue> {
    // Must be computed and not an ordinary profile variable: profileKey() asks for it to build the
    // key of the profile values, so reading it from there would call itself without end.
    return VarValue(regText(hostKey(), L"CurrentProfile").value_or(L"<<Unnamed Profile>>"));
  }));
  vars.push_back(profileVar(L"WSCURRENT", RTSTR, std::wstring(L"Drafting & Annotation")));
  for (auto [name, initial] : {std::pair{L"ATTREQ", 1}, std::pair{L"ATTDIA", 0}}) {
    Variable flag = profileVar(name, RTSHORT, initial);
    // profileVar takes no range check, so it is added to the entry before the move into the table.
    flag.valid = intRange(0, 1);
    vars.push_back(std::move(flag));
  }
  vars.push_back(profileVar(L"TRUSTEDPATHS", RTSTR, std::wstring()));
  {
    Variable logMode = profileVar(L"LOGFILEMODE", RTSHORT, 0);
    logMode.valid = intRange(0, 1);
    // Having its own set function, this variable skips the registry write in write(), so it saves
    // the value here before it switches the log.
    logMode.set = [](const VarValue& v) {
      if (!regSetText(profileKey(), L"LOGFILEMODE", valueText(v))) return false;
      // Mode 1 passes the file name LOGFILENAME gives at this moment; mode 0 passes an empty path.
      return setCommandLineLog(std::get<int>(v) ? nw::pathFromWide(sysVarText(L"LOGFILENAME")) : std::filesystem::path());
    };
    vars.push_back(std::move(logMode));
  }
  // The default ends in a slash because LOGFILENAME joins this text and the title with nothing
  // between them; a value stored in its place needs its own separator at the end.
  vars.push_back(profileVar(
      L"LOGFILEPATH", RTSTR,
      nw::wideFromPath(nw::specialFolder(nw::SpecialFolder::LocalAppData) / "Normwright" / "Host" / "Logs") + L"/"));
  vars.push_back(computed({L"LOGFILENAME", VarScope::Profile, RTSTR, true}, []() -> std::optional<VarValue> {
    AcApDocument* document = acDocManager->curDocument();
    // As a profile variable it can be read with no document open, and the title is then
    // "Drawing1". With "plan.dxf" current, the name ends in "plan.log".
    const std::wstring title = document ? nw::wideFromPath(nw::pathFromWide(document->docTitle()).stem()) : L"Drawing1";
    return VarValue(sysVarText(L"LOGFILEPATH") + title + L".log");
  }));
  vars.push_back(profileVar(L"PROXYNOTICE", RTSHORT, 1));
  vars.push_back(profileVar(L"FILEDIA", RTSHORT, 1));
  vars.push_back(profileVar(L"ISAVEBAK", RTSHORT, 1));
  vars.push_back(profileVar(L"PICKFIRST", RTSHORT, 1));
  vars.push_back(profileVar(L"COLORTHEME", RTSHORT, 0));
  vars.push_back(profileVar(L"SECURELOAD", RTSHORT, 1));
  return vars;
}

const std::vector<Variable>& variables() {
  // Built on the first call and never resized after that. findVariable's map and the callers of
  // findSysVar hold pointers to its elements, so it has to stay constant.
  static const std::vector<Variable> table = makeVariables();
  return table;
}

// Names hashed and compared without case, so that a look-up, which every object change of a
// drawing makes (the plug-in's reactors read variables), copies no name.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::wstring_view name) const {
    std::size_t hash = 14695981039346656037ull;  // FNV-1a
    // Mixes in one folded character at a time and not single bytes. "ltscale" and "LTSCALE" hash
    // alike, as they must to be found as the same key.
    for (wchar_t c : name) hash = (hash ^ static_cast<std::size_t>(upperChar(c))) * 1099511628211ull;
    return hash;
  }
};
struct NameEqual {
  using is_transparent = void;
  bool operator()(std::wstring_view a, std::wstring_view b) const {
    // The sizes are compared first because std::equal reads b for the whole length of a.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return upperChar(x) == upperChar(y); });
  }
};

const Variable* findVariable(std::wstring_view name) {
  static const std::unordered_map<std::wstring, const Variable*, NameHash, NameEqual> byName = [] {
    std::unordered_map<std::wstring, const Variable*, NameHash, NameEqual> names;
    // emplace keeps the first entry of a name, so a second one with the same name, in either case,
    // would never be found.
    for (const auto& v : variables()) names.emplace(v.info.name, &v);
    return names;
  }();
  // A caller reads the same variable over and over (one per object of a clone): the last name
  // asked for, spelt the same, is answered without hashing it. The table never changes.
  thread_local std::wstring lastName;
  thread_local const Variable* lastFound = nullptr;
  // The null test keeps an empty name from matching the still empty lastName. The comparison here
  // is exact, so another spelling of the same name goes on to the map, which ignores case.
  if (lastFound != nullptr && name == lastName) return lastFound;
  const auto found = byName.find(name);
  // A miss leaves the remembered pair as it was, so lastName and lastFound continue to belong
  // together.
  if (found == byName.end()) return nullptr;
  lastName.assign(name);
  lastFound = found->second;
  return lastFound;
}

// Drawing variables need a drawing, document variables a document (a working database may
// have none).
bool needsDocument(const Variable& v) {
  if (v.info.scope == VarScope::Document) return !documentState();
  // Profile variables need neither a document nor a drawing and can be read at any time.
  return v.info.scope != VarScope::Profile && !drawing();
}

// A real or a point must be finite too: "inf" or "nan" in the header could not be saved.
bool typeFits(short type, const VarValue& value) {
  switch (type) {
    case RTSHORT:
    case RTLONG: return std::holds_alternative<int>(value);
    // No conversion happens here: setSysVar calls coerce first, or an integer given for a real
    // would be refused.
    case RTREAL: return std::holds_alternative<double>(value) && std::isfinite(std::get<double>(value));
    case RTSTR: return std::holds_alternative<std::wstring>(value);
    default: {
      const AcGePoint3d* p = std::get_if<AcGePoint3d>(&value);
      return p && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z);
    }
  }
}

// An integer given for a real variable is taken as the real.
VarValue coerce(short type, const VarValue& value) {
  // The other direction is not taken: a real given for an integer variable stays a real and
  // typeFits refuses it. An integer 2 for LTSCALE becomes 2.0.
  if (type == RTREAL && std::holds_alternative<int>(value)) return VarValue(static_cast<double>(std::get<int>(value)));
  return value;
}

std::optional<VarValue> read(const Variable& v) {
  // Comes before the get functions because they use drawing() without testing it.
  if (needsDocument(v)) return std::nullopt;
  if (v.get) return v.get();
  switch (v.info.scope) {
    case VarScope::Drawing:
      // value_or covers both a missing variable and one whose text does not parse, so a damaged
      // header value reads as the default.
      return headerValue(*drawing(), v.info.name, v.info.type, v.header->code).value_or(v.header->fallback);
    case VarScope::Document: {
      const auto& stored = documentState()->variables;
      // The map holds values that have been stored, so a name not found there is simply still at
      // its default.
      const auto it = stored.find(std::wstring_view(v.info.name));
      return it != stored.end() ? it->second : v.fallback;
    }
    case VarScope::Profile: {
      // Text in the registry that does not fit the type is passed over in favour of the default.
      if (auto text = regText(profileKey(), v.info.name))
        if (auto value = parseValue(v.info.type, *text)) return value;
      return v.fallback;
    }
  }
  return std::nullopt;
}

// The caller must have checked needsDocument and the value's type first: drawing() and
// documentState() are dereferenced here as they are, and the header writer uses std::get.
bool write(const Variable& v, const VarValue& value) {
  if (v.set) return v.set(value);
  switch (v.info.scope) {
    case VarScope::Drawing: setHeaderValue(*drawing(), v.info.name, v.info.type, v.header->code, value); return true;
    case VarScope::Document: documentState()->variables[v.info.name] = value; return true;
    case VarScope::Profile: return regSetText(profileKey(), v.info.name, valueText(value));
  }
  return false;
}

// A header variable the table does not list ("$USERI1"-like ones of other programs), typed by
// its group code.
std::optional<VarInfo> headerOnlyVar(std::wstring_view name, int& code) {
  AcDbDatabase* db = drawing();
  nw::cad::GroupList groups;
  // Variable names are upper case in the header, so the name is folded before the look-up. code is
  // set only on success, and success also means that drawing() is not null.
  if (!db || !db->nwHeaderVar(L"$" + upper(name), groups) || groups.empty()) return std::nullopt;
  code = groups.front().code;
  short type = RTSTR;
  switch (acdbGroupCodeToType(code)) {
    case AcDb::kDwgReal: type = RTREAL; break;
    case AcDb::kDwgInt16:
    case AcDb::kDwgInt8: type = RTSHORT; break;
    case AcDb::kDwgInt32: type = RTLONG; break;
    case AcDb::kDwg3Real: type = RT3DPOINT; break;
    default: break;
  }
  // The group type alone does not tell a 2D point from a 3D one; the number of groups does. Groups
  // 10 and 20 make an RTPOINT, and 10, 20 and 30 an RT3DPOINT.
  if (code == 10) type = groups.size() > 2 ? RT3DPOINT : RTPOINT;
  // The name is left null, since the callers have the one they asked with. Such a variable can be
  // written, with no range check.
  return VarInfo{nullptr, VarScope::Drawing, type, false};
}

void notifyChange(const std::wstring& name, bool success) {
  acedEditor->nwNotify([&](AcEditorReactor& r) { r.sysVarChanged(name.c_str(), success); });
}

}  // namespace

// Depends on CPROFILE, so the same variable is found under another key once the current profile
// changes. The key is built anew for each read and write.
std::wstring profileKey() {
  return hostKey() + L"\\Profiles\\" + sysVarText(L"CPROFILE", L"<<Unnamed Profile>>") + L"\\Variables";
}

// Null for a name outside the table, which can still be a header variable that getSysVar reads.
// The pointer stays valid for the life of the program.
const VarInfo* findSysVar(std::wstring_view name) {
  const Variable* v = findVariable(name);
  return v ? &v->info : nullptr;
}

std::optional<VarValue> getSysVar(std::wstring_view name) {
  if (const Variable* v = findVariable(name)) return read(*v);
  int code = 0;
  // headerOnlyVar has already found a drawing, so the dereference holds. The type and code it
  // worked out are used to read the groups.
  if (auto info = headerOnlyVar(name, code)) return headerValue(*drawing(), upper(name), info->type, code);
  return std::nullopt;
}

std::optional<VarValue> getSysVar(std::wstring_view name, AcDbDatabase& database) {
  // Set back however the read ends.
  struct Reading {
    // Holds the earlier redirection and not just null, so that a read inside another such read
    // gives the outer one its drawing back, also when an exception ends it.
    AcDbDatabase* previous;
    ~Reading() { readDrawing = previous; }
  } reading{std::exchange(readDrawing, &database)};
  return getSysVar(name);
}

// Nothing is changed and no reactor is called until the name, the write permission, the type and
// the range have passed. After that the two notices come as a pair: a write that fails still
// reports sysVarChanged, with success false.
int setSysVar(std::wstring_view name, const VarValue& given) {
  const Variable* v = findVariable(name);
  const std::wstring key = upper(name);
  int code = 0;
  std::optional<VarInfo> loose;
  if (!v) {
    loose = headerOnlyVar(name, code);
    if (!loose) return RTERROR;
  }
  // Binds to the table entry or to loose, which lives until the end of the call.
  const VarInfo& info = v ? v->info : *loose;
  if (info.readOnly || (v && needsDocument(*v))) return RTERROR;
  const VarValue value = coerce(info.type, given);
  if (!typeFits(info.type, value)) return RTERROR;
  // Must follow typeFits, since the range functions use std::get and would throw on a value of
  // another type.
  if (v && v->valid && !v->valid(value)) return RTERROR;
  // Sent while the old value is still in place, so a reactor can read it. Reactors get the
  // upper-case name however the caller spelt it.
  acedEditor->nwNotify([&](AcEditorReactor& r) { r.sysVarWillChange(key.c_str()); });
  bool ok = true;
  if (v) ok = write(*v, value);
  else setHeaderValue(*drawing(), key, info.type, code, value);
  notifyChange(key, ok);
  return ok ? RTNORM : RTERROR;
}

// The host's own way to set a value: it ignores readOnly, so it can update VIEWCTR or EXTMIN, and
// it skips the range check and the reactors. Nothing tests the type either, so the caller must
// pass the right one. Unknown and computed names are ignored.
void setSysVarInternal(std::wstring_view name, const VarValue& value) {
  const Variable* v = findVariable(name);
  if (!v || v->get || needsDocument(*v)) return;
  write(*v, coerce(v->info.type, value));
}

int sysVarInt(std::wstring_view name, int fallback) {
  auto value = getSysVar(name);
  // A real is not rounded to an integer; it gives the fallback, as does a missing variable.
  return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : fallback;
}

double sysVarReal(std::wstring_view name, double fallback) {
  auto value = getSysVar(name);
  // Integers are widened, so a caller can ask for a number without knowing which of the two types
  // the variable has.
  if (value && std::holds_alternative<int>(*value)) return std::get<int>(*value);
  return value && std::holds_alternative<double>(*value) ? std::get<double>(*value) : fallback;
}

std::wstring sysVarText(std::wstring_view name, std::wstring_view fallback) {
  auto value = getSysVar(name);
  // Moves the text out, which is fine because value is a local copy.
  return value && std::holds_alternative<std::wstring>(*value) ? std::move(std::get<std::wstring>(*value)) : std::wstring(fallback);
}

AcGePoint3d sysVarPoint(std::wstring_view name) {
  auto value = getSysVar(name);
  return value && std::holds_alternative<AcGePoint3d>(*value) ? std::get<AcGePoint3d>(*value) : AcGePoint3d();
}

// The value must hold the alternative that belongs to info.type, or std::get throws. For text the
// result gets a new string from acutNewString, which the receiver has to free.
bool toResbuf(const VarInfo& info, const VarValue& value, resbuf& result) {
  result.rbnext = nullptr;
  result.restype = info.type;
  switch (info.type) {
    case RTSHORT: result.resval.rint = static_cast<short>(std::get<int>(value)); return true;
    case RTLONG: result.resval.rlong = std::get<int>(value); return true;
    case RTREAL: result.resval.rreal = std::get<double>(value); return true;
    case RTSTR: result.resval.rstring = acutNewString(std::get<std::wstring>(value).c_str()); return true;
    default: {
      const auto& p = std::get<AcGePoint3d>(value);
      result.resval.rpoint[0] = p.x;
      result.resval.rpoint[1] = p.y;
      result.resval.rpoint[2] = p.z;
      return true;
    }
  }
}

// Goes by the type the caller put in the resbuf, not by the variable's own. setSysVar reconciles
// the two afterwards: an RTSHORT given for a real variable is widened there.
std::optional<VarValue> fromResbuf(const VarInfo&, const resbuf& value) {
  switch (value.restype) {
    case RTSHORT: return VarValue(static_cast<int>(value.resval.rint));
    case RTLONG: return VarValue(static_cast<int>(value.resval.rlong));
    case RTREAL: return VarValue(value.resval.rreal);
    case RTSTR: return VarValue(std::wstring(value.resval.rstring ? value.resval.rstring : L""));
    // The third number of a 2D point may not be filled in, so it is not read and z is set to 0.
    case RTPOINT: return VarValue(AcGePoint3d(value.resval.rpoint[0], value.resval.rpoint[1], 0));
    case RT3DPOINT: return VarValue(AcGePoint3d(value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]));
    default: return std::nullopt;
  }
}

}  // namespace nw::ed

namespace {

int getVar(const ACHAR* name, AcDbDatabase* database, resbuf* result) {
  if (!name || !result) return RTERROR;
  auto value = database ? nw::ed::getSysVar(name, *database) : nw::ed::getSysVar(name);
  if (!value) return RTERROR;
  const nw::ed::VarInfo* info = nw::ed::findSysVar(name);
  // A header variable outside the table has no VarInfo to return, so one is made up from what the
  // value holds; text is the type left when no other matches. It must outlive info, which may
  // point to it.
  nw::ed::VarInfo loose{name, nw::ed::VarScope::Drawing, RTSTR, false};
  if (!info) {
    if (std::holds_alternative<int>(*value)) loose.type = RTSHORT;
    else if (std::holds_alternative<double>(*value)) loose.type = RTREAL;
    else if (std::holds_alternative<AcGePoint3d>(*value)) loose.type = RT3DPOINT;
    info = &loose;
  }
  return nw::ed::toResbuf(*info, *value, *result) ? RTNORM : RTERROR;
}

}  // namespace

int acedGetVar(const ACHAR* name, resbuf* result) { return getVar(name, nullptr, result); }

// Reads the variable as that drawing has it, whichever document is current. A null database means
// an ordinary read, the same as acedGetVar.
int nw::ed::getVarOf(AcDbDatabase* database, const ACHAR* name, resbuf* result) {
  return getVar(name, database, result);
}

int acedSetVar(const ACHAR* name, const resbuf* value) {
  if (!name || !value) return RTERROR;
  const nw::ed::VarInfo* info = nw::ed::findSysVar(name);
  nw::ed::VarInfo loose{name, nw::ed::VarScope::Drawing, RTSTR, false};
  auto converted = nw::ed::fromResbuf(info ? *info : loose, *value);
  if (!converted) return RTERROR;
  // A 2D variable given a 3D point loses its z: (12, 9, 5) for LIMMAX is set as (12, 9, 0), which
  // is also what a later read returns.
  if (info && info->type == RTPOINT && value->restype == RT3DPOINT) std::get<AcGePoint3d>(*converted).z = 0;
  return nw::ed::setSysVar(name, *converted);
}
