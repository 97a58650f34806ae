sweep_columns <- c("power", "power_se", "average_stopping_time",
                   "expected_subjects_at_stop", "expected_events_at_stop")

test_that("a sweep's points are separate runs of their designs", {
  needs_engine()
  d <- small_design(20)
  s <- sweep_design(d, accrual_rate = c(200, 350), alt_survival = list(c(0.9, 0.75, 0), "0.9, 0.7, 0"),
                    threads = 1)
  expect_s3_class(s, "trialsim_sweep")
  expect_identical(attr(s, "varied"), c("accrual_rate", "alt_survival"))
  expect_identical(names(s), c("accrual_rate", "alt_survival", "statistic", "rho", "tau",
                               sweep_columns, "sample_size"))
  expect_identical(nrow(s), 8L)  # 2 x 2 points, 2 statistics each; the first key slowest
  expect_identical(s$accrual_rate, rep(c(200, 350), each = 4))
  expect_identical(s$alt_survival, rep(rep(c("0.9, 0.75, 0", "0.9, 0.7, 0"), each = 2), 2))
  for (point in split(s, list(s$accrual_rate, s$alt_survival))) {
    one <- d
    one$interim_analysis$accrual_rate <- point$accrual_rate[1]
    one$survival_functions$alt_survival <- point$alt_survival[1]
    run <- simulate_quietly(one, threads = 1)
    expect_equal(unclass(point[sweep_columns]), unclass(run$statistics[sweep_columns]),
                 tolerance = 0, ignore_attr = TRUE)
    expect_identical(point$sample_size, rep(run$results$sample_size, 2))
  }
})

test_that("a refused point stops the sweep with every refused point named", {
  needs_engine()
  err <- expect_error(sweep_design(small_design(), accrual_rate = c(300, 40000, 50000)),
                      class = "trialsim_bad_input")
  expect_match(err$reason, "2 of 3 points are refused; nothing is simulated", fixed = TRUE)
  expect_match(err$reason, "point 2 (accrual_rate=40000): [interim_analysis] accrual_rate:", fixed = TRUE)
  expect_match(err$reason, "point 3 (accrual_rate=50000)", fixed = TRUE)
})

test_that("values that the command line cannot carry are refused in R", {
  expect_error(sweep_design(list(), accrual_rate = "1|2"), "may not hold '|'", fixed = TRUE)
  expect_error(sweep_design(list(), 1:3), "named arguments")
})
