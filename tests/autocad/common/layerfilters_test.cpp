/*
 * Checks layer filters in two forms: plain item trees, which can be pruned, linked and searched
 * without a drawing, and the host's own filter tree in a database. Reading turns the host's tree
 * into items with sequence numbers and layer names, and writing carries such items into another
 * database. Small helpers build both kinds of tree and flatten the results into lists of strings,
 * so that one comparison covers order, nesting and layers.
 */
#include "autocad/common/layerfilters.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/autocad/common/drawingfixture.h"

namespace {

// The children are copied in and their parent pointers are not set here, so a tree made this way
// must be linked before anything walks upwards.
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

// Flattens the tree depth first. Each level puts its own name in front of what its children
// return, so Frames comes out as Arch/Doors/Frames.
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
    // Pruning changes the list in place, so each case starts from a fresh tree.
    LayerFilterItemList items = Tree();
    std::vector<std::pair<AcDbObjectId, CString>> layers;
    // The ids are null throughout, so the match can rest on the names only; a-wall finding A-WALL
    // shows that case is ignored.
    for (const CString& name : c.layers) layers.emplace_back(AcDbObjectId::kNull, name);
    AcadGfxPruneLayerFilterItems(&counter, items, layers);
    EXPECT_EQ(Names(items), c.kept) << (c.layers.empty() ? L"(none)" : c.layers[0].str());
  }
}

TEST(LayerFilters, LinkAndFindBySequenceNumber) {
  int counter = 0;
  LayerFilterItemList items = Tree();
  LinkLayerFilterItemParents(&counter, items);
  // Number 4 sits two levels down, so the search has to go into children of children. An unused
  // number such as 9 gives null.
  LayerFilterItem* frames = FindLayerFilterItemInList(&counter, items, 4);
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->name, L"Frames");
  ASSERT_NE(frames->parent, nullptr);
  EXPECT_EQ(frames->parent->name, L"Doors");
  EXPECT_EQ(frames->parent->parent->name, L"Arch");
  EXPECT_EQ(frames->parent->parent->parent, nullptr);
  EXPECT_EQ(FindLayerFilterItemInList(&counter, items, 5)->name, L"Struct");
  EXPECT_EQ(FindLayerFilterItemInList(&counter, items, 9), nullptr);
  // Clear drops the children, and frames with them, so that pointer must not be used from here on.
  items.front().Clear();
  EXPECT_TRUE(items.front().children.empty());
  EXPECT_TRUE(items.front().layerNames.empty());
}

// Adds a filter under parent (the manager's tree keeps it).
AcLyLayerFilter* AddFilter(AcLyLayerFilter* parent, const wchar_t* name, const wchar_t* expression) {
  auto filter = std::make_unique<AcLyLayerFilter>();
  EXPECT_EQ(filter->setName(name), Acad::eOk);
  EXPECT_EQ(filter->setFilterExpression(expression), Acad::eOk);
  EXPECT_EQ(parent->addNested(filter.get()), Acad::eOk);
  // The unique pointer gives the filter up only after the parent has taken it. Without this step
  // the filter would be deleted at the end of the function while the tree still points to it.
  return filter.release();
}

AcLyLayerFilter* AddGroup(AcLyLayerFilter* parent, const wchar_t* name, std::initializer_list<AcDbObjectId> layers) {
  auto group = std::make_unique<AcLyLayerGroup>();
  EXPECT_EQ(group->setName(name), Acad::eOk);
  // A group names its layers by id, not by an expression, so it holds what was added whatever the
  // layers are called.
  for (const AcDbObjectId& id : layers) EXPECT_EQ(group->addLayerId(id), Acad::eOk);
  EXPECT_EQ(parent->addNested(group.get()), Acad::eOk);
  return group.release();
}

