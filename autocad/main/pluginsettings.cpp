#include "autocad/main/pluginsettings.h"

#include "autocad/main/configvalues.h"
#include "platform/cad/acedads.h"
#include "platform/win/fileops.h"
#include "platform/win/numtext.h"

namespace nw::plugin {

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// One key of a server-side file: the default applies when `defaults` is on or the key's default
// holds in every file; a key that gives nothing leaves `target` as it stands otherwise.
class ServerFileReader {
 public:
  ServerFileReader(std::wstring file, bool defaults) : file_(std::move(file)), defaults_(defaults) {}

  void Text(const wchar_t* key, std::wstring& target, const std::wstring& defaultValue, bool everyFile = false) {
    const bool applyDefault = defaults_ || everyFile;
    std::wstring value;
    if (ReadProfileValue(kConfigSection, key, applyDefault ? defaultValue : L"", value, file_, false, false) ||
        applyDefault)
      target = value;
  }

  void Bool(const wchar_t* key, bool& target, bool defaultValue, bool everyFile = false) {
    std::wstring value = target ? L"ON" : L"0";
    Text(key, value, defaultValue ? L"ON" : L"0", everyFile);
    target = IsOnValue(value);
  }

  const std::wstring& file() const { return file_; }

 private:
  std::wstring file_;
  bool defaults_;
};

}  // namespace

std::wstring PluginSettings::MainFile() const { return serverDir + L"/config/AutoCAD.cfg"; }
std::wstring PluginSettings::DataSourceFile(const std::wstring& name) const {
  return serverDir + L"/config/" + name + L".cfg";
}
std::wstring PluginSettings::ClientFile() const { return clientDir + L"/config/AutoCAD_Client.cfg"; }

void PluginSettings::LoadSettings(const std::wstring& dataSourceName, bool defaults) {
  const std::wstring file = dataSourceName.empty() ? MainFile() : DataSourceFile(dataSourceName);
  if (!dataSourceName.empty() && !Exists(file)) return;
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
  std::wstring dictionary;
  if (ReadProfileValue(kConfigSection, L"FileDictionaryLocation", L"", dictionary, file, false, false))
    fileDictionaryLocation = ExpandConfigMacros(dictionary, file);
  else if (defaults)
    fileDictionaryLocation.clear();

  std::wstring tolerance;
  ReadProfileValue(kConfigSection, L"EntityTolerance", L"0", tolerance, file, false, false);
  entityTolerance = nw::parseDouble(std::wstring_view(tolerance)).value_or(0);

  reader.Bool(L"_NORMWRIGHT_MARKERCELL", markerCell, false);
  reader.Bool(L"_NORMWRIGHT_CREATEUI_PROGRAMMATICALLY", createUiProgrammatically, true, true);
  reader.Text(L"_NORMWRIGHT_LSPFILEFORSILENMODE", silentModeLispFile, L"");

  std::wstring levels = certificationLevelsText;
  reader.Text(L"_NORMWRIGHT_CERTPERCENT_VALUES", levels, L"");
  certificationLevelsText = levels;
  certificationLevels.clear();
  if (!levels.empty()) {
    if (auto parsed = ParseCertificationLevels(levels)) {
      certificationLevels = *parsed;
    } else {
      acutPrintf(L"Normwright : error processing certification points string.\r\n");
      certificationLevelsText.clear();
    }
  }

  const std::wstring client = ClientFile();
  if (fileDictionaryLocation.empty() &&
      ReadProfileValue(kConfigSection, L"FileDictionaryLocation", L"", dictionary, client, false, false))
    fileDictionaryLocation = ExpandConfigMacros(dictionary, client);
  ReadProfileValue(kConfigSection, L"MenuLocation", clientDir + L"/Menus", menuLocation, client, true, false);
  menuLocation = ExpandConfigMacros(menuLocation, client);
  ReadProfileValue(kConfigSection, L"ExecutableLocation", clientDir + L"/bin", executableLocation, client, true,
                   false);
  executableLocation = ExpandConfigMacros(executableLocation, client);
}

}  // namespace nw::plugin
