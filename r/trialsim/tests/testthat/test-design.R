test_that("the default design is the engine's design file, key for key and byte for byte", {
  needs_engine()
  d <- trialsim_design()
  expect_s3_class(d, "trialsim_design")
  expect_named(d, c("interim_analysis", "test_statistics", "stop_boundaries",
                    "survival_functions", "censoring_functions", "noncompliance_rates"))
  path <- tempfile(fileext = ".toml")
  write_design(d, path)
  expect_identical(readLines(path), batch("default")$stdout)
  expect_identical(read_design(path), d)
  expect_identical(d$stop_boundaries$method, 2L)
  expect_identical(d$interim_analysis$accrual_rate, "300")
})

test_that("numbers and vectors are written as the texts the fields take", {
  d <- as_design(list(interim_analysis = list(
    analysis_times = c(1, 1.5, 2), accrual_rate = 250L, type1_error = 0.025,
    seed = -7, num_sides = "2"
  ), stop_boundaries = list(method = 3, futility_boundary = c(-1e-7, 0.1 + 0.2))))
  path <- tempfile(fileext = ".toml")
  write_design(d, path)
  back <- read_design(path)
  expect_identical(back$interim_analysis, list(
    analysis_times = "1, 1.5, 2", accrual_rate = "250", type1_error = "0.025",
    seed = "-7", num_sides = "2"
  ))
  expect_identical(back$stop_boundaries, list(method = 3L, futility_boundary = "-0.0000001, 0.3"))
})

test_that("design files in other TOML spellings are read", {
  path <- tempfile(fileext = ".toml")
  writeLines(c(
    "# a comment",
    "[interim_analysis]   # the first dialog",
    "accrual_rate = \"300\"  # basic string",
    "seed='6#6'",
    "analysis_times = \"1,\\t2 \\\"x\\\" \\\\ \\u00e9\"",
    "",
    "  [ stop_boundaries ]",
    "method = +2",
    "use_function = 1_0"
  ), path)
  d <- read_design(path)
  expect_identical(d$interim_analysis,
                   list(accrual_rate = "300", seed = "6#6", analysis_times = "1,\t2 \"x\" \\ \u00e9"))
  expect_identical(d$stop_boundaries, list(method = 2L, use_function = 10L))
  # and written back, a text that a literal string cannot hold stays the same
  again <- tempfile(fileext = ".toml")
  write_design(d, again)
  expect_identical(read_design(again), d)
})

test_that("a line that is no section, key or readable value is refused with its place", {
  cases <- list(
    list(lines = c("[a]", "key = 1.5"), where = ":2: ", says = "cannot read the value 1.5"),
    list(lines = c("key = '1'"), where = ":1: ", says = "a key outside every section"),
    list(lines = c("[a]", "what is this"), where = ":2: ", says = "expected \\[section\\]"),
    list(lines = c("[a]", "k = \"\\q\""), where = ":2: ", says = "unknown escape")
  )
  for (case in cases) {
    path <- tempfile(fileext = ".toml")
    writeLines(case$lines, path)
    err <- expect_error(read_design(path), class = "trialsim_bad_input")
    expect_match(conditionMessage(err), paste0(path, case$where), fixed = TRUE)
    expect_match(conditionMessage(err), case$says)
  }
})
