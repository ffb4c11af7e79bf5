#!/usr/bin/env bash
# The main job: opens each drawing in nwhost, prints a one-line summary per drawing and saves a
# copy into WORK_DIR/out. scripts/main-job.sh BIN_DIR WORK_DIR [drawings or folders...]
set -euo pipefail
bin="$1"; work="$2"; shift 2
here="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -gt 0 ] || set -- "$here/../shared/corpus/dxf"
drawings=()
for arg in "$@"; do
  if [ -d "$arg" ]; then
    while IFS= read -r -d '' f; do drawings+=("$f"); done < <(find "$arg" -maxdepth 1 -type f \( -iname '*.dxf' -o -iname '*.dwg' \) -print0 | sort -z)
  else
    drawings+=("$arg")
  fi
done
export NORMWRIGHT_MACHINE_DIR="$work/registry/machine" XDG_CONFIG_HOME="$work/registry/user"
failed=0
for d in "${drawings[@]}"; do
  "$bin/nwhost" --summary --save-as "$work/out" "$d" || failed=1
done
exit $failed
