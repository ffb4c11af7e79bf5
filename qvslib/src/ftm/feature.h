// A feature: one row of a feature table — a feature to draft with and check against, a folder, or
// a separator — with its identity, names, keyin text, settings list and FeatureSymbology.
//
// A Feature is not movable (its settings list points at its own symbology). Assignment copies
// everything but the settings list; a copy constructor gives a feature with an empty list.
// Commands is never owned.
#pragma once

#include <functional>
#include <memory>

#include "platform/mfc/afxcoll.h"
#include "platform/mfc/afxobj.h"
#include "qvslib/src/ftm/featuresymbology.h"

class ICommands;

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
  // GlobalCommands when unbound; key-in prefixes and vocabulary come from its mapping.
  CString BuildExtraInfo(int unused = 0);
  // Reads an Extra_Info text back, the graphic group and its check included; false for an empty
  // text (nothing changes then). Names the text does not give keep their values.
  bool ParseExtraInfo(const CString& text);
  // ElmType_Info: always empty.
  CString GetElmTypeInfo() const;

  // Texts (featuretexts.cpp). The summary of the symbology becomes Name when not empty; whether
  // it did.
  bool SetNameFromSymbology(bool full);
  // The multi-line description of the symbology.
  CString GetDescription(bool withType) const;

  int Id = 0;
  int ParentId = 0;
  int Flags = 0;
  CString Name;
  CString Description;
  CString Keyins;
  CString IconName;
  int Score = 0;
  ICommands* Commands = nullptr;
  FeatureSymbology Symbology;
  int TableIndex = 0;
  int IsBound = 0;
  FeatureSettingsList Settings;

 private:
  void BindCommands();
  void DescribeElement(const SymbologyRecord& record, int elementClass);
};
