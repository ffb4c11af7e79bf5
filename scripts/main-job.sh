#!/usr/bin/env bash
# The main job: scripts/main-job.sh BIN_DIR WORK_DIR [drawings or folders...]
# Copies the drawings (default: the corpus) into WORK_DIR/in, runs the quick check on each copy
# and then a report specification over all of them against the demo standard, logged in as the
# demo user of scripts/prepare-default.sh. Prints per drawing its status, conformance level and
# fault counts, and writes the report (WORK_DIR/out/report.csv) and its result file
# (WORK_DIR/out/report.ccr). A damaged or missing drawing is reported with its status and the
# run goes on; the exit status is 1 when the host failed, not when a drawing did.
set -euo pipefail
bin="$1"; work="$2"; shift 2
here="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -gt 0 ] || set -- "$here/../shared/corpus/dxf"
export NORMWRIGHT_MACHINE_DIR="$work/registry/machine" XDG_CONFIG_HOME="$work/registry/user"
in="$work/in"; out="$work/out"
rm -rf "$in"; mkdir -p "$in" "$out"

# Copies only: the host holds the drawings it opens, and the originals stay untouched.
entries=()
copy() { install -m 644 "$1" "$in/$(basename "$1")"; entries+=("$in/$(basename "$1")"); }
for arg in "$@"; do
  if [ -d "$arg" ]; then
    while IFS= read -r -d '' f; do copy "$f"; done < <(find "$arg" -maxdepth 1 -type f \( -iname '*.dxf' -o -iname '*.dwg' \) -print0 | sort -z)
  elif [ -f "$arg" ]; then
    copy "$arg"
  else
    entries+=("$arg")  # reported as not found
  fi
done

# The login dialog's answers, from the demo user's login file (kept private like it).
login="$work/registry/user/demo-login"
[ -f "$login" ] || { echo "main-job: no demo user: run scripts/prepare-default.sh $work $bin first" >&2; exit 1; }
answers="$(umask 077 && mktemp "$work/answers.XXXXXX")"
quick="$(umask 077 && mktemp "$work/answers.XXXXXX")"
trap 'rm -f "$answers" "$quick"' EXIT
{ IFS= read -r user; IFS= read -r password; } < "$login"
printf 'window 4000\nset 4000 "%s"\nset 4001 "%s"\nselect 4006 "Standards"\nclick IDOK\n' "$user" "$password" > "$answers"
# The quick check then closes its result window (the demo user's locked table spares the choice).
{ cat "$answers"; printf 'window 4337\nclick IDOK\n'; } > "$quick"

# The report specification over every entry, its CSV report written into out/.
spec="$out/report.rpt"
/usr/bin/python3 "$here/data/demo/write_spec.py" "$spec" "$out/report.csv" Standards Demo "${entries[@]}"

failed=0
echo "Quick check:"
for d in "${entries[@]}"; do
  [ -f "$d" ] || continue
  if "$bin/nwhost" --answers "$quick" -c QVSDBCONNECT -c QVSQUICKCHECK "$d" > "$out/quickcheck.log" 2>&1; then
    echo "  $(basename "$d"): done"
  else
    echo "  $(basename "$d"): $(tail -n 1 "$out/quickcheck.log")"
  fi
done
echo "Report against the demo standard:"
"$bin/nwhost" --answers "$answers" -c QVSDBCONNECT -c $'QVSREPORTEXECSILENT\n'"$spec" > "$out/report.log" 2>&1 || failed=1
grep -E '^.+: (Ok|File Not Found|File Open Error|Can Not|No Branding|No Drawing Scale|Unknown)' "$out/report.log" | sed 's/^/  /' || true
[ $failed -eq 0 ] || { echo "main-job: the report run failed:" >&2; tail -n 5 "$out/report.log" >&2; }
echo "Report: $out/report.csv"
echo "Result file: $out/report.ccr"
exit $failed
