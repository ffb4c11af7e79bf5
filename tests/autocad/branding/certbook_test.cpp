// The certification record, its book and the certification block texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "autocad/branding/certblocktexts.h"
#include "autocad/branding/certbook.h"
#include "autocad/common/taggedtext.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/watermarkdata.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

// Both texts are derived from the key: Entry(L"A", L"2F") holds the original "original A", the
// placeholder "{A}" and the replacement "new". The braces initialise by position, so the member
// order of ReplaceTextEntry matters here.
ReplaceTextEntry Entry(const wchar_t* key, const wchar_t* handle) {
  return ReplaceTextEntry{key, L"original " + CString(key), L"{" + CString(key) + L"}", L"new", handle};
}

// A record with every field the book carries set to something of its own.
watermarkDataContainer FilledRecord() {
  watermarkDataContainer record;
  record.datatable = L"Roads v1.2, Rails v3.0";
  record.checked = 120;
  record.errors = 3;
  // The name holds a complete checksum element and an entity. A book that wrote it unescaped would
  // offer the reader a second checksum, and one that unescaped twice would turn the entity into a
  // bare "<". Its words 1,2,3,4,5 differ from the record's own, so a mix-up shows.
  record.username = L"ana <checksum>1,2,3,4,5</checksum> &lt;";
  record.computername = L"WS-7";
  record.timestamp = 1700000000;
  // The last word is the largest unsigned 32-bit value; a conversion through a signed 32-bit
  // integer would not bring it back.
  record.checksum = {1, 2, 3, 4, 4294967295u};
  record.watermarkversion = 2;
  record.normwrightversion = L"8.30.07";
  record.acadversion = L"AutoCAD 2020";
  record.layout = L"Sheet 1";
  record.certlevel = 0.95;
  record.conformancelevel = 0.975;
  record.datasource = L"Standards";
  record.checksumexcludecount = 4;
  // This value and the next are tagged text themselves, so the reader has to hand back the markup
  // inside a field as it stands.
  record.checksumexcludecriteria = MakeTaggedValue(L"ChecksumExcludeLayer", L"DEFPOINTS").c_str();
  record.checksumexcludeelements = MakeTaggedValue(L"ChecksumLayersExcluded", L"DEFPOINTS").c_str();
  record.blockname = L"NWX CERT001";
  record.checksumoldstyle = {9, 8, 7, 6, 5};
  // Filled with non-zero words so that the round trip can tell a field that is skipped in reading
  // from one that is read.
  record.filechecksum = {5, 5, 5, 5, 5};
  record.watermarklocked = 1;
  record.dynlockhistory = L"<lockhistorynode><lhaction>lock</lhaction>\r\n</lockhistorynode>\r\n";
  record.dcscansettings = L"<DcScanSettings><ScanExtData>1</ScanExtData>\r\n</DcScanSettings>\r\n";
  record.checksumxrefinfo = L"<xRefNode><xRefName>base</xRefName>\r\n</xRefNode>\r\n";
  record.replaceTexts[L"A"] = Entry(L"A", L"2F");
  record.replaceTexts[L"B"] = Entry(L"B", L"30");
  return record;
}

class CertificationBook : public ::testing::Test {
 protected:
  // The settings are process-wide. The list set here is what the round trip expects to read back
  // as certpoints, since FilledRecord leaves that field alone.
  void SetUp() override { nw::plugin::Plugin().settings.certificationLevelsText = L"80,90,100"; }
  void TearDown() override { nw::plugin::Plugin().settings = nw::plugin::PluginSettings{}; }
};

