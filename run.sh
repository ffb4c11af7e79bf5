#!/usr/bin/env bash
# Installs what is missing, builds, prepares the embedded default set-up under ./work and runs
# the main job over the corpus drawings (or the drawings and folders given) against the demo
# standard or the one the options name: ./run.sh --help tells them.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# Options are checked before the long steps, so a mistyped one is told at once.
case " $* " in *" --help "*|*" -h "*) exec "$here/scripts/main-job.sh" --help ;; esac
"$here/scripts/main-job.sh" --check "$@"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build" -DNW_BUILD_TESTS=OFF
work="${NW_WORK_DIR:-$here/work}"
"$here/scripts/prepare-default.sh" "$work" "$here/build/bin"
exec "$here/scripts/main-job.sh" "$here/build/bin" "$work" "$@"
