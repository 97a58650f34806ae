#' trialsim: group-sequential survival trial designs from R
#'
#' The package drives `trialsim-batch`, the batch tool of trialsim, as a child
#' process and reads the JSON documents it writes; the engine stays one
#' program and the package adds no numerics of its own. Start with
#' [trialsim_design()], change its keys, and run it with [simulate_design()];
#' [sweep_design()], [sample_size()] and [group_boundaries()] wrap the tool's
#' `sweep`, `size` and `bounds` commands. [trialsim_engine()] says how the tool
#' is found.
#'
#' @keywords internal
"_PACKAGE"
