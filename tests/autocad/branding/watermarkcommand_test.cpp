// The watermark command and its windows: keywords and the rights of their actions, removing
// and viewing a watermark, the lock and its history line, the size estimate, the watermark
// window's buttons, the history dialog's lists, details and graphs.
#include "autocad/branding/watermarkcommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "autocad/branding/certbook.h"
#include "autocad/branding/watermarkgraphdlg.h"
#include "autocad/branding/watermarkhistorydlg.h"
#include "autocad/branding/watermarkinfodlg.h"
#include "autocad/branding/watermarklock.h"
#include "autocad/branding/watermarkverify.h"
#include "autocad/common/certhistory.h"
#include "autocad/common/taggedtext.h"
#include "autocad/symbology/elementclassicon.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edsysvar.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "platform/ui/windowtable.h"
#include "tests/autocad/branding/certifieddrawing.h"
#include "tests/support/testenv.h"

namespace {

using certtest::CertifiedDrawing;

// A scripted driver that keeps the text of everything it answered.
class RecordingDriver : public nw::ui::ScriptedDriver {
 public:
  using ScriptedDriver::ScriptedDriver;
  std::vector<std::wstring> seen;

 protected:
  std::optional<nw::ui::Step> nextStep(const nw::ui::Situation& situation) override {
    seen.push_back(situation());
    return ScriptedDriver::nextStep(situation);
  }
};

// Captures the command line while it lives, also when a step fails.
class CapturedOutput {
 public:
  CapturedOutput() { testing::internal::CaptureStdout(); }
  ~CapturedOutput() {
    if (!taken_) testing::internal::GetCapturedStdout();
  }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;
  std::string Take() {
    taken_ = true;
    return testing::internal::GetCapturedStdout();
  }

 private:
  bool taken_ = false;
};

// Runs the action with the steps, which must all be used; what was printed.
template <class Action>
std::string Drive(std::initializer_list<std::string> steps, Action action, std::vector<std::wstring>* seen = nullptr) {
  RecordingDriver driver(steps);
  std::string printed;
  {
    nw::ui::ScopedUiDriver installed(driver);
    CapturedOutput output;
    action();
    nw::ui::runIdleUntilQuiet();
    printed = output.Take();
  }
  driver.finish();
  if (seen) *seen = driver.seen;
  return printed;
}

std::string HandleOf(AcDbObjectId id) {
  const std::wstring text = id.handle().text();
  return std::string(text.begin(), text.end());
}

// The open watermark window; null when there is none.
CAcadWatermarkInfo* OpenWatermarkWindow() {
  for (CWnd* window : nw::ui::detail::threadWindows())
    if (auto* info = dynamic_cast<CAcadWatermarkInfo*>(window)) return info;
  return nullptr;
}

bool IsErased(AcDbObjectId id) {
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead, true) != Acad::eOk) return true;
  const bool erased = object->isErased();
  object->close();
  return erased;
}

class WatermarkCommandTest : public CertifiedDrawing {};

TEST_F(WatermarkCommandTest, KeywordsRunTheirActionsEachWithItsOwnRights) {
  struct Case {
    const char* keyword;
    bool loggedIn;
    std::uint32_t privileges;
    std::vector<std::string> steps;  // after the keyword
    const char* printed;             // part of what the action printed, or ""
  } cases[] = {
      {"A", true, 0, {"msgbox ok \"required 'Manage certification markers' privilege\""}, ""},
      {"Delete", true, 0, {"msgbox ok \"required 'Manage certification markers' privilege\""}, ""},
      {"c", false, 0, {"msgbox ok \"You must be logged in to use Normwright.\""}, ""},
      {"R", true, nw::plugin::kPrivManageMarkers, {"msgbox ok \"required 'Certify' privilege\""}, ""},
      {"V", false, 0, {}, "Watermark Cheksum OK."},
      {"RC", false, 0, {}, "Watermark Cheksum OK."},
  };
  const AcDbObjectId id = Certify();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    nw::plugin::SetLoggedIn(c.loggedIn);
    nw::plugin::SetPrivileges(c.privileges);
    std::vector<std::string> steps = {"prompt \"" + std::string(c.keyword) + "\""};
    steps.insert(steps.end(), c.steps.begin(), c.steps.end());
    RecordingDriver driver({});
    for (const std::string& step : steps) driver.add(step);
    std::string printed;
    {
      nw::ui::ScopedUiDriver installed(driver);
      CapturedOutput output;
      WatermarkCommand();
      printed = output.Take();
    }
    driver.finish();
    EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    ASSERT_FALSE(driver.seen.empty());
    EXPECT_NE(driver.seen.front().find(L"VErify watermark/ReCertify watermark:"), std::wstring::npos)
        << "the prompt shows ReCertify for the keyword RCertify";
    EXPECT_FALSE(IsErased(id));
  }
}

