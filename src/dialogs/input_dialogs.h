#pragma once
// The six edit operations, one per input category, each running its modal
// dialog on the given layer and writing the given design.

#include "dialogs/censoring_functions_dialog.h"
#include "dialogs/interim_analysis_dialog.h"
#include "dialogs/noncompliance_rates_dialog.h"
#include "dialogs/stop_boundaries_dialog.h"
#include "dialogs/survival_functions_dialog.h"
#include "dialogs/test_statistics_dialog.h"
