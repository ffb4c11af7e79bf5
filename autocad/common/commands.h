// ICommands: the one interface through which the plug-in acts on the CAD host. It turns key-ins
// into command lines and queues them, runs the product's menu commands, makes sure that layers,
// linetypes and styles exist, and translates symbology between the standard's vocabulary (level,
// colour, weight, line style, "ByLevel", "ByCell") and the host's (layer, colour index 0-256,
// lineweight, linetype, "ByLayer", "ByBlock") through the commands mapping.
//
// ICommands extends the feature model's IFeatureCommands (the mapping object, the keyin
// buffers and the vocabulary). Commands is the host implementation; GlobalCommands its one object, which also owns the
// mapping object and the program state record (GlobalCommands.state). Command lines reach the
// host only through SendCommandString. Without a mapping object every look-up finds nothing.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "autocad/common/programstate.h"
#include "platform/mfc/afx.h"
#include "platform/ui/windef.h"
#include "qvslib/src/ftm/featurecommands.h"

class AcApDocument;
class Feature;
class ICommands;

// The drawing-settings standards' creators of missing layers, linetypes and styles (each 1 when
// the item exists or was made, else 0). The standards install them; until then no Ensure
// operation can create anything and each gives 0. interactiveWarnings is the standards'
// prompting flag, which batch and silent runs turn off: while it gives false no warning of the
// host operations opens a message box (empty: warnings may be shown).
struct DrawingStandardsServices {
  std::function<int(const CString& layer, bool warn, const CString& table, ICommands& commands)> ensureLayer;
  std::function<int(const CString& linetype, bool warn, const CString& table, ICommands& commands)> ensureLinetype;
  std::function<int(const CString& style, const CString& table)> ensureTextStyle;
  std::function<int(const CString& style, const CString& table)> ensureDimStyle;
  std::function<int(const CString& style, const CString& table)> ensureMLeaderStyle;
  std::function<int(const CString& block, const CString& table)> ensureArrowhead;
  std::function<bool()> interactiveWarnings;
};
void SetDrawingStandardsServices(DrawingStandardsServices services);

class ICommands : public IFeatureCommands {
 public:
  ICommands();
  ~ICommands() override;

  // The host command text of a key-in; empty without a mapping or a match.
  virtual CString MapKeyinToCommand(CString keyin) = 0;
  // The product command of a menu or toolbar id (40004, 40005, 40006, 40009, 40010, 40014,
  // 40015, 40016) through RunCommand; -1 for any other id.
  virtual int RunMenuCommand(UINT id) = 0;
  // A format longer than 2 characters gets `argument` at its "%s" ("%%" is a percent sign;
  // further "%s" stay empty); shorter ones are used as they are. Then RunCommand.
  virtual int RunCommandFormat(CString format, CString argument) = 0;
  // -1 for an empty text; else SendCommandString of the text and "\n".
  virtual int RunCommand(CString command) = 0;
  // Queues the text on targetDocument's (or the current document's) command line: 0, or -1
  // after printing "Could not execute the command [%s] !".
  virtual int SendCommandString(CString text) = 0;
  virtual HWND GetMainWindow() = 0;
  // b / a when both are positive, else 0.
  virtual double ScaleRatio(double a, double b) = 0;
  // -1 → 256 (by layer); others unchanged.
  virtual int ColorIndexFromNeutral(int colorIndex) = 0;
  virtual int IndexFromNeutral(int value) = 0;
  virtual int EnsureLayer(CString layer) = 0;
  virtual int EnsureLinetype(CString linetype) = 0;
  virtual int EnsureTextStyle(CString style) = 0;
  // True when the font file is on the support path or among the system's fonts. Else false with
  // the warning "Font %s is missing": a message box while warnings may be shown, otherwise the
  // line goes to collectedWarnings and the command line, so an unattended run never waits.
  virtual bool CheckFontAvailable(CString fontFile) = 0;
  virtual int EnsureDimStyle(CString style) = 0;
  virtual int EnsureMLeaderStyle(CString style) = 0;
  // The arrowhead block a feature names: the drawing's, a built-in one made, or the user's block
  // from the drawings the current table's standard was memorised from.
  virtual int EnsureArrowhead(CString block) = 0;
  // The logged-in user's profile (state) has the administrator right.
  bool UserIsAdministrator() const override;

