// System variables in three scopes, with AutoCAD's documented defaults:
//  - drawing: kept in the drawing's header through the database (CLAYER, CECOLOR, CELTYPE,
//    CELWEIGHT, LWDEFAULT, LWUNITS, LUPREC, INSUNITS, MEASUREMENT, TILEMODE, CANNOSCALE,
//    DIMTXT, DIMCEN, USERI1-5, USERR1-5, EXTMIN/EXTMAX, CMLSTYLE, CMLEADERSTYLE (a style's name;
//    the header keeps its handle), …), saved with it;
//  - document: held by the open document, not saved (USERS1-USERS5, DBMOD, UNDOMARKS,
//    CMDACTIVE, CMDNAMES, LASTPOINT, CVPORT, INSNAME, the hatch defaults HPNAME, HPANG, HPSCALE,
//    HPSPACE, HPDOUBLE, …);
//  - profile: in the registry store under the current profile, kept across sessions
//    (TRUSTEDPATHS, CPROFILE, WSCURRENT, LOGFILENAME, LOGFILEMODE, …).
// Names are matched without case. Read-only variables refuse writes; a value of the wrong
// type, an unknown name or a value out of range is refused. A change tells the editor
// reactors (sysVarWillChange, then sysVarChanged). Drawing and document variables need a
// current document (without one they are unknown). Used from the host's main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/cad/adsdef.h"
#include "platform/cad/dbcolor.h"
#include "platform/cad/eddocstate.h"

namespace nw::ed {

enum class VarScope { Drawing, Document, Profile };

struct VarInfo {
  const wchar_t* name;
  VarScope scope;
  short type;  // RTSHORT, RTLONG, RTREAL, RTSTR, RTPOINT or RT3DPOINT
  bool readOnly;
};

const VarInfo* findSysVar(std::wstring_view name);
std::optional<VarValue> getSysVar(std::wstring_view name);
// The same with `database` as the drawing: its drawing variables, whether or not a document
// shows it; document and profile variables as above.
std::optional<VarValue> getSysVar(std::wstring_view name, AcDbDatabase& database);
// acedGetVar with the drawing variables read from `database` (a drawing no document shows
// too) instead of the current document's; null: acedGetVar.
int getVarOf(AcDbDatabase* database, const ACHAR* name, resbuf* result);
// RTNORM, or RTERROR (unknown, read-only, wrong type, out of range).
int setSysVar(std::wstring_view name, const VarValue& value);
// Sets a read-only variable's value where the host keeps it (document and profile scopes).
void setSysVarInternal(std::wstring_view name, const VarValue& value);

// Typed reads with a fallback for an unknown or mistyped variable.
int sysVarInt(std::wstring_view name, int fallback = 0);
double sysVarReal(std::wstring_view name, double fallback = 0);
std::wstring sysVarText(std::wstring_view name, std::wstring_view fallback = {});
AcGePoint3d sysVarPoint(std::wstring_view name);

// A value of the type typed as text ("x,y[,z]" for points); nullopt when it does not read.
std::optional<VarValue> parseSysVarText(short type, const std::wstring& text);
// A colour as the command line takes it: a number 1-255, a colour name (red ... white),
// BYLAYER or BYBLOCK, without case.
std::optional<AcCmColor> parseColorText(const std::wstring& text);

// Conversions between a value and a result buffer of the variable's type.
bool toResbuf(const VarInfo& info, const VarValue& value, resbuf& result);
std::optional<VarValue> fromResbuf(const VarInfo& info, const resbuf& value);

// The profile's registry key below HKEY_CURRENT_USER (for the host's own profile settings).
std::wstring profileKey();

}  // namespace nw::ed
