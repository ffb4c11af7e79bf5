#include "autocad/main/blockcommands.h"

#include <optional>

#include "autocad/blockpreview/acadselectblockdlg.h"
#include "autocad/blockpreview/blockhashdumps.h"
#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/common/commands.h"
#include "autocad/main/pluginstate.h"
#include "autocad/symbology/blockchecksum.h"
#include "autocad/symbology/libraryblocks.h"
#include "platform/cad/acedads.h"
#include "platform/cad/adscodes.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edinput.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/leadingnumbers.h"

namespace nw::plugin {

namespace {

constexpr std::size_t kNameReplyLength = 260;
constexpr std::size_t kScaleReplyLength = 200;
constexpr std::size_t kWeightReplyLength = 133;

constexpr const wchar_t* kInsertPrefix = L"(command \"-insert\" \"\"";
constexpr const wchar_t* kInsertClosing = L")\n";

// The reply to a prompt that accepts blanks; none unless the prompt completed normally.
std::optional<CString> Ask(const wchar_t* prompt, std::size_t length) {
  std::wstring reply(length, L'\0');
  if (acedGetString(1, prompt, reply.data(), length) != RTNORM) return std::nullopt;
  return CString(reply.c_str());
}

// The reply, or an empty text when the prompt did not complete.
CString AskOrEmpty(const wchar_t* prompt, std::size_t length) { return Ask(prompt, length).value_or(CString()); }

CString InsertedBlockName() { return AcadGfxGetSysVarText(nullptr, L"INSNAME"); }

// A setting that is empty or no number gives none.
std::optional<double> NumberSetting(const std::wstring& setting) {
  double value = 0;
  if (setting.empty() || !ParseDouble(CString(setting.c_str()), &value)) return std::nullopt;
  return value;
}

CString ScalePart(BlockCommandState& state, const CString& blockName) {
  std::array<double, 3> factors{};
  if (state.scaleSet) {
    factors = state.scale;
    state.scaleSet = false;
  } else if (const auto defaultScale = NumberSetting(Plugin().settings.blockInsertDefaultScale)) {
    factors = {*defaultScale, *defaultScale, *defaultScale};
  } else {
    return CString();
  }
  CString part;
  if (AcadGfxIsBlockUniformlyScaled(acdbHostApplicationServices()->workingDatabase(), blockName))
    part.Format(L"\"s\" \"%f\"", factors[0]);
  else
    part.Format(L"\"x\" \"%f\" \"y\" \"%f\" \"z\" \"%f\"", factors[0], factors[1], factors[2]);
  return part;
}

CString RotationPart(double angle) {
  CString part;
  part.Format(L"\"r\" \"%f\"", angle);
  return part;
}

CString RotationPart(BlockCommandState& state) {
  if (state.angleSet) {
    state.angleSet = false;
    return RotationPart(state.angle);
  }
  if (const auto defaultAngle = NumberSetting(Plugin().settings.blockInsertDefaultAngle))
    return RotationPart(*defaultAngle);
  return CString();
}

// An escape ends whatever the command line is doing before the insertion starts. After a Select
// Block that chose nothing, nothing is inserted: INSNAME still names the block inserted before.
void SendInsertion(const CString& options) {
  BlockCommandState& state = GetBlockCommandState();
  if (state.noBlockChosen) {
    state.noBlockChosen = false;
    acutPrintf(L"\nNo block was chosen: nothing is inserted.\n");
    return;
  }
  GlobalCommands.SendCommandString(L"\x1B");
  GlobalCommands.SendCommandString(kInsertPrefix + options + kInsertClosing);
}

// A single scale factor: stored when the reply is a number, else the stored scale is dropped.
void SetOneScaleFactor(const wchar_t* prompt, std::size_t axis) {
  BlockCommandState& state = GetBlockCommandState();
  std::optional<CString> reply = Ask(prompt, kScaleReplyLength);
  double factor = 0;
  if (!reply || reply->Trim().IsEmpty() || !ParseDouble(*reply, &factor)) {
    state.scaleSet = false;
    return;
  }
  state.scale[axis] = factor;
  state.scaleSet = true;
}

double LeadingNumber(const CString& text) { return LeadingReal(std::wstring_view(text.GetString(), text.GetLength())); }

// A name or block the command was given that is not there: the line says so and the command,
// which could not do its work, fails.
void RefuseReply(const wchar_t* line) {
  acutPrintf(L"%ls", line);
  nw::ed::commandProcessor().noteFailed(line);
}

// The resolved library path of the reply to "Enter block library name:"; none when the prompt
// was cancelled or (after the error line) when the name cannot be resolved.
std::optional<CString> AskResolvedLibrary() {
  const std::optional<CString> name = Ask(L"Enter block library name:", kNameReplyLength);
  if (!name) return std::nullopt;
  CString path;
  if (!ResolveBlockLibraryPath(*name, path)) {
    RefuseReply(L"Error : Invalid library name");
    return std::nullopt;
  }
  return path;
}

// The library's block made the drawing's definition. The user's No to replacing the drawing's
// own definition keeps it quietly, to be inserted; a block that could not be copied fails the
// command, so a script does not insert what was not loaded. True when the drawing holds the block.
bool LoadLibraryBlock(const CString& library, const CString& block) {
  if (CopyFeatureBlock(library, block) != FeatureBlockDefinition::kFailed) return true;
  const CString failure = FeatureBlockLoadFailure(library, block);
  acutPrintf(L"\n%s\n", failure.GetString());
  nw::ed::commandProcessor().noteFailed(failure.GetString());
  return false;
}

}  // namespace

BlockCommandState& GetBlockCommandState() {
  static BlockCommandState state;
  return state;
}

void CmdInsName() {
  const std::optional<CString> name = Ask(L"Enter block name:", kNameReplyLength);
  if (!name || name->IsEmpty()) return;
  AcadGfxSetSysVarText(L"INSNAME", *name);
  GetBlockCommandState().pendingBlockName = *name;
  GetBlockCommandState().noBlockChosen = false;
}

void CmdLoadBlockFromLibrary() {
  BlockCommandState& state = GetBlockCommandState();
  const CString library = AskOrEmpty(L"Enter block library name:", kNameReplyLength);
  if (!state.pendingBlockName.IsEmpty()) {
    LoadLibraryBlock(library, state.pendingBlockName);
    state.pendingBlockName.Empty();
  }
  state.lastLibrary = library;
}

void CmdSelectBlock() {
  // Until a block is chosen below, the insertion that follows in a block feature's commands has
  // none of its own.
  GetBlockCommandState().noBlockChosen = true;
  const CString typed = AskOrEmpty(L"Enter block library name:", kNameReplyLength);
  const bool libraryTyped = !typed.IsEmpty();
  CString block;
  CString library;
  {
    // The dialog holds the library open until it goes; the copy below must be able to open it
    // to compare a definition the drawing already has.
    AcadSelectBlockDlg dialog;
    // Browsing is offered when the user named no library.
    dialog.SetLibrary(libraryTyped ? typed : GetBlockCommandState().lastLibrary, libraryTyped ? 0 : 1);
    if (dialog.DoModal() != IDOK) return;
    block = dialog.selectedBlock;
    library = dialog.library;
  }
  if (block.IsEmpty() || library.IsEmpty()) return;
  if (LoadLibraryBlock(library, block)) {
    AcadGfxSetSysVarText(L"INSNAME", block);
    GetBlockCommandState().noBlockChosen = false;
  }
}

void CmdSetScale() {
  BlockCommandState& state = GetBlockCommandState();
  const std::optional<CString> reply = Ask(L"Specify X, Y and Z scale factors (<X Y Z>):", kScaleReplyLength);
  if (!reply || reply->IsEmpty()) {
    state.scaleSet = false;
    return;
  }
  const int firstBlank = reply->Find(L' ');
  if (firstBlank < 0) {
    const double factor = LeadingNumber(*reply);
    state.scale = {factor, factor, factor};
  } else {
    const CString rest = reply->Mid(firstBlank + 1);
    const int secondBlank = rest.Find(L' ');
    const double x = LeadingNumber(reply->Left(firstBlank));
    if (secondBlank < 0) {
      const double yz = LeadingNumber(rest);
      state.scale = {x, yz, yz};
    } else {
      state.scale = {x, LeadingNumber(rest.Left(secondBlank)), LeadingNumber(rest.Mid(secondBlank + 1))};
    }
  }
  state.scaleSet = true;
}

void CmdSetScaleX() { SetOneScaleFactor(L"Specify X scale factor (<X>):", 0); }
void CmdSetScaleY() { SetOneScaleFactor(L"Specify Y scale factor (<Y>):", 1); }
void CmdSetScaleZ() { SetOneScaleFactor(L"Specify Z scale factor (<Z>):", 2); }

void CmdSetAngle() {
  BlockCommandState& state = GetBlockCommandState();
  double angle = 0;
  state.angleSet = acedGetReal(L"Specify angle:", &angle) == RTNORM;
  if (state.angleSet) state.angle = angle;
}

void CmdInsert() {
  AskOrEmpty(L"Enter block name:", kNameReplyLength);
  BlockCommandState& state = GetBlockCommandState();
  const CString scale = ScalePart(state, InsertedBlockName());
  const CString rotation = RotationPart(state);
  SendInsertion(scale + rotation);
}

void CmdInsert2() {
  AskOrEmpty(L"Enter block name:", kNameReplyLength);
  GetBlockCommandState().angleSet = false;
  SendInsertion(RotationPart(0.0));
}

void CmdSetDefaultWeight() {
  const std::optional<CString> reply = Ask(L"Enter new default lineweight:", kWeightReplyLength);
  if (!reply) return;
  const CString lead = reply->Left(7);
  int weight = 0;
  if (lead.CompareNoCase(L"ByLayer") == 0)
    weight = -1;
  else if (lead.CompareNoCase(L"ByBlock") == 0)
    weight = -2;
  else
    weight = static_cast<int>(LeadingNumber(*reply) * 100);
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  // The host decides whether the value is a lineweight; a refused value leaves CELWEIGHT as it
  // was, and the command that did not set it fails.
  if (database && database->setCelweight(static_cast<AcDb::LineWeight>(weight)) != Acad::eOk)
    RefuseReply(L"Error : Invalid lineweight");
}

void CmdBlockHash() {
  const std::optional<CString> path = AskResolvedLibrary();
  if (!path) return;
  const std::optional<CString> blockName = Ask(L"Enter block name:", kNameReplyLength);
  if (!blockName) return;
  Acad::ErrorStatus status = Acad::eOk;
  const auto library = acadgfx::ReadSideDatabase(*path, AcDbDatabase::kForReadAndWriteNoShare, status);
  acadgfx::Opened<AcDbBlockTable> table;
  if (!library || library->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) {
    ReportUnreadLibrary(*path);
    return;
  }
  acadgfx::Opened<AcDbBlockTableRecord> block;
  if (table->getAt(*blockName, block.out(), AcDb::kForRead) != Acad::eOk) {
    RefuseReply(L"Error : Invalid block name");
    return;
  }
  const BlockChecksum digest = ComputeBlockChecksum(block.get(), library.get());
  acutPrintf(L"\nchecksum(hash) = %lX, %lX, %lX, %lX, %lX \n", digest[0], digest[1], digest[2], digest[3], digest[4]);
}

void CmdLibBlockHash() {
  if (const std::optional<CString> path = AskResolvedLibrary()) WriteLibraryBlockHashes(*path);
}

void CmdFtBlockHash() {
  const std::optional<CString> tableName = Ask(L"Enter feature table name:", kNameReplyLength);
  if (!tableName) return;
  if (tableName->IsEmpty()) {
    RefuseReply(L"Error : Invalid library name");
    return;
  }
  const std::optional<CString> resultsFile = Ask(L"Enter results file name:", kNameReplyLength);
  if (!resultsFile) return;
  if (resultsFile->IsEmpty()) {
    RefuseReply(L"Error : Invalid file name");
    return;
  }
  WriteFeatureTableBlockHashes(*tableName, *resultsFile);
}

}  // namespace nw::plugin
