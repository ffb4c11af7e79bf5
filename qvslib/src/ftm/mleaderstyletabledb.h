// CMLeaderStyleTableDbImpl: the multileader-style standard of one feature table — the table
// "Mleaderstyles_<table>" (the 42 columns of MLeaderStyleRecord; flags in INT columns, reals
// DOUBLE, FLOAT on SQL Server), read through the object cache of the same name (one object per
// style named by NAME, its 41 other values named after their columns, flags as -1/0).
//
// Protocol as the other style stores (stylestandardtable.h): a bad feature-table name leaves the
// store unbound, a failed probe creates the table and never drops it, a rebuild that cannot
// query the database keeps the last good cache, a failed unique index drops the new table.
// Reals are stored with every digit they have, so a style memorised from a drawing compares
// equal to the drawing's style under the significant-digits rule of Compare. SaveAll stops at
// the first insert that fails; the next read sees what was saved. Names match
// exactly, case included.
#pragma once

#include <map>
#include <vector>

#include "qvslib/src/ftm/mleaderstylerecord.h"
#include "qvslib/src/ftm/cachedstylestore.h"
#include "qvslib/src/ftm/stylestandardtable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"

class CMLeaderStyleTableDbImpl : public CachedStyleStore<CMLeaderStyleTableDbImpl, MLeaderStyleRecord> {
 public:
  CMLeaderStyleTableDbImpl();

  // The cached styles whose name up to its first "$" is the given name and "$", in cache order.
  // False (empty list) for a name that is itself a child style name.
  virtual bool FindVariants(const CString& styleName, std::vector<MLeaderStyleRecord>& variants) {
    return FindChildStyles(styleName, variants);
  }
  virtual bool Reserved1() { return false; }
  virtual bool Reserved2() { return false; }
  // Inserts the styles in order, after recreating the table when asked. False when unbound or at
  // the first insert that fails (the rest are not inserted).
  virtual bool SaveAll(const std::vector<MLeaderStyleRecord>& styles, bool recreate);

  static void WriteToCache(XmlObjectCache& cache, const MLeaderStyleRecord& style);
  static void ReadFromCache(MLeaderStyleRecord& style, XmlObjectCache& cache);
  static void ReadFromRow(MLeaderStyleRecord& style, const StandardsRow& row);
};
