// The result archive's specification header and per-layout records.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

#include "autocad/scan/layoutarchive.h"
#include "autocad/scan/reportspecarchive.h"
#include "autocad/scan/tagmarkup.h"
#include "tests/autocad/scan/archivefixture.h"

namespace {

using archivefixture::ArchiveFile;

// The four lengths sit on the edges of CArchive's length prefix for wide texts. 254 (0xFE) still
// fits the single byte; 255 needs 0xFF and a 16-bit length; 65533 is 0xFFFD, the last length the
// 16-bit form holds here; 65534 is 0xFFFE, the value used by the wide-text marker, so it moves to
// 0xFFFF and a 32-bit length. All lengths are little-endian.
TEST(ReportSpecArchive, HeaderRoundTripWithLongTexts) {
  struct Case {
    int length;
    std::string prefix;  // the length prefix after the 0xFF 0xFFFE marker
  } cases[] = {
      {254, std::string("\xFE", 1)},
      {255, std::string("\xFF\xFF\x00", 3)},
      {65533, std::string("\xFF\xFD\xFF", 3)},
      {65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
  };
  for (const Case& c : cases) {
    CReportSpec spec;
    spec.reportName = CString(L'r', c.length);
    spec.summaryFile = L"s";
    spec.database = L"D";
    spec.brandingStatus = false;
    spec.scanXrefs = true;
    // The same length is used with a non-ASCII character, so the long prefixes and two-byte
    // characters are also exercised inside a list, where a miscounted text would shift every field
    // after it.
    spec.featureTables = {CString(L'ß', c.length), L"T2"};
    spec.files = {{L"a.dwg", {}}};
    spec.scanTypes = {3, 9};
    ArchiveFile file;
    const std::string bytes = file.Store([&](CArchive& a) { WriteReportSpecArchive(a, spec); });
    // The report name is the first thing in the file, so its three marker bytes and its prefix are
    // found at offset 0.
    EXPECT_EQ(bytes.substr(0, 3 + c.prefix.size()), std::string("\xFF\xFE\xFF", 3) + c.prefix) << c.length;

    CReportSpec loaded;
    // These fields start with values other than their defaults, so that the checks below can tell
    // a field the reader leaves alone from one it resets.
    loaded.checkSysVars = true;
    loaded.sysVarList = L"kept";
    loaded.files = {{L"old", {}}};
    file.Load([&](CArchive& a) { ReadReportSpecArchive(a, loaded); });
    EXPECT_EQ(loaded.reportName, spec.reportName);
    EXPECT_EQ(loaded.summaryFile, spec.summaryFile);
    EXPECT_EQ(loaded.database, spec.database);
    EXPECT_EQ(loaded.brandingStatus, false);
    EXPECT_EQ(loaded.scanXrefs, true);
    EXPECT_EQ(loaded.featureTables, spec.featureTables);
    // Loading drops the old entry and does not bring back a.dwg either, although the spec that was
    // stored had it. Whoever loads a header must not expect the file list from it.
    EXPECT_TRUE(loaded.files.empty());
    EXPECT_EQ(loaded.scanTypes, spec.scanTypes);
    EXPECT_TRUE(loaded.checkSysVars);
    EXPECT_EQ(loaded.sysVarList, CString(L"kept"));
  }
}

// The scan types travel in an item stored after the file keys. With the item but no ScanType
// element the list is empty; with no such item at all it falls back to 0, 1, 3 and 6. In the last
// case the first item has the right shape but is a file key, so the result is 7 and not 9.
TEST(ReportSpecArchive, VersionItem) {
  struct Case {
    std::vector<CString> items;  // the file keys and the version item, as stored
    std::vector<int> scanTypes;
  } cases[] = {
      {{L"<version>7.7</version><ScanType> 1,8 </ScanType>"}, {1, 8}},
      {{L"<version>7.7</version>"}, {}},
      {{L"a.dwg"}, {0, 1, 3, 6}},
      {{}, {0, 1, 3, 6}},
      // A file key that looks like the version item is not taken for it.
      {{L"<version>x</version><ScanType>9</ScanType>", L"<version>7.7</version><ScanType>7</ScanType>"}, {7}},
  };
  for (const Case& c : cases) {
    ArchiveFile file;
    file.Store([&](CArchive& a) {
      // CArchive writes no type tags, so these values must keep the order and width the reader
      // extracts: three texts, five one-byte flags and a four-byte int before the item count. A
      // value added to the header has to be added here too.
      a << CString(L"n") << CString(L"s") << CString(L"d") << true << true << true << false << false << 0;
      // The cast keeps the count at four bytes; a size_t would have another width on a 64-bit
      // build.
      a << static_cast<int>(c.items.size());
      for (const CString& item : c.items) a << item;
    });
    CReportSpec loaded;
    file.Load([&](CArchive& a) { ReadReportSpecArchive(a, loaded); });
    EXPECT_EQ(loaded.scanTypes, c.scanTypes) << c.items.size();
  }
  ArchiveFile cut;
  // One length byte and one narrow character: the report name reads whole, then the file ends
  // where the second text should begin, which must surface as CArchiveException and not as a
  // half-filled spec.
  cut.SetBytes(std::string("\x01n", 2));
  CReportSpec spec;
  EXPECT_THROW(cut.Load([&](CArchive& a) { ReadReportSpecArchive(a, spec); }), CArchiveException);
}

// The numbers mostly differ from field to field, so two fields swapped between writer and reader
// show up. Some values are set precisely because they do not come back: the multileader fault
// count, the symbology index and the watermark's layout.
LayoutResult SampleLayout() {
  LayoutResult layout;
  layout.name = L"Layout <1>";
  layout.isModelSpace = true;
  layout.time = 1700000000;
  layout.faultyLayerCount = 2, layout.faultyLinetypeCount = kUnreadableTable, layout.faultyTextStyleCount = 3;
  // The 9 disagrees on purpose with the single name in faultyMleaderStyles; after loading, the
  // count is 1.
  layout.faultyDimStyleCount = 4, layout.faultyMleaderStyleCount = 9;
  layout.layerCount = 5, layout.linetypeCount = 6, layout.textStyleCount = 7, layout.dimStyleCount = 8;
  layout.mleaderStyleCount = 1;
  // Each name holds a character that also separates list items, so it survives only if the writer
  // escapes it and the reader splits before unescaping.
  layout.faultyLayers = {L"Walls, north", L"Doors;x"};
  layout.faultyMleaderStyles = {L"M1"};
  layout.viewportCount = 2, layout.entityCount = 10, layout.conformingCount = 7;
  ElementError error;
  error.SetHandle(L"1A"), error.layer = L"0", error.elementClass = L"1", error.description = L"Acad Type:AcDbLine;a,b";
  error.SetPoint(L"1.000", L"2.000"), error.symbologyIndex = 4;
  layout.elementErrors = {error};
  layout.viewportElementErrors = {error, error};
  WatermarkRecord watermark;
  watermark.state = 2;
  watermark.data.datatable = L"T v1.0", watermark.data.computername = L"pc", watermark.data.username = L"jane";
  // A negative timestamp shows that the sign is kept, and the all-ones checksum word below that
  // all 32 bits are.
  watermark.data.errors = 1, watermark.data.checked = 9, watermark.data.timestamp = -5;
  watermark.data.checksum = {1, 0xFFFFFFFFu, 3, 4, 5};
  watermark.data.layout = L"not stored";
  layout.watermarks = {watermark};
  layout.unsupportedClasses = {{L"AcDbProxyEntity", 3}};
  return layout;
}

// The texts of the markup, character for character: each character to escape at the start, in
// the middle and at the end of a value, list separators escaped only inside joined lists.
TEST(TagMarkup, EscapedValuesElementsAndWrappers) {
  // In the last row the separators become numeric entities, but the semicolon that ends an entity
  // stays as it is: the value's own "&amp;" turns into "&amp;amp" followed by "&#59;". Escaping
  // the finished text once more for separators would break this.
  struct Case {
    const wchar_t* value;
    const wchar_t* leaf;  // EscapeTagValue
    const wchar_t* item;  // an item of JoinEscaped
  } cases[] = {
      {L"", L"", L""},
      {L"plain name", L"plain name", L"plain name"},
      {L"&a<b>c", L"&amp;a&lt;b&gt;c", L"&amp;a&lt;b&gt;c"},
      {L"a,b;c,", L"a,b;c,", L"a&#44;b&#59;c&#44;"},
      {L";&amp;>", L";&amp;amp;&gt;", L"&#59;&amp;amp&#59;&gt;"},
  };
  std::vector<CString> items;
  CString joined;
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeTagValue(c.value), CString(c.leaf)) << c.value;
    EXPECT_EQ(UnescapeTagValue(c.leaf), CString(c.value)) << c.value;
    EXPECT_EQ(TaggedLeaf(L"Name", c.value), CString(L"<Name>") + c.leaf + L"</Name>\r\n") << c.value;
    CString appended = L"kept";
    AppendTaggedLeaf(appended, L"N", c.value);
    EXPECT_EQ(appended, CString(L"kept<N>") + c.leaf + L"</N>\r\n") << c.value;
    // The test is on the number of items, not on the joined text, because the first item is empty.
    // Checking the text would lose the leading separator and with it the empty item.
    if (!items.empty()) joined += L";";
    joined += c.item;
    items.emplace_back(c.value);
  }
  EXPECT_EQ(JoinEscaped(items, L";"), joined);
  // A semicolon in the joined text either ends an entity or parts two items. The split has to tell
  // them apart, or "&amp;a" would be cut in two.
  EXPECT_EQ(SplitUnescaped(joined, L';'), items);
  // The content of an element is taken as finished markup, so its "&" stays unescaped, unlike in a
  // leaf. Wrapped likewise leaves its content alone, derives the closing tag from the opening one
  // and adds no line end.
  EXPECT_EQ(TaggedElement(L"List", L"<a>&</a>"), CString(L"<List><a>&</a></List>\r\n"));
  EXPECT_EQ(Wrapped(L"<Counters>", L"x=1;"), CString(L"<Counters>x=1;</Counters>"));
}

