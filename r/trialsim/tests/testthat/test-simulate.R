# Boundaries typed in with futility stops, so that the futility column of
# the results and the futility boundary of the document are not empty.
futility_design <- function() {
  d <- small_design(30)
  d$stop_boundaries$method <- 4
  d$stop_boundaries$upper_boundary <- c(rep(3, 8), 2)
  d$stop_boundaries$futility <- 2
  d$stop_boundaries$futility_boundary <- c(-1, -1, 0, 0, 0.5, 0.5, 1, 1, 2)
  d
}

design_lines <- function(design) {
  path <- tempfile(fileext = ".toml")
  write_design(design, path)
  readLines(path)
}

test_that("a run's data frame is the batch tool's CSV table, every column and row", {
  needs_engine()
  for (d in list(small_design(40), futility_design())) {
    path <- tempfile(fileext = ".toml")
    csv <- tempfile(fileext = ".csv")
    write_design(d, path)
    expect_identical(batch("run", path, "--csv", csv, "--output", tempfile())$status, 0L)
    expected <- read.csv(csv)
    run <- simulate_quietly(d, threads = 1)
    expect_identical(names(as.data.frame(run)), names(expected))
    expect_equal(as.data.frame(run), expected, tolerance = 0)
  }
  expect_gt(sum(as.data.frame(simulate_quietly(futility_design()))$stopped_futility), 0)
})

test_that("the run's report, power and design are those of trialsim-batch run", {
  needs_engine()
  d <- trialsim_design()
  path <- tempfile(fileext = ".toml")
  write_design(d, path)
  report <- batch("run", path)$stdout
  run <- simulate_quietly(d)
  expect_identical(unclass(run$report), report)
  # The report prints "power =0.7500" per statistic, rounded to 4 decimals.
  printed <- as.numeric(sub(".*power =\\s*([0-9.]+).*", "\\1", grep("power =", report, value = TRUE)))
  expect_length(printed, nrow(run$statistics))
  expect_equal(run$statistics$power, printed, tolerance = 0.00005)
  # The default design of 100 replicates: its report says 0.8500 and 0.4800.
  expect_identical(run$statistics$power, c(0.85, 0.48))
  expect_identical(design_lines(run$design), design_lines(d))
})

test_that("print and summary show the report's figures per statistic", {
  needs_engine()
  run <- simulate_quietly(small_design(20), threads = 1)
  shown <- capture.output(print(run))
  expect_match(shown[1], "20 simulations of 900 subjects, 9 analyses, two-sided, seed 666", fixed = TRUE)
  expect_match(shown[3], "statistic rho tau power", fixed = TRUE)
  summed <- summary(run)
  expect_identical(summed$stops$rejected_upper + summed$stops$rejected_lower,
                   as.integer(round(run$statistics$power * 20)))
  expect_output(print(summed), "use function")
})
