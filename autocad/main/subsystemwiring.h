// Connects the subsystems once the settings are loaded: hands each the settings it keeps a copy
// of (default drawing scale, block library folders, certification thresholds, entity
// tolerance) and installs the services they offer one another (the standards' ensures for the
// host operations, the drawing-scale state and the message routing for the symbology code, the
// watermark operations of the reactors, the quick check of certification, and the windows of
// higher subsystems that lower ones open: batch conform and the object display from the
// reports, the feature table editor's save prompt and version question, its window for the
// tools, the drawing scale and the program settings for interactive conform).
//
// ConnectSubsystems may run again after a data source's settings were loaded; it replaces what
// it set before. SetUnattended(true) routes every message of those subsystems to the command
// line instead of a box, for silent runs. DisconnectSubsystems frees the drawing-scale state at
// unload. Main thread only.
#pragma once

#include "autocad/main/pluginsettings.h"

namespace nw::plugin {

void ConnectSubsystems(const PluginSettings& settings);
// The part of ConnectSubsystems that installs the windows of higher subsystems for the lower
// ones that open them, and its undoing (part of DisconnectSubsystems).
void ConnectWindowServices();
void DisconnectWindowServices();
void SetUnattended(bool unattended);
bool IsUnattended();

// Unattended for the lifetime of the scope; the previous routing comes back at its end.
class UnattendedScope {
 public:
  UnattendedScope() : previous_(IsUnattended()) { SetUnattended(true); }
  ~UnattendedScope() { SetUnattended(previous_); }
  UnattendedScope(const UnattendedScope&) = delete;
  UnattendedScope& operator=(const UnattendedScope&) = delete;

 private:
  bool previous_;
};
void DisconnectSubsystems();

}  // namespace nw::plugin
