test_that("every chart of a run and a sweep draws", {
  needs_engine()
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  d <- small_design(20)
  d$stop_boundaries$method <- 4
  d$stop_boundaries$upper_boundary <- c(rep(3, 8), 2)
  d$stop_boundaries$futility <- 2
  d$stop_boundaries$futility_boundary <- c(-1, -1, 0, 0, 0.5, 0.5, 1, 1, 2)
  run <- simulate_quietly(d, threads = 1)
  for (which in c("boundaries", "stopping", "times")) expect_identical(plot(run, which = which), run)
  shares <- trialsim:::stopping_shares(run$analyses, 20)
  expect_equal(rowSums(shares), c(1, 1), ignore_attr = TRUE)
  s <- sweep_design(small_design(20), alt_survival = c("0.9, 0.75, 0", "0.9, 0.7, 0"), threads = 1)
  expect_identical(plot(s), s)
})
