// IFeatureTable: the writer interface through which a feature table is saved row by row, to the
// standards database (FeatureTableDB) or to a dictionary file (FileDictionary).
//
// A save is Begin, the rows, then either End (the rows become the stored table) or Abandon (the
// stored table stays as it was before Begin). Results are 0 for success, 0x8000 for a call
// without a valid table name (and for a dictionary file that cannot be written), and otherwise
// the database layer's code. Writers live as local objects or members of their creator and are
// never deleted through the interface.
// REQUIRES: main thread; a writer saves one table at a time.
#pragma once

#include "platform/mfc/afxstr.h"

inline constexpr int kFeatureTableNoName = 0x8000;

class IFeatureTable {
 public:
  // Starts a save of `rowCount` rows of the table `name`; nothing is replaced yet.
  virtual int Begin(CString name, int rowCount) = 0;
  // Makes the rows written since Begin the stored table; a non-zero result means the stored
  // table is the one from before Begin.
  virtual int End() = 0;
  // Drops what was written since Begin; the stored table stays as it was. Returns 0.
  virtual int Abandon() = 0;
  virtual int AddSeparator(int id, int parentId, int type) = 0;
  virtual int AddFeature(CString name, CString description, int flags, int id, int parentId, int type,
                         CString matchTypes, int specialFlags, CString elmTypeInfo, CString extraInfo,
                         CString userKeyin1, CString userKeyin2, CString userKeyin3, CString userKeyin4,
                         CString iconName) = 0;
  virtual int AddFolder(CString name, CString description, int flags, int id, int parentId) = 0;

  // The date text: the newest history row's Action_Date (database) or the export time of the
  // file last opened (dictionary file).
  CString GetDateText() const { return dateText; }

 protected:
  IFeatureTable() = default;
  ~IFeatureTable() = default;
  IFeatureTable(const IFeatureTable&) = default;
  IFeatureTable& operator=(const IFeatureTable&) = default;

  CString tableName;
  CString dateText;
};
