# Reference values for a control curve written as one exponential interval:
# rpact::getSimulationSurvival, proportional hazards (hazard ratio 0.7 and 1),
# exponential control survival with a median of 1 year, 600 subjects entering
# uniformly over 1 year, no dropout, one-sided alpha 0.025, O'Brien-Fleming-type
# spending (asOF), analyses at numbers of events.
library(rpact)
cases <- list(
  list(name = "two_looks", events = c(210, 350)),
  list(name = "three_looks", events = c(150, 250, 350))
)
for (case in cases) {
  # The spending at the shares of the planned events (rpact's default
  # information rates are equally spaced).
  design <- getDesignGroupSequential(kMax = length(case$events), alpha = 0.025, sided = 1,
                                     typeOfDesign = "asOF",
                                     informationRates = case$events / max(case$events))
  for (hr in c(0.7, 1)) {
    sim <- getSimulationSurvival(design, lambda2 = log(2), hazardRatio = hr,
                                 directionUpper = FALSE, accrualTime = c(0, 1),
                                 maxNumberOfSubjects = 600, plannedEvents = case$events,
                                 maxNumberOfIterations = 100000, seed = 20261214)
    cumulative <- cumsum(sim$rejectPerStage[, 1])
    cat(sprintf("%s hr %.1f: power %.5f, cumulative %s, expected events %.3f\n",
                case$name, hr, sim$overallReject[1],
                paste(sprintf("%.5f", cumulative), collapse = " "),
                sim$expectedNumberOfEvents[1]))
  }
}
# Output with rpact 3.3.4 (stored in rpact_reference_test.cpp):
# two_looks hr 0.7: power 0.91217, cumulative 0.46369 0.91217, expected events 285.084
# two_looks hr 1.0: power 0.02561, cumulative 0.00373 0.02561, expected events 349.478
# three_looks hr 0.7: power 0.91038, cumulative 0.14408 0.65400 0.91038, expected events 270.192
# three_looks hr 1.0: power 0.02555, cumulative 0.00061 0.00804 0.02555, expected events 349.135
