#!/usr/bin/env bash
# Builds FitLedger with its tests and runs them all (unit, flow and tmux end-to-end),
# then runs the unit and flow tests once more under the address and undefined-
# behaviour sanitizers, where the damaged-file tests prove reading stays in bounds.
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
"$src/tools/deps.sh" test "$src/build-test"
cmake -S "$src" -B "$src/build-test" -DCMAKE_BUILD_TYPE=Debug -DFITLEDGER_TESTS=ON >/dev/null
cmake --build "$src/build-test" -j"$jobs"
(cd "$src/build-test" && ctest --output-on-failure -j"$jobs" "$@")

cmake -S "$src" -B "$src/build-asan" -DCMAKE_BUILD_TYPE=Debug -DFITLEDGER_TESTS=ON \
      -DFITLEDGER_BENCH=OFF -DFITLEDGER_SANITIZE=ON -DFITLEDGER_NPM_DIR="$src/build-test/npm" >/dev/null
cmake --build "$src/build-asan" -j"$jobs" --target fitledger_tests program_files
(cd "$src/build-asan" &&
 LSAN_OPTIONS="suppressions=$src/tests/lsan.supp" ctest --output-on-failure -j"$jobs" -LE e2e "$@")
