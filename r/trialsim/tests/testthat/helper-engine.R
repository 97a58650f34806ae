# The tests need trialsim-batch (option trialsim.batch, TRIALSIM_BATCH, the
# PATH or the repository's build folder). Without it they are skipped, unless
# TRIALSIM_REQUIRE_ENGINE=true (as the project's check script sets it), when a
# missing engine fails them instead.
needs_engine <- function() {
  if (trialsim_available()) return(invisible(TRUE))
  if (identical(Sys.getenv("TRIALSIM_REQUIRE_ENGINE"), "true")) {
    stop("TRIALSIM_REQUIRE_ENGINE is true, but ", tryCatch(trialsim_engine(), error = conditionMessage))
  }
  skip("trialsim-batch is not found")
}

# The default design with few replicates, so that every run is quick.
small_design <- function(num_simulations = 20) {
  d <- trialsim_design()
  d$interim_analysis$num_simulations <- num_simulations
  d
}

# Runs trialsim-batch directly, as a user of the command line would.
batch <- function(...) {
  out <- tempfile()
  err <- tempfile()
  on.exit(unlink(c(out, err)))
  status <- suppressWarnings(system2(trialsim_engine(), shQuote(c(...)), stdout = out, stderr = err))
  list(status = status, stdout = readLines(out, encoding = "UTF-8"),
       stderr = readLines(err, encoding = "UTF-8"))
}

# A stand-in for trialsim-batch: a shell script that answers --version with
# `version` and every other command with `stderr` and exit status `status`.
fake_engine <- function(version = "0.1", status = 0, stderr = "") {
  path <- tempfile("fake-trialsim-batch-")
  writeLines(c(
    "#!/bin/sh",
    sprintf("if [ \"$1\" = --version ]; then echo 'trialsim-batch %s'; exit 0; fi", version),
    sprintf("echo '%s' >&2", stderr),
    sprintf("exit %d", status)
  ), path)
  Sys.chmod(path, "755")
  path
}

with_engine <- function(path, code) {
  old <- options(trialsim.batch = path)
  on.exit(options(old))
  force(code)
}

# simulate_design() without the warning on a seed that shares its random
# stream: the default design's seed 666 does (test-seeds.R tests the warning).
simulate_quietly <- function(...) {
  withCallingHandlers(simulate_design(...),
                      trialsim_shared_seed = function(w) invokeRestart("muffleWarning"))
}
