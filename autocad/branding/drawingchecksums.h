// Drawing checksums of certification: the filer checksum (a SHA-1 chain over what the entities
// of model space and the certified space file out) and the layout checksum (five CRC-32 words
// over the layout's entities, model space, the style tables, the blocks and the external
// references, with configurable exclusions of layers, blocks and xrefs), and the helpers the
// watermark code, the database reactor and the block checksums share.
//
// Checksums are five unsigned 32-bit words; sums wrap modulo 2^32. Texts fed are fixed (see
// dwgchecksumfiler.h and autocad/branding/dcentitydata.h), so equal drawings give equal words
// across saves and loads. Errors print one line on the command line and leave the affected
// words 0. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "autocad/common/acadgfxxrefs.h"
#include "autocad/common/crcaccumulator.h"
#include "autocad/scan/watermarkdata.h"
#include "autocad/standards/dwgchecksumfiler.h"
#include "autocad/standards/dwgreaders.h"
#include "platform/cad/dbents.h"

// Files every entity of model space and of `space` of the block table into the filer, in table
// and drawing order, and returns the watermarks met in `watermarks` and the number of entities
// filed in `count` (when given). Multiline texts are fed by FeedMTextChecksum; fields, AECC
// objects, viewports, proxies and OLE frames are skipped; markers are redrawn. With a null
// space every record is walked but nothing is fed.
void WalkSpaceForChecksum(AcDbObjectId blockTableId, KnDwgFiler& filer, std::vector<AcDbObjectId>& watermarks,
                          int* count, AcDbObjectId space);

// Feeds one multiline text: "AcDbMText", its contents (UTF-8, at most min(length, 1023) bytes,
// never a split character), attachment and flow direction (4 bytes each), location and normal
// (three doubles each) and the rotation rounded to 4 decimals (one double).
void FeedMTextChecksum(const AcDbMText* text, KnChecksumBuffer& buffer);
// The contents with formatting codes; nothing when they cannot be read.
std::optional<CString> GetMTextContents(const AcDbMText* text);

// The ids of every watermark in the model and paper spaces of the working drawing (or of
// `database`, which needs not be the working one); empty when the block table cannot be opened.
std::vector<AcDbObjectId> CollectWatermarkIds();
std::vector<AcDbObjectId> CollectWatermarkIds(AcDbDatabase* database);
// Whether CollectWatermarkIds(database) gives none without a walk and without taking the
// drawing's lock: the drawing's kept set is known to hold none, and no application-context
// change waits for the lock to end its undo group.
bool WatermarkIdsKnownEmpty(AcDbDatabase* database);

// "%4d.%2d.%2d %2d:%2d:%2d" of the local time (blank-padded).
CString FormatFileTime(std::int64_t seconds);
// The xref block's path; nothing on failure.
std::optional<CString> GetXrefPathName(const AcDbBlockTableRecord* record);

// The working record of one layout-checksum computation.
class DrawingChecksumData {
 public:
  struct LayoutEntry {
    CString name;
    AcDbObjectId layoutId;
    AcDbObjectId blockId;
    std::uint32_t crc = 0;
  };
  struct XrefBlockEntry {
    CString name;
    CString path;
    CString status;  // "ATTACHED" or "OVERLAY"
  };

  // Stores the patterns (an empty one replaced by its setting) and collects the excluded
  // layers, blocks and xrefs of the working drawing.
  void SetExclusions(const CString& layerPattern, const CString& blockPattern, const CString& xrefPattern);
  // Notes the certification blocks of the drawing's other watermarks, each as made before or
  // after `ownBlock` (the certificate's own block; none when the drawing lacks it), so that
  // the block words can be had without them (earlierCertificationCrc and laterCertificationCrc
  // are their CRCs once the words are computed).
  void NoteOtherCertificationBlocks(AcDbDatabase* database, const CString& ownBlock);
  // The five words of the database; null when its document cannot be locked. With xrefs, the
  // stored xref text (xRefNode elements) gives words of xref files whose time is unchanged.
  const ChecksumWords* ComputeDrawingChecksums(AcDbDatabase* database, bool withXrefs, const CString& storedXrefInfo);
  // The words for a layout: [1] is that layout's CRC (0 for "Model"), the others the drawing's.
  // Prints an error line and gives zeros (or 0 in [1]) when nothing (or no such layout) was
  // computed. The result lives until the next call.
  const ChecksumWords* calcLayoutChecksumForWatermark(const CString& layoutName);

  CString GetExcludedLayersText() const;
  CString GetExcludedBlocksText() const;
  CString GetExcludedXrefsText() const;
  CString GetXrefInfoText() const;

  DwgIdNames layerIds, linetypeIds, textStyleIds, dimStyleIds, mleaderStyleIds;
  std::uint32_t tableCrcs[5] = {};
  ChecksumWords words{};
  std::int32_t excludedCount = 0;
  std::map<CString, LayoutEntry> layouts;
  std::map<CString, std::uint32_t> blocks;
  std::map<CString, XrefBlockEntry> xrefBlocks;
  std::map<CString, XrefInfo> xrefChecksums;
  CString layerPattern, blockPattern, xrefPattern;
  std::map<AcDbObjectId, CString> excludedLayers;
  std::map<AcDbObjectId, CString> excludedBlocks;
  std::map<AcDbObjectId, bool> otherCertificationBlocks;  // true: made after the own block
  std::uint32_t earlierCertificationCrc = 0, laterCertificationCrc = 0;
  std::map<CString, CString> excludedXrefs;
  // Whether element data take in attributes and vertices (records of version 3 on).
  bool withSubEntities = true;

 private:
  void ReadTableCrcs(AcDbDatabase* database);
  void ReadBlockCrcs(AcDbDatabase* database);
  void ReadLayoutCrcs(AcDbDatabase* database);
  void ReadXrefChecksums(AcDbDatabase* database, const CString& storedXrefInfo);
  // Feeds one block table record's entities into the accumulator.
  void WalkSpace(AcDbObjectId recordId, CrcAccumulator& accumulator);
  bool IsExcludedLayer(const AcDbEntity& entity) const;
  bool IsExcludedBlockName(const CString& name) const;

  ChecksumWords layoutResult_{};
};

// Fills the record's checksums for `space` (a layout's block table record, or null) of the
// working drawing: version 1 the filer checksum into filechecksum (and the count into checked);
// version 2 and later the layout checksum into filechecksum and, for a space, the filer
// checksum into checksumoldstyle.
void ComputeChecksums(watermarkDataContainer& record, AcDbObjectId space);
// A fresh record whose ComputeChecksums recomputes those of the stored certificate: its
// version, its stored xref information, its certification block and the words to match.
watermarkDataContainer RecomputationRecordOf(const watermarkDataContainer& stored);
// The layout checksum of the record's layout `space`: writes filechecksum,
// checksumexcludecount, currentXrefInfo, checksumexcludecriteria (the effective patterns) and
// checksumexcludeelements. "useexistingconfig" as criteria takes the patterns from the settings.
// The element data take in attributes and vertices from version 3 of the record on. The block
// words leave out the certification blocks of the drawing's other watermarks; for a version 2
// record whose checksum is what the words give with only those made after its own block left
// out (a certificate taken before others were left out), filechecksum is those words.
void ComputeLayoutChecksum(watermarkDataContainer& record, AcDbObjectId space);
