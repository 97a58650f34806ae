// The help dialogs behind the input dialogs' Help buttons, and the
// introduction shown from the Help menu: fixed static texts, top to bottom,
// and one "OK" button. The texts are kept exactly as the program has always
// had them, spelling slips and hyphenations across lines included; a layout
// that wraps its own lines runs them into paragraphs (text_paragraphs.h).

#include <array>

#include "dialogs/dialog_catalog.h"
#include "dialogs/dialog_resources.h"
#include "dialogs/template_builders.h"

namespace trialsim {
namespace {

using namespace templates;
namespace r = resource;

constexpr std::array interim_help_controls{
    label("1. Interim analysis information"),
    label("(a)  Number of interim analyses, k: An integer from 1 to 12. If 1 is entered, this means that there is "
          "only one analysis at the prescheduled end of the trial (i.e., trial cannot terminate prior to that "
          "date). "),
    label("(b) Times of interim analysis: If k is entered in (a), then enter k positive numbers (separated by "
          "spaces or commas), in increasing order of magnitude, to denote the time (in years) of the first , "
          "second, ..., kth iterim analysis."),
    label("2. Basic information on the test and simulations"),
    label("(a) Type I error: Input a number between 0 and 0.1."),
    label("(b) One-sided or two-sided test: Input 1 or 2."),
    label("(c) Number of simulations: We recommend 1000 for this program."),
    label("(d) Seed for random number generation: The built-in seed is  -123457. The user can input 0 for  this "
          "built-in seed, or specify and a larger negative integer as the seed used."),
    label("3. Accrual period and accrual rate"),
    label("The accrual period is the length of time in years (starting from the beginning of the trial) during "
          "which accrual occurs. The accrual rate is the number of subjects accrued per year. "),
    label("Their product, therefore, is the total sample size, which should not  exceed 7000."),
    default_button(r::help_ok, "OK"),
};

// Help for the test statistics dialog. Each statistic is a (rho, tau) pair, with the logrank at
// rho = tau = 0. The user enters a count of at most five, then the rho list, then the tau list.
// The second and fourth labels stop mid-sentence, and the next label continues the sentence.
constexpr std::array statistics_help_controls{
    label("Choice of test statistics"),
    label("(a) The statistics are to be chosen from the Beta family, which has two parameters, rho and tau. For "
          "the logrank statistic, rho = 0 = tau. For the Peto-Pretice generalized Wilcoxon statistic, rho = 1 "
          "and"),
    label("tau = 0. More generally, the Harrington-Fleming family of statistics has tau = 0."),
    label("The user can simultaneously simulate the power and expected duration of the trial associated with no "
          "more than five statistics chosen. The user has to input (i) the number of statistics used, (ii) the "),
    label("rho's of these statistics (separated by spaces or commas), and (iii) the tau's of these statistics."),
    default_button(r::help_ok, "OK"),
};

constexpr std::array boundary_help_controls{
    label("Group sequential boundary"),
    label("There are four methods of choosing the boundary. The choice is made by clicking one of the four radio "
          "buttons, which correspond to the four methods."),
    label("Method 1 is that of Slud and Wei, for  which the user has to input the values e(1), ..., e(k), where k "
          "is the number of interim analyses and e(i) is the error to be spent at the ith interim analysis. The "
          "e(i) are positive "),
    label("numbers whose sum must equal to the specified Type I error."),
    label("Method 2 is the ``use function'' method of Lan and DeMets. The user has to input the use function "
          "choice by clicking one of the four radio buttons 1, 2, 3, or 4, in which 1 denotes the O'Brien-Fleming "
          "use function, "),
    label("2 denotes the Pocock use function, 3 denotes the linear use function, and 4 denotes the Siegmund's use "
          "function. If a user chooses the Siegmund's use function, the user has to input a common boundary "
          "value b. "),
    label("For detail information about b, please see in the following Method 3."),
    label("Method 3 is the Haybittle-type method, in which the user has to input a common boundary value b, which "
          "is a positive number, for the first k - 1 interim analyses. The user  who is not sure how to choose b "
          "can simply "),
    label("type in 0, and the program will automatically reset. Moreover, the program will reset b suitably if "
          "the user has chosen too low a value of b."),
    label("Method 4 is the user-specified boundary. Here the user has to input the bondary values b(1), ..., b(k) "
          "for the k interim analyses. Each b(i) is a positive number representing the threshold whose "
          "exceedance by the "),
    label("normalized statistic (or by its absolute value for a two-sided test) signals stopping."),
    default_button(r::help_ok, "OK"),
};

// Survival help for the baseline curve: 1 to 20 piecewise exponential intervals starting at 0 with
// S = 1, increasing right endpoints that reach the last analysis time, then decreasing survival
// probabilities. The alternative curve is entered either the same way or as one constant hazard
// ratio per interval. These are the two radio choices of the survival dialog.
constexpr std::array survival_help_controls{
    label("1. Baseline survival function"),
    label("The baseline (or control-group) survival function S(t) is specified by a non-increasing piecewise "
          "exponential function as follows."),
    label("(a) The user has to input first the number, l, of intervals on which S(t) is determined by exponential "
          "interpolation from the values at the endpoints. This number can be any integer between 1 and 20."),
    label("(b) The left endpoint of the first interval is 0, with S(t) = 1. The user has to input the right "
          "endpoints of the l intervals. These are l positive numbers (separated by spaces or commas) in "),
    label("increasing order of magnitude, with the lth number at least as large as the time of the last interim "
          "analysis ."),
    label("(c) The user then inputs the survival probabilities at the l right endpoints in the input (b). These "
          "are l numbers between 0 and 1, in decreasing order of magnitude."),
    label("2. Alternative survival finction"),
    label("There are two ways to specify alternative (or treatment-group under the alternative hypothesis) "
          "survival function. One is to specify it as a piecewise exponential function in the same way as the"),
    label("baseline survival function. The user clicks the button it is near 1 if this way is chosen. The second "
          "way, for which the user clicks the button it is near 2, is to specify it via the hazard ratio, "),
    label("which is the ratio of the alternative hazard function to the baseline survival function."),
    label("(a) In either way, the user has to input first the number, l2, of intervals, followed by the right "
          "endpoints of these intervals."),
    label("(b) For the first way, the user inputs the survival probabilities at these right endpoints."),
    label("(c) For the second way, the user inputs for each interval the hazard ratio (i.e., hazard  function of "
          "the alternative distribution divided by that of the baseline distribution), which is assumed to be "),
    label("constant over each interval. Thus, the user inputs l2 positive numbers for the hazard ratios of the "
          "successive (from left to right) intervals."),
    default_button(r::help_ok, "OK"),
};

// Censoring help: the control and treatment curves take the same three inputs as the baseline
// survival curve. A trial with no loss to follow-up is entered as one interval ending at the
// trial's end T, with survival 1 there.
constexpr std::array censoring_help_controls{
    label("Censoring distributions"),
    label("The survival functions of the censoring (due to loss to follow-up) distributions for the control and "
          "treatment groups are specified by piecewise exponential "),
    label("functions in the same way as the baseline survival function. If there is no loss in follow-up, the "
          "user can set S(T) = 1, where T is the prescheduled end of "),
    label("the trial, after setting number of intervals = 1 and right endpoint of the interval = T."),
    default_button(r::help_ok, "OK"),
};

// Noncompliance help describes drop-in in full: a count of time points from 1 to 20, the times in
// increasing order, and a rate between 0 and 1 at each time. Drop-out is said to be entered the
// same way. No drop-in at all is entered as one point at time 0 with rate 0.
constexpr std::array noncompliance_help_controls{
    label("Noncompliance rates"),
    label("The compliance (or crossover) rates are specified by the drop-out rate (from treatment group to "
          "control group) and drop-in rate (from the control group to treatment group). The"),
    label("specification of the drop-out rate is similar to that of the drop-in rate. It assumed that crossovers "
          "can only occur at specified time points."),
    label("(a) To specify the drop-in rate, the user first specifies the number of time point(s) at which drop-in "
          "occurs. This number, ld1 is an integer ranging from 1 to 20."),
    label("(b) The user then inputs the ld1 time-points at which drop-in occurs, separaed by spaces or commas and "
          "in increasing order of magnitude."),
    label("(c) This is followed by inputting the drop-in rates at these times.The drop-in rate, which is the "
          "proportion of subjects that switch from the control group to the treatment group, is a number "
          "between 0 and 1."),
    label("(d) If there is no drop-in at all, the user can set ld1 = 1, drop-in time = 0, and drop-in rate at "
          "that time = 0."),
    default_button(r::help_ok, "OK"),
};

// The introduction, shown from the Help menu, ends with introduction_ok instead of help_ok. Some
// words are split with a hyphen where one static text ends and the next begins. The escaped quotes
// print DEFAULT INPUT and SIMULATION in quotation marks as button names. The text tells the user
// that '@' marks a dialog whose input is valid and complete.
constexpr std::array introduction_controls{
    label("I. Intruduction"),
    label("This is a group sequential design program for designing a clinical trial that compares the failure "
          "times of two treatments. It can be used to choose appropriate test statistics and to compute power "
          "and sample size at spe-"),
    label("cified alternatives, to check the adequacy of commonly used normal approximations of the Type I error "
          "and to compa- re the performance of different boudaries. It provides the investigator with an "
          "integrated and versatile tool to design, p-"),
    label("lan and assess the efficiencies of different interim analysis strategies prior to undertaking a "
          "long-term clinical trial with time-to-event responses."),
    label("II. The Instruction for Using the Software trialsim "),
    label("1. Enter the Software"),
    label("Double-click the icon of the trialsim program to enter the main window of the software."),
    label("2. Input Data for Simulation"),
    label("Input data in each input dialog box by clicking the menu button, one by one."),
    label("3. Simulation"),
    label("Simulate the system with the input data by pressing the simulation bar. Do not press the "
          "\"SIMULATION\" button before all input is finished in each button except the \"DEFAULT INPUT\" and "
          "\"SIMULATION\" buttons."),
    label("4. Default Input Data"),
    label("There is a group of given sample data you can use for the simulation or initial input data in your "
          "application. You can load the sample data at any time by pressing the \"DEFAULT INPUT\" button (the "
          "initial data are then loaded into the re-"),
    label("spective input dialog boxes)."),
    label("5. Finished Indication for Each Complete Input Dialog Box"),
    label("The symboll '@' appears on the left side of the  button when your input data in the dialog box is "
          "valid and complete."),
    label("6. Output Window"),
    label("The output window appears only when the simulation begins. Click the left mouse key (any time) outside "
          "the output window (on any point of the main window) to hode the output window, and double-click the "
          "right mouse to make "),
    label("the output window come to the picture."),
    label("7. File Saving and Printing"),
    label("Once you have your simulation results, you can print, save as a bitmap file, and save as a text file. "
          "Be sure to make the output window on the focus (in the picture) when you print the simulation result "
          "or save it as a bitmap file."),
    label("8. Input, Save and Key-Press Fault Tolerance"),
    label("The software can recognize and detect most of the input, save and print errors or error processings."),
    default_button(r::introduction_ok, "OK"),
};

// Help for Design Options: each box is optional and unused when empty. Event-driven analyses take
// increasing cumulative event counts, each with an optional latest time. The allocation ratio a:b
// gives the treatment group round(n·a/(a+b)) subjects, so 2:1 with 301 subjects gives 201
// treatment and 100 control. Accrual pieces replace the single period and rate, with at most
// 100,000 subjects. The null variance is integrated unless "average density" is chosen.
constexpr std::array options_help_controls{
    label("Design options"),
    label("Each option is used only when its box is filled in; with every box empty the design runs, reports and "
          "is saved exactly as without this dialog. The frame's caption names the options in use."),
    label("Analyses at numbers of events: the cumulative number of events in both groups at which each analysis "
          "takes place, one count per analysis in increasing order (e.g. 100, 200, 300), instead of the times "
          "of the Interim Analysis dialog. In each simulated trial an analysis takes place when its count of "
          "events is reached. A latest time per analysis (e.g. 2, 4, 6) holds the analysis at that time when "
          "the count comes later. A trial that never reaches a count has that analysis at its latest time, or "
          "when its last event is observed."),
    label("Allocation ratio: treatment:control, two positive numbers such as 2:1 or 1:2, at most 100:1 either "
          "way. The treatment group has the number of subjects times a/(a+b), rounded to the nearest whole "
          "number; the control group has the rest, and neither may be empty."),
    label("Accrual in pieces: consecutive periods, each with its own length in years and its own accrual rate "
          "in subjects a year (e.g. lengths 0.5, 2.5 and rates 50, 300). They replace the accrual period and "
          "rate of the Interim Analysis dialog; the number of subjects, the sum of length times rate, may not "
          "exceed 100,000."),
    label("Null variance: the information scale of the boundaries, the variance of each statistic under the "
          "null hypothesis at each analysis. Left empty, it is integrated over the survival and censoring curves "
          "as the simulation draws them (piecewise exponential), so that the same curve gives the same scale "
          "however it is cut. \"average density\" replaces the density on each interval of the baseline curve by "
          "its average, as the earlier program did, to reproduce its numbers."),
    label("The same options are the section [design_options] of a design file (File > Save Design As...)."),
    default_button(r::help_ok, "OK"),
};

// Each template pairs a number from dialog_resources.h with its caption and controls.
// dialog_templates places these after the input templates. The introduction's caption holds two
// titles, separated by spaces, in one string.
constexpr std::array help_templates{
    DialogTemplate{r::introduction_dialog, "Introduction to the Program             Instruction for Using the Program",
                   introduction_controls},
    DialogTemplate{r::interim_help, "Basic information for Simulations", interim_help_controls},
    DialogTemplate{r::statistics_help, "Help to Choice of Test Statistics", statistics_help_controls},
    DialogTemplate{r::boundary_help, "Help for Group Sequential Boundary", boundary_help_controls},
    DialogTemplate{r::survival_help, "Specify the Baseline and Alternative Survival Functions", survival_help_controls},
    DialogTemplate{r::censoring_help, "Specification of Censoring Distributions", censoring_help_controls},
    DialogTemplate{r::noncompliance_help, "Help for Noncompliance Rates", noncompliance_help_controls},
    DialogTemplate{r::design_options_help, "Help for Design Options", options_help_controls},
};

} // namespace

// The span refers to the namespace-scope array, so it stays valid for the whole run.
std::span<const DialogTemplate> help_dialog_templates() { return help_templates; }

} // namespace trialsim
