// watermarkDataContainer: the certification record of one layout's certification, and its
// companion text-replacement records.
//
// A plain value type. Copying copies every field but the six check counters (entitiesChecked
// … commandsFailed): a copy starts with them at 0 and an assignment leaves the target's as they
// were; replaceTexts is replaced whole. Checksums are five unsigned 32-bit words. The record's
// checksums are computed from the working drawing by certification's ComputeChecksums
// (autocad/branding/drawingchecksums.h).
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "platform/cad/dbid.h"
#include "platform/mfc/afxstr.h"

using ChecksumWords = std::array<std::uint32_t, 5>;

// The method of a record's checksums: 1 the filer checksum, 2 the layout checksum, 3 the layout
// checksum with a block reference's attributes and a polyline's or mesh's vertices taken in.
// A certificate is verified by the method it was taken with; a new one takes the newest.
constexpr std::int32_t kSubEntitiesChecksumVersion = 3;

// One text replacement of the certification block.
struct ReplaceTextEntry {
  CString configName;     // configuration key
  CString originalText;   // the entity's text before replacement
  CString toBeReplaced;   // the placeholder
  CString replacement;    // not kept in the book
  CString objectHandle;   // the entity's handle as text
};

// By configuration key, ordered by plain code-unit comparison.
using ReplaceTextMap = std::map<CString, ReplaceTextEntry>;

class watermarkDataContainer {
 public:
  watermarkDataContainer() = default;
  watermarkDataContainer(const watermarkDataContainer& other) { *this = other; }
  watermarkDataContainer& operator=(const watermarkDataContainer& other);

  // Keeps the entries of `texts` whose handle text is not empty.
  void SetReplaceTexts(const ReplaceTextMap& texts);

  CString datatable;
  std::int32_t checked = 0;
  std::int32_t errors = 0;
  CString username;
  CString computername;
  std::int64_t timestamp = 0;
  ChecksumWords checksum{};
  std::int32_t watermarkversion = kSubEntitiesChecksumVersion;
  CString normwrightversion;
  CString acadversion;
  CString layout;
  double certlevel = 1.0;
  double conformancelevel = 1.0;
  CString datasource;
  CString certpoints;
  std::int32_t checksumexcludecount = 0;
  CString checksumexcludecriteria;
  CString checksumexcludeelements;
  CString blockname;
  ChecksumWords checksumoldstyle{};
  ChecksumWords filechecksum{};
  CString dynamicwatermarkhistory;
  std::int32_t watermarklocked = 0;
  CString dynlockhistory;
  CString dcscansettings;
  CString checksumxrefinfo;
  CString currentXrefInfo;
  ReplaceTextMap replaceTexts;
  CString certificationbook;
  std::int32_t entitiesChecked = 0, entitiesFailed = 0;
  std::int32_t settingsChecked = 0, settingsFailed = 0;
  std::int32_t commandsChecked = 0, commandsFailed = 0;
};

// The computer's name; empty when it cannot be read.
CString GetComputerNameText();
// The name of the user logged in to the plug-in; empty while nobody is logged in.
CString GetLoggedInUserName();