TEST_F(WatermarkCommandTest, ReCertifyCertifiesAChangedDynamicWatermarkAndVerifyDoesNot) {
  const AcDbObjectId id = Certify();
  GetCertifyServices().runQuickCheck = [](watermarkDataContainer& record, double) {
    record.checked = 41;
    return true;
  };
  ChangeDrawing();
  Drive({"prompt \"V\""}, [] { WatermarkCommand(); });
  EXPECT_EQ(StateOf(id), 2);
  Drive({"prompt \"rc\""}, [] { WatermarkCommand(); });
  EXPECT_EQ(StateOf(id), 0);
  EXPECT_EQ(RecordOf(id).checked, 41);
}

TEST_F(WatermarkCommandTest, RemoveAsksAndRemovesOnlyOnYes) {
  const AcDbObjectId id = Certify();
  const std::string pick = "pick " + HandleOf(id);
  Drive({"prompt \"Remove\"", pick, "msgbox no \"Stamped by User:ana\""}, [] { WatermarkCommand(); });
  EXPECT_FALSE(IsErased(id));
  std::vector<std::wstring> seen;
  Drive({"prompt \"Remove\"", pick, "msgbox yes \"Watermark removal can not be undone.\""}, [] { WatermarkCommand(); },
        &seen);
  EXPECT_TRUE(IsErased(id));
  EXPECT_EQ(GetWatermarkStatusText(), CString(L"[r]Not found"));
  // A pick of something else asks nothing.
  Drive({"prompt \"Remove\"", "pick cancel"}, [] { WatermarkCommand(); });
}

TEST_F(WatermarkCommandTest, StatusForLispGoesIntoUsers1) {
  Certify();
  ChangeDrawing();
  Drive({}, [] { doVerifyWatermark(false, false); });
  CmdSubConformWmInfo();
  resbuf value{};
  ASSERT_EQ(acedGetVar(L"USERS1", &value), RTNORM);
  EXPECT_EQ(std::wstring(value.resval.rstring), L"[r]File modified");
  delete[] value.resval.rstring;
}

TEST_F(WatermarkCommandTest, LockingTwiceUnlocksWithTwoHistoryNodesNewestFirst) {
  watermarkDataContainer record;
  EXPECT_EQ(GetLockStatusText(record), CString()) << "no lock history";
  ToggleWatermarkLock(record);
  EXPECT_EQ(record.watermarklocked, 1);
  EXPECT_TRUE(GetLockStatusText(record).Left(13) == L"Locked by:ana");
  ToggleWatermarkLock(record);
  EXPECT_EQ(record.watermarklocked, 0);
  const std::vector<std::wstring> nodes = GetTaggedValues(record.dynlockhistory.str(), L"lockhistorynode");
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(GetTaggedValue(nodes[0], L"lhaction"), L"unlock");
  EXPECT_EQ(GetTaggedValue(nodes[1], L"lhaction"), L"lock");
  const std::int64_t stamp = std::stoll(GetTaggedValue(nodes[0], L"lhtimestamp"));
  CString when;
  FormatAscTime(when, &stamp);
  CString expected = CString(L"Unlocked by:ana on ") + when;
  if (!GetComputerNameText().IsEmpty()) expected += L", on " + GetComputerNameText();
  EXPECT_EQ(GetLockStatusText(record), expected);
  EXPECT_NE(record.certificationbook.Find(L"<dynlockhistory>"), -1) << "the book carries the lock";

  // A negative lock value counts as unlocked.
  record.watermarklocked = -1;
  ToggleWatermarkLock(record);
  EXPECT_EQ(record.watermarklocked, 1);
}

