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

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
