#!/usr/bin/env bash
# The main job:
#   scripts/main-job.sh BIN_DIR WORK_DIR [options] [drawings or folders...]
#   scripts/main-job.sh --check [options] [drawings or folders...]   checks the options only
#   scripts/main-job.sh --help
# Copies the drawings (default: the corpus) into WORK_DIR/in, runs one report specification over
# all of them and then the quick check on each copy, against the standard the options name (the
# demo standard by default), logged in as the demo user of scripts/prepare-default.sh, who is
# held to that standard's tables for the run. Prints per drawing its report status and figures
# and the quick check's figures, and writes the report's CSV summary (WORK_DIR/out/report.csv),
# its result file (WORK_DIR/out/report.ccr) and one log per drawing (WORK_DIR/out/NAME.log).
# A damaged or missing drawing is reported with its status and the run goes on. A standard that
# cannot be used (a feature table missing, unreadable or with a name the system refuses) stops
# the run with the system's message and no figure. Exit status: 0 done, 1 the host failed,
# 2 bad options.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
  cat <<'EOF'
Usage: ./run.sh [--standard FILE.sqlite | --dsn NAME-OR-FILE.dsn] [--tables A,B] [drawings or folders...]

Installs what is missing, builds, prepares the default set-up under ./work and checks drawings
against a drafting standard: a report over all of them (work/out/report.csv, work/out/report.ccr)
and the quick check of each, whose figures are printed (conforming features of the total,
overall conformance, unsupported entities); each drawing's log is work/out/NAME.log.

  --standard FILE.sqlite   a SQLite standards database (reached through the SQLite3 ODBC driver)
  --dsn NAME               an ODBC data source of odbc.ini (system or user)
  --dsn FILE.dsn           an ODBC file data source
  --tables A,B             the feature tables to check against (comma separated); required with
                           --standard and --dsn
  drawings or folders      DXF drawings, or folders whose .dxf/.dwg files are taken (default:
                           ../shared/corpus/dxf)
Without --standard or --dsn the demo standard of the default set-up is used (feature table Demo).
The drawings are copied into work/in first: the originals are never changed.
EOF
}

fail_usage() { echo "main-job: $1 (see ./run.sh --help)" >&2; exit 2; }

mode=run
case "${1:-}" in
  --help|-h) usage; exit 0 ;;
  --check) mode=check; shift ;;
  *) [ $# -ge 2 ] || fail_usage "give BIN_DIR and WORK_DIR"; bin="$1"; work="$2"; shift 2 ;;
esac

standard=""; dsn=""; tables=""; drawings=()
while [ $# -gt 0 ]; do
  case "$1" in
    --standard|--dsn|--tables)
      [ $# -ge 2 ] && [ -n "$2" ] || fail_usage "$1 needs a value"
      case "$1" in --standard) standard="$2" ;; --dsn) dsn="$2" ;; --tables) tables="$2" ;; esac
      shift 2 ;;
    --help|-h) usage; exit 0 ;;
    --) shift; drawings+=("$@"); break ;;
    -*) fail_usage "unknown option $1" ;;
    *) drawings+=("$1"); shift ;;
  esac
done
[ -z "$standard" ] || [ -z "$dsn" ] || fail_usage "give either --standard or --dsn, not both"
if [ -n "$standard$dsn" ]; then
  [ -n "$tables" ] || fail_usage "name the feature tables to check against with --tables"
else
  tables="${tables:-Demo}"
fi
case ",$tables," in *,,*|*';'*) fail_usage "--tables takes names separated by single commas: $tables" ;; esac
if [ -n "$standard" ]; then
  [ -f "$standard" ] && [ -r "$standard" ] || fail_usage "no readable standards database $standard"