  // Replaces the mapping object: for the media type "File" (any case) a CommandsMappingFile
  // opened at `location` and loaded; false (and no mapping) when it cannot be opened or for
  // another media type. The mapping object in use stays when it was read from the same file and
  // the file has not changed since (CommandsMappingFile::IsVersionOf). ReloadMapping always reads
  // the file again.
  bool CreateMapping(const CString& mediaType, const CString& location);
  bool ReloadMapping(const CString& location);
  // Whether the command (or, as an alias key-in, its alias item) occurs in keyinList, without case.
  bool KeyinListContains(const CString& command) const;

  int teardownFlag = 0;
  // 1 while a drafting window made with this object lives (set by its constructor, cleared when
  // it is destroyed).
  int draftingWindowFlag = 0;
  CString currentTableName;
  AcApDocument* targetDocument = nullptr;  // not owned; none: the current document
  ProgramState state;
  // Warnings of runs without a user, oldest first; the run's owner reports and clears them.
  std::vector<CString> collectedWarnings;
};

class Commands : public ICommands {
 public:
  CString MapKeyinToCommand(CString keyin) override;
  int RunMenuCommand(UINT id) override;
  int RunCommandFormat(CString format, CString argument) override;
  int RunCommand(CString command) override;
  int SendCommandString(CString text) override;
  HWND GetMainWindow() override;
  double ScaleRatio(double a, double b) override;
  int ColorIndexFromNeutral(int colorIndex) override;
  int IndexFromNeutral(int value) override;
  int EnsureLayer(CString layer) override;
  int EnsureLinetype(CString linetype) override;
  int EnsureTextStyle(CString style) override;
  bool CheckFontAvailable(CString fontFile) override;
  int EnsureDimStyle(CString style) override;
  int EnsureMLeaderStyle(CString style) override;
  int EnsureArrowhead(CString block) override;
  // Unmapped values keep their meaning: "ByLevel"/"ByLayer" → 256 (-1 for weights),
  // "ByCell"/"ByBlock" → 0 (-2), else the leading C integer of the text.
  CString LevelToLayer(CString level) override;
  int WeightToLineWeight(CString weight) override;
  int ColorToColorIndex(CString color) override;
  CString LineStyleToLinetype(CString lineStyle) override;
  CString LineWeightToWeight(CString lineWeight) override;
  CString ColorIndexToColor(CString colorIndex) override;
  CString LinetypeToLineStyle(CString linetype) override;

  // Forwards to the mapping's list translations; without a mapping every item is unmapped.
  CString LayerToLevel(CString layer);
  CString ColorIndexListToColorList(CString list) override;
  CString LayerListToLevelList(CString list) override;
  CString LinetypeListToLineStyleList(CString list) override;
  CString LineWeightListToWeightList(CString list) override;
  CString ColorListToColorIndexList(CString list) override;
  CString LevelListToLayerList(CString list) override;
  CString LineStyleListToLinetypeList(CString list) override;
  CString WeightListToLineWeightList(CString list) override;

 private:
  // The mapping, or an empty one that finds nothing.
  ICommandsMapping& lookups();
};

extern Commands GlobalCommands;

// The host operations a feature is bound to, seen whole: the plug-in binds features only to
// ICommands objects. Null while the feature is unbound.
ICommands* HostCommandsOf(const Feature& feature);

// Writes "Normwright.bat" in the host's temporary folder ("@echo off", then the program and
// each value in double quotes) and runs it hidden, waiting for it: 1 when written and run, 0
// when the program or a value holds a control character or a value holds a double quote (then
// nothing is written), or the file cannot be written.
int RunViaTempBatchFile(const CString& program, const std::vector<CString>& values);
