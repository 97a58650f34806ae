#' Simulate a design
#'
#' Runs `trialsim-batch run` on the design and reads its results document.
#' The results are those of the batch tool and of the desktop program for the
#' same design, whatever the number of threads: each run starts from the
#' design's `seed`.
#'
#' @param design A design ([trialsim_design()]).
#' @param threads Threads that simulate the replicates; `NULL` (the default)
#'   lets the engine use one per processor core. The results do not depend on
#'   it.
#' @return An object of class `trialsim_run`, a list with
#'   \describe{
#'     \item{`statistics`}{a data frame, one row per statistic: `statistic`,
#'       `rho`, `tau`, `power`, `power_se`, `average_stopping_time`,
#'       `expected_subjects_at_stop`, `expected_events_at_stop`.}
#'     \item{`analyses`}{a data frame, one row per statistic and analysis, with
#'       the columns of the batch tool's CSV table (`as.data.frame()` gives
#'       it).}
#'     \item{`report`}{the report, the text that `trialsim-batch run` prints,
#'       as lines (class `trialsim_report`; printing it shows the text).}
#'     \item{`design`}{the design that ran, as the engine read it.}
#'     \item{`results`}{the whole results document (`docs/results-files.md`) as
#'       a list.}
#'     \item{`diagnostics`}{the engine's diagnostic lines (standard error),
#'       but for the note on the seed, which is a warning (see Seeds).}
#'   }
#'   `print()` shows the main table, `summary()` adds what happened at the
#'   analyses, and [plot.trialsim_run()] draws it.
#' @section Seeds: The generator starts from 161803392 minus the seed's
#'   magnitude in single precision, so that most seeds draw the same random
#'   numbers as their neighbours (666 as 664 to 680). For such a seed the
#'   engine names the seeds that share its stream and the nearest seeds with
#'   a stream of their own, which `simulate_design()` gives as a warning of
#'   class `trialsim_shared_seed`; the run is the same either way.
#' @section Refusals: A design that the engine refuses signals a condition of
#'   class `trialsim_bad_input` (a field that the dialogs refuse; its `section`,
#'   `key` and `reason` are the engine's) or `trialsim_not_simulated` (a design
#'   that the run does not simulate, such as a crossover that can never draw an
#'   event time beyond its point; its `report` says why). See
#'   [trialsim-conditions].
#' @export
#' @examplesIf trialsim_available()
#' d <- trialsim_design()
#' d$interim_analysis$num_simulations <- 20
#' run <- simulate_design(d, threads = 1)
#' run
#' summary(run)
#' head(as.data.frame(run))
#' run$report
simulate_design <- function(design, threads = NULL) {
  scratch <- engine_scratch(design, "trialsim-run-")
  design_path <- scratch$design_path
  json_path <- file.path(scratch$dir, "results.json")
  out <- run_engine(c("run", design_path, "--json", json_path, threads_args(threads)))
  if (out$status == 3) {
    stop_engine_failure(out, "the design", design_path,
                        report = structure(out$stdout, class = "trialsim_report"))
  }
  if (out$status != 0) stop_engine_failure(out, "the design", design_path)
  diagnostics <- warn_shared_seed(out$stderr, design_path)
  results <- read_json_document(json_path, "trialsim-results")
  structure(
    list(
      statistics = statistics_frame(results),
      analyses = analyses_frame(results),
      report = structure(out$stdout, class = "trialsim_report"),
      design = results_design(results),
      results = results,
      diagnostics = diagnostics
    ),
    class = "trialsim_run"
  )
}

#' @export
print.trialsim_report <- function(x, ...) {
  cat(x, sep = "\n")
  invisible(x)
}

run_headline <- function(results) {
  paste0(
    "trialsim run: ", results$num_simulations, " simulations of ", results$sample_size,
    " subjects, ", length(results$analysis_times), " analyses, ",
    if (identical(results$num_sides, 1L)) "one-sided" else "two-sided",
    ", seed ", results$seed
  )
}

table_note <- "(stopping time, events, subjects: averages over the replicates at the statistic's stop)"

# The main table as printed: the report's figures per statistic.
main_table <- function(statistics) {
  data.frame(
    statistic = statistics$statistic,
    rho = statistics$rho,
    tau = statistics$tau,
    power = statistics$power,
    SE = statistics$power_se,
    `stopping time` = statistics$average_stopping_time,
    events = statistics$expected_events_at_stop,
    subjects = statistics$expected_subjects_at_stop,
    check.names = FALSE
  )
}

#' @rdname simulate_design
#' @param x,object A run.
#' @param digits Significant digits of the printed numbers.
#' @param ... Not used.
#' @export
print.trialsim_run <- function(x, digits = 4, ...) {
  cat(run_headline(x$results), "\n\n", sep = "")
  print(main_table(x$statistics), digits = digits, row.names = FALSE)
  cat(table_note, "\n", sep = "")
  if (length(x$diagnostics) > 0) {
    cat("\nEngine diagnostics:\n")
    cat(paste0("  ", x$diagnostics), sep = "\n")
  }
  invisible(x)
}

#' @rdname simulate_design
#' @export
as.data.frame.trialsim_run <- function(x, ...) x$analyses

boundary_methods <- c("Slud and Wei", "use function", "Haybittle type", "your own boundaries")

#' @rdname simulate_design
#' @export
summary.trialsim_run <- function(object, ...) {
  a <- object$analyses
  counts <- rowsum(a[c("rejected_upper", "rejected_lower", "stopped_futility")], a$statistic)
  stops <- data.frame(statistic = as.integer(rownames(counts)), counts, row.names = NULL)
  structure(
    list(
      headline = run_headline(object$results),
      method = boundary_methods[object$results$method],
      analysis_times = vapply(object$results$analysis_times, real, numeric(1)),
      statistics = main_table(object$statistics),
      stops = stops,
      diagnostics = object$diagnostics
    ),
    class = "summary.trialsim_run"
  )
}

#' @export
print.summary.trialsim_run <- function(x, digits = 4, ...) {
  cat(x$headline, "\n", sep = "")
  cat("Boundaries: ", x$method, "; analyses at ",
      paste(format(x$analysis_times), collapse = ", "), " years\n\n", sep = "")
  print(x$statistics, digits = digits, row.names = FALSE)
  cat(table_note, "\n", sep = "")
  cat("\nStops over all analyses (replicates):\n")
  stops <- x$stops
  names(stops) <- c("statistic", "rejected upwards", "rejected downwards", "futility")
  print(stops, row.names = FALSE)
  if (length(x$diagnostics) > 0) {
    cat("\nEngine diagnostics:\n")
    cat(paste0("  ", x$diagnostics), sep = "\n")
  }
  invisible(x)
}

# The engine's note on a seed that shares its random stream with its
# neighbours ("<design file>: seed 666 draws the same random numbers as seeds
# 664 to 680 ..."), as a warning without the temporary file's name; the other
# lines are returned.
warn_shared_seed <- function(lines, design_path) {
  prefix <- paste0(design_path, ": seed ")
  is_note <- startsWith(lines, prefix) & grepl(" draws the same random numbers as seeds ", lines, fixed = TRUE)
  for (note in lines[is_note]) {
    warning(warningCondition(substring(note, nchar(design_path) + 3), class = "trialsim_shared_seed"))
  }
  lines[!is_note]
}
