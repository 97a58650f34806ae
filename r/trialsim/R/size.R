#' Sample size for a target power
#'
#' Runs `trialsim-batch size`: where the simulated power of one statistic
#' reaches the target, varying one key of the design with the rest held. The
#' engine simulates points of the key around the target, each from a seed of
#' its own, fits a probit model of the power on the square root of the sample
#' size (or of the final analysis time) and reads the answer from the fit,
#' with a 95% interval (docs/sweeps.md of the engine). Each point runs the
#' design's `num_simulations`, which must be at least 50: fewer are refused
#' as bad input, since the interval would claim a precision the points cannot
#' give.
#'
#' @param design A design ([trialsim_design()]).
#' @param target_power The power to reach, above 0 and below 1.
#' @param statistic The statistic whose power counts, numbered from 1.
#' @param over The key varied: `"accrual_rate"`, `"accrual_period"` (the
#'   other accrual key held), `"analysis_times"` (the final analysis time,
#'   the earlier ones held) or, for a design whose analyses are at numbers of
#'   events, `"analysis_events"` (the count of the last analysis, the earlier
#'   ones held).
#' @param min,max The smallest and largest values of the varied key to try, in
#'   its own unit; `NULL` for the engine's bounds (at most 100000 subjects).
#' @param width The width of the interval that the engine says how many
#'   simulations per point would reach; `NULL` for its default (2% of the
#'   answer).
#' @param threads Threads per simulated point; `NULL` lets the engine choose.
#' @param keep_fractions With `over = "analysis_events"`: `TRUE` moves the
#'   earlier counts with the last, each at its fraction of the last count in
#'   the design (an interim planned at 60% of the events stays at 60%, rounded
#'   to whole events); `FALSE` (the default) holds them at their counts.
#' @return A list of class `trialsim_sample_size`: `status` (`"found"` or
#'   `"smallest_reaches"`), `over`, `quantity` (`"sample_size"`,
#'   `"final_analysis_time"` or `"final_analysis_events"`), `sample_size` (the
#'   answer in subjects; `NA` over `analysis_times` and `analysis_events`), `answer` (the answer in the unit of `quantity`),
#'   `value` (the key's text at the answer), `interval` (a named vector
#'   `lower`, `upper` in that unit), `power` and `power_se` (the fitted power
#'   at the answer), `expected_events_at_stop`, `narrowing` (`width` and the
#'   `num_simulations` per point that would reach it), `target_power`,
#'   `statistic`, `points` (a data frame of the simulated points: `value`,
#'   `seed`, `simulations`, `rejections`, `power`, `expected_events_at_stop`,
#'   `fitted`), `document` (the engine's whole JSON document) and `output`
#'   (the engine's lines).
#' @section Refusals: A target that no value up to the largest (100000
#'   subjects, or `max`) reaches, or a power that does not rise with the key,
#'   signals `trialsim_target_not_reached` (also of class
#'   `trialsim_not_simulated`) with the engine's sentence as its reason; a
#'   refused design or option signals `trialsim_bad_input`
#'   ([trialsim-conditions]).
#' @export
#' @examplesIf trialsim_available()
#' d <- trialsim_design()
#' d$interim_analysis$num_simulations <- 50
#' sample_size(d, target_power = 0.5, threads = 1)
sample_size <- function(design, target_power = 0.8, statistic = 1,
                        over = c("accrual_rate", "accrual_period", "analysis_times", "analysis_events"),
                        min = NULL, max = NULL, width = NULL, threads = NULL,
                        keep_fractions = FALSE) {
  over <- match.arg(over)
  if (!is.logical(keep_fractions) || length(keep_fractions) != 1 || is.na(keep_fractions)) {
    stop_trialsim("trialsim_bad_input", "keep_fractions must be TRUE or FALSE")
  }
  scratch <- engine_scratch(design, "trialsim-size-")
  design_path <- scratch$design_path
  json_path <- file.path(scratch$dir, "size.json")
  args <- c("size", design_path, "--target-power", number_arg(target_power, "target_power"),
            "--statistic", number_arg(statistic, "statistic"), "--over", over,
            if (!is.null(min)) c("--min", number_arg(min, "min")),
            if (!is.null(max)) c("--max", number_arg(max, "max")),
            if (!is.null(width)) c("--width", number_arg(width, "width")),
            if (keep_fractions) "--keep-fractions",
            "--json", json_path, threads_args(threads))
  out <- run_engine(args)
  if (out$status == 3 && file.exists(json_path)) {
    document <- read_json_document(json_path, "trialsim-size")
    reason <- out$stdout[nzchar(trimws(out$stdout))][1]
    stop_trialsim(c("trialsim_target_not_reached", "trialsim_not_simulated"),
                  paste0("trialsim-batch found no sample size: ", reason),
                  reason = reason, status = out$status, stderr = out$stderr,
                  search_status = document$status)
  }
  if (out$status != 0) stop_engine_failure(out, "the sample-size search", design_path)
  size_result(read_json_document(json_path, "trialsim-size"), out$stdout)
}

number_arg <- function(value, name) {
  if (!is.numeric(value) || length(value) != 1 || is.na(value)) {
    stop(name, " must be one number", call. = FALSE)
  }
  trimws(formatC(value, digits = 15, format = "fg"))
}

# The trialsim-size document as the list that sample_size() returns.
size_result <- function(document, lines) {
  points <- do.call(rbind, lapply(document$points, function(p) {
    data.frame(value = real(p$value), seed = whole(p$seed), simulations = whole(p$simulations),
               rejections = whole(p$rejections), power = real(p$power),
               expected_events_at_stop = real(p$expected_events_at_stop),
               fitted = isTRUE(p$fitted))
  }))
  bound <- function(b) if (is.null(b)) NA_real_ else real(b$value)
  structure(
    list(status = document$status, over = document$over, quantity = document$quantity,
         sample_size = whole(document$answer$sample_size),
         answer = real(document$answer$value),
         value = if (is.null(document$answer$text)) NA_character_ else document$answer$text,
         interval = c(lower = bound(document$interval$lower), upper = bound(document$interval$upper)),
         power = real(document$power), power_se = real(document$power_se),
         expected_events_at_stop = real(document$expected_events_at_stop),
         narrowing = c(width = real(document$narrowing$width),
                       num_simulations = real(document$narrowing$num_simulations)),
         target_power = real(document$target_power), statistic = whole(document$statistic),
         points = points, document = document, output = lines),
    class = "trialsim_sample_size"
  )
}

#' @export
print.trialsim_sample_size <- function(x, ...) {
  cat(x$output, sep = "\n")
  invisible(x)
}
