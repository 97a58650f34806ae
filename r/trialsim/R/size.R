#' Sample size for a target power
#'
#' Runs `trialsim-batch size`: the smallest sample size whose simulated power
#' for one statistic reaches the target, varying the accrual rate (or period)
#' with the other held fixed. Each size is simulated from the design's seed.
#'
#' @param design A design ([trialsim_design()]).
#' @param target_power The power to reach, above 0 and at most 1.
#' @param statistic The statistic whose power counts, numbered from 1.
#' @param over The key varied: `"accrual_rate"` or `"accrual_period"`.
#' @param min,max The smallest and largest values of the varied key to try;
#'   `NULL` for no bound (the sample size is at most 7000 in any case).
#' @param threads Threads per simulated size; `NULL` lets the engine choose.
#' @return A list of class `trialsim_sample_size`: `sample_size`, `over` (the
#'   varied key), `value` (its text for that size, the shortest that gives
#'   it), `power`, `power_se`, `target_power`, `statistic`, `neighbours` (a
#'   data frame of the sizes one below and one above with their powers), and
#'   `output`, the engine's lines (with its warning when the target lies
#'   within two standard errors of these powers).
#' @section Refusals: A target that no sample size up to 7000 (or `max`)
#'   reaches signals `trialsim_target_not_reached` (also of class
#'   `trialsim_not_simulated`) with the engine's sentence as its reason; a
#'   refused design or option signals `trialsim_bad_input`
#'   ([trialsim-conditions]).
#' @export
#' @examplesIf trialsim_available()
#' d <- trialsim_design()
#' d$interim_analysis$num_simulations <- 20
#' sample_size(d, target_power = 0.5, threads = 1)
sample_size <- function(design, target_power = 0.8, statistic = 1,
                        over = c("accrual_rate", "accrual_period"),
                        min = NULL, max = NULL, threads = NULL) {
  over <- match.arg(over)
  dir <- tempfile("trialsim-size-")
  dir.create(dir)
  on.exit(unlink(dir, recursive = TRUE), add = TRUE)
  design_path <- file.path(dir, "design.toml")
  write_design(design, design_path)
  args <- c("size", design_path, "--target-power", number_arg(target_power, "target_power"),
            "--statistic", number_arg(statistic, "statistic"), "--over", over,
            if (!is.null(min)) c("--min", number_arg(min, "min")),
            if (!is.null(max)) c("--max", number_arg(max, "max")),
            threads_args(threads))
  out <- run_engine(args)
  if (out$status == 3 && any(startsWith(out$stdout, "No sample size"))) {
    reason <- out$stdout[startsWith(out$stdout, "No sample size")][1]
    stop_trialsim(c("trialsim_target_not_reached", "trialsim_not_simulated"),
                  paste0("trialsim-batch found no sample size: ", reason),
                  reason = reason, status = out$status, stderr = out$stderr)
  }
  if (out$status != 0) stop_engine_failure(out, "the sample-size search", design_path)
  parse_size_output(out$stdout, target_power, statistic, over)
}

number_arg <- function(value, name) {
  if (!is.numeric(value) || length(value) != 1 || is.na(value)) {
    stop(name, " must be one number", call. = FALSE)
  }
  trimws(formatC(value, digits = 15, format = "fg"))
}

# "Sample size 902 subjects (accrual_rate 300.7, accrual_period 3): power of
# statistic 1 = 0.8 ± 0.04, ..." and the lines of the neighbouring sizes.
# Only the leading fields of each line are read, so that the engine may say
# more after them.
size_pattern <- "([0-9]+) subjects \\(([a-z_]+) ([^,]+), ([a-z_]+) ([^)]+)\\): power( of statistic [0-9]+ =)? ([-+0-9.eE]+) \\S+ ([-+0-9.eE]+)"

size_line <- function(line) {
  m <- regmatches(line, regexec(size_pattern, line))[[1]]
  if (length(m) == 0) return(NULL)
  list(sample_size = as.integer(m[2]), key = m[3], value = m[4], fixed_key = m[5],
       fixed_value = m[6], power = as.numeric(m[8]), power_se = as.numeric(m[9]))
}

parse_size_output <- function(lines, target_power, statistic, over) {
  chosen_line <- lines[startsWith(lines, "Sample size ")]
  chosen <- if (length(chosen_line) > 0) size_line(chosen_line[1]) else NULL
  if (is.null(chosen)) {
    stop_trialsim("trialsim_engine_failed",
                  paste0("cannot read the sample size in the engine's output: ",
                         paste(lines, collapse = " / ")))
  }
  neighbour_lines <- lines[grepl("^\\s+next (smaller|larger):", lines)]
  neighbours <- do.call(rbind, lapply(neighbour_lines, function(line) {
    n <- size_line(line)
    if (is.null(n)) return(NULL)
    data.frame(which = sub("^\\s+next (smaller|larger):.*$", "\\1", line),
               sample_size = n$sample_size, value = n$value,
               power = n$power, power_se = n$power_se)
  }))
  structure(
    list(sample_size = chosen$sample_size, over = over, value = chosen$value,
         fixed = structure(chosen$fixed_value, names = chosen$fixed_key),
         power = chosen$power, power_se = chosen$power_se,
         target_power = target_power, statistic = statistic,
         neighbours = neighbours, output = lines),
    class = "trialsim_sample_size"
  )
}


#' @export
print.trialsim_sample_size <- function(x, ...) {
  cat(x$output, sep = "\n")
  invisible(x)
}
