// The plug-in's settings, read from the configuration files of the server and client folders:
// server/config/AutoCAD.cfg (the main file), server/config/<data source>.cfg (a data source's
// overrides, read only when it exists) and client/config/AutoCAD_Client.cfg, all in section
// "Normwright"; and the per-user custom settings file CustomSettings.bin (two flag bytes).
//
// LoadSettings(name, defaults) reads the main file (empty name) or the data-source file, then
// the client file; with `defaults` the keys a file lacks get their defaults, without it they keep
// what an earlier call set, except the keys whose default applies in every file. The client
// file's empty keys are written back with their defaults; keys it lacks take their defaults and
// leave the file as it is. A value of the wrong form
// either takes the row's fallback silently or shows the row's message box (empty title) and
// takes its fallback; a bad certification-levels text is printed on the command line. Reading
// also sets the enabled scan types (scantypes.h) from the seven _NORMWRIGHT_CHECK_* keys.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nw::plugin {

// The main file's key of the file DSNs' password key: a secret, which no window shows.
inline constexpr const wchar_t* kFileDsnPasswordKeyName = L"FileDSN_PasswordKey";

struct PluginSettings {
  // Custom settings file (per user).
  bool checkForNewVersion = true;
  bool autoUpdate = false;

  // Registry roots and the command line.
  std::wstring serverDir;
  std::wstring clientDir;
  std::wstring fileDsnOverride;  // the command line's "/d" folder; replaces FileDSN_Dir

  // Main and data-source files, in reading order.
  std::wstring fileDsnDir;
  std::wstring commandsMappingMedia;
  std::wstring commandsMappingLocation;
  std::wstring usersFileLocation;
  // Whether a password still kept as an old check value logs in (AllowOldFormPasswords): such a
  // value lets many other passwords in, so it is off unless the administrator turns it on.
  bool allowOldFormPasswords = false;
  std::wstring fileDictionaryLocation;
  double entityTolerance = 0;
  bool autoChangeProfile = false;
  bool customStandardChange = false;
  bool allowUnknownConformingBlocks = false;
  bool allowNestedBlocks = false;
  bool checkBlockElementProps = false;
  bool checkLinear = true;
  bool checkText = true;
  bool checkDimension = true;
  bool checkBlocks = true;
  bool checkLeader = true;
  bool checkHatch = true;
  bool checkSolid = true;
  bool markerCell = false;
  bool createUiProgrammatically = true;
  bool blockFullPath = true;
  std::wstring watermarkCross;
  bool brandingAuto = true;
  bool useCustomCursor = true;
  bool checkXrefInConform = false;
  int brandingAutoDefault = 3;
  std::wstring borderSheets;
  std::wstring useVersion;
  std::wstring disallowedTableNames;
  std::wstring lwDefaultList;
  int drawingScaleUseDefault = 0;
  std::wstring silentModeLispFile;
  std::wstring replaceTextDateFormat;
  std::wstring replaceTextDateString;
  std::wstring replaceTextDictVersionString;
  std::wstring replaceTextUserDefinedString;
  std::wstring replaceTextUserNameString;
  std::wstring reportCustomCommands;
  bool reportCustomCommandsRead = false;  // the last load gave the key: its names are due to be loaded again
  std::wstring reportCustomFile;
  std::wstring conventionFileName;
  std::wstring conventionFileNameDescription;
  std::wstring conventionLayerName;
  std::wstring blockInsertDefaultScale;  // a number or empty
  std::wstring allowedTableNames;
  std::wstring checkIgnoredLevels;
  std::wstring auxSupportFilePaths;
  bool errorOnNoBranding = false;
  bool includeAttributesInHash = false;
  double drawingScaleDefaultValue = 1.0;
  std::wstring drawingScaleValues;
  std::wstring drawingScaleCommand;
  bool promptDrawingScales = false;
  bool drawingScaleAllowNone = true;
  std::wstring titleBlock;
  std::wstring scaleBlock;
  std::wstring overviewBlock;
  std::wstring northArrowBlock;
  std::wstring refPointBlock;
  std::wstring certificationLevelsText;
  std::vector<double> certificationLevels;
  std::wstring replaceTextCertPercentString;
  bool watermarkAutoUpdate = false;
  std::wstring replaceTextCertThresholdString;
  std::wstring watermarkBlockExclusions;
  std::wstring watermarkXrefExclusions;
  std::wstring watermarkLockedString;
  bool skipModelInPaperSpaceConform = false;
  bool watermarkPromptBeforeReplace = true;
  std::wstring commandsMappingVersionRequest;
  std::wstring checkOpenPlineLayers;
  int brandingMissingErrorMessage = 1;
  std::wstring brandingMissingCustomMessage;
  bool blockStatReporting = false;
  std::wstring blockInsertDefaultAngle;  // a number or empty
  int blockNestMaxDepth = 1;
  bool reportSettingsNewVersion = true;
  int minWatermarkEntityConformance = 100;
  int minWatermarkSettingsConformance = 100;
  int minWatermarkCustomCommandsConformance = 0;
  // Key text for the passwords in file DSNs (main file only, key FileDSN_PasswordKey). Empty
  // keeps the historical key derived from each DSN's UID, so existing DSNs still decrypt.
  std::wstring fileDsnPasswordKey;
  // The build publisher's Ed25519 public key, 64 hex digits (main file only); builds copied from
  // the server are loaded only when their program files verify with it.
  std::wstring buildPublicKey;

  // Client file.
  std::wstring menuLocation;
  std::wstring executableLocation;
  std::wstring sheetpullExe;
  std::wstring htmlReportExe;
  std::wstring releaseNotesLocation;
  std::wstring helpFileLocation;
  std::wstring techSupportLocation;  // the addresses belong to the installation: no default
  std::wstring websiteLocation;
  std::wstring sampleFileLocation;

  // REQUIRES: serverDir and clientDir are set.
  void LoadSettings(const std::wstring& dataSourceName, bool defaults);

  std::wstring MainFile() const;
  std::wstring DataSourceFile(const std::wstring& name) const;
  std::wstring ClientFile() const;

  // CustomSettings.bin in the client cache folder: byte 0 check-for-new-version, byte 1
  // auto-update. Reading a file that cannot be opened (or is short) gives 1 and 0; failures of
  // saving are ignored.
  void ReadCustomSettings();
  void SaveCustomSettings() const;
  static std::wstring CustomSettingsFile();
};

}  // namespace nw::plugin
