// FeatureTableInterchange: one feature table's interchange content — its features and its
// layer, linetype, text-style, dimension-style and multileader-style standards, plus the colour
// map of the commands mapping — as seven InterchangeTables, and the sectioned text they make.
//
// Export and preview: Load (all seven tables from the standard, in MicroStation or AutoCAD
// terms), then BuildText or SaveToFile. Import: set importTarget and importParentId, Parse the
// text (the tables must be empty; Parse adds rows), read the parsed name, format and version,
// then Import with validateOnly (writes nothing) and, on the user's confirmation, without it.
//
// Import adds the features to the target table in memory (the editor saves it); the layer and
// linetype rows are inserted into the table's stores (those already there stay); the text,
// dimension and multileader styles replace the stores' rows when the text carries rows for
// them. Rows that cannot be imported are reported, one line each, in importReport; rows the
// text's lines lost while parsing (a line of the wrong width) are reported there too.
// REQUIRES: main thread; the utility library's connection for loading, the history and the
// style stores.
#pragma once

#include <map>
#include <vector>

#include "autocad/fte/interchangetable.h"
#include "platform/mfc/afx.h"

class FeatureTable;

class FeatureTableInterchange {
 public:
  // Empties the seven tables, the error text and count; remembers the name and format; loads
  // layers, text styles, dimension styles, linetypes, multileader styles, features and colours.
  void Load(const CString& tableName, bool microStation);
  // A store that cannot be opened gives a section without data rows (layers: with a message).
  bool LoadLayers(const CString& tableName, bool microStation);
  bool LoadLineTypes(const CString& tableName, bool microStation);
  bool LoadTextStyles(const CString& tableName);
  bool LoadDimensionStyles(const CString& tableName);
  bool LoadMLeaderStyles(const CString& tableName);
  // The table's features in tree order, a folder-end row after each group's last member.
  bool LoadFeatures(const CString& tableName);
  // The commands mapping's colour map; false (no columns) without a mapping, or when a value is
  // not a colour index (its RGB cell stays empty).
  bool LoadColors();

  static std::vector<CString> GetFeatureColumnNames(bool withIds);
  static std::vector<CString> GetFeatureColumnTypes(bool withIds);
  static std::vector<CString> GetFolderEndRow(bool withIds);

  // The user, the local time, then Table_Version, Action, Action_Date and User_Name of the
  // table's newest history row. Without a readable row the list keeps what it held.
  static void QueryVersionInfo(const CString& tableName, std::vector<CString>& info);
  // The [General] section; the history values are empty when the table has no history row.
  static CString WriteGeneralSection(const CString& tableName, bool microStation);
  CString BuildText() const;
  // Writes BuildText as the file; false, after the file-error message, when it cannot be written.
  bool SaveToFile(const CString& path) const;

  // Reads the sections into the tables and [General] into the parsed values. False when a line
  // of a table section was left out for its width (each one noted for the import report).
  bool Parse(const CString& text);
  bool ParseGeneralSection(const std::vector<CString>& lines);

  // Check (validateOnly: nothing is written; a report shows in a message box) or import, of
  // layers, linetypes, text styles, dimension styles, multileader styles and features in that
  // order. True when every step succeeded.
  bool Import(const CString& tableName, FeatureTable& target, int parentId, bool microStation, bool validateOnly);
  bool ImportLayers(const CString& tableName, bool microStation, bool validateOnly);
  bool ImportLineTypes(const CString& tableName, bool microStation, bool validateOnly);
  bool ImportTextStyles(const CString& tableName, bool validateOnly);
  bool ImportDimensionStyles(const CString& tableName, bool validateOnly);
  bool ImportMLeaderStyles(const CString& tableName, bool validateOnly);
  // Adds every good [Features] row as a new feature under parentId, with new Ids of `target`
  // (a check notes the held feature names; the import leaves them out when told to).
  bool ImportFeatures(FeatureTable& target, int parentId, bool microStation, bool validateOnly);

  CString errorText;
  int errorCount = 0;
  bool withIds = false;
  CString tableName;
  bool parsedMicroStation = false;
  CString tableVersion;
  InterchangeTable features, layers, textStyles, dimensionStyles, lineTypes, colors, mleaderStyles;
  bool exportMicroStation = false;
  // The first loaded feature whose text its row would give back changed, as "(name) : column";
  // empty when the text gives every one back whole.
  CString changedFeatureText;
  FeatureTable* importTarget = nullptr;  // not owned
  int importParentId = 0;
  CString importReport;
  // The names of the features (not groups) of the text that the target held at the last check;
  // with leaveOutHeldFeatures the import adds none of them.
  std::vector<CString> heldFeatureNames;
  bool leaveOutHeldFeatures = false;

 private:
  // A step's start: the error text holds the lines the section lost while parsing.
  void beginStep(const wchar_t* section);
  void addRowError(const wchar_t* prefix, int row, const CString& name, const CString& messages);
  template <typename Record, typename Store>
  bool importStyles(const wchar_t* section, const wchar_t* prefix, const InterchangeTable& table,
                    const CString& tableName, bool validateOnly);

  // Per section name (as written): the lines Parse left out.
  std::map<CString, std::vector<CString>> droppedLines_;
};
