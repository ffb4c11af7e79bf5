// Verifying watermarks: valid and modified states with their messages, the status text and the
// summary property (also as saved), dynamic re-certification and its refusals, the history of a
// verification and the user it names, watermarks certified without a checksum, and the table
// list of a record.
#include "autocad/branding/watermarkverify.h"

#include <gtest/gtest.h>

#include <string>

#include "autocad/branding/certbook.h"
#include "autocad/common/certhistory.h"
#include "autocad/common/taggedtext.h"
#include "autocad/main/reactors.h"
#include "autocad/main/subsystemwiring.h"
#include "autocad/scan/certifyquickcheck.h"
#include "tests/autocad/branding/certifieddrawing.h"

namespace {

using certtest::CertifiedDrawing;

// What a run printed on the command line.
template <class Action>
std::string Printed(Action action) {
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

std::wstring SummaryValue(AcDbDatabase* database) {
  AcDbDatabaseSummaryInfo info;
  EXPECT_EQ(acdbGetSummaryInfo(database, info), Acad::eOk);
  CString value;
  return GetCustomSummaryValue(info, kWatermarkSummaryKey, value) == 0 ? value.str() : L"<none>";
}

std::size_t HistoryCount(const watermarkDataContainer& record) {
  return GetTaggedValues(record.dynamicwatermarkhistory.str(), L"certhistoryelement").size();
}

class Verification : public CertifiedDrawing {
 protected:
  void TearDown() override {
    nw::plugin::GetPresetCheckSelection() = nw::plugin::PresetCheckSelection{};
    CertifiedDrawing::TearDown();
  }
};

TEST_F(Verification, ACertifiedDrawingVerifiesUntilItChangesAndTheSavedPropertySaysSo) {
  const AcDbObjectId id = Certify();
  const watermarkDataContainer record = RecordOf(id);

  EXPECT_NE(Printed([] { doVerifyWatermark(false, false); }).find("\nWatermark Cheksum OK.\n"), std::string::npos);
  EXPECT_EQ(StateOf(id), 0);
  CString when;
  FormatAscTime(when, &record.timestamp);
  const CString ok = CString(L"OK%TIP%By ana on ") + when + L" against feature tables Roads v1.2";
  EXPECT_EQ(GetWatermarkStatusText(), ok);
  EXPECT_EQ(SummaryValue(drawing_), ok.str());

  ChangeDrawing();
  EXPECT_NE(Printed([] { doVerifyWatermark(false, false); }).find("\nWatermark Cheksum failed.\n"),
            std::string::npos);
  EXPECT_EQ(StateOf(id), 2);
  EXPECT_EQ(GetWatermarkStatusText(), CString(L"[r]File modified"));
  EXPECT_EQ(SummaryValue(drawing_), L"[r]File modified");
  EXPECT_EQ(RecordOf(id).checksum, record.checksum) << "a reactor's verification writes nothing back";

  const std::filesystem::path file = dir_ / "modified.dxf";
  ASSERT_EQ(drawing_->saveAs(file.wstring().c_str()), Acad::eOk);
  const nwtest::RunResult read =
      nwtest::runPython(nwtest::sourceDir() / "tests/autocad/branding/custom_properties.py", {file.string()});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.out, "ZorozaRideradorInfo=[r]File modified\n");
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(loaded.readDwgFile(file.wstring().c_str()), Acad::eOk);
  EXPECT_EQ(SummaryValue(&loaded), L"[r]File modified");
}

TEST_F(Verification, StatusTextsOfMissingSeveralAndInaccessibleWatermarks) {
  // A property left from an earlier certification goes with the last watermark.
  AcDbDatabaseSummaryInfo info;
  ASSERT_EQ(acdbGetSummaryInfo(drawing_, info), Acad::eOk);
  info.addCustomSummaryInfo(L"Project", L"Bridge");
  info.addCustomSummaryInfo(kWatermarkSummaryKey, L"OK%TIP%old");
  ASSERT_EQ(acdbPutSummaryInfo(info), Acad::eOk);
  EXPECT_EQ(GetWatermarkStatusText(), CString(L"[r]Not found"));
  EXPECT_EQ(Printed([] { doVerifyWatermark(true, true); }), "");
  EXPECT_EQ(SummaryValue(drawing_), L"<none>");
  ASSERT_EQ(acdbGetSummaryInfo(drawing_, info), Acad::eOk);
  EXPECT_EQ(info.numCustomInfo(), 1) << "other properties stay";

  const AcDbObjectId first = Certify(AcGePoint3d(60, 5, 0));
  // Held open by another reader, it cannot be opened for write.
  KnDbWatermark* held = nullptr;
  ASSERT_EQ(acdbOpenObject(held, first, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(GetWatermarkStatusText(), CString(L"[r]Can not access watermark data"));
  EXPECT_EQ(Printed([] { doVerifyWatermark(false, false); }), "") << "skipped without a message";
  held->close();

  // A second free marker receives a second watermark.
  Certify(AcGePoint3d(200, 5, 0));
  EXPECT_EQ(GetWatermarkStatusText(), CString(L"[r]2 watermarks in file"));
  Printed([] { doVerifyWatermark(false, false); });
  EXPECT_EQ(SummaryValue(drawing_), L"[r]2 watermarks in file");
}

TEST_F(Verification, StateTextsAndTheOkTextCutTo127Characters) {
  const AcDbObjectId id = Certify();
  const struct {
    int state;
    const wchar_t* text;
  } states[] = {{1, L"[r]Invalid watermark"}, {2, L"[r]File modified"}, {3, L"[r]Conform failed"}};
  for (const auto& c : states) {
    Edit(id, [&c](KnDbWatermark& w) { w.setState(c.state, false); });
    EXPECT_EQ(GetWatermarkStatusText(), CString(c.text)) << c.state;
  }
  Edit(id, [](KnDbWatermark& w) {
    w.setState(0, false);
    w.record().datatable = L"Roads v1.2,Rivers v3,Bridges v10,Tunnels v2,Railways v7,Harbours v1,Airports v4";
  });
  const CString text = GetWatermarkStatusText();
  EXPECT_EQ(text.GetLength(), 127);
  EXPECT_EQ(text.Find(L"Roads v1.2, Rivers v3, Bridges v10"), text.Find(L"Roads")) << text.GetString();
}

TEST(TableVersions, SplitAtTheLastLowercaseV) {
  watermarkDataContainer record;
  // "Rivers" holds a v of its own: the last one counts. "PAVEMENT V2" has no lowercase v.
  record.datatable = L"Roads v3, Rivers  v1.2 ,PAVEMENT V2, Levels v , plain";
  const std::map<CString, CString> expected = {
      {L"Roads", L"3"}, {L"Rivers", L"1.2 "}, {L"PAVEMENT V2", L""}, {L"Levels", L" "}, {L"plain", L""}};
  EXPECT_EQ(ParseTableVersions(record), expected);
}

TEST_F(Verification, DynamicWatermarksAreCertifiedAgainOnlyWhenUnlockedNewAndChecked) {
  struct Case {
    const char* name;
    int version;
    int locked;
    bool allow;
    bool checkPasses;
    int errors;  // of the check's 50 elements; the record's level is 0.9
    std::uint32_t privileges;
    int state;
    const char* message;
  } cases[] = {
      {"unlocked version 2", 2, 0, true, true, 5, nw::plugin::kPrivCertify, 0, "Watermark Cheksum OK."},
      {"not allowed", 2, 0, false, true, 5, nw::plugin::kPrivCertify, 2, "Watermark Cheksum failed."},
      {"locked", 2, 1, true, true, 5, nw::plugin::kPrivCertify, 2, "Watermark Cheksum failed."},
      {"version 1", 1, 0, true, true, 5, nw::plugin::kPrivCertify, 2, "Watermark Cheksum failed."},
      {"check fails", 2, 0, true, false, 5, nw::plugin::kPrivCertify, 2,
       "Dynamic watermark : can not complete quick check."},
      {"below the level", 2, 0, true, true, 6, nw::plugin::kPrivCertify, 2,
       "Dynamic watermark : drawing does not meet the certification level."},
      {"no privilege", 2, 0, true, true, 5, 0, 2, "Dynamic watermark : user not qualified"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    acDocManager->closeAll();
    SetUp();
    const AcDbObjectId id = Certify(AcGePoint3d(60, 5, 0), c.version, L"Roads v1.2, Rivers v3");
    Edit(id, [&c](KnDbWatermark& w) { w.record().watermarklocked = c.locked; });
    const watermarkDataContainer before = RecordOf(id);
    std::vector<CString> presetTables;
    int checks = 0;
    GetCertifyServices().runQuickCheck = [&](watermarkDataContainer& record, double threshold) {
      ++checks;
      EXPECT_DOUBLE_EQ(threshold, 0.9);
      presetTables = nw::plugin::GetPresetCheckSelection().tableNames;
      EXPECT_TRUE(nw::plugin::GetPresetCheckSelection().excludeOffLayers);
      record.checked = 50;
      record.errors = c.errors;
      return c.checkPasses;
    };
    ChangeDrawing();
    nw::plugin::SetPrivileges(c.privileges);
    const std::string printed = Printed([&c] { doVerifyWatermark(c.allow, true); });
    nw::plugin::SetPrivileges(nw::plugin::kPrivCertify);
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    EXPECT_EQ(StateOf(id), c.state);
    EXPECT_FALSE(nw::plugin::GetPresetCheckSelection().active) << "the preset is cleared again";
    const watermarkDataContainer after = RecordOf(id);
    if (c.state == 0) {
      EXPECT_EQ(checks, 1);
      EXPECT_EQ(presetTables, (std::vector<CString>{L"Rivers", L"Roads"})) << "the record's tables, in name order";
      EXPECT_NE(after.checksum, before.checksum);
      EXPECT_EQ(after.checksum, after.filechecksum);
      EXPECT_DOUBLE_EQ(after.conformancelevel, 0.9);
      EXPECT_EQ(after.checked, 50);
      EXPECT_EQ(HistoryCount(after), HistoryCount(before) + 1);
      // Certified again: the next verification finds the drawing as certified.
      EXPECT_NE(Printed([] { doVerifyWatermark(false, false); }).find("Cheksum OK"), std::string::npos);
    } else {
      EXPECT_EQ(after.checksum, before.checksum);
      EXPECT_EQ(after.checked, before.checked) << "a watermark not certified again keeps its figures";
    }
  }
}

TEST_F(Verification, VerifyRecordsHistoryForVersion2AndNothingForVersion1) {
  const AcDbObjectId id = Certify();
  const watermarkDataContainer before = RecordOf(id);
  Printed([] { doVerifyWatermark(false, true); });
  const watermarkDataContainer after = RecordOf(id);
  ASSERT_EQ(HistoryCount(after), HistoryCount(before) + 1);
  const CertHistoryRecord newest = ParseHistoryElement(
      GetTaggedValues(after.dynamicwatermarkhistory.str(), L"certhistoryelement").front().c_str());
  EXPECT_EQ(newest.status, 0);
  EXPECT_EQ(newest.filechecksum, before.checksum);
  EXPECT_EQ(newest.dictionaries, CString(L"Roads v1.2"));
  EXPECT_EQ(after.filechecksum, before.checksum);

  // A change is recorded too, as a modified entry, and the record keeps its certified checksum.
  ChangeDrawing();
  Printed([] { doVerifyWatermark(false, true); });
  const watermarkDataContainer changed = RecordOf(id);
  const CertHistoryRecord modified = ParseHistoryElement(
      GetTaggedValues(changed.dynamicwatermarkhistory.str(), L"certhistoryelement").front().c_str());
  EXPECT_EQ(modified.status, 2);
  EXPECT_EQ(changed.checksum, before.checksum);
  EXPECT_NE(changed.filechecksum, before.checksum);

  acDocManager->closeAll();
  SetUp();
  const AcDbObjectId old = Certify(AcGePoint3d(60, 5, 0), 1);
  const watermarkDataContainer first = RecordOf(old);
  Printed([] { doVerifyWatermark(false, true); });
  EXPECT_EQ(RecordOf(old).dynamicwatermarkhistory, first.dynamicwatermarkhistory);
  EXPECT_EQ(StateOf(old), 0);
}

TEST_F(Verification, HistoryNamesTheLoggedInUserAndNobodyWithoutALogin) {
  const AcDbObjectId id = Certify();
  auto newestUser = [&] {
    Printed([] { doVerifyWatermark(false, true); });
    return ParseHistoryElement(
               GetTaggedValues(RecordOf(id).dynamicwatermarkhistory.str(), L"certhistoryelement").front().c_str())
        .username;
  };
  // Logged out, the connection still holds the name the login dialog is prefilled with.
  nw::plugin::SetLoggedIn(false);
  EXPECT_EQ(newestUser(), CString());
  nw::plugin::Plugin().connection.userName = L"bo";
  nw::plugin::SetLoggedIn(true);
  EXPECT_EQ(newestUser(), CString(L"bo"));
}

TEST_F(Verification, AWatermarkWithoutChecksumAdoptsOneOnlyWhenAllWordsAreZeroForACertifier) {
  const AcDbObjectId id = Certify();
  Edit(id, [](KnDbWatermark& w) {
    w.record().checksum.fill(0);
    w.setState(1, false);
  });
  EXPECT_EQ(Printed([] { doVerifyWatermark(false, false); }).find("Cheksum"), std::string::npos)
      << "adopted without a verification message";
  EXPECT_EQ(StateOf(id), 1) << "the state stays";
  EXPECT_NE(RecordOf(id).checksum, ChecksumWords{});
  Edit(id, [](KnDbWatermark& w) { w.setState(0, false); });
  EXPECT_NE(Printed([] { doVerifyWatermark(false, false); }).find("Cheksum OK"), std::string::npos);

  // Words that merely add up to zero, or a user who may not certify, adopt nothing.
  const ChecksumWords sumsToZero = {1, 0xFFFFFFFFu, 0, 0, 0};
  Edit(id, [&](KnDbWatermark& w) { w.record().checksum = sumsToZero; });
  EXPECT_NE(Printed([] { doVerifyWatermark(false, false); }).find("Cheksum failed"), std::string::npos);
  EXPECT_EQ(RecordOf(id).checksum, sumsToZero);
  Edit(id, [](KnDbWatermark& w) { w.record().checksum.fill(0); });
  nw::plugin::SetPrivileges(0);
  EXPECT_NE(Printed([] { doVerifyWatermark(false, false); }).find("Cheksum failed"), std::string::npos);
  EXPECT_EQ(RecordOf(id).checksum, ChecksumWords{});
  EXPECT_EQ(StateOf(id), 2);
}

TEST_F(Verification, TheReactorHooksVerifyInvalidateAndTellCertificationEntities) {
  nw::plugin::ConnectSubsystems(nw::plugin::Plugin().settings);
  const nw::plugin::WatermarkOperations& hooks = nw::plugin::WatermarkHooks();
  ASSERT_TRUE(hooks.verifyWatermarks && hooks.invalidateWatermarks && hooks.updateSummaryInfo &&
              hooks.isCertificationEntity);
  ASSERT_TRUE(GetCertifyServices().runQuickCheck);
  const AcDbObjectId id = Certify();
  KnDbWatermark* watermark = nullptr;
  ASSERT_EQ(acdbOpenObject(watermark, id, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(hooks.isCertificationEntity(watermark));
  watermark->close();
  AcDbLine line;
  EXPECT_FALSE(hooks.isCertificationEntity(&line));

  EXPECT_TRUE(hooks.invalidateWatermarks(drawing_));
  EXPECT_EQ(StateOf(id), 2);
  EXPECT_FALSE(hooks.invalidateWatermarks(drawing_)) << "nothing changed the second time";
  hooks.updateSummaryInfo(drawing_);
  EXPECT_EQ(SummaryValue(drawing_), L"[r]File modified");
  Printed([&hooks] { hooks.verifyWatermarks(); });
  EXPECT_EQ(StateOf(id), 0);
  nw::plugin::DisconnectSubsystems();
  EXPECT_FALSE(nw::plugin::WatermarkHooks().verifyWatermarks);
}

}  // namespace
