/*
 * Runs the checks of a custom report over its drawings and stores the outcome in the caller's
 * CustomReportResults. RunCustomReportChecks first settles what the drawings share, the samples
 * folder in TRUSTEDPATHS and the loaded flag of the checks, then opens one drawing after another
 * and has RunCheck go through the checks on it. A check is not called directly: its call goes out
 * as command-line text, and its answer is read from USERS3 and USERS4 afterwards. Failures are
 * recorded as texts in the results, and a standard exception ends the run without reaching the
 * caller.
 */
#include "autocad/scan/customreportrun.h"

#include <exception>
#include <map>
#include <optional>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/scan/comcommand.h"
#include "autocad/scan/customcommands.h"
#include "autocad/scan/reportchecksettings.h"
#include "platform/cad/lisp/lispquote.h"
#include "platform/win/clock.h"
#include "platform/win/fileops.h"
#include "qvslib/src/base/progressdlg.h"

namespace {

constexpr int kSectionRuleLength = 71;

CString Quoted(const CString& text) { return CString(nw::lisp::quoteString(text.GetString()).c_str()); }

bool FileExists(const CString& path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

CString LocalTimeText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  CString text;
  text.Format(L"%02d/%02d/%04d %02d:%02d", now.wMonth, now.wDay, now.wYear, now.wHour, now.wMinute);
  return text;
}

// The client folder's samples are trusted for the checks that ship there. Paths compare without
// case, but the value keeps every path's own case: lower-cased paths name nothing on a
// case-sensitive disk.
void TrustSamplesFolder() {
  const CString clientFolder = GetReportCheckSettings().clientFolder;
  if (clientFolder.IsEmpty()) return;
  const CString samples = clientFolder + L"/samples/...";
  CString loweredSamples = samples;
  loweredSamples.MakeLower();
  const CString trusted = AcadGfxGetSysVarText(nullptr, L"TRUSTEDPATHS");
  // Searching lowered copies finds an entry written in another case, so repeated runs add the
  // folder once. With TRUSTEDPATHS at D:/Lib and the client folder C:/Nw, the new value is
  // D:/Lib;C:/Nw/samples/... and the trailing dots take in the subfolders.
  CString lowered = trusted;
  lowered.MakeLower();
  if (lowered.Find(loweredSamples) >= 0) return;
  SetSysVarByCommand(L"TRUSTEDPATHS", trusted.IsEmpty() ? samples : trusted + L";" + samples);
}

bool IsPlainSymbol(const CString& name) {
  if (name.IsEmpty()) return false;
  for (wchar_t c : std::wstring_view(name)) {
    // The first comparison covers blanks and control characters; the others end or change a symbol
    // when LISP reads it. Check1 passes, while A B and A)(B do not.
    if (c <= L' ' || c == L'(' || c == L')' || c == L'"' || c == L'\'' || c == L';' || c == L'`' || c == L'|')
      return false;
  }
  return true;
}

// Parentheses balance outside strings and never close more than they opened; strings end.
bool IsBalancedLisp(const CString& text) {
  // For 1 (list 2) the depth goes 0, 1, 0 and the text passes. For 1) (foo it drops to -1 at the
  // first parenthesis and the text is refused there, although the counts would match at the end.
  // Empty text passes.
  int depth = 0;
  bool inString = false;
  const std::wstring_view view = text;
  for (std::size_t i = 0; i < view.size(); ++i) {
    const wchar_t c = view[i];
    if (inString) {
      // Skips the character after a backslash, so an escaped quote does not end the string.
      if (c == L'\\') ++i;
      else if (c == L'"') inString = false;
      continue;
    }
    if (c == L'"') inString = true;
    else if (c == L'(') ++depth;
    else if (c == L')' && --depth < 0) return false;
  }
  return depth == 0 && !inString;
}

CString ModuleLoadError(const CheckDefinition& check) {
  CString text = L"Error loading module.";
  if (!FileExists(check.modulename)) return text + L"File does not exist";
  if (check.type.CompareNoCase(L"VBA") == 0) return text + L" cannot load module: VBA projects do not run on this host";
  if (check.type.CompareNoCase(L"NET") == 0)
    return text + L" cannot load module: .NET assemblies do not run on this host";
  return text;
}

// Whether the module of a check of a known type loaded; nothing for any other type.
std::optional<bool> LoadModule(const CheckDefinition& check) {
  if (check.type.CompareNoCase(L"LSP") == 0) return FileExists(check.modulename) && LoadLispModule(check.modulename);
  if (check.type.CompareNoCase(L"VBA") == 0 || check.type.CompareNoCase(L"NET") == 0) return false;
  // No answer leaves the check's loaded flag as it was and keeps the module out of the remembered
  // ones.
  return std::nullopt;
}

CheckResult RunCheck(const CheckDefinition& check) {
  // Without this, a check that sets neither variable would show the values of the check before it.
  SetSysVarByCommand(L"USERS3", L"");
  SetSysVarByCommand(L"USERS4", L"");
  CheckResult result;
  result.name = check.title;
  // Comes before the header test, so a section header not marked as loaded gives "Not loaded"
  // instead of its rule.
  if (!check.loaded) {
    result.comment = L"Not loaded";
    return result;
  }
  if (check.sectionheader) {
    result.sectionheader = true;
    result.checksuccess = true;
    result.result = CString(L'-', kSectionRuleLength);
    return result;
  }
  // Only LISP checks load on this host; a loaded check of another type is not called.
  if (check.type.CompareNoCase(L"LSP") != 0) return result;
  CString call;
  if (!BuildLispCheckCall(check.functionname, check.arglist, call) || !SendComCommand(call)) {
    result.comment = L"Error : cannot run lisp function.";
    return result;
  }
  // Says that the command line took the call, not that the drawing passed; what the check found is
  // in result and the details.
  result.checksuccess = true;
  result.result = AcadGfxGetSysVarText(nullptr, L"USERS3");
  result.ParseDetails(AcadGfxGetSysVarText(nullptr, L"USERS4"));
  return result;
}

void CheckDrawing(CustomReportResults& results, const CString& path) {
  bool wasOpen = false;
  AcApDocument* document = OpenDrawingForCheck(path, wasOpen);
  if (!document) {
    results.notloadedfile[path] = L"Cannot open file";
    return;
  }
  // The external-references palette would cover the drawing the checks look at.
  SendComCommand(L"EXTERNALREFERENCESCLOSE \n");
  std::vector<CheckResult> drawingResults;
  for (const CheckDefinition& check : results.checks) drawingResults.push_back(RunCheck(check));
  // Stored only when all checks are through, so an exception among them leaves no partial list for
  // this drawing.
  results.mapresult[path] = drawingResults;
  if (!wasOpen) acDocManager->closeDocument(document);
}

// Closes the progress window however the run ends.
class ProgressScope {
 public:
  explicit ProgressScope(int total) : dialog_(CProgressDlg::Open(false)) {
    if (dialog_) dialog_->SetRange(total);
  }
  ~ProgressScope() { CProgressDlg::Close(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  CProgressDlg* get() const { return dialog_; }

 private:
  CProgressDlg* dialog_;
};

}  // namespace

bool BuildLispCheckCall(const CString& function, const CString& arguments, CString& call) {
  if (!IsPlainSymbol(function) || !IsBalancedLisp(arguments)) return false;
  // The arguments go in unquoted, as LISP source: Check1 with 5 "A" becomes (C:Check1 5 "A"), and
  // the final blank submits the line as Enter would.
  call = L"(C:" + function + L" " + arguments + L") ";
  return true;
}

bool LoadLispModule(const CString& path) { return LoadLispFileAll(path); }

bool SetSysVarByCommand(const CString& name, const CString& value) {
  // (princ) keeps the value off the command line.
  return SendComCommand(L"(progn (setvar " + Quoted(name) + L" " + Quoted(value) + L") (princ)) ");
}

AcApDocument* OpenDrawingForCheck(const CString& path, bool& wasOpen) {
  wasOpen = false;
  AcApDocument* document = AcadGfxGetDocument(path);
  if (document) {
    wasOpen = true;
  } else {
    if (acDocManager->appContextOpenDocument(path) != Acad::eOk) return nullptr;
    document = AcadGfxGetDocument(path);
    if (!document) return nullptr;
  }
  acDocManager->activateDocument(document);
  acDocManager->setCurDocument(document, AcAp::kNone, true);
  return document;
}

bool LoadCustomCheckModules(CustomReportResults& results) {
  results.notloadedmodule.clear();
  std::map<CString, bool> loadedModules;
  try {
    for (CheckDefinition& check : results.checks) {
      // The first check that names a module decides its outcome, failure included; later checks
      // copy it, and a failed load is not tried again.
      if (const auto known = loadedModules.find(check.modulename); known != loadedModules.end()) {
        check.loaded = known->second;
        continue;
      }
      if (const std::optional<bool> loaded = LoadModule(check)) {
        check.loaded = *loaded;
        loadedModules[check.modulename] = *loaded;
      }
      if (!check.loaded) results.notloadedmodule[check.modulename] = ModuleLoadError(check);
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void RunCustomReportChecks(CustomReportResults* results) {
  if (!results) return;
  try {
    TrustSamplesFolder();
  } catch (const std::exception&) {
    // The checks run without the trusted samples folder.
  }
  try {
    results->reportdate = LocalTimeText();
    LoadCustomCheckModules(*results);
    ProgressScope progress(static_cast<int>(results->dwgfiles.size()));
    int position = 0;
    // The loop holds its own copy, so a change to dwgfiles while window messages or checks run
    // cannot invalidate it. With three drawings the bar gets 1, 2 and 3, each before its drawing
    // is checked.
    for (const CString& path : std::vector<CString>(results->dwgfiles)) {
      if (CProgressDlg* dialog = progress.get()) {
        dialog->AddLine(L"Processing file " + path, false);
        // The progress message moves the bar and lets the window take a click on Cancel.
        dialog->SendMessage(CProgressDlg::kProgressMessage, static_cast<WPARAM>(++position));
        if (dialog->cancelled) break;
      }
      CheckDrawing(*results, path);
    }
  } catch (const std::exception&) {
    // The run ends here; what was stored stays in the record.
  }
}
