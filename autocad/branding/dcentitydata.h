// The drawing compare's element records: an element's keys (CRC-32 of its upper-case class
// name and characteristic point; multiline texts and tables also get a second key), its data
// checksum, and its data fed into a CRC accumulator. The data are the entity's DXF group list
// (and, for dimensions, eight dimension variables) as texts. The drawing certification's
// layout checksums rest on the same data, so the texts fed are fixed: strings as they stand,
// reals and point coordinates with "%f", integers with "%d", binary data as lower-case hex;
// the handle (5), object references (320-369) and the codes the scan settings exclude are
// left out. Main thread only; every entity passed is open for read.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "autocad/common/crcaccumulator.h"
#include "platform/cad/adsdef.h"
#include "platform/cad/dbmain.h"
#include "platform/mfc/afxstr.h"

// One element's compare record; all fields empty or 0 when new.
struct DcEntData {
  CString handle;
  CString className;  // upper case; empty when the class has no name
  std::int32_t dataCrc = 0;  // 0 also when it could not be computed
  // The key, the second key (0 without one) and a third word that block checksums feed in and
  // that therefore stays 0.
  std::array<std::uint32_t, 3> keys{};
  bool hasAltKey = false;
};

// What one element's data is fed from and into.
struct DcEntityDataContext {
  ads_name name{};
  CString className;  // as the host names it, e.g. "AcDbLine"
  CrcAccumulator& sink;
  const AcDbEntity* entity;
};

CString DcGetUpperClassName(const AcDbObject* object);
bool DcIsViewport(const AcDbObject* object);
bool DcHasAltKey(const AcDbEntity* entity);
// CRC-32 of the UTF-16LE text: upper-case class name + "(%f,%f,%f)" of the characteristic point.
std::uint32_t DcCalcEntityKey(const AcDbEntity* entity);
// Multiline texts: as the key; tables: class name + "%f,%f,%f,%d,%d" of point, rows, columns;
// 0 for every other class.
std::uint32_t DcCalcEntityAltKey(const AcDbEntity* entity);

// Fills the record; on an exception sets the last error (0, "Exception in getDcEntData for
// handle = …") and keeps what was filled.
void getDcEntData(DcEntData& record, const AcDbEntity* entity);

// False (crc unchanged) when the entity has no name; otherwise true, with `crc` set only when
// both parts of the data were read. A block reference's attributes' and a polyline's or
// mesh's vertices' groups follow the element's own.
// A given log is replaced by the accumulator's log.
bool DcCalcEntityDataCrc(const AcDbEntity* entity, std::int32_t& crc,
                         std::vector<std::pair<std::int32_t, CString>>* log = nullptr);

// Feeds the entity's data into `sink`; true when both the group list and the dimension
// variables were fed, false (nothing added) when the entity has no entity name. What was added
// before a failure stays in the sink.
bool DcGatherEntityData(const AcDbEntity* entity, CrcAccumulator& sink);

// The group list (with all applications' extended data when the scan settings ask for it);
// false on an exception.
bool DcAddDxfData(DcEntityDataContext& context);
// For dimensions the pairs DIMCLRT, DIMTXT, DIMGAP, DIMTAD, DIMCLRE, DIMLWE, DIMEXO, DIMEXE;
// nothing for other entities; false on an exception.
bool DcAddDimensionVars(DcEntityDataContext& context);

// The block's content checksum: per entity (block iterator order, erased and unopenable ones
// skipped) the four bytes of its data checksum and the twelve of its key words, little-endian.
// 0 for a null record or on any failure.
std::uint32_t DcCalcBlockCrc(const AcDbBlockTableRecord* record);
