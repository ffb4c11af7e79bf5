// Look-ups of the drawing-settings standards that other parts of the plug-in call: the next
// version text of a feature table, a layer's standard in AutoCAD values, the name lists of a
// feature table's five standards, the standard arrowheads, the wording of a symbology, the name
// of a block definition, a numbered INI section writer and a column look-up in a fetched row.
//
// Layer values are translated into AutoCAD's through GlobalCommands (colour index, lineweight,
// linetype name). A feature table whose store does not bind gives an empty answer. Main thread
// only.
#pragma once

#include <map>
#include <vector>

#include "kelnorlib/qzdbwin.h"
#include "platform/cad/dbid.h"
#include "platform/mfc/afx.h"
#include "qvslib/src/ftm/layerrecord.h"
#include "qvslib/src/ftm/symbologyrecord.h"

// "major.minor" of the text raised by one minor step; minor 999 rolls over into the next major.
// A text without "." counts as "0.0". "0.0" (and the last error set) on an exception.
CString NcadGfxGetNextTableVersion(CString version);

// The first layer of the standard whose name equals `layerName` without case, translated into
// AutoCAD values. False when the store does not bind or no layer matches (`record` then holds
// the last record walked, untranslated).
bool FindLayerDefinition(const CString& featureTable, const CString& layerName, LayerRecord& record);
// "Layer : %s\r\nColor index %d, lineweight code %d,\r\nlinetype %s" of the layer of exactly
// that name; empty when the standard has none.
CString LayerInfoText(const CString& layerName, const CString& featureTable);

// Names of a feature table's standards: layers and linetypes in store order (linetypes as
// AutoCAD linetype names), text, dimension (children with their "$" suffix) and multileader
// styles sorted ascending with case.
std::vector<CString> ListLayerNamesOfTable(const CString& featureTable);
std::vector<CString> ListLinetypeNamesOfTable(const CString& featureTable);
std::vector<CString> ListTextStyleNamesOfTable(const CString& featureTable);
std::vector<CString> ListDimStyleNamesOfTable(const CString& featureTable);
std::vector<CString> ListMLeaderStyleNamesOfTable(const CString& featureTable);

// The standard arrowheads, indexed 0 to 19: display name and AutoCAD block name (empty for the
// default arrowhead, "closed filled"). Both give the empty text outside 0 to 19.
inline constexpr int kStandardArrowheadCount = 20;
CString GetArrowheadDisplayName(int index);
CString GetArrowheadBlockName(int index);

// The multi-line wording of a symbology, as a feature built from it describes itself.
CString DescribeSymbology(const SymbologyRecord& record);
// The name of the block table record that `id` opens; empty for anything else.
CString GetBlockRecordName(AcDbObjectId id);

// Replaces the INI section "<first>_<second>" with the entries of `values` in ascending key
// order. False when the file's folder does not exist or the map is empty.
bool WriteIniValue(const CString& iniPath, const CString& first, const CString& second,
                   std::map<int, CString> values);
// The value of the first column of a fetched row (wide texts) whose name equals `column`
// without case; empty when none does.
CString RowColumnValue(const SQLDA& row, const CString& column);
