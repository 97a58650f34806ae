# Reference values for analyses at numbers of events:
# rpact::getSimulationSurvival, proportional hazards, exponential control
# survival with a median of 1 year, 500 subjects entering uniformly over 2
# years, no dropout, one-sided alpha 0.025, Lan-DeMets spending.
library(rpact)
cases <- list(
  list(name = "three_looks", events = c(110, 220, 330)),
  list(name = "five_looks", events = c(66, 132, 198, 264, 330))
)
for (case in cases) {
  for (spending in c("asOF", "asP")) {
    design <- getDesignGroupSequential(kMax = length(case$events), alpha = 0.025, sided = 1,
                                       typeOfDesign = spending)
    for (hr in c(0.7, 1)) {
      sim <- getSimulationSurvival(design, lambda2 = log(2), hazardRatio = hr,
                                   directionUpper = FALSE, accrualTime = c(0, 2),
                                   maxNumberOfSubjects = 500, plannedEvents = case$events,
                                   maxNumberOfIterations = 100000, seed = 20261214)
      cumulative <- cumsum(sim$rejectPerStage[, 1])
      cat(sprintf("%s %s hr %.1f: power %.5f, cumulative %s, expected events %.3f, subjects %.3f, times %s\n",
                  case$name, spending, hr, sim$overallReject[1],
                  paste(sprintf("%.5f", cumulative), collapse = " "),
                  sim$expectedNumberOfEvents[1], sim$expectedNumberOfSubjects[1],
                  paste(sprintf("%.4f", sim$analysisTime[, 1]), collapse = " ")))
    }
  }
}
# Output with rpact 3.3.4 (stored in rpact_reference_test.cpp):
# three_looks asOF hr 0.7: power 0.89473, cumulative 0.03155 0.55244 0.89473, expected events 265.761, subjects 494.962, times 1.3924 2.0924 2.9505
# three_looks asOF hr 1.0: power 0.02464, cumulative 0.00007 0.00613 0.02464, expected events 329.318, subjects 499.900, times 1.2938 1.9489 2.6698
# three_looks asP hr 0.7: power 0.85080, cumulative 0.34175 0.66290 0.85080, expected events 219.489, subjects 447.770, times 1.3924 2.0908 2.9486
# three_looks asP hr 1.0: power 0.02496, cumulative 0.01127 0.01929 0.02496, expected events 326.639, subjects 497.889, times 1.2938 1.9489 2.6698
# five_looks asOF hr 0.7: power 0.89115, cumulative 0.00023 0.09515 0.43277 0.73371 0.89115, expected events 246.717, subjects 484.868, times 1.0455 1.5459 1.9599 2.3838 2.9463
# five_looks asOF hr 1.0: power 0.02474, cumulative 0.00000 0.00031 0.00371 0.01231 0.02474, expected events 328.922, subjects 499.808, times 0.9694 1.4377 1.8282 2.1976 2.6699
# five_looks asP hr 0.7: power 0.83806, cumulative 0.15960 0.38147 0.58212 0.73305 0.83806, expected events 207.488, subjects 433.920, times 1.0455 1.5452 1.9585 2.3822 2.9468
# five_looks asP hr 1.0: power 0.02526, cumulative 0.00706 0.01314 0.01797 0.02191 0.02526, expected events 326.035, subjects 497.110, times 0.9694 1.4377 1.8282 2.1976 2.6698
