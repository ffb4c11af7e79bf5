// FeatureTools: which feature of a set of feature tables an element conforms to, the elements of
// the current space that conform to one feature (find next), and a feature's path name. Beside
// it, the helpers that make new features from an element or another feature, prepare a feature
// for drafting, and tell a reference to an external-reference block.
//
// Conformance is Symbology::CompareWithFeature at the current drawing scale and scale text;
// ranges count only while allowRanges is set. One FeatureTools instance, made on first use and
// deleted by ReleaseInstance at unload. Main thread only.
#pragma once

#include <map>
#include <memory>

#include "platform/cad/dbmain.h"
#include "platform/mfc/afx.h"
#include "qvslib/src/ftm/featuresymbology.h"

class Feature;
class FeatureTable;
class ICommands;
class Symbology;

// Feature tables by name; the tables are not owned.
using FeatureTableMap = std::map<CString, FeatureTable*>;

class FeatureTools {
 public:
  static FeatureTools* Instance();
  static void ReleaseInstance();

  // The first feature the entity conforms to, tables in the map's order and features in table
  // order; each feature looked at is bound to `commands`. Null when none.
  Feature* FindMatchingFeature(const AcDbEntity* entity, const FeatureTableMap& tables, ICommands* commands);
  // The next element of the current space after lastFoundPosition that conforms to
  // featureToFind, open for read (the caller closes it); its 1-based position is kept. Null at
  // the end of the space (the position stays) or without a feature. Reset the position to 0 to
  // search again from the start.
  AcDbEntity* FindNext();
  // "table.group.subgroup.feature": the table's name, the names of the feature's ancestors up to
  // (not including) the root, the feature's name. A missing ancestor ends the chain there;
  // empty when no table has the feature's table index.
  CString GetFeaturePath(const Feature* feature, const FeatureTableMap& tables) const;

  int lastFoundPosition = 0;
  Feature* featureToFind = nullptr;  // not owned
  int allowRanges = 0;

 private:
  FeatureTools() = default;
  friend std::default_delete<FeatureTools>;
  bool Conforms(const AcDbEntity* entity, const Feature& feature) const;
  bool Conforms(const Symbology& symbology, const Feature& feature) const;
};

// New features for the caller to add to a table or delete: an empty name, the given ids.
// From a symbology record (description and key-ins empty).
std::unique_ptr<Feature> NewFeatureFromSymbology(int id, int parentId, const SymbologyRecord& record);
// A copy of the source's description, key-ins, icon name and whole symbology.
std::unique_ptr<Feature> NewFeatureFromSymbologyBlock(int id, int parentId, const Feature& source);
// From what the entity (open for read) is.
std::unique_ptr<Feature> NewFeatureFromEntity(int id, int parentId, const AcDbEntity* entity);

// Readies a new feature for drafting: checks reset, the drawing's current settings taken when
// asked, the name made from its symbology, bound to GlobalCommands, key-ins generated with the
// working drawing's LUPREC (3 without one) and regenerated. 1.
int PrepareForDrawing(Feature& feature, bool takeDrawingSettings);

// True for a plain block reference (not a derived class) whose block comes from an external
// reference.
bool IsXrefBlockReference(const AcDbEntity* entity);
