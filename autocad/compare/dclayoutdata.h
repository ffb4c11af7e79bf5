// DcLayoutData: the elements of one layout of a compared drawing, filed by their key and (for
// multiline texts and tables) their second key. A key map holds the first element filed under
// a key; every element's keys are kept by handle, so a later element with a taken key is
// reachable only through its handle. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "autocad/compare/dcentitydata.h"
#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afxstr.h"

struct DcLayoutData {
  std::map<std::uint32_t, DcEntData> byKey;
  std::map<std::uint32_t, DcEntData> byAltKey;
  std::map<CString, std::vector<std::uint32_t>> keysByHandle;

  // Files a copy of the record under the key unless the map holds the key already.
  static void AddUnderKey(std::map<std::uint32_t, DcEntData>& keyMap, std::uint32_t key, const DcEntData& record);

  // The byKey record of the handle's first key; null when the handle or that key is unknown.
  const DcEntData* Lookup(const CString& handle) const;
  // The handle filed under the record's key, else (with a second key) under its second key.
  const CString* FindMatch(const DcEntData& record) const;

  // Files the record under its key and second key where they are free; its keys by handle in
  // every case.
  void AddElement(const DcEntData& record);
  // Erases the entries under the handle's keys (whichever element is filed there) and the
  // handle's key list; nothing for an unknown handle.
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
