#!/bin/sh
# Peak memory (maximum resident set size, /usr/bin/time -v) of
# trialsim-batch run on bench/large_logrank.toml at 7000, 20000, 50000 and
# 100000 subjects, on the given number of threads.
#   bench/large_trial_memory.sh [batch tool] [threads] [replicates]
set -eu
batch=${1:-build/src/batch/trialsim-batch}
threads=${2:-1}
replicates=${3:-20}
here=$(dirname "$0")
design=$(mktemp --suffix=.toml)
trap 'rm -f "$design"' EXIT
printf 'subjects threads peak_kB\n'
for n in 7000 20000 50000 100000; do
    sed -e "s/^accrual_rate = .*/accrual_rate = '$((n / 2))'/" \
        -e "s/^num_simulations = .*/num_simulations = '$replicates'/" "$here/large_logrank.toml" >"$design"
    peak=$(/usr/bin/time -v "$batch" run "$design" --threads "$threads" 2>&1 >/dev/null |
        sed -n 's/.*Maximum resident set size (kbytes): //p')
    printf '%s %s %s\n' "$n" "$threads" "$peak"
done
