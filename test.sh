#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once in a normal build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors in both.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
jobs="$(nproc)"
for variant in release asan; do
  build="$here/build-test-$variant"
  options=(-DNW_WERROR=ON -DNW_BUILD_TESTS=ON)
  [ "$variant" = asan ] && options+=(-DNW_SANITIZE=ON)
  echo "== $variant build"
  "$here/scripts/build.sh" "$build" "${options[@]}"
  echo "== $variant tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
done
