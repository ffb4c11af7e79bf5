/*
 * Turns a certification record into nested tagged text and back again. BuildCertificationBook
 * composes the inner certificationinfo element first and then the book around it, while
 * ParseCertificationBook hands the stored text to ReadBook, which assigns field after field
 * directly to the record. The strict converters report a bad value by throwing, and the two
 * parsers catch that and keep what was read before it. FormatHistoryElement serves both a stamped
 * build and AppendHistoryEntry. Writer and reader must agree on each tag name and on whether its
 * value is escaped, so a new field needs a matching change on both sides.
 */
#include "autocad/branding/certbook.h"

#include <cerrno>
#include <chrono>
#include <cwchar>
#include <string>

#include "autocad/branding/dcscansettings.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/taggedtext.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/win/clock.h"

namespace {

// Thrown by the strict converters: the reading stops at the value that did not convert.
struct ValueDoesNotConvert {};

// The value goes in verbatim. This suits numbers, and it is required for values that are
// themselves elements: escaping those would turn their nested tags into plain text. Values written
// this way are read with Value or Markup, not with Text.
std::wstring Element(const wchar_t* tag, const CString& value) { return MakeTaggedValue(tag, value.str()); }
// A plain text field: its markup escaped.
std::wstring TextElement(const wchar_t* tag, const CString& value) {
  return MakeTaggedValue(tag, EscapeTaggedValue(value.str()));
}

CString IntText(std::int64_t value) {
  CString text;
  text.Format(L"%lld", static_cast<long long>(value));
  return text;
}

// Printed unsigned so that the text has no minus sign; LeadingSeconds stops at the first character
// that is not a digit and would read a signed value as 0.
CString SecondsText(std::int64_t seconds) {
  CString text;
  text.Format(L"%llu", static_cast<unsigned long long>(seconds));
  return text;
}

// Six decimals are kept, so a level is rounded on its way through the book: two thirds is written
// as 0.666667 and read back as that.
CString RealText(double value) {
  CString text;
  text.Format(L"%f", value);
  return text;
}

std::int64_t NowSeconds() { return std::chrono::system_clock::to_time_t(nw::Clock::now()); }

// Taken from the plug-in settings at the moment of writing. The record's own certpoints is filled
// by ReadBook but is not what a rebuild writes.
CString ConfiguredCertificationPoints() {
  return CString(nw::plugin::Plugin().settings.certificationLevelsText.c_str());
}

// A whole decimal number with an optional sign and nothing else.
long long StrictInteger(const std::wstring& value) {
  // Index of the first digit, 1 after a sign. For "-12" the digits start at 1; for an empty value
  // or a lone "-" nothing is left and the value is refused.
  std::size_t i = value.empty() || (value[0] != L'-' && value[0] != L'+') ? 0 : 1;
  if (i == value.size()) throw ValueDoesNotConvert();
  // Checked before the conversion because wcstoll skips leading blanks and stops quietly at the
  // first foreign character, so "12a" would pass as 12.
  for (std::size_t k = i; k < value.size(); ++k)
    if (value[k] < L'0' || value[k] > L'9') throw ValueDoesNotConvert();
  // wcstoll sets errno on overflow but does not clear it on success, so a leftover ERANGE from an
  // earlier call would reject a good value.
  errno = 0;
  const long long parsed = std::wcstoll(value.c_str(), nullptr, 10);
  if (errno == ERANGE) throw ValueDoesNotConvert();
  return parsed;
}

std::int32_t StrictInt32(const std::wstring& value) {
  const long long parsed = StrictInteger(value);
  // Compared while still 64 bits wide: 2147483648 is refused here instead of turning negative in
  // the cast.
  if (parsed < INT32_MIN || parsed > INT32_MAX) throw ValueDoesNotConvert();
  return static_cast<std::int32_t>(parsed);
}

double StrictReal(const std::wstring& value) {
  // The character set keeps out forms that wcstod would accept, such as leading blanks, "inf",
  // "nan" and hexadecimal numbers.
  if (value.empty() || value.find_first_not_of(L"0123456789+-.eE") != std::wstring::npos) throw ValueDoesNotConvert();
  wchar_t* end = nullptr;
  const double parsed = std::wcstod(value.c_str(), &end);
  // Catches texts made of permitted characters that are still no number: "1-2" stops at the minus
  // sign, and "e5" converts nothing.
  if (end == value.c_str() || *end != L'\0') throw ValueDoesNotConvert();
  return parsed;
}

// The leading decimal digits as a number; 0 when there are none.
std::int64_t LeadingSeconds(const std::wstring& value) {
  // Unlike the strict converters this does not throw, so a missing timestamp gives 0 and the
  // reading goes on with the next field.
  std::int64_t seconds = 0;
  for (wchar_t c : value) {
    if (c < L'0' || c > L'9') break;
    seconds = seconds * 10 + (c - L'0');
  }
  return seconds;
}

// True with the words when the value has exactly five comma-separated parts.
bool ReadWords(const std::wstring& value, ChecksumWords& words) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(L',', start);
    parts.push_back(value.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  // An empty value splits into one empty part and returns false without throwing. "1,2,3,4," does
  // have five parts, but the last is empty and makes StrictInteger throw.
  if (parts.size() != 5) return false;
  // Converted into a local array first, so that a throw at a later part leaves the caller's words
  // as they were.
  ChecksumWords read{};
  // Negative values wrap, as the unsigned conversion of the stored texts always did.
  for (std::size_t i = 0; i < 5; ++i) read[i] = static_cast<std::uint32_t>(StrictInteger(parts[i]));
  words = read;
  return true;
}

std::wstring Value(const std::wstring& text, const wchar_t* tag) { return GetTaggedValue(text, tag); }
// Counterpart of TextElement: undoes the escaping.
CString Text(const std::wstring& text, const wchar_t* tag) { return UnescapeTaggedValue(GetTaggedValue(text, tag)).c_str(); }
// Counterpart of Element for values that hold markup: returned as stored, so that writing them
// again gives the same text.
CString Markup(const std::wstring& text, const wchar_t* tag) { return GetTaggedValue(text, tag).c_str(); }

// Computer, user, versions and time are left empty because FormatHistoryElement supplies them. It
// also works out the conformance from checked and errors, so the conformancelevel copied here does
// not reach the text.
CertHistoryRecord HistoryEntryOf(const watermarkDataContainer& record) {
  CertHistoryRecord entry;
  entry.checked = record.checked;
  entry.errors = record.errors;
  entry.certlevel = record.certlevel;
  entry.conformancelevel = record.conformancelevel;
  entry.checksumexcludecount = record.checksumexcludecount;
  entry.excludecriteria = record.checksumexcludecriteria;
  entry.excludedelements = record.checksumexcludeelements;
  entry.checksum = record.checksum;
  entry.checksumoldstyle = record.checksumoldstyle;
  entry.filechecksum = record.filechecksum;
  return entry;
}

// Does not touch the computer and user names: the book's top level shows what the record already
// holds, while the new history entry gets the current ones.
void Stamp(watermarkDataContainer& record) {
  record.normwrightversion = kNormwrightVersion;
  record.acadversion = AcadGfxGetProductName();
  if (record.layout.IsEmpty())
    record.layout = AcadGfxGetCurrentLayoutName(acdbHostApplicationServices()->workingDatabase());
  record.dcscansettings = GetDcScanSettings().ToText();
}

// An empty map gives an empty string, by which BuildCertificationBook knows to leave out the
// replacetxtinfo element. The count is printed in either case.
std::wstring ReplaceTextNodes(const ReplaceTextMap& texts) {
  std::wstring nodes;
  for (const auto& [key, entry] : texts)
    nodes += MakeTaggedValue(L"replacetxtnode", TextElement(L"replacetxtconfigname", entry.configName) +
                                                    TextElement(L"replacetxtobjhandle", entry.objectHandle) +
                                                    TextElement(L"replacetxtoriginal", entry.originalText) +
                                                    TextElement(L"replacetxttobereplaced", entry.toBeReplaced));
  acutPrintf(L"Number of replacement strings 1: %d\n", static_cast<int>(texts.size()));
  return nodes;
}

void ReadReplaceTexts(watermarkDataContainer& record, const std::wstring& info) {
  // Cleared first, so a book without replacetxtinfo leaves an empty map and not the entries of an
  // earlier reading.
  record.replaceTexts.clear();
  const std::wstring list = Value(info, L"replacetxtinfo");
  if (!list.empty()) {
    for (const std::wstring& node : GetTaggedValues(list, L"replacetxtnode")) {
      // An empty node ends the list, whereas a node without a name is only skipped, since the name
      // is the map key. When two nodes share a name, the later one wins.
      if (node.empty()) break;
      ReplaceTextEntry entry;
      entry.configName = Text(node, L"replacetxtconfigname");
      if (entry.configName.IsEmpty()) continue;
      entry.objectHandle = Text(node, L"replacetxtobjhandle");
      entry.originalText = Text(node, L"replacetxtoriginal");
      entry.toBeReplaced = Text(node, L"replacetxttobereplaced");
      record.replaceTexts[entry.configName] = entry;
    }
  }
  acutPrintf(L"Number of replacement strings 2: %d\n", static_cast<int>(record.replaceTexts.size()));
}

void ReadBook(watermarkDataContainer& record) {
  const std::wstring book = Value(record.certificationbook.str(), L"certificationbook");
  // The certification figures are looked up inside this element and not in the whole book, because
  // history elements use the same tags, among them checked, errors and checksum.
  const std::wstring info = Value(book, L"certificationinfo");
  // The version and watermarklocked may be absent and then keep the record's value. The other
  // integers and levels may not: an empty value makes their converter throw.
  if (const std::wstring version = Value(book, L"watermarkversion"); !version.empty())
    record.watermarkversion = StrictInt32(version);
  record.computername = Text(book, L"computername");
  record.username = Text(book, L"username");
  record.normwrightversion = Text(book, L"normwrightversion");
  record.acadversion = Text(book, L"acadversion");
  record.layout = Text(book, L"layout");
  record.blockname = Text(book, L"blockname");

  record.datasource = Text(info, L"datasource");
  record.datatable = Text(info, L"datatable");
  record.timestamp = LeadingSeconds(Value(info, L"timestamp"));
  record.checked = StrictInt32(Value(info, L"checked"));
  record.errors = StrictInt32(Value(info, L"errors"));
  record.certpoints = Text(info, L"certpoints");
  record.conformancelevel = StrictReal(Value(info, L"conformancelevel"));
  record.certlevel = StrictReal(Value(info, L"certlevel"));
  // Without five parts the checksum stays what the entity filed.
  ReadWords(Value(info, L"checksum"), record.checksum);
  // Unlike the checksum above, this one is reset when the book does not hold five words, so no
  // words from before the reading remain.
  if (!ReadWords(Value(info, L"checksumoldstyle"), record.checksumoldstyle)) record.checksumoldstyle.fill(0);

  record.checksumexcludecriteria = Markup(info, L"checksumexcludecriteria");
  record.checksumexcludeelements = Markup(info, L"checksumexcludeelements");
  record.checksumxrefinfo = Markup(info, L"checksumxrefinfo");
  record.checksumexcludecount = StrictInt32(Value(info, L"checksumexcludecount"));
  record.dcscansettings = Markup(info, L"dcscansettings");
  if (const std::wstring locked = Value(info, L"watermarklocked"); !locked.empty())
    record.watermarklocked = StrictInt32(locked);
  record.dynlockhistory = Markup(info, L"dynlockhistory");
  record.dynamicwatermarkhistory = Markup(book, L"dynamicwatermarkhistory");
  ReadReplaceTexts(record, info);
}

}  // namespace

