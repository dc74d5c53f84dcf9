#!/usr/bin/env bash
# Installs what is missing, builds, lays out a working folder under the build folder and starts the
# monitor there. Network settings point at loopback and the operating-system actions (reboot, power
# off, mount, clock) are only logged (the folder's monitor.ini, see lay-workdir.sh). Without a display
# the program runs on a virtual X screen that a VNC viewer reaches on 127.0.0.1 only.
# Environment: BUILD_DIR (default build), VNC_PORT (default 5900).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh" "$build"
work="$build/run"
"$here/scripts/lay-workdir.sh" "$build" "$work"
# A new folder becomes a demonstration of the cycle on the simulated cameras (cavity templates, ROIs).
[ -f "$work/PARAM.db" ] || "$build/makesimulateddemo" "$work"
# The thermal camera is looked for on loopback only, where build/fakefotric can stand in for one.
grep -q '^\[fotric\]' "$work/monitor.ini" || printf '[fotric]\naddresses=127.0.0.1\n' >> "$work/monitor.ini"
cd "$work"
export LD_LIBRARY_PATH="$build/platform/stubs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/MouldMonitor"
fi

# No display: the program's question boxes must still be answerable, so the virtual screen is served
# over VNC, on the loopback address only (reach it from elsewhere through an SSH tunnel).
number=99
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
display=":$number"
vnc_port="${VNC_PORT:-5900}"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
vnc_pid=""
stop() {
  [ -n "$vnc_pid" ] && kill "$vnc_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
x11vnc -display "$display" -localhost -noipv6 -rfbport "$vnc_port" -forever -shared -nopw -quiet \
  >"$work/x11vnc.log" 2>&1 &
vnc_pid=$!
cat <<TEXT
The monitor runs on the virtual display $display without a screen of its own.
Look at it and answer its questions with a VNC viewer on this machine:
    vncviewer 127.0.0.1:$vnc_port
From another machine, through SSH:  ssh -L $vnc_port:127.0.0.1:$vnc_port THIS-MACHINE  then  vncviewer 127.0.0.1:$vnc_port
A screenshot:  DISPLAY=$display import -window root shot.png
Stop it with Ctrl-C (or kill the MouldMonitor process): it closes its databases and exits.
TEXT
status=0
DISPLAY="$display" "$build/MouldMonitor" || status=$?
# The program's own restart (a language change, a restored group) starts a new instance and ends this
# one: the virtual screen stays while an instance of this build runs.
program="$(realpath "$build/MouldMonitor")"
while pgrep -xf "$program" >/dev/null; do sleep 1; done
exit "$status"
