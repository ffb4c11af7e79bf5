// CDimStyleTableDbImpl: the dimension-style standard of one feature table — the table
// "Dimstyles_<table>" (NAME and the 73 columns of DimStyleRecord; DIMLIM in a text column,
// DIMDSEP as CHAR(1)), read through the object cache of the same name (one object per style,
// its values named after the columns, flags as -1/0).
//
// Protocol as the other style stores (stylestandardtable.h): a bad feature-table name leaves the
// store unbound, a failed probe creates the table and never drops it, a rebuild that cannot
// query the database keeps the last good cache, a failed unique index drops the new table.
// Reals are stored with every digit they have, so a style memorised from a drawing compares
// equal to the drawing's style under the significant-digits rule. SaveAll stops at the first
// insert that fails; the next read sees what was saved.
#pragma once

#include <map>
#include <vector>

#include "qvslib/src/ftm/dimstylerecord.h"
#include "qvslib/src/ftm/cachedstylestore.h"
#include "qvslib/src/ftm/stylestandardtable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"

class CDimStyleTableDbImpl : public CachedStyleStore<CDimStyleTableDbImpl, DimStyleRecord> {
 public:
  CDimStyleTableDbImpl();

  // The cached styles whose name up to its first "$" is the given name and "$", in cache order.
  // False (empty list) for a name that is itself a child style name.
  virtual bool FindVariants(const CString& styleName, std::vector<DimStyleRecord>& variants) {
    return FindChildStyles(styleName, variants);
  }
  virtual bool Reserved1() { return false; }
  virtual bool Reserved2() { return false; }
  // Inserts the styles in order, after recreating the table when asked. False when unbound or at
  // the first insert that fails (the rest are not inserted).
  virtual bool SaveAll(const std::vector<DimStyleRecord>& styles, bool recreate);

  static void WriteToCache(XmlObjectCache& cache, const DimStyleRecord& style);
  static void ReadFromCache(DimStyleRecord& style, XmlObjectCache& cache);
  static void ReadFromRow(DimStyleRecord& style, const StandardsRow& row);
};
