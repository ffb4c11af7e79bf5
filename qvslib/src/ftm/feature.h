// A feature: one row of a feature table — a feature to draft with and check against, a folder, or
// a separator — with its identity, names, keyin text, settings list and FeatureSymbology.
//
// A Feature is not movable (its settings list points at its own symbology). Assignment copies
// everything but the settings list; a copy constructor gives a feature with an empty list.
// Commands is never owned.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/mfc/afxcoll.h"
#include "platform/mfc/afxobj.h"
#include "qvslib/src/ftm/dictformat.h"
#include "qvslib/src/ftm/featuresymbology.h"

class AcDbObjectIdArray;
class IFeatureCommands;

// Keyword/value pairs of a feature's keyins, bound to the owning feature's symbology.
class FeatureSettingsList : public CStringList {
 public:
  explicit FeatureSettingsList(FeatureSymbology* symbology) : CStringList(10), symbology_(symbology) {}

  // When the key is not in the list yet, inserts it before the last entry with its value after it;
  // nothing when the list is empty.
  void SetPair(const CString& key, const CString& value);
  // Removes the first entry equal to the key and the entry after it.
  void RemovePair(const CString& key);
  // bAttachLibrary = on, with the pair "attach library" = the library path, or without it.
  void SetAttachLibrary(bool on);
  // bCheckCellName = on, with the pair "active cell" = the block name, or without it.
  void SetActiveCell(bool on);

 private:
  FeatureSymbology* symbology_;
};

// Asks the user for a block of a library drawing; empty when none was picked.
using LibraryBlockPicker = std::function<CString(const CString& libraryPath)>;

// The values of one stored row in the order of DictColumnNames; an empty column is one the
// row's kind does not write (NULL in the database).
using FeatureRowValues = std::array<std::optional<CString>, kDictColumnCount>;

// The row a feature was read from: its Id in the store and the values this system gave it when
// it was read, so that a save can tell what the user changed since.
struct StoredFeatureRow {
  int id = 0;
  FeatureRowValues values;
};

class Feature : public CObject {
  DECLARE_DYNAMIC(Feature)

 public:
  Feature();
  Feature(const Feature& other);
  Feature& operator=(const Feature& other);
  ~Feature() override = default;

  // Describes an element: Flags = 2, class from the record's type, the record copied, checks reset.
  void SetSymbology(const SymbologyRecord& record);
  // The same, but a type without a class gives a Command feature.
  void SetSymbologyOrCommand(const SymbologyRecord& record);
  void ResetChecks();
  // Recomputes the class from the record's element type (trims Keyins in place).
  void UpdateElementClass(bool markLinearTypes);
  // iElementClass = DraftTypeToElementClass(record type); returns it.
  int ClassFromElementType();
  CString GetClassName() const;
  bool IsSeparator() const;
  bool IsGreyed() const;
  bool HasStatusFlag() const;
  bool IsSolidDraftCommand() const;
  // Key 0: Name not smaller; 2: level name not smaller; 1: class name strictly greater; else true.
  bool CompareForSort(const Feature& other, int key) const;
  // The symbology to draft with; null when a library block had to be picked and none was.
  std::unique_ptr<FeatureSymbology> GetDraftSymbology(const LibraryBlockPicker& pickBlock) const;

  // Row columns of a feature table (featurecolumns.cpp).
  // Match_Types: accepted raw types 1 to 127 ascending, runs as "a-b", joined by ","; the number
  // 128 carries bCheckLineSpacing.
  CString GetMatchTypesText() const;
  // Copies Name into cFeatureNameA, then sets types 1 to 127 and bCheckLineSpacing from the list
  // (blanks skipped, "a-b" with a < b sets a run, numbers outside 1 to 128 ignored).
  void SetMatchTypes(const CString& text);
  // Special_Flags: switches of the record and check slots as one bit field.
  int GetSpecialFlags() const;
  void SetSpecialFlags(int flags);
  // Extra_Info: "range:<items>;" with the range texts in force and "DraftByRanges=n", then
  // "props:gg=<group>;" when the graphic group is checked, joined by ". ". Binds Commands to
  // DefaultFeatureCommands when unbound; key-in prefixes and vocabulary come from its mapping.
  CString BuildExtraInfo(int unused = 0);
  // Reads an Extra_Info text back, the graphic group and its check included; false for an empty
  // text (nothing changes then). Names the text does not give keep their values. A range is
  // read after its keyword's alias prefix or after the keyword itself; one longer than its field
  // is stored cut and noted in TooLongText.
  bool ParseExtraInfo(const CString& text);
  // ElmType_Info: always empty.
  CString GetElmTypeInfo() const;

  // Texts (featuretexts.cpp). The summary of the symbology becomes Name when not empty; whether
  // it did.
  bool SetNameFromSymbology(bool full);
  // The multi-line description of the symbology.
  CString GetDescription(bool withType) const;

