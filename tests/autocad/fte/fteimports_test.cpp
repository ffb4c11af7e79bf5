// The feature table editor's dictionary and layer state imports over a SQLite standard: the
// features land at the selected place with new Ids and their own parents, survive a save, and
// files that cannot be read change nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "autocad/fte/acadftedialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dblayerstate.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/filedictionary.h"
#include "tests/autocad/fte/editorsession.h"
#include "tests/qvslib/featuretablefixture.h"

namespace {

using tabletest::MakeRow;
using Dialog = AcadFTEDialog;

// One feature row for WriteDictionary, which gives the remaining MakeRow arguments the same values
// in all rows. The tests pass flags 8 for a row that holds others and 2 for one that does not.
// `name` is not copied here, so it must outlive the call; the tests pass literals.
struct Row {
  int id, parentId, flags;
  const wchar_t* name;
};

// Opens the editor on the table Streets with editing rights before each test. The helpers reach
// the editor, its tree and its table anew on every call, so they go on working after a test has
// closed and reopened the editor.
class EditorImports : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    // Granted before the editor opens, so that it starts with the rights in place.
    GrantRights(kEditingRights);
    OpenFeatureTableEditor({L"Streets"}, false);
  }

  // Dereferenced without a null check: an editor must be open. Don't keep the reference across
  // CloseFeatureTableEditor.
  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  static DraftingTree& Tree() { return Editor().Tree(); }
  // The editor's table in memory. What the database holds has to be loaded into a separate
  // FeatureTable, as the first test does after saving.
  static FeatureTable& Table() { return *Editor().Model().GetTableAt(0); }
  // Tree items carry the feature Id as their data, so a row is found by Id and not by text. An Id
  // that is not in the tree fails the test but returns from this helper alone; the calling test
  // runs on with the old selection.
  static void Select(int id) {
    const HTREEITEM item = Tree().FindItemByData(Tree().GetRootItem(), static_cast<LPARAM>(id));
    ASSERT_NE(item, nullptr) << id;
    Tree().SelectItem(item);
  }
  static std::string Utf8(const CString& text) { return nw::toUtf8(text.GetString()); }
  // Sends a menu command to the editor with the answers to its dialogs prepared. They must be
  // loaded first: SendMessage returns after the handler has finished, so there is no later moment
  // to answer a box it opens.
  static void Command(UINT id, const std::vector<std::string>& answers) {
    nw::ui::ScriptedDriver driver({});
    for (const std::string& answer : answers) driver.add(answer);
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, id, 0);
    driver.finish();
  }
  // Calls the import directly with the paths. No file question needs an answer, and the result can
  // be checked, which the command does not hand back.
  static Dialog::DictionaryImportResult Import(const std::vector<CString>& paths, std::vector<std::string> answers = {}) {
    nw::ui::ScriptedDriver driver({});
    for (const std::string& answer : answers) driver.add(answer);
    nw::ui::ScopedUiDriver installed(driver);
    Dialog::DictionaryImportResult result = Editor().ImportDictionaryFiles(paths);
    driver.finish();
    return result;
  }

  // The rows as "name[children]", siblings joined by ",".
  static std::wstring Shape(HTREEITEM first) {
    std::wstring text;
    // Walks the siblings and descends into the first child of each, so Lanes with two children
    // followed by Kerb gives "Lanes[Bus lane,Cycle lane],Kerb". An item without children gets no
    // brackets, and a null first item gives an empty text.
    for (HTREEITEM item = first; item != nullptr; item = Tree().GetNextSiblingItem(item)) {
      if (!text.empty()) text += L",";
      text += Tree().GetItemText(item);
      if (HTREEITEM child = Tree().GetChildItem(item)) text += L"[" + Shape(child) + L"]";
    }
    return text;
  }
  // Starts at the root item, so the table's own name is the outermost one: "Streets[...]".
  static std::wstring Shape() { return Shape(Tree().GetRootItem()); }

  // A dictionary file of the table `name` written by the editor's own writer; its root row 0
  // comes first. Rows are stored in Id order, so a child may come before its parent.
  CString WriteDictionary(const CString& name, std::initializer_list<Row> rows) const {
    FeatureTable table(name);
    // The root row has Id 0 and names itself as parent. A row in `rows` with parentId 0 is
    // therefore a top-level feature of the file.
    table.AddFeature(MakeRow(0, 0, 0x18, 0, name, L""));
    for (const Row& row : rows) table.AddFeature(MakeRow(row.id, row.parentId, row.flags, 3, row.name, L"imported"));
    FileDictionary file;
    // EXPECT and not ASSERT, because the ASSERT macros cannot be used in a function that returns a
    // value. The files go to a folder of their own inside the test's temporary directory.
    EXPECT_TRUE(file.SetFolder(CString((dir_.path() / "dict").wstring().c_str()), L""));
    EXPECT_TRUE(table.SaveTo(&file));
    return file.PathOf(name);
  }
  CString WriteText(const char* name, const std::string& text) const {
    const std::filesystem::path path = dir_.path() / name;
    // Binary mode keeps the line ends as the test wrote them. The unnamed stream is closed at the
    // end of this statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return CString(path.wstring().c_str());
  }
  // "Signs" (Id 12) holds "Stop" (Id 3), which the file stores before it.
  CString SignsFile() const { return WriteDictionary(L"Signs", {{3, 12, 2, L"Stop"}, {12, 0, 8, L"Signs"}}); }
};