TEST(CertificationRecord, DefaultsAndCopyRules) {
  const watermarkDataContainer fresh;
  EXPECT_EQ(fresh.watermarkversion, kSubEntitiesChecksumVersion);
  EXPECT_EQ(fresh.certlevel, 1.0);
  EXPECT_EQ(fresh.conformancelevel, 1.0);
  EXPECT_EQ(fresh.checksum, ChecksumWords{});
  EXPECT_EQ(fresh.filechecksum, ChecksumWords{});

  watermarkDataContainer counted = FilledRecord();
  // The counters of the running scan are not part of what a copy takes over: 10 and 2 become 0 in
  // the copy, while the user name goes along.
  counted.entitiesChecked = 10, counted.commandsFailed = 2;
  const watermarkDataContainer copy(counted);
  EXPECT_EQ(copy.entitiesChecked, 0);
  EXPECT_EQ(copy.commandsFailed, 0);
  EXPECT_EQ(copy.username, counted.username);

  watermarkDataContainer target;
  target.settingsChecked = 7;
  target.replaceTexts[L"Z"] = Entry(L"Z", L"1");
  // The source has 10 entities checked and the target none, so the 0 expected below shows that
  // assignment does not bring the source's counters in either.
  target = counted;
  EXPECT_EQ(target.settingsChecked, 7) << "assignment keeps the target's counters";
  EXPECT_EQ(target.entitiesChecked, 0);
  EXPECT_EQ(target.replaceTexts.size(), 2u) << "the replacements are replaced whole";
  EXPECT_EQ(target.replaceTexts.count(L"Z"), 0u);

  // B has no object handle, which means its placeholder was found in no entity. SetReplaceTexts
  // drops such entries, and it replaces the two entries the target had, so A alone remains.
  ReplaceTextMap texts{{L"A", Entry(L"A", L"2F")}, {L"B", Entry(L"B", L"")}};
  target.SetReplaceTexts(texts);
  ASSERT_EQ(target.replaceTexts.size(), 1u);
  EXPECT_EQ(target.replaceTexts.begin()->second.objectHandle, L"2F");
}

TEST_F(CertificationBook, ReadingABookGivesBackEveryFieldItWrites) {
  watermarkDataContainer written = FilledRecord();
  // Building and parsing both run inside this capture. The plain record further down is built
  // without parsing and prints the line numbered 1, so that one belongs to the build.
  testing::internal::CaptureStdout();
  const CString book = BuildCertificationBook(written, false);
  watermarkDataContainer read;
  // The reader takes its input from the certificationbook field of the record it fills, so the
  // text has to be placed there first.
  read.certificationbook = book;
  ParseCertificationBook(read);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Number of replacement strings 1: 2\n"), std::string::npos);
  EXPECT_NE(printed.find("Number of replacement strings 2: 2\n"), std::string::npos);

  // The build returns the text and also stores it in the record passed in, which is why that
  // record cannot be const.
  EXPECT_EQ(written.certificationbook, book);
  EXPECT_EQ(read.username, written.username) << "markup in a name is neither lost nor read as a field";
  EXPECT_EQ(read.checksum, written.checksum);
  // Every member listed must have the same type, because the loop deduces one pointer-to-member
  // type from the whole list. Fields of other types are compared one by one below.
  for (auto field : {&watermarkDataContainer::datatable, &watermarkDataContainer::computername,
                     &watermarkDataContainer::normwrightversion, &watermarkDataContainer::acadversion,
                     &watermarkDataContainer::layout, &watermarkDataContainer::datasource,
                     &watermarkDataContainer::checksumexcludecriteria, &watermarkDataContainer::checksumexcludeelements,
                     &watermarkDataContainer::blockname, &watermarkDataContainer::dynlockhistory,
                     &watermarkDataContainer::dcscansettings, &watermarkDataContainer::checksumxrefinfo})
    EXPECT_EQ(read.*field, written.*field);
  EXPECT_EQ(read.certpoints, L"80,90,100") << "the configured points are written, not the record's";
  EXPECT_EQ(read.timestamp, written.timestamp);
  EXPECT_EQ(read.checked, 120);
  EXPECT_EQ(read.errors, 3);
  // Levels are written with six decimals, as the plain record's "1.000000" shows, so 0.95 and
  // 0.975 come back exactly.
  EXPECT_DOUBLE_EQ(read.certlevel, 0.95);
  EXPECT_DOUBLE_EQ(read.conformancelevel, 0.975);
  EXPECT_EQ(read.checksumoldstyle, written.checksumoldstyle);
  EXPECT_EQ(read.filechecksum, ChecksumWords{}) << "filechecksum is recomputed, never read";
  EXPECT_EQ(read.checksumexcludecount, 4);
  EXPECT_EQ(read.watermarklocked, 1);
  ASSERT_EQ(read.replaceTexts.size(), 2u);
  const ReplaceTextEntry& a = read.replaceTexts.at(L"A");
  EXPECT_EQ(a.originalText, L"original A");
  EXPECT_EQ(a.toBeReplaced, L"{A}");
  EXPECT_EQ(a.objectHandle, L"2F");
  EXPECT_EQ(a.replacement, L"") << "the replacement text is not in the book";

  // The layout of the text itself: fixed elements with CR LF, no replacement list when empty.
  watermarkDataContainer plain;
  testing::internal::CaptureStdout();
  const std::wstring text = BuildCertificationBook(plain, false).str();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Number of replacement strings 1: 0\n"), std::string::npos);
  // The version follows the opening tag without a line break, and each element after that ends
  // with CR LF. The 3 is the version a fresh record starts with.
  EXPECT_TRUE(text.starts_with(L"<certificationbook><watermarkversion>3</watermarkversion>\r\n<computername></computername>\r\n"));
  EXPECT_NE(text.find(L"<certlevel>1.000000</certlevel>\r\n<conformancelevel>1.000000</conformancelevel>\r\n"
                      L"<checksum>0,0,0,0,0</checksum>\r\n"),
            std::wstring::npos);
  EXPECT_EQ(text.find(L"replacetxtinfo"), std::wstring::npos);
  EXPECT_TRUE(text.ends_with(L"<dynamicwatermarkhistory></dynamicwatermarkhistory>\r\n</certificationbook>\r\n"));
}

