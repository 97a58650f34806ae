# Reading the results documents that trialsim-batch writes (the layouts of
# docs/results-files.md and docs/sweeps.md). Fields are taken by name, so
# fields that a newer engine adds are passed over.

results_layout_version <- 1L

read_json_document <- function(path, format) {
  document <- tryCatch(
    jsonlite::fromJSON(path, simplifyVector = FALSE),
    error = function(e) {
      stop_trialsim("trialsim_engine_failed",
                    paste0("cannot read the engine's ", format, " document: ", conditionMessage(e)))
    }
  )
  if (!identical(document$format, format)) {
    stop_trialsim("trialsim_engine_failed",
                  paste0("the engine wrote a document of format '", document$format,
                         "', not '", format, "'"))
  }
  if (!is.numeric(document$version) || document$version > results_layout_version) {
    stop_trialsim("trialsim_engine_failed",
                  paste0("the engine's ", format, " document is of version ", document$version,
                         ", newer than this package reads (", results_layout_version, ")"))
  }
  document
}

# A JSON number, or NA for null (a mean over no replicate).
real <- function(value) if (is.null(value)) NA_real_ else as.numeric(value)
whole <- function(value) if (is.null(value)) NA_integer_ else as.integer(value)

statistic_columns <- c("power", "power_se", "average_stopping_time",
                       "expected_subjects_at_stop", "expected_events_at_stop")

analysis_columns <- c(
  time = "real", running = "whole", rejected_upper = "whole", rejected_lower = "whole",
  stopped_futility = "whole", cumulative_power = "real", mean_boundary = "real",
  mean_information = "real", mean_events = "real", mean_subjects = "real",
  null_variance = "real", information_ratio = "real"
)

# One row per statistic: the report's figures.
statistics_frame <- function(results) {
  rows <- lapply(seq_along(results$statistics), function(i) {
    s <- results$statistics[[i]]
    row <- data.frame(statistic = i, rho = real(s$rho), tau = real(s$tau))
    for (column in statistic_columns) row[[column]] <- real(s[[column]])
    row
  })
  do.call(rbind, rows)
}

# One row per statistic and analysis, the columns of the CSV table.
analyses_frame <- function(results) {
  rows <- lapply(seq_along(results$statistics), function(i) {
    s <- results$statistics[[i]]
    analyses <- s$analyses
    frame <- data.frame(statistic = rep(i, length(analyses)),
                        rho = rep(real(s$rho), length(analyses)),
                        tau = rep(real(s$tau), length(analyses)),
                        analysis = seq_along(analyses))
    for (column in names(analysis_columns)) {
      read <- if (analysis_columns[[column]] == "real") real else whole
      frame[[column]] <- vapply(analyses, function(a) read(a[[column]]),
                                if (analysis_columns[[column]] == "real") numeric(1) else integer(1))
    }
    frame
  })
  frame <- do.call(rbind, rows)
  rownames(frame) <- NULL
  frame
}

# A design of a results document's `design` object.
results_design <- function(results) {
  as_design(lapply(results$design, function(section) {
    lapply(section, function(value) if (is.numeric(value)) as.integer(value) else value)
  }))
}
