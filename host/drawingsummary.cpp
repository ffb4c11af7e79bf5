/*
 * Builds the one-line summary in two steps: countContents walks the block table and then the layer
 * table, and drawingSummary puts the totals into text. The tables and records are opened for read
 * and closed again before the text is built.
 */
#include "host/drawingsummary.h"

#include "platform/cad/acdocman.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/codepage.h"

namespace nwhost {
namespace {

// A version without a case of its own is shown as R12.
const wchar_t* versionName(AcDb::AcDbDwgVersion version) {
  switch (version) {
    case AcDb::kDHL_1012: return L"R13";
    case AcDb::kDHL_1014: return L"R14";
    case AcDb::kDHL_1500: return L"2000";
    case AcDb::kDHL_1800: return L"2004";
    case AcDb::kDHL_2100: return L"2007";
    case AcDb::kDHL_2400: return L"2010";
    case AcDb::kDHL_2700: return L"2013";
    case AcDb::kDHL_3200: return L"2018";
    default: return L"R12";
  }
}

struct Counts {
  long entities = 0;
  long modelSpaceEntities = 0;
  // Includes model space until countContents takes one off at its end: 3 layout records give 2,
  // and 0 stays 0.
  long layouts = 0;
  long blocks = 0;
  long layers = 0;
};

// A table that does not open leaves its counts at 0, so the summary is still printed.
Counts countContents(AcDbDatabase& database) {
  Counts counts;
  AcDbBlockTable* blocks = nullptr;
  if (database.getBlockTable(blocks, AcDb::kForRead) == Acad::eOk) {
    for (auto it = blocks->newIterator(); !it->done(); it->step()) {
      AcDbBlockTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      if (record->isLayout()) {
        // Only entities placed directly in a layout are counted: a block reference is one entity,
        // whatever its definition holds.
        long inSpace = 0;
        for (auto entities = record->newIterator(); !entities->done(); entities->step()) ++inSpace;
        counts.entities += inSpace;
        ++counts.layouts;
        if (record->objectId() == database.modelSpaceId()) counts.modelSpaceEntities = inSpace;
      } else if (!record->isAnonymous() && !record->isFromExternalReference()) {
        ++counts.blocks;
      }
      record->close();
    }
    blocks->close();
  }
  AcDbLayerTable* layers = nullptr;
  if (database.getLayerTable(layers, AcDb::kForRead) == Acad::eOk) {
    for (auto it = layers->newIterator(); !it->done(); it->step()) ++counts.layers;
    layers->close();
  }
  // Model space is a layout record too; the summary counts the paper layouts beside it.
  if (counts.layouts > 0) --counts.layouts;
  return counts;
}

}  // namespace

// The document must have a database, as the pointer is dereferenced unchecked.
std::wstring drawingSummary(AcApDocument& document) {
  const Counts counts = countContents(*document.database());
  return nw::shownInput(document.docTitle()) + L": DXF " + versionName(document.database()->originalFileVersion()) +
         L", " + std::to_wstring(counts.entities) + L" entities (" + std::to_wstring(counts.modelSpaceEntities) +
         L" in model space), " + std::to_wstring(counts.layouts) + L" layouts, " + std::to_wstring(counts.layers) +
         L" layers, " + std::to_wstring(counts.blocks) + L" blocks";
}

}  // namespace nwhost
