#!/usr/bin/env bash
# Runs one part of the accessibility bus check (revisar_bus.py) in an X server and a
# session bus of its own: the program is read through at-spi2-core as a screen reader
# reads it.
#   revisar_bus.sh <quilvano> <parte>
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
carpeta=$(mktemp -d /tmp/quilvano-bus.XXXXXX)
xvfb=
terminar() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$carpeta"
  return 0
}
trap terminar EXIT
# A display of its own, chosen by the server: parts run side by side.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$carpeta/pantalla" 2>"$carpeta/xvfb.txt" &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$carpeta/pantalla" ] && break
  sleep 0.1
done
if [ ! -s "$carpeta/pantalla" ]; then
  echo "bus: Xvfb did not start" >&2
  cat "$carpeta/xvfb.txt" >&2
  exit 1
fi
export DISPLAY=:$(head -n1 "$carpeta/pantalla")
# Debian's Python, where pyatspi is installed (not whatever python3 comes first).
dbus-run-session -- /usr/bin/python3 "$aqui/revisar_bus.py" "$@"