TEST(LayoutArchive, RecordRoundTrip) {
  const LayoutResult layout = SampleLayout();
  ArchiveFile file;
  file.Store([&](CArchive& a) { WriteLayoutResult(a, layout); });
  LayoutResult loaded;
  file.Load([&](CArchive& a) { ReadLayoutResult(a, loaded); });
  EXPECT_EQ(loaded.name, layout.name);
  EXPECT_TRUE(loaded.isModelSpace);
  EXPECT_EQ(loaded.time, layout.time);
  EXPECT_EQ(loaded.faultyLinetypeCount, kUnreadableTable);
  EXPECT_EQ(loaded.faultyDimStyleCount, 4);
  EXPECT_EQ(loaded.faultyMleaderStyleCount, 1);  // the length of its list
  EXPECT_EQ(loaded.faultyLayers, layout.faultyLayers);  // names with "," or ";" stay whole
  EXPECT_EQ(loaded.faultyMleaderStyles, layout.faultyMleaderStyles);
  EXPECT_TRUE(loaded.faultyTextStyles.empty());
  EXPECT_EQ(loaded.layerCount, 5);
  EXPECT_EQ(loaded.linetypeCount, 6);
  EXPECT_EQ(loaded.mleaderStyleCount, 1);
  EXPECT_EQ(loaded.conformingCount, 7);
  ASSERT_EQ(loaded.elementErrors.size(), 1u);
  EXPECT_EQ(loaded.elementErrors[0].description.get(), layout.elementErrors[0].description.get());
  EXPECT_EQ(loaded.elementErrors[0].Y(), CString(L"2.000"));
  // The index was 4 when stored; it is not carried by the record and reads back as 0.
  EXPECT_EQ(loaded.elementErrors[0].symbologyIndex, 0);
  EXPECT_EQ(loaded.viewportElementErrors.size(), 2u);
  ASSERT_EQ(loaded.watermarks.size(), 1u);
  EXPECT_EQ(loaded.watermarks[0].state, 2);
  EXPECT_EQ(loaded.watermarks[0].data.username, CString(L"jane"));
  EXPECT_EQ(loaded.watermarks[0].data.timestamp, -5);
  EXPECT_EQ(loaded.watermarks[0].data.checksum, layout.watermarks[0].data.checksum);
  EXPECT_TRUE(loaded.watermarks[0].data.layout.IsEmpty());
  EXPECT_EQ(loaded.unsupportedClasses, layout.unsupportedClasses);
}

