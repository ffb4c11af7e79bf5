// DrawingChangeWatch: while it exists, tells its owner of each command, and each AutoLISP text
// evaluated at the command line, that changed the drawing the owner watches: `changed` once it is
// over (ended, cancelled or failed), when the drawing's modification count moved while it ran,
// with the global names of the commands run in it, outermost first (none for AutoLISP that
// changed the drawing by itself). What runs inside a command or an AutoLISP text counts with it.
// For windows that act on a drawing the user may edit meanwhile. Registered with the editor for
// its lifetime. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/cad/aced.h"

class DrawingChangeWatch : public AcEditorReactor {
 public:
  // The drawing watched, asked at each start and end; null for none.
  using Watched = std::function<AcDbDatabase*()>;
  using Changed = std::function<void(const std::vector<std::wstring>& commands)>;
  DrawingChangeWatch(Watched watched, Changed changed);
  ~DrawingChangeWatch() override;
  DrawingChangeWatch(const DrawingChangeWatch&) = delete;
  DrawingChangeWatch& operator=(const DrawingChangeWatch&) = delete;

  void commandWillStart(const ACHAR* globalName) override;
  void commandEnded(const ACHAR*) override { Over(); }
  void commandCancelled(const ACHAR*) override { Over(); }
  void commandFailed(const ACHAR*) override { Over(); }
  void lispWillStart(const ACHAR*) override { Start(); }
  void lispEnded() override { Over(); }
  void lispCancelled() override { Over(); }

 private:
  void Start();
  void Over();

  Watched watched_;
  Changed changed_;
  int depth_ = 0;
  AcDbDatabase* database_ = nullptr;  // the drawing watched when the outermost one started
  int modifications_ = 0;             // its modification count then
  std::vector<std::wstring> commands_;
};
