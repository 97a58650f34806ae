test_that("the sample size is read from the engine's size document", {
  needs_engine()
  d <- small_design(50)
  found <- sample_size(d, target_power = 0.6, threads = 1)
  expect_s3_class(found, "trialsim_sample_size")
  expect_identical(found$status, "found")
  expect_identical(found$quantity, "sample_size")
  expect_identical(found$sample_size, as.integer(found$answer))
  expect_true(found$interval[["lower"]] <= found$answer && found$answer <= found$interval[["upper"]])
  expect_gte(found$power, 0.6)
  expect_lt(found$power, 0.7)
  expect_gt(found$power_se, 0)
  expect_true(any(found$points$fitted))
  expect_true(all(found$points$simulations == 50L))
  expect_match(found$output[1], paste0("^Sample size ", found$sample_size, " subjects"))
})

test_that("a point of the search is the run of its design with its value and seed", {
  needs_engine()
  d <- small_design(50)
  found <- sample_size(d, target_power = 0.6, threads = 1)
  point <- found$points[1, ]
  at <- d
  at$interim_analysis$accrual_rate <- point$value / as.numeric(d$interim_analysis$accrual_period)
  at$interim_analysis$seed <- point$seed
  run <- simulate_quietly(at, threads = 1)
  expect_identical(run$results$sample_size, as.integer(point$value))
  expect_equal(run$statistics$power[1], point$power)
})

test_that("a target that no size reaches gives trialsim_target_not_reached", {
  needs_engine()
  err <- expect_error(sample_size(small_design(50), target_power = 0.99, max = 100, threads = 1),
                      class = "trialsim_target_not_reached")
  expect_s3_class(err, "trialsim_not_simulated")
  expect_match(err$reason, "300 subjects")
})

test_that("a target power of 1 is refused as bad input", {
  needs_engine()
  expect_error(sample_size(small_design(50), target_power = 1, threads = 1), class = "trialsim_bad_input")
})

test_that("the count of the last analysis is searched in events", {
  needs_engine()
  d <- small_design(50)
  d$interim_analysis$num_analyses <- "2"
  d$interim_analysis$analysis_times <- "2, 3"
  d$design_options <- list(analysis_events = "60, 120")
  found <- sample_size(d, target_power = 0.6, over = "analysis_events", threads = 1)
  expect_identical(found$quantity, "final_analysis_events")
  expect_true(is.na(found$sample_size))
  expect_identical(found$answer, round(found$answer))
  expect_identical(found$value, paste0("60, ", found$answer))
  expect_match(found$output[1], paste0("^Final analysis at ", found$answer, " events"))
})

test_that("keep_fractions moves the earlier counts with the last", {
  needs_engine()
  d <- small_design(50)
  d$interim_analysis$num_analyses <- "2"
  d$interim_analysis$analysis_times <- "2, 3"
  d$design_options <- list(analysis_events = "60, 100")
  found <- sample_size(d, target_power = 0.6, over = "analysis_events", threads = 1, keep_fractions = TRUE)
  expect_identical(found$value, paste0(floor(0.6 * found$answer + 0.5), ", ", found$answer))
  expect_error(sample_size(d, target_power = 0.6, over = "accrual_rate", threads = 1, keep_fractions = TRUE),
               class = "trialsim_bad_input")
})