// Some of these texts are just what a number would print as, such as "1A" or "-0.000". Others are
// not: lower case, leading zeros, a plus sign, a fourth decimal, or a handle too wide for 64 bits.
// An error that keeps numbers must hold the latter as text, or "00A2" would come back as "A2".
TEST(LayoutArchive, ErrorTextsReadBackByteForByte) {
  // Texts an archive written elsewhere may hold beside the numbers' own texts.
  struct Texts {
    const wchar_t *handle, *extra, *x, *y;
  } const cases[] = {
      {L"1A", L"", L"1.000", L"-0.000"},       {L"a1", L"note", L"0.5", L"2.000"},
      {L"00A2", L"", L"1.0000", L""},          {L"", L"", L"", L""},
      {L"1F(3)", L"", L"", L"7.250"},          {L"FFFFFFFFFFFFFFFFF", L"", L"+1.000", L" 2.000"},
      {L"0", L"", L"123456789012.346", L"nan"}, {L"1f", L"x", L"1e3", L"-1000.000"},
      {L"123456789AB", L"", L"nan", L"-nan"},   {L"FFFFFFFFFFFFFFFF", L"", L"-1.500", L"nan"},
  };
  LayoutResult layout;
  for (const Texts& texts : cases) {
    ElementError& error = layout.elementErrors.emplace_back();
    error.SetHandle(texts.handle);
    error.SetExtra(texts.extra);
    error.SetPoint(texts.x, texts.y);
  }
  ArchiveFile file;
  const std::string bytes = file.Store([&](CArchive& a) { WriteLayoutResult(a, layout); });
  LayoutResult loaded;
  file.Load([&](CArchive& a) { ReadLayoutResult(a, loaded); });
  ASSERT_EQ(loaded.elementErrors.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const ElementError& error = loaded.elementErrors[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(error.Handle(), CString(cases[i].handle));
    EXPECT_EQ(error.Extra(), CString(cases[i].extra));
    EXPECT_EQ(error.X(), CString(cases[i].x));
    EXPECT_EQ(error.Y(), CString(cases[i].y));
  }
  ArchiveFile again;
  // Storing the loaded record again compares the entire record, including the fields that the
  // getters above do not look at.
  EXPECT_EQ(again.Store([&](CArchive& a) { WriteLayoutResult(a, loaded); }), bytes);
}

// Handles of any width and any coordinate, NaN too, read as their own texts; setting a value
// again replaces what was kept for the one before, and leaves copies as they were.
TEST(LayoutArchive, ErrorNumbersReadAsTheirTexts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::uint64_t handle;
    const wchar_t* handleText;
    double x, y;
  } const cases[] = {
      {0x1F, L"1F", 1.0, -2.5},
      {0xFFFFFFFFull, L"FFFFFFFF", 0.0005, -0.0},
      {0x100000000ull, L"100000000", nan, 1.0},
      {0xFFFFFFFFFFFFFFFFull, L"FFFFFFFFFFFFFFFF", 3.0, -nan},
      {0, L"", 1e300, -1e-300},
  };
  const auto printed = [](double value) {
    // The buffer must hold 1e300 in full: 301 digits, the point and three decimals make 305
    // characters plus the terminator.
    char text[400];
    std::snprintf(text, sizeof text, "%.3f", value);
    return CString(text);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handleText);
    ElementError error;
    EXPECT_EQ(error.Location(), L"not available");
    error.SetHandle(AcDbHandle(c.handle));
    error.SetPoint(c.x, c.y);
    EXPECT_EQ(error.Handle(), CString(c.handleText));
    EXPECT_EQ(error.X(), printed(c.x));
    EXPECT_EQ(error.Y(), printed(c.y));
    const std::vector<ElementError> errors = {ElementError(), error};
    // The search text is in lower case, so the lookup has to ignore case. Handle 0 reads as an
    // empty text, which both entries share, and the first of them is returned.
    EXPECT_EQ(FindElementError(CString(c.handleText).MakeLower(), errors), c.handle ? &errors[1] : &errors[0]);

    ElementError again = error;
    again.SetHandle(AcDbHandle(0xA2));
    again.SetNoPoint();
    EXPECT_EQ(again.Handle(), L"A2");
    EXPECT_EQ(again.Location(), L"not available");
    EXPECT_EQ(error.Handle(), CString(c.handleText)) << "the copy keeps its own";
    EXPECT_EQ(error.X(), printed(c.x));
  }
}

