test_that("use-function boundaries agree with their spending formula and with rpact", {
  needs_engine()
  # O'Brien-Fleming as Lan and DeMets give it (and as `bounds --help` says):
  # the error spent by information fraction t is 2 - 2 Phi(z(alpha/2) / sqrt(t)),
  # and the first boundary is the two-sided quantile of what is spent there.
  # trialsim computes in single precision and prints 7 digits.
  obf <- group_boundaries(0.05, info = 1:5, use_function = "obf")
  t <- (1:5) / 5
  expect_identical(obf$analysis, 1:5)
  expect_equal(obf$fraction, t, tolerance = 1e-6)
  expect_equal(obf$cumulative_error, 2 - 2 * pnorm(qnorm(1 - 0.05 / 2) / sqrt(t)), tolerance = 1e-4)
  # (trialsim's own normal quantile approximation, in single precision)
  expect_equal(obf$boundary[1], qnorm(1 - obf$cumulative_error[1] / 2), tolerance = 5e-4)
  # Pocock, one-sided 0.025: rpact 3.3.4, getDesignGroupSequential(kMax = 3,
  # alpha = 0.05, sided = 2, typeOfDesign = "asP")$criticalValues (the
  # one-sided boundaries are those of the two-sided test at 2 alpha).
  pocock <- group_boundaries(0.025, info = c(10, 20, 30), use_function = "pocock", sides = 1)
  expect_equal(pocock$boundary, c(2.279428, 2.294911, 2.295938), tolerance = 1e-5)
})

test_that("a method without errors per analysis has NA there, and the engine's notes are kept", {
  needs_engine()
  hay <- group_boundaries(1e-7, info = 1:3, haybittle = 3)
  expect_identical(is.na(hay$cumulative_error), c(TRUE, TRUE, FALSE))
  expect_identical(hay$boundary[1:2], c(3, 3))
  expect_match(attr(hay, "notes"), "--alpha 0.0000001 is taken as 0.05", fixed = TRUE, all = FALSE)
})

test_that("bad boundary input gives trialsim_bad_input with the engine's reason", {
  needs_engine()
  err <- expect_error(group_boundaries(0.05, info = c(3, 2, 1), use_function = "obf"),
                      class = "trialsim_bad_input")
  expect_identical(err$reason, "--info: the information may not decrease (3,2,1)")
})
