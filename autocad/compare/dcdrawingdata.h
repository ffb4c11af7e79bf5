// DcDrawingData: what the drawing compare collects of one drawing (style tables, named blocks
// and external references, every layout's elements, unit settings and the configured system
// variables) and the gathering that fills it, from the open document of that file or from the
// file read into a side database. The gathering never changes the drawing, switches the
// working database only for its duration, and records failures in the compare's last error
// (dclasterror.h). Maps keyed by name order and match names case-sensitively, but for layouts,
// whose names the host tells apart without case. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "autocad/compare/dclayoutdata.h"
#include "platform/cad/dbmain.h"
#include "platform/mfc/afxstr.h"
#include "qvslib/src/ftm/dimstylerecord.h"
#include "qvslib/src/ftm/layerrecord.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "qvslib/src/ftm/mleaderstylerecord.h"
#include "qvslib/src/ftm/textstyleinfo.h"

struct DcBlockInfo {
  CString name;
  std::uint32_t crc = 0;  // 0 unless block checksums were on
  bool isXref = false;
};

struct DcXrefInfo {
  CString name;
  CString kind;  // "OVERLAY" or "ATTACHED"
  CString path;  // empty when the host gives none
  std::int32_t status = 0;

  // Paths and kinds equal without case, statuses equal.
  bool IsEqual(const DcXrefInfo& other) const;
};

// Orders layout names ignoring case: "Layout1" and "LAYOUT1" name one layout to the host.
struct DcLayoutNameLess {
  bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};

template <typename Value>
using DcLayoutMap = std::map<CString, Value, DcLayoutNameLess>;

struct DcSysVar {
  CString name;
  CString value;
};

struct DcDrawingData {
  std::map<CString, LayerRecord> layers;
  // The "Defpoints" layer (any case) when no entity of any block is on it and it is not the
  // current layer: other programs add it as they save, so the compare takes it as no content.
  std::set<CString> unusedLayers;
  std::map<CString, LinetypeRecord> linetypes;
  std::map<CString, AcadTextStyleInfo> textStyles;
  std::map<CString, DimStyleRecord> dimStyles;
  std::map<CString, MLeaderStyleRecord> mleaderStyles;
  std::map<CString, DcBlockInfo> blocks;
  std::map<CString, DcXrefInfo> xrefs;
  bool blockCrcComputed = false;
  DcLayoutMap<DcLayoutData> layouts;
  std::map<CString, DcSysVar> sysVars;
  std::int32_t measurement = 0;
  std::int32_t linearUnits = 0;
  std::int32_t linearPrecision = 0;
  std::int32_t angularUnits = 0;
  std::int32_t angularPrecision = 0;
  std::int32_t angleDirection = 0;
  std::int32_t unitMode = 0;
  CString fileName;

  // Empties every map; the file name, blockCrcComputed and the unit fields stay.
  void Clear();
  // Fills the record from the drawing at `path`. False when it cannot be read (last error: the
  // read status) or has no layouts (1, "Can not get layout data for file …."); a table that
  // cannot be read leaves its part empty with a code-2 warning and the gathering goes on.
  bool GatherDrawing(const CString& path);
  // Collects blocks (with their checksums) and external references again; false when the
  // drawing does not open.
  bool RescanBlocks();

  // Blocks with their checksums when `withCrc` (else 0), and external references.
  bool GatherBlocks(AcDbDatabase* database, bool withCrc);
  bool GatherBlock(AcDbDatabase* database, const CString& name);
  bool GatherBasicData(AcDbDatabase* database);
  bool GatherSysVars(AcDbDatabase* database);
  bool GatherUnusedLayers(AcDbDatabase* database);

 private:
  // The open document's database (not owned) or the file read into `side`; null with the read
  // status as last error.
  AcDbDatabase* OpenDatabase(std::unique_ptr<AcDbDatabase>& side);
};
