#!/usr/bin/env bash
# Sets up the machine, builds trialsim and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"

echo "Boundaries of an example design: O'Brien-Fleming use function, five equally spaced looks, alpha 0.05 two-sided"
exec ./build/src/batch/trialsim-batch bounds --alpha 0.05 --sides 2 --info 1,2,3,4,5 --use-function obf