CString FormatChecksumWords(const ChecksumWords& words) {
  CString text;
  text.Format(L"%u,%u,%u,%u,%u", words[0], words[1], words[2], words[3], words[4]);
  return text;
}

CString BuildCertificationBook(watermarkDataContainer& record, bool fill) {
  try {
    // Stamping and the history change are made on a copy. A throw halfway therefore leaves the
    // record's versions, layout and history untouched as well as its book.
    watermarkDataContainer stamped = record;
    if (fill) Stamp(stamped);
    std::wstring info = TextElement(L"datasource", stamped.datasource) + TextElement(L"datatable", stamped.datatable) +
                        Element(L"timestamp", SecondsText(stamped.timestamp)) +
                        Element(L"checked", IntText(stamped.checked)) + Element(L"errors", IntText(stamped.errors)) +
                        TextElement(L"certpoints", ConfiguredCertificationPoints()) +
                        Element(L"certlevel", RealText(stamped.certlevel)) +
                        Element(L"conformancelevel", RealText(stamped.conformancelevel)) +
                        Element(L"checksum", FormatChecksumWords(stamped.checksum)) +
                        Element(L"checksumoldstyle", FormatChecksumWords(stamped.checksumoldstyle)) +
                        Element(L"filechecksum", FormatChecksumWords(stamped.filechecksum)) +
                        Element(L"checksumexcludecriteria", stamped.checksumexcludecriteria) +
                        Element(L"checksumexcludeelements", stamped.checksumexcludeelements) +
                        Element(L"checksumexcludecount", IntText(stamped.checksumexcludecount)) +
                        Element(L"checksumxrefinfo", stamped.checksumxrefinfo) +
                        Element(L"dcscansettings", stamped.dcscansettings);
    // Already a row of complete elements with escaped values inside, so it is wrapped below
    // without further escaping.
    const std::wstring nodes = ReplaceTextNodes(stamped.replaceTexts);
    if (!nodes.empty()) info += MakeTaggedValue(L"replacetxtinfo", nodes);
    info += Element(L"watermarklocked", IntText(stamped.watermarklocked)) +
            Element(L"dynlockhistory", stamped.dynlockhistory);
    // Must run after Stamp and before the content is put together, so that the book contains its
    // own newest entry. Each filled build adds one entry; a build without fill repeats the history
    // as it is.
    if (fill)
      stamped.dynamicwatermarkhistory = FormatHistoryElement(HistoryEntryOf(stamped)) + stamped.dynamicwatermarkhistory;
    const std::wstring content =
        Element(L"watermarkversion", IntText(stamped.watermarkversion)) +
        TextElement(L"computername", stamped.computername) + TextElement(L"username", stamped.username) +
        TextElement(L"normwrightversion", stamped.normwrightversion) +
        TextElement(L"acadversion", stamped.acadversion) + TextElement(L"layout", stamped.layout) +
        TextElement(L"blockname", stamped.blockname) + MakeTaggedValue(L"certificationinfo", info) +
        Element(L"dynamicwatermarkhistory", stamped.dynamicwatermarkhistory);
    stamped.certificationbook = MakeTaggedValue(L"certificationbook", content).c_str();
    // The counters are not part of the copy: keep the record's own.
    record = stamped;
  } catch (...) {
    // The previous book stays.
  }
  return record.certificationbook;
}

