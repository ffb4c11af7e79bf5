// The feature table files the plug-in's feature table editor exports, read as dictionaries: a
// dictionary file (".DICT") and the sectioned CSV export (its "[Features]" section). Their
// features become rows under the report's column names ("Name", "Feature Type" with the
// element type code, "Level", "Color", "Key-in", ...), each value as the export holds it,
// trimmed.
#pragma once

#include "tools/dictfile/dictionaryfile.h"

namespace nw::dict {

// When the entry's file text is one of these exports: fills its header and rows (replacing
// the file text with the values the cells point into), notes the known columns in `known` (when
// given) and returns true. A dictionary file whose rows cannot be read gives no rows. False, and
// the entry untouched, for any other text.
bool ReadFeatureTableExport(DictionaryEntry& entry, KnownColumns* known);

}  // namespace nw::dict
