#!/usr/bin/env bash
# What the program's gestures cost in a real X window (Xvfb, not offscreen), driven as a
# person drives it: xdotool clicks and keys, controls found by their names on the
# accessibility bus in a run of their own (the bus is off while measuring: it costs the
# window's thread), the main thread's CPU read from /proc before and after each gesture,
# until it has not grown for 300 ms. Each case starts the program afresh in a private
# folder (QUILVANO_CARPETA, HOME, XDG_*), on a display and session bus of its own.
#   medir_en_la_ventana.sh [-n VECES] [-c] [-b BUILD] [-f FOTOS] CASO...   (cases: --casos)
# -c runs the matching benchmark of bench/ right after each case, for the same minutes.
# Prints a line a case: median (range) in ms, the samples, and the load average beside.
# Needs Xvfb, xdotool, dbus-run-session and Debian's python3 with pyatspi.
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
for falta in Xvfb xdotool dbus-run-session; do
  command -v "$falta" >/dev/null || { echo "ventana: falta $falta (apt-get install xvfb xdotool dbus)" >&2; exit 1; }
done
carpeta=$(mktemp -d /tmp/quilvano-ventana.XXXXXX)
mkdir -p "$carpeta/fb"
# -fbdir keeps the screen in a file (XWD), from which the helper takes its pictures.
source "$aqui/pantalla_propia.sh"
pantalla_propia "$carpeta" ventana -fbdir "$carpeta/fb"
export QUILVANO_PANTALLA_XWD="$carpeta/fb/Xvfb_screen0"
dbus-run-session -- /usr/bin/python3 "$aqui/medir_en_la_ventana.py" "$@"
