// The certification book: the tagged-text form in which a watermark carries its whole
// certification record (watermarkDataContainer), and the certification history it nests.
//
// The book is a "certificationbook" element holding, in order: watermarkversion, computername,
// username, normwrightversion, acadversion, layout, blockname, a "certificationinfo" element
// (datasource, datatable, timestamp, checked, errors, certpoints, certlevel, conformancelevel,
// checksum, checksumoldstyle, filechecksum, checksumexcludecriteria, checksumexcludeelements,
// checksumexcludecount, checksumxrefinfo, dcscansettings, replacetxtinfo when there are text
// replacements, watermarklocked, dynlockhistory) and dynamicwatermarkhistory (history elements,
// newest first). Every element is followed by CR LF; integers are "%d", times unsigned decimal
// seconds, levels "%f", checksums "%u,%u,%u,%u,%u". The text is stored in drawings and is
// reproduced byte for byte. Plain text values are escaped (taggedtext.h) so that a name holding
// markup neither breaks the book nor replaces another field; values without markup keep their
// form. Main thread only.
#pragma once

#include <cstdint>

#include "autocad/scan/watermarkdata.h"

inline constexpr wchar_t kNormwrightVersion[] = L"8.30.07";

// One entry of a watermark's certification history.
struct CertHistoryRecord {
  CString normwrightversion;
  CString acadversion;
  CString computername;
  CString username;
  CString timestamp;  // decimal seconds
  std::int32_t checked = 0;
  std::int32_t errors = 0;
  double conformancelevel = 0;
  double certlevel = 0;
  CString dictionaries;
  CString excludecriteria;
  CString excludedelements;
  std::int32_t checksumexcludecount = 0;
  ChecksumWords checksum{};
  ChecksumWords checksumoldstyle{};
  ChecksumWords filechecksum{};
  CString xrefinfowatermark;
  CString xrefinfofile;
  std::int32_t dynlockedstatus = 0;
  std::int32_t status = 0;  // 0 ok, 2 modified
};

// Builds the book from the record, stores it in record.certificationbook and returns it. With
// `fill` the record is first stamped (product and host versions, the current layout when the
// record has none, the drawing-compare scan settings) and a new history entry is put in front
// of its history. Prints the replacement count. On a failure the previous book stays.
CString BuildCertificationBook(watermarkDataContainer& record, bool fill);

// Reads record.certificationbook back into the record's fields (nothing for an empty book). A
// value that does not convert ends the reading there with "Exception in parsing watermark xml
// string." on the command line: the fields read so far keep their new values, the others their
// old ones. filechecksum is never read; text replacements come back without replacement texts.
void ParseCertificationBook(watermarkDataContainer& record);

// The "certhistoryelement" text of the entry, stamped with the current computer, user, versions
// and time; conformancelevel is 1 for checked <= 1, else 1 - errors / checked.
CString FormatHistoryElement(const CertHistoryRecord& entry);
// The entry of a "certhistoryelement" text; status 2 when filechecksum differs from checksum.
// A value that does not convert ends the reading; the rest keeps its defaults.
CertHistoryRecord ParseHistoryElement(const CString& element);

// Puts the entry in front of the history and rebuilds the book without stamping.
void AppendHistoryEntry(watermarkDataContainer& record, const CertHistoryRecord& entry);
// Sets certlevel (a fraction) and rebuilds the book without stamping.
void SetCertificationLevel(watermarkDataContainer& record, double level);

// "%u,%u,%u,%u,%u" of the words.
CString FormatChecksumWords(const ChecksumWords& words);
