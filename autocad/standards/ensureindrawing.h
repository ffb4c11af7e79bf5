// Making a layer, linetype, text style, dimension style or multileader style exist in the working
// drawing of the current document, built from its definition in the standard of a feature table.
//
// Each returns true when the entry exists afterwards: it was there already (names compared
// without case; nothing is created) or it was added. When the standard has no definition, the
// entry is made as a copy of a drawing default and the user is told (standardsmessages.h routes
// every message: a box while ShowMessagesInBoxes holds, else the command line). A new entry
// carries exactly the requested name. `commands` (null: GlobalCommands) translates between the
// standard's vocabulary and AutoCAD's. Each holds the document lock while it writes and closes
// everything it opened. Main thread only.
//
// EnsureLayerInDrawing: from the layer standard with colour, lineweight, flags and linetype
// (the linetype from the drawing, else made from the linetype standard, else "Continuous");
// without a definition, after OK to the question (asked only while ShowMessagesInBoxes holds),
// with AutoCAD's defaults. False when the document cannot be locked, when the user cancels
// (LayerCreationCancelled becomes true, no warning) or when the layer was not added; with
// `warn`, a failure is reported as "WARNING: Couldn't create Layer '%s'.".
// EnsureLinetypeInDrawing: from the linetype standard (looked up under the standard's line
// style name), else as a copy of "Continuous"; false when nothing could be added.
// EnsureLinetypeIn does the same in a given drawing.
// EnsureTextStyleInDrawing: from the text style standard (a missing font file only warns),
// else as a copy of "Standard"; false when nothing could be added. EnsureTextStyleIn does the same
// in a given drawing.
// EnsureDimStyleInDrawing: from the dimension style standard with its child styles ($0, $2 …,
// the parent first, each after its arrowheads, text style and linetypes; an arrowhead that cannot
// be had leaves the default one), else as a copy of "Standard", "ISO-25" or the drawing's first
// dimension style; false when the style could not be added.
// EnsureArrowheadBlockIn: the arrowhead block (or a multileader's content block) a style of the
// standard names, in `drawing`: one there already, a built-in one made as the CAD host makes
// it, else the user's block copied from the first of the drawings the feature table was last
// memorised from that holds it (the standard keeps no block definitions). True also for the
// default arrowhead (none named, ".", "_ClosedFilled"); false when none of these gives the block.
// EnsureDimStyleArrowheadsIn: EnsureArrowheadBlockIn for the style's DIMBLK, DIMBLK1, DIMBLK2 and
// DIMLDRBLK; false when one of them cannot be had (the others are still ensured).
// EnsureDimStyleReferencesIn: the rest of what a dimension style of the standard names and the
// drawing must hold before the style is written into it: its text style and its DIMLTYPE,
// DIMLTEX1 and DIMLTEX2 linetypes, each ensured from the same standard.
// EnsureMLeaderStyleInDrawing: from the multileader style standard, after its leader linetype,
// text style (each ensured from the same standard) and arrowhead (EnsureArrowheadBlockIn), else
// as a copy of the drawing's "Standard" style; false when the drawing has no multileader style
// dictionary, no template to copy, or the style could not be stored in the dictionary.
#pragma once

#include "platform/cad/dbid.h"
#include "platform/mfc/afx.h"
#include "qvslib/src/ftm/layerrecord.h"

class AcDbDatabase;
class DimStyleRecord;
class ICommands;

bool EnsureLayerInDrawing(const CString& layerName, int warn, const CString& featureTableName, ICommands* commands);
bool EnsureLinetypeInDrawing(const CString& linetypeName, int unused, const CString& featureTableName,
                             ICommands* commands);
bool EnsureLinetypeIn(AcDbDatabase* drawing, const CString& linetypeName, const CString& featureTableName,
                      ICommands* commands);
bool EnsureTextStyleInDrawing(const CString& styleName, const CString& featureTableName);
bool EnsureTextStyleIn(AcDbDatabase* drawing, const CString& styleName, const CString& featureTableName);
bool EnsureDimStyleInDrawing(const CString& styleName, const CString& featureTableName);
bool EnsureArrowheadBlockIn(AcDbDatabase* drawing, const CString& block, const CString& featureTableName);
bool EnsureDimStyleArrowheadsIn(AcDbDatabase* drawing, const DimStyleRecord& style, const CString& featureTableName);
void EnsureDimStyleReferencesIn(AcDbDatabase* drawing, const DimStyleRecord& style, const CString& featureTableName);
bool EnsureMLeaderStyleInDrawing(const CString& styleName, const CString& featureTableName);
// The linetype a layer of the standard `record` (untranslated) takes in `drawing`: the drawing's
// linetype of the translated name, else one added from the linetype standard, else
// "Continuous" (with a message). Null when the linetype standard does not bind.
AcDbObjectId StandardLayerLinetype(AcDbDatabase* drawing, const LayerRecord& record, const CString& featureTableName,
                                   ICommands* commands);
// A ".ttf" name found as a TrueType font, a ".shx" name as a compiled shape file (on the support
// path and among the system's fonts), else a file of that name in the system fonts folder.
bool FontFileExists(const CString& fontFileName);

// Installs the ensures above as the host-operations object's EnsureLayer, EnsureLinetype,
// EnsureTextStyle, EnsureDimStyle, EnsureMLeaderStyle and EnsureArrowhead (commands.h, the last
// EnsureArrowheadBlockIn in the working drawing), and ShowMessagesInBoxes as its
// interactive-warnings flag; called when the plug-in starts and at each login.
void InstallDrawingStandardsServices();
