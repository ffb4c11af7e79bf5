// The editor's C interface: prompts, command-line print, commands, system variables,
// selection sets, entity names, coordinate transforms, file search and external LISP functions.
//
// Every call returns an RT* code (adsdef.h): RTNORM on success, RTNONE for an empty answer
// where one is allowed, RTKWORD when a keyword was given (fetch it with acedGetInput), RTCAN
// when the user cancelled (ESC in the input, a cancelled prompt), RTERROR on bad arguments or
// failure. Prompts take the pending command-line input first (see edinput.h) and ask the UI
// driver only when none is left. Used from the host's main thread only.
#pragma once

#include <cstddef>

#include "platform/cad/acdbads.h"
#include "platform/cad/acutads.h"
#include "platform/cad/adscodes.h"
#include "platform/cad/dbid.h"
#include "platform/cad/gegeom.h"
#include "platform/win/wintypes.h"

class AcDbViewport;

// ---- Prompts (edprompt.cpp)
// Flags and keywords ("Yes No _Y N": a local and, after '_', a global list) for the next prompt.
int acedInitGet(int flags, const ACHAR* keywords);
// The keyword of the last RTKWORD answer (or the text under RSG_OTHER).
int acedGetInput(ACHAR* text, std::size_t length);
// cronly != 0: spaces belong to the answer (it ends at a line end).
int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, std::size_t length);
int acedGetReal(const ACHAR* prompt, ads_real* result);
int acedGetInt(const ACHAR* prompt, int* result);
// Points as "x,y[,z]" or "@dx,dy[,dz]" (relative to base, or to LASTPOINT); in the UCS.
int acedGetPoint(const ads_point base, const ACHAR* prompt, ads_point result);
int acedGetCorner(const ads_point base, const ACHAR* prompt, ads_point result);
// A number, or a point whose distance from base is taken.
int acedGetDist(const ads_point base, const ACHAR* prompt, ads_real* result);
// An angle in the current angle units' degrees, returned in radians.
int acedGetAngle(const ads_point base, const ACHAR* prompt, ads_real* result);
int acedGetKword(const ACHAR* prompt, ACHAR* result, std::size_t length);
// A file chosen in the UI driver's file dialog: result becomes RTSTR with the path, a new[]
// text the caller releases (delete[] or acutDelBuffer). RTCAN when the dialog was cancelled.
int acedGetFileD(const ACHAR* title, const ACHAR* defaultName, const ACHAR* extensions, int flags, resbuf* result);
// As acedGetFileD; the chosen files as a new RTSTR chain (released with acutRelRb).
int acedGetFileNavDialog(const ACHAR* title, const ACHAR* defaultName, const ACHAR* extensions,
                         const ACHAR* dialogName, int flags, resbuf** result);
// An entity picked by the UI driver (named by handle) or at a queued point. RTERROR when
// nothing was picked.
int acedEntSel(const ACHAR* prompt, ads_name entity, ads_point pickPoint);
// A nested pick (nestedEntityAtPoint of edselect.h): with pickFlag at pickPoint without a
// prompt, else at the point of an acedEntSel pick. entity is the innermost entity, transform
// (row r, column c; translation in column 3) maps its block's coordinates to the WCS, and
// refStack (when asked, released by the caller) the containing references as RTENAME, the
// innermost first; null when the entity is in the current space.
int acedNEntSelP(const ACHAR* prompt, ads_name entity, ads_point pickPoint, int pickFlag, ads_matrix transform,
                 resbuf** refStack);

// ---- View (edview.cpp): this host draws nothing, so display updates succeed and do nothing.
void acutDelBuffer(ACHAR*& buffer);  // releases an acutNewString text and nulls the pointer
// The palette colour of an index as a Windows COLORREF (0x00BBGGRR).
Adesk::UInt32 acedGetRGB(int color);
int acedUpdateDisplay();
void acedUpdateDisplayPause(bool pause);
bool acedIsUpdateDisplayPaused();
int acedRedraw(const ads_name entity, int mode);
// Gives `children` (entities of the parent's block) a draw order relative to `parent`:
// none leaves them, bottom and top move them to an end, below and above just under or over
// the parent. eNullObjectId for a null parent; eInvalidInput when a child is of another block;
// the block's draw-order table is made when it has none.
namespace AcGe {
enum OrderCmd { kDrawOrderNone = 0, kDrawOrderBottom = 1, kDrawOrderTop = 2, kDrawOrderBelow = 3, kDrawOrderAbove = 4 };
}
// The host's main window: a hidden top-level window made on first use that lives as long as
// the process, the parent of the plug-in's message boxes and dialogs. Main thread only.
HWND adsw_acadMainWnd();
Acad::ErrorStatus acedDrawOrderInherit(AcDbObjectId parent, const AcDbObjectIdArray& children, AcGe::OrderCmd command);
Acad::ErrorStatus acedVports2VportTableRecords();
Acad::ErrorStatus acedVportTableRecords2Vports();
// The paper-space viewport entity numbered CVPORT (null on the model tab).
AcDbObjectId acedActiveViewportId();
Acad::ErrorStatus acedSetCurrentVPort(int number);
Acad::ErrorStatus acedSetCurrentVPort(const AcDbViewport* viewport);
// The current UCS (axes and origin) from the header, and its replacement.
Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& matrix);
Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& matrix);

