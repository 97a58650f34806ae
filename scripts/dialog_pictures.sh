#!/usr/bin/env bash
# Renders every input dialog (filled with the sample design), every help
# dialog, the introduction and the input dialogs' message boxes to PNG files
# in docs/dialogs, on a virtual X server. The pictures are those that
# docs/dialogs.md shows; run this again after changing a dialog.
#
#   ./scripts/dialog_pictures.sh [output directory]
#
# BUILD_DIR names the build directory (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build="${BUILD_DIR:-build}"
out="${1:-docs/dialogs}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIALSIM_WERROR=ON
cmake --build "$build" --target trialsim-dialog-shots

mkdir -p "$out"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" \
  "$build/tools/trialsim-dialog-shots" "$out"
