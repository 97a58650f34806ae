# Designs as R lists: one element per section of a design file, each a named
# list of its keys. The values are the texts typed into the dialogs' fields
# (the choices `method`, `use_function`, `futility` and `alt_method` are whole
# numbers), exactly as the design file holds them; the engine checks them.

choice_keys <- c("method", "use_function", "futility", "alt_method")

#' Trial designs by section and key
#'
#' A design is a list of class `trialsim_design` with one element per section
#' of a design file (`interim_analysis`, `test_statistics`, `stop_boundaries`,
#' `survival_functions`, `censoring_functions`, `noncompliance_rates`, and
#' `design_options` when the design uses an option), each a
#' named list of that section's keys, the keys of the design files that
#' `trialsim-batch` reads and writes. Change a key as any list element:
#' `d$interim_analysis$accrual_rate <- 250`, or add an option:
#' `d$design_options <- list(allocation_ratio = "2:1")`.
#'
#' A key holds the text typed into its field of the dialog (`"1, 1.5, 2"`),
#' or a number or numeric vector, which is written as its text with the
#' values separated by `", "` (`c(1, 1.5, 2)`), each number as the shortest
#' text that the engine reads back as the same value (it reads numbers in
#' single precision: `c(4, 4, 4, 150) / 12` is written
#' `"0.33333333, 0.33333333, 0.33333333, 12.5"`); the choices `method`,
#' `use_function`, `futility` and `alt_method` hold one whole number. Nothing
#' is checked in R: the engine checks the design when it runs, as the desktop
#' program's dialogs do, and refuses a field with a condition of class
#' `trialsim_bad_input` that names the section and key (see
#' [trialsim-conditions]). A key that is left out (set to `NULL`) is one that
#' the design does not need for its choices.
#'
#' `trialsim_design()` gives the default design (`trialsim-batch default`).
#' `read_design()` reads a design file; `write_design()` writes one, which
#' `trialsim-batch run` and the desktop program's **Open Design...** read.
#' `as_design()` makes a design of a list of the same shape.
#'
#' @param path The design file (TOML) to read or write.
#' @param design,x A design.
#' @param ... Not used.
#' @return `trialsim_design()`, `read_design()`, `as_design()`: a design.
#'   `write_design()`: `path`, invisibly.
#' @export
#' @examplesIf trialsim_available()
#' d <- trialsim_design()
#' d$interim_analysis$accrual_rate <- 250
#' d$interim_analysis$analysis_times <- c(1, 2, 3, 4, 5)
#' d$interim_analysis$num_analyses <- 5
#' d$interim_analysis
#' path <- tempfile(fileext = ".toml")
#' write_design(d, path)
#' identical(read_design(path)$interim_analysis$accrual_rate, "250")
trialsim_design <- function() {
  engine <- trialsim_engine()
  # The default design is the engine's constant: asked once per engine.
  if (identical(engine_cache$default_for, as.character(engine))) return(engine_cache$default_design)
  out <- run_engine("default")
  if (out$status != 0) stop_engine_failure(out, "the default design")
  design <- parse_design_text(out$stdout, "trialsim-batch default")
  engine_cache$default_for <- as.character(engine)
  engine_cache$default_design <- design
  design
}

#' @rdname trialsim_design
#' @export
read_design <- function(path) {
  if (!file.exists(path)) stop("cannot open the design file ", path, call. = FALSE)
  parse_design_text(readLines(path, warn = FALSE, encoding = "UTF-8"), path)
}

#' @rdname trialsim_design
#' @export
write_design <- function(design, path) {
  writeLines(design_text(design), path, useBytes = TRUE)
  invisible(path)
}

#' @rdname trialsim_design
#' @export
as_design <- function(x) {
  if (inherits(x, "trialsim_design")) return(x)
  if (!is.list(x) || is.null(names(x)) || any(!nzchar(names(x))) ||
      !all(vapply(x, is.list, logical(1)))) {
    stop("a design is a named list of sections, each a named list of keys", call. = FALSE)
  }
  structure(x, class = "trialsim_design")
}

#' @rdname trialsim_design
#' @export
print.trialsim_design <- function(x, ...) {
  cat(design_text(x), sep = "\n")
  invisible(x)
}

# The text of a value as the design file holds it.
value_text <- function(value, key) {
  if (length(value) == 0 || anyNA(value)) {
    stop("key ", key, ": a value may not be empty or NA", call. = FALSE)
  }
  if (is.character(value)) return(paste(value, collapse = ", "))
  if (is.numeric(value) || is.logical(value)) {
    return(paste(number_text(as.numeric(value)), collapse = ", "))
  }
  stop("key ", key, ": a value is a text, a number or a numeric vector", call. = FALSE)
}

