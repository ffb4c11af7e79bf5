// Cursor overrides: a process-wide list of (window, message, action, cursor) entries and the
// message filter of the host's main loop that acts on them. The host sets its own cursor on
// every mouse move; an entry puts the registrant's cursor back for the matching messages.
//
// The filter is installed with the first entry and removed with the last. For each message,
// every entry of the same window and message id whose action is "SETCURSOR" (any case) and whose
// cursor variable is set shows the cursor that variable holds at that moment, so a registrant
// may change its cursor without registering again. REQUIRES: the registrant keeps its cursor
// variable alive, in place, while its entry is registered. Main thread only.
#pragma once

#include "platform/cad/aced.h"
#include "platform/mfc/afx.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messageloop.h"

struct CursorOverride {
  HWND window = nullptr;
  UINT message = 0;
  CString name;               // the action; only "SETCURSOR" does anything
  HCURSOR* cursor = nullptr;  // the registrant's cursor variable, not owned
};

// Appends a copy; the first entry installs the filter.
void RegisterCursorOverride(const CursorOverride& entry);
// Removes the first entry with the same window, message, name (any case) and cursor variable;
// the others keep their order. Nothing for an entry not registered. The filter goes when the
// list is empty.
void UnregisterCursorOverride(const CursorOverride& entry);
// The filter: sets the cursors of the matching entries; always false, so the message goes on.
bool CursorOverrideFilter(MSG* message);