// The first text of a record is either the bare layout name or markup that carries the name and
// further counts. Counts follow std::stoi: leading blanks and a sign are accepted, "12abc" gives
// 12, text without digits throws, and so does 99999999999, which exceeds an int.
TEST(LayoutArchive, FirstTextForms) {
  struct Case {
    CString first;
    CString name;
    int layerCount;
    const char* error;  // the exception text, or null
  } cases[] = {
      {L"Layout1", L"Layout1", 0, nullptr},
      {L"<LayoutAuxData><LayoutName>L</LayoutName>\r\n<LayerCnt>12abc</LayerCnt>\r\n</LayoutAuxData>\r\n", L"L", 12,
       nullptr},
      {L"<LayoutAuxData><LayerCnt> -3</LayerCnt></LayoutAuxData>", L"", -3, nullptr},
      {L"<LayoutAuxData><LayerCnt>abc</LayerCnt></LayoutAuxData>", L"", 0, "invalid stoi argument"},
      {L"<LayoutAuxData><LayerCnt>99999999999</LayerCnt></LayoutAuxData>", L"", 0, "stoi argument out of range"},
  };
  for (const Case& c : cases) {
    ArchiveFile file;
    file.Store([&](CArchive& a) {
      a << c.first << false;
      for (int i = 0; i < 7; ++i) a << 0;
      // The 0LL fills an eight-byte field; a plain 0 would leave the reader four bytes short and
      // shift the three ints after it.
      a << 0LL << 0 << 0 << 0;
    });
    LayoutResult loaded;
    if (c.error) {
      try {
        file.Load([&](CArchive& a) { ReadLayoutResult(a, loaded); });
        // Reached only when loading did not throw, so a count that is silently accepted fails the
        // test.
        ADD_FAILURE() << c.error;
      } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
      // A load that threw leaves the record partly read, so its values are not compared.
      continue;
    }
    file.Load([&](CArchive& a) { ReadLayoutResult(a, loaded); });
    EXPECT_EQ(loaded.name, c.name);
    EXPECT_EQ(loaded.layerCount, c.layerCount);
    EXPECT_TRUE(loaded.faultyLayers.empty());
  }
}

}  // namespace
