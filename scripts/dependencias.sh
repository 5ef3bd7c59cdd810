#!/usr/bin/env bash
# Installs the Debian 12 packages Quilvano needs to build, run and test.
# Only what is missing is installed; safe to run again.
set -euo pipefail

paquetes=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  qt6-multimedia-dev qt6-svg-dev qt6-pdf-dev qt6-translations-l10n
  libfftw3-dev libsndfile1-dev libzip-dev libpulse-dev
  libbenchmark-dev
  pulseaudio pulseaudio-utils dbus dbus-x11
  poppler-utils fonts-dejavu-core fonts-noto-cjk tzdata xvfb x11-utils
  at-spi2-core python3-pyatspi
)

faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
[ ${#faltan[@]} -eq 0 ] && exit 0

sudo_si_hace_falta=()
[ "$(id -u)" -ne 0 ] && sudo_si_hace_falta=(sudo)
echo "Instalando: ${faltan[*]}"
"${sudo_si_hace_falta[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_si_hace_falta[@]}" apt-get install -y -qq --no-install-recommends "${faltan[@]}"
