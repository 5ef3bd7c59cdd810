#!/usr/bin/env bash
# Runs one part of the accessibility bus check (revisar_bus.py) in an X server and a
# session bus of its own: the program is read through at-spi2-core as a screen reader
# reads it.
#   revisar_bus.sh <quilvano> <parte>
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
# A display of its own, chosen by the server: parts run side by side.
source "$aqui/../../scripts/pantalla_propia.sh"
pantalla_propia "$(mktemp -d /tmp/quilvano-bus.XXXXXX)" bus
# Debian's Python, where pyatspi is installed (not whatever python3 comes first).
dbus-run-session -- /usr/bin/python3 "$aqui/revisar_bus.py" "$@"
