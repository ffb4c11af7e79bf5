/*
 * Copies certification records field by field, filters the text replacements they carry, and reads
 * the computer name from Windows and the user name from the plug-in's login state.
 */
#include "autocad/scan/watermarkdata.h"

#include "autocad/main/pluginstate.h"
#include "platform/win/accounts.h"

// The fields are assigned by hand and the copy constructor delegates here, so a new field needs
// its own line or it is lost in copies and assignments alike.
watermarkDataContainer& watermarkDataContainer::operator=(const watermarkDataContainer& other) {
  if (this == &other) return *this;
  datatable = other.datatable;
  checked = other.checked;
  errors = other.errors;
  username = other.username;
  computername = other.computername;
  timestamp = other.timestamp;
  checksum = other.checksum;
  watermarkversion = other.watermarkversion;
  normwrightversion = other.normwrightversion;
  acadversion = other.acadversion;
  layout = other.layout;
  certlevel = other.certlevel;
  conformancelevel = other.conformancelevel;
  datasource = other.datasource;
  certpoints = other.certpoints;
  checksumexcludecount = other.checksumexcludecount;
  checksumexcludecriteria = other.checksumexcludecriteria;
  checksumexcludeelements = other.checksumexcludeelements;
  blockname = other.blockname;
  checksumoldstyle = other.checksumoldstyle;
  filechecksum = other.filechecksum;
  dynamicwatermarkhistory = other.dynamicwatermarkhistory;
  watermarklocked = other.watermarklocked;
  dynlockhistory = other.dynlockhistory;
  dcscansettings = other.dcscansettings;
  checksumxrefinfo = other.checksumxrefinfo;
  currentXrefInfo = other.currentXrefInfo;
  replaceTexts = other.replaceTexts;
  certificationbook = other.certificationbook;
  return *this;
}

void watermarkDataContainer::SetReplaceTexts(const ReplaceTextMap& texts) {
  // The map is emptied before texts is read, so the argument must not be this record's own
  // replaceTexts.
  replaceTexts.clear();
  for (const auto& [key, entry] : texts)
    if (!entry.objectHandle.IsEmpty()) replaceTexts.emplace(key, entry);
}

CString GetComputerNameText() {
  wchar_t name[1024] = L"";
  // On input size is the buffer's capacity in characters, terminator included. On success the name
  // is terminated, so the text can be taken without looking at size again.
  DWORD size = 1024;
  if (!GetComputerNameW(name, &size)) return CString();
  return CString(name);
}

// The connection record also holds the name the login dialog is prefilled with while nobody is
// logged in: that user did not log in.
CString GetLoggedInUserName() {
  return nw::plugin::IsLoggedIn() ? CString(nw::plugin::Plugin().connection.userName.c_str()) : CString();
}
