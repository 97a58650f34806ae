# The side-by-side of bench/large_trial_rpact.toml with rpact: 20000
# subjects entering uniformly over 3.5 years, exponential control survival
# with a median of 5 years, hazard ratio 0.9, no dropout, the logrank at 12
# looks equally spaced in events up to 6000, one-sided alpha 0.025,
# O'Brien-Fleming-type spending. Prints rpact's processor time per replicate
# and its power; time the same design with
#   /usr/bin/time -v trialsim-batch run bench/large_trial_rpact.toml --threads 1
# and divide by its num_simulations.
#   Rscript bench/rpact_large_trial.R [iterations]
library(rpact)
args <- commandArgs(trailingOnly = TRUE)
iterations <- if (length(args) > 0) as.integer(args[1]) else 100
events <- round(seq(500, 6000, length.out = 12))
design <- getDesignGroupSequential(kMax = 12, alpha = 0.025, sided = 1, typeOfDesign = "asOF")
time <- system.time(
  sim <- getSimulationSurvival(design, lambda2 = log(2) / 5, hazardRatio = 0.9,
                               directionUpper = FALSE, accrualTime = c(0, 3.5),
                               maxNumberOfSubjects = 20000, plannedEvents = events,
                               maxNumberOfIterations = iterations, seed = 20261214)
)
cpu <- time[["user.self"]] + time[["sys.self"]]
cat(sprintf("rpact %s: %d iterations, %.1f ms of processor time per replicate, power %.4f\n",
            as.character(packageVersion("rpact")), iterations, 1000 * cpu / iterations,
            sim$overallReject[1]))
# Measured on 2 shared cores (2026-12-14), rpact 3.3.4, 100 iterations:
# rpact 3.3.4: 100 iterations, 24.1 ms of processor time per replicate, power 0.9800
# and trialsim-batch on the same design, 500 replicates on one thread: 1.28 s of
# processor time (2.6 ms per replicate, process start and boundaries included),
# power 0.9840.
