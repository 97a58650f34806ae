#!/usr/bin/env bash
# Sets up the machine, builds trialsim and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"

batch=./build/src/batch/trialsim-batch
design=build/default-design.toml
"$batch" default > "$design"
echo "Simulating the default design ($design):"
exec "$batch" run "$design"
