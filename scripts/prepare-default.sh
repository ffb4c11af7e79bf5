#!/usr/bin/env bash
# Prepares the embedded default set-up in a work folder: scripts/prepare-default.sh WORK_DIR [BIN_DIR]
#   WORK_DIR/server/            the server folder: config/, users/, the standards database and its file DSN
#   WORK_DIR/client/            the client folder: config/
#   WORK_DIR/registry/machine/  HKEY_LOCAL_MACHINE (NORMWRIGHT_MACHINE_DIR) with the product key
#   WORK_DIR/registry/user/     XDG_CONFIG_HOME (HKEY_CURRENT_USER and per-user files)
#   WORK_DIR/out/               copies and reports the main job writes
# The standards database holds the demo standard (feature table "Demo", data/demo/standard.sql).
# With BIN_DIR (the built binaries, default ./build/bin) the users are made too: "demo" (the main
# job's rights) and "admin" (every right); each login and a password drawn at random are kept in
# WORK_DIR/registry/user/<user>-login (mode 0600).
# Existing files are kept, so a prepared folder can be edited and reused.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
bin="${2:-$repo/build/bin}"
server="$work/server"; client="$work/client"
mkdir -p "$server/config" "$server/dsn" "$server/users" "$client/config" "$work/out" "$work/registry/user"

# The standards database: SQLite through the SQLite3 ODBC driver, holding the demo standard.
db="$server/standards.db"
[ -f "$db" ] || sqlite3 "$db" "PRAGMA user_version = 1;"
if [ -z "$(sqlite3 "$db" "SELECT name FROM sqlite_master WHERE name = 'Table_Demo';")" ]; then
  sqlite3 "$db" < "$repo/data/demo/standard.sql"
fi
dsn="$server/dsn/Standards.dsn"
[ -f "$dsn" ] || printf '[ODBC]\nDRIVER=SQLite3\nDATABASE=%s\n' "$db" > "$dsn"

# Configuration files of the server and the client (section named after the product).
[ -f "$server/config/AutoCAD.cfg" ] || printf '[Normwright]\nFileDSN_Dir=%s\n' "$server/dsn" > "$server/config/AutoCAD.cfg"
[ -f "$client/config/AutoCAD_Client.cfg" ] || printf '[Normwright]\n' > "$client/config/AutoCAD_Client.cfg"
# The commands mapping between the standard's vocabulary and the host's.
[ -f "$server/config/commands.mapping" ] || cp "$repo/data/demo/commands.mapping" "$server/config/commands.mapping"

# The product key under the local machine (value file format: see platform/win/registry.h).
key="$work/registry/machine/Software/Kelnor Software/Normwright/AutoCAD"
mkdir -p "$key"
[ -f "$key/.values" ] || printf 'REG_SZ\tServer_Dir\t%s\nREG_SZ\tClient_Dir\t%s\nREG_DWORD\tServerCheckTimeout\t10000\n' \
  "$server" "$client" > "$key/.values"

# The users: demo, with the rights of the main job (conform, reports, held to the demo table),
# and admin, with every right. Each login and its password, drawn at random, is kept in
# WORK_DIR/registry/user/<user>-login (mode 0600); the users file is private too.
users="$server/users/normwright.pwl"
if [ ! -f "$users" ] && [ -f "$bin/libkelnorlib.so" ]; then
  entries=""
  for user in demo admin; do
    password="$(head -c 18 /dev/urandom | base64 | tr -d '/+=')"
    (umask 077 && printf '%s\n%s\n' "$user" "$password" > "$work/registry/user/$user-login")
    entries+="$user $user $password"$'\n'
  done
  printf '%s' "$entries" | /usr/bin/python3 "$repo/data/demo/make_users.py" "$users" "$bin/libkelnorlib.so" Standards
fi
