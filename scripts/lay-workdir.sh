#!/usr/bin/env bash
# Lays out a working folder for the monitor, from a build folder or from an installed tree
# (`cmake --install BUILD --prefix PREFIX`, which holds this script as PREFIX/share/mould-monitor/):
# the project's static files and what the build generated for it (factory parameter set, pictures,
# translation files, the exporter program), the factory PARAM.db and SN.db in place, so that a first start
# restores nothing, and, when absent, a monitor.ini with loopback addresses and log-only
# operating-system actions, so that no start from this folder reboots the machine. Existing files are
# kept, so operator data of an earlier run survives; the translation files alone are the program's and
# are renewed, else a folder laid by an earlier build shows its texts untranslated.
# Usage: lay-workdir.sh BUILD_DIR|INSTALL_PREFIX DEST_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR|INSTALL_PREFIX DEST_DIR" >&2; exit 2; }
from="$(cd "$1" && pwd)"
dest="$2"
mkdir -p "$dest"
exporter=vexa_net/export_temperature/temperature_export.exe
if [ -d "$from/share/mould-monitor/workdir" ]; then
  template="$from/share/mould-monitor/workdir"
  cp -rn "$template/." "$dest/"
  # The installed exporter finds the library by a path relative to its own place: the folder links to it.
  if [ ! -e "$dest/$exporter" ]; then
    mkdir -p "$(dirname "$dest/$exporter")"
    ln -sfn "$from/libexec/mould-monitor/temperature_export.exe" "$dest/$exporter"
  fi
elif [ -d "$from/workdir-template" ]; then
  here="$(cd "$(dirname "$0")/.." && pwd)"
  [ -d "$here/workdir" ] && cp -rn "$here/workdir/." "$dest/"
  template="$from/workdir-template"
  cp -rn "$template/." "$dest/"
else
  echo "$from is neither a build folder nor an installed tree (no workdir-template/, no share/mould-monitor/workdir/)" >&2
  exit 1
fi
if [ -d "$template/Translator" ]; then
  mkdir -p "$dest/Translator"
  cp -f "$template/Translator/"*.qm "$dest/Translator/"
fi
# Without them the first start would copy the factory set in itself and reboot the machine.
for store in PARAM.db SN.db; do
  [ -e "$dest/$store" ] || cp "$dest/paraGroup/default/$store" "$dest/$store"
done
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
gigeAddresses=127.0.0.2
[fotric]
addresses=127.0.0.2
INI
fi
exit 0
