// A reused feature describes each record as a fresh feature would, whatever it described before.
#include "autocad/scan/reusedfeature.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Records of the kinds whose checks write defaults into the record, each of a type, with names
// and values of its own.
std::vector<Symbology> Kinds() {
  std::vector<Symbology> kinds;
  const auto add = [&kinds](int type, const wchar_t* typeName, auto&& more) {
    // The reference is good only until the next emplace_back may move the elements, so each record
    // is filled completely within one call.
    Symbology& symbology = kinds.emplace_back();
    SymbologyRecord& record = symbology.record;
    SetText(record.cLevelNameA, L"Walls");
    record.iColour = 3;
    record.elm.iType = type;
    record.elm.bTypeMask[type] = 1;
    SetText(record.elm.cTypeNameA, typeName);
    record.elm.props.dUDLScale = 2.5;
    // Runs last so that a kind can override the shared values, as the final one does when it sets
    // the scale back to 0.
    more(record);
  };
  add(2, L"Block Reference", [](SymbologyRecord& r) { SetText(r.elm.cell.cCellNameA, L"DOOR"); });
  add(3, L"Line", [](SymbologyRecord& r) { SetText(r.cLineStyleNameA, L"DASHED"); });
  add(36, L"Multiline", [](SymbologyRecord& r) { r.elm.linear.dMlineScale = 2; });
  add(17, L"Text", [](SymbologyRecord& r) { r.elm.text.dFontSizeY = 2.5; });
  add(7, L"MText", [](SymbologyRecord& r) { SetText(r.elm.text.cTextStyleNameA, L"NARROW"); });
  add(33, L"Dimension", [](SymbologyRecord& r) { r.elm.dim.data.scale = 2; });
  // This kind and the next share the type name but differ in type number and in the part of the
  // record they fill, so mixing them up would show.
  add(47, L"Leader", [](SymbologyRecord& r) { SetText(r.elm.leader.cDimStyleNameA, L"Callout"); });
  add(72, L"Leader", [](SymbologyRecord& r) { r.elm.mleader.dScale = 1; });
  add(71, L"Hatch", [](SymbologyRecord& r) { SetText(r.elm.hatch.cPatternNameA, L"ANSI31"); });
  add(19, L"Solid", [](SymbologyRecord&) {});
  add(0, L"Unknown AcDbWipeout", [](SymbologyRecord& r) { r.elm.props.dUDLScale = 0; });
  return kinds;
}

TEST(ReusedFeature, DescribesEachRecordAsAFreshFeatureWhateverCameBefore) {
  const std::vector<Symbology> kinds = Kinds();
  std::vector<PackedSymbology> packed;
  for (const Symbology& kind : kinds) packed.emplace_back(kind);
  // One object serves the whole test, so whatever a record leaves behind can reach the comparisons
  // that follow.
  ReusedFeature reused;
  const auto expectFresh = [](const Feature& described, const SymbologyRecord& record, bool identifying) {
    Feature fresh;
    fresh.SetSymbology(record);
    // Identifying has to match a feature whose element class was updated as well, while describing
    // matches the bare symbology.
    if (identifying) fresh.UpdateElementClass(true);
    EXPECT_EQ(described.Flags, fresh.Flags);
    // Comparing raw bytes also catches leftovers in fields that the record's own type does not
    // use.
    EXPECT_EQ(std::memcmp(&described.Symbology, &fresh.Symbology, sizeof(FeatureSymbology)), 0);
  };
  // Covers each ordered pair, a kind after itself included: 11 kinds give 121 pairs.
  for (std::size_t before = 0; before < kinds.size(); ++before) {
    for (std::size_t next = 0; next < kinds.size(); ++next) {
      SCOPED_TRACE(testing::Message() << "type " << kinds[before].record.elm.iType << " then "
                                      << kinds[next].record.elm.iType);
      // Identifying the earlier record first leaves its defaults and element class in the reused
      // feature, which the next two calls must clear.
      reused.Identifying(packed[before]);
      expectFresh(reused.Describing(packed[next]), kinds[next].record, false);
      expectFresh(reused.Identifying(packed[next]), kinds[next].record, true);
    }
    // A record described whole leaves nothing of it to a packed one after it.
    reused.Describing(kinds[before].record);
    // The remainder wraps the last kind round to the first: with 11 kinds, index 10 is followed by
    // (10 + 1) % 11 = 0.
    expectFresh(reused.Describing(packed[(before + 1) % kinds.size()]), kinds[(before + 1) % kinds.size()].record,
                false);
  }
}

}  // namespace
