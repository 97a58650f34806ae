#!/usr/bin/env bash
# Sets up the machine, builds everything with warnings as errors, runs every
# test, then builds the core again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the core tests under them, and last
# builds what runs on several threads with ThreadSanitizer and runs its tests,
# and builds the fuzz targets with clang and runs each for a fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIALSIM_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRIALSIM_WERROR=ON \
      -DTRIALSIM_SANITIZE=ON -DTRIALSIM_BENCHMARKS=OFF -DTRIALSIM_GUI=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE gui

# The engine's replicate threads, the command loop beside the GUI thread, and
# the Qt layers (offscreen). Qt's libraries are not instrumented: what they do
# inside, their own threads included, is not checked (ignore_noninstrumented_modules),
# and tests/tsan_suppressions.txt says which order of theirs is taken on trust.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIALSIM_WERROR=ON \
      -DTRIALSIM_THREAD_SANITIZE=ON -DTRIALSIM_BENCHMARKS=OFF
cmake --build build-tsan -j "$jobs"
TSAN_OPTIONS="ignore_noninstrumented_modules=1 suppressions=$PWD/tests/tsan_suppressions.txt" \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIALSIM_WERROR=ON \
      -DCMAKE_CXX_COMPILER=clang++ -DTRIALSIM_FUZZ=ON -DTRIALSIM_BENCHMARKS=OFF -DTRIALSIM_GUI=OFF
cmake --build build-fuzz -j "$jobs" --target trialsim_fuzzers
ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz
