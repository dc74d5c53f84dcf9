#!/usr/bin/env bash
# Installs the Debian 12 packages the monitor needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [build-dir [target...]]   (default: build; everything, the tests too)
# JOBS=N limits the parallel build jobs (default: the number of processors).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
targets=("${@:2}")
[ ${#targets[@]} -gt 0 ] || targets=(all tests_and_benchmarks)

packages=(
  g++ make cmake pkg-config
  qtbase5-dev libqt5sql5-sqlite libqt5serialport5-dev libqt5charts5-dev libqt5svg5-dev
  qttools5-dev-tools qttools5-dev
  libopencv-dev libgoogle-glog-dev libjsoncpp-dev libqcustomplot-dev
  fonts-wqy-zenhei fontconfig xvfb xauth x11vnc sqlite3 libbenchmark-dev libmodbus-dev
  libaravis-dev libusb-1.0-0-dev libxml2-dev zlib1g-dev
  libcurl4-openssl-dev libsqlite3-dev
  # What scripts/run.sh runs and the commands it prints use: pgrep, import, xdotool.
  procps imagemagick xdotool
  # What the Debian package step (cpack) runs to name the libraries the binaries link.
  file dpkg-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The screens' fonts "SimHei" and "wenquanyi" resolve to the packaged CJK font.
fontalias=/etc/fonts/conf.d/30-monitor-cjk-aliases.conf
if ! cmp -s "$here/resources/fontconfig/30-monitor-cjk-aliases.conf" "$fontalias"; then
  install -m 644 "$here/resources/fontconfig/30-monitor-cjk-aliases.conf" "$fontalias" ||
    echo "warning: cannot install $fontalias"
fi

# Qt's tools that the build runs want a runtime folder: without one of the session's, a private one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d "${TMPDIR:-/tmp}/mould-monitor-build.XXXXXX")"
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
jobs="${JOBS:-$(nproc)}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
