#!/usr/bin/env bash
# Makes the README's pictures of the desktop program on a virtual X server:
# docs/title-screen.png (every category confirmed) and docs/report.png (the
# default design's report). The tool plays the user: DEFAULT INPUT, OK in
# each dialog, SIMULATION. Run this again after changing the windows.
#
#   ./scripts/screenshots.sh [output directory]
#
# BUILD_DIR names the build directory (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build="${BUILD_DIR:-build}"
out="${1:-docs}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target trialsim-screenshots

mkdir -p "$out"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" \
  "$build/src/app/desktop/trialsim-screenshots" "$out"
