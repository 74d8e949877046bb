#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its benchmarks need
# (xdotool clicks into the start-up benchmark's window). Idempotent: does
# nothing when everything is present. Needs root (or sudo) only to install.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  libsdl2-dev libgl-dev libgl1-mesa-dri
  libexpat1-dev rapidjson-dev libcurl4-openssl-dev libssl-dev
  zlib1g-dev libminizip-dev libjpeg-dev libmng-dev libspng-dev
  libogg-dev libvorbis-dev libopenal-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libfreetype-dev fonts-dejavu-core
  xvfb xauth xdotool zip unzip libxml2-utils openssl python3
  libasound2 locales
)

"$(dirname "$0")/apt-install.sh" "${PACKAGES[@]}"

# Some tests run under a locale that writes numbers with a decimal comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
  fi
  echo "Generating the de_DE.UTF-8 locale"
  if ! grep -qx 'de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
