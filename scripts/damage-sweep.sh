#!/usr/bin/env bash
# The whole damage sweep: every damage of every file the game reads, each on
# the real game (tests/App/damage/DamageSweepTest.cpp), in the optimised
# build. Arguments go to the test; the environment chooses as the test's
# head describes (DAMAGE_SWEEP_SEED to repeat a run, DAMAGE_SWEEP_ONLY for
# one case, DAMAGE_SWEEP_JOBS for cases at once: default all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${DAMAGE_SWEEP_JOBS:-$(nproc)}"
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_TESTS=ON >/dev/null
cmake --build build-rel -j "$JOBS" --target test_App
SDL_VIDEODRIVER=offscreen DAMAGE_SWEEP_CASES="${DAMAGE_SWEEP_CASES:-all}" DAMAGE_SWEEP_JOBS="$JOBS" \
  build-rel/tests/test_App --gtest_filter='DamageSweep.*' "$@"
