#' Group sequential boundaries for given information
#'
#' Wraps `trialsim-batch bounds`: the boundaries that the boundary update of a
#' simulated trial would use for one statistic whose observed information at
#' the analyses is `info`. Give exactly one method: `use_function`, `errors`
#' (Slud and Wei) or `haybittle`.
#'
#' @param alpha The type I error, strictly between 0 and 1 (0.000001 or less is
#'   taken as 0.05, as a design takes it).
#' @param info The information (variance of the score statistic) at each
#'   analysis: 1 to 12 values, not negative and not decreasing, the last
#'   positive.
#' @param use_function A Lan-DeMets use function: `"obf"` (O'Brien-Fleming),
#'   `"pocock"`, `"linear"` or `"siegmund"` (which needs `b`).
#' @param sides 1 for a one-sided test, 2 for a two-sided one.
#' @param b The constant boundary of the Siegmund use function.
#' @param errors The type I error to spend at each analysis (Slud and Wei),
#'   adding up to `alpha`.
#' @param haybittle The constant boundary of every analysis but the last
#'   (Haybittle type).
#' @param vmin The smallest information at which the statistic may stop;
#'   `NULL` for the default (half the first `info` value).
#' @return A data frame, one row per analysis: `analysis`, `information`,
#'   `fraction`, `cumulative_error` (`NA` where the method sets none) and
#'   `boundary` (the statistic stops when |Z|, or Z for a one-sided test,
#'   reaches it; 5 means that no stop is possible there), with the digits that
#'   the engine prints. The attribute `notes` holds the engine's lines on
#'   standard error (a normalised alpha, a raised b).
#' @section Refusals: Bad input signals `trialsim_bad_input`, a table that
#'   cannot be printed `trialsim_not_simulated` ([trialsim-conditions]).
#' @export
#' @examplesIf trialsim_available()
#' group_boundaries(0.05, info = 1:5, use_function = "obf")
#' group_boundaries(0.025, info = c(10, 20, 30), use_function = "pocock", sides = 1)
#' group_boundaries(0.05, info = 1:3, errors = c(0.01, 0.015, 0.025))
group_boundaries <- function(alpha, info, use_function = NULL, sides = 2, b = NULL,
                             errors = NULL, haybittle = NULL, vmin = NULL) {
  list_arg <- function(values, name) {
    if (!is.numeric(values) || length(values) == 0 || anyNA(values)) {
      stop(name, " must be numbers", call. = FALSE)
    }
    paste(trimws(formatC(values, digits = 15, format = "fg")), collapse = ",")
  }
  args <- c("bounds", "--alpha", number_arg(alpha, "alpha"), "--sides", number_arg(sides, "sides"),
            "--info", list_arg(info, "info"),
            if (!is.null(use_function)) c("--use-function", use_function),
            if (!is.null(b)) c("--b", number_arg(b, "b")),
            if (!is.null(errors)) c("--errors", list_arg(errors, "errors")),
            if (!is.null(haybittle)) c("--haybittle", number_arg(haybittle, "haybittle")),
            if (!is.null(vmin)) c("--vmin", number_arg(vmin, "vmin")))
  out <- run_engine(args)
  if (out$status != 0) {
    reason <- sub("^trialsim-batch bounds: ", "", engine_reason(out$stderr))
    stop_engine_failure(out, "the boundary request", reason = reason)
  }
  boundary_table(out$stdout, out$stderr)
}

# The table's rows: k, information, fraction, cumulative error ("-" for none)
# and boundary, separated by blanks, under one header line.
boundary_table <- function(lines, notes) {
  rows <- strsplit(trimws(lines[-1][nzchar(trimws(lines[-1]))]), "\\s+")
  if (length(rows) == 0 || any(lengths(rows) != 5)) {
    stop_trialsim("trialsim_engine_failed",
                  paste0("cannot read the engine's boundary table: ", paste(lines, collapse = " / ")))
  }
  column <- function(i) vapply(rows, `[`, character(1), i)
  error <- column(4)
  table <- data.frame(
    analysis = as.integer(column(1)),
    information = as.numeric(column(2)),
    fraction = as.numeric(column(3)),
    cumulative_error = suppressWarnings(as.numeric(ifelse(error == "-", NA, error))),
    boundary = as.numeric(column(5))
  )
  attr(table, "notes") <- notes
  table
}
