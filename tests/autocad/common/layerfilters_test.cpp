#include "autocad/common/layerfilters.h"

#include <gtest/gtest.h>

namespace {

LayerFilterItem Item(const wchar_t* name, int sequence, std::vector<CString> layers,
                     std::initializer_list<LayerFilterItem> children = {}) {
  LayerFilterItem item;
  item.name = name;
  item.sequenceNumber = sequence;
  item.layerNames = std::move(layers);
  item.children.assign(children.begin(), children.end());
  return item;
}

// Arch (1) with Walls (2) and Doors (3, with Frames 4), then Struct (5).
LayerFilterItemList Tree() {
  return {Item(L"Arch", 1, {L"A-WALL", L"A-DOOR"},
               {Item(L"Walls", 2, {L"A-WALL"}), Item(L"Doors", 3, {L"A-DOOR"}, {Item(L"Frames", 4, {L"A-DOOR-FRM"})})}),
          Item(L"Struct", 5, {L"S-BEAM"})};
}

std::vector<CString> Names(const LayerFilterItemList& items) {
  std::vector<CString> names;
  for (const LayerFilterItem& item : items) {
    names.push_back(item.name);
    for (const CString& child : Names(item.children)) names.push_back(item.name + L"/" + child);
  }
  return names;
}

TEST(LayerFilters, PruneKeepsCoveringItemsAndTheirAncestors) {
  struct Case {
    std::vector<CString> layers;
    std::vector<CString> kept;
  };
  const Case cases[] = {
      {{L"a-wall"}, {L"Arch", L"Arch/Walls"}},
      {{L"S-BEAM"}, {L"Struct"}},
      // A child covering a layer keeps its parents, though they do not cover it themselves.
      {{L"A-DOOR-FRM"}, {L"Arch", L"Arch/Doors", L"Arch/Doors/Frames"}},
      {{}, {}},
  };
  int counter = 0;
  for (const Case& c : cases) {
    LayerFilterItemList items = Tree();
    std::vector<std::pair<AcDbObjectId, CString>> layers;
    for (const CString& name : c.layers) layers.emplace_back(AcDbObjectId::kNull, name);
    AcadGfxPruneLayerFilterItems(&counter, items, layers);
    EXPECT_EQ(Names(items), c.kept) << (c.layers.empty() ? L"(none)" : c.layers[0].str());
  }
}

TEST(LayerFilters, LinkAndFindBySequenceNumber) {
  int counter = 0;
  LayerFilterItemList items = Tree();
  LinkLayerFilterItemParents(&counter, items);
  LayerFilterItem* frames = FindLayerFilterItemInList(&counter, items, 4);
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->name, L"Frames");
  ASSERT_NE(frames->parent, nullptr);
  EXPECT_EQ(frames->parent->name, L"Doors");
  EXPECT_EQ(frames->parent->parent->name, L"Arch");
  EXPECT_EQ(frames->parent->parent->parent, nullptr);
  EXPECT_EQ(FindLayerFilterItemInList(&counter, items, 5)->name, L"Struct");
  EXPECT_EQ(FindLayerFilterItemInList(&counter, items, 9), nullptr);
  items.front().Clear();
  EXPECT_TRUE(items.front().children.empty());
  EXPECT_TRUE(items.front().layerNames.empty());
}

}  // namespace