  // Reading the keyin text (featurekeyins.cpp). Walks set and consume the keyin list of Commands,
  // shared by every feature bound to it, so walks must not interleave; each walk stops at the
  // first item shorter than two characters. Nothing happens without Commands.
  // Sets the check slots and values the mapped keyins name and rebuilds the drafting-command
  // list from mapped keyins without arguments (their commands) and unmapped keyins (themselves).
  // viaMapping: values are translated through Commands' vocabulary.
  void ParseKeyins(bool viaMapping);
  // One keyword (any case) and its value into the symbology; an unknown keyword changes nothing.
  // A text value longer than its field is stored cut and noted in TooLongText.
  void ApplyKeyinSetting(const CString& keyword, const CString& value, bool viaMapping);
  // Whether two values of one keyword (any case) read, through the mapping's vocabulary, into
  // the same setting ("bylevel" and "ByLevel" as a colour); false for an unknown keyword.
  bool ReadsAlike(const CString& keyword, const CString& one, const CString& other) const;
  // The setting of one keyword (any case) no longer applies: its check slot is cleared.
  void ClearKeyinSetting(const CString& keyword);
  // append: adds a command not yet listed (without case) while the list stays under 1024
  // characters; else replaces the list with a text shorter than 1024 characters. True when taken.
  bool AddDraftCommand(const CString& text, bool append);
  // The drafting command of the element class ("_PLINE", "_MTEXT", …; empty for the others).
  void SetDefaultDraftCommand();
  // Refills Settings with each mapped keyin's keyword and its arguments when not empty.
  void RebuildSettingsList();

  // Writing the keyin text from the symbology (keyingeneration.cpp); nothing without Commands.
  // precision: the decimals of a uniform block scale. Text features drafted by ranges get their
  // ranged size checks set, Leader features their element type and its two match flags. A number
  // the replaced text states for the same keyword with the same value keeps that text ("45",
  // 2.123456789), so only the values that changed take the generated form.
  void GenerateKeyins(int precision);
  // keepUserKeyins: the unmapped keyins of the old text stay beside the keyins they stood by.
  // While the symbology is the one the stored text was read for (MarkKeyinsStored), the text is
  // the stored one, also after a value was changed and set back: writing it again would only
  // change the stored text's form. A text that replaces one ends as that one did (with or without
  // its ";").
  void UpdateKeyins(int precision, bool keepUserKeyins);
  void RegenerateKeyins();
  // The Keyins text, as read from the store, stands for the symbology as it is now.
  void MarkKeyinsStored();
  // Host command lines (CR LF separated) into the keyin text; false without Commands.
  bool MapCommandKeyins(const CString& text);
  // Host command lines typed in place of the ones shown (both CR LF separated): the setting of
  // each mapped line taken out no longer applies, so the typed lines alone decide what is set.
  void DropSettingsOfRemovedLines(const CString& shownLines, const CString& typedLines);
  // The drafting-command list of `symbology` as keyins, each followed by ";".
  CString MapDraftCommandsToKeyins(const FeatureSymbology& symbology) const;
  // One host value of a keyword into the standard's term; values that have none are listed in
  // `unmapped` and kept. False (value unchanged) for keywords without a conversion.
  bool AutocadValueToKeyinValue(const CString& keyword, const CString& value, CString& converted,
                                CString& unmapped) const;
  // The keyin text the symbology gives (what GenerateKeyins stores).
  CString BuildKeyins(int precision);

  // Drafting with the feature in the current drawing (autocad/drafting). Key-ins reach the host
  // only through Commands->SendCommandString; nothing happens without Commands.
  // No pickfirst selection: regenerates the keyins and runs them; else applies the symbology to
  // the compatible selected entities (ask: after a Yes/No question). True when the keyins ran to
  // their end, so the feature's drafting command was sent.
  bool DraftOrApplyToSelection(bool ask);
  // Sends the mapped keyins as host commands with the feature's own values, and the user keyins
  // that begin with "_" or "(" unchanged; stops when the user cancels a layer's creation (false).
  bool RunKeyins();
  // The keyins as host command lines, each ended by CR LF.
  CString GetKeyinsDisplayText();
  // The feature's own value for a keyword's command; false when the keyin's argument is used.
  bool GetKeyinValueText(const CString& keyword, CString& text) const;
  // Makes the layer or style a keyword names exist in the drawing; anything but 1 skips the keyin.
  int EnsureStyleForKeyin(const CString& keyword, const CString& value);
  // "_HATCH" as the "-hatch" LISP call the hatch settings need; other commands unchanged.
  CString AdjustHatchCommand(const CString& command) const;
  // The entities whose element class fits the feature's; unreadable ones are left out.
  AcDbObjectIdArray FilterCompatibleEntities(const AcDbObjectIdArray& ids) const;
  // Applies the symbology (scaled by the drawing scale) to each entity; true when none failed.
  bool ApplyToEntities(const AcDbObjectIdArray& ids) const;

  int Id = 0;
  int ParentId = 0;
  int Flags = 0;
  CString Name;
  CString Description;
  CString Keyins;
  CString IconName;
  int Score = 0;
  IFeatureCommands* Commands = nullptr;
  FeatureSymbology Symbology;
  int TableIndex = 0;
  int IsBound = 0;
  FeatureSettingsList Settings;
  std::optional<StoredFeatureRow> Stored;  // none for a feature made since the table was read
  // The first stored text read that its field could not hold whole ("<what> longer than <n>
  // characters."): such a feature is refused by whoever takes it, as it no longer says what was
  // stored. Empty when every text fitted.
  CString TooLongText;

 private:
  void BindCommands();
  // UpdateKeyins before the text takes the ending of the one it replaces.
  void MergeKeyins(int precision, bool keepUserKeyins);
  void DescribeElement(const SymbologyRecord& record, int elementClass);

  std::size_t storedKeyinsSymbology_ = 0;  // fingerprint of the symbology the stored text stands for
  CString storedKeyins_;                   // that stored text
};