fi
case "$dsn" in
  *.dsn) [ -f "$dsn" ] && [ -r "$dsn" ] || fail_usage "no readable file data source $dsn" ;;
  */*) fail_usage "a data source name has no '/': $dsn" ;;
esac
[ "$mode" = run ] || exit 0

[ ${#drawings[@]} -gt 0 ] || drawings=("$here/../shared/corpus/dxf")
login="$work/registry/user/demo-login"
users="$work/server/users/normwright.pwl"
[ -f "$login" ] && [ -f "$users" ] && [ -x "$work/nwhost" ] ||
  { echo "main-job: no default set-up in $work: run scripts/prepare-default.sh $work $bin first" >&2; exit 1; }
in="$work/in"; out="$work/out"

# The standard as a file data source of the server's folder, where the login dialog lists it.
# A name already there with other settings is never overwritten.
data_source="Standards"
if [ -n "$standard$dsn" ]; then
  if [ -n "$standard" ]; then
    sqlite3 -readonly "$standard" "PRAGMA schema_version;" > /dev/null 2>&1 ||
      fail_usage "$standard is not a SQLite database"
    data_source="$(basename "${standard%.*}")"
    settings="$(printf '[ODBC]\nDRIVER=SQLite3\nDATABASE=%s\n' "$(cd "$(dirname "$standard")" && pwd)/$(basename "$standard")")"
  elif [ "${dsn%.dsn}" != "$dsn" ]; then
    data_source="$(basename "${dsn%.dsn}")"
    settings="$(cat "$dsn")"
  else
    data_source="$dsn"
    settings="$(printf '[ODBC]\nDSN=%s\n' "$dsn")"
  fi
  entry="$work/server/dsn/$data_source.dsn"
  if [ ! -e "$entry" ]; then
    (umask 077 && printf '%s\n' "$settings" > "$entry")
  elif [ "$(cat "$entry")" != "$settings" ]; then
    echo "main-job: the data source \"$data_source\" of $entry has other settings; remove it or rename the standard" >&2
    exit 2
  fi
fi
echo "Standard: $data_source, feature tables $tables"

# The demo user is held to the standard's tables for this run.
/usr/bin/python3 "$here/data/demo/make_users.py" --standard "$users" "$bin/libkelnorlib.so" \
  "$(head -n 1 "$login")" "$data_source" "$tables"

# Copies only: the host holds the drawings it opens, and the originals stay untouched.
rm -rf "$in"; mkdir -p "$in" "$out"
entries=()
copy() { install -m 644 "$1" "$in/$(basename "$1")"; entries+=("$in/$(basename "$1")"); }
for arg in "${drawings[@]}"; do
  if [ -d "$arg" ]; then
    while IFS= read -r -d '' f; do copy "$f"; done < <(find "$arg" -maxdepth 1 -type f \( -iname '*.dxf' -o -iname '*.dwg' \) -print0 | sort -z)
  elif [ -f "$arg" ]; then
    copy "$arg"
  else
    entries+=("$arg")  # reported as not found
  fi
done

# The login dialog's answers, from the demo user's login file (kept private like it).
step_text() { local text="${1//\\/\\\\}"; printf '"%s"' "${text//\"/\\\"}"; }
answers="$(umask 077 && mktemp "$work/answers.XXXXXX")"
quick="$(umask 077 && mktemp "$work/answers.XXXXXX")"
trap 'rm -f "$answers" "$quick"' EXIT
{ IFS= read -r user; IFS= read -r password; } < "$login"
printf 'window 4000\nset 4000 %s\nset 4001 %s\nselect 4006 %s\nclick IDOK\n' \
  "$(step_text "$user")" "$(step_text "$password")" "$(step_text "$data_source")" > "$answers"
# The quick check then closes its result window (the demo user's locked tables spare the choice).
{ cat "$answers"; printf 'window 4337\nclick IDOK\n'; } > "$quick"

# The report specification over every entry, its CSV summary written into out/.
spec="$out/report.rpt"
/usr/bin/python3 "$here/data/demo/write_spec.py" "$spec" "$out/report.csv" "$data_source" "$tables" "${entries[@]}"

echo "Report:"
if ! "$work/nwhost" --answers "$answers" -c QVSDBCONNECT -c $'QVSREPORTEXECSILENT\n'"$spec" > "$out/report.log" 2>&1; then
  echo "main-job: the report against $data_source failed:" >&2
  grep '^nwhost: ' "$out/report.log" >&2 || tail -n 5 "$out/report.log" >&2
  exit 1
fi
grep -E '^.+: (Ok|File Not Found|File Open Error|Can Not|No Branding|No Drawing Scale|Unknown)' "$out/report.log" | sed 's/^/  /' || true
echo "  summary: $out/report.csv"
echo "  result file: $out/report.ccr"

echo "Quick check:"
for d in "${entries[@]}"; do
  name="$(basename "$d")"
  [ -f "$d" ] || { echo "  $name: File Not Found"; continue; }
  log="$out/$name.log"
  if "$work/nwhost" --answers "$quick" -c QVSDBCONNECT -c QVSQUICKCHECK "$d" > "$log" 2>&1; then
    echo "  $name:"
    # The QuickCheck window's figures, which the command also prints: from its first line to
    # the blank line after them.
    awk '/^QuickCheck to /{on=1} on&&/^[[:space:]]*$/{exit} on{sub(/[[:space:]]+$/, ""); print "    " $0}' "$log"
  else
    echo "  $name: $(grep '^nwhost: ' "$log" | tail -n 1 || tail -n 1 "$log")"
  fi
done
