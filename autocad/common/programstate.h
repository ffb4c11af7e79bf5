// The program state record: login, the logged-in user's profile and rights, the list of users,
// the display and matching options of interactive conform, the read-only lock of the feature
// table editor and the symbology tolerance.
//
// The plug-in's one record is GlobalCommands.state (commands.h); the core also reaches it
// through ProgramStatePointer, which it sets during application initialisation. A record starts
// all zero (no user, no rights); InitStateDefaults writes the start values of the options and
// leaves the rights empty: rights come only with a login, which copies the user's profile in.
// Main thread only; no lock.
#pragma once

#include <cstdint>
#include <vector>

#include "autocad/common/userprofile.h"
#include "platform/mfc/afx.h"

struct ProgramState {
  int loggedIn = 0;            // 1 while a user is logged in (set by the core's login)
  int editorReadOnlyLock = 0;  // held by an EditorReadOnlyScope while its reason lasts
  int forceZoom = 0;           // conform "Zoom" check box
  double zoomPercent = 0.0;    // conform zoom slider, 0 to 100
  int zoomToElement = 0;
  int allowRanges = 0;         // features may match by their ranges
  UserProfile userProfile;     // the logged-in user's profile, copied whole by the login
  std::vector<UserProfile*> users;  // the users file's profiles; owned and freed by the core
  int elementMatchMode = 0;
  double symbologyTolerance = 0.0;
  int sessionReadOnly = 0;     // the Feature Table Manager's "Read Only" switch
  // The Feature Table Manager offers table maintenance: set by the opening command (the feature
  // table editor gives the user's Edit Feature Table right, the others 0).
  int tableMaintenance = 0;
  // The last table chosen in the Feature Table Manager; longer names are cut to fit.
  wchar_t currentFeatureTableName[256] = {};
};

// The record the core works on; null until it sets it.
extern ProgramState* ProgramStatePointer;

// True unless a user is logged in, the profile holds the feature-table right, no read-only
// lock is held and the session's "Read Only" switch is off.
bool IsFeatureTableReadOnly(const ProgramState& state);

// Writes the start values (forceZoom 1, zoomPercent 50, allowRanges 1, symbologyTolerance
// 0.001, the rest 0), resets the checked scan types and clears flag 0x400 of the privilege
// word; it grants no right. `unused` is not read. Returns 1.
int InitStateDefaults(const CString* unused, ProgramState& state);

// The factor the conform dialog zooms to an element with: 100 / p - 1, p the zoom percentage
// held within 0.001 and 99.999.
double ConformZoomFactor(double zoomPercent);

// Holds the feature table editor read-only while its reason lasts (the Conform dialog was
// visible when the editor opened, or a table opened holds a text cut to fit): the lock is taken
// on construction (when `hold`) and released when the scope ends (the editor closes), unless
// another scope still holds it.
class EditorReadOnlyScope {
 public:
  EditorReadOnlyScope(ProgramState& state, bool hold);
  ~EditorReadOnlyScope();
  EditorReadOnlyScope(const EditorReadOnlyScope&) = delete;
  EditorReadOnlyScope& operator=(const EditorReadOnlyScope&) = delete;

 private:
  ProgramState& state_;
  bool holds_;
};

// An empty text made on first use and kept until ReleaseLazyGlobalString; the core's settings
// reader passes it to InitStateDefaults.
CString* GetLazyGlobalString();
void ReleaseLazyGlobalString();
