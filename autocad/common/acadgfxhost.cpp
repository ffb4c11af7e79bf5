/*
 * Reads and sets the host's system variables, reads product values from the registry, and builds
 * the LISP text that switches builds. Variable reads go through a SysVar, which owns the buffer
 * the host returns, and the typed helpers check the result type before using the value. The
 * version switch needs its load expression evaluated before its call expression, whether both are
 * queued or sent to the command line.
 */
#include "autocad/common/acadgfxhost.h"

#include <memory>
#include <optional>

#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edsysvar.h"
#include "platform/cad/acedads.h"
#include "platform/cad/lisp/lispquote.h"
#include "platform/win/fileops.h"
#include "platform/win/registry.h"

namespace {

// A system variable's value; the host's copy of a string value is freed (acutDelBuffer) with it.
struct SysVar {
  SysVar() = default;
  ~SysVar() {
    // The value starts zeroed, so a read that fails without filling it frees nothing.
    if (value.restype == RTSTR) acutDelBuffer(value.resval.rstring);
  }
  // A copy would free the same buffer a second time.
  SysVar(const SysVar&) = delete;
  SysVar& operator=(const SysVar&) = delete;
  resbuf value{};
};

bool ReadVar(const wchar_t* name, SysVar& var) { return acedGetVar(name, &var.value) == RTNORM; }

std::optional<CString> StringVar(const wchar_t* name) {
  SysVar var;
  if (!ReadVar(name, var) || var.value.restype != RTSTR || !var.value.resval.rstring) return std::nullopt;
  // The text has to be copied here, because var frees the host's buffer on return.
  return CString(var.value.resval.rstring);
}

int SendStringVar(const wchar_t* name, const CString& value) {
  resbuf text{};
  text.restype = RTSTR;
  // The result buffer's field is not const, hence the cast. The characters still belong to value,
  // so this buffer must not be freed with acutDelBuffer.
  text.resval.rstring = const_cast<ACHAR*>(value.GetString());
  return acedSetVar(name, &text);
}

bool SetStringVar(const wchar_t* name, const CString& value) {
  SendStringVar(name, value);
  return true;
}

// Leaves point unchanged unless the variable holds a 3D point.
bool ReadPoint(const wchar_t* name, AcGePoint3d& point) {
  SysVar var;
  if (!ReadVar(name, var) || var.value.restype != RT3DPOINT) return false;
  point = AcGePoint3d(var.value.resval.rpoint[0], var.value.resval.rpoint[1], var.value.resval.rpoint[2]);
  return true;
}

CString JoinPath(const CString& folder, const wchar_t* name) { return folder + L"/" + name; }

// A text value of the host product's machine key; empty when it cannot be read.
CString ProductValue(const wchar_t* name) {
  const ACHAR* productKey = acdbHostApplicationServices()->getMachineRegistryProductRootKey();
  HKEY key = nullptr;
  if (!productKey || RegOpenKeyExW(HKEY_LOCAL_MACHINE, productKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return CString();
  // The value buffer holds 260 bytes of UTF-16, counted in characters whatever WCHAR's size.
  constexpr DWORD kBufferChars = 260 / 2;
  WCHAR buffer[kBufferChars] = {};
  DWORD type = 0;
  // The registry call counts bytes, not characters. A value too long for the buffer makes it fail,
  // which gives an empty text rather than a cut one.
  DWORD bytes = sizeof buffer;
  const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &bytes);
  // Closed before the result is judged, so that the early return below leaks no key.
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return CString();
  // The registry may hold a text without its terminating null. Overwriting the last place ends it
  // in any case and leaves room for 129 characters.
  buffer[kBufferChars - 1] = L'\0';
  return buffer;
}

}  // namespace

CString AcadGfxGetSysVarText(AcDbDatabase* database, CString name) {
  try {
    SysVar var;
    if (nw::ed::getVarOf(database, name, &var.value) != RTNORM) return CString();
    CString text;
    switch (var.value.restype) {
      // Six decimals are always written: 0.5 becomes "0.500000".
      case RTREAL: text.Format(L"%f", var.value.resval.rreal); break;
      case RTSHORT: text.Format(L"%d", static_cast<int>(var.value.resval.rint)); break;
      case RTLONG: text.Format(L"%d", static_cast<int>(var.value.resval.rlong)); break;
      case RTSTR: text = var.value.resval.rstring ? var.value.resval.rstring : L""; break;
      default: text = L"Not supported type"; break;
    }
    return text;
  } catch (...) {
    return CString();
  }
}

bool AcadGfxSetSysVarInt(CString name, int value) {
  try {
    resbuf number{};
    number.restype = RTLONG;
    number.resval.rlong = value;
    return acedSetVar(name, &number) == RTNORM;
  } catch (...) {
    return false;
  }
}

bool AcadGfxSetSysVarText(CString name, CString value) { return SendStringVar(name, value) == RTNORM; }

double AcadGfxGetAnnotationScaleFactor() {
  try {
    SysVar var;
    // The negated comparison also catches a value that is not a number, which "<= 0" would let
    // through. Example: a scale of 1:50 is held as 0.02 and gives the factor 50.
    if (!ReadVar(L"CANNOSCALEVALUE", var) || var.value.restype != RTREAL || !(var.value.resval.rreal > 0)) return 1.0;
    return 1.0 / var.value.resval.rreal;
  } catch (...) {
    return 1.0;
  }
}

short AcadGfxGetLineweightUnits() {
  try {
    SysVar var;
    // The fall-back 1 is the host's setting for millimetres.
    if (!ReadVar(L"LWUNITS", var) || var.value.restype != RTSHORT) return 1;
    return var.value.resval.rint;
  } catch (...) {
    return 1;
  }
}

CString AcadGfxGetCurrentWorkspace() {
  try {
    return StringVar(L"WSCURRENT").value_or(CString());
  } catch (...) {
    return CString();
  }
}

bool AcadGfxSetCurrentWorkspace(CString workspaceName) {
  try {
    return SetStringVar(L"WSCURRENT", workspaceName);
  } catch (...) {
    return false;
  }
}

CString AcadGfxGetCurrentProfileName() {
  try {
    return StringVar(L"CPROFILE").value_or(CString());
  } catch (...) {
    return CString();
  }
}

bool AcadGfxGetDrawingExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) {
  try {
    // Both reads run before they are combined, so EXTMAX is stored even when EXTMIN could not be
    // read.
    const bool low = ReadPoint(L"EXTMIN", minPoint);
    const bool high = ReadPoint(L"EXTMAX", maxPoint);
    return low && high;
  } catch (...) {
    return false;
  }
}

