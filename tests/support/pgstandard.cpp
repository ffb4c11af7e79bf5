/*
 * Loads the demo standard's SQL script into PostgreSQL and renders either store's tables as the
 * same sorted text. The constructor rewrites the script line by line, runs it, then writes the
 * data source file. For a dump, PostgreSQL builds one JSON object of its tables, while the SQLite
 * file is opened by the Python script itself. Both ways end in formatted(), whose scratch file has
 * one fixed name per set-up, so two dumps of one set-up must not overlap.
 */
#include "tests/support/pgstandard.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/testenv.h"

namespace nwtest {
namespace {

// Formats a store's tables (JSON on stdin, or the SQLite file given) as standardsDump says.
constexpr const char* kFormat = R"PY(
import json, sqlite3, sys
tables = {}
if sys.argv[1] == 'sqlite':
    db = sqlite3.connect(sys.argv[2])
    for (name,) in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'"):
        cursor = db.execute('SELECT * FROM "%s"' % name)
        tables[name] = [list(row) for row in cursor]
else:
    store = json.load(sys.stdin)
    for name, table in store.items():
        kinds = table['types']
        def value(v, kind):
            if v is None: return None
            if kind in ('integer', 'bigint', 'smallint'): return int(v)
            if kind in ('double precision', 'real', 'numeric'): return float(v)
            return str(v)
        tables[name] = [[value(v, k) for v, k in zip(row.values(), kinds)] for row in (table['rows'] or [])]
def text(v):
    if v is None: return 'NULL'
    if isinstance(v, float): return repr(v)
    if isinstance(v, int): return str(v)
    return "'" + str(v).replace("'", "''") + "'"
lines = []
for name in sorted(tables, key=str.lower):
    lines += sorted(name.lower() + ': ' + '|'.join(text(v) for v in row) for row in tables[name])
print('\n'.join(lines))
)PY";

std::string formatted(const std::vector<std::string>& args, const DefaultSetup& setup, const std::string& input) {
  const std::filesystem::path in = setup / "standards-dump.json";
  writeText(in, input);
  // Python's argv starts as "-c", scratch file, args; pop(1) takes the file out, so kFormat finds
  // the store's kind in argv[1] and the SQLite path in argv[2].
  std::vector<std::string> all = {"-c", std::string("import sys; sys.stdin = open(sys.argv.pop(1)); ") + kFormat, in.string()};
  all.insert(all.end(), args.begin(), args.end());
  const RunResult r = runProgram("/usr/bin/python3", all);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::filesystem::remove(in);
  return r.out;
}

}  // namespace

// Keeps only a reference to the set-up, which must outlive this object because dump() writes its
// scratch file there.
PostgresStandard::PostgresStandard(const DefaultSetup& setup) : setup_(setup) {
  // The demo standard's statements in PostgreSQL's words: its table names quoted as created,
  // DOUBLE spelled in full, SQLite's pragma and the transaction (psql runs them in one) left out.
  std::istringstream statements(readText(sourceDir() / "data/demo/standard.sql"));
  std::string sql;
  for (std::string line; std::getline(statements, line);) {
    if (line.starts_with("PRAGMA") || line.starts_with("BEGIN") || line.starts_with("COMMIT")) continue;
    if (line.starts_with("INSERT INTO ")) {
      // Unquoted, PostgreSQL would fold the name to lower case and miss a table created as
      // "Parts". The name starts at 12 and ends at the next space: INSERT INTO Parts VALUES
      // becomes INSERT INTO "Parts" VALUES.
      const std::size_t name = std::string("INSERT INTO ").size(), end = line.find(' ', name);
      line = line.substr(0, name) + "\"" + line.substr(name, end - name) + "\"" + line.substr(end);
    }
    for (std::size_t at = line.find(" DOUBLE"); at != std::string::npos; at = line.find(" DOUBLE", at + 1))
      line.insert(at + 7, " PRECISION");
    sql += line + "\n";
  }
  // Throws if a statement fails, so the data source is redirected only to a loaded database.
  database_.psql(sql);
  writeText(setup / "server/dsn/Standards.dsn",
            "[ODBC]\nDRIVER=PostgreSQL Unicode\nServername=" + PostgresServer::shared().socketDir().string() +
                "\nPort=" + std::to_string(PostgresServer::port()) + "\nDatabase=" + database_.name() +
                "\nUID=" + PostgresServer::user() + "\n");
}

// Column types travel with the rows because JSON loses them: a double 2 may arrive as 2, and only
// its type makes it 2.0 as SQLite gives it. Types pair with values by position, so json_agg must
// keep the ordinal order.
std::string PostgresStandard::dump() const {
  std::istringstream tables(psql("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public';"));
  std::string select;
  for (std::string table; std::getline(tables, table);) {
    const std::string literal = "'" + table + "'";
    select += std::string(select.empty() ? "" : ", ") + literal + ", json_build_object('types', (SELECT json_agg(data_type "
              "ORDER BY ordinal_position) FROM information_schema.columns WHERE table_schema = 'public' AND table_name = " +
              literal + "), 'rows', (SELECT json_agg(t) FROM \"" + table + "\" t))";
  }
  return formatted({"postgres"}, setup_, select.empty() ? "{}" : psql("SELECT json_build_object(" + select + ");"));
}

std::string standardsDump(const DefaultSetup& setup) {
  return formatted({"sqlite", (setup / "server/standards.db").string()}, setup, "");
}

}  // namespace nwtest
