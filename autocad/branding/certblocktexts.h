// Certification block texts: the placeholder texts of a certification block, replaced with the
// certification's values in the watermark's own copy of the block and rewritten later (after a
// re-certification, a level change or a lock change).
//
// The replace-text map has one entry per placeholder setting that is not empty, keyed by the
// setting's key (_NORMWRIGHT_REPLACETEXT_USERNAME_STRING, …_DATE_STRING, …_DICTVERSION_STRING,
// …_CERTPERCENT_STRING, …_CERTTRESHOLD_STRING and _NORMWRIGHT_WATERMARK_LOCKED_STRING). An
// entry remembers the handle and the whole original text of the text or multiline text that
// held its placeholder, so the texts can always be rebuilt from the originals. Main thread only.
#pragma once

#include <optional>

#include "autocad/scan/watermarkdata.h"
#include "platform/cad/dbmain.h"

// A new map for a certification, with each entry's replacement computed from the record.
ReplaceTextMap BuildReplaceTextMap(const watermarkDataContainer& record);
// Recomputes every entry's replacement from the record, as BuildReplaceTextMap computes it.
void RefreshReplacementTexts(const watermarkDataContainer& record, ReplaceTextMap& texts);

// Replaces every placeholder in the texts and multiline texts of the named block definition
// (whose scaling becomes uniform) and records in each entry that replaced something the
// entity's handle and its text before any replacement. False without a database; a missing
// block changes nothing.
bool ReplaceBlockCertificationTexts(AcDbDatabase* database, const CString& blockName, ReplaceTextMap& texts);
// Rewrites each recorded entity's text from its original with the replacement of every entry
// that recorded it; the entity of the percentage entry turns colour 10 when belowThreshold,
// else by layer. False
// without a database; missing entities are skipped. The block name is not used.
bool ReplaceEntityTexts(AcDbDatabase* database, const CString& blockName, const ReplaceTextMap& texts,
                        bool belowThreshold);

// The local time now formatted with the strftime pattern (at most 1024 characters). A pattern
// that formats to nothing shows "Invalid format of data/time in config file parameter" and
// gives an empty text.
CString FormatConfigDateTime(const CString& pattern);

// The text of a text or multiline text entity (multiline texts with their formatting codes);
// nothing for other entities.
std::optional<CString> GetTextString(const AcDbEntity* entity);