// Sequence number, kind and covered layers of each item, depth first, as "n name kind layers".
std::vector<CString> Described(const LayerFilterItemList& items) {
  std::vector<CString> lines;
  for (const LayerFilterItem& item : items) {
    CString line;
    line.Format(L"%d %s %s", item.sequenceNumber, item.name, item.propertyFilter ? L"filter" : L"group");
    for (const CString& layer : item.layerNames) line += L" " + layer;
    lines.push_back(line);
    // Each level of recursion adds two blanks, so the indentation in the expected lists shows the
    // nesting.
    for (const CString& child : Described(item.children)) lines.push_back(L"  " + child);
  }
  return lines;
}

// Arch (NAME=="A-*") with Doors (NAME=="*DOOR") current, the group Struct (S-BEAM), and a
// filter named like one of the host's own, which is never read.
struct FilteredDrawing {
  // The database is declared further down but is already built when this body runs, since members
  // are initialised before it.
  FilteredDrawing() {
    drawingfixture::AddLayer(database, L"A-DOOR");
    drawingfixture::AddLayer(database, L"A-WALL");
    const AcDbObjectId beam = drawingfixture::AddLayer(database, L"S-BEAM");
    AcLyLayerFilterManager* manager = aclyGetLayerFilterManager(&database);
    AcLyLayerFilter* root = nullptr;
    AcLyLayerFilter* current = nullptr;
    EXPECT_EQ(manager->getFilters(root, current), Acad::eOk);
    AcLyLayerFilter* arch = AddFilter(root, L"Arch", L"NAME==\"A-*\"");
    AcLyLayerFilter* doors = AddFilter(arch, L"Doors", L"NAME==\"*DOOR\"");
    AddGroup(root, L"Struct", {beam});
    AddFilter(root, L"viewport overrides", L"");
    // Hands the finished tree back to the manager and makes the nested Doors the current filter,
    // so a reader of the current name has to look below the top level.
    EXPECT_EQ(manager->setFilters(root, doors), Acad::eOk);
  }
  AcDbDatabase database{true, true};
};

TEST(LayerFilters, ReadNumbersItemsAndNamesTheirLayers) {
  FilteredDrawing drawing;
  // Any start other than 0 will do: the numbers in the result must not depend on what the counter
  // held before.
  int counter = 40;
  for (int read = 0; read < 2; ++read) {  // every read numbers from 1 again
    const LayerFilterItemList items = AcadGfxGetLayerFilters(&counter, &drawing.database);
    EXPECT_EQ(Described(items), (std::vector<CString>{L"1 Arch filter A-DOOR A-WALL", L"  2 Doors filter A-DOOR",
                                                       L"3 Struct group S-BEAM"}));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().expression, L"NAME==\"A-*\"");
    // The parent has to be the item inside the returned list itself. A pointer to some earlier
    // copy would dangle once the call is over.
    EXPECT_EQ(items.front().children.front().parent, &items.front());
  }
  EXPECT_EQ(AcadGfxGetCurrentLayerFilterName(&counter, &drawing.database), L"Doors");
  AcDbDatabase plain(true, true);
  EXPECT_TRUE(AcadGfxGetLayerFilters(&counter, &plain).empty());  // only the host's own filters
  // With no filter chosen the current one is the root, whose name is All.
  EXPECT_EQ(AcadGfxGetCurrentLayerFilterName(&counter, &plain), L"All");
  EXPECT_TRUE(AcadGfxGetLayerFilters(&counter, nullptr).empty());
}

