#!/usr/bin/env bash
# Prepares the embedded default set-up in a work folder: scripts/prepare-default.sh WORK_DIR
#   WORK_DIR/server/            the server folder: config/, the standards database and its file DSN
#   WORK_DIR/client/            the client folder: config/
#   WORK_DIR/registry/machine/  HKEY_LOCAL_MACHINE (NORMWRIGHT_MACHINE_DIR) with the product key
#   WORK_DIR/registry/user/     XDG_CONFIG_HOME (HKEY_CURRENT_USER and per-user files)
#   WORK_DIR/out/               copies and reports the main job writes
# Existing files are kept, so a prepared folder can be edited and reused.
set -euo pipefail
work="$(mkdir -p "$1" && cd "$1" && pwd)"
server="$work/server"; client="$work/client"
mkdir -p "$server/config" "$server/dsn" "$client/config" "$work/out" "$work/registry/user"

# The standards database: SQLite through the SQLite3 ODBC driver.
db="$server/standards.db"
[ -f "$db" ] || sqlite3 "$db" "PRAGMA user_version = 1;"
dsn="$server/dsn/Standards.dsn"
[ -f "$dsn" ] || printf '[ODBC]\nDRIVER=SQLite3\nDATABASE=%s\n' "$db" > "$dsn"

# Configuration files of the server and the client (section named after the product).
[ -f "$server/config/AutoCAD.cfg" ] || printf '[Normwright]\nFileDSN_Dir=%s\n' "$server/dsn" > "$server/config/AutoCAD.cfg"
[ -f "$client/config/AutoCAD_Client.cfg" ] || printf '[Normwright]\n' > "$client/config/AutoCAD_Client.cfg"
# The commands mapping between the standard's vocabulary and the host's.
[ -f "$server/config/commands.mapping" ] || cp "$(dirname "$0")/../data/default/commands.mapping" "$server/config/commands.mapping"

# The product key under the local machine (value file format: see platform/win/registry.h).
key="$work/registry/machine/Software/Kelnor Software/Normwright/AutoCAD"
mkdir -p "$key"
[ -f "$key/.values" ] || printf 'REG_SZ\tServer_Dir\t%s\nREG_SZ\tClient_Dir\t%s\nREG_DWORD\tServerCheckTimeout\t10000\n' \
  "$server" "$client" > "$key/.values"
