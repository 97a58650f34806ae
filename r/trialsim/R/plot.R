# Base-graphics charts of a run and of a sweep: the charts that
# `trialsim-batch plot` draws, with the same colours, markers and line styles
# (statistics by colour and marker; upper, lower and futility by solid,
# dashed and dotted lines).

statistic_colours <- c("black", "blue", "red", "darkgreen", "darkorange")
statistic_markers <- c(19, 15, 17, 18, 8)

statistic_style <- function(i) {
  k <- (i - 1) %% length(statistic_colours) + 1
  list(col = statistic_colours[k], pch = statistic_markers[k])
}

statistic_names <- function(rho, tau) {
  names <- paste0("G(", format_number(rho), ", ", format_number(tau), ")")
  ifelse(rho == 0 & tau == 0, paste(names, "logrank"), names)
}

format_number <- function(x) trimws(formatC(x, digits = 7, format = "fg"))

#' Charts of a run
#'
#' Draws one chart of a run with base graphics:
#' \describe{
#'   \item{`"boundaries"`}{the mean boundary at each analysis time, per
#'     statistic; the lower boundary of a two-sided design dashed below, a
#'     futility boundary as a grey dotted line. 5 is the boundary at which no
#'     stop is possible.}
#'   \item{`"stopping"`}{the cumulative probabilities of rejecting upwards
#'     (solid) and downwards (dashed), and of a futility stop (dotted), by
#'     analysis time. At the last analysis upper and lower together are the
#'     power.}
#'   \item{`"times"`}{the share of the replicates that stop at each analysis,
#'     one bar per statistic; each statistic's bars add up to 1.}
#' }
#'
#' @param x A run ([simulate_design()]).
#' @param which The chart: `"boundaries"`, `"stopping"` or `"times"`.
#' @param ... Passed to the function that draws the chart's frame
#'   ([graphics::plot()] or [graphics::barplot()]), such as `main`.
#' @return `x`, invisibly.
#' @export
#' @examplesIf trialsim_available()
#' d <- trialsim_design()
#' d$interim_analysis$num_simulations <- 20
#' run <- simulate_design(d, threads = 1)
#' plot(run)
#' plot(run, which = "stopping")
#' plot(run, which = "times")
plot.trialsim_run <- function(x, which = c("boundaries", "stopping", "times"), ...) {
  which <- match.arg(which)
  a <- x$analyses
  statistics <- x$statistics
  labels <- statistic_names(statistics$rho, statistics$tau)
  switch(which,
    boundaries = plot_boundaries(a, x$results, labels, ...),
    stopping = plot_stopping(a, x$results, labels, ...),
    times = plot_times(a, x$results, labels, ...)
  )
  invisible(x)
}

plot_boundaries <- function(a, results, labels, ...) {
  two_sided <- identical(as.integer(results$num_sides), 2L)
  futility <- vapply(results$futility_boundary, real, numeric(1))
  range_z <- range(c(a$mean_boundary, if (two_sided) -a$mean_boundary, futility, 0), na.rm = TRUE)
  graphics::plot(range(a$time), range_z, type = "n", xlab = "Analysis time (years)", ylab = "Z",
                 main = "Mean boundaries", ...)
  graphics::abline(h = 0, col = "grey")
  for (i in unique(a$statistic)) {
    s <- a[a$statistic == i, ]
    style <- statistic_style(i)
    graphics::lines(s$time, s$mean_boundary, type = "b", col = style$col, pch = style$pch)
    if (two_sided) {
      graphics::lines(s$time, -s$mean_boundary, type = "b", col = style$col, pch = style$pch, lty = 2)
    }
  }
  if (length(futility) > 0) {
    times <- unique(a$time)
    graphics::lines(times, futility, type = "b", col = "grey40", pch = 5, lty = 3)
  }
  # Two-sided boundaries leave the middle free, one-sided ones the bottom.
  legend_statistics(labels, extra = if (length(futility) > 0) "futility",
                    where = if (two_sided) "left" else "bottomleft")
}

cumulative_by_statistic <- function(a, column, n) {
  stats_split <- split(a[[column]], a$statistic)
  unlist(lapply(stats_split, function(counts) cumsum(counts) / n), use.names = FALSE)
}

