// The plug-in's settings, read from the configuration files of the server and client folders:
// server/config/AutoCAD.cfg (the main file), server/config/<data source>.cfg (a data source's
// overrides, read only when it exists) and client/config/AutoCAD_Client.cfg, all in section
// "Normwright".
//
// LoadSettings(name, defaults) reads the main file (empty name) or the data-source file, then
// the client file; with `defaults` the keys a file lacks get their defaults, without it they keep
// what an earlier call set, except the keys whose default applies in every file. The client
// file's missing or empty keys are written back with their defaults. Only the keys the start-up
// and login need are held so far.
#pragma once

#include <string>
#include <vector>

namespace nw::plugin {

struct PluginSettings {
  std::wstring serverDir;
  std::wstring clientDir;
  std::wstring fileDsnOverride;  // the command line's "/d" folder; replaces FileDSN_Dir

  std::wstring fileDsnDir;
  std::wstring commandsMappingMedia;
  std::wstring commandsMappingLocation;
  std::wstring usersFileLocation;
  std::wstring fileDictionaryLocation;
  double entityTolerance = 0;
  bool markerCell = false;
  bool createUiProgrammatically = true;
  std::wstring silentModeLispFile;
  std::wstring certificationLevelsText;
  std::vector<double> certificationLevels;
  std::wstring menuLocation;
  std::wstring executableLocation;

  // REQUIRES: serverDir and clientDir are set.
  void LoadSettings(const std::wstring& dataSourceName, bool defaults);

  std::wstring MainFile() const;
  std::wstring DataSourceFile(const std::wstring& name) const;
  std::wstring ClientFile() const;
};

}  // namespace nw::plugin
