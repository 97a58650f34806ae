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

# 64-bit Arm: no x86 code there. GoogleTest is built from Debian's sources for
# the target; the tests and the batch tool run under qemu-user. The default
# design's report must be the golden file byte for byte. The statistical
# tests (core-statistical: whole runs of thousands of replicates) are left
# out here: the emulator takes minutes for each, and what they compute is
# pinned bit for bit by the identity and golden tests that do run. So is the
# Slurm test, which hands the tool to Slurm's own (x86-64) daemons.
arm64_start=$SECONDS
cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIALSIM_WERROR=ON \
      -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DTRIALSIM_GTEST_SOURCE=/usr/src/googletest \
      -DTRIALSIM_GUI=OFF -DTRIALSIM_DESKTOP=OFF -DTRIALSIM_BENCHMARKS=OFF
cmake --build build-arm64 -j "$jobs"
ctest --test-dir build-arm64 --output-on-failure -j "$jobs" -LE "statistical|slurm"
arm64=(qemu-aarch64-static -L /usr/aarch64-linux-gnu build-arm64/src/batch/trialsim-batch)
"${arm64[@]}" default > build-arm64/default_design.toml
"${arm64[@]}" run build-arm64/default_design.toml > build-arm64/default_design_report.txt
cmp build-arm64/default_design_report.txt tests/engine/golden/default_design_report.txt
echo "arm64 build and tests: $((SECONDS - arm64_start)) s"
