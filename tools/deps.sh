#!/usr/bin/env bash
# Installs the Debian packages a command needs, when they are missing: "run" for
# building and starting FitLedger (console-setup-linux brings the console font
# the graphics text is made from, libpng-dev saves graphs as pictures), "test"
# (the default) also for the tests, the benchmarks and the tmux end-to-end
# scenarios (pgrep comes from procps; cups gives the printing test a private
# print server of its own).
# As root it runs apt-get; otherwise it prints the one line to run and fails.
set -euo pipefail
want=(cmake g++ make libncurses-dev console-setup-linux libpng-dev)
[ "${1:-test}" = run ] || want+=(libgtest-dev libbenchmark-dev tmux procps cups)
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "FitLedger needs these packages. Please run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
