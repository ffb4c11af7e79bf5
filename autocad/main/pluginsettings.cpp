#include "autocad/main/pluginsettings.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "autocad/common/scantypes.h"
#include "autocad/main/configvalues.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/fileops.h"
#include "platform/win/filewrite.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"
#include "platform/win/profile.h"
#include "qvslib/src/base/filepaths.h"

namespace nw::plugin {

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring Trimmed(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

std::optional<int> WholeInt(const std::wstring& text) {
  const auto value = nw::parseInteger(std::wstring_view(Trimmed(text)));
  if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
  return static_cast<int>(*value);
}

void ShowBadValue(const std::wstring& text) { MessageBoxW(nullptr, text.c_str(), L"", MB_OK); }

// The keys of one server-side file. A key's default applies when `defaults` is on or the
// default holds in every file; otherwise a key that gives nothing leaves its setting as it stands.
class ServerFileReader {
 public:
  ServerFileReader(std::wstring file, bool defaults) : file_(std::move(file)), defaults_(defaults) {}

  // True when the file gave a value or the default applied (`target` then changed).
  bool Text(const wchar_t* key, std::wstring& target, const std::wstring& defaultValue, bool everyFile = false,
            bool continued = false) {
    const bool applyDefault = defaults_ || everyFile;
    std::wstring value;
    if (!ReadProfileValue(kConfigSection, key, applyDefault ? defaultValue : L"", value, file_, false, continued) &&
        !applyDefault)
      return false;
    target = value;
    return true;
  }

  void TrimmedText(const wchar_t* key, std::wstring& target, bool continued = false) {
    if (Text(key, target, L"", false, continued)) target = Trimmed(target);
  }

  void Bool(const wchar_t* key, bool& target, bool defaultValue, bool everyFile = false) {
    std::wstring value;
    if (Text(key, value, defaultValue ? L"ON" : L"0", everyFile)) target = IsOnValue(value);
  }

  // Off only for the "off" words; on for anything else, also for an unknown word.
  void InvertedBool(const wchar_t* key, bool& target, bool defaultValue, bool everyFile = false) {
    std::wstring value;
    if (Text(key, value, defaultValue ? L"ON" : L"0", everyFile)) target = !IsOffValue(value);
  }

  // The value when the key gives one (or its default applies); nothing otherwise.
  std::optional<std::wstring> Raw(const wchar_t* key, const std::wstring& defaultValue, bool everyFile = false) {
    std::wstring value;
    if (!Text(key, value, defaultValue, everyFile)) return std::nullopt;
    return value;
  }

  // A real or an empty text; anything else shows `message` and empties the setting.
  void NumberOrEmpty(const wchar_t* key, std::wstring& target, const wchar_t* message) {
    const auto value = Raw(key, L"");
    if (!value) return;
    const std::wstring trimmed = Trimmed(*value);
    if (!trimmed.empty() && !nw::parseDouble(std::wstring_view(trimmed))) {
      ShowBadValue(message);
      target.clear();
      return;
    }
    target = trimmed;
  }

  // An int within [low, high]; outside it or not a number: `message`, the setting kept.
  void Percentage(const wchar_t* key, int& target, int defaultValue, const wchar_t* message) {
    if (defaults_) target = defaultValue;
    const auto value = Raw(key, L"");
    if (!value || value->empty()) return;
    const auto number = WholeInt(*value);
    if (!number || *number < 0 || *number > 100) {
      ShowBadValue(message);
      return;
    }
    target = *number;
  }

  const std::wstring& file() const { return file_; }
  bool defaults() const { return defaults_; }

 private:
  std::wstring file_;
  bool defaults_;
};

void SetScanType(int code, bool enabled) {
  auto& types = EnabledScanTypes();
  const auto at = std::find(types.begin(), types.end(), code);
  if (enabled && at == types.end()) {
    types.push_back(code);
    std::sort(types.begin(), types.end(), [](int a, int b) {
      return std::find(kScanTypeCodes.begin(), kScanTypeCodes.end(), a) <
             std::find(kScanTypeCodes.begin(), kScanTypeCodes.end(), b);
    });
  } else if (!enabled && at != types.end()) {
    types.erase(at);
  }
}

}  // namespace

std::wstring PluginSettings::MainFile() const { return serverDir + L"/config/AutoCAD.cfg"; }
std::wstring PluginSettings::DataSourceFile(const std::wstring& name) const {
  return serverDir + L"/config/" + name + L".cfg";
}
std::wstring PluginSettings::ClientFile() const { return clientDir + L"/config/AutoCAD_Client.cfg"; }

void PluginSettings::LoadSettings(const std::wstring& dataSourceName, bool defaults) {
  // Every key is one profile read: one look at each file serves them all.
  const nw::ProfileReadScope oneLook;
  const std::wstring file = dataSourceName.empty() ? MainFile() : DataSourceFile(dataSourceName);
  if (!dataSourceName.empty() && !Exists(file)) return;
  // A file that is there but no regular file (a folder, a FIFO) gives none of its keys: say so.
  if (Exists(file)) {
    nw::FileStatus readable;
    if (const int fd = nw::openForReading(nw::pathFromWide(file), readable); fd >= 0) ::close(fd);
    if (!readable) ShowBadValue(L"The settings file cannot be read: " + nw::fromAnsi(readable.message));
  }
  ServerFileReader reader(file, defaults);

  if (!fileDsnOverride.empty()) {
    fileDsnDir = fileDsnOverride;
  } else {
    std::wstring folder;
    reader.Text(L"FileDSN_Dir", folder, L"");
    if (!folder.empty() && Exists(folder)) fileDsnDir = folder;
  }
  reader.Text(L"CommandsMappingMedia", commandsMappingMedia, L"File", true);
  reader.Text(L"CommandsMappingLocation", commandsMappingLocation, serverDir + L"/config/commands.mapping");
  reader.Text(L"UsersFileLocation", usersFileLocation, serverDir + L"/users/normwright.pwl");
  reader.Bool(L"AllowOldFormPasswords", allowOldFormPasswords, false);
  if (reader.Text(L"FileDictionaryLocation", fileDictionaryLocation, L""))
    fileDictionaryLocation = ExpandConfigMacros(fileDictionaryLocation, file);
  if (const auto tolerance = reader.Raw(L"EntityTolerance", L"0", true))
    entityTolerance = nw::parseDouble(std::wstring_view(*tolerance)).value_or(0);
  reader.Bool(L"AUTOCHANGEPROFILE", autoChangeProfile, false);
  reader.Bool(L"CustomStandardChange", customStandardChange, false);
  reader.Bool(L"_NORMWRIGHT_ALLOW_UNKNOWN_CONFORMING_BLOCKS", allowUnknownConformingBlocks, false);
  reader.Bool(L"_NORMWRIGHT_ALLOW_NESTED_BLOCKS", allowNestedBlocks, false);
  reader.Bool(L"_NORMWRIGHT_CHECK_BLOCK_ELEMENT_PROPS", checkBlockElementProps, false);
  reader.Bool(L"_NORMWRIGHT_CHECK_LINEAR", checkLinear, true);
  reader.Bool(L"_NORMWRIGHT_CHECK_TEXT", checkText, true);
  reader.Bool(L"_NORMWRIGHT_CHECK_DIMENSION", checkDimension, true);
  reader.Bool(L"_NORMWRIGHT_CHECK_BLOCKS", checkBlocks, true);
  reader.Bool(L"_NORMWRIGHT_CHECK_LEADER", checkLeader, true);
  reader.Bool(L"_NORMWRIGHT_CHECK_HATCH", checkHatch, true);
  reader.Bool(L"_NORMWRIGHT_CHECK_SOLID", checkSolid, true);
  SetScanType(1, checkLinear);
  SetScanType(3, checkText);
  SetScanType(6, checkDimension);
  SetScanType(0, checkBlocks);
  SetScanType(7, checkLeader);
  SetScanType(8, checkHatch);
  SetScanType(9, checkSolid);
  reader.Bool(L"_NORMWRIGHT_MARKERCELL", markerCell, false);
  reader.Bool(L"_NORMWRIGHT_CREATEUI_PROGRAMMATICALLY", createUiProgrammatically, true, true);
  reader.InvertedBool(L"_NORMWRIGHT_BLOCK_FULLPATH", blockFullPath, true, true);
  reader.Text(L"_NORMWRIGHT_WATERMARK_CROSS", watermarkCross, L"");
  reader.InvertedBool(L"_NORMWRIGHT_BRANDING_AUTO", brandingAuto, true, true);
  reader.Bool(L"_NORMWRIGHT_USE_CUSTOM_CURSOR", useCustomCursor, true, true);
  reader.Bool(L"_NORMWRIGHT_CHECK_XREF_INCONFORM", checkXrefInConform, false, true);
  if (const auto value = reader.Raw(L"_NORMWRIGHT_BRANDING_AUTO_DEFAULT", L"3", true))
    brandingAutoDefault = WholeInt(*value).value_or(0);
  reader.Text(L"_NORMWRIGHT_BORDERSHEETS", borderSheets, L"");
  reader.Text(L"_NORMWRIGHT_USEVERSION", useVersion, L"");
  reader.Text(L"_NORMWRIGHT_DISALLOWED_TABLE_NAMES", disallowedTableNames, L"");
  reader.Text(L"_NORMWRIGHT_LWDEFAULT", lwDefaultList, L"");
  if (defaults) drawingScaleUseDefault = 0;
  if (const auto value = reader.Raw(L"_NORMWRIGHT_DRAWINGSCALE_USE_DEFAULT", L""))
    drawingScaleUseDefault = WholeInt(*value).value_or(drawingScaleUseDefault);
  reader.Text(L"_NORMWRIGHT_LSPFILEFORSILENMODE", silentModeLispFile, L"");
  reader.Text(L"_NORMWRIGHT_REPLACETEXT_DATE_FORMAT", replaceTextDateFormat, L"");
  reader.Text(L"_NORMWRIGHT_REPLACETEXT_DATE_STRING", replaceTextDateString, L"");
  reader.Text(L"_NORMWRIGHT_REPLACETEXT_DICTVERSION_STRING", replaceTextDictVersionString, L"");
  reader.Text(L"_NORMWRIGHT_REPLACETEXT_USERDEFINED_STRING", replaceTextUserDefinedString, L"");
  reader.Text(L"_NORMWRIGHT_REPLACETEXT_USERNAME_STRING", replaceTextUserNameString, L"");
  std::wstring customCommands;
  reportCustomCommandsRead = ReadProfileValue(kConfigSection, L"_NORMWRIGHT_REPORT_CUSTOM_COMMANDS", L"",
                                              customCommands, file, false, false) == 1;
  if (reportCustomCommandsRead || defaults) reportCustomCommands = customCommands;
  reader.Text(L"_NORMWRIGHT_REPORT_CUSTOM_FILE", reportCustomFile, L"");
  reader.TrimmedText(L"_NORMWRIGHT_CONVENTION_FILENAME", conventionFileName, true);
  reader.TrimmedText(L"_NORMWRIGHT_CONVENTION_FILENAME_DESCR", conventionFileNameDescription, true);
  reader.TrimmedText(L"_NORMWRIGHT_CONVENTION_LAYERNAME", conventionLayerName);
  reader.NumberOrEmpty(L"_NORMWRIGHT_BLOCK_INSERT_DEFAULT_SCALE", blockInsertDefaultScale,
                       L"Invalid input for _NORMWRIGHT_BLOCK_INSERT_DEFAULT_SCALE. It has to be double of empty.");
  reader.Text(L"_NORMWRIGHT_ALLOWED_TABLE_NAMES", allowedTableNames, L"");
  reader.Text(L"_NORMWRIGHT_CHECK_IGNORED_LEVELS", checkIgnoredLevels, L"");
  reader.Text(L"_NORMWRIGHT_AUXSUPPORT_FILE_PATHS", auxSupportFilePaths, L"");
  reader.Bool(L"_NORMWRIGHT_ERROR_ON_NOBRANDING", errorOnNoBranding, false);
  reader.Bool(L"_NORMWRIGHT_INCLUDE_ATTRIB_IN_HASH", includeAttributesInHash, false);
  if (const auto value = reader.Raw(L"_NORMWRIGHT_DRAWINGSCALE_DEFAULT_VALUE", L"1.0"))
    drawingScaleDefaultValue = nw::parseDouble(std::wstring_view(*value)).value_or(1.0);
  reader.TrimmedText(L"_NORMWRIGHT_DRAWINGSCALE_VALUES", drawingScaleValues);
  reader.TrimmedText(L"_NORMWRIGHT_DRAWINGSCALE_COMMAND", drawingScaleCommand);
  reader.Bool(L"_NORMWRIGHT_PROMPT_DRAWINGSCALES", promptDrawingScales, false);
  reader.Bool(L"_NORMWRIGHT_DRAWINGSCALE_ALLOW_NONE", drawingScaleAllowNone, true);
  reader.TrimmedText(L"_NORMWRIGHT_XVT_TITLEBLOCK", titleBlock);
  reader.TrimmedText(L"_NORMWRIGHT_XVT_SCALEBLOCK", scaleBlock);
  reader.TrimmedText(L"_NORMWRIGHT_XVT_OVERVIEWBLOCK", overviewBlock);
  reader.TrimmedText(L"_NORMWRIGHT_XVT_NORTHARROWBLOCK", northArrowBlock);
  reader.TrimmedText(L"_NORMWRIGHT_XVT_REFPOINTBLOCK", refPointBlock);
  if (reader.Text(L"_NORMWRIGHT_CERTPERCENT_VALUES", certificationLevelsText, L"")) {
    certificationLevels.clear();
    if (!certificationLevelsText.empty()) {
      if (auto parsed = ParseCertificationLevels(certificationLevelsText)) {
        certificationLevels = *parsed;
      } else {
        acutPrintf(L"Normwright : error processing certification points string.\r\n");
        certificationLevelsText.clear();
      }
    }
  }
  reader.Text(L"_NORMWRIGHT_REPLACETEXT_CERTPERCENT_STRING", replaceTextCertPercentString, L"");
  reader.Bool(L"_NORMWRIGHT_WATERMARK_AUTOUPDATE", watermarkAutoUpdate, false);
  reader.Text(L"_NORMWRIGHT_REPLACETEXT_CERTTRESHOLD_STRING", replaceTextCertThresholdString, L"");
  reader.Text(L"_NORMWRIGHT_WATERMARK_BLOCK_EXCLUSIONS", watermarkBlockExclusions, L"");
  reader.Text(L"_NORMWRIGHT_WATERMARK_XREF_EXCLUSIONS", watermarkXrefExclusions, L"");
  reader.Text(L"_NORMWRIGHT_WATERMARK_LOCKED_STRING", watermarkLockedString, L"");
  reader.Bool(L"_NORMWRIGHT_SKIPMODEL_INPAPERSPACECONFORM", skipModelInPaperSpaceConform, false);
  reader.Bool(L"_NORMWRIGHT_WATERMARK_PROMPTBEFOREREPLACE", watermarkPromptBeforeReplace, true);
  reader.Text(L"_NORMWRIGHT_COMMANDSMAPING_VERSION_REQUEST", commandsMappingVersionRequest, L"");
  reader.Text(L"_NORMWRIGHT_CHECKOPENPLINE_LAYER", checkOpenPlineLayers, L"");
  if (const auto value = reader.Raw(L"_NORMWRIGHT_BRANDINGMISSING_ERRORMSG", L"1"))
    brandingMissingErrorMessage = WholeInt(*value).value_or(1);
  reader.Text(L"_NORMWRIGHT_BRANDINGMISSING_CUSTOMMSG", brandingMissingCustomMessage, L"");
  reader.Bool(L"_NORMWRIGHT_BLOCKSTAT_REPORTING", blockStatReporting, false);
  reader.NumberOrEmpty(L"_NORMWRIGHT_BLOCK_INSERT_DEFAULT_ANGLE", blockInsertDefaultAngle,
                       L"Invalid input for _NORMWRIGHT_BLOCK_INSERT_DEFAULT_ANGLE. It has to be double of empty.");
  if (const auto value = reader.Raw(L"_NORMWRIGHT_BLOCKNEST_MAXDEPTH", L"1")) {
    const auto depth = WholeInt(*value);
    if (!depth || *depth < 0)
      ShowBadValue(L"Invalid input for _NORMWRIGHT_BLOCKNEST_MAXDEPTH. It has to be integer greater or equal to "
                   L"zero. Using default(1).");
    if (!depth)
      blockNestMaxDepth = 1;
    else if (*depth >= 0)
      blockNestMaxDepth = *depth;
  }
  reader.Bool(L"_NORMWRIGHT_REPORTSETTINGS_NEWVERSION", reportSettingsNewVersion, true);
  reader.Percentage(L"_NORMWRIGHT_MIN_WM_ENTITY_CONFORMANCE", minWatermarkEntityConformance, 100,
                    L"Invalid input for _NORMWRIGHT_MIN_WM_ENTITY_CONFORMANCE. It has to be integer in interval [0, "
                    L"100]. Using default(100).");
  reader.Percentage(L"_NORMWRIGHT_MIN_WM_SETTINGS_CONFORMANCE", minWatermarkSettingsConformance, 100,
                    L"Invalid input for _NORMWRIGHT_MIN_WM_SETTINGS_CONFORMANCE. It has to be integer in interval "
                    L"[0, 100]. Using default(100).");
  reader.Percentage(L"_NORMWRIGHT_MIN_WM_CUSTCOMMANDS_CONFORMANCE", minWatermarkCustomCommandsConformance, 0,
                    L"Invalid input for _NORMWRIGHT_MIN_WM_CUSTCOMMANDS_CONFORMANCE. It has to be integer in "
                    L"interval [0, 100]. Using default(0).");
  if (dataSourceName.empty()) reader.Text(kFileDsnPasswordKeyName, fileDsnPasswordKey, L"");
  if (dataSourceName.empty()) reader.Text(L"_NORMWRIGHT_BUILD_PUBLICKEY", buildPublicKey, L"");

  const std::wstring client = ClientFile();
  std::wstring dictionary;
  if (fileDictionaryLocation.empty() &&
      ReadProfileValue(kConfigSection, L"FileDictionaryLocation", L"", dictionary, client, false, false))
    fileDictionaryLocation = ExpandConfigMacros(dictionary, client);
  const auto clientValue = [&](const wchar_t* key, std::wstring& target, const std::wstring& defaultValue,
                               bool expand) {
    ReadProfileValue(kConfigSection, key, defaultValue, target, client, true, false);
    if (expand) target = ExpandConfigMacros(target, client);
  };
  clientValue(L"MenuLocation", menuLocation, clientDir + L"/Menus", true);
  clientValue(L"ExecutableLocation", executableLocation, clientDir + L"/bin", true);
  clientValue(L"SheetpullEXE", sheetpullExe, clientDir + L"/bin/Sheetpull.exe", true);
  clientValue(L"HTMLReportEXE", htmlReportExe, clientDir + L"/bin/Dictprint.exe", true);
  clientValue(L"ReleaseNotesLocation", releaseNotesLocation, clientDir + L"/docs/AutoCAD readme.html", true);
  clientValue(L"HelpFileLocation", helpFileLocation, clientDir + L"/docs/Normwright for AutoCad Help.chm", true);
  clientValue(L"TechSupportLocation", techSupportLocation, L"", true);
  clientValue(L"WebsiteLocation", websiteLocation, L"", false);
  clientValue(L"SampleFileLocation", sampleFileLocation, clientDir + L"/Samples", false);
}

std::wstring PluginSettings::CustomSettingsFile() {
  const CString folder = GetClientCacheFolder();
  if (folder.IsEmpty()) return {};
  return std::wstring(folder.GetString()) + L"/CustomSettings.bin";
}

void PluginSettings::ReadCustomSettings() {
  checkForNewVersion = true;
  autoUpdate = false;
  const std::wstring path = CustomSettingsFile();
  if (path.empty()) return;
  std::ifstream in(nw::pathFromWide(path), std::ios::binary);
  char bytes[2] = {1, 0};
  if (!in || !in.read(bytes, 2)) return;
  checkForNewVersion = bytes[0] != 0;
  autoUpdate = bytes[1] != 0;
}

void PluginSettings::SaveCustomSettings() const {
  const std::wstring path = CustomSettingsFile();
  if (path.empty()) return;
  const char bytes[2] = {static_cast<char>(checkForNewVersion ? 1 : 0), static_cast<char>(autoUpdate ? 1 : 0)};
  nw::writeFileIfChanged(nw::pathFromWide(path), std::string_view(bytes, 2));
}

}  // namespace nw::plugin
