// The match's candidate features: whatever a symbology conforms to is among them, in the tables'
// order, so the first that conforms is the one a scan of every feature finds.
#include "autocad/scan/featurecandidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "qvslib/src/ftm/elementclass.h"

namespace {

// Builds a record whose line style, weight and scale are the same for every caller, so two records
// differ in type, layer and colour alone, the values the cases below turn on.
SymbologyRecord Record(int type, const wchar_t* layer, int colour) {
  SymbologyRecord record;
  record.elm.iType = type;
  // The mask covers the types below 128; a higher one is filed in iType alone.
  if (type >= 0 && type < static_cast<int>(std::size(record.elm.bTypeMask))) record.elm.bTypeMask[type] = 1;
  SetText(record.cLevelNameA, layer);
  SetText(record.cLineStyleNameA, L"CONTINUOUS");
  record.iColour = colour;
  record.iWeight = -1;
  record.elm.props.dUDLScale = 1.0;
  return record;
}

// Adds a feature made from the record as the table editor makes one from an element, then changed.
void Add(FeatureTable& table, int id, const SymbologyRecord& record,
         const std::function<void(FeatureSymbology&)>& change = {}) {
  // The table takes ownership of the feature, so it has to be fetched again by id before it can be
  // filled in; an id must therefore be unique within its table.
  auto added = std::make_unique<Feature>();
  added->Id = id;
  table.AddFeature(std::move(added));
  Feature* feature = table.FindById(id);
  feature->SetSymbology(record);
  feature->UpdateElementClass(true);
  feature->Name.Format(L"F%d", id);
  // The change runs last, on top of what the record and the element class have set. The test for
  // an empty function is needed because calling one throws.
  if (change) change(feature->Symbology);
}

// The tables as a check holds them once loaded.
std::vector<std::unique_ptr<SessionFeatureTable>> Tables() {
  // Features 1 to 9 go into the first table, 11 and 12 into the second, so the order to be kept
  // runs across tables as well as inside one.
  std::vector<std::unique_ptr<SessionFeatureTable>> tables;
  auto first = std::make_unique<FeatureTable>(1);
  Add(*first, 1, Record(3, L"Walls", 1));
  Add(*first, 2, Record(3, L"WALLS", 2));
  // The record's own layer is Other, so a layer such as Wilma can reach this feature through the
  // range W* alone.
  Add(*first, 3, Record(3, L"Other", 1), [](FeatureSymbology& s) {
    s.Check(bRangeLevel) = 1;
    SetText(s.cLevelRangeA, L"W*");
  });
  // With its colour check off, this feature takes a Walls element of colour 4, which features 1
  // and 2 refuse for their colours 1 and 2.
  Add(*first, 4, Record(3, L"Walls", 7), [](FeatureSymbology& s) { s.Check(bCheckColour) = 0; });
  Add(*first, 5, Record(17, L"Walls", 1));
  // Differs from feature 1 in its element class alone.
  Add(*first, 6, Record(3, L"Walls", 1), [](FeatureSymbology& s) {
    s.iElementClass = FEATURETYPE_COMMAND;
  });
  Add(*first, 7, Record(2, L"Walls", 1));
  // The capital here meets a small letter in the symbologies below, so the lookup by layer name
  // has to fold case beyond ASCII.
  Add(*first, 8, Record(3, L"\u00c4pfel", 1));
  // The range 1-9 takes colour 7 although the record's own colour is 5; colour 12 lies outside it.
  Add(*first, 9, Record(3, L"Junk", 5), [](FeatureSymbology& s) {
    s.Check(bCheckColour) = 1;
    s.Check(bRangeColour) = 1;
    SetText(s.cColourRangeA, L"1-9");
  });
  tables.push_back(std::make_unique<SessionFeatureTable>(*first));
  auto second = std::make_unique<FeatureTable>(2);
  Add(*second, 11, Record(3, L"walls", 1));
  // No colour, weight, style or level is checked and the class is the one for all, so this feature
  // catches what the earlier ones refuse. It stands last, or it would win over the more specific
  // ones.
  Add(*second, 12, Record(3, L"Any", 1), [](FeatureSymbology& s) {
    s.iElementClass = FEATURETYPE_ALL;
    for (int slot : {bCheckColour, bCheckWeight, bCheckStyle, bCheckLevel}) s.Check(slot) = 0;
  });
  tables.push_back(std::make_unique<SessionFeatureTable>(*second));
  return tables;
}

// Shares type 2 with feature 7, but its cell type marks it as an external reference, and neither
// its colour 3 nor the layer given below agrees with that feature.
Symbology ExternalReference(const wchar_t* layer) {
  Symbology symbology(Record(2, layer, 3));
  symbology.record.elm.cell.iCellType = kExternalReferenceCellType;
  return symbology;
}

// Compares the index with a plain search: each symbology is compared with every feature, and those
// that conform must all be among the candidates.
TEST(FeatureCandidates, EveryFeatureASymbologyConformsToIsACandidateInTableOrder) {
  const std::vector<std::unique_ptr<SessionFeatureTable>> tables = Tables();
  // Holds the features of both tables in order; a feature's position in it is the order the
  // candidates are judged by. The pointers lead into the tables, which must outlive it.
  std::vector<const SessionFeature*> all;
  for (const auto& table : tables)
    for (const SessionFeature& feature : table->Features()) all.push_back(&feature);
  // Type 400 lies beyond the type mask, so that symbology is known by iType alone and the index
  // must cope with a type that has no mask entry.
  const Symbology symbologies[] = {
      Symbology(Record(3, L"Walls", 1)),   Symbology(Record(3, L"walls", 2)),  Symbology(Record(3, L"Wilma", 1)),
      Symbology(Record(3, L"Walls", 4)),   Symbology(Record(17, L"WALLS", 1)), Symbology(Record(2, L"Walls", 1)),
      Symbology(Record(3, L"\u00e4PFEL", 1)), Symbology(Record(3, L"Junk", 7)), Symbology(Record(3, L"Junk", 12)),
      Symbology(Record(400, L"Walls", 1)), ExternalReference(L"Elsewhere"),
  };
  const DrawingScaleFacts neutral;
  for (const bool useRanges : {false, true}) {
    // The flag given here must be the one passed to CompareWithFeature below, or the index and the
    // plain search would follow different rules.
    FeatureCandidates index(tables, useRanges);
    for (const Symbology& symbology : symbologies) {
      SCOPED_TRACE(testing::Message() << TextOf(symbology.record.cLevelNameA).str().c_str() << " colour "
                                      << symbology.record.iColour << " type " << symbology.record.elm.iType
                                      << (useRanges ? " with ranges" : ""));
      std::vector<const SessionFeature*> conforming;
      for (const SessionFeature* feature : all)
        if (symbology.CompareWithFeature(&feature->Symbology(), 1.0, nullptr, nullptr, useRanges, 0, &neutral, 1) == 1)
          conforming.push_back(feature);
      const std::vector<const SessionFeature*> candidates = index.For(symbology);
      // A candidate that is not in the full list gets the position one past the end, as std::find
      // returns the end for it.
      std::vector<std::size_t> positions;
      for (const SessionFeature* candidate : candidates)
        positions.push_back(static_cast<std::size_t>(std::find(all.begin(), all.end(), candidate) - all.begin()));
      EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
      // This is a subset test: candidates may hold features that do not conform, but none that
      // conforms may be absent. std::includes needs both lists sorted by the comparison it is
      // given, hence the order by position and the check of that order just before.
      EXPECT_TRUE(std::includes(candidates.begin(), candidates.end(), conforming.begin(), conforming.end(),
                                [&](const SessionFeature* a, const SessionFeature* b) {
                                  return std::find(all.begin(), all.end(), a) < std::find(all.begin(), all.end(), b);
                                }));
    }
  }
}

// The index narrows the search, and the cases the fields do not decide still find their feature.
TEST(FeatureCandidates, FirstMatchesThroughTheIndex) {
  const std::vector<std::unique_ptr<SessionFeatureTable>> tables = Tables();
  FeatureCandidates index(tables, true);
  const DrawingScaleFacts neutral;
  // Walks the candidates in order and returns the name of the first that conforms. When none does,
  // the text lists each refused feature with its reason, so a failed expectation explains itself.
  const auto firstMatch = [&](const Symbology& symbology) -> std::wstring {
    std::wstring seen;
    for (const SessionFeature* feature : index.For(symbology)) {
      CString why;
      if (symbology.CompareWithFeature(&feature->Symbology(), 1.0, nullptr, &why, 1, 0, &neutral, 1) == 1)
        return feature->Name.str();
      seen += feature->Name.str() + L": " + why.str() + L"; ";
    }
    return L"none " + seen;
  };
  // Feature 2 is named WALLS exactly, but layer names compare without case and feature 1 has the
  // colour 1, so the earlier one wins.
  EXPECT_EQ(firstMatch(Symbology(Record(3, L"WALLS", 1))), L"F1");
  EXPECT_EQ(firstMatch(Symbology(Record(3, L"Walls", 4))), L"F4") << "colour unchecked";
  EXPECT_EQ(firstMatch(Symbology(Record(3, L"Wilma", 1))), L"F3") << "layer range";
  EXPECT_EQ(firstMatch(Symbology(Record(3, L"Junk", 7))), L"F9") << "colour range";
  EXPECT_EQ(firstMatch(Symbology(Record(3, L"\u00e4PFEL", 1))), L"F8") << "names beyond ASCII, without case";
  EXPECT_EQ(firstMatch(Symbology(Record(3, L"Elsewhere", 6))), L"F12") << "the feature of every class";
  EXPECT_EQ(firstMatch(ExternalReference(L"Elsewhere")), L"F7") << "an external reference passes any block feature";
  // Returning all eleven features would still satisfy the subset test above; this bound is what
  // shows that the index leaves features out.
  EXPECT_LE(index.For(Symbology(Record(3, L"Elsewhere", 6))).size(), 2u);
}

}  // namespace
