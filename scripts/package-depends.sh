#!/usr/bin/env bash
# Prints the Debian packages that a package's Depends names, one a line, in the form apt-get install
# takes: of each set of alternatives the first, the one apt-get itself chooses, without version conditions.
# The installed tree copied without its package needs them on the panel.
# Usage: package-depends.sh PACKAGE.deb
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
dpkg-deb -f "$1" Depends | tr -d '\n' | tr ',' '\n' |
  sed -e 's/|.*//' -e 's/([^)]*)//g' -e 's/[[:space:]]//g' -e '/^$/d'
