// The watermark lock and the record figures the watermark windows show. A locked watermark
// (watermarklocked 1) is never certified again by verification; its lock history
// (dynlockhistory) holds one "lockhistorynode" per lock change, newest first: lhusername,
// lhcomputername, lhtimestamp (decimal seconds) and lhaction ("lock" or "unlock"). Main thread
// only.
#pragma once

#include "autocad/scan/watermarkdata.h"

// Locks an unlocked record (watermarklocked 0 or less) or unlocks a locked one, puts the change
// in front of the lock history (the logged-in user, this computer, now) and rebuilds the book
// without stamping. The caller rewrites the placed watermark's texts.
void ToggleWatermarkLock(watermarkDataContainer& record);
// "Locked by:" or "Unlocked by:" of the newest lock change, then its user, " on ", its time and
// ", on " with its computer; empty without a lock history or an action.
CString GetLockStatusText(const watermarkDataContainer& record);
// The record's size as the watermark window states it: 104 bytes of fixed-width values and two
// bytes per character of its texts (book, lock history, scan settings and replacements not
// counted).
int EstimateRecordSize(const watermarkDataContainer& record);
