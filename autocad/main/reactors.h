// The plug-in's reactors: the editor reactor (which kind of command runs, and a command stack
// per document), the database reactor (a drawing change invalidates or re-verifies the
// certification watermarks), the profile reactor (menus rebuilt after a profile change) and the
// document-manager reactor (a document becoming current switches to the data source its brand
// names).
//
// Each reactor exists once and is registered at most once with its source, however often
// Register* runs; RemoveReactors takes every one of them away again (from every open drawing
// for the database reactor) and frees it. The watermark operations belong to the certification
// code, which installs them in WatermarkHooks(); without them the database reactor changes no
// watermark. All callbacks run on the main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/cad/aced.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbreactor.h"
#include "platform/com/acprofile.h"

namespace nw::plugin {

// What the database reactor asks of the certification code.
struct WatermarkOperations {
  // Whether the object is one of the certification entities (watermark or marker).
  std::function<bool(const AcDbObject*)> isCertificationEntity;
  // Puts every watermark of the drawing into the invalid state; true when one was not invalid
  // before (the caller then has the summary property rewritten).
  std::function<bool(AcDbDatabase*)> invalidateWatermarks;
  std::function<void(AcDbDatabase*)> updateSummaryInfo;
  // Verifies the current drawing's watermarks again.
  std::function<void()> verifyWatermarks;
  // Whether invalidateWatermarks would find no watermark in the drawing (so change nothing and
  // give false), told without a walk; false where it cannot tell.
  std::function<bool(AcDbDatabase*)> knownWithoutWatermarks;
};
WatermarkOperations& WatermarkHooks();

struct CommandStackEntry {
  int serial = 0;
  int started = 1;
  std::wstring commandName;
  std::wstring documentName;
  std::wstring lastEntity;  // "%lu,%lu" of the drawing's last entity when the command began
  int modified = 0;
};

class CommandStacks {
 public:
  static void Push(const std::wstring& command);
  static void Pop(const std::wstring& command, const std::wstring& how);
  // The current document's stack; nullptr when there is none or the document has no name.
  static std::vector<CommandStackEntry>* Current();
  static void Forget(const std::wstring& documentName);
  static void Clear();
};

class KnEditorReactor : public AcEditorReactor {
 public:
  void databaseToBeDestroyed(AcDbDatabase* database) override;
  void commandWillStart(const ACHAR* name) override;
  void commandEnded(const ACHAR* name) override;
  void commandCancelled(const ACHAR* name) override;
  void commandFailed(const ACHAR* name) override;
  void unknownCommand(const ACHAR* name, void* reserved) override;
  void sysVarChanged(const ACHAR* name, Adesk::Boolean success) override;
  void pickfirstModified() override {}
  void beginDocClose(AcDbDatabase* database) override;

  bool IsDatabaseReactorActive() const;
  bool GetReservedFlag() const { return reserved_; }
  bool IsSaving() const { return saving_; }
  bool IsSwitchingLayout() const { return switchingLayout_; }
  bool IsQuitting() const { return quitting_; }
  bool IsRegenerating() const { return regenerating_; }
  bool IsChangingView() const { return panning_ || realTimePanning_ || zooming_ || realTimeZooming_ || orbiting_; }
  bool IsPlotting() const { return plotting_; }
  bool IsClosing() const { return closing_; }
  const std::wstring& lastCommand() const { return lastCommand_; }

 private:
  void SetFlags(const std::wstring& name, bool on);
  void Finished(const ACHAR* name, const wchar_t* how);

  std::wstring lastCommand_;
  bool saving_ = false, switchingLayout_ = false, quitting_ = false, closing_ = false, regenerating_ = false,
       panning_ = false, realTimePanning_ = false, zooming_ = false, realTimeZooming_ = false, orbiting_ = false,
       plotting_ = false, reserved_ = false;
};

class KnDbDatabaseReactor : public AcDbDatabaseReactor {
 public:
  void objectAppended(const AcDbDatabase* database, const AcDbObject* object) override;
  void objectModified(const AcDbDatabase* database, const AcDbObject* object) override;
  void objectErased(const AcDbDatabase* database, const AcDbObject* object, bool erased) override;
  void goodbye(const AcDbDatabase* database) override;

  void OnObjectChange(const AcDbDatabase* database, const AcDbObject* object);
  // false suspends once more, true resumes once (never below 0); the new count.
  int Suspend(bool resume);
  bool IsActive() const { return suspensions_ == 0; }

 private:
  int suspensions_ = 0;
};

class AsdkProfileManagerReactor : public AcApProfileManagerReactor {
 public:
  void currentProfileChanged(const ACHAR* name) override;
  void profileReset(const ACHAR*) override {}
};

class DocManagerReactor : public AcApDocManagerReactor {
 public:
  void documentBecameCurrent(AcApDocument* document) override;
};

KnEditorReactor* EditorReactor();
KnDbDatabaseReactor* DatabaseReactor();
void RegisterEditorReactor();
void RegisterProfileReactor();
void RegisterDatabaseReactor();
void RegisterDocManagerReactor();
void RemoveReactors();

}  // namespace nw::plugin
