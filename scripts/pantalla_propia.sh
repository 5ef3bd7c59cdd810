# Sourced by scripts that need an X server of their own: Xvfb picks a free display, so
# several run side by side; it is stopped, and its folder removed, when the script ends.
#   pantalla_propia CARPETA QUIEN [Xvfb options...]   exports DISPLAY
pantalla_propia_pid=
pantalla_propia_carpeta=
pantalla_propia_terminar() {
  [ -n "$pantalla_propia_pid" ] && kill "$pantalla_propia_pid" 2>/dev/null && wait "$pantalla_propia_pid" 2>/dev/null
  [ -n "$pantalla_propia_carpeta" ] && rm -rf "$pantalla_propia_carpeta"
  return 0
}
pantalla_propia() {
  local carpeta=$1 quien=$2
  shift 2
  pantalla_propia_carpeta=$carpeta
  trap pantalla_propia_terminar EXIT
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp "$@" 3>"$carpeta/pantalla" 2>"$carpeta/xvfb.txt" &
  pantalla_propia_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$carpeta/pantalla" ] && break
    sleep 0.1
  done
  if [ ! -s "$carpeta/pantalla" ]; then
    echo "$quien: Xvfb did not start" >&2
    cat "$carpeta/xvfb.txt" >&2
    exit 1
  fi
  export DISPLAY=:$(head -n1 "$carpeta/pantalla")
}
