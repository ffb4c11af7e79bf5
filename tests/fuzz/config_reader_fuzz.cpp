// Fuzz target of the plug-in's configuration files: the whole-file INI reader and the value
// readers (continued keys, "$(name)" references, certification levels) over every key the file
// holds. Nothing is written back; any file reads without a crash or a hang.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "autocad/main/configvalues.h"
#include "autocad/main/iniparser.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring file = nwfuzz::WriteInputFile("normwright.cfg", nwfuzz::InputText(data, size)).wstring();
  CIniParser parser;
  if (parser.Load(file) == CIniParser::kMissing) nwfuzz::Fail("an existing file is not missing");
  for (const CIniParser::Record& record : parser.records()) {
    if (record.section.empty()) continue;
    for (const auto& [key, unused] : record.values) {
      if (key.empty()) continue;
      std::wstring value;
      nw::plugin::ReadProfileValue(record.section, key, L"", value, file, false, true);
      nw::plugin::IsOnValue(value);
      nw::plugin::IsOffValue(value);
      nw::plugin::ExpandConfigMacros(value, file);
      if (const auto levels = nw::plugin::ParseCertificationLevels(value)) {
        for (std::size_t i = 1; i < levels->size(); ++i)
          if (!((*levels)[i - 1] < (*levels)[i])) nwfuzz::Fail("levels rise strictly");
        if (levels->empty() || !(levels->back() >= 100)) nwfuzz::Fail("levels end at 100 or more");
        for (double level : *levels)
          if (!std::isfinite(level)) nwfuzz::Fail("levels are finite numbers");
      }
    }
  }
  return 0;
}