// ---- Command-line print (edprint.cpp)
// Formats like the class library's CString::Format (%s takes a wide text) and prints on stdout.
template <class... Args>
int acutPrintf(const ACHAR* format, const Args&... args);
// A copy of text in new[] memory, released by the caller with delete[].
ACHAR* acutNewString(const ACHAR* text);

// ---- Commands (edcommand.cpp)
// Runs a command at once, inside the caller: the chain's first RTSTR names the command, the
// following items answer its prompts (RTSTR "" is Enter; reals, integers and points are
// formatted as typed). RTNORM when it ran to its end, RTCAN when cancelled, RTERROR when it
// failed or is unknown.
int acedCommandS(int firstType, ...);
int acedCmdS(const resbuf* chain, bool forFutureUse = false, void* reserved = nullptr);
// Queues a LISP expression on the current document; it runs when the current command ends (or
// at idle). RTNORM.
int ads_queueexpr(const ACHAR* expression);

// ---- System variables (edsysvar.cpp)
// The value in result (a text is new[] memory in rstring, released by the caller). RTERROR for
// an unknown name.
int acedGetVar(const ACHAR* name, resbuf* result);
// RTERROR for an unknown name, a read-only variable, a value of the wrong type or out of range.
int acedSetVar(const ACHAR* name, const resbuf* value);
// Profile settings ("ACAD" is the support path, folders separated by ';').
int acedGetEnv(const ACHAR* name, ACHAR* value, std::size_t length);
int acedSetEnv(const ACHAR* name, const ACHAR* value);

// ---- Selection sets and entity names (edselect.cpp; acdbGetObjectId, acdbGetAdsName and
// acdbEntGet are in acdbads.h)
// Modes: nullptr (prompted picks), "X" (whole drawing, with filter), "A" (current space), "I"
// (pickfirst), "L" (last), "P" (previous), "W"/"C" (window/crossing of pt1, pt2), "WP"/"CP"
// (polygon given as an RTPOINT chain in pt1), ":S" (one pick). RTNORM, or RTERROR when empty.
int acedSSGet(const ACHAR* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name selection);
int acedSSFree(const ads_name selection);
int acedSSLength(const ads_name selection, Adesk::Int32* length);
int acedSSName(const ads_name selection, Adesk::Int32 index, ads_name entity);
// Adds entity to selection (a new set when selection is null) into result.
int acedSSAdd(const ads_name entity, const ads_name selection, ads_name result);
int acedSSDel(const ads_name entity, const ads_name selection);
int acedSSMemb(const ads_name entity, const ads_name selection);
// The pickfirst set of the current document (null clears it).
int acedSSSetFirst(const ads_name pickfirst, const ads_name unused);
int acedSSGetFirst(resbuf** gripSet, resbuf** pickSet);
int acdbEntLast(ads_name entity);
// The entity after `entity` (the first of the drawing when entity is null).
int acdbEntNext(const ads_name entity, ads_name next);
int acdbEntDel(const ads_name entity);
// Transforms a point (disp = 0) or displacement between coordinate systems: `from` and `to`
// are RTSHORT 0 WCS, 1 UCS, 2 DCS, 3 PSDCS, or RTENAME (the entity's OCS), or RT3DPOINT (an
// extrusion direction).
int acedTrans(const ads_point point, const resbuf* from, const resbuf* to, int disp, ads_point result);

// ---- Files (edfindfile.cpp)
// Finds a file as given, then in the support path and the host's folder. RTNORM with the
// full path, RTERROR when not found.
int acedFindFile(const ACHAR* fileName, ACHAR* result, std::size_t length);

// ---- External LISP functions (edlisp.cpp)
int acedDefun(const ACHAR* name, short code);
int acedUndef(const ACHAR* name, short code);
int acedRegFunc(int (*function)(), int code);
// The code of the external function being called, and its arguments (owned by the host).
int acedGetFunCode();
resbuf* acedGetArgs();
int acedRetInt(int value);
int acedRetReal(ads_real value);
int acedRetStr(const ACHAR* value);
int acedRetPoint(const ads_point value);
int acedRetName(const ads_name value, int type);
int acedRetVal(const resbuf* value);
int acedRetList(const resbuf* list);
int acedRetT();
int acedRetNil();
int acedRetVoid();
// Calls a LISP function: args is RTSTR name then the arguments; result gets the value as a new
// chain (released with acutRelRb). RTNORM, or RTERROR when the function is unknown or fails.
int acedInvoke(const resbuf* args, resbuf** result);
// Evaluates LISP text at once; result as acedInvoke's.
int acedEvaluateLisp(const ACHAR* expression, resbuf*& result);

#include "platform/cad/edprint.h"
