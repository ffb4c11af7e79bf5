#!/usr/bin/env bash
# Prepares the embedded default set-up in a work folder: scripts/prepare-default.sh WORK_DIR [BIN_DIR]
#   WORK_DIR/server/            the server folder: config/, users/, blocks/ (the certification block
#                               library), the standards database and its file DSN
#   WORK_DIR/client/            the client folder: config/ (its programs and folders are those of
#                               BIN_DIR), samples/ (the Excel export templates; Samples
#                               links to it, the name the configuration uses for it)
#   WORK_DIR/registry/machine/  HKEY_LOCAL_MACHINE (NORMWRIGHT_MACHINE_DIR) with the product key
#   WORK_DIR/registry/user/     XDG_CONFIG_HOME (HKEY_CURRENT_USER and per-user files)
#   WORK_DIR/home/              the home folder, per-user data and caches of the system
#   WORK_DIR/environment        the environment that keeps nwhost inside this folder, NAME=value a line
#   WORK_DIR/nwhost             runs BIN_DIR/nwhost with that environment
#   WORK_DIR/out/               copies and reports the main job writes
# The standards database (server/standards.db) is made holding the demo standard (feature table
# "Demo", data/demo/standard.sql) only when it does not exist: a database found there is never
# changed. With BIN_DIR (the built binaries, default ./build/bin) the users are made too: "demo"
# (the main job's rights) and "admin" (every right but remembered passwords, certifying with the
# block library of server/blocks); each login and a password drawn at random are kept in
# WORK_DIR/registry/user/<user>-login (mode 0600).
# Existing files are kept, so a prepared folder can be edited and reused, and running the script
# again changes nothing.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
bin="${2:-$repo/build/bin}"
[ ! -d "$bin" ] || bin="$(cd "$bin" && pwd)"
server="$work/server"; client="$work/client"; home="$work/home"
mkdir -p "$server/config" "$server/dsn" "$server/users" "$client/config" "$work/out" "$work/registry/user" \
  "$home/data" "$home/state" "$home/cache" "$home/Documents"

# Writes standard input to a file that does not exist yet; an existing file is kept as it is.
keep_or_write() { if [ -e "$1" ]; then cat > /dev/null; else cat > "$1"; fi; }

# The standards database: SQLite through the SQLite3 ODBC driver, holding the demo standard. It
# is filled beside its place and moved there whole, so a failed load leaves no database that a
# later run would take for one it did not make.
db="$server/standards.db"
if [ ! -e "$db" ]; then
  made="$(mktemp "$server/.standards.XXXXXX")"
  trap 'rm -f "$made"' EXIT
  sqlite3 -bail "$made" < "$repo/data/demo/standard.sql"
  mv "$made" "$db"
  trap - EXIT
fi
printf '[ODBC]\nDRIVER=SQLite3\nDATABASE=%s\n' "$db" | keep_or_write "$server/dsn/Standards.dsn"

# The certification block library (the watermark and marker blocks) on the server, where block
# libraries are searched by name.
/usr/bin/python3 "$repo/data/demo/make_watermark_library.py" "$server/blocks/Certification.dxf"

# Configuration files of the server and the client (section named after the product). The
# server's names the block library folder, the placeholders of the certification block's texts
# and the users' names as the watermark shows them; the client's programs and folders are those
# of the build.
keep_or_write "$server/config/AutoCAD.cfg" <<EOF
[Normwright]
FileDSN_Dir=$server/dsn
_NORMWRIGHT_AUXSUPPORT_FILE_PATHS=$server/blocks
_NORMWRIGHT_REPLACETEXT_USERNAME_STRING=#USER#
_NORMWRIGHT_REPLACETEXT_DATE_STRING=#DATE#
_NORMWRIGHT_REPLACETEXT_DATE_FORMAT=%Y-%m-%d %H:%M
_NORMWRIGHT_REPLACETEXT_DICTVERSION_STRING=#TABLES#
_NORMWRIGHT_REPLACETEXT_CERTPERCENT_STRING=#ACHIEVED#
_NORMWRIGHT_REPLACETEXT_CERTTRESHOLD_STRING=#REQUIRED#
_NORMWRIGHT_WATERMARK_LOCKED_STRING=LOCKED
admin=Administrator
demo=Demo user
EOF
printf '[Normwright]\nExecutableLocation=%s\nMenuLocation=%s\nSheetpullEXE=%s\nHTMLReportEXE=%s\n' \
  "$bin" "$bin/Menus" "$bin/sheetpull" "$bin/dictprint" | keep_or_write "$client/config/AutoCAD_Client.cfg"
