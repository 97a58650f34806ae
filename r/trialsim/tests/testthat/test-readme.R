# The worked example of the README's "From R" section is this package's
# inst/readme/from-r.R: code, and after each call the lines it prints, marked
# "#> ". scripts/r_check.sh checks that the README holds the file as it is.
test_that("the README's worked example prints what it shows", {
  needs_engine()
  path <- system.file("readme", "from-r.R", package = "trialsim")
  lines <- readLines(path, encoding = "UTF-8")
  shown <- startsWith(lines, "#>")
  code <- lines[!shown]
  expected <- sub("^#> ?", "", lines[shown])
  # The default design's seed 666 shares its random stream: the README says
  # so after the example; its warning is no printed line.
  printed <- capture.output(withCallingHandlers(
    source(textConnection(code), local = new.env(), echo = FALSE, print.eval = TRUE),
    trialsim_shared_seed = function(w) invokeRestart("muffleWarning")
  ))
  expect_identical(sub("\\s+$", "", printed), expected)
})