plot_stopping <- function(a, results, labels, ...) {
  n <- results$num_simulations
  upper <- cumulative_by_statistic(a, "rejected_upper", n)
  lower <- cumulative_by_statistic(a, "rejected_lower", n)
  futility <- cumulative_by_statistic(a, "stopped_futility", n)
  show_futility <- !is.null(results$futility_boundary)
  graphics::plot(range(a$time), c(0, max(c(upper, lower, if (show_futility) futility), 0.01)),
                 type = "n", xlab = "Analysis time (years)", ylab = "Cumulative probability",
                 main = "Stopping probabilities", ...)
  for (i in unique(a$statistic)) {
    rows <- a$statistic == i
    style <- statistic_style(i)
    graphics::lines(a$time[rows], upper[rows], type = "b", col = style$col, pch = style$pch)
    graphics::lines(a$time[rows], lower[rows], type = "b", col = style$col, pch = style$pch, lty = 2)
    if (show_futility) {
      graphics::lines(a$time[rows], futility[rows], type = "b", col = style$col, pch = style$pch, lty = 3)
    }
  }
  legend_statistics(labels, lines = c("upper", "lower", if (show_futility) "futility"))
}

# The share of the replicates that stop at each analysis: the stops there,
# and at the last analysis every replicate still running.
stopping_shares <- function(a, n) {
  shares <- lapply(split(a, a$statistic), function(s) {
    stops <- s$rejected_upper + s$rejected_lower + s$stopped_futility
    stops[nrow(s)] <- s$running[nrow(s)]
    stops / n
  })
  do.call(rbind, shares)
}

plot_times <- function(a, results, labels, ...) {
  shares <- stopping_shares(a, results$num_simulations)
  times <- a$time[a$statistic == a$statistic[1]]
  colours <- vapply(seq_len(nrow(shares)), function(i) statistic_style(i)$col, character(1))
  graphics::barplot(shares, beside = TRUE, names.arg = format_number(times), col = colours,
                    density = c(NA, rep(20, max(0, nrow(shares) - 1))),
                    xlab = "Analysis time (years)", ylab = "Share of replicates stopping",
                    ylim = c(0, 1), main = "Stopping times", legend.text = labels,
                    args.legend = list(x = "topleft", bty = "n", cex = 0.8), ...)
}

legend_statistics <- function(labels, lines = NULL, extra = NULL, where = "topleft") {
  k <- seq_along(labels)
  styles <- lapply(k, statistic_style)
  graphics::legend(
    where, bty = "n", cex = 0.8,
    legend = c(labels, lines, extra),
    col = c(vapply(styles, `[[`, character(1), "col"), rep("black", length(lines)),
            rep("grey40", length(extra))),
    pch = c(vapply(styles, `[[`, numeric(1), "pch"), rep(NA, length(lines)), rep(5, length(extra))),
    lty = c(rep(1, length(labels)), seq_along(lines), rep(3, length(extra)))
  )
}

#' Power curve of a sweep
#'
#' Power against the values of the first varied key, one line per statistic,
#' with bars of two standard errors either way (cut at 0 and 1). Values that
#' are not all numbers are placed in the sweep's order.
#'
#' @param x A sweep ([sweep_design()]).
#' @param ... Passed to [graphics::plot()], such as `main`.
#' @return `x`, invisibly.
#' @export
#' @examplesIf trialsim_available()
#' d <- trialsim_design()
#' d$interim_analysis$num_simulations <- 20
#' plot(sweep_design(d, accrual_rate = c(200, 300, 400), threads = 1))
plot.trialsim_sweep <- function(x, ...) {
  key <- attr(x, "varied")[1]
  values <- x[[key]]
  numeric_axis <- is.numeric(values)
  positions <- if (numeric_axis) values else match(values, unique(values))
  low <- pmax(x$power - 2 * x$power_se, 0)
  high <- pmin(x$power + 2 * x$power_se, 1)
  graphics::plot(range(positions), c(0, 1), type = "n", xlab = key, ylab = "Power",
                 main = "Power curve", xaxt = if (numeric_axis) "s" else "n", ...)
  if (!numeric_axis) graphics::axis(1, at = seq_along(unique(values)), labels = unique(values))
  first <- !duplicated(x$statistic)
  for (i in unique(x$statistic)) {
    rows <- x$statistic == i
    style <- statistic_style(i)
    graphics::lines(positions[rows], x$power[rows], type = "b", col = style$col, pch = style$pch)
    drawn <- rows & high > low
    if (any(drawn)) {
      graphics::arrows(positions[drawn], low[drawn], positions[drawn], high[drawn],
                       angle = 90, code = 3, length = 0.03, col = style$col)
    }
  }
  legend_statistics(statistic_names(x$rho[first], x$tau[first]), where = "bottomright")
  invisible(x)
}
