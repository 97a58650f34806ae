# The conditions the package signals. Every one inherits from
# "trialsim_error", so that a caller can catch them all at once, and carries
# the one-line reason that trialsim-batch gave.

trialsim_condition <- function(class, message, reason = message, status = NA_integer_,
                               stderr = character(), ..., call = NULL) {
  structure(
    class = c(class, "trialsim_error", "error", "condition"),
    list(message = message, call = call, reason = reason, status = status,
         stderr = stderr, ...)
  )
}

stop_trialsim <- function(class, message, ...) {
  stop(trialsim_condition(class, message, ...))
}

#' Conditions signalled by trialsim
#'
#' Every error of the package is a condition of class `trialsim_error` (and
#' `error`), with a more specific class that says what went wrong. Catch them
#' with [tryCatch()] by class, and read the engine's reason from the
#' condition's fields.
#'
#' Classes:
#' \describe{
#'   \item{`trialsim_engine_missing`}{no `trialsim-batch` was found, or the one
#'     named cannot be run. The message says how to name it.}
#'   \item{`trialsim_engine_version`}{the engine's version (`trialsim-batch
#'     --version`) is not this package's.}
#'   \item{`trialsim_bad_input`}{exit status 2: the engine refused its input
#'     before simulating, such as a design field that the dialogs refuse
#'     (`section`, `key`, `reason`), an unknown key, or bad boundary options.}
#'   \item{`trialsim_not_simulated`}{exit status 3: the run does not simulate
#'     the design (for example a crossover that can never draw an
#'     event time beyond its point); `report` holds the report that says why.
#'     Also a boundary table that cannot be printed.}
#'   \item{`trialsim_target_not_reached`}{exit status 3 of [sample_size()]: no
#'     sample size in the range reaches the target power. It also has the
#'     class `trialsim_not_simulated`.}
#'   \item{`trialsim_write_failed`}{exit status 1: the engine could not write
#'     its output files.}
#'   \item{`trialsim_engine_failed`}{any other exit status (the engine
#'     crashed or was killed), or output that cannot be read.}
#' }
#'
#' One warning has a class of its own: `trialsim_shared_seed`, given by
#' [simulate_design()] when the design's seed draws the same random numbers as
#' its neighbouring seeds (the engine's one line on standard error, which
#' names them and the nearest seeds with a stream of their own).
#'
#' Fields of each condition: `message`; `reason`, the engine's one-line
#' reason (without the name of the temporary design file); `status`, the exit
#' status; `stderr`, every line the engine wrote to standard error; and, where
#' the engine named a design field, `section` and `key`.
#'
#' @name trialsim-conditions
#' @aliases trialsim_error
#' @examplesIf trialsim_available()
#' d <- trialsim_design()
#' d$interim_analysis$type1_error <- 1.5
#' tryCatch(simulate_design(d), trialsim_bad_input = function(e) {
#'   cat("refused:", e$reason, "\n")
#' })
NULL

# The class of an exit status other than 0.
status_class <- function(status) {
  switch(as.character(status),
    "1" = "trialsim_write_failed",
    "2" = "trialsim_bad_input",
    "3" = "trialsim_not_simulated",
    "trialsim_engine_failed"
  )
}

# A design field named at the start of a reason: "[section] key: reason".
field_of_reason <- function(reason) {
  m <- regmatches(reason, regexec("^\\[([A-Za-z0-9_]+)\\]( ([A-Za-z0-9_]+))?: (.*)$", reason))[[1]]
  if (length(m) == 0) return(list(section = NA_character_, key = NA_character_))
  list(section = m[2], key = if (nzchar(m[4])) m[4] else NA_character_)
}

# The reason of a failed engine call: the last line on standard error, with
# the name of the temporary design file taken off its start.
engine_reason <- function(stderr, design_path = NULL) {
  lines <- stderr[nzchar(trimws(stderr))]
  if (length(lines) == 0) return("trialsim-batch gave no reason")
  reason <- lines[length(lines)]
  if (!is.null(design_path)) {
    prefix <- paste0(design_path, ": ")
    if (startsWith(reason, prefix)) reason <- substring(reason, nchar(prefix) + 1)
  }
  reason
}

# Signals the condition of a failed engine call.
stop_engine_failure <- function(out, what, design_path = NULL, reason = NULL, ...) {
  if (is.null(reason)) reason <- engine_reason(out$stderr, design_path)
  field <- field_of_reason(reason)
  status <- out$status
  headline <- switch(status_class(status),
    trialsim_write_failed = "trialsim-batch could not write its output",
    trialsim_bad_input = paste("trialsim-batch refused", what),
    trialsim_not_simulated = paste("trialsim-batch did not simulate", what),
    paste0("trialsim-batch failed (exit status ", status, ")")
  )
  stop_trialsim(status_class(status), paste0(headline, ": ", reason),
                reason = reason, status = status, stderr = out$stderr,
                section = field$section, key = field$key, ...)
}
