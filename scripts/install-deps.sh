#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need. Idempotent: does
# nothing when everything is present. Needs root (or sudo) only to install.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  libsdl2-dev libgl-dev libgl1-mesa-dri
  libexpat1-dev rapidjson-dev libcurl4-openssl-dev libssl-dev
  zlib1g-dev libminizip-dev libjpeg-dev libmng-dev
  libogg-dev libvorbis-dev libopenal-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core
  xvfb xauth zip unzip libxml2-utils openssl python3
)

exec "$(dirname "$0")/apt-install.sh" "${PACKAGES[@]}"