TEST_F(EditorImports, EachFilesRecordsKeepTheirOwnParentsUnderNewIds) {
  // Both files use Id 12; the second's children name it before and after its own record 12,
  // and one record names a parent its file lacks.
  const CString signs = SignsFile();
  // Arrow (parent 12) is stored before its group and Zebra after it. If the Ids of the two files
  // were mixed up, both could land under Signs, which is Id 12 in the first file. Stray asks for
  // parent 99, which is in neither file, and must end up at the top level.
  const CString marks = WriteDictionary(
      L"Marks", {{5, 12, 2, L"Arrow"}, {12, 0, 8, L"Marks"}, {13, 12, 2, L"Zebra"}, {20, 99, 2, L"Stray"}});
  // One file question returns both paths, and one message then lists both. The doubled backslashes
  // give the script the characters \r\n as text and not as real line breaks.
  Command(Dialog::kImportDictionaryCommand,
          {"file \"" + Utf8(signs) + "\" \"" + Utf8(marks) + "\"",
           "msgbox ok \"File(s) \\r\\n" + Utf8(signs) + "\\r\\n" + Utf8(marks) + "\\r\\n imported successfully.\""});

  EXPECT_EQ(Shape(), L"Streets[Lanes[Bus lane,Cycle lane],Kerb,Signs[Stop],Marks[Arrow,Zebra],Stray]");
  // Five is what Streets holds before: its root, Lanes with two children, and Kerb. Signs adds two
  // rows and Marks four; a root row taken over from either file would make the sum too high.
  EXPECT_EQ(Table().Features().size(), 5u + 2u + 4u) << "no file's root row is imported";
  const Feature* signsGroup = Table().FindFolderByName(L"Signs");
  ASSERT_NE(signsGroup, nullptr);
  // Streets uses the Ids 0 to 4, so Signs becomes 5 and Stop 6, although their file has them as 12
  // and 3.
  EXPECT_EQ(signsGroup->Id, 5) << "new Ids follow the table's highest, a parent before its children";
  EXPECT_EQ(Table().FindFeatureByName(L"Stop")->Id, 6);
  EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), L"Signs") << "the first imported feature is selected";
  EXPECT_TRUE(Editor().IsModified());

  // The imported features are saved with the table and read back in their places.
  {
    nw::ui::ScriptedDriver driver({"window 4090", "set 4167 \"2\"", "set 4169 \"0\"", "click IDOK"});
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, Dialog::kExportToDatabase, 0);
    driver.finish();
  }
  // A second table loaded from the database, so the checks below see what was saved and not what
  // the editor still holds in memory.
  FeatureTable stored(1);
  ASSERT_TRUE(stored.Load(L"Streets"));
  // At least one entry must spell out std::pair: bare braces give the compiler no type to deduce,
  // and the other entries are converted to the type found here.
  for (const auto& [child, parent] : {std::pair{L"Stop", L"Signs"}, {L"Arrow", L"Marks"}, {L"Zebra", L"Marks"},
                                      std::pair{L"Stray", L"Streets"}, {L"Signs", L"Streets"}}) {
    const Feature* feature = stored.FindFeatureByName(child);
    // Signs is a group, so a name that the feature lookup does not find is tried as a folder
    // before the test gives up.
    if (feature == nullptr) feature = stored.FindFolderByName(child);
    ASSERT_NE(feature, nullptr) << child;
    // Parents are compared by name because the Ids were reassigned. Stray must point at the root
    // row, whose name is that of the table.
    EXPECT_EQ(stored.FindById(feature->ParentId)->Name, CString(parent)) << child;
  }
}

