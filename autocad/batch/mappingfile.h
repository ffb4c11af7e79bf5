// The batch-conform mapping file (.nwxmap): the layer mapping, the symbology mappings (the
// targeted groups of a conform data set) and the layer-to-feature associations as tagged text,
// so that mappings made once can be applied to other drawings of the same standard.
//
// Promises:
// - Values are written with the tagged-text escape, so a value holding markup (a tag of its own
//   element, "<" of a symbology XML) reads back whole; values without markup are written as
//   they are, so files of earlier versions read alike.
// - Table versions compare as dotted numbers (10.0 is newer than 9.0).
// - Deletion targets come back from a file as deletion targets.
// - Reading a file changes the given mappings and group targets only; it never removes targets
//   of groups the file does not name.
// - A file's symbology mappings that no group of the set takes (the drawings lack the symbology,
//   or its feature is gone) are handed back as they stand, and a file built with them holds them
//   again, byte for byte, before the set's own: mappings the user did not touch survive a save.
//
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "autocad/conform/conformdataset.h"
#include "platform/mfc/afx.h"

class FeatureTable;

// The program version the file header carries.
inline constexpr wchar_t kMappingFileVersion[] = L"8.30.07";

// The whole file text: header (version, data source, each table with its stored version), the
// layer mapping, the targeted groups and the layer-to-feature associations.
// `carried`: symbology mapping items handed back by ApplyMappingFile, written first.
CString BuildMappingFileText(const std::map<CString, FeatureTable*>& tables, const ConformDataSet& set,
                             const LayerMapping& layerMapping, const LayerToFeatureMapping& associations,
                             const std::vector<std::wstring>& carried = {});

// Applies a file's mappings to the set, the layer mapping and the association list; `message`
// (may be null) receives the summary (with the mappings whose feature its table no longer
// holds, by name) or the reason of a refusal ("Empty Data Set", "Datasources not matching!!!",
// a file without its whole root element, an item whose symbology does not read, named by its
// place in the file: none of it is applied). False when refused or when
// reading failed. `unapplied` (may be null) gets the content of each symbology mapping item
// that targeted no group, as the file holds it.
bool ApplyMappingFile(const std::map<CString, FeatureTable*>& tables, ConformDataSet& set, LayerMapping& layerMapping,
                      LayerToFeatureMapping& associations, const CString& text, CString* message,
                      std::vector<std::wstring>* unapplied = nullptr);

// The file's layer mapping replaces `mapping` (a later item of a drawing layer, in any letter
// case, replaces an earlier one); `count` (may be null) gets the number of entries. False,
// changing nothing, when the file has no layer mapping.
bool ReadLayerMapping(LayerMapping& mapping, const CString& text, int* count);
// The file's associations replace `associations`; `count` gets their number. False, changing
// nothing, when the file has none.
bool ReadLayerToFeatureMapping(LayerToFeatureMapping& associations, const CString& text, int* count);

// True when `current` is a later version than `recorded`: dotted numbers compared part by part
// (missing parts count 0); texts that are not numbers compare as text without case.
bool IsNewerTableVersion(const CString& current, const CString& recorded);