TEST_F(CertificationBook, AValueThatDoesNotConvertEndsTheReadingThere) {
  watermarkDataContainer written = FilledRecord();
  testing::internal::CaptureStdout();
  BuildCertificationBook(written, false);
  std::wstring book = written.certificationbook.str();
  // Removes an element with its line end. The 5 added to the tag length covers "</", ">" and CR
  // LF: for "checked" that is 7 + 5 = 12 characters. The tag must be present, and its first
  // occurrence is the one removed.
  const auto drop = [&](const std::wstring& tag) {
    const std::size_t from = book.find(L"<" + tag + L">");
    const std::size_t to = book.find(L"</" + tag + L">") + tag.size() + 5;
    book.erase(from, to - from);
  };
  drop(L"checked");

  watermarkDataContainer read;
  // The book holds 3 and 4 for these two fields, so a -1 still there afterwards proves that the
  // reading did not reach them.
  read.errors = -1;
  read.checksumexcludecount = -1;
  read.certificationbook = book.c_str();
  ParseCertificationBook(read);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Exception in parsing watermark xml string.\n"), std::string::npos);
  // The data source and the time stamp stand before the missing element in the book and have
  // already been stored when the conversion fails; what was read up to there is not rolled back.
  EXPECT_EQ(read.datasource, written.datasource);
  EXPECT_EQ(read.timestamp, written.timestamp);
  EXPECT_EQ(read.errors, -1) << "fields after the failing one keep their values";
  EXPECT_EQ(read.checksumexcludecount, -1);
  EXPECT_EQ(read.checksum, ChecksumWords{});

  // Checksums without five parts: checksum keeps the filed words, checksumoldstyle becomes 0.
  std::wstring parts = written.certificationbook.str();
  // Swaps the text between the tags and leaves the tags alone; the 2 added to the tag length
  // covers "<" and ">". Searching for the closed tag keeps "checksum" from matching
  // "checksumoldstyle", and the escaped user name keeps its own checksum markup from being found
  // first.
  const auto replaceValue = [&](const std::wstring& tag, const std::wstring& value) {
    const std::size_t from = parts.find(L"<" + tag + L">") + tag.size() + 2;
    parts.replace(from, parts.find(L"</" + tag + L">") - from, value);
  };
  replaceValue(L"checksum", L"1,2,3,4");
  replaceValue(L"checksumoldstyle", L"");
  watermarkDataContainer filed;
  // Non-zero words in both fields make the two outcomes distinguishable: keeping the words leaves
  // sevens, while resetting turns the ones into zeros.
  filed.checksum = {7, 7, 7, 7, 7};
  filed.checksumoldstyle = {1, 1, 1, 1, 1};
  filed.certificationbook = parts.c_str();
  testing::internal::CaptureStdout();
  ParseCertificationBook(filed);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(filed.checksum, (ChecksumWords{7, 7, 7, 7, 7}));
  EXPECT_EQ(filed.checksumoldstyle, ChecksumWords{});
  EXPECT_EQ(filed.checksumexcludecount, 4) << "the reading goes on after them";
}

