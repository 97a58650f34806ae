test_that("the sample size found has the power that a run of its design has", {
  needs_engine()
  d <- small_design(20)
  found <- sample_size(d, target_power = 0.6, threads = 1)
  expect_s3_class(found, "trialsim_sample_size")
  expect_gte(found$power, 0.6)
  expect_identical(names(found$fixed), "accrual_period")
  at <- d
  at$interim_analysis$accrual_rate <- found$value
  run <- simulate_design(at, threads = 1)
  expect_identical(run$results$sample_size, found$sample_size)
  expect_identical(run$statistics$power[1], found$power)
  expect_identical(run$statistics$power_se[1], found$power_se)
  smaller <- found$neighbours[found$neighbours$which == "smaller", ]
  expect_identical(smaller$sample_size, found$sample_size - 1L)
  expect_lt(smaller$power, 0.6)
})

test_that("a target that no size reaches gives trialsim_target_not_reached", {
  needs_engine()
  err <- expect_error(sample_size(small_design(20), target_power = 1, max = 100, threads = 1),
                      class = "trialsim_target_not_reached")
  expect_s3_class(err, "trialsim_not_simulated")
  expect_match(err$reason, "^No sample size up to 300 subjects")
})

test_that("the engine's size line is read by its leading fields, whatever follows", {
  lines <- c(
    "Sample size 902 subjects (accrual_rate 300.7, accrual_period 3): power of statistic 1 = 0.8 \u00b1 0.04, target 0.8, 95% interval 0.72 to 0.88",
    "  next smaller: 901 subjects (accrual_rate 300.33333, accrual_period 3): power 0.79 \u00b1 0.0407308237088326",
    "  next larger:  903 subjects (accrual_rate 301, accrual_period 3): power 0.8 \u00b1 0.04"
  )
  found <- trialsim:::parse_size_output(lines, 0.8, 1, "accrual_rate")
  expect_identical(found$sample_size, 902L)
  expect_identical(found$value, "300.7")
  expect_identical(found$power, 0.8)
  expect_identical(found$power_se, 0.04)
  expect_identical(found$neighbours$sample_size, c(901L, 903L))
  expect_identical(found$neighbours$power_se[1], 0.0407308237088326)
})