std::vector<CString> AcadGfxGetStandardWorkspaceNames() {
  return {L"AutoCAD Classic", L"2D Drafting & Annotation", L"3D Basics", L"3D Modeling"};
}

// For the folder /nw this gives (load "/nw/normwright.lsp" ) and a line break, which enters the
// expression when it is sent to the command line.
CString VersionSwitchLoadExpression(CString hostFolder) {
  return CString(L"(load ") + nw::lisp::quoteString(JoinPath(hostFolder, L"normwright.lsp").str()).c_str() + L" )\n";
}

CString VersionSwitchCallExpression(CString hostFolder, CString buildsFolder, CString buildName) {
  CString buildFolder = JoinPath(buildsFolder, buildName);
  // The subfolder wins only when it holds both library files. Example: builds folder /b and name
  // 12 give /b/12/win64 if that is a build folder, otherwise /b/12.
  if (AcadGfxIsBuildFolder(JoinPath(buildFolder, L"win64"))) buildFolder = JoinPath(buildFolder, L"win64");
  return CString(L"(normwrightversionswitch ") + nw::lisp::quoteString(buildFolder.str()).c_str() + L" " +
         nw::lisp::quoteString(hostFolder.str()).c_str() + L" )\n";
}

void AcadGfxLoadVersionSwitch(CString hostFolder, CString buildsFolder, CString buildName, bool queue) {
  try {
    const CString load = VersionSwitchLoadExpression(hostFolder);
    const CString call = VersionSwitchCallExpression(hostFolder, buildsFolder, buildName);
    if (queue) {
      // The first expression defines the function that the second calls, so the order must stay.
      ads_queueexpr(load);
      ads_queueexpr(call);
      return;
    }
    AcApDocument* document = acDocManager->curDocument();
    if (!document) return;
    // The escape character goes first to cancel a running command, which would otherwise take the
    // LISP text as its input.
    for (const CString& text : {CString(L"(\x1b)\n"), load, call})
      acDocManager->sendStringToExecute(document, text, false, false, true);
  } catch (...) {
  }
}

bool AcadGfxIsBuildFolder(CString folder) {
  try {
    // Only the existence of the names is tested; the files are neither opened nor loaded.
    return GetFileAttributesW(JoinPath(folder, L"libkelnorlib.so")) != INVALID_FILE_ATTRIBUTES &&
           GetFileAttributesW(JoinPath(folder, L"normwright.so")) != INVALID_FILE_ATTRIBUTES;
  } catch (...) {
    return false;
  }
}

CString AcadGfxGetProductName() {
  try {
    return ProductValue(L"ProductName");
  } catch (...) {
    return CString();
  }
}

CString AcadGfxGetProductLocation() {
  try {
    return ProductValue(L"Location");
  } catch (...) {
    return CString();
  }
}

CString AcadGfxGetProductNameShort() {
  try {
    CString name = AcadGfxGetProductName();
    const int dash = name.Find(L"-");
    // The blanks before the dash must go, or the last blank would be the trailing one and the
    // result empty. Example: "AutoCAD 2020 - English" is cut to "AutoCAD 2020", whose last blank
    // is at 7, leaving "2020".
    if (dash > 0) name = name.Left(dash).TrimRight();
    const int blank = name.ReverseFind(L' ');
    return blank < 0 ? CString() : name.Mid(blank + 1);
  } catch (...) {
    return CString();
  }
}
