#!/usr/bin/env bash
# Installs what is missing, builds, lays out a working folder under the build folder and starts the
# monitor there (under Xvfb when there is no display). Network settings point at loopback and the
# operating-system actions (reboot, power off, mount, clock) are only logged.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh" "$build"
work="$build/run"
"$here/scripts/lay-workdir.sh" "$build" "$work"
# A new folder becomes a demonstration of the cycle on the simulated cameras (cavity templates, ROIs).
[ -f "$work/PARAM.db" ] || "$build/makesimulateddemo" "$work"
if [ ! -f "$work/monitor.ini" ]; then
  cat > "$work/monitor.ini" <<'INI'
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
# The thermal camera is looked for on loopback only, where build/fakefotric can stand in for one.
grep -q '^\[fotric\]' "$work/monitor.ini" || printf '[fotric]\naddresses=127.0.0.1\n' >> "$work/monitor.ini"
cd "$work"
export LD_LIBRARY_PATH="$build/platform/stubs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/MouldMonitor"
fi
exec "$build/MouldMonitor"
