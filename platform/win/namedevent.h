// Events: CreateEventW / OpenEventW / SetEvent / ResetEvent, waited on with
// WaitForSingleObject, closed with CloseHandle.
//
// A named event is shared by every process of the user: its state lives in a small file of
// the runtime folder ($XDG_RUNTIME_DIR/normwright/events, else /tmp/normwright-<uid>/events,
// mode 0700), guarded by open-file-description locks. As on Windows the event exists while a
// handle to it is open: a file left behind by processes that have all ended counts as
// absent, so its old state never leaks into a new event. CreateEventW of an existing event
// opens it, keeps its state and sets ERROR_ALREADY_EXISTS. Names are case-sensitive; a
// "Global\" or "Local\" prefix is accepted and ignored. An unnamed event is private to the
// process. Waiting polls the state every few milliseconds of real time.
#pragma once

#include "platform/win/handles.h"
#include "platform/win/wintypes.h"

constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD EVENT_ALL_ACCESS = 0x1F0003;

// Null on failure (GetLastError tells why).
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name);
// Null with ERROR_FILE_NOT_FOUND when no process holds the event open.
HANDLE OpenEventW(DWORD access, BOOL inheritHandle, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
