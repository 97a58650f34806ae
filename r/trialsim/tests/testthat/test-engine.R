# Runs `code` with the option, the environment variable, the PATH and the
# working directory given, and puts them back afterwards.
with_places <- function(option, variable, path, dir, code) {
  old_path <- Sys.getenv("PATH")
  old_variable <- Sys.getenv("TRIALSIM_BATCH", unset = NA)
  old_option <- options(trialsim.batch = option)
  old_dir <- setwd(dir)
  on.exit({
    setwd(old_dir)
    options(old_option)
    Sys.setenv(PATH = old_path)
    if (is.na(old_variable)) Sys.unsetenv("TRIALSIM_BATCH") else Sys.setenv(TRIALSIM_BATCH = old_variable)
  })
  Sys.setenv(PATH = path)
  if (is.null(variable)) Sys.unsetenv("TRIALSIM_BATCH") else Sys.setenv(TRIALSIM_BATCH = variable)
  force(code)
}

test_that("the engine is looked for by option, variable, PATH, then the repository's build folder", {
  # A repository with a built tool, and a folder on the PATH with another.
  repo <- tempfile("repo-")
  dir.create(file.path(repo, "src", "batch"), recursive = TRUE)
  dir.create(file.path(repo, "build", "src", "batch"), recursive = TRUE)
  dir.create(file.path(repo, "docs", "deep"), recursive = TRUE)
  file.create(file.path(repo, "src", "batch", "main.cpp"))
  built <- file.path(repo, "build", "src", "batch", "trialsim-batch")
  file.copy(fake_engine(), built)
  Sys.chmod(built, "755")
  on_path <- tempfile("bin-")
  dir.create(on_path)
  file.copy(fake_engine(), file.path(on_path, "trialsim-batch"))
  Sys.chmod(file.path(on_path, "trialsim-batch"), "755")
  option <- fake_engine()
  variable <- fake_engine()
  nowhere <- tempfile("nowhere-")
  inside <- file.path(repo, "docs", "deep")

  cases <- list(
    list(option, variable, on_path, inside, option, "option trialsim.batch"),
    list(NULL, variable, on_path, inside, variable, "environment variable TRIALSIM_BATCH"),
    list(NULL, NULL, on_path, inside, file.path(on_path, "trialsim-batch"), "PATH"),
    list(NULL, NULL, nowhere, inside, built, "repository build folder")
  )
  for (case in cases) {
    found <- with_places(case[[1]], case[[2]], case[[3]], case[[4]], trialsim_engine())
    expect_identical(as.character(found), normalizePath(case[[5]]))
    expect_identical(attr(found, "found_by"), case[[6]])
  }
  err <- with_places(NULL, NULL, nowhere, tempdir(),
                     expect_error(trialsim_engine(), class = "trialsim_engine_missing"))
  expect_match(conditionMessage(err), "options(trialsim.batch =", fixed = TRUE)
  expect_match(conditionMessage(err), "TRIALSIM_BATCH", fixed = TRUE)
  expect_false(with_places(NULL, NULL, nowhere, tempdir(), trialsim_available()))
})

test_that("a named engine that is no program is an error, not a reason to look further", {
  err <- with_engine(file.path(tempdir(), "no-such-trialsim-batch"),
                     expect_error(trialsim_engine(), class = "trialsim_engine_missing"))
  expect_match(conditionMessage(err), "named by the option trialsim.batch", fixed = TRUE)
  not_batch <- tempfile()
  writeLines(c("#!/bin/sh", "echo hello"), not_batch)
  Sys.chmod(not_batch, "755")
  err <- with_engine(not_batch, expect_error(trialsim_engine(), class = "trialsim_engine_missing"))
  expect_match(conditionMessage(err), "does not answer --version as trialsim-batch does", fixed = TRUE)
})

test_that("an engine of another version is refused", {
  err <- with_engine(fake_engine(version = "9.9"),
                     expect_error(trialsim_engine(), class = "trialsim_engine_version"))
  expect_identical(err$engine_version, "9.9")
  expect_match(conditionMessage(err), "is version 9.9, but this trialsim package is version",
               fixed = TRUE)
})
