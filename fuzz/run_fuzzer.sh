#!/usr/bin/env bash
# Runs one fuzz target from the seed corpus in the repository without writing
# into it: new inputs and any crashing input go to a fresh working directory.
#   run_fuzzer.sh FUZZER SEED_CORPUS WORK_DIR [libFuzzer options...]
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3
shift 3
rm -rf "$work"
mkdir -p "$work/corpus"
exec "$fuzzer" -artifact_prefix="$work/" "$@" "$work/corpus" "$seeds"
