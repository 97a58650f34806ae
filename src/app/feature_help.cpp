/*
 * Holds the Help page on files, charts, the power curve, the sample size, design options, large
 * trials, stopping and keys, and shows it through the window layer's message box. The text is
 * built again on each call, and nothing is kept between calls.
 */
#include "app/feature_help.h"

#include "design/trial_design.h"
#include "platform/window_layer.h"

namespace trialsim {

// The Large trials paragraph writes the limit as "100,000" in prose, so changing
// largest_sample_size stops the build until that sentence is changed with it.
static_assert(largest_sample_size == 100000, "the page below gives the limit in words");

std::string feature_help_text()
{
    // Paragraphs are separated by a blank line ("\n\n"), one per feature, and the last has no
    // trailing newline. Each paragraph names the menu command or key that reaches its feature, so
    // renaming a menu item means changing its paragraph here too.
    return "Results files: File > Save Results As... writes the numbers of the last run as JSON or CSV, "
           "for R, Python or a spreadsheet, with the design that ran and where its random numbers "
           "began: trialsim-batch run --stream-from repeats the run.\n\n"
           "Design files: File > Open Design... (Ctrl+O) reads a design file and confirms every "
           "category; File > Save Design As... (Ctrl+S) writes the design as a design file, which "
           "trialsim-batch run reads.\n\n"
           "Charts: View > Charts... draws the boundaries, the stopping probabilities and the stopping "
           "times of the last run; each chart saves as PNG, SVG or PDF.\n\n"
           "Power curve: Run > Power Curve... runs the design over a range of one key, lists the powers "
           "below the report and draws the curve; Run > Save Power Curve As... saves it as JSON or "
           "CSV.\n\n"
           "Sample size: Run > Sample Size... finds the sample size, accrual period or final analysis "
           "time (with analyses at numbers of events, also the count of the last analysis) at which a "
           "statistic reaches a target power, with its 95% interval, and shows the "
           "answer below the report in the words of trialsim-batch size, which gives the same numbers "
           "for the same design file; Stop ends the search.\n\n"
           "Design options: Design > Design Options... adds what trials planned today use: analyses at "
           "numbers of events, an allocation ratio such as 2:1 and accrual in pieces. Each box left empty "
           "leaves its option unused; the frame's caption names the options in use, and design files keep "
           "them in their section [design_options].\n\n"
           "Large trials: a design may have up to 100,000 subjects (accrual period times accrual rate, "
           "or the accrual pieces together); more are refused. The help of the Interim Analysis dialog "
           "keeps its original sentence, which says 7000.\n\n"
           "Stop: during a long run, the Stop button or the Escape key ends it early; the report "
           "gives the simulations done.\n\n"
           "Keys: Alt and the underlined letter opens a menu; Ctrl+P prints and Ctrl+Q exits. In the "
           "report, drag over lines or press Ctrl+A to select them, Ctrl+C copies the selected lines, "
           "and Page Up, Page Down, Ctrl+Home and Ctrl+End scroll.";
}

void show_feature_help(WindowLayer& windows)
{
    // The page goes out as a single message box with the information icon and feature_help_caption
    // as its title, so no dialog template is involved.
    windows.message_box(feature_help_text(), feature_help_caption, MessageIcon::information);
}

} // namespace trialsim