# The commands mapping between the standard's vocabulary and the host's.
keep_or_write "$server/config/commands.mapping" < "$repo/data/demo/commands.mapping"
# The drawing compare's settings, with its merge buttons shown.
keep_or_write "$server/config/DcCompare.cfg" < "$repo/data/demo/DcCompare.cfg"
# Two disciplines to switch to (the Layer Filter palette, QVSSWITCHDISCIPLINE), whose layers
# and layer groups come from a template drawing on the server.
[ -e "$server/config/disciplines.dxf" ] ||
  /usr/bin/python3 "$repo/data/demo/make_discipline_template.py" "$server/config/disciplines.dxf"
keep_or_write "$server/config/DisciplinePicker.cfg" <<EOF
<?xml version="1.0"?>
<picker>
<disciplinelayersfile>$server/config/disciplines.dxf</disciplinelayersfile>
<disciplines>
<arch><name>Architecture</name><layerkeywords>A-</layerkeywords></arch>
<struct><name>Structure</name><layerkeywords>S-</layerkeywords></struct>
</disciplines>
</picker>
EOF
# The templates the Excel exports of the custom and the block attribute reports require.
mkdir -p "$client/samples"
[ -e "$client/samples/customreporttemplate.xlsm" ] && [ -e "$client/samples/attributereporttemplate.xlsx" ] ||
  /usr/bin/python3 "$repo/data/demo/make_templates.py" "$client/samples"
# The configuration names the samples folder "Samples" (SampleFileLocation's default, the custom
# report's start folders) and the export templates "samples": on a disk that minds case both
# names lead to this one folder.
[ -e "$client/Samples" ] || [ -L "$client/Samples" ] || ln -s samples "$client/Samples"

# The product key under the local machine (value file format: see platform/win/registry.h).
key="$work/registry/machine/Software/Kelnor Software/Normwright/AutoCAD"
mkdir -p "$key"
printf 'REG_SZ\tServer_Dir\t%s\nREG_SZ\tClient_Dir\t%s\nREG_DWORD\tServerCheckTimeout\t10000\n' "$server" "$client" |
  keep_or_write "$key/.values"

# Everything the system writes per user (settings, caches, logs, documents) stays in the work
# folder: the registry roots and the home folder with its XDG folders.
keep_or_write "$work/environment" <<EOF
NORMWRIGHT_MACHINE_DIR=$work/registry/machine
XDG_CONFIG_HOME=$work/registry/user
HOME=$home
XDG_DATA_HOME=$home/data
XDG_STATE_HOME=$home/state
XDG_CACHE_HOME=$home/cache
XDG_DOCUMENTS_DIR=$home/Documents
EOF
# A POSIX shell starts in about half the time bash does, and every run of nwhost goes through it.
shell_quoted() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
if [ ! -e "$work/nwhost" ]; then
  cat > "$work/nwhost" <<EOF
#!/bin/sh
# nwhost inside the default set-up of this folder: $work/nwhost [nwhost options] [drawings...]
while IFS= read -r entry; do export "\$entry"; done < $(shell_quoted "$work/environment")
exec $(shell_quoted "$bin/nwhost") "\$@"
EOF
  chmod 755 "$work/nwhost"
fi

# The users: demo, with the rights of the main job (conform, reports, held to the demo table),
# and admin, with every right but remembered passwords. Each login and its password, drawn at
# random, is kept in WORK_DIR/registry/user/<user>-login (mode 0600); the users file is private too.
users="$server/users/normwright.pwl"
if [ ! -f "$users" ] && [ -f "$bin/libkelnorlib.so" ]; then
  entries=""
  for user in demo admin; do
    # 24 letters and digits, always that many, so that a picture of the login window (one bullet
    # per character) is the same whatever was drawn.
    password="$(head -c 27 /dev/urandom | base64 | tr -d '/+=' | cut -c1-24)"
    (umask 077 && printf '%s\n%s\n' "$user" "$password" > "$work/registry/user/$user-login")
    entries+="$user $user $password"$'\n'
  done
  printf '%s' "$entries" | /usr/bin/python3 "$repo/data/demo/make_users.py" "$users" "$bin/libkelnorlib.so" Standards
fi
