// TextStyleTableDbImpl: the text-style standard of one feature table — the table
// "Txtstyles_<table>" (the fifteen columns of AcadTextStyleInfo), read through the object
// cache of the same name (one object per style, fourteen values, booleans as -1/0).
//
// Protocol as the other style stores (stylestandardtable.h): Open binds, creates the table when
// its probe fails (never dropping it) and reads the version; a stale cache is rebuilt, and a
// rebuild that cannot query the database keeps the last good cache. A failed unique index drops
// the new table again. SaveAll stops at the first insert that fails. Saving does not change the
// version, yet the next read sees what was saved (the cache is checked against the rows). Names match exactly, case included.
#pragma once

#include <map>
#include <vector>

#include "qvslib/src/ftm/cachedstylestore.h"
#include "qvslib/src/ftm/stylestandardtable.h"
#include "qvslib/src/ftm/textstyleinfo.h"
#include "qvslib/src/ftm/xmlobjectcache.h"

class TextStyleTableDbImpl : public CachedStyleStore<TextStyleTableDbImpl, AcadTextStyleInfo> {
 public:
  TextStyleTableDbImpl();

  // Stand where the dimension and multileader stores search their child styles.
  virtual bool Reserved1() { return false; }
  virtual bool Reserved2() { return false; }
  // Inserts the styles in order, after recreating the table when asked. False when unbound,
  // for an empty list, or at the first insert that fails (the rest are not inserted).
  virtual bool SaveAll(const std::vector<AcadTextStyleInfo>& styles, bool recreate);

  static void WriteToCache(XmlObjectCache& cache, const AcadTextStyleInfo& style);
  static void ReadFromCache(AcadTextStyleInfo& style, XmlObjectCache& cache);
  static void ReadFromRow(AcadTextStyleInfo& style, const StandardsRow& row);
};
