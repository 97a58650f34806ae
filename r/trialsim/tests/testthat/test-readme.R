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
  printed <- capture.output(
    source(textConnection(code), local = new.env(), echo = FALSE, print.eval = TRUE)
  )
  expect_identical(sub("\\s+$", "", printed), expected)
})