TEST(LayerFilters, FindMatchesNameAndAncestorPath) {
  FilteredDrawing drawing;
  AcLyLayerFilter* root = nullptr;
  AcLyLayerFilter* current = nullptr;
  ASSERT_EQ(aclyGetLayerFilterManager(&drawing.database)->getFilters(root, current), Acad::eOk);
  int counter = 0;
  struct Case {
    const wchar_t* name;
    std::vector<CString> path;
    bool found;
  };
  // The path names the ancestors from the nearest outwards and may stop early: Arch alone will do
  // for Doors, and so will none. A path longer than the real chain fails, as the third name x
  // shows.
  const Case cases[] = {{L"doors", {}, true},           {L"Doors", {L"ARCH"}, true},
                        {L"Doors", {L"Arch", L"All"}, true}, {L"Doors", {L"Arch", L"All", L"x"}, false},
                        {L"Doors", {L"Struct"}, false},   {L"All", {}, true},
                        {L"Windows", {}, false}};
  for (const Case& c : cases) {
    AcLyLayerFilter* found = AcadGfxFindLayerFilter(&counter, root, c.name, c.path);
    EXPECT_EQ(found != nullptr, c.found) << c.name << " " << c.path.size();
    if (found) {
      EXPECT_EQ(CString(c.name).CompareNoCase(found->name().kwszPtr()), 0);
    }
  }
}

TEST(LayerFilters, WriteSkipsOrOverwritesAndKeepsTheCurrentFilter) {
  FilteredDrawing source;
  int counter = 0;
  LayerFilterItemList items = AcadGfxGetLayerFilters(&counter, &source.database);

  AcDbDatabase target(true, true);
  // The target has only one of the source's three layers, so the items read back later list A-DOOR
  // and nothing else.
  drawingfixture::AddLayer(target, L"A-DOOR");
  {
    AcLyLayerFilterManager* manager = aclyGetLayerFilterManager(&target);
    AcLyLayerFilter* root = nullptr;
    AcLyLayerFilter* current = nullptr;
    ASSERT_EQ(manager->getFilters(root, current), Acad::eOk);
    // Struct exists here as a property filter and is current, whereas the source has a group of
    // that name. This makes it visible whether it was skipped or replaced.
    ASSERT_EQ(manager->setFilters(root, AddFilter(root, L"Struct", L"NAME==\"S-*\"")), Acad::eOk);
  }
  struct Case {
    bool overwrite;
    LayerFilterCopyCounts counts;
    std::vector<CString> tree;
  };
  // The second case works on the tree left by the first, so their order matters. First Arch and
  // Doors are created and Struct is skipped; then Arch and Struct are overwritten, while Doors,
  // gone with the old Arch, counts as created again.
  const Case cases[] = {
      // Struct exists: skipped, so it stays a property filter.
      {false, {2, 1, 0, 0}, {L"1 Struct filter", L"2 Arch filter A-DOOR", L"  3 Doors filter A-DOOR"}},
      // Overwriting replaces Arch (its old Doors goes with it) and Struct, whose layer the target lacks.
      {true, {1, 0, 2, 0}, {L"1 Arch filter A-DOOR", L"  2 Doors filter A-DOOR", L"3 Struct group"}},
  };
  for (const Case& c : cases) {
    // The nines show that the call sets the counts anew and does not add to them.
    LayerFilterCopyCounts counts{9, 9, 9, 9};
    AcadGfxWriteLayerFilterItems(&counter, &target, items, c.overwrite, counts);
    EXPECT_EQ(std::vector<int>({counts.created, counts.skipped, counts.overwritten, counts.failed}),
              std::vector<int>({c.counts.created, c.counts.skipped, c.counts.overwritten, c.counts.failed}));
    EXPECT_EQ(Described(AcadGfxGetLayerFilters(&counter, &target)), c.tree);
    // The current filter is kept by name: after overwriting, Struct is a new group, yet it is
    // still the current one.
    EXPECT_EQ(AcadGfxGetCurrentLayerFilterName(&counter, &target), L"Struct");
  }
  LayerFilterCopyCounts untouched{9, 9, 9, 9};
  AcadGfxWriteLayerFilterItems(&counter, nullptr, items, true, untouched);
  // With a null database the call returns before it touches the counts, so the caller's old values
  // remain.
  EXPECT_EQ(untouched.created, 9);
}

}  // namespace
