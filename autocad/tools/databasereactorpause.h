// A scope in which the plug-in's database reactor ignores the plug-in's own changes: the
// reactor is suspended once as the scope begins and resumed once as it ends, on every way out.
// Without a reactor nothing happens. Main thread only.
#pragma once

#include "autocad/main/reactors.h"

class DatabaseReactorPause {
 public:
  DatabaseReactorPause() : reactor_(nw::plugin::DatabaseReactor()) {
    if (reactor_ != nullptr) reactor_->Suspend(false);
  }
  ~DatabaseReactorPause() {
    if (reactor_ != nullptr) reactor_->Suspend(true);
  }
  DatabaseReactorPause(const DatabaseReactorPause&) = delete;
  DatabaseReactorPause& operator=(const DatabaseReactorPause&) = delete;

 private:
  nw::plugin::KnDbDatabaseReactor* reactor_;
};
