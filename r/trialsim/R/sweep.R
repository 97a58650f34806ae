#' Sweep a design over values of its keys
#'
#' Runs `trialsim-batch sweep`: the design at every combination of the given
#' values (the first key changes slowest). Every point starts from the
#' design's seed, so the points share their random numbers and a power curve
#' is smooth; a point's results are those of [simulate_design()] on the design
#' with its values.
#'
#' @param design A design ([trialsim_design()]).
#' @param ... The keys to vary, each named by its design-file key
#'   (`accrual_rate`, or with its section `interim_analysis.accrual_rate`) and
#'   given the values of its points: a numeric vector (one number per point),
#'   a character vector (one text per point, typed into the field as it
#'   stands), or a list whose elements are vectors, one per point, for keys
#'   that hold a list (`alt_survival = list(c(0.9, 0.75, 0), c(0.9, 0.7, 0))`).
#' @param threads Threads per point; `NULL` lets the engine choose.
#' @return A data frame of class `trialsim_sweep`, one row per point and
#'   statistic: one column per varied key (numbers when every value is a
#'   number, otherwise the texts), then `statistic`, `rho`, `tau`, `power`,
#'   `power_se`, `average_stopping_time`, `expected_subjects_at_stop`,
#'   `expected_events_at_stop` and `sample_size`: the rows of the batch tool's
#'   sweep CSV table. The attribute `varied` names the varied keys. Plot it
#'   with [plot.trialsim_sweep()].
#' @section Refusals: A key or value that the engine refuses, or a point whose
#'   design is refused, signals `trialsim_bad_input` ([trialsim-conditions])
#'   with every refused point in its message; nothing is simulated then.
#' @export
#' @examplesIf trialsim_available()
#' d <- trialsim_design()
#' d$interim_analysis$num_simulations <- 20
#' s <- sweep_design(d, accrual_rate = seq(200, 400, 100), threads = 1)
#' s
#' plot(s)
sweep_design <- function(design, ..., threads = NULL) {
  varied <- list(...)
  if (length(varied) == 0 || is.null(names(varied)) || any(!nzchar(names(varied)))) {
    stop("give the keys to vary as named arguments, e.g. accrual_rate = seq(200, 400, 50)",
         call. = FALSE)
  }
  vary_args <- unlist(lapply(names(varied), function(key) {
    c("--vary", paste0(key, "=", paste(point_texts(varied[[key]], key), collapse = "|")))
  }))
  scratch <- engine_scratch(design, "trialsim-sweep-")
  design_path <- scratch$design_path
  json_path <- file.path(scratch$dir, "sweep.json")
  out <- run_engine(c("sweep", design_path, vary_args, "--json", json_path, threads_args(threads)))
  if (out$status != 0) {
    stop_engine_failure(out, "the sweep", design_path,
                        reason = sweep_reason(out$stderr, design_path))
  }
  sweep_frame(read_json_document(json_path, "trialsim-sweep"))
}

# The texts of a key's points; '|' separates them on the command line.
point_texts <- function(values, key) {
  texts <- if (is.list(values)) {
    vapply(values, value_text, character(1), key = key)
  } else if (is.character(values)) {
    values
  } else {
    vapply(as.list(values), value_text, character(1), key = key)
  }
  if (length(texts) == 0) stop(key, ": no values given", call. = FALSE)
  if (any(grepl("|", texts, fixed = TRUE))) stop(key, ": a value may not hold '|'", call. = FALSE)
  if (length(texts) == 1 && grepl(":", texts)) {
    stop(key, ": a single value may not hold ':' (it would be read as a range)", call. = FALSE)
  }
  texts
}

# A refused sweep lists its refused points after a first line; the reason is
# every line but the engine's name, the temporary file's name taken out.
sweep_reason <- function(stderr, design_path) {
  lines <- stderr[nzchar(trimws(stderr))]
  lines <- gsub(paste0(design_path, ": "), "", lines, fixed = TRUE)
  lines <- sub("^trialsim-batch sweep: ", "", lines)
  if (length(lines) == 0) return("trialsim-batch gave no reason")
  paste(lines, collapse = "\n")
}

sweep_value_column <- function(texts) {
  numbers <- suppressWarnings(as.numeric(texts))
  if (anyNA(numbers)) texts else numbers
}

sweep_frame <- function(sweep) {
  keys <- vapply(sweep$varied, as.character, character(1))
  rows <- lapply(sweep$points, function(point) {
    statistics <- statistics_frame(point$results)
    statistics$sample_size <- whole(point$results$sample_size)
    values <- as.data.frame(lapply(point$values[keys], as.character), check.names = FALSE,
                            stringsAsFactors = FALSE)
    names(values) <- keys
    cbind(values[rep(1, nrow(statistics)), , drop = FALSE], statistics)
  })
  frame <- do.call(rbind, rows)
  rownames(frame) <- NULL
  for (key in keys) frame[[key]] <- sweep_value_column(frame[[key]])
  structure(frame, class = c("trialsim_sweep", "data.frame"), varied = keys)
}
