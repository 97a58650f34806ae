test_that("a refused field gives trialsim_bad_input with the engine's section, key and reason", {
  needs_engine()
  d <- trialsim_design()
  d$interim_analysis$type1_error <- 1.5
  path <- tempfile(fileext = ".toml")
  write_design(d, path)
  direct <- batch("run", path)
  expect_identical(direct$status, 2L)
  err <- expect_error(simulate_design(d), class = "trialsim_bad_input")
  expect_identical(paste0(path, ": ", err$reason), direct$stderr)
  expect_identical(err$section, "interim_analysis")
  expect_identical(err$key, "type1_error")
  expect_identical(err$status, 2L)
  expect_match(conditionMessage(err), "type I error must be below 1", fixed = TRUE)
})

test_that("an unknown key is refused by the engine, named", {
  needs_engine()
  d <- small_design()
  d$interim_analysis$acrual_rate <- 250
  err <- expect_error(simulate_design(d), class = "trialsim_bad_input")
  expect_identical(err$reason, "[interim_analysis] acrual_rate: unknown key")
})

test_that("a design that the run does not simulate gives trialsim_not_simulated with its report", {
  needs_engine()
  d <- small_design()
  d$survival_functions$alt_cutpoints <- c(1, 3, 6)
  d$noncompliance_rates$dropin_times <- c(0, 1, 2, 3, 7)
  err <- expect_error(simulate_design(d), class = "trialsim_not_simulated")
  expect_identical(err$status, 3L)
  expect_match(err$reason, "^Subjects who drop in at 7.000000 need a treatment event time after it")
  expect_match(err$report[length(err$report)], "the design is not simulated.", fixed = TRUE)
})

test_that("each exit status has its own condition class", {
  cases <- data.frame(status = c(1, 2, 3, 9),
                      class = c("trialsim_write_failed", "trialsim_bad_input",
                                "trialsim_not_simulated", "trialsim_engine_failed"))
  for (i in seq_len(nrow(cases))) {
    engine <- fake_engine(status = cases$status[i], stderr = "x.toml: [test_statistics] rho: bad")
    err <- with_engine(engine, expect_error(trialsim_design(), class = cases$class[i]))
    expect_s3_class(err, "trialsim_error")
    expect_identical(err$status, as.integer(cases$status[i]))
    expect_identical(err$reason, "x.toml: [test_statistics] rho: bad")
  }
})