TEST(WatermarkRecordSize, FixedValuesAndTwoBytesPerTextCharacter) {
  watermarkDataContainer record;
  EXPECT_EQ(EstimateRecordSize(record), 104);
  record.datatable = L"Roads";
  record.currentXrefInfo = L"x";
  record.certificationbook = L"not counted";
  record.dynlockhistory = L"not counted";
  record.dcscansettings = L"not counted";
  EXPECT_EQ(EstimateRecordSize(record), 104 + 12);
}

// The watermark window, opened as the VIew keyword opens it.
class WatermarkWindow : public CertifiedDrawing {
 protected:
  void TearDown() override {
    if (window_ != nullptr) window_->DestroyWindow();
    CertifiedDrawing::TearDown();
  }
  void Open(AcDbObjectId id) {
    Drive({"prompt \"VI\"", "pick " + HandleOf(id)}, [] { WatermarkCommand(); });
    window_ = OpenWatermarkWindow();
    ASSERT_NE(window_, nullptr);
  }
  std::wstring Text(int id) const { return window_->GetDlgItem(id)->windowText(); }
  bool Enabled(int id) const { return window_->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

  CAcadWatermarkInfo* window_ = nullptr;
};

TEST_F(WatermarkWindow, ShowsTheWatermarkAndStepsThroughTheSpace) {
  const AcDbObjectId first = Certify(AcGePoint3d(60, 5, 0));
  Open(first);
  EXPECT_EQ(Text(CAcadWatermarkInfo::kTypeValue), L"Certification Stamp");
  EXPECT_EQ(Text(CAcadWatermarkInfo::kUserValue), L"ana");
  EXPECT_EQ(Text(CAcadWatermarkInfo::kCheckedValue), L"40");
  EXPECT_EQ(Text(CAcadWatermarkInfo::kStatusValue), L"Ok");
  EXPECT_EQ(Text(CAcadWatermarkInfo::kLockValue), L"Not Locked");
  EXPECT_FALSE(Enabled(CAcadWatermarkInfo::kPrevious));
  EXPECT_FALSE(Enabled(CAcadWatermarkInfo::kNext)) << "one watermark: no stepping";
  EXPECT_TRUE(Enabled(CAcadWatermarkInfo::kChangeLevel));
  EXPECT_TRUE(Enabled(CAcadWatermarkInfo::kLock));
  EXPECT_EQ(window_->GetDlgItem(CAcadWatermarkInfo::kHiddenList)->IsWindowVisible(), FALSE);
  const std::wstring description = Text(CAcadWatermarkInfo::kDescription);
  EXPECT_EQ(description.find(L"This is version 2 watermark.\r\nThis watermark was created by Normwright v8.30.07."), 0u);
  EXPECT_NE(description.find(L"following dictionaries.\r\nRoads v1.2.\r\n"), std::wstring::npos);
  window_->DestroyWindow();
  window_ = nullptr;

  // A pick that finds nothing opens the space's first watermark.
  const AcDbObjectId second = Certify(AcGePoint3d(200, 5, 0));
  Drive({}, [] {
    // A miss, then Enter: the selection ends with nothing picked.
    nw::ed::commandProcessor().input().push(L"400,400  ");
    ViewWatermarkInfo();
  });
  window_ = OpenWatermarkWindow();
  ASSERT_NE(window_, nullptr);
  EXPECT_EQ(window_->position, 0);
  EXPECT_EQ(window_->shownWatermark, first);
  EXPECT_TRUE(Enabled(CAcadWatermarkInfo::kNext));
  Drive({"window 221", "click 4622"}, [] {});
  EXPECT_EQ(window_->shownWatermark, second);
  EXPECT_TRUE(Enabled(CAcadWatermarkInfo::kPrevious));
  EXPECT_FALSE(Enabled(CAcadWatermarkInfo::kNext));
}

TEST_F(WatermarkWindow, AVersion1WatermarkDescribesItselfAndCannotBeLocked) {
  Open(Certify(AcGePoint3d(60, 5, 0), 1));
  EXPECT_FALSE(Enabled(CAcadWatermarkInfo::kLock));
  EXPECT_EQ(Text(CAcadWatermarkInfo::kDescription).find(L"This is version 1 watermark.\r\n"
                                                        L"This watermark certifies graphical elements only.\r\n"),
            0u);
}

TEST_F(WatermarkWindow, VerifyStatusResetsAnUnchangedModifiedWatermarkToOk) {
  const AcDbObjectId id = Certify();
  Edit(id, [](KnDbWatermark& w) { w.setState(2, false); });
  Open(id);
  EXPECT_EQ(Text(CAcadWatermarkInfo::kStatusValue), L"File modified");
  Drive({"window 221", "click 5311", "msgbox ok \"File is unmodified since last certification on\""}, [] {});
  EXPECT_EQ(StateOf(id), 0);
  EXPECT_EQ(Text(CAcadWatermarkInfo::kStatusValue), L"Ok");

  ChangeDrawing();
  Drive({"window 221", "click 5311", "msgbox ok \"File is modified since last certification on\""}, [] {});
  EXPECT_EQ(StateOf(id), 2);
  EXPECT_NE(RecordOf(id).filechecksum, RecordOf(id).checksum) << "the found checksum is kept";
}

TEST_F(WatermarkWindow, LockNeedsAnOkStateAndTogglesTheRowAndButton) {
  const AcDbObjectId id = Certify();
  Edit(id, [](KnDbWatermark& w) { w.setState(2, false); });
  Open(id);
  Drive({"window 221", "click 5312",
         "msgbox ok \"You can lock watermark only if it's status is 'ok'.\\r\\nCurrent watermark status is "
         "'File modified'.\""},
        [] {});
  EXPECT_EQ(RecordOf(id).watermarklocked, 0);

  Edit(id, [](KnDbWatermark& w) { w.setState(0, false); });
  Drive({"window 221", "click 5312", "msgbox no \"Are you sure that you want to lock watermark ?\""}, [] {});
  EXPECT_EQ(RecordOf(id).watermarklocked, 0);
  Drive({"window 221", "click 5312", "msgbox yes \"After locking\""}, [] {});
  EXPECT_EQ(RecordOf(id).watermarklocked, 1);
  EXPECT_EQ(Text(CAcadWatermarkInfo::kLock), L"Unlock");
  EXPECT_EQ(Text(CAcadWatermarkInfo::kLockValue), L"Locked");
  Drive({"window 221", "click 5309", "msgbox ok \"Locked by:ana\""}, [] {});

  nw::plugin::SetPrivileges(0);
  Drive({"window 221", "click 5312", "msgbox ok \"required 'Certify' privilege\""}, [] {});
  nw::plugin::SetPrivileges(nw::plugin::kPrivCertify);
  Drive({"window 221", "click 5312", "msgbox yes \"change watermark status to unlock\""}, [] {});
  EXPECT_EQ(RecordOf(id).watermarklocked, 0);
}

TEST_F(WatermarkWindow, ChangeCertifyLevelTakesOnlyAPercentAndNotWhileLocked) {
  const AcDbObjectId id = Certify();
  Edit(id, [](KnDbWatermark& w) { SetCertificationLevel(w.record(), 0.8125); });
  Open(id);
  // The edit opens on the current level, so Ok at once keeps it (to the shown two decimals).
  Drive({"window 221", "click 5325", "window 5321", "click 1"}, [] {});
  EXPECT_DOUBLE_EQ(RecordOf(id).certlevel, 0.8125);
  Drive({"window 221", "click 5325", "window 5321", "set 5324 \"  \"", "click 1", "set 5324 \"12abc\"", "click 1",
         "msgbox ok \"Invalid input!\"", "set 5324 \"100.5\"", "click 1",
         "msgbox ok \"Input value must be in range 0-100%!\"", "set 5324 \"nan\"", "click 1",
         "msgbox ok \"Invalid input!\"", "click 2"},
        [] {});
  EXPECT_DOUBLE_EQ(RecordOf(id).certlevel, 0.8125) << "Cancel changes nothing";
  Drive({"window 221", "click 5325", "window 5321", "set 5324 \" 75.5 \"", "click 1"}, [] {});
  EXPECT_DOUBLE_EQ(RecordOf(id).certlevel, 0.755);

  nw::plugin::SetPrivileges(0);
  Drive({"window 221", "click 5325", "msgbox ok \"required 'Certify' privilege\""}, [] {});
  nw::plugin::SetPrivileges(nw::plugin::kPrivCertify);
  Drive({"window 221", "click 5312", "msgbox yes \"After locking\""}, [] {});
  EXPECT_FALSE(Enabled(CAcadWatermarkInfo::kChangeLevel)) << "a locked watermark keeps its threshold";
}

CertHistoryRecord Entry(const wchar_t* time, int checked, int errors, bool modified) {
  CertHistoryRecord entry;
  entry.timestamp = time;
  entry.username = L"ana";
  entry.computername = L"ws1";
  entry.checked = checked;
  entry.errors = errors;
  entry.conformancelevel = 1.0 - static_cast<double>(errors) / checked;
  entry.certlevel = 0.9;
  entry.checksum = {1, 2, 3, 4, 5};
  entry.filechecksum = modified ? ChecksumWords{1, 2, 9, 4, 5} : entry.checksum;
  entry.status = modified ? 2 : 0;
  return entry;
}

class HistoryDialog : public CertifiedDrawing {
 protected:
  void TearDown() override {
    if (dialog_.GetSafeHwnd() != nullptr) dialog_.DestroyWindow();
    CertifiedDrawing::TearDown();
  }
  CListCtrl& List(int id) { return *static_cast<CListCtrl*>(dialog_.GetDlgItem(id)); }

