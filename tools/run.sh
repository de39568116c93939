#!/usr/bin/env bash
# Builds FitLedger, installs it into build-run/installed and starts it there in
# its program directory: the one named here, else FITLEDGER_DIR, else
# ~/fitledger. FitLedger makes the directory (private to you) the first time
# and puts sample.cht, manual.exe and FITLEDGR.WAY there when they are missing;
# a user's own files there are never overwritten. It builds in build-run, so a
# developer's build/ keeps its own settings (tests included).
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$src/tools/deps.sh" run
cmake -S "$src" -B "$src/build-run" -DCMAKE_BUILD_TYPE=Release -DFITLEDGER_TESTS=OFF -DFITLEDGER_BENCH=OFF >/dev/null
cmake --build "$src/build-run" -j"$(nproc)"
cmake --install "$src/build-run" --prefix "$src/build-run/installed" >/dev/null
exec "$src/build-run/installed/bin/fitledger" ${1:+--dir "$1"}