TEST_F(CertificationBook, HistoryEntriesArePrependedOnlyWhenStamping) {
  watermarkDataContainer record;
  // One error in one check would give 0 by the plain formula, which makes this the case that shows
  // the exception for 1 or fewer checks.
  record.checked = 1;
  record.errors = 1;
  record.checksum = {1, 1, 1, 1, 1};
  // The last word alone differs from the certified checksum; that is enough for status 2 in the
  // history entry.
  record.filechecksum = {1, 1, 1, 1, 2};
  testing::internal::CaptureStdout();
  BuildCertificationBook(record, false);
  EXPECT_TRUE(record.dynamicwatermarkhistory.IsEmpty());
  BuildCertificationBook(record, true);
  // With the one error kept, ten checks give 1 - 1/10 = 0.9 for the second stamped entry.
  record.checked = 10;
  BuildCertificationBook(record, true);
  testing::internal::GetCapturedStdout();
  // The test never sets this field, so the value comes from the build, which stamps the record as
  // well as the text.
  EXPECT_EQ(record.normwrightversion, L"8.30.07");

  // Entries come back in text order, and since each new one is put in front, index 0 is the latest
  // certification.
  const std::vector<std::wstring> history = GetTaggedValues(record.dynamicwatermarkhistory.str(), L"certhistoryelement");
  ASSERT_EQ(history.size(), 2u);
  const CertHistoryRecord newest = ParseHistoryElement(history[0].c_str());
  const CertHistoryRecord oldest = ParseHistoryElement(history[1].c_str());
  EXPECT_EQ(newest.checked, 10);
  EXPECT_DOUBLE_EQ(newest.conformancelevel, 0.9);
  EXPECT_EQ(oldest.checked, 1);
  EXPECT_DOUBLE_EQ(oldest.conformancelevel, 1.0) << "checked 1 or less counts as full conformance";
  EXPECT_EQ(oldest.status, 2) << "the file checksum differs from the certified one";
  EXPECT_EQ(oldest.normwrightversion, L"8.30.07");

  CertHistoryRecord extra;
  extra.checked = 4;
  extra.dictionaries = L"Roads";
  testing::internal::CaptureStdout();
  // An entry added directly goes to the front as well, so the list grows from two to three and
  // "Roads" is found at index 0.
  AppendHistoryEntry(record, extra);
  // Changing the level also renews the stored book text, so record and book stay in step; 0.5
  // appears there with six decimals.
  SetCertificationLevel(record, 0.5);
  testing::internal::GetCapturedStdout();
  const std::vector<std::wstring> after = GetTaggedValues(record.dynamicwatermarkhistory.str(), L"certhistoryelement");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(ParseHistoryElement(after[0].c_str()).dictionaries, L"Roads");
  EXPECT_NE(record.certificationbook.Find(L"<certlevel>0.500000</certlevel>"), -1);
}

class CertificationBlockTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    nw::plugin::PluginSettings& settings = nw::plugin::Plugin().settings;
    settings.serverDir = (dir_ / "server").wstring();
    settings.clientDir = (dir_ / "client").wstring();
    std::filesystem::create_directories(dir_ / "server/config");
    // The section maps the login name to the name shown in the block, which is how "ana" becomes
    // "Ana Silva" in the replacements.
    nwtest::writeText(dir_ / "server/config/AutoCAD.cfg", "[Normwright]\nana=Ana Silva\n");
    settings.replaceTextUserNameString = L"%USER%";
    settings.replaceTextCertPercentString = L"%PCT%";
    settings.replaceTextDictVersionString = L"%DICT%";
    settings.watermarkLockedString = L"LOCKED";
    acdbHostApplicationServices()->setWorkingDatabase(&drawing_);
  }
  void TearDown() override {
    // The working database points at a member of this fixture, so it has to be cleared before that
    // member is destroyed.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    nw::plugin::Plugin().settings = nw::plugin::PluginSettings{};
  }

  // The entity is closed before the text is returned; left open for reading, it would block the
  // later replacement from opening it for writing. An entity that has no text gives "?", which no
  // expectation here matches.
  CString TextOf(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    const CString text = GetTextString(entity).value_or(L"?");
    entity->close();
    return text;
  }

  nwtest::TempDir dir_;
  AcDbDatabase drawing_{true, true};
};

