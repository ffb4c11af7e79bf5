#!/usr/bin/env bash
# Prints the end of each failed test's output of the last ctest run in a build tree:
# scripts/failed-test-output.sh BUILD_DIR [LINES]
# ctest prints a failed test's output where the test ends, long before its summary; a CI log
# that keeps only its end would otherwise name the test without saying why it failed. The
# test framework's closing lines are left out, so what is printed is the failure's own text.
set -euo pipefail
build="$1"
lines="${2:-12}"
failed="$build/Testing/Temporary/LastTestsFailed.log"
log="$build/Testing/Temporary/LastTest.log"
[ -f "$failed" ] && [ -f "$log" ] || exit 0
while IFS=: read -r _ name; do
  echo "== the end of $name's output"
  awk -v name="$name" '
    /^[0-9]+\/[0-9]+ Test: / { line = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", line); if (line == name) inTest = 1; next }
    inTest && /^Output:$/ { getline; inOutput = 1; next }
    inOutput && /^<end of output>$/ { exit }
    inOutput && !/^\[ *(RUN|FAILED|OK|PASSED|==========|----------) *\]/ && !/^(Note: Google Test filter| *[0-9]+ FAILED TESTS?$|$)/ { print }
  ' "$log" | tail -n "$lines"
done < "$failed"
