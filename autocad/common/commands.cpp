/*
 * Turns drawing-standard names (levels, weights, colours, line styles) into host values and back,
 * and sends command texts to a document's command line. The conversions go through lookups(),
 * which gives the loaded mapping or an empty one, so they also work before CreateMapping has
 * succeeded; most single values the mapping lacks fall back on the ByLevel and ByCell words or the
 * given text. Commands from menus and formats pass through RunCommand to SendCommandString. The
 * Ensure functions hand their work to the functions installed with SetDrawingStandardsServices and
 * return 0 where none is set.
 */
#include "autocad/common/commands.h"

#include <filesystem>
#include <system_error>

#include "autocad/common/commandline.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "platform/win/casefold.h"
#include "platform/win/pathresolve.h"
#include "platform/win/profile.h"
#include "platform/win/shellfolders.h"
#include "qvslib/src/ftm/feature.h"

Commands GlobalCommands;

IFeatureCommands& DefaultFeatureCommands() { return GlobalCommands; }

// Null when the feature has no commands object or one that is not an ICommands, so callers must
// test the result.
ICommands* HostCommandsOf(const Feature& feature) { return dynamic_cast<ICommands*>(feature.Commands); }

namespace {

DrawingStandardsServices& standards() {
  static DrawingStandardsServices services;
  return services;
}

// A mapping with no entries: what every look-up uses while no mapping file is loaded.
class EmptyMapping : public ICommandsMapping {
 public:
  bool Open(const CString&) override { return false; }
};

bool is(const CString& text, const wchar_t* word) { return text.CompareNoCase(word) == 0; }

// The C library's decimal conversion: white space, a sign, digits; 0 without them.
int leadingInteger(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

// The host value of an unmapped standard word, or of a host word given as it is.
int byWordOrNumber(const CString& text, int byLayer, int byBlock) {
  if (is(text, L"ByLevel") || is(text, L"ByLayer")) return byLayer;
  if (is(text, L"ByCell") || is(text, L"ByBlock")) return byBlock;
  return leadingInteger(text);
}

CString hostWordToStandard(const CString& text) {
  if (is(text, L"ByLayer")) return L"ByLevel";
  if (is(text, L"ByBlock")) return L"ByCell";
  return text;
}

// The format with the one argument at its first "%s"; "%%" is a percent sign, a later "%s"
// gives nothing, any other "%" stays as written.
CString formatWithOneArgument(const CString& format, const CString& argument) {
  // For example, "a %s, %s 50%%" with "X" gives "a X,  50%".
  CString out;
  bool used = false;
  for (int i = 0; i < format.GetLength(); ++i) {
    const wchar_t c = format[i];
    const wchar_t next = i + 1 < format.GetLength() ? format[i + 1] : L'\0';
    if (c == L'%' && next == L's') {
      if (!used) out += argument;
      used = true;
      ++i;
    } else if (c == L'%' && next == L'%') {
      out += L'%';
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

bool fontFileExists(const CString& name) {
  namespace fs = std::filesystem;
  ACHAR found[512] = {};
  if (acedFindFile(name, found, 512) == RTNORM) return true;
  const std::wstring wanted(name.GetString());
  std::vector<fs::path> folders = nw::fontFolders();
  folders.push_back(nw::specialFolder(nw::SpecialFolder::Fonts));
  for (const fs::path& folder : folders) {
    // The error code is new for each folder: one that is missing or cannot be read ends only its
    // own walk, and the next is still searched.
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
      if (nw::equalsNoCase(nw::wideFromPath(it->path().filename()), wanted)) return true;
    }
  }
  return false;
}

}  // namespace

void SetDrawingStandardsServices(DrawingStandardsServices services) { standards() = std::move(services); }

ICommands::ICommands() = default;
ICommands::~ICommands() = default;

bool ICommands::CreateMapping(const CString& mediaType, const CString& location) {
  // Taking the old mapping out first means that each failure below leaves no mapping, and the
  // conversions then run on the empty one.
  std::unique_ptr<ICommandsMapping> previous = std::move(mapping);
  if (!is(mediaType, L"File")) return false;
  auto file = std::make_unique<CommandsMappingFile>();
  if (!file->Open(location)) return false;
  // The start, the login and each command ask for the mapping again: the file is read once per
  // change of it, not once per asking.
  if (const auto* loaded = dynamic_cast<const CommandsMappingFile*>(previous.get()); loaded && file->IsVersionOf(*loaded)) {
    mapping = std::move(previous);
    return true;
  }
  {
    // The loaders read the file's sections one value at a time: one look at the file serves
    // them all.
    const nw::ProfileReadScope oneLook;
    file->LoadVersion();
    file->LoadAliases();
    file->LoadValueMaps();
    file->LoadMappingCommands();
  }
  mapping = std::move(file);
  return true;
}

bool ICommands::ReloadMapping(const CString& location) {
  // With no previous mapping to compare, CreateMapping reads the file even when it has not
  // changed. If the file cannot be opened, the old mapping is gone as well.
  mapping.reset();
  return CreateMapping(L"File", location);
}

bool ICommands::UserIsAdministrator() const { return (state.userProfile.privileges & kPrivilegeAdministrator) != 0; }

// Case is ignored and a part of an entry is enough: "line" is found in "PLACE LINE,MOVE". When the
// command itself is not there, it is parsed as an alias and the resulting item is searched for in
// the same list; this second step needs a loaded mapping.
bool ICommands::KeyinListContains(const CString& command) const {
  if (keyinList.IsEmpty()) return false;
  CString list = keyinList;
  list.MakeLower();
  CString lowered = command;
  lowered.MakeLower();
  if (list.Find(lowered) >= 0) return true;
  CString item, key, mapped;
  return mapping && mapping->ParseAliasKeyin(lowered, item, key, mapped) && list.Find(item) >= 0;
}

// Gives an object in either case, so the conversions need no null test. Don't keep the reference:
// it ends when the mapping is replaced.
ICommandsMapping& Commands::lookups() {
  if (mapping) return *mapping;
  // Nothing maps, so nothing is worth caching: the caches stay empty.
  static EmptyMapping empty;
  empty.colorNameCache.clear();
  empty.colorIndexCache.clear();
  return empty;
}

CString Commands::MapKeyinToCommand(CString keyin) {
  CString command, matched, arguments;
  if (!mapping || !mapping->ParseKeyin(keyin, command, matched, arguments)) return CString();
  return command;
}

int Commands::RunMenuCommand(UINT id) {
  switch (id) {
    case 40004:
    case 40009: return RunCommand(L"QVSDRAWINGSCALE");
    case 40005: return RunCommand(L"QVSTOOLSDISPLAYON");
    case 40006: return RunCommand(L"QVSTOOLSDISPLAYOFF");
    case 40010: return RunCommand(L"QVSDRAFT");
    case 40014: return RunCommand(L"QVSTOOLSFEATUREIDENTIFY");
    case 40015: return RunCommand(L"QVSTOOLSFEATUREADD");
    case 40016: return RunCommand(L"QVSTOOLSFEATUREFIND");
    default: return -1;
  }
}

int Commands::RunCommandFormat(CString format, CString argument) {
  return RunCommand(format.GetLength() > 2 ? formatWithOneArgument(format, argument) : format);
}

int Commands::RunCommand(CString command) {
  // An empty command would send a bare newline, which at the host's prompt repeats the last
  // command.
  if (command.IsEmpty()) return -1;
  return SendCommandString(command + L"\n");
}

int Commands::SendCommandString(CString text) {
  // The block-library loader's expressions carry paths inside LISP strings.
  if (text.Find(L"qvsloadblockfromlibrary") > 0) text.Replace(L"\\", L"\\\\");
  AcApDocument* target = targetDocument != nullptr ? targetDocument : acDocManager->curDocument();
  const CommandLineHost& host = commandLineHost();
  // Success means that the sender took the text, not that the command has run: the default sender
  // only queues it.
  if (host.send(target, text) != Acad::eOk) {
    CString line;
    line.Format(L"Could not execute the command [%s] !", text);
    host.print(line);
    return -1;
  }
  return 0;
}

HWND Commands::GetMainWindow() { return adsw_acadMainWnd(); }

// ScaleRatio(2, 50) is 25; a zero or negative argument gives 0, which also rules out a division by
// zero.
double Commands::ScaleRatio(double a, double b) { return a > 0 && b > 0 ? b / a : 0.0; }

int Commands::ColorIndexFromNeutral(int colorIndex) { return colorIndex == -1 ? 256 : colorIndex; }

int Commands::IndexFromNeutral(int value) { return value; }

int Commands::EnsureLayer(CString layer) {
  const auto& ensure = standards().ensureLayer;
  return ensure ? ensure(layer, true, currentTableName, *this) : 0;
}

int Commands::EnsureLinetype(CString linetype) {
  const auto& ensure = standards().ensureLinetype;
  return ensure ? ensure(linetype, true, currentTableName, *this) : 0;
}

int Commands::EnsureTextStyle(CString style) {
  const auto& ensure = standards().ensureTextStyle;
  return ensure ? ensure(style, currentTableName) : 0;
}

int Commands::EnsureDimStyle(CString style) {
  const auto& ensure = standards().ensureDimStyle;
  return ensure ? ensure(style, currentTableName) : 0;
}

int Commands::EnsureMLeaderStyle(CString style) {
  const auto& ensure = standards().ensureMLeaderStyle;
  return ensure ? ensure(style, currentTableName) : 0;
}

int Commands::EnsureArrowhead(CString block) {
  const auto& ensure = standards().ensureArrowhead;
  return ensure ? ensure(block, currentTableName) : 0;
}

bool Commands::CheckFontAvailable(CString fontFile) {
  if (fontFileExists(fontFile)) return true;
  CString message;
  message.Format(L"Font %s is missing", fontFile);
  // Without an installed test the session counts as interactive. When the test says it is not, the
  // message is kept in collectedWarnings and printed, so no box waits for an answer; the result is
  // false either way.
  const auto& interactive = standards().interactiveWarnings;
  if (!interactive || interactive()) {
    MessageBoxW(GetMainWindow(), message, L"Normwright", MB_OK);
  } else {
    collectedWarnings.push_back(message);
    commandLineHost().print(message);
  }
  return false;
}

CString Commands::LevelToLayer(CString level) {
  CString layer;
  lookups().LookupLevel(level, layer);
  return layer;
}

// A mapped value is read in host words (-1 for ByLayer, -2 for ByBlock), an unmapped one in either
// vocabulary. If "3" maps to "30" the result is 30; with no entry it is 3.
int Commands::WeightToLineWeight(CString weight) {
  CString mapped;
  if (lookups().LookupWeight(weight, mapped)) {
    if (is(mapped, L"ByLayer")) return -1;
    if (is(mapped, L"ByBlock")) return -2;
    return leadingInteger(mapped);
  }
  return byWordOrNumber(weight, -1, -2);
}

// Same order as for weights, but ByLayer is 256 and ByBlock is 0, the host's colour numbers for
// them.
int Commands::ColorToColorIndex(CString color) {
  CString mapped;
  if (lookups().LookupColor(color, mapped)) {
    if (is(mapped, L"ByLayer")) return 256;
    if (is(mapped, L"ByBlock")) return 0;
    return leadingInteger(mapped);
  }
  return byWordOrNumber(color, 256, 0);
}

// An unmapped name other than the two words is returned as given, so it stands for a linetype of
// the same name.
CString Commands::LineStyleToLinetype(CString lineStyle) {
  CString linetype;
  if (lookups().LookupLineStyle(lineStyle, linetype)) return linetype;
  if (is(lineStyle, L"ByLevel")) return L"ByLayer";
  if (is(lineStyle, L"ByCell")) return L"ByBlock";
  return lineStyle;
}

// The way back for one value: the mapping first, then ByLayer and ByBlock turned into ByLevel and
// ByCell, then the text as given. The next three work alike.
CString Commands::LineWeightToWeight(CString lineWeight) {
  CString weight;
  return lookups().ReverseLookupWeight(lineWeight, weight) ? weight : hostWordToStandard(lineWeight);
}

CString Commands::ColorIndexToColor(CString colorIndex) {
  CString color;
  return lookups().ReverseLookupColor(colorIndex, color) ? color : hostWordToStandard(colorIndex);
}

CString Commands::LinetypeToLineStyle(CString linetype) {
  CString style;
  return lookups().ReverseLookupLineStyle(linetype, style) ? style : hostWordToStandard(linetype);
}

CString Commands::LayerToLevel(CString layer) {
  CString level;
  return lookups().ReverseLookupLevel(layer, level) ? level : hostWordToStandard(layer);
}

// Lists go whole to the mapping's own list functions; the word fallbacks of the single conversions
// above are not applied here.
CString Commands::ColorIndexListToColorList(CString list) { return lookups().ColorIndexListToColorList(list); }
CString Commands::LayerListToLevelList(CString list) { return lookups().LayerListToLevelList(list); }
CString Commands::LinetypeListToLineStyleList(CString list) { return lookups().LinetypeListToLineStyleList(list); }
CString Commands::LineWeightListToWeightList(CString list) { return lookups().LineWeightListToWeightList(list); }
CString Commands::ColorListToColorIndexList(CString list) { return lookups().ColorListToColorIndexList(list); }
CString Commands::LevelListToLayerList(CString list) { return lookups().LevelListToLayerList(list); }
CString Commands::LineStyleListToLinetypeList(CString list) { return lookups().LineStyleListToLinetypeList(list); }
CString Commands::WeightListToLineWeightList(CString list) { return lookups().WeightListToLineWeightList(list); }
