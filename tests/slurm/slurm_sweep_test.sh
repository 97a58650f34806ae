#!/bin/bash
# A sweep submitted to a real one-node Slurm cluster started here: munged,
# slurmctld and slurmd run as root from a generated slurm.conf in a
# temporary directory, the job array runs with `sbatch --wait`, and the
# collected results must equal a local sweep's byte for byte. Every daemon
# started here is stopped again, also when the test fails.
#
# Usage: slurm_sweep_test.sh TRIALSIM_BATCH
# Exit status: 0 passed, 1 failed, 77 skipped (the daemons cannot start here;
# under CI=true that is a failure instead).
set -u

batch=$(readlink -f "$1")
work=$(mktemp -d /tmp/trialsim-slurm.XXXXXX)
chmod 700 "$work"
pids=()

stop_daemons() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
}
trap 'stop_daemons; rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*"
    for log in "$work"/*.log; do [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }; done
    exit 1
}

# The cluster could not be brought up on this machine.
cannot_start() {
    if [ "${CI:-}" = true ]; then fail "the Slurm test cluster cannot start: $*"; fi
    echo "SKIPPED: the Slurm test cluster cannot start here ($*)"
    exit 77
}

[ "$(id -u)" = 0 ] || cannot_start "the daemons need root"
for tool in munged mungekey slurmctld slurmd sbatch sinfo; do
    command -v "$tool" >/dev/null || cannot_start "$tool is not installed (scripts/setup.sh installs it)"
done

mkdir -p "$work/state" "$work/spool" "$work/munge" "$work/job"
chmod 700 "$work/munge"
mungekey --create --keyfile="$work/munge/munge.key" >/dev/null 2>&1 || cannot_start "mungekey failed"
chmod 400 "$work/munge/munge.key"
munge_socket="$work/munge/munge.socket"
munged --foreground --force --socket="$munge_socket" --key-file="$work/munge/munge.key" \
    --pid-file="$work/munge/munged.pid" --log-file="$work/munged.log" --seed-file="$work/munge/seed" \
    >"$work/munged.out" 2>&1 &
pids+=($!)

# Ports away from Slurm's defaults and from another copy of this test.
base=$((20000 + ($$ % 4000) * 2))
host=$(hostname -s)
export SLURM_CONF="$work/slurm.conf"
cat >"$SLURM_CONF" <<CONF
ClusterName=trialsimtest
SlurmctldHost=$host(127.0.0.1)
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$base
SlurmdPort=$((base + 1))
AuthType=auth/munge
AuthInfo=socket=$munge_socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/backfill
MpiDefault=none
ReturnToService=2
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
NodeName=$host NodeAddr=127.0.0.1 CPUs=2 RealMemory=1000 State=UNKNOWN
PartitionName=trialsim Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF

for _ in $(seq 50); do [ -S "$munge_socket" ] && break; sleep 0.1; done
[ -S "$munge_socket" ] || cannot_start "munged did not start"
slurmctld -D -c -f "$SLURM_CONF" >"$work/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" -N "$host" >"$work/slurmd.out" 2>&1 &
pids+=($!)
idle=
for _ in $(seq 60); do
    state=$(sinfo -h -o %T 2>/dev/null)
    case "$state" in idle*) idle=yes; break ;; esac
    sleep 0.5
done
[ -n "$idle" ] || cannot_start "the node did not come up (state: ${state:-none})"

cd "$work" || fail "cannot enter $work"
"$batch" default | sed 's/^num_simulations = .*/num_simulations = "50"/' >design.toml
"$batch" sweep design.toml --vary accrual_rate=200:400:100 --vary 'rho=0, 1|0, 0.5' --slurm "$work/job" \
    --slurm-max-running 2 >submit.out || fail "sweep --slurm"
(cd "$work/job" && timeout 240 sbatch --wait --quiet sweep.sbatch) || fail "the job array did not end well"
"$batch" collect "$work/job" --json cluster.json --csv cluster.csv || fail "collect"
"$batch" sweep design.toml --vary accrual_rate=200:400:100 --vary 'rho=0, 1|0, 0.5' --json local.json \
    --csv local.csv --threads 2 || fail "the local sweep"
cmp cluster.json local.json || fail "the collected JSON differs from the local sweep's"
cmp cluster.csv local.csv || fail "the collected CSV differs from the local sweep's"
echo "passed: 6 array tasks on a one-node Slurm cluster gave the local sweep's files"
