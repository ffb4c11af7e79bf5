// A SQLite standard with the feature tables "Roads" (groups Bridges with Pier, Kerb, and a
// "Tear off" group) and "Rivers" (group Banks with Levee), a commands mapping in the keyin
// vocabulary, and the database user "dbuser" logged in as "Ann".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/featuretabledbsql.h"
#include "tests/autocad/conform/conformfixture.h"
#include "tests/qvslib/keyinmapping.h"

namespace suggestionfixture {

struct Row {
  int id;
  int parentId;
  const wchar_t* name;
  bool group;
};

class StandardWithTables : public conformfixture::ConformSession {
 protected:
  void SetUp() override {
    ConformSession::SetUp();
    nwtest::writeText(dir_ / "commands.mapping", keyintest::MappingCommandsSection() + keyintest::kVocabulary);
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"File", CString((dir_ / "commands.mapping").wstring().c_str())));
    nw::plugin::Plugin().connection.userName = L"dbuser";
    GlobalCommands.state.userProfile.userName = L"Ann";
    StoreTables();
  }
  void TearDown() override {
    GlobalCommands.mapping.reset();
    ConformSession::TearDown();
  }

  static void StoreTables() {
    StoreTable(L"Roads", {{0, 0, L"Roads", true},
                          {1, 0, L"Bridges", true},
                          {2, 1, L"Pier", false},
                          {3, 0, L"Kerb", false},
                          {4, 0, L"Tear off sheets", true},
                          {5, 4, L"Hidden", false}});
    StoreTable(L"Rivers", {{0, 0, L"Rivers", true}, {1, 0, L"Banks", true}, {2, 1, L"Levee", false}});
  }
  static void StoreTable(const CString& name, const std::vector<Row>& rows) {
    FeatureTable table(name);
    for (const Row& row : rows) {
      auto feature = std::make_unique<Feature>();
      feature->Id = row.id;
      feature->ParentId = row.parentId;
      feature->Name = row.name;
      if (row.group) {
        feature->Flags = FEATUREFLAG_TYPE_FOLDER | FEATUREFLAG_ROOT;
      } else {
        feature->Symbology.rec.elm.iType = ElementClassToDraftType(FEATURETYPE_LINEAR);
        feature->Keyins = L"active level Walls;place line;";
      }
      table.AddFeature(std::move(feature));
    }
    ASSERT_TRUE(table.ExportToDatabase(L"tester", L"1.998", false)) << name.str().c_str();
  }
  static CStringList Names(std::initializer_list<const wchar_t*> names) {
    CStringList list(10);
    for (const wchar_t* name : names) list.AddTail(name);
    return list;
  }
  static INT_PTR Run(CDialog& dialog, std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    const INT_PTR result = dialog.DoModal();
    driver.finish();
    return result;
  }
  static CString Value(const std::wstring& sql) {
    CString value;
    ftdb::QueryFirstValue(sql, value);
    return value;
  }
};

}  // namespace suggestionfixture
