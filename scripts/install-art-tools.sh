#!/usr/bin/env bash
# Installs the Debian packages that tools/make_data needs to regenerate the
# pictures, sounds and music in data/ from their sources in art/. Only people
# who change art need them: ./run and ./test use the committed files.
# Idempotent: does nothing when everything is present.
set -euo pipefail

PACKAGES=(
  librsvg2-bin      # rsvg-convert: SVG to PNG
  optipng           # lossless PNG compaction
  sox libsox-fmt-all  # sound synthesis
  vorbis-tools      # oggenc
  fluidsynth fluid-soundfont-gm  # MIDI to audio with a General-MIDI sound font
  python3           # the generators, the atlas packer, the contact sheet
  fonts-dejavu-core # the font of the bitmap fonts and the contact sheet labels
  cmake ninja-build g++ pkg-config libfreetype-dev zlib1g-dev  # tools/font_gen
)

exec "$(dirname "$0")/apt-install.sh" "${PACKAGES[@]}"
