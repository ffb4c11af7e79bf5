// The merge's use of the host's own undo: the per-drawing undo group counter (the drawing's
// user variable USERI1), the undo mark set before every merge change, and stepping the host's
// undo back until a condition holds (an element exists again, an element is gone, or the
// counter is back at a group number), and the position of a drawing's undo journal, which
// tells whether anything was journalled in it since a merge.
//
// The counter stays within USERI1's 16 bits: after 32767 it starts again at 1, so a group
// number handed out is always the one the drawing keeps. Stepping back is bounded
// (kDcMaxUndoSteps) and goes to the current document, which is the document whose working
// database is checked. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbmain.h"
#include "platform/mfc/afxstr.h"

// The most undo steps one DcUndoUntil sends before it gives up.
constexpr int kDcMaxUndoSteps = 1000;

// Modes of DcUndoUntil.
enum DcUndoMode : int {
  kDcUndoUntilExists = 0,   // until the element of the handle opens again
  kDcUndoUntilGone = 1,     // until the element of the handle no longer opens
  kDcUndoUntilCounter = 3,  // until USERI1 reads the group number again
};

// USERI1 of the drawing; when it cannot be read, 1 is written and returned (0 when that fails).
std::int32_t DcReadUndoCounter(AcDbDatabase* database);
// USERI1 counted up by one (1 when unreadable, 1 again after 32767) and written back; the new
// value, or 0 when writing failed.
std::int32_t DcNextUndoGroupNumber(AcDbDatabase* database);
// Sends "(command \"_undo\" \"M\")\n" to the current document through the host's automation
// interface; false when that fails.
bool DcSetUndoMark();
// Sends "_UNDO 1 " to the current document until the mode's condition holds in the working
// database; false for an unknown mode, a failed send, or when the condition does not hold
// after kDcMaxUndoSteps steps. Mode kDcUndoUntilCounter is true only when the counter ends
// exactly at groupNumber.
bool DcUndoUntil(int mode, const CString& handle, std::int32_t groupNumber);
// How many changes the undo journal of the open drawing `fileName` holds; nullopt when it is
// not open. A later change makes it larger, an undo smaller; highlights and zooms leave it.
std::optional<std::size_t> DcUndoJournalPosition(const CString& fileName);

// A layer or layout change counted by USERI1: an undo mark set, then the counter as it reads
// taken as the group number and counted up with the change as one undo group of the drawing,
// so that stepping back until the counter reads the group number again takes the change back
// and leaves USERI1 at the drawing's own value. The group number, or nullopt when the change
// (or the drawing's lock, or the count) failed.
template <typename Change>
std::optional<std::int32_t> DcCountedUndoStep(AcDbDatabase* database, Change change) {
  DcSetUndoMark();
  const acadgfx::DocumentLock step(database);
  if (!step.granted()) return std::nullopt;
  const std::int32_t groupNumber = DcReadUndoCounter(database);
  if (DcNextUndoGroupNumber(database) == 0 || !change()) return std::nullopt;
  return groupNumber;
}
