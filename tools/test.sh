#!/usr/bin/env bash
# Builds FitLedger with its tests and runs them all (unit, flow and tmux end-to-end).
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$src/tools/deps.sh"
cmake -S "$src" -B "$src/build-test" -DCMAKE_BUILD_TYPE=Debug -DFITLEDGER_TESTS=ON >/dev/null
cmake --build "$src/build-test" -j"$(nproc)"
cd "$src/build-test"
ctest --output-on-failure -j"$(nproc)" "$@"
