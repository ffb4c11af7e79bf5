// Memorising the layers, linetypes, text styles, dimension styles and multileader styles that
// drawing files define into the standards of feature tables. What a standard lacks is added;
// what it holds with the same definition is skipped (listed as identical); what it holds with
// another definition is listed as conflicting and left as the standard has it. A drawing's entry
// is the standard's of its name in other letters too, as the drawing's tables name entries
// without case (StoredSpelling). An entry whose insert fails, or one the standard cannot hold
// (a layer on a linetype its drawing lacks, a linetype whose text its definition cannot carry),
// is listed as conflicting with the reason, never as added. Each file read is recorded as a
// template drawing of each table (templatestamps.h).
//
// The kind functions work on one side drawing and one table: with `emptyFirst` the kind's
// standards table is dropped and created anew first. They fill `lines` afresh and give false
// when the kind could not be memorised (store or drawing table not opening). Layers "0" and
// "Defpoints" (exact case) and the linetypes Continuous, ByLayer and ByBlock (any case) are
// never memorised, nor a linetype whose definition text has 256 characters or more. Layer and
// linetype values are translated into the standard's vocabulary through GlobalCommands.
// Main thread only; the standards write lock (standardswritelock.h) is held by
// FTE::MemorizeLayersStyles for its whole run.
#pragma once

#include <map>
#include <vector>

#include "platform/mfc/afx.h"

#include "qvslib/src/ftm/layerrecord.h"

class AcDbDatabase;
class AcDbLayerTableRecord;
class LayerTableDb;
class LinetypeTableDb;

// The names a standard's store holds, to find a drawing entry's among them: StoredSpelling gives
// the stored name of exactly that spelling, else one that differs from it only in case, else
// the name itself. Callers add the names they insert.
using StoredNames = std::map<CString, bool>;
CString StoredSpelling(const StoredNames& names, const CString& name);
StoredNames StoredLayerNames(LayerTableDb& store);
StoredNames StoredLinetypeNames(LinetypeTableDb& store);

// The drawing's layer as the standard stores it: colour, lineweight (DEFAULT as the current
// default lineweight) and linetype translated into the standard's vocabulary.
LayerRecord StandardLayerRecordOf(const AcDbLayerTableRecord& layer, AcDbDatabase* drawing);
// Continuous, ByLayer and ByBlock (any case) never enter a standard.
bool IsNeverMemorizedLinetype(const CString& name);
// Whether the layer's linetype is in its drawing; a layer on one it lacks (a hand-edited file)
// is never memorised, for stored without a linetype it would match no drawing's layer, and is
// named with kLayerLinetypeNotInDrawing.
bool LayerLinetypeIsInDrawing(const AcDbLayerTableRecord& layer, AcDbDatabase* drawing);
inline constexpr wchar_t kLayerLinetypeNotInDrawing[] = L"its linetype is not in the drawing";

// The lines of one kind: "%-30s\tadded from file %s\r\n", "%-30s\tfrom file %s. Identical
// definition is already in database. \r\n" and "%-30s\tfrom file %s. Difference : %s. \r\n".
struct MemorizeLines {
  int addedCount = 0;
  int conflictingCount = 0;
  int identicalCount = 0;
  int notWrittenCount = 0;  // conflicting because the database refused the insert
  CString added;
  CString conflicting;
  CString identical;

  void Append(const MemorizeLines& other);
};

bool NcadGfxMemorizeLayersAndLinetypes(const CString& featureTable, AcDbDatabase* drawing, bool emptyFirst,
                                       MemorizeLines& layers, MemorizeLines& linetypes);
bool NcadGfxMemorizeTextStyles(const CString& featureTable, AcDbDatabase* drawing, bool emptyFirst,
                               MemorizeLines& lines);
bool NcadGfxMemorizeDimStyles(const CString& featureTable, AcDbDatabase* drawing, bool emptyFirst,
                              MemorizeLines& lines);
bool NcadGfxMemorizeMLeaderStyles(const CString& featureTable, AcDbDatabase* drawing, bool emptyFirst,
                                  MemorizeLines& lines);

namespace FTE {

// Memorises drawing files into every table of the list, in order. Without `templateFiles` the
// user picks the files ("Memorize Layers and Styles from multiple files"), is asked whether to
// erase the tables' layer, linetype, text style, dimension style and multileader style
// definitions first, and sees the report of the last table afterwards; with files given (the
// login synchronisation) the tables are emptied without asking and no report is shown. A table
// that is emptied is refilled from every file in one transaction: when a file does not read, a
// kind fails or an entry is refused, the table keeps the standards and template drawings it had
// and the user is told. Without emptying, files that do not read are skipped and not recorded.
// A file whose synchronisation row the history cannot hold (SyncRecordRefusal) is refused by
// name before anything is written; the picked files' refusal also fails the command.
// A table the standard no longer holds (another session deleted it) is named and passed over.
// False when not every table was memorised: the dialog was cancelled, a file was refused, the
// standards write lock is held by another session (the user is told), a table was gone or was
// left as it was.
bool MemorizeLayersStyles(std::vector<CString> featureTables, const std::vector<CString>* templateFiles);

}  // namespace FTE
