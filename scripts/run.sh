#!/usr/bin/env bash
# Installs what is missing, builds the program and its tools, lays out a working folder under the build
# folder and starts the monitor there. Network settings point at loopback and the operating-system
# actions (reboot, power off, mount, clock) are only logged (the folder's monitor.ini, see
# lay-workdir.sh). Without a display the program runs on a virtual X screen of this run's own, which a
# VNC viewer reaches on 127.0.0.1 only, with a password made at start. Ctrl-C, kill and a closed terminal
# all stop the program in order; the run's exit status is the program's.
# Environment: BUILD_DIR (default build), WORK_DIR (the working folder, default BUILD_DIR/run),
# VNC_PORT (first port tried, default 5900), JOBS (build jobs).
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
monitor_pid=""

# The servers run in sessions of their own, out of reach of the terminal's Ctrl-C and hang-up: they go
# only once the program has stopped (its ordered stop still draws on the screen), and the run waits for
# them, so that a next run finds the display number and the port free.
# Returns 1 when the server had to be killed.
stop_server() {
  local pid="$1"
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return 1
}
stop() {
  stop_server "$vnc_pid" || true
  # A killed X server leaves its socket and lock behind, which would keep its number from the next run.
  if ! stop_server "$xvfb_pid"; then
    rm -f "/tmp/.X11-unix/X$number" "/tmp/.X$number-lock"
  fi
  rm -rf "$private"
}
trap stop EXIT
# A stop asked of the run is the program's ordered stop; before the program runs it ends the run. The
# terminal's Ctrl-C reaches the program itself as well (one stop either way); a hang-up becomes SIGTERM,
# which the program stops on.
forward() {
  if [ -n "$monitor_pid" ]; then
    kill -"$1" "$monitor_pid" 2>/dev/null || true
  else
    exit "$2"
  fi
}
trap 'forward INT 130' INT
trap 'forward TERM 143' TERM
trap 'forward TERM 129' HUP

# The program, its tools and the working folder's files only: the tests are the test command's.
"$here/scripts/setup.sh" "$build" all
work="${WORK_DIR:-$build/run}"
new_folder=false
[ -f "$work/PARAM.db" ] || new_folder=true
"$here/scripts/lay-workdir.sh" "$build" "$work"
# A new folder becomes a demonstration of the cycle on the simulated cameras (cavity templates, ROIs).
! "$new_folder" || "$build/makesimulateddemo" "$work"
# The simulated GigE Vision camera of build/gigesimulator answers on 127.0.0.2, apart from the tests' on
# 127.0.0.1, which a folder laid out before still names.
sed -i 's/^gigeAddresses=127\.0\.0\.1$/gigeAddresses=127.0.0.2/' "$work/monitor.ini"
# The thermal camera is looked for on loopback only, at 127.0.0.2, where build/fakefotric can stand in
# for one apart from the tests' stand-ins; a folder laid out before may still name 127.0.0.1.
grep -q '^\[fotric\]' "$work/monitor.ini" || printf '[fotric]\naddresses=127.0.0.2\n' >> "$work/monitor.ini"
sed -i '/^\[fotric\]$/,/^\[/ s/^addresses=127\.0\.0\.1$/addresses=127.0.0.2/' "$work/monitor.ini"
cd "$work"
export LD_LIBRARY_PATH="$build/platform/stubs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

# The program runs in the background of this script, so that a stop asked of the run reaches the
# traps at once; it ignores the hang-up itself (the run turns it into SIGTERM). Its own restart (a
# language change, a restored group) runs the program afresh in the same process.
run_monitor() {
  local status=0
  ( trap '' HUP; exec "$build/MouldMonitor" ) &
  monitor_pid=$!
  # A trapped signal ends `wait` early: wait again until the program is gone, then take its status.
  while kill -0 "$monitor_pid" 2>/dev/null; do
    wait "$monitor_pid" || true
  done
  wait "$monitor_pid" || status=$?
  monitor_pid=""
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
  setsid Xvfb ":$number" -displayfd 3 -auth "$auth" -screen 0 1920x1080x24 -nolisten tcp \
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
# No IPv6 listener: -noipv6 alone leaves one on [::1] at the library's own port.
setsid x11vnc -display "$display" -auth "$auth" -localhost -noipv6 -rfbportv6 -1 -autoport "$first_port" -forever -shared \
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
user="$(id -un)"
cat <<TEXT
The monitor runs on the virtual display $display without a screen of its own.
${taken}Look at it and answer its questions from the machine in front of you (the one with a display), through
an SSH tunnel to this one, with a VNC viewer there (Debian: apt-get install tigervnc-viewer); password
$password, also in $private/vncpassword, which only $user reads:
    ssh -L $vnc_port:127.0.0.1:$vnc_port $user@$(hostname)
    vncviewer 127.0.0.1::$vnc_port
A screenshot:  XAUTHORITY=$auth DISPLAY=$display import -window root shot.png
A touch at x, y, here 取消 of the first box:  XAUTHORITY=$auth DISPLAY=$display xdotool mousemove 877 690 click 1
Stop it with Ctrl-C (or kill this command or the MouldMonitor process): it closes its databases and exits.
TEXT
export DISPLAY="$display"
umask "$program_umask"
run_monitor || status=$?
exit "$status"
