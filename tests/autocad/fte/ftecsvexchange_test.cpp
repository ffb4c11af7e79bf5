// The feature table editor's sectioned CSV commands: an export previewed and written (read back
// by Python's csv module), its workbook copy named beside it, and the file imported back under
// a group through the dry run, giving the same features.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/ftecsvexchange.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/featuretable.h"
#include "tests/autocad/fte/editorsession.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;
using Dialog = AcadFTEDialog;

// Prints "section: first cell" for every data row of the sections, each read by csv.reader.
constexpr const char* kSectionsReader = R"(import csv, sys
section, rows = None, []
def flush():
    if section and len(rows) > 2:
        for row in csv.reader(rows[2:]):
            print(section + ": " + row[0])
with open(sys.argv[1], encoding="utf-8", newline="") as text:
    for line in text.read().split("\r\n"):
        if line.startswith("[") and line.endswith("]"):
            flush()
            section, rows = line[1:-1], []
        elif line:
            rows.append(line)
flush()
)";

class CsvExchange : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    GrantRights(kEditingRights);
    nw::plugin::Plugin().settings.sampleFileLocation = dir_.path().wstring();
    nwtest::writeText(dir_.path() / "TemplateEng.xls", "workbook");
    OpenFeatureTableEditor({L"Streets"}, false);
  }
  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  static FeatureTable& Table() { return *Editor().Model().GetTableAt(0); }
  static void Command(UINT id, const std::vector<std::string>& answers) {
    nw::ui::ScriptedDriver driver({});
    for (const std::string& answer : answers) driver.add(answer);
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, id, 0);
    driver.finish();
  }
  static int Count(const wchar_t* name) {
    int count = 0;
    for (const auto& feature : Table().Features()) count += feature->Name == name ? 1 : 0;
    return count;
  }
};

TEST(WorkbookCopy, OnlyTheExtensionChanges) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"/data/My.csv.files/Table.CSV", L"/data/My.csv.files/Table.xls"},
      {L"/data/Table.csv", L"/data/Table.xls"},
      {L"/data/Table.txt", L"/data/Table.txt.xls"},
  };
  for (const auto& [csv, copy] : cases) EXPECT_EQ(WorkbookCopyPath(csv), CString(copy)) << csv;
}

TEST_F(CsvExchange, AnExportImportedBackUnderAGroupGivesTheSameFeatures) {
  const fs::path file = dir_.path() / "Streets.CSV";
  Command(Dialog::kExportToCsvCommand,
          {"window 4334", "click 4442", "file \"" + file.string() + "\"", "click 4441"});
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(nwtest::readText(dir_.path() / "Streets.xls"), "workbook") << "the template copy beside the file";

  const fs::path reader = dir_.path() / "sections.py";
  nwtest::writeText(reader, kSectionsReader);
  const auto read = nwtest::runPython(reader, {file.string()});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  for (const char* name : {"Bus lane", "Cycle lane", "Kerb"})
    EXPECT_NE(read.out.find(std::string("Features: ") + name), std::string::npos) << read.out;

  // Back in under "Lanes": the dry run is clean, so the import button is enabled; the features
  // the table holds are imported again when the user says so.
  const HTREEITEM lanes = Editor().Tree().FindItemByData(Editor().Tree().GetRootItem(), 1);
  ASSERT_NE(lanes, nullptr);
  Editor().Tree().SelectItem(lanes);
  Command(Dialog::kImportSpreadsheetCommand, {"window 4334", "click 4442", "file \"" + file.string() + "\"",
                                              "click 4441", "msgbox yes \"already holds 3 feature(s)\""});
  for (const wchar_t* name : {L"Bus lane", L"Cycle lane", L"Kerb"}) EXPECT_EQ(Count(name), 2) << name;
  const Feature* original = Table().FindById(2);
  const Feature* copy = nullptr;
  for (const auto& feature : Table().Features())
    if (feature->Name == L"Bus lane" && feature->Id != 2) copy = feature.get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Symbology.rec.elm.iType, original->Symbology.rec.elm.iType);
  EXPECT_EQ(copy->Flags & FEATUREFLAG_TYPE_FOLDER, 0);
  EXPECT_TRUE(Editor().IsModified());
}

TEST_F(CsvExchange, ADamagedFileIsRefusedByTheDryRunAndChangesNothing) {
  const fs::path file = dir_.path() / "bad.csv";
  nwtest::writeText(file, "[Features]\r\nName,Type\r\nstring\r\n\"A\",notanumber,extra\r\n");
  const std::size_t before = Table().Features().size();
  Command(Dialog::kImportSpreadsheetCommand,
          {"window 4334", "click 4442", "file \"" + file.string() + "\"", "msgbox ok", "click IDCANCEL"});
  EXPECT_EQ(Table().Features().size(), before);
  EXPECT_FALSE(Editor().IsModified());
}

}  // namespace