# The shortest text of each number that the engine reads back as the same
# value. The engine reads every number of a field in single precision, so a
# number needs no more digits than it takes to give the same single-precision
# value (at most 9 significant ones): 1/3 is written 0.33333333, and a list of
# 20 such numbers fits its field. Whole numbers (counts, seeds) are written in
# full. No padding and no exponent: the fields take none.
number_text <- function(x) {
  vapply(x, function(v) {
    if (!is.finite(v)) return(format(v))
    if (v == round(v) && abs(v) < 1e15) return(formatC(v, format = "f", digits = 0))
    single <- as_single(v)
    for (digits in 1:9) {
      text <- trimws(formatC(v, digits = digits, format = "fg"))
      if (identical(as_single(as.numeric(text)), single)) return(text)
    }
    trimws(formatC(v, digits = 17, format = "fg"))
  }, character(1), USE.NAMES = FALSE)
}

# The single-precision value of each number, as the engine reads it.
as_single <- function(x) readBin(writeBin(as.numeric(x), raw(), size = 4), "double", n = length(x), size = 4)

# A literal string ('...') as the engine writes them, or a basic string
# with escapes for a text that a literal string cannot hold.
toml_string <- function(text) {
  if (!grepl("['[:cntrl:]]", text)) return(paste0("'", text, "'"))
  text <- gsub("\\", "\\\\", text, fixed = TRUE)
  text <- gsub("\"", "\\\"", text, fixed = TRUE)
  text <- gsub("\n", "\\n", text, fixed = TRUE)
  text <- gsub("\t", "\\t", text, fixed = TRUE)
  paste0("\"", text, "\"")
}

toml_value <- function(value, key) {
  if (key %in% choice_keys && is.numeric(value) && length(value) == 1 &&
      !is.na(value) && value == round(value)) {
    return(format(as.integer(value)))
  }
  toml_string(value_text(value, key))
}

# The design file of a design, as lines.
design_text <- function(design) {
  design <- as_design(design)
  lines <- "# trialsim design: each value is the text typed into its dialog field."
  for (section in names(design)) {
    keys <- design[[section]]
    lines <- c(lines, if (length(lines) > 1) "", paste0("[", section, "]"))
    for (key in names(keys)) {
      lines <- c(lines, paste0(key, " = ", toml_value(keys[[key]], key)))
    }
  }
  lines
}

# A design file of the TOML that design files use: sections, keys, strings
# (basic or literal) and whole numbers, comments.
parse_design_text <- function(lines, source) {
  design <- list()
  section <- NULL
  for (i in seq_along(lines)) {
    line <- trimws(lines[i])
    if (!nzchar(line) || startsWith(line, "#")) next
    where <- paste0(source, ":", i, ": ")
    header <- regmatches(line, regexec("^\\[\\s*([A-Za-z0-9_-]+)\\s*\\]\\s*(#.*)?$", line))[[1]]
    if (length(header) > 0) {
      section <- header[2]
      if (is.null(design[[section]])) design[[section]] <- list()
      next
    }
    entry <- regmatches(line, regexec("^([A-Za-z0-9_-]+)\\s*=\\s*(.*)$", line))[[1]]
    if (length(entry) == 0) stop_design_file(where, "expected [section] or key = value")
    if (is.null(section)) stop_design_file(where, paste0(entry[2], ": a key outside every section"))
    design[[section]][entry[2]] <- list(toml_scalar(entry[3], where))
  }
  as_design(design)
}

stop_design_file <- function(where, problem) {
  stop_trialsim("trialsim_bad_input", paste0(where, problem), reason = problem)
}

toml_scalar <- function(text, where) {
  basic <- regmatches(text, regexec("^\"((?:[^\"\\\\]|\\\\.)*)\"\\s*(#.*)?$", text, perl = TRUE))[[1]]
  if (length(basic) > 0) return(toml_unescape(basic[2], where))
  literal <- regmatches(text, regexec("^'([^']*)'\\s*(#.*)?$", text))[[1]]
  if (length(literal) > 0) return(literal[2])
  whole <- regmatches(text, regexec("^([+-]?[0-9][0-9_]*)\\s*(#.*)?$", text))[[1]]
  if (length(whole) > 0) return(as.integer(gsub("_", "", whole[2], fixed = TRUE)))
  stop_design_file(where, paste0("cannot read the value ", text,
                                 " (a design file holds strings and whole numbers)"))
}

toml_unescape <- function(text, where) {
  escapes <- gregexpr("\\\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", text, perl = TRUE)
  found <- regmatches(text, escapes)[[1]]
  if (length(found) == 0) return(text)
  plain <- c("\\\\" = "\\", "\\\"" = "\"", "\\n" = "\n", "\\t" = "\t", "\\r" = "\r",
             "\\b" = "\b", "\\f" = "\f")
  replaced <- vapply(found, function(escape) {
    if (escape %in% names(plain)) return(plain[[escape]])
    if (grepl("^\\\\[uU]", escape)) return(intToUtf8(strtoi(substring(escape, 3), 16L)))
    stop_design_file(where, paste0("unknown escape ", escape))
  }, character(1))
  regmatches(text, escapes) <- list(unname(replaced))
  text
}
