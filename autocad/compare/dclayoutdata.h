// DcLayoutData: the elements of one layout of a compared drawing, filed by their key and (for
// multiline texts and tables) their second key. A key map holds the first element filed under
// a key; the later elements with a taken key wait in `sharingKey` (walk order), so that every
// element is compared and found by its handle. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "autocad/branding/dcentitydata.h"
#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afxstr.h"

struct DcLayoutData {
  std::map<std::uint32_t, DcEntData> byKey;
  std::map<std::uint32_t, DcEntData> byAltKey;
  std::map<CString, std::vector<std::uint32_t>> keysByHandle;
  std::vector<DcEntData> sharingKey;  // elements whose key another element holds in byKey

  // Files a copy of the record under the key unless the map holds the key already.
  static void AddUnderKey(std::map<std::uint32_t, DcEntData>& keyMap, std::uint32_t key, const DcEntData& record);

  // The record of the handle; null when the handle is unknown.
  const DcEntData* Lookup(const CString& handle) const;
  // Every element whose key is `key`: the one filed in byKey first, then those sharing it.
  std::vector<const DcEntData*> ElementsUnder(std::uint32_t key) const;
  // The handle filed under the record's key, else (with a second key) under its second key.
  const CString* FindMatch(const DcEntData& record) const;

  // Files the record under its key and second key where they are free (else it shares its key);
  // its keys by handle in every case.
  void AddElement(const DcEntData& record);
  // Takes the handle's element out: an element sharing its key gives up its place in byKey to
  // the next one with that key. Nothing for an unknown handle.
  void RemoveElement(const CString& handle);

  // Opens the layout for read, then its block record, and gathers its entities. False with the
  // open status as the last error when either does not open. The block id given is not used:
  // the layout's own block record counts.
  bool GatherLayout(AcDbDatabase* database, const CString& name, AcDbObjectId layoutId, AcDbObjectId blockId);
  // Files every entity of the record but viewports; with showProgress the progress window's
  // range is the entity count and its position the running count.
  void GatherEntities(const AcDbBlockTableRecord* record, bool showProgress);
};

// Sets the process-wide progress window's range (isTotal) or position; nothing without one.
void DcReportProgress(int count, bool isTotal);