  CAcadWatermarkHistoryDlg dialog_;
};

TEST_F(HistoryDialog, ListsEveryEntryAndMarksTheModifiedOnes) {
  ASSERT_EQ(nw::cad::registerHostProduct(nwtest::binDir().wstring()), ERROR_SUCCESS);
  dialog_.entries = {Entry(L"1700000300", 50, 5, false), Entry(L"1700000200", 50, 5, true),
                     Entry(L"1700000100", 40, 0, false)};
  dialog_.record.checksum = {1, 2, 3, 4, 5};
  ASSERT_TRUE(dialog_.CreateModeless(nullptr));
  CListCtrl& basic = List(CAcadWatermarkHistoryDlg::kBasicList);
  CListCtrl& checksums = List(CAcadWatermarkHistoryDlg::kChecksumList);
  ASSERT_EQ(basic.GetItemCount(), 3);
  ASSERT_EQ(checksums.GetItemCount(), 3);
  CString when;
  const std::int64_t stamp = 1700000200;
  FormatAscTime(when, &stamp);
  EXPECT_EQ(basic.GetItemText(1, 0), when.str());
  EXPECT_EQ(basic.GetItemText(1, 5), L"50");
  EXPECT_EQ(basic.GetItemText(1, 7), L"90.00%");
  EXPECT_EQ(basic.GetItemText(1, 8), L"90.00%");
  EXPECT_EQ(basic.GetItemText(1, 9), L"file modified");
  EXPECT_EQ(basic.GetItemText(0, 9), L"ok");
  EXPECT_EQ(basic.GetItemText(0, 10), L"no");
  EXPECT_EQ(checksums.GetItemText(1, 5), L"9");
  EXPECT_EQ(checksums.GetItemText(1, 8), L"file modified");
  for (CListCtrl* list : {&basic, &checksums}) {
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 1;
    ASSERT_TRUE(list->GetItem(&item));
    EXPECT_EQ(item.iImage, 1);
    item.iItem = 0;
    ASSERT_TRUE(list->GetItem(&item));
    EXPECT_NE(item.iImage, 1);
    // The modified entry's mark is the installed not-conforming icon, not a blank picture.
    CImageList expected;
    expected.Create(16, 16, ILC_COLOR8 | ILC_MASK, 1, 1);
    ASSERT_EQ(AddInstalledIcon(&expected, 209), 0);
    std::vector<std::optional<COLORREF>> pixels;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) pixels.push_back(expected.pixelAt(0, x, y));
    EXPECT_TRUE(std::ranges::any_of(pixels, [](const auto& pixel) { return pixel.has_value(); }));
    EXPECT_EQ(list->rowPicture(1).pixels, pixels);
    // Both lists in the smaller "Sans Serif" face.
    LOGFONTW font{};
    ASSERT_NE(list->GetFont(), nullptr);
    list->GetFont()->GetLogFont(&font);
    EXPECT_EQ(font.lfHeight, -10);
    EXPECT_STREQ(font.lfFaceName, L"Sans Serif");
  }
  EXPECT_EQ(dialog_.GetDlgItem(CAcadWatermarkHistoryDlg::kChecksumValue)->windowText(), L"1, 2, 3, 4, 5");
  EXPECT_TRUE(basic.IsWindowVisible());
  EXPECT_FALSE(checksums.IsWindowVisible());
  Drive({"window 5315", "select 5318 1"}, [] {});
  EXPECT_FALSE(basic.IsWindowVisible());
  EXPECT_TRUE(checksums.IsWindowVisible());
}

