#!/usr/bin/env bash
# Sets up the machine, builds trialsim and starts it. Without a display it
# says so and simulates the default design with the batch tool instead.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the desktop program cannot start."
  echo "Simulating the default design with the batch tool instead."
  cmake --build build --target trialsim-batch
  batch=./build/src/batch/trialsim-batch
  design=build/default-design.toml
  "$batch" default > "$design"
  echo "Simulating the default design ($design):"
  exec "$batch" run "$design"
fi

cmake --build build --target trialsim
exec ./build/src/app/desktop/trialsim
