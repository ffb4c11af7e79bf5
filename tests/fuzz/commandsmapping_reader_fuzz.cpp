// Fuzz target of the commands mapping file: any file loads, and every look-up and list
// translation over what it holds (its keys and values as key-ins, command texts and lists)
// answers without a crash or a hang. The input's own text is also split as a range list and
// matched as a command pattern.
#include <cstddef>
#include <cstdint>

#include "platform/win/codepage.h"
#include "qvslib/src/base/commandsmapping.h"
#include "tests/fuzz/fuzzinput.h"

namespace {

CString Joined(const KNCMapStringToString& map, bool keys) {
  CString list;
  for (const auto& [key, value] : map.pairs()) list += (keys ? key : value) + L",";
  return list;
}

void LookUpEverything(CommandsMappingFile& mapping) {
  CString a, b, c, d;
  for (const auto& [key, value] : mapping.commands.pairs()) {
    mapping.ParseKeyin(key + L" " + value, a, b, c);
    mapping.GetKeyinArguments(key + L"=" + value, a, b);
    mapping.FindKeyinForCommand(value, a, b);
    MatchCommandPattern(key, value, a);
  }
  for (const auto& [item, key] : mapping.aliases.pairs()) {
    mapping.ParseAliasKeyin(key + L" " + item + L"=1", a, b, c);
    mapping.KeyinPrefixForAlias(key);
    mapping.ReverseLookupAlias(key, a);
  }
  for (const auto& [key, value] : mapping.colors.pairs()) {
    mapping.LookupColor(key, a);
    mapping.ReverseLookupColor(value, b);
  }
  mapping.ColorListToColorIndexList(Joined(mapping.colors, true));
  mapping.ColorIndexListToColorList(Joined(mapping.colors, false));
  mapping.WeightListToLineWeightList(Joined(mapping.weights, true));
  mapping.LineWeightListToWeightList(Joined(mapping.weights, false));
  mapping.LevelListToLayerList(Joined(mapping.levels, true));
  mapping.LayerListToLevelList(Joined(mapping.levels, false));
  mapping.LineStyleListToLinetypeList(Joined(mapping.lineStyles, true));
  mapping.LinetypeListToLineStyleList(Joined(mapping.lineStyles, false));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = nwfuzz::InputText(data, size);
  CommandsMappingFile mapping;
  const CString path(nwfuzz::WriteInputFile("commands.mapping", input).wstring());
  if (!mapping.Open(path)) nwfuzz::Fail("an existing mapping file opens");
  mapping.LoadVersion();
  mapping.LoadAliases();
  mapping.LoadValueMaps();
  mapping.LoadMappingCommands();
  LookUpEverything(mapping);

  const CString text(nw::fromAnsi(input.substr(0, 4096)));
  SplitCommaRangeList(text, true);
  CString capture;
  MatchCommandPattern(text, text, capture);
  return 0;
}
