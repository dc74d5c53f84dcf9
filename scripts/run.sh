#!/usr/bin/env bash
# Installs what is missing, builds the program and its tools, lays out a working folder under the build
# folder and starts the monitor there. Network settings point at loopback and the operating-system
# actions (reboot, power off, mount, clock) are only logged (the folder's monitor.ini, see
# lay-workdir.sh). Without a display the program runs on a virtual X screen of this run's own, which a
# VNC viewer reaches on 127.0.0.1 only, with a password made at start.
# Environment: BUILD_DIR (default build), VNC_PORT (first port tried, default 5900), JOBS (build jobs).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
# A folder of this run's own, readable by its user only (mktemp makes it 0700): the runtime folder of
# the program and of the build's tools when the session has none, the virtual screen's authority file
# and the VNC password.
private="$(mktemp -d "${TMPDIR:-/tmp}/mould-monitor-run.XXXXXX")"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$private}"
xvfb_pid=""
vnc_pid=""
stop() {
  [ -n "$vnc_pid" ] && kill "$vnc_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$private"
}
trap stop EXIT

# The program, its tools and the working folder's files only: the tests are the test command's.
"$here/scripts/setup.sh" "$build" all
work="$build/run"
"$here/scripts/lay-workdir.sh" "$build" "$work"
# A new folder becomes a demonstration of the cycle on the simulated cameras (cavity templates, ROIs).
[ -f "$work/PARAM.db" ] || "$build/makesimulateddemo" "$work"
# The thermal camera is looked for on loopback only, where build/fakefotric can stand in for one.
grep -q '^\[fotric\]' "$work/monitor.ini" || printf '[fotric]\naddresses=127.0.0.1\n' >> "$work/monitor.ini"
cd "$work"
export LD_LIBRARY_PATH="$build/platform/stubs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

# The program's own restart (a language change, a restored group) starts a new instance and ends this
# one: the run ends when no instance of this build runs any more.
run_monitor() {
  local status=0 program
  "$build/MouldMonitor" || status=$?
  program="$(realpath "$build/MouldMonitor")"
  while pgrep -xf "$program" >/dev/null; do sleep 1; done
  return "$status"
}

status=0
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  run_monitor || status=$?
  exit "$status"
fi

# No display: the program's question boxes must still be answerable, so the virtual screen is served
# over VNC, on the loopback address only (reach it from elsewhere through an SSH tunnel). Only holders
# of the screen's cookie (this run's user) reach the screen itself.
# The files of the private folder are the user's alone too (the program's own files keep the umask).
program_umask="$(umask)"
umask 077
auth="$private/Xauthority"
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
# One entry (family ffff) for any address and display number, the number being known only once the
# server has taken one; 4d49...31 is the name MIT-MAGIC-COOKIE-1.
: >"$auth"
printf 'ffff 0000 0000 0012 4d49542d4d414749432d434f4f4b49452d31 0010 %s\n' "$cookie" | xauth -f "$auth" nmerge -
number=99
while :; do
  while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
  # The server writes its number to the file once it accepts connections; one that exits lost the
  # number to another server started at the same moment, and the next number is tried.
  : >"$private/display"
  Xvfb ":$number" -displayfd 3 -auth "$auth" -screen 0 1920x1080x24 -nolisten tcp \
    3>"$private/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do
    [ ! -s "$private/display" ] && kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$private/display" ] && break
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  number=$((number + 1))
  [ "$number" -lt 199 ] || { echo "The virtual screen did not start: see $work/xvfb.log" >&2; exit 1; }
done
display=":$number"
export XAUTHORITY="$auth"

# The VNC password, made for this run: 8 characters, the most the VNC authentication uses.
password="$(od -An -N4 -tx1 /dev/urandom | tr -d ' \n')"
printf '%s\n' "$password" >"$private/vncpassword"
# x11vnc takes the first free port from the one asked for and prints "PORT=n" once it listens there.
first_port="${VNC_PORT:-5900}"
x11vnc -display "$display" -auth "$auth" -localhost -noipv6 -autoport "$first_port" -forever -shared \
  -passwdfile "$private/vncpassword" -quiet >"$private/x11vnc.port" 2>"$work/x11vnc.log" &
vnc_pid=$!
vnc_port=""
for _ in $(seq 300); do
  vnc_port="$(sed -n 's/^PORT=\([0-9][0-9]*\)$/\1/p' "$private/x11vnc.port")"
  [ -z "$vnc_port" ] && kill -0 "$vnc_pid" 2>/dev/null || break
  sleep 0.1
done
# What answers there must be a VNC server: its greeting starts with "RFB".
if [ -z "$vnc_port" ] ||
   [ "$(timeout 5 bash -c "exec 3<>/dev/tcp/127.0.0.1/$vnc_port && head -c 3 <&3" 2>/dev/null)" != "RFB" ]; then
  echo "The VNC server found no free port on 127.0.0.1 from $first_port on, or does not answer there: see $work/x11vnc.log" >&2
  exit 1
fi

taken=""
[ "$vnc_port" = "$first_port" ] || taken="Port $first_port is taken (another VNC server or monitor): this one serves on $vnc_port.
"
cat <<TEXT
The monitor runs on the virtual display $display without a screen of its own.
${taken}Look at it and answer its questions with a VNC viewer on this machine (password $password, also in
$private/vncpassword, which only $(id -un) reads):
    vncviewer 127.0.0.1:$vnc_port
From another machine, through SSH:  ssh -L $vnc_port:127.0.0.1:$vnc_port THIS-MACHINE  then  vncviewer 127.0.0.1:$vnc_port
A screenshot:  XAUTHORITY=$auth DISPLAY=$display import -window root shot.png
A touch at x, y:  XAUTHORITY=$auth DISPLAY=$display xdotool mousemove X Y click 1
Stop it with Ctrl-C (or kill the MouldMonitor process): it closes its databases and exits.
TEXT
export DISPLAY="$display"
umask "$program_umask"
run_monitor || status=$?
exit "$status"
