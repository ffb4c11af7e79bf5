/*
 * Checks that archives keep the byte layout of MFC's CArchive and survive damaged input. Most
 * tests pass a lambda to writeArchive, readArchive or readBytes, which set up the file and the
 * archive around it; archiveCause turns a thrown archive exception into its cause code. Values
 * carry no type tags, so a reader must ask for the same types in the same order as the writer.
 * goldenBytes, writeGolden and readGolden describe one and the same sequence and have to change
 * together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/afxarch.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "tests/support/testenv.h"

namespace archive_test {

// Storing and loading are deliberately uneven. Storing writes value and next; loading also reads
// keep whenever next is not null. Whoever stores an item with a next must therefore write that
// object once more right after it, as writeGolden does.
class CTestItem : public CObject {
 public:
  DECLARE_SERIAL(CTestItem)
  CTestItem() = default;
  explicit CTestItem(int v) : value(v) {}
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << value;
      ar.WriteObject(next);
    } else {
      ar >> value;
      // next is a bare pointer and owns nothing. The shared_ptr read into keep, a back-reference
      // to the same object, is what holds it for the loaded item.
      next = ar.ReadObject(RUNTIME_CLASS(CTestItem)).get();
      keep = next ? ar.ReadObject(nullptr) : nullptr;
    }
  }
  int value = 0;
  CObject* next = nullptr;  // not owned: storing side only
  std::shared_ptr<CObject> keep;
};
// The 1 is the schema number, which goes into the stream with the class name; a stream carrying 2
// is refused as badSchema below.
IMPLEMENT_SERIAL(CTestItem, CObject, 1)

}  // namespace archive_test

namespace {

using archive_test::CTestItem;

// Runs body on a storing archive and returns the path. The archive is closed before the file,
// since closing it writes out what is still buffered. The file lives in dir, so dir must outlive
// its use.
std::filesystem::path writeArchive(const nwtest::TempDir& dir, const std::function<void(CArchive&)>& body) {
  const auto path = dir / "a.ccr";
  CFile file(path.wstring().c_str(), CFile::modeCreate | CFile::modeReadWrite);
  CArchive ar(&file, CArchive::store, 4096);
  body(ar);
  ar.Close();
  file.Close();
  return path;
}

// Exceptions from body pass through to the caller, and archiveCause depends on that. The archive
// is declared after the file and so is destroyed before it.
void readArchive(const std::filesystem::path& path, const std::function<void(CArchive&)>& body) {
  CFile file(path.wstring().c_str(), CFile::modeRead | CFile::shareDenyWrite);
  CArchive ar(&file, CArchive::load, 4096);
  body(ar);
}

void readBytes(const std::string& bytes, const std::function<void(CArchive&)>& body) {
  nwtest::TempDir dir;
  const auto path = dir / "damaged.ccr";
  ASSERT_TRUE(nw::writeFileAtomic(path, bytes));
  readArchive(path, body);
}

// Gives -1 when nothing was thrown. Exceptions of other types are not caught here and fail the
// test.
int archiveCause(const std::string& bytes, const std::function<void(CArchive&)>& body) {
  try {
    readBytes(bytes, body);
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return -1;
}

TEST(CArchive, PrimitivesRoundTrip) {
  nwtest::TempDir dir;
  const auto path = writeArchive(dir, [](CArchive& ar) {
    ar << BYTE{0xAB} << WORD{0xBEEF} << LONG{-123456} << DWORD{0xDEADBEEF} << -7 << 7u << -1234567890123LL
       << 18446744073709551615ULL << 1.25f << -2.5e300 << true << false << L'\u00e9' << short{-2};
  });
  readArchive(path, [](CArchive& ar) {
    BYTE b; WORD w; LONG l; DWORD d; int i; unsigned u; long long ll; unsigned long long ull;
    float f; double x; bool t, fa; wchar_t c; short s;
    ar >> b >> w >> l >> d >> i >> u >> ll >> ull >> f >> x >> t >> fa >> c >> s;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(l, -123456);
    EXPECT_EQ(d, 0xDEADBEEF);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(ll, -1234567890123LL);
    EXPECT_EQ(ull, 18446744073709551615ULL);
    EXPECT_EQ(f, 1.25f);
    EXPECT_EQ(x, -2.5e300);
    EXPECT_TRUE(t);
    EXPECT_FALSE(fa);
    EXPECT_EQ(c, L'\u00e9');
    EXPECT_EQ(s, -2);
    // Nothing may be left over: had an operator read fewer bytes than its counterpart wrote, this
    // read would succeed.
    BYTE extra;
    EXPECT_THROW(ar >> extra, CArchiveException);
  });
}

TEST(CArchive, CountsAndStringsAtEveryLengthBoundary) {
  // Values on both sides of the points where the encoding widens. A small count is a WORD; 0x10000
  // is the WORD 0xFFFF followed by a DWORD.
  const std::vector<ULONGLONG> counts = {0, 1, 0xFFFE, 0xFFFF, 0x10000, 0xFFFFFFFEull, 0xFFFFFFFFull, 1ull << 40};
  // A length below 255 fits one byte; longer ones follow an 0xFF as a WORD. 0xFFFE cannot be such
  // a WORD, since FF FE FF is the mark of a wide string, so from there on the length takes 0xFF,
  // the WORD 0xFFFF and a DWORD.
  const std::vector<int> lengths = {0, 1, 254, 255, 256, 0xFFFD, 0xFFFE, 0xFFFF, 70000};
  nwtest::TempDir dir;
  const auto path = writeArchive(dir, [&](CArchive& ar) {
    for (ULONGLONG c : counts) ar.WriteCount(c);
    for (int n : lengths) {
      ar << CString(L'\u00e9', n);
      ar << CStringA('a', n);
    }
    ar << CString(L"\U0001F600x");  // a surrogate pair: 3 UTF-16 units
    ar << L"pointer";
  });
  readArchive(path, [&](CArchive& ar) {
    for (ULONGLONG c : counts) EXPECT_EQ(ar.ReadCount(), c);
    for (int n : lengths) {
      CString w;
      CStringA a;
      ar >> w >> a;
      EXPECT_EQ(w, CString(L'\u00e9', n)) << n;
      EXPECT_EQ(a.str(), std::string(static_cast<std::size_t>(n), 'a')) << n;
    }
    CString emoji, pointer;
    ar >> emoji >> pointer;
    EXPECT_EQ(emoji, L"\U0001F600x");
    EXPECT_EQ(pointer, L"pointer");
  });
}

// A wide text is encoded into the archive's buffer a room at a time: wherever a fill ends (a
// pair's two units, a replaced code point, a buffer that cannot hold the next character), the
// bytes are the prefix and the text's UTF-16 units, little-endian.
TEST(CArchive, WideTextsCrossingBufferFillsKeepTheirBytes) {
  // 0xD800 is half a pair and 0x110000 lies beyond Unicode, so neither can be written as it is.
  // wchar_t has to be wider than 16 bits here to hold the second.
  std::wstring mixed;
  for (int i = 0; i < 300; ++i) mixed += std::wstring(L"ab\u00e9\U0001F600") + wchar_t(0xD800) + wchar_t(0x110000);
  const std::wstring runs = std::wstring(40, L'p') + L"\U0001F600" + std::wstring(33, L'q') + wchar_t(0xDC00) +
                           std::wstring(300, L'\u00e9');
  // Texts of up to 127 characters take their length from the units written: at most 254 of them.
  std::wstring pairs127;
  for (int i = 0; i < 127; ++i) pairs127 += L"\U0001F600";
  // 127 pairs are 254 units, the longest length that fits one byte; one more x makes 255, which
  // needs the 0xFF escape. With 61 x before a pair and no lead, the header takes 4 bytes and the x
  // 122, so the pair covers bytes 126 to 129 and the 64-byte buffer boundary at 128 falls between
  // its two units.
  const std::wstring texts[] = {L"",    L"\U0001F600", std::wstring(61, L'x') + L"\U0001F600", mixed, runs,
                                pairs127, pairs127 + L"x", std::wstring(127, L'\u00e9'), std::wstring(128, L'x')};
  for (int bufferSize : {64, 600, 4096}) {
    // Zero to three bytes in front shift the text against the buffer, so a boundary can also fall
    // inside a unit.
    for (int lead = 0; lead < 4; ++lead) {
      for (const std::wstring& text : texts) {
        nwtest::TempDir dir;
        const auto path = dir / "w.ccr";
        {
          // The inner scope closes the file before it is read back.
          CFile file(path.wstring().c_str(), CFile::modeCreate | CFile::modeReadWrite);
          CArchive ar(&file, CArchive::store, bufferSize);
          for (int i = 0; i < lead; ++i) ar << BYTE{0x11};
          ar << CString(text.c_str());
          ar.Close();
        }
        std::string units;
        // Low byte first: U+1F600 is the units D83D DE00 and so the bytes 3D D8 00 DE.
        for (char16_t unit : nw::toUtf16(text)) units += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        const std::size_t length = units.size() / 2;
        std::string expected(static_cast<std::size_t>(lead), '\x11');
        expected += std::string("\xFF\xFE\xFF", 3);
        // 254 gives the byte FE, 255 gives FF FF 00. The DWORD form is not needed, as no text here
        // comes near 0xFFFE units.
        expected += length < 0xFF ? std::string(1, static_cast<char>(length))
                                  : std::string("\xFF", 1) + char(length & 0xFF) + char(length >> 8);
        EXPECT_EQ(nwtest::readText(path), expected + units) << bufferSize << " " << lead << " " << text.size();
      }
    }
  }
}

// The layout of the class library, written out by hand.
std::string goldenBytes() {
  // Strings are built with explicit lengths because a zero byte would otherwise end them. Some
  // literals are split because a hex escape takes in any hex digit after it: "\x02" joined to "A"
  // would read as \x02A.
  std::string g;
  g += '\x12';
  g += std::string("\x56\x34", 2);
  g += std::string("\xFE\xFF\xFF\xFF", 4);
  g += std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8);  // double 1.5
  g += '\x01';                                               // bool
  g += std::string("\x05\x00", 2);                           // count 5
  g += std::string("\xFF\xFF\x00\x00\x01\x00", 6);           // count 0x10000
  g += std::string("\xFF\xFE\xFF\x02" "A\x00" "\xE9\x00", 8);  // L"A\u00e9"
  g += std::string("\x02" "xy", 3);                          // CStringA "xy"
  g += std::string("\xFF\xFE\xFF\x00", 4);                   // empty CString
  // first item: new class tag, schema 1, name, value 7, then its next: a second item
  g += std::string("\xFF\xFF\x01\x00\x09\x00", 6) + "CTestItem" + std::string("\x07\x00\x00\x00", 4);
  // Classes and objects share one numbering that starts at 1: the class is 1, the first item 2 and
  // the second 3. A class tag has the high bit set, so class 1 is 0x8001, stored as 01 80.
  g += std::string("\x01\x80" "\x08\x00\x00\x00", 6);        // class index 1, value 8
  g += std::string("\x00\x00", 2);                           // its next: null
  g += std::string("\x03\x00", 2);                           // first item's keep: back-reference to object 3
  g += std::string("\x02\x00", 2);                           // top level: back-reference to object 2
  g += std::string("\x00\x00", 2);                           // null object
  return g;
}

void writeGolden(CArchive& ar, CTestItem& first, CTestItem& second) {
  ar << BYTE{0x12} << WORD{0x3456} << LONG{-2} << 1.5 << true;
  ar.WriteCount(5);
  ar.WriteCount(0x10000);
  ar << CString(L"A\u00e9") << CStringA("xy") << CString();
  // Must be set before the item is stored, since storing it writes the second item inside it.
  first.next = &second;
  ar << &first;
  ar.WriteObject(&second);  // the item's keep reads this back-reference
  // The item is already in the archive, so this adds just its two-byte index.
  ar << &first;
  ar.WriteObject(nullptr);
}

void readGolden(CArchive& ar) {
  BYTE b; WORD w; LONG l; double d; bool t;
  ar >> b >> w >> l >> d >> t;
  EXPECT_EQ(ar.ReadCount(), 5u);
  EXPECT_EQ(ar.ReadCount(), 0x10000u);
  CString s, empty;
  CStringA a;
  ar >> s >> a >> empty;
  EXPECT_EQ(s, L"A\u00e9");
  EXPECT_EQ(a.str(), "xy");
  EXPECT_TRUE(empty.IsEmpty());
  std::shared_ptr<CTestItem> first;
  ar >> first;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->value, 7);
  auto second = std::dynamic_pointer_cast<CTestItem>(first->keep);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->value, 8);
  // The back-reference must give the very object that next points to, not a copy with equal value.
  EXPECT_EQ(first->next, second.get());
  std::shared_ptr<CTestItem> again;
  ar >> again;
  EXPECT_EQ(again, first);
  EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
}

// Writer and reader are each held against the fixed bytes. A mere round trip would miss a mistake
// made alike in both.
TEST(CArchive, GoldenBytesInTheClassLibraryLayout) {
  nwtest::TempDir dir;
  CTestItem first(7), second(8);
  const auto path = writeArchive(dir, [&](CArchive& ar) { writeGolden(ar, first, second); });
  EXPECT_EQ(nwtest::readText(path), goldenBytes());
  readBytes(goldenBytes(), readGolden);
}

// Indices from 0x7FFF up are written as 0x7FFF and a DWORD.
TEST(CArchive, BackReferencesBeyondTheWordRangeUseTheBigObjectEscape) {
  nwtest::TempDir dir;
  // The class takes index 1, so item i gets i + 2 and the last one 0x8001, past the range of a
  // plain WORD tag.
  constexpr int kCount = 0x8000;
  // Created at full size and never grown: stored objects are recognised by address, so they must
  // not move.
  std::vector<CTestItem> items(kCount);
  for (int i = 0; i < kCount; ++i) items[static_cast<std::size_t>(i)].value = i;
  const auto path = writeArchive(dir, [&](CArchive& ar) {
    for (const CTestItem& item : items) ar << &item;
    ar << &items.back();
  });
  const std::string bytes = nwtest::readText(path);
  // The last object has index kCount + 1 (the class took index 1).
  EXPECT_EQ(bytes.substr(bytes.size() - 6), std::string("\xFF\x7F\x01\x80\x00\x00", 6));
  readArchive(path, [&](CArchive& ar) {
    std::shared_ptr<CTestItem> item, last;
    for (int i = 0; i < kCount; ++i) ar >> item;
    EXPECT_EQ(item->value, kCount - 1);
    ar >> last;
    EXPECT_EQ(last, item);
  });
}

TEST(CArchive, EveryTruncationRaisesEndOfFile) {
  const std::string golden = goldenBytes();
  // Starts with an empty file and stops one byte short of the whole. readGolden needs the very
  // last byte, so each shorter prefix has to run out somewhere.
  for (std::size_t cut = 0; cut < golden.size(); ++cut)
    EXPECT_EQ(archiveCause(golden.substr(0, cut), readGolden), CArchiveException::endOfFile) << cut;
}

TEST(CArchive, BadTagsRaiseFormatErrors) {
  // readOne names no class, so a class can be found only by the name in the stream, among those
  // registered.
  AfxRegisterSerialClass(RUNTIME_CLASS(CTestItem));
  auto readOne = [](CArchive& ar) { ar.ReadObject(nullptr); };
  auto readItem = [](CArchive& ar) { std::shared_ptr<CTestItem> item; ar >> item; };
  // One complete item: new-class tag, schema 1, name length 9, the name, value 7 and a null next.
  // With next null, no keep is read.
  const std::string newItem = std::string("\xFF\xFF\x01\x00\x09\x00", 6) + "CTestItem" + std::string("\x07\x00\x00\x00\x00\x00", 6);
  EXPECT_EQ(archiveCause(std::string("\x05\x80", 2), readOne), CArchiveException::badIndex);  // unknown class index
  EXPECT_EQ(archiveCause(std::string("\x04\x00", 2), readOne), CArchiveException::badIndex);  // unknown object
  // The escape 0x7FFF with the DWORD 0x80000009: in this wide form the top bit marks a class, here
  // index 9, which was never read.
  EXPECT_EQ(archiveCause(std::string("\xFF\x7F\x09\x00\x00\x80", 6), readOne), CArchiveException::badIndex);
  EXPECT_EQ(archiveCause(std::string("\xFF\xFF\x01\x00\x05\x00", 6) + "CNone", readOne), CArchiveException::badClass);
  // A name of 0xC8 = 200 characters is refused in the same way as an unknown one.
  EXPECT_EQ(archiveCause(std::string("\xFF\xFF\x01\x00\xC8\x00", 6) + std::string(200, 'C'), readOne), CArchiveException::badClass);
  EXPECT_EQ(archiveCause(std::string("\xFF\xFF\x02\x00\x09\x00", 6) + "CTestItem", readItem), CArchiveException::badSchema);
  // An object tag pointing at a class entry is not an object.
  EXPECT_EQ(archiveCause(newItem + std::string("\x01\x00", 2), [](CArchive& ar) { ar.ReadObject(nullptr); ar.ReadObject(nullptr); }),
            CArchiveException::badIndex);
  // A string whose length runs past the data.
  EXPECT_EQ(archiveCause(std::string("\xFF" "\xFF\xFF" "\xFE\xFF\xFF\xFF" "abc", 10),
                         [](CArchive& ar) { CString s; ar >> s; }),
            CArchiveException::endOfFile);
}

TEST(CArchive, WrongDirectionIsAUsageError) {
  nwtest::TempDir dir;
  // The exception is caught inside body, so writeArchive can still close the archive and the file;
  // the cause is kept for the check afterwards.
  int cause = -1;
  writeArchive(dir, [&](CArchive& ar) {
    try {
      int i;
      ar >> i;
    } catch (const CArchiveException& e) {
      cause = e.m_cause;
    }
  });
  EXPECT_EQ(cause, CArchiveException::writeOnly);
  // The causes name what the archive allows: writing to a loading archive gives readOnly, and
  // reading from a storing one gives writeOnly.
  EXPECT_EQ(archiveCause(std::string("\x01", 1), [](CArchive& ar) { ar << 1; }), CArchiveException::readOnly);
}

TEST(CArchive, EightBitStringsReadIntoWideStrings) {
  // Archives written by 8-bit builds hold texts without the UTF-16 marker; bytes that are not
  // UTF-8 are Windows-1252.
  readBytes(std::string("\x04" "caf\xE9" "\x03" "\xC3\xA9!", 9), [](CArchive& ar) {
    CString a, b;
    ar >> a >> b;
    EXPECT_EQ(a, L"caf\u00e9");
    EXPECT_EQ(b, L"\u00e9!");
  });
}

TEST(CArchive, AFailedFileWriteReachesTheCaller) {
  nwtest::TempDir dir;
  CFile file((dir / "full.ccr").wstring().c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store, 64);
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  // The text takes 22 bytes: 4 of header and 18 for nine units. That fits the 64-byte buffer, so
  // the failing write does not happen until Close.
  ar << CString(L"some text");
  try {
    ar.Close();
    ADD_FAILURE() << "the write fault was not reported";
  } catch (const CFileException& e) {
    // ENOSPC must arrive as diskFull, in a file exception and not an archive one.
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
  }
  // The fault is static state and would otherwise carry over into later tests.
  nw::WriteFaults::reset();
}

}  // namespace
