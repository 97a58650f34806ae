#!/usr/bin/env bash
# Builds and checks the R package r/trialsim against a built trialsim-batch:
# R CMD build, then R CMD check --no-manual with the package's tests and
# examples run on that engine. Fails on any ERROR or WARNING (and when the
# README's "From R" example is not the package's inst/readme/from-r.R);
# prints the NOTEs. Nothing is fetched from the network.
#
#   scripts/r_check.sh build/src/batch/trialsim-batch
#   TRIALSIM_BATCH=build/src/batch/trialsim-batch scripts/r_check.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

engine="${1:-${TRIALSIM_BATCH:-}}"
if [ -z "$engine" ]; then
  echo "r_check.sh: give the path of a built trialsim-batch (argument or TRIALSIM_BATCH)" >&2
  exit 2
fi
if [ ! -x "$engine" ] || [ -d "$engine" ]; then
  echo "r_check.sh: $engine is not an executable trialsim-batch" >&2
  exit 2
fi
engine="$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")"

# The README shows the worked example that the package's test runs.
example="$root/r/trialsim/inst/readme/from-r.R"
if ! Rscript --vanilla -e '
  args <- commandArgs(trailingOnly = TRUE)
  text <- function(path) paste0(paste(readLines(path, encoding = "UTF-8"), collapse = "\n"), "\n")
  quit(status = if (grepl(paste0("```r\n", text(args[2]), "```\n"), text(args[1]), fixed = TRUE)) 0 else 1)
' "$root/README.md" "$example"; then
  echo "r_check.sh: README.md's \"From R\" example is not r/trialsim/inst/readme/from-r.R as it stands" >&2
  exit 1
fi

start=$SECONDS
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

export TRIALSIM_BATCH="$engine"
export TRIALSIM_REQUIRE_ENGINE=true       # the tests fail, rather than skip, without the engine
export _R_CHECK_FORCE_SUGGESTS_=false
export _R_CHECK_CRAN_INCOMING_=false
export _R_CHECK_CRAN_INCOMING_REMOTE_=false
export _R_CHECK_SYSTEM_CLOCK_=0            # would ask a time server
export R_DEFAULT_INTERNET_TIMEOUT=1
export OMP_THREAD_LIMIT=2

R CMD build --no-build-vignettes --no-manual "$root/r/trialsim" > build.log 2>&1 || {
  cat build.log >&2
  echo "r_check.sh: R CMD build failed" >&2
  exit 1
}
tarball="$(ls trialsim_*.tar.gz)"

status=0
R CMD check --no-manual --no-build-vignettes --ignore-vignettes "$tarball" > check.log 2>&1 || status=$?
log=trialsim.Rcheck/00check.log
if [ ! -f "$log" ]; then
  cat check.log >&2
  echo "r_check.sh: R CMD check did not run" >&2
  exit 1
fi

errors=$(grep -c '\.\.\. ERROR$' "$log" || true)
warnings=$(grep -c '\.\.\. WARNING$' "$log" || true)
notes=$(grep -c '\.\.\. NOTE$' "$log" || true)

if [ "$notes" -gt 0 ]; then
  echo "R CMD check NOTEs:"
  awk '/\.\.\. NOTE$/ {show = 1; print; next} /^\* / {show = 0} show' "$log"
fi
if [ "$status" -ne 0 ] || [ "$errors" -gt 0 ] || [ "$warnings" -gt 0 ]; then
  cat "$log" >&2
  for out in trialsim.Rcheck/tests/*.Rout.fail trialsim.Rcheck/trialsim-Ex.Rout; do
    [ -f "$out" ] && tail -n 40 "$out" >&2
  done
  echo "r_check.sh: R CMD check: $errors errors, $warnings warnings, $notes notes" >&2
  exit 1
fi
echo "R package check: $errors errors, $warnings warnings, $notes notes ($((SECONDS - start)) s)"
