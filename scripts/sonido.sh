#!/usr/bin/env bash
# A private PulseAudio server for the tests: a null sink as the loudspeaker and a
# mono capture source remapped from its monitor as the microphone, so that what
# is played comes back recorded through real devices.
#   sonido.sh iniciar DIR   (prints the PULSE_SERVER value)
#   sonido.sh detener DIR
set -euo pipefail
orden=$1
dir=$2
case "$orden" in
  iniciar)
    mkdir -p "$dir"
    cat > "$dir/default.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
load-module module-null-sink sink_name=quilvano_salida sink_properties=device.description=Salida_de_prueba rate=48000 channels=2 format=float32le
load-module module-remap-source source_name=quilvano_entrada master=quilvano_salida.monitor channels=1 channel_map=mono format=float32le source_properties=device.description=Entrada_de_prueba
set-default-sink quilvano_salida
set-default-source quilvano_entrada
PA
    export PULSE_RUNTIME_PATH=$dir HOME=${HOME:-/root}
    pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit=yes \
      --use-pid-file=yes --log-target=file:"$dir/registro.txt" -F "$dir/default.pa" \
      --system=no 2>>"$dir/registro.txt" || true
    for _ in $(seq 50); do
      [ -S "$dir/native" ] && PULSE_SERVER=unix:$dir/native pactl info >/dev/null 2>&1 && break
      sleep 0.1
    done
    if PULSE_SERVER=unix:$dir/native pactl info >/dev/null 2>&1; then
      echo "unix:$dir/native"
    else
      echo "sonido: no arrancó el servidor de sonido de prueba" >&2
      cat "$dir/registro.txt" >&2 || true
      exit 1
    fi
    ;;
  detener)
    PULSE_RUNTIME_PATH=$dir pulseaudio --kill 2>/dev/null || true
    ;;
esac
