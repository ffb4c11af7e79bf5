#include "autocad/main/reactors.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <string_view>

#include "autocad/batch/featurepreviewwindow.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/commands.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/drafting/sentmappinglines.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/main/buildupdate.h"
#include "autocad/main/menusandtoolbars.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/main/privileges.h"
#include "autocad/main/session.h"
#include "autocad/paletteset/disciplinepicker.h"
#include "autocad/paletteset/draftingtracker.h"
#include "autocad/scan/brandinfo.h"
#include "autocad/scan/drawingscalestate.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edsysvar.h"
#include "platform/win/casefold.h"
#include "qvslib/src/base/timedate.h"
#include "qvslib/src/ftm/standardsbusy.h"

namespace nw::plugin {

namespace {

// CMDACTIVE's bit for a command running inside another.
constexpr int kNestedCommand = 2;

// The drafting tracker's word for how a command finished.
CString DraftingStatus(const wchar_t* how) {
  const std::wstring finished(how);
  if (finished == L"ENDED") return L"EXECUTED";
  if (finished == L"CANCELLED") return L"CANCEL";
  return L"FAILED";
}

std::unique_ptr<KnEditorReactor>& EditorReference() {
  static std::unique_ptr<KnEditorReactor> reactor;
  return reactor;
}
std::unique_ptr<KnDbDatabaseReactor>& DatabaseReference() {
  static std::unique_ptr<KnDbDatabaseReactor> reactor;
  return reactor;
}
std::unique_ptr<AsdkProfileManagerReactor>& ProfileReference() {
  static std::unique_ptr<AsdkProfileManagerReactor> reactor;
  return reactor;
}
std::unique_ptr<DocManagerReactor>& DocManagerReference() {
  static std::unique_ptr<DocManagerReactor> reactor;
  return reactor;
}
// The drawings that carry the database reactor.
std::vector<const AcDbDatabase*>& WatchedDatabases() {
  static std::vector<const AcDbDatabase*> databases;
  return databases;
}
std::map<std::wstring, std::vector<CommandStackEntry>>& Stacks() {
  static std::map<std::wstring, std::vector<CommandStackEntry>> stacks;
  return stacks;
}
int& NextSerial() {
  static int serial = 0;
  return serial;
}
bool& BuildCheckDone() {
  static bool done = false;
  return done;
}
bool& VerificationPending() {
  static bool pending = false;
  return pending;
}
DWORD& LastVerification() {
  static DWORD time = 0;
  return time;
}

std::wstring Upper(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

std::wstring CurrentDocumentName() {
  AcApDocument* document = acDocManager->curDocument();
  return document != nullptr ? std::wstring(document->fileName()) : std::wstring();
}

std::wstring LastEntityIdentity() {
  ads_name entity{};
  if (acdbEntLast(entity) != RTNORM) return {};
  wchar_t text[64];
  swprintf(text, 64, L"%lu,%lu", static_cast<unsigned long>(entity[0]), static_cast<unsigned long>(entity[1]));
  return text;
}

// Classes whose changes never touch a certification: layouts and viewports, hatches, and the
// bookkeeping objects named by the prefixes (compared without regard to case).
bool IsQuietClassName(std::wstring_view name) {
  if (name == L"AcDbLayout" || name == L"AcDbViewportTableRecord" || name == L"AcDbViewport") return true;
  const std::wstring upper = Upper(std::wstring(name));
  if (upper == L"ACDBHATCH") return true;
  for (const wchar_t* prefix : {L"ACDBFIELD", L"ACMECOMMANDHISTORY", L"ACMESCOPE", L"ACMDATADICTIONARY",
                                L"ACDBBLOCKTABLERECORD", L"ACDBASSOCNETWORK", L"ACDBBLOCKBEGIN"})
    if (upper.starts_with(prefix)) return true;
  return false;
}

// The same for an object's class. Every cloned or loaded object asks, so the answer is kept for
// each class met, with the name it was told from: a class may go and another come at its address.
bool IsQuietClass(const AcRxClass* objectClass) {
  struct Known {
    const AcRxClass* objectClass;
    std::wstring name;
    bool quiet;
  };
  static std::vector<Known> known;
  const wchar_t* name = objectClass != nullptr ? objectClass->name() : L"";
  // Compared in one pass, without measuring the name first.
  for (const Known& k : known)
    if (k.objectClass == objectClass && std::wcscmp(k.name.c_str(), name) == 0) return k.quiet;
  const bool quiet = IsQuietClassName(name);
  known.push_back({objectClass, std::wstring(name), quiet});
  return quiet;
}

// Whether USERS1 asks that changes leave the watermarks alone, as read for a document. Every
// changed object asks; the variable changes only through a variable change the editor reactor
// is told of, or with the current document, so the answer is read again only then.
struct SkipCheckAnswer {
  const AcApDocument* document = nullptr;
  bool known = false;
  bool skip = false;
};
SkipCheckAnswer& KeptSkipCheck() {
  static SkipCheckAnswer answer;
  return answer;
}
void ForgetSkipCheck() { KeptSkipCheck().known = false; }

bool WatermarkCheckSkipped() {
  SkipCheckAnswer& kept = KeptSkipCheck();
  const AcApDocument* document = acDocManager->curDocument();
  if (!kept.known || kept.document != document) {
    // The typed read: the text as it is, without a result buffer made and copied (and the names
    // as views of known length, without measuring them).
    using namespace std::string_view_literals;
    kept = {document, true, nw::equalsNoCase(nw::ed::sysVarText(L"USERS1"sv), L"skipwatermarkcheck"sv)};
  }
  return kept.skip;
}

void VerifyWatermarks() {
  if (WatermarkHooks().verifyWatermarks) WatermarkHooks().verifyWatermarks();
}

}  // namespace

WatermarkOperations& WatermarkHooks() {
  static WatermarkOperations operations;
  return operations;
}

// Command stacks.

void CommandStacks::Push(const std::wstring& command) {
  const std::wstring document = CurrentDocumentName();
  if (document.empty()) return;
  Stacks()[document].push_back(
      CommandStackEntry{NextSerial()++, 1, command, document, LastEntityIdentity(), 0});
}

void CommandStacks::Pop(const std::wstring& command, const std::wstring& how) {
  try {
    const std::wstring document = CurrentDocumentName();
    if (document.empty()) return;
    auto found = Stacks().find(document);
    if (found == Stacks().end()) {
      acutPrintf(L"Warning(removeCmd) : command stack does not exist for current document.\n");
      return;
    }
    auto& stack = found->second;
    if (stack.empty()) {
      if (!nw::equalsNoCase(command, L"OPEN"))
        acutPrintf(L"Warning(removeCmd) : command stack does exist for file but is empty.\n");
      return;
    }
    if (!nw::equalsNoCase(stack.back().commandName, command)) {
      acutPrintf(L"Warning(removeCmd) : last stack command mismatch.\n");
      return;
    }
    const CommandStackEntry top = stack.back();
    stack.pop_back();
    if (top.modified && (LastEntityIdentity() != top.lastEntity || how == L"ENDED")) VerifyWatermarks();
  } catch (...) {
  }
}

std::vector<CommandStackEntry>* CommandStacks::Current() {
  const std::wstring document = CurrentDocumentName();
  if (document.empty()) return nullptr;
  auto found = Stacks().find(document);
  return found != Stacks().end() ? &found->second : nullptr;
}

void CommandStacks::Forget(const std::wstring& documentName) { Stacks().erase(documentName); }

void CommandStacks::Clear() { Stacks().clear(); }

// Editor reactor.

void KnEditorReactor::SetFlags(const std::wstring& name, bool on) {
  if (name == L"SAVE" || name == L"QSAVE" || name == L"SAVEAS") saving_ = on;
  if (name == L"LAYOUT_CONTROL") switchingLayout_ = on;
  if (name == L"QUIT") quitting_ = on;
  const std::wstring lower = Lower(name);
  if (lower.find(L"close") != std::wstring::npos) closing_ = on;
  if (name == L"REGEN" || name == L"REGENALL") regenerating_ = on;
  if (name == L"PAN") panning_ = on;
  if (name == L"RTPAN") realTimePanning_ = on;
  if (name == L"ZOOM") zooming_ = on;
  if (name == L"RTZOOM") realTimeZooming_ = on;
  if (name == L"3DORBIT") orbiting_ = on;
  if (lower.find(L"plot") != std::wstring::npos) plotting_ = on;
}

bool KnEditorReactor::IsDatabaseReactorActive() const {
  return DatabaseReference() != nullptr && DatabaseReference()->IsActive();
}

void KnEditorReactor::databaseToBeDestroyed(AcDbDatabase* database) {
  // Its document's place may come to hold another's.
  ForgetSkipCheck();
  if (AcApDocument* document = acDocManager->document(database)) CommandStacks::Forget(document->fileName());
}

void KnEditorReactor::commandWillStart(const ACHAR* name) {
  const std::wstring command = name != nullptr ? name : L"";
  CommandStacks::Push(command);
  // Each command may wait once for a standards database another program holds busy.
  if ((nw::ed::commandProcessor().cmdActive() & kNestedCommand) == 0) ForgetStandardsBusy();
  OnSentCommandStarted(CString(command.c_str()));
  GlobalDraftingTracker.OnCommandStart(CString(command.c_str()));
  lastCommand_ = command;
  if (command == L"COMMANDLINE" && Plugin().quitRequested) ads_queueexpr(L"_QUIT");
  quitting_ = false;
  SetFlags(command, true);
  if (command == L"QUIT") PromptFeatureTableEditorSaveChanges();
}

void KnEditorReactor::Finished(const ACHAR* name, const wchar_t* how) {
  const std::wstring command = name != nullptr ? name : L"";
  CommandStacks::Pop(command, how);
  GlobalDraftingTracker.OnCommandEvent(CString(command.c_str()), DraftingStatus(how));
  if (std::wstring(how) == L"ENDED" && nw::equalsNoCase(command, L"COMMANDLINE") && !BuildCheckDone()) {
    BuildCheckDone() = true;
    CheckForNewBuild();
  }
  SetFlags(command, false);
}

void KnEditorReactor::commandEnded(const ACHAR* name) { Finished(name, L"ENDED"); }
void KnEditorReactor::commandCancelled(const ACHAR* name) { Finished(name, L"CANCELLED"); }
void KnEditorReactor::commandFailed(const ACHAR* name) { Finished(name, L"FAILED"); }
void KnEditorReactor::unknownCommand(const ACHAR* name, void*) { OnSentCommandUnknown(CString(name != nullptr ? name : L"")); }

void KnEditorReactor::sysVarChanged(const ACHAR* name, Adesk::Boolean) {
  ForgetSkipCheck();
  const std::wstring variable = Upper(name != nullptr ? name : L"");
  if (variable == L"CANNOSCALE") {
    GetDrawingScaleState().OnScaleVariableChanged(AcadGfxGetAnnotationScaleFactor());
  } else if (variable == L"WSCURRENT" && Plugin().settings.createUiProgrammatically) {
    AcadGfxCreateMenusAndToolbars();
    ReloadDisciplineMenu();
  }
}

void KnEditorReactor::beginDocClose(AcDbDatabase* database) {
  if (acDocManager->documentCount() != 1) return;
  acutPrintf(L"\nSaving toolbars positions... \n");
  SaveToolbarState(kAdminToolbar);
  SaveToolbarState(kUserToolbar);
  AcApDocument* document = acDocManager->document(database);
  acutPrintf(L"\nClosing drawing... %ls", document != nullptr ? document->fileName() : L"");
}

// Database reactor.

void KnDbDatabaseReactor::objectAppended(const AcDbDatabase* database, const AcDbObject* object) {
  OnObjectChange(database, object);
}
void KnDbDatabaseReactor::objectModified(const AcDbDatabase* database, const AcDbObject* object) {
  OnObjectChange(database, object);
}
void KnDbDatabaseReactor::objectErased(const AcDbDatabase* database, const AcDbObject* object, bool) {
  OnObjectChange(database, object);
}

void KnDbDatabaseReactor::goodbye(const AcDbDatabase* database) {
  std::erase(WatchedDatabases(), database);
  NoteDatabaseGone(database);
  DatabaseGoingAwayFlag() = true;
  CloseModelessWindows(true, false);
  DatabaseGoingAwayFlag() = false;
}

int KnDbDatabaseReactor::Suspend(bool resume) {
  suspensions_ = resume ? std::max(0, suspensions_ - 1) : suspensions_ + 1;
  return suspensions_;
}

void KnDbDatabaseReactor::OnObjectChange(const AcDbDatabase* database, const AcDbObject* object) {
  const auto& hooks = WatermarkHooks();
  // Without the certification code there is nothing to invalidate or verify.
  if (object == nullptr || (!hooks.invalidateWatermarks && !hooks.verifyWatermarks)) return;
  // Every cloned or loaded object passes here, so the exits that only look at flags and the
  // class come first; none of them has an effect, so their order decides nothing. Without
  // automatic verification what follows them only invalidates the drawing's watermarks, so a
  // drawing known to hold none is left first of all.
  auto* drawing = const_cast<AcDbDatabase*>(database);
  const bool autoUpdate = Plugin().settings.watermarkAutoUpdate;
  if (!autoUpdate && hooks.knownWithoutWatermarks && hooks.knownWithoutWatermarks(drawing)) return;
  if (!IsActive()) return;
  if (IsQuietClass(object->isA())) return;
  if (hooks.isCertificationEntity && hooks.isCertificationEntity(object)) return;
  KnEditorReactor* editor = EditorReactor();
  if (editor == nullptr) return;
  if (editor->IsSaving() || editor->IsSwitchingLayout() || editor->IsQuitting() || editor->IsRegenerating() ||
      editor->IsChangingView() || editor->IsPlotting() || editor->IsClosing())
    return;
  if (WatermarkCheckSkipped()) return;
  if (!autoUpdate) {
    if (!hooks.invalidateWatermarks) return;
    Suspend(false);
    if (hooks.invalidateWatermarks(drawing) && hooks.updateSummaryInfo) hooks.updateSummaryInfo(drawing);
    Suspend(true);
    return;
  }
  std::vector<CommandStackEntry>* stack = CommandStacks::Current();
  const bool inCommand = stack != nullptr && !stack->empty();
  if (inCommand) {
    VerificationPending() = true;
  } else if (std::wstring(AcadGfxGetSysVarText(nullptr, L"CMDACTIVE").GetString()) == L"0") {
    const DWORD now = GetMonthClockMs();
    if (now - LastVerification() > 5000 || VerificationPending()) {
      VerificationPending() = false;
      LastVerification() = now;
      VerifyWatermarks();
    }
  }
  if (!inCommand) return;
  const std::wstring& last = editor->lastCommand();
  for (const wchar_t* quiet : {L"SAVE", L"OPEN", L"ARX", L"WATERMARK", L"CLOSE", L"REGENALL", L"QSAVE"})
    if (nw::equalsNoCase(last, quiet)) return;
  stack->front().modified = 1;
}

// Profile and document reactors.

void AsdkProfileManagerReactor::currentProfileChanged(const ACHAR* name) {
  acutPrintf(L"\nCurrent profile changed: %ls", name != nullptr ? name : L"");
  if (!Plugin().settings.createUiProgrammatically) return;
  AcadGfxCreateMenusAndToolbars();
  GlobalCommands.SendCommandString(L"(command \"_qvsreloadmenu\"  )");
}

void DocManagerReactor::documentBecameCurrent(AcApDocument* document) {
  ForgetSkipCheck();
  KnEditorReactor* editor = EditorReactor();
  if (editor != nullptr && editor->IsQuitting()) {
    if (CFeaturePreviewDlg* preview = GlobalFeaturePreviewDlg()) preview->SendMessage(WM_CLOSE);
    return;
  }
  if (document == nullptr || document->database() == nullptr) return;
  auto& state = Plugin();
  CloseModelessWindows((state.privileges & kPrivAutoStartDraft) == 0, false);
  RefreshDrawingScaleState();
  if (!IsDrawingBranded(document->database())) return;
  acDocManager->lockDocument(document, AcAp::kRead);
  const BrandInfo brand(document->database());
  acDocManager->unlockDocument(document);
  const std::wstring name(brand.dataSourceName.GetString());
  if (!IsLoggedIn() || nw::equalsNoCase(name, state.connection.dataSourceName)) return;
  const int result = SwitchDataSource(name);
  if (result == kSwitchLockedDataSource)
    acutPrintf(L"<Normwright Error: You do not have permission to connect to database '%ls'>\n", name.c_str());
  else if (result != kSwitchDone)
    acutPrintf(L"<Normwright Error: Failed to connect to database '%ls'>\n", name.c_str());
  else
    SayDataSourceChanged(name);
}

// Registration.

KnEditorReactor* EditorReactor() { return EditorReference().get(); }
KnDbDatabaseReactor* DatabaseReactor() { return DatabaseReference().get(); }

void RegisterEditorReactor() {
  if (!EditorReference()) EditorReference() = std::make_unique<KnEditorReactor>();
  acedEditor->addReactor(EditorReference().get());
}

void RegisterProfileReactor() {
  if (!ProfileReference()) ProfileReference() = std::make_unique<AsdkProfileManagerReactor>();
  acProfileManagerPtr()->addReactor(ProfileReference().get());
}

void RegisterDatabaseReactor() {
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (database == nullptr) return;
  if (!DatabaseReference()) DatabaseReference() = std::make_unique<KnDbDatabaseReactor>();
  database->addReactor(DatabaseReference().get());
  auto& watched = WatchedDatabases();
  if (std::find(watched.begin(), watched.end(), database) == watched.end()) watched.push_back(database);
}

void RegisterDocManagerReactor() {
  if (!DocManagerReference()) DocManagerReference() = std::make_unique<DocManagerReactor>();
  acDocManager->addReactor(DocManagerReference().get());
}

void RemoveReactors() {
  if (auto& reactor = DatabaseReference()) {
    for (const AcDbDatabase* database : WatchedDatabases()) const_cast<AcDbDatabase*>(database)->removeReactor(reactor.get());
    WatchedDatabases().clear();
    reactor.reset();
  }
  if (auto& reactor = EditorReference()) {
    acedEditor->removeReactor(reactor.get());
    reactor.reset();
  }
  if (auto& reactor = ProfileReference()) {
    acProfileManagerPtr()->removeReactor(reactor.get());
    reactor.reset();
  }
  if (auto& reactor = DocManagerReference()) {
    acDocManager->removeReactor(reactor.get());
    reactor.reset();
  }
  CommandStacks::Clear();
  // Changes are no longer told once the editor reactor is gone.
  ForgetSkipCheck();
  BuildCheckDone() = false;
}

}  // namespace nw::plugin
