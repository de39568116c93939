#!/usr/bin/env bash
# Builds FitLedger and starts it in its program directory (default ~/fitledger).
# The directory is created and given sample.cht, manual.exe and FITLEDGR.WAY when
# they are missing; a user's own files there are never overwritten. It builds in
# build-run, so a developer's build/ keeps its own settings (tests included).
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
progdir="${1:-$HOME/fitledger}"
"$src/tools/deps.sh" run
cmake -S "$src" -B "$src/build-run" -DCMAKE_BUILD_TYPE=Release -DFITLEDGER_TESTS=OFF >/dev/null
cmake --build "$src/build-run" -j"$(nproc)" --target fitledger program_files
mkdir -p "$progdir"
for f in sample.cht manual.exe FITLEDGR.WAY; do
  if [ -e "$src/build-run/progfiles/$f" ] && [ ! -e "$progdir/$f" ]; then
    cp -p "$src/build-run/progfiles/$f" "$progdir/$f"
  fi
done
cd "$progdir"
exec "$src/build-run/fitledger"
