#!/usr/bin/env bash
# Lays out a working folder for the monitor: the project's static files (workdir/) and what the
# build generated for it (factory parameter set, pictures, translation files), and, when absent, a monitor.ini with
# loopback addresses and log-only operating-system actions, so that no start from this folder reboots
# the machine. Existing files are kept, so operator data of an earlier run survives.
# Usage: scripts/lay-workdir.sh BUILD_DIR DEST_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"; dest="$2"
mkdir -p "$dest"
[ -d "$here/workdir" ] && cp -rn "$here/workdir/." "$dest/"
[ -d "$build/workdir-template" ] && cp -rn "$build/workdir-template/." "$dest/"
# The program finds the factory copy in paraGroup/default; a first start copies it in itself.
if [ ! -f "$dest/monitor.ini" ]; then
  cat > "$dest/monitor.ini" <<'INI'
[os]
logOnly=true
[modbus]
port=1502
listenAddress=127.0.0.1
[board]
backlightFile=backlight
[io]
serialDevice=no-io-board
[cameras]
gigeAddresses=127.0.0.1
[fotric]
addresses=127.0.0.1
INI
fi
exit 0
