#!/usr/bin/env bash
# Sets up the machine, checks the layout, builds everything with warnings as
# errors, runs every test and checks the R package against the tool just
# built; then runs the tests again in builds made to catch what a plain build
# cannot:
#   build-sanitize  clang with AddressSanitizer, UndefinedBehaviorSanitizer and
#                   libFuzzer's coverage: the tests of the core and of the
#                   desktop program's control, then each fuzz target for a
#                   fixed number of inputs (one build of the libraries for both);
#   build-tsan      ThreadSanitizer: the tests of what runs on several threads;
#   build-arm64     a cross build for 64-bit Arm run under qemu-user: the tests
#                   whose results depend on the processor (label arch) and the
#                   default design's report.
# Each flavour builds only what its tests need, as a unity build (a few files
# per compiler run; see trialsim_compile_apart in CMakeLists.txt), and the
# tests that simulate thousands of trials (label core-statistical) run once,
# in the first build. At the end, or when a step fails, the time of each step
# is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
steps=()
run_start=$SECONDS
step_start=$SECONDS
step_name=""

# step <name>: ends the step before (recording its time) and starts <name>.
end_step() {
  if [ -n "$step_name" ]; then steps+=("$(printf '%-28s %5d s' "$step_name" $((SECONDS - step_start)))"); fi
}
step() {
  end_step
  step_name="$1"
  step_start=$SECONDS
  echo "=== $step_name"
}
print_durations() {
  local status=$?
  end_step
  echo "=== step durations"
  printf '%s\n' "${steps[@]}"
  printf '%-28s %5d s\n' "total" $((SECONDS - run_start))
  [ $status -eq 0 ] || echo "=== failed in the step above the total"
  return $status
}
trap print_durations EXIT

step "setup"
./scripts/setup.sh

# Every C++ file is laid out as .clang-format says (scripts/format.sh lays them out).
step "format check"
./scripts/format.sh --check

step "release build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIALSIM_WERROR=ON -DCMAKE_UNITY_BUILD=ON
cmake --build build -j "$jobs"
step "release tests"
ctest --test-dir build --output-on-failure -j "$jobs"

# The R package, checked as R CMD check does, against the tool just built.
step "R package check"
./scripts/r_check.sh build/src/batch/trialsim-batch

# One clang build serves the sanitizer tests and the fuzz targets: every
# library, test program and fuzz target with AddressSanitizer,
# UndefinedBehaviorSanitizer and the fuzzer's coverage instrumentation (whose
# hooks do nothing outside libFuzzer), so the libraries compile once for both.
# -O1 with assertions on (the tests run faster than at -O0), and
# line tables (-g1) are all a sanitizer's report needs.
step "sanitizer and fuzz build"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
      -DCMAKE_CXX_COMPILER=clang++ -DTRIALSIM_WERROR=ON -DCMAKE_UNITY_BUILD=ON \
      -DTRIALSIM_FUZZ=ON -DTRIALSIM_BENCHMARKS=OFF -DTRIALSIM_GUI=OFF
cmake --build build-sanitize -j "$jobs" --target trialsim_test_programs trialsim_fuzzers
step "address sanitizer tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE "gui|statistical|slurm|fuzz"
step "fuzz runs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L fuzz

# The engine's replicate threads, the command loop beside the GUI thread, and
# the Qt layers (offscreen). Qt's libraries are not instrumented: what they do
# inside, their own threads included, is not checked (ignore_noninstrumented_modules),
# and tests/tsan_suppressions.txt says which order of theirs is taken on trust.
step "thread sanitizer build"
# -O1 -g1 compiles in about 60 % of the time of -O2 -g and still names every frame.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
      -DTRIALSIM_WERROR=ON -DCMAKE_UNITY_BUILD=ON \
      -DTRIALSIM_THREAD_SANITIZE=ON -DTRIALSIM_BENCHMARKS=OFF
cmake --build build-tsan -j "$jobs" --target trialsim_test_programs
step "thread sanitizer tests"
TSAN_OPTIONS="ignore_noninstrumented_modules=1 suppressions=$PWD/tests/tsan_suppressions.txt" \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -LE statistical

# 64-bit Arm: no x86 code there. GoogleTest is built from Debian's sources for
# the target; the tests and the batch tool run under qemu-user. Only the tests
# labelled "arch" run there: what they pin (kernels, generator, number
# formatting, golden reports) is what another processor or C library could
# change; the rest is the same code on the same compiler, checked above. The
# default design's report must be the golden file byte for byte.
step "arm64 build"
cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRIALSIM_WERROR=ON -DCMAKE_UNITY_BUILD=ON \
      -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DTRIALSIM_GTEST_SOURCE=/usr/src/googletest \
      -DTRIALSIM_GUI=OFF -DTRIALSIM_DESKTOP=OFF -DTRIALSIM_BENCHMARKS=OFF
cmake --build build-arm64 -j "$jobs" --target trialsim_arch_test_programs trialsim-batch
step "arm64 tests"
ctest --test-dir build-arm64 --output-on-failure -j "$jobs" -L arch -LE statistical
arm64=(qemu-aarch64-static -L /usr/aarch64-linux-gnu build-arm64/src/batch/trialsim-batch)
"${arm64[@]}" default > build-arm64/default_design.toml
"${arm64[@]}" run build-arm64/default_design.toml > build-arm64/default_design_report.txt
cmp build-arm64/default_design_report.txt tests/engine/golden/default_design_report.txt
