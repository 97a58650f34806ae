# Finding trialsim-batch and calling it. The engine is one program; the
# package writes its input files, runs it and reads what it wrote.

engine_cache <- new.env(parent = emptyenv())

engine_help <- paste(
  "Name it with options(trialsim.batch = \"/path/to/trialsim-batch\") or the",
  "environment variable TRIALSIM_BATCH, put it on the PATH, or start R inside",
  "the trialsim repository after building it",
  "(cmake --build build --target trialsim-batch)."
)

# The build folder of a trialsim repository that holds the working
# directory, if it has a built trialsim-batch.
repository_engine <- function(start = getwd()) {
  dir <- normalizePath(start, mustWork = FALSE)
  repeat {
    candidate <- file.path(dir, "build", "src", "batch", "trialsim-batch")
    if (file.exists(file.path(dir, "src", "batch", "main.cpp")) && file_test("-x", candidate)) {
      return(candidate)
    }
    parent <- dirname(dir)
    if (parent == dir) return(NULL)
    dir <- parent
  }
}

# Where the engine is named, in order: the option, the environment variable,
# the PATH, the repository's build folder. A name that is given but wrong is
# an error rather than a reason to look further.
engine_candidate <- function() {
  named <- getOption("trialsim.batch")
  if (!is.null(named)) return(list(path = named, from = "option trialsim.batch"))
  named <- Sys.getenv("TRIALSIM_BATCH")
  if (nzchar(named)) return(list(path = named, from = "environment variable TRIALSIM_BATCH"))
  named <- Sys.which("trialsim-batch")
  if (nzchar(named)) return(list(path = unname(named), from = "PATH"))
  named <- repository_engine()
  if (!is.null(named)) return(list(path = named, from = "repository build folder"))
  NULL
}

#' The trialsim-batch program the package runs
#'
#' `trialsim_engine()` finds `trialsim-batch` and checks that its version is
#' this package's; every other function of the package calls it. It looks, in
#' this order, at the option `trialsim.batch`, the environment variable
#' `TRIALSIM_BATCH`, the `PATH`, and the folder `build/src/batch` of a
#' trialsim repository that holds the working directory. A name given by the
#' option or the variable must be a program that runs: it is not passed over
#' for the next place.
#'
#' @return `trialsim_engine()`: the engine's path, with the attributes
#'   `version` and `found_by`. `trialsim_available()`: `TRUE` when an engine
#'   of the right version is found, otherwise `FALSE` (never an error).
#' @seealso [trialsim-conditions] for the errors `trialsim_engine_missing` and
#'   `trialsim_engine_version`.
#' @export
#' @examplesIf trialsim_available()
#' trialsim_engine()
trialsim_engine <- function() {
  candidate <- engine_candidate()
  if (is.null(candidate)) {
    stop_trialsim("trialsim_engine_missing",
                  paste("trialsim-batch was not found.", engine_help))
  }
  path <- path.expand(candidate$path)
  if (!file_test("-f", path) || !file_test("-x", path)) {
    stop_trialsim("trialsim_engine_missing",
                  paste0("trialsim-batch named by the ", candidate$from, " (", path,
                         ") is not an executable file. ", engine_help))
  }
  path <- normalizePath(path)
  if (!identical(engine_cache$path, path)) {
    version <- engine_version(path, candidate$from)
    engine_cache$path <- path
    engine_cache$version <- version
  }
  structure(path, version = engine_cache$version, found_by = candidate$from)
}

# The version that `trialsim-batch --version` prints, checked against the
# package's: a results file carries it, and the package reads the files of
# this version.
engine_version <- function(path, from) {
  printed <- tryCatch(
    suppressWarnings(system2(path, "--version", stdout = TRUE, stderr = FALSE)),
    error = function(e) character()
  )
  version <- sub("^trialsim-batch ", "", printed[1])
  if (length(printed) == 0 || is.na(version) || !grepl("^trialsim-batch ", printed[1])) {
    stop_trialsim("trialsim_engine_missing",
                  paste0(path, " (", from, ") does not answer --version as trialsim-batch does. ",
                         engine_help))
  }
  expected <- as.character(utils::packageVersion("trialsim"))
  if (!identical(version, expected)) {
    stop_trialsim("trialsim_engine_version",
                  paste0("trialsim-batch at ", path, " is version ", version,
                         ", but this trialsim package is version ", expected,
                         ". Build the engine of the same version, or name it. ", engine_help),
                  engine_version = version, package_version = expected)
  }
  version
}

#' @rdname trialsim_engine
#' @export
trialsim_available <- function() {
  tryCatch({
    trialsim_engine()
    TRUE
  }, trialsim_error = function(e) FALSE)
}

# A scratch folder for one call of the engine, holding `design` written as
# design.toml; removed when the calling function returns (the on.exit is the
# caller's).
engine_scratch <- function(design, prefix, envir = parent.frame()) {
  dir <- tempfile(prefix)
  dir.create(dir)
  do.call(on.exit, list(call("unlink", dir, recursive = TRUE), add = TRUE), envir = envir)
  design_path <- file.path(dir, "design.toml")
  write_design(design, design_path)
  list(dir = dir, design_path = design_path)
}

# Runs the engine with the given arguments. Standard output and error go to
# files, so that the bytes (the report) arrive as written and a long
# standard error cannot block the child.
run_engine <- function(args) {
  engine <- trialsim_engine()
  out_file <- tempfile("trialsim-out-")
  err_file <- tempfile("trialsim-err-")
  on.exit(unlink(c(out_file, err_file)), add = TRUE)
  status <- suppressWarnings(system2(engine, shQuote(args), stdout = out_file, stderr = err_file))
  list(
    status = as.integer(status),
    stdout = read_lines(out_file),
    stderr = read_lines(err_file)
  )
}

read_lines <- function(path) {
  if (!file.exists(path)) return(character())
  readLines(path, warn = FALSE, encoding = "UTF-8")
}

# The --threads option: NULL leaves the engine's default (one per core).
threads_args <- function(threads) {
  if (is.null(threads)) return(character())
  if (length(threads) != 1 || is.na(threads) || threads < 1 || threads != round(threads)) {
    stop("threads must be NULL or one whole number of at least 1", call. = FALSE)
  }
  c("--threads", format(threads, scientific = FALSE))
}
