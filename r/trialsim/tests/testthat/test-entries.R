# Entries that used to run as something else: cut at 60 characters, a hazard
# ratio of 0 run as 1, and numbers written with padding digits.

test_that("numbers are written as the shortest text that reads back as the same value", {
  cases <- list(
    list(value = c(4, 4, 4, 150) / 12, text = "0.33333333, 0.33333333, 0.33333333, 12.5"),
    list(value = c(1, 1.5, 2), text = "1, 1.5, 2"),
    list(value = 20240601, text = "20240601"),
    list(value = -123457, text = "-123457"),
    list(value = 0.1, text = "0.1"),
    list(value = 1e-7, text = "0.0000001"),
    list(value = 2 / 3, text = "0.6666667"),
    list(value = 123.456, text = "123.456")
  )
  for (case in cases) {
    expect_identical(value_text(case$value, "k"), case$text)
    read_back <- as.numeric(strsplit(case$text, ", ", fixed = TRUE)[[1]])
    expect_identical(as_single(read_back), as_single(case$value))
  }
})

test_that("a list longer than 60 characters runs whole", {
  needs_engine()
  d <- small_design(20)
  d$design_options <- list(accrual_lengths = c(4, 4, 4, 150) / 12, accrual_rates = c(300, 300, 300, 300))
  expect_identical(simulate_quietly(d, threads = 1)$results$sample_size, 4050L)
  # The text the package used to write, 74 characters: no longer cut to a last length of 12.
  d$design_options$accrual_lengths <- "0.333333333333333, 0.333333333333333, 0.333333333333333, 12.5"
  expect_identical(simulate_quietly(d, threads = 1)$results$sample_size, 4050L)
})

test_that("entries that used to be replaced or cut are refused with their reason", {
  needs_engine()
  cases <- list(
    list(section = "survival_functions", key = "hazard_ratios", value = c(1, 0, 1),
         reason = "hazard ratios must be at least 0.000001"),
    list(section = "survival_functions", key = "hazard_ratios", value = c(1, -0.6, 1),
         reason = "hazard ratios must be at least 0.000001"),
    list(section = "survival_functions", key = "baseline_survival", value = c(0.5, -0.1),
         reason = "survival must lie between 0 and 1"),
    list(section = "survival_functions", key = "baseline_cutpoints", value = c(5, -8),
         reason = "cutpoints must increase from 0"),
    list(section = "interim_analysis", key = "analysis_times",
         value = paste0(strrep(" ", 240), "1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5"),
         reason = "only the first 240 characters are read; this entry has 273")
  )
  for (case in cases) {
    d <- small_design()
    if (case$key == "hazard_ratios") d$survival_functions$alt_method <- 2
    d[[case$section]][[case$key]] <- case$value
    err <- expect_error(simulate_design(d), class = "trialsim_bad_input")
    expect_identical(err$section, case$section)
    expect_identical(err$key, case$key)
    expect_match(err$reason, paste0("Entries are NOT valid. (", case$reason, ")"), fixed = TRUE)
  }
})

test_that("a seed that shares its random stream is named in a warning with the seeds of their own", {
  needs_engine()
  d <- small_design(20)
  d$interim_analysis$seed <- 20240601
  w <- expect_warning(run <- simulate_design(d, threads = 1), class = "trialsim_shared_seed")
  expect_match(conditionMessage(w), paste0(
    "^seed 20240601 draws the same random numbers as seeds 20240600 to 20240616 .*",
    "the nearest seed with a stream of its own is 128248962$"))
  expect_false(any(grepl("draws the same random numbers", run$diagnostics, fixed = TRUE)))
  d$interim_analysis$seed <- 20240603
  same <- simulate_quietly(d, threads = 1)
  expect_identical(same$statistics$power, run$statistics$power)

  d$interim_analysis$seed <- 128248962
  warnings <- 0
  withCallingHandlers(simulate_design(d, threads = 1), warning = function(w) {
    warnings <<- warnings + 1
    invokeRestart("muffleWarning")
  })
  expect_identical(warnings, 0)
})