TEST_F(CertificationBlockTexts, PlaceholdersAreReplacedInTheBlockAndRewrittenFromTheOriginals) {
  watermarkDataContainer record;
  record.username = L"ana";
  // The comma between the tables becomes the MText paragraph code \P, which puts each table on a
  // line of its own.
  record.datatable = L"Roads v1, Rails v2";
  // The two levels differ so that the "50.00%" below can be traced to the conformance reached and
  // not to the certification level of 0.9.
  record.conformancelevel = 0.5;
  record.certlevel = 0.9;
  ReplaceTextMap texts = BuildReplaceTextMap(record);
  ASSERT_EQ(texts.size(), 4u) << "empty placeholder settings add no entry";
  EXPECT_EQ(texts.at(L"_NORMWRIGHT_REPLACETEXT_USERNAME_STRING").replacement, L"Ana Silva");
  EXPECT_EQ(texts.at(L"_NORMWRIGHT_REPLACETEXT_DICTVERSION_STRING").replacement, L"Roads v1\\PRails v2");
  EXPECT_EQ(texts.at(L"_NORMWRIGHT_REPLACETEXT_CERTPERCENT_STRING").replacement, L"50.00%");
  EXPECT_EQ(texts.at(L"_NORMWRIGHT_WATERMARK_LOCKED_STRING").replacement, L"");

  const AcDbObjectId blockId = drawingfixture::AddBlock(drawing_, L"NWX CERT001");
  auto* both = new AcDbMText();
  both->setContents(L"By %USER% at %PCT%");
  const AcDbObjectId bothId = drawingfixture::Append(blockId, both);
  auto* locked = new AcDbText();
  locked->setTextString(L"LOCKED");
  const AcDbObjectId lockedId = drawingfixture::Append(blockId, locked);
  // Besides changing the entities, the call fills in the handle and the original text of each
  // entry it found. The later replacement works from these, because by then the placeholders are
  // gone from the drawing.
  ASSERT_TRUE(ReplaceBlockCertificationTexts(&drawing_, L"NWX CERT001", texts));
  EXPECT_EQ(TextOf(bothId), L"By Ana Silva at 50.00%");
  const ReplaceTextEntry& user = texts.at(L"_NORMWRIGHT_REPLACETEXT_USERNAME_STRING");
  const ReplaceTextEntry& percent = texts.at(L"_NORMWRIGHT_REPLACETEXT_CERTPERCENT_STRING");
  EXPECT_EQ(user.objectHandle, percent.objectHandle) << "both entries name the one entity";
  EXPECT_EQ(user.originalText, L"By %USER% at %PCT%");
  EXPECT_EQ(percent.originalText, L"By %USER% at %PCT%");
  EXPECT_TRUE(texts.at(L"_NORMWRIGHT_REPLACETEXT_DICTVERSION_STRING").objectHandle.IsEmpty())
      << "a placeholder found nowhere records nothing";
  EXPECT_EQ(TextOf(lockedId), L"");

  // A lock change and a refresh: the lock text shows again, the user text keeps the shown name.
  record.watermarklocked = 1;
  // Refreshing renews the replacement texts from the record. The entities change with the next
  // call, which starts again from the stored originals; the lock entity is empty by now and could
  // not be searched for its placeholder.
  RefreshReplacementTexts(record, texts);
  ASSERT_TRUE(ReplaceEntityTexts(&drawing_, L"", texts, true));
  EXPECT_EQ(TextOf(lockedId), L"LOCKED");
  EXPECT_EQ(TextOf(bothId), L"By Ana Silva at 50.00%") << "every entry of an entity is replaced in its one original";
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, bothId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(entity->colorIndex(), 10) << "below the threshold";
  entity->close();
  ASSERT_TRUE(ReplaceEntityTexts(&drawing_, L"", texts, false));
  ASSERT_EQ(acdbOpenAcDbEntity(entity, bothId, AcDb::kForRead), Acad::eOk);
  // 256 is the colour index for ByLayer, so passing false takes the colour set by the previous
  // call away again.
  EXPECT_EQ(entity->colorIndex(), 256);
  entity->close();

  EXPECT_FALSE(ReplaceBlockCertificationTexts(nullptr, L"NWX CERT001", texts));
  EXPECT_FALSE(ReplaceEntityTexts(nullptr, L"", texts, false));
}

TEST_F(CertificationBlockTexts, ADatePatternThatFormatsToNothingWarnsAndGivesNoText) {
  nw::ui::ScriptedDriver driver{"msgbox ok \"Invalid format of data/time in config file parameter\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(FormatConfigDateTime(L""), L"");
  // Checked before the second pattern, so the box is known to belong to the empty one. No step is
  // left after this, and "%Y" has to give its four-digit year without a box.
  driver.finish();
  EXPECT_EQ(FormatConfigDateTime(L"%Y").GetLength(), 4);
}

}  // namespace
