// The default set-up's standard on PostgreSQL, for end-to-end tests of the same flows on both
// stores.
//
// PostgresStandard loads the demo standard (data/demo/standard.sql, in PostgreSQL's words) into
// a database of its own on the run's server and points the set-up's data source "Standards" at
// it through the PostgreSQL ODBC driver; the database goes with the object.
//   psql(sql)  runs statements on that database; their output
//   dump()     every table's rows in a form both stores share (see standardsDump)
// standardsDump(setup) is the same form for the set-up's own SQLite standard, so a flow run on
// each store can be compared: one line per row, "Table: value|value|…" in the table's column
// order, rows sorted; a value is NULL, an integer, a real (shortest exact form) or a text in
// single quotes. Tables and columns are compared by name without case (SQLite keeps the case
// as created, as PostgreSQL does for quoted names).
#pragma once

#include <string>

#include "tests/support/defaultsetup.h"
#include "tests/support/pgserver.h"

namespace nwtest {

class PostgresStandard {
 public:
  explicit PostgresStandard(const DefaultSetup& setup);

  std::string psql(const std::string& sql) const { return database_.psql(sql); }
  std::string dump() const;

 private:
  const DefaultSetup& setup_;
  PostgresDatabase database_;
};

std::string standardsDump(const DefaultSetup& setup);

}  // namespace nwtest
