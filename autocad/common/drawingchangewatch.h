// DrawingChangeWatch: while it exists, tells its owner of each command that changed the drawing
// the owner watches: `changed` with the command's global name once the command is over (ended,
// cancelled or failed), when the drawing's modification count moved while it ran. A command run
// inside another counts as the outer one. For windows that act on a drawing the user may edit
// meanwhile. Registered with the editor for its lifetime. Main thread only.
#pragma once

#include <functional>

#include "platform/cad/aced.h"

class DrawingChangeWatch : public AcEditorReactor {
 public:
  // The drawing watched, asked at each command's start and end; null for none.
  using Watched = std::function<AcDbDatabase*()>;
  using Changed = std::function<void(const ACHAR* globalName)>;
  DrawingChangeWatch(Watched watched, Changed changed);
  ~DrawingChangeWatch() override;
  DrawingChangeWatch(const DrawingChangeWatch&) = delete;
  DrawingChangeWatch& operator=(const DrawingChangeWatch&) = delete;

  void commandWillStart(const ACHAR* globalName) override;
  void commandEnded(const ACHAR* globalName) override { Over(globalName); }
  void commandCancelled(const ACHAR* globalName) override { Over(globalName); }
  void commandFailed(const ACHAR* globalName) override { Over(globalName); }

 private:
  void Over(const ACHAR* globalName);

  Watched watched_;
  Changed changed_;
  int depth_ = 0;
  AcDbDatabase* database_ = nullptr;  // the drawing watched when the outer command started
  int modifications_ = 0;             // its modification count then
};