TEST_F(EditorImports, TheSelectedPlaceDecidesWhereTopLevelFeaturesGo) {
  // `selectedId` is the Id of the row selected before the import: 2 is Bus lane, 1 is Lanes and 0
  // is the root.
  struct Case {
    const char* what;
    int selectedId;
    const wchar_t* shape;
  };
  const Case cases[] = {
      {"a feature: right after it, in file order", 2,
       L"Streets[Lanes[Bus lane,Signs[Stop],Alpha,Beta,Cycle lane],Kerb]"},
      {"a group: its last children", 1, L"Streets[Lanes[Bus lane,Cycle lane,Signs[Stop],Alpha,Beta],Kerb]"},
      {"the root: at the end", 0, L"Streets[Lanes[Bus lane,Cycle lane],Kerb,Signs[Stop],Alpha,Beta]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The import of the previous round left the editor modified. Without this, closing could ask
    // whether to save, and no answer is scripted here.
    Editor().SetModified(false);
    CloseFeatureTableEditor();
    // Loads the stored Streets again, so each round starts from the same tree and its shape shows
    // that round's import alone.
    OpenFeatureTableEditor({L"Streets"}, false);
    Select(c.selectedId);
    // Alpha and Beta are both top-level, which shows the order inside a file as well as between
    // files. With Bus lane selected, each new feature goes after the one just placed; putting each
    // right after Bus lane would give Beta, Alpha, Signs.
    const CString pair = WriteDictionary(L"Pair", {{9, 0, 2, L"Alpha"}, {10, 0, 2, L"Beta"}});
    EXPECT_EQ(Import({SignsFile(), pair}).status, 1);
    EXPECT_EQ(Shape(), c.shape);
  }
}

TEST_F(EditorImports, UnreadableFilesAndUnsavedChangesImportNothing) {
  // Two ways of being unreadable: this file exists but holds no dictionary, and the next one does
  // not exist at all.
  const CString garbage = WriteText("garbage.dict", "not a dictionary\r\n");
  const CString missing = CString((dir_.path() / "missing.dict").wstring().c_str());
  const std::wstring before = Shape();

  const Dialog::DictionaryImportResult result =
      Import({garbage, missing}, {"msgbox ok \"is not a valid dictionary file.\""});
  // Status 1 says that the import ran, even though neither file gave anything; the refusal at the
  // end of this test returns 0. Both files are reported as skipped, yet one box is scripted for
  // the two.
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.imported.empty());
  EXPECT_EQ(result.skipped.size(), 2u);
  EXPECT_EQ(Shape(), before);
  EXPECT_FALSE(Editor().IsModified()) << "nothing was added";

  // A good file among bad ones is still read; the message names what was not.
  Command(Dialog::kImportDictionaryCommand,
          {"file \"" + Utf8(garbage) + "\" \"" + Utf8(SignsFile()) + "\"", "msgbox ok \"is not a valid dictionary file.\"",
           "msgbox ok \"File(s) not imported:\\r\\n" + Utf8(garbage) + "\""});
  EXPECT_EQ(Shape(), L"Streets[Lanes[Bus lane,Cycle lane],Kerb,Signs[Stop]]");

  // With unsaved changes the import is refused before any file is asked for.
  ASSERT_TRUE(Editor().IsModified());
  Command(Dialog::kImportDictionaryCommand,
          {"msgbox ok \"You have to save your changes before importing data from dictionary !!!\""});
  // The direct call is refused as well, so the check does not rest on the menu command alone.
  // Status 0 sets it apart from an import that ran and found nothing.
  EXPECT_EQ(Import({SignsFile()}, {"msgbox ok \"You have to save your changes\""}).status, 0);
  EXPECT_EQ(Shape(), L"Streets[Lanes[Bus lane,Cycle lane],Kerb,Signs[Stop]]");
}

