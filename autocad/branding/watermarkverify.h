// Verifying certification watermarks: each watermark's space is checksummed again and compared
// with the checksum its record holds; the watermark becomes valid (state 0) or modified (state
// 2). An unlocked watermark of record version 2 or later ("dynamic") may instead be certified
// again on the spot when the drawing still passes the quick check against the watermark's own
// feature tables. The result is published as a one-line status text, kept in the drawing's
// custom summary property "ZorozaRideradorInfo".
//
// Verification never re-enters itself (reactors fire while it changes watermarks); watermarks
// that cannot be opened are skipped. Main thread only.
#pragma once

#include <map>

#include "autocad/branding/kndbwatermark.h"
#include "platform/cad/summinfo.h"

inline constexpr wchar_t kWatermarkSummaryKey[] = L"ZorozaRideradorInfo";

// Verifies every watermark of the model and paper spaces of the working drawing, then updates
// the summary property. allowDynamicRecertify lets a modified dynamic watermark be certified
// again; update writes the result back into the record (re-certified book, or for version 2
// and later the found checksum and a history entry). False when a watermark failed its checksum.
bool doVerifyWatermark(bool allowDynamicRecertify, bool update);

// Certifies the stored record again from the recomputed one when the user may certify and the
// quick check over the stored feature tables passes; false (with its message) otherwise. The
// record takes the newest checksum version: its checksums are to be taken again by it.
bool RecertifyDynamicWatermark(watermarkDataContainer& stored, const watermarkDataContainer& recomputed);
// Rewrites the texts of the record's placed watermark in the space from the record's
// replacements (after a lock or level change). A watermark that verified before the rewrite
// takes the checksums of the rewritten drawing and so still verifies; one that did not keeps
// its checksums, so a rewrite never validates a modified drawing. The watermark must not be
// open.
void RewriteWatermarkTexts(AcDbDatabase* database, watermarkDataContainer& record, AcDbObjectId space);
// Takes the recomputed file checksum into the stored record and puts a history entry of this
// verification in front of its history. Always true.
bool RecordVerifyHistory(watermarkDataContainer& stored, const watermarkDataContainer& recomputed);

// The feature tables of the record's datatable ("name vversion" items separated by ","): name
// to version, the split at the last lowercase "v"; an item without one has an empty version.
std::map<CString, CString> ParseTableVersions(const watermarkDataContainer& record);

// Puts every watermark of the drawing into the modified state (2), redrawn; true when one was
// in another state before (the summary property is then out of date).
bool MarkWatermarksModified(AcDbDatabase* database);
// Whether MarkWatermarksModified(database) would find no watermark, so change nothing and give
// false: told from the drawing's kept set without a walk (false where that cannot tell).
bool NoWatermarksToMark(AcDbDatabase* database);

// The watermark of the id opened for write; null when it cannot be opened or is something else
// (which is then closed again).
KnDbWatermark* OpenWatermarkForWrite(AcDbObjectId id);

// The one-line status of the working drawing's watermark: "OK%TIP%By … on … against feature
// tables …" (at most 127 characters) for a single valid watermark, else a "[r]" text.
CString GetWatermarkStatusText();
// Writes the status into the summary property of the working drawing; an equal value (case
// ignored) is left alone, "[r]Not found" removes the property.
void UpdateWatermarkSummaryInfo();
// 0 with the value of the custom property, else non-zero and `value` untouched.
int GetCustomSummaryValue(const AcDbDatabaseSummaryInfo& info, const CString& key, CString& value);