TEST_F(HistoryDialog, GraphsLeaveOutModifiedEntriesAndNeedTwoPoints) {
  dialog_.entries = {Entry(L"1700000300", 50, 5, false), Entry(L"1700000200", 50, 5, true)};
  ASSERT_TRUE(dialog_.CreateModeless(nullptr));
  Drive({"window 5315", "click 5319",
         "msgbox ok \"There are 1 points that are excluded from graph because\\r\\nwatermark status was not 'ok' "
         "at the time of verification.\\r\\nThere are not enough(at least 2) records\""},
        [] {});
  dialog_.entries = {Entry(L"1700000300", 50, 5, false)};
  Drive({"window 5315", "click 5320", "msgbox ok \"There are 0 points that are excluded\""}, [] {});
  dialog_.entries = {Entry(L"1700000300", 50, 5, false), Entry(L"1700000200", 60, 5, true),
                     Entry(L"1700000100", 40, 0, false)};
  Drive({"window 5315", "click 5319", "msgbox ok \"There are 1 points\"", "window 5329", "click IDCANCEL"}, [] {});
}

TEST(WatermarkHistoryGraph, PointsOldestFirstAndTheRangeOfEachMode) {
  for (int mode : {1, 2}) {
    CWatermarkHistoryGraphDlg graph(nullptr);
    CertificationHistoryPoint point;
    point.checkedCount = 40;
    graph.points = {point, point};
    graph.points[1].checkedCount = 75;
    graph.displayMode = mode;
    ASSERT_TRUE(graph.CreateModeless(nullptr));
    ASSERT_NE(graph.Chart(), nullptr);
    EXPECT_EQ(graph.Chart()->GetDlgCtrlID(), CWatermarkHistoryGraphDlg::kChartId);
    EXPECT_FLOAT_EQ(graph.Chart()->yMax, mode == 1 ? 75.0f : 100.0f);
    EXPECT_EQ(graph.Chart()->firstSeriesColor, 0x0000FFu);
    EXPECT_EQ(graph.Chart()->points.size(), 2u);
    graph.DestroyWindow();
  }
}

TEST(WatermarkHistoryDetails, LabelsRightAlignedInThirtyColumns) {
  CertHistoryRecord entry = Entry(L"1700000200", 50, 5, true);
  entry.excludecriteria = L"<ChecksumExcludeLayer>TMP*</ChecksumExcludeLayer>\r\n";
  const std::wstring text = CAcadWatermarkHistoryDlg::EntryDetails(entry).str();
  EXPECT_NE(text.find(L"                 Checked Items:50\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"              Watermark status:Modified\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"        Exclude Layer Criteria:TMP*\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(std::wstring(65, L'=') + L"\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"                      CHECKSUM:      FILE  WATERMARK\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"                Paper Checksum:         2,         2\r\n"), std::wstring::npos);
  EXPECT_NE(text.find(L"General Settings Checksum:         9,         3\r\n"), std::wstring::npos);
}

}  // namespace
