// The per-layout record of a result archive (.ccr) and its watermark records.
//
// A record: the aux-data text "<LayoutAuxData>…</LayoutAuxData>" CR LF (tagged values of the
// layout name, the five faulty-name lists joined with ",", the five item counts and the classes
// of the unsupported entities set aside as "class=count;"), the model-space flag, four faulty
// counts, viewport, entity and conforming counts (Int32), the time (Int64), then the element
// errors, the viewport element errors (each a count and 7 texts per error) and the watermark
// records (count, then state, datatable, computername, username, errors, checked, timestamp
// (Int64) and five checksum words per record). The multileader faulty count is not stored: it
// reads back as the length of its list. A record whose first text is a plain layout name (the
// earlier form) reads with empty lists and zero counts.
//
// A count tag that does not begin with a number throws std::invalid_argument("invalid stoi
// argument"), one outside 32 bits std::out_of_range("stoi argument out of range"); the archive
// reader treats both like its own read errors. Archive errors are CArchiveException.
#pragma once

#include <vector>

#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxarch.h"

// With `timePositions`, the archive is flushed before the layout's time is written and the file
// position of the time is appended, so that a writer can stamp it later.
void WriteLayoutResult(CArchive& archive, const LayoutResult& layout,
                       std::vector<ULONGLONG>* timePositions = nullptr);
// REQUIRES: a freshly constructed `layout`.
void ReadLayoutResult(CArchive& archive, LayoutResult& layout);
void WriteWatermarkRecord(CArchive& archive, const WatermarkRecord& record);
// Gives the record a new certification record with the seven stored fields filled.
void ReadWatermarkRecord(CArchive& archive, WatermarkRecord& record);
// The count text read as a leading decimal integer (blanks and a sign allowed; reading stops at
// the first other character), throwing as said above.
int ParseLeadingCount(const CString& text);