void ParseCertificationBook(watermarkDataContainer& record) {
  // Without this return the text fields would be blanked, and the empty checked value would then
  // throw and print the message.
  if (record.certificationbook.IsEmpty()) return;
  try {
    // Fields change as they are read. If errors holds "x", for example, checked already has its
    // new value, while certpoints, the levels and everything read later keep their old ones.
    ReadBook(record);
  } catch (...) {
    acutPrintf(L"Exception in parsing watermark xml string.\n");
  }
}

CString FormatHistoryElement(const CertHistoryRecord& entry) {
  // With 200 checks and 10 errors this gives 0.95, written as 0.950000. The entry's own
  // conformancelevel is ignored, as are its names, versions, timestamp and status, so formatting a
  // parsed entry again stamps it anew.
  const double conformance =
      entry.checked <= 1 ? 1.0 : 1.0 - static_cast<double>(entry.errors) / static_cast<double>(entry.checked);
  const std::wstring content =
      TextElement(L"computername", GetComputerNameText()) + TextElement(L"username", GetLoggedInUserName()) +
      TextElement(L"normwrightversion", kNormwrightVersion) + TextElement(L"acadversion", AcadGfxGetProductName()) +
      Element(L"timestamp", SecondsText(NowSeconds())) + Element(L"checked", IntText(entry.checked)) +
      Element(L"errors", IntText(entry.errors)) + TextElement(L"certpoints", ConfiguredCertificationPoints()) +
      Element(L"certlevel", RealText(entry.certlevel)) + Element(L"conformancelevel", RealText(conformance)) +
      TextElement(L"dictionaries", entry.dictionaries) + Element(L"checksum", FormatChecksumWords(entry.checksum)) +
      Element(L"checksumexcludecount", IntText(entry.checksumexcludecount)) +
      Element(L"checksumoldstyle", FormatChecksumWords(entry.checksumoldstyle)) +
      Element(L"filechecksum", FormatChecksumWords(entry.filechecksum)) +
      Element(L"xrefinfowatermark", entry.xrefinfowatermark) + Element(L"xrefinfofile", entry.xrefinfofile) +
      Element(L"excludecriteria", entry.excludecriteria) + Element(L"excludedelements", entry.excludedelements) +
      Element(L"dynlockedstatus", IntText(entry.dynlockedstatus));
  return MakeTaggedValue(L"certhistoryelement", content).c_str();
}

