#!/usr/bin/env bash
# Installs the Debian packages a command needs, when they are missing: "run" for
# building and starting FitLedger (console-setup-linux brings the console font
# the graphics text is made from, libpng-dev saves graphs as pictures,
# libexpat1-dev reads TCX and GPX workouts), "test" (the default) also for the
# tests (nlohmann-json3-dev reads JSON back), the benchmarks, the tmux
# end-to-end scenarios (pgrep comes from procps; cups gives the printing test a
# private print server of its own) and the Debian package's check
# (cpack works out its dependencies with dpkg-dev and file; lintian checks it;
# groff checks the manual page).
# As root it runs apt-get; otherwise it prints the one line to run, which does
# the same through sudo or su, and fails.
# "test BUILD_DIR" also installs, when node and npm are there, the independent
# FIT decoder the tests cross-check with into BUILD_DIR/npm, exactly as
# tools/fit-check/package-lock.json pins it (hashes checked, no scripts run).
set -euo pipefail
src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
want=(cmake g++ make libncurses-dev console-setup-linux libpng-dev libexpat1-dev)
[ "${1:-test}" = run ] || want+=(libgtest-dev libbenchmark-dev nlohmann-json3-dev tmux procps cups dpkg-dev file lintian groff-base)
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
    if command -v sudo >/dev/null 2>&1; then line="sudo sh -c '$line'"; else line="su -c '$line'"; fi
    echo "FitLedger needs these packages. Please run:" >&2
    echo "  $line" >&2
    exit 1
  fi
fi
if [ "${1:-test}" = test ] && [ -n "${2:-}" ]; then
  npm_dir="$2/npm"
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "node or npm is missing: the tests' FIT cross-check will be skipped" >&2
  elif ! cmp -s "$src/tools/fit-check/package-lock.json" "$npm_dir/package-lock.json" ||
       [ ! -f "$npm_dir/node_modules/fit-file-parser/package.json" ]; then
    mkdir -p "$npm_dir"
    cp "$src/tools/fit-check/package.json" "$src/tools/fit-check/package-lock.json" "$npm_dir/"
    (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
      echo "fit-file-parser could not be installed: the tests' FIT cross-check will be skipped" >&2
  fi
fi