// A layer state in the DXF layout, a group code on one line and its value on the next. The state
// is called Plan and lists the layers 0, WALLS and DOORS, each starting at code 8. WALLS has the
// negative colour -1, and DOORS a linetype that a new database does not have.
constexpr const char* kLayerState =
    "  0\nLAYERSTATEDICTIONARY\n  0\nLAYERSTATE\n  1\nPlan\n 91\n2047\n301\n\n290\n0\n302\n*UNKNOWN\n"
    "  8\n0\n 90\n0\n 62\n7\n370\n-3\n  6\nContinuous\n  2\nColor_7\n440\n0\n"
    "  8\nWALLS\n 90\n0\n 62\n-1\n370\n50\n  6\nContinuous\n  2\nColor_1\n440\n0\n"
    "  8\nDOORS\n 90\n0\n 62\n3\n370\n-3\n  6\nHIDDEN\n  2\nColor_3\n440\n0\n";

TEST_F(EditorImports, ALayerStateBecomesOneGroupWithAFeaturePerLayer) {
  const CString path = WriteText("plan.las", kLayerState);
  Command(Dialog::kImportLayerStateCommand, {"file \"" + Utf8(path) + "\""});

  // The state lists three layers but two become features: layer 0 is left out. The group goes in
  // front of Lanes, unlike a dictionary import with the root selected, which adds at the end.
  EXPECT_EQ(Shape(), L"Streets[Untitled Group 1[WALLS,DOORS],Lanes[Bus lane,Cycle lane],Kerb]");
  EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), L"Untitled Group 1") << "the new group is selected";
  for (const wchar_t* layer : {L"WALLS", L"DOORS"}) {
    const Feature* feature = Table().FindFeatureByName(layer);
    ASSERT_NE(feature, nullptr) << layer;
    EXPECT_EQ(feature->Description, CString(layer));
    // The layer name is found in three places of the feature: its name, its description and the
    // layer of its symbology.
    EXPECT_EQ(TextOf(feature->Symbology.rec.cLevelNameA), CString(layer));
  }
  EXPECT_TRUE(Editor().IsModified());
  EXPECT_EQ(Editor().ProgressBar(), nullptr) << "the bar lives only while the import runs";
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(layers->has(L"WALLS")) << "the working drawing is not changed";
  layers->close();
}

TEST_F(EditorImports, AFileThatIsNoLayerStateMakesNoGroup) {
  // An empty file, a well-formed tag file without a layer state, and text that has no tags. Each
  // round overwrites bad.las, since opening an output stream truncates the file.
  for (const char* text : {"", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", "not tags at all"}) {
    SCOPED_TRACE(text);
    nw::ui::ScriptedDriver driver({"msgbox ok \"Can not read the layer state file\""});
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(Editor().ImportLayerStateFile(WriteText("bad.las", text)), 0);
    driver.finish();
    EXPECT_EQ(Shape(), L"Streets[Lanes[Bus lane,Cycle lane],Kerb]");
    EXPECT_FALSE(Editor().IsModified());
    EXPECT_EQ(Tree().GetItemText(Tree().GetSelectedItem()), L"Streets") << "the root stays selected";
  }
}

// The host's layer state manager gives the layers of the state their colour, on/off state,
// lineweight and known linetype, and makes the missing ones.
TEST(LayerStateManager, AppliesTheStatesLayersToTheDatabase) {
  nwtest::TempDir dir;
  const std::filesystem::path path = dir.path() / "plan.las";
  std::ofstream(path, std::ios::binary) << kLayerState;
  // A database with the default tables but no document, so the test needs neither the editor nor
  // an open drawing.
  AcDbDatabase database(true, true);
  AcDbLayerStateManager manager(&database);
  std::wstring name;
  ASSERT_EQ(manager.importLayerState(path.wstring().c_str(), name), Acad::eOk);
  EXPECT_EQ(name, L"Plan");
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(database.getLayerTable(layers, AcDb::kForRead), Acad::eOk);
  AcDbLayerTableRecord* walls = nullptr;
  ASSERT_EQ(layers->getAt(L"WALLS", walls, AcDb::kForRead), Acad::eOk);
  // The state stores -1 for WALLS: the number gives colour 1, and the sign only says that the
  // layer is off.
  EXPECT_EQ(walls->color().colorIndex(), 1);
  EXPECT_TRUE(walls->isOff()) << "a negative colour";
  EXPECT_EQ(walls->lineWeight(), AcDb::kLnWt050);
  walls->close();
  EXPECT_TRUE(layers->has(L"DOORS")) << "an unknown linetype does not keep the layer out";
  layers->close();
  // The overload without a name argument. A file that does not exist is reported as an access
  // error.
  EXPECT_EQ(manager.importLayerState((dir.path() / "none.las").wstring().c_str()), Acad::eFileAccessErr);
}

}  // namespace