CertHistoryRecord ParseHistoryElement(const CString& element) {
  CertHistoryRecord entry;
  try {
    // The element itself or its content, as a list of the history gives it.
    std::wstring text = Value(element.str(), L"certhistoryelement");
    if (text.empty()) text = element.str();
    entry.computername = Text(text, L"computername");
    entry.username = Text(text, L"username");
    entry.normwrightversion = Text(text, L"normwrightversion");
    entry.acadversion = Text(text, L"acadversion");
    entry.timestamp = Value(text, L"timestamp").c_str();
    entry.dictionaries = Text(text, L"dictionaries");
    // The texts above cannot fail to convert, so they survive a bad number from here on.
    entry.checked = StrictInt32(Value(text, L"checked"));
    entry.errors = StrictInt32(Value(text, L"errors"));
    entry.conformancelevel = StrictReal(Value(text, L"conformancelevel"));
    entry.certlevel = StrictReal(Value(text, L"certlevel"));
    entry.checksumexcludecount = StrictInt32(Value(text, L"checksumexcludecount"));
    ReadWords(Value(text, L"checksum"), entry.checksum);
    ReadWords(Value(text, L"checksumoldstyle"), entry.checksumoldstyle);
    ReadWords(Value(text, L"filechecksum"), entry.filechecksum);
    // The status is not stored but derived, so this has to follow the reading of both checksums.
    // Words that were missing stay zero and take part in the comparison as such.
    entry.status = entry.filechecksum == entry.checksum ? 0 : 2;
    entry.xrefinfowatermark = Markup(text, L"xrefinfowatermark");
    entry.xrefinfofile = Markup(text, L"xrefinfofile");
    entry.excludecriteria = Markup(text, L"excludecriteria");
    entry.excludedelements = Markup(text, L"excludedelements");
    // Read last, so an element without this value throws here but loses none of the other fields.
    entry.dynlockedstatus = StrictInt32(Value(text, L"dynlockedstatus"));
  } catch (...) {
  }
  return entry;
}

void AppendHistoryEntry(watermarkDataContainer& record, const CertHistoryRecord& entry) {
  // Put in place before the rebuild, which without fill copies the history field as it stands.
  record.dynamicwatermarkhistory = FormatHistoryElement(entry) + record.dynamicwatermarkhistory;
  BuildCertificationBook(record, false);
}

// A level of 0.95 appears in the book as 0.950000. Only the record's own certlevel changes;
// earlier history entries keep theirs.
void SetCertificationLevel(watermarkDataContainer& record, double level) {
  record.certlevel = level;
  BuildCertificationBook(record, false);
}
