#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once in a normal build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors in both; then builds the
# fuzz targets alone with clang as libFuzzer targets under both sanitizers and runs each for its
# few seconds (a crash found stays in tests/fuzz/seeds/ and fails the run).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
jobs="$(nproc)"
for variant in release asan; do
  build="$here/build-test-$variant"
  options=(-DNW_WERROR=ON -DNW_BUILD_TESTS=ON)
  compilers=()
  # The sanitizer build uses clang, whose UndefinedBehaviorSanitizer checks more than GCC's
  # (pointer arithmetic on null, for one).
  [ "$variant" = asan ] && options+=(-DNW_SANITIZE=ON) && compilers=(CC=clang-16 CXX=clang++-16)
  echo "== $variant build"
  env "${compilers[@]}" "$here/scripts/build.sh" "$build" "${options[@]}"
  echo "== $variant tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 ||
    { status=$?; "$here/scripts/failed-test-output.sh" "$build"; exit "$status"; }
done
echo "== fuzz build (clang-16, libFuzzer)"
fuzz="$here/build-test-fuzz"
CC=clang-16 CXX=clang++-16 cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNW_WERROR=ON -DNW_BUILD_TESTS=ON -DNW_SANITIZE=ON -DNW_FUZZ=ON >/dev/null
cmake --build "$fuzz" -j "$jobs" --target nw_fuzz_targets
echo "== fuzz runs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
  ctest --test-dir "$fuzz" -L fuzz --output-on-failure -j "$jobs" --timeout 600
