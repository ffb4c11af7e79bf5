#!/usr/bin/env bash
# Prepares the embedded default set-up in a work folder: scripts/prepare-default.sh WORK_DIR
#   WORK_DIR/server/   the server folder (config/, the standards database and its file DSN)
#   WORK_DIR/client/   the client folder (config/)
#   WORK_DIR/out/      copies and reports the main job writes
# Existing files are kept, so a prepared folder can be edited and reused.
set -euo pipefail
work="$1"
mkdir -p "$work/server/config" "$work/server/dsn" "$work/client/config" "$work/out"
db="$work/server/standards.db"
[ -f "$db" ] || sqlite3 "$db" "CREATE TABLE IF NOT EXISTS QVS_Version (ID INTEGER PRIMARY KEY, Version INTEGER);"
dsn="$work/server/dsn/Standards.dsn"
[ -f "$dsn" ] || printf '[ODBC]\nDRIVER=SQLite3\nDATABASE=%s\n' "$db" > "$dsn"
