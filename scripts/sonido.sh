#!/usr/bin/env bash
# A private PulseAudio server for the tests: a null sink as the loudspeaker and a
# mono capture source remapped from its monitor as the microphone, so that what
# is played comes back recorded through real devices.
# Beside that dry loop, rooms: for each, a program of the build (sala_en_el_bucle)
# records the loudspeaker's monitor, convolves it with the room's impulse response and
# plays it into the room's own null sink, whose monitor (remapped to mono) is the
# microphone "quilvano_entrada_<nombre>". The responses are written beside the socket as
# sala-<nombre>.caf. "lejos" is the studio behind a second of delay no device reports;
# "vecino" the hall behind a wall of 40 dB.
# Without the program (no build yet), or with "seco", only the dry loop runs: the rooms'
# programs keep the server busy for as long as it runs, and only play-and-record tests
# listen to them.
#   sonido.sh iniciar DIR [seco]   (prints the PULSE_SERVER value)
#   sonido.sh detener DIR
set -euo pipefail
orden=$1
dir=${2%/}
raiz=$(cd "$(dirname "$0")/.." && pwd)
bucle=${QUILVANO_BUILD:-$raiz/build}/sala_en_el_bucle
[ "${3:-}" = seco ] && bucle=/nonexistent/sala_en_el_bucle
# nombre:descripción:sala:retraso[:ganancia en dB]. "vecino" is the hall heard through a
# wall that loses 40 dB in every band: the receiving room of an insulation test.
salas="estudio:Sala_seca:estudio:0 auditorio:Sala_viva:auditorio:0 lejos:Sala_seca_lejana:estudio:1.0 vecino:Sala_vecina:auditorio:0:-40"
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
    if [ -x "$bucle" ]; then
      for s in $salas; do
        IFS=: read -r nombre rotulo _ <<<"$s"
        cat >> "$dir/default.pa" <<PA
load-module module-null-sink sink_name=quilvano_sala_$nombre sink_properties=device.description=${rotulo}_bocina rate=48000 channels=1 channel_map=mono format=float32le
load-module module-remap-source source_name=quilvano_entrada_$nombre master=quilvano_sala_$nombre.monitor channels=1 channel_map=mono format=float32le source_properties=device.description=${rotulo}
PA
      done
    elif [ "${3:-}" != seco ]; then
      echo "sonido: sin $bucle, solo el bucle seco" >&2
    fi
    export PULSE_RUNTIME_PATH=$dir HOME=${HOME:-/root}
    # No CPU limit: on a loaded machine the server would rather fall behind (a take says
    # so) than stop itself and leave every later test of its lane without devices.
    # No shared memory: with it this server now and then aborted on a client's block
    # ("non-registered memfd ID", then a failed assertion in memblock_free) and left its
    # lane without devices; a few streams of 48 kHz mono cost nothing to copy.
    pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit=yes --no-cpu-limit=yes --disable-shm=yes \
      --use-pid-file=yes --log-target=file:"$dir/registro.txt" -F "$dir/default.pa" \
      --system=no 2>>"$dir/registro.txt" || true
    for _ in $(seq 50); do
      [ -S "$dir/native" ] && PULSE_SERVER=unix:$dir/native pactl info >/dev/null 2>&1 && break
      sleep 0.1
    done
    if ! PULSE_SERVER=unix:$dir/native pactl info >/dev/null 2>&1; then
      echo "sonido: no arrancó el servidor de sonido de prueba" >&2
      cat "$dir/registro.txt" >&2 || true
      exit 1
    fi
    if [ -x "$bucle" ]; then
      cuantas=0
      for s in $salas; do
        IFS=: read -r nombre _ sala retraso ganancia <<<"$s"
        # A session of its own: with the kernel's autogroups, each room then gets its
        # share of the cores however many test processes run beside it.
        PULSE_SERVER=unix:$dir/native setsid nohup "$bucle" "$sala" quilvano_salida.monitor quilvano_sala_$nombre \
          "$dir/sala-$nombre.caf" "$retraso" "${ganancia:-0}" >>"$dir/bucle-$nombre.txt" 2>&1 </dev/null &
        echo $! > "$dir/bucle-$nombre.pid"
        cuantas=$((cuantas + 1))
      done
      # Ready once every room plays into its sink.
      for _ in $(seq 100); do
        [ "$(PULSE_SERVER=unix:$dir/native pactl list short sink-inputs | grep -c .)" -ge "$cuantas" ] && break
        sleep 0.1
      done
    fi
    echo "unix:$dir/native"
    ;;
  detener)
    # A pid file outlives its process (a room stops when its server goes away), and pids
    # come round again within minutes on a machine that starts thousands of test programs:
    # only a process whose command line names this folder is ours to stop. Killing by a
    # stale pid file stopped other runs' servers.
    nuestro() { [ -r "/proc/$1/cmdline" ] && tr '\0' ' ' <"/proc/$1/cmdline" | grep -qF -- "$dir/"; }
    quedan=()
    for archivo in "$dir"/bucle-*.pid "$dir/pid"; do
      [ -f "$archivo" ] || continue
      pid=$(tr -dc '0-9' <"$archivo")
      rm -f "$archivo"
      if [ -n "$pid" ] && nuestro "$pid"; then
        quedan+=("$pid")
        kill "$pid" 2>/dev/null || true
      fi
    done
    # The server and the rooms leave on their own time, writing their last log lines and
    # removing their socket: wait for them (up to five seconds), so that whoever removes
    # the folder next does not race them.
    for _ in $(seq 50); do
      vivos=0
      for p in "${quedan[@]}"; do
        kill -0 "$p" 2>/dev/null && vivos=1
      done
      [ "$vivos" = 0 ] && break
      sleep 0.1
    done
    ;;
esac
