// trialsim-batch bounds: the group sequential boundaries that a simulated
// trial would get if its observed information were the given values.

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/boundary_table_output.h"
#include "batch/command.h"
#include "batch/summarised_diagnostics.h"
#include "boundaries/boundary_table.h"
#include "boundaries/boundary_update.h"
#include "boundaries/use_functions.h"
#include "design/field_rules.h"
#include "engine/boundary_preparation.h"
#include "engine/run_messages.h"
#include "report/results_lines.h"

namespace trialsim::batch {

namespace {

// What the command line gave, as typed; every number is checked by hand so
// that each kind of bad input gets its own one-line message.
struct BoundsOptions {
    // Every option is kept as the typed text, so that CLI11 does no conversion and each bad value
    // gets this command's own message; a string stays empty when its option is absent, so presence
    // is read from the option pointers below.
    std::string alpha;
    // The default "2" goes through parse_integer like typed text, so an omitted --sides means a
    // two-sided test.
    std::string sides = "2";
    std::string info;
    std::string use_function;
    std::string errors;
    std::string haybittle;
    std::string b;
    std::string vmin;
    // Filled in by add_bounds_command and dereferenced by given(), so parsing needs them set;
    // --sides has none because its default text stands in for absence.
    CLI::Option* alpha_option = nullptr;
    CLI::Option* info_option = nullptr;
    CLI::Option* use_function_option = nullptr;
    CLI::Option* errors_option = nullptr;
    CLI::Option* haybittle_option = nullptr;
    CLI::Option* b_option = nullptr;
    CLI::Option* vmin_option = nullptr;
};

// Thrown by every parse step and caught only in run_bounds, which prints its text as one line and
// returns exit_bad_input.
class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Only spaces and tabs are stripped, from both ends; any other whitespace stays and makes the
// number parsers reject the entry.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A finite number in plain decimal or exponent notation and nothing else.
float parse_real(std::string_view text, std::string_view option)
{
    std::string_view digits = trimmed(text);
    // std::from_chars takes no leading plus, so one is removed by hand; "+-1", "++1" and a lone
    // "+" keep it and are rejected.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-' && digits[1] != '+') digits.remove_prefix(1);
    float value = 0.0f;
    const char* end = digits.data() + digits.size();
    // The general format takes fixed and exponent notation; from_chars also reads "inf" and "nan",
    // which the finiteness check then refuses, and a value outside float range such as "1e40"
    // comes back as an error.
    const auto [stop, error] = std::from_chars(digits.data(), end, value, std::chars_format::general);
    if (digits.empty() || error != std::errc{} || stop != end || !std::isfinite(value))
        throw BadInput(std::string(option) + ": \"" + std::string(text) + "\" is not a number");
    // "-0" is a zero as typed; its sign would otherwise survive into an
    // information fraction of -0 and from there into a use function.
    return value == 0.0f ? 0.0f : value;
}

// Unlike parse_real there is no leading-plus step, so "+2" is refused; trailing text such as "2.0"
// leaves stop short of end and is refused too, and a value beyond int range gives an error.
int parse_integer(std::string_view text, std::string_view option)
{
    const std::string_view digits = trimmed(text);
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc{} || stop != end)
        throw BadInput(std::string(option) + ": \"" + std::string(text) + "\" is not a whole number");
    return value;
}

// Splits on every comma with no quoting; an empty text, a trailing comma or ",," yields an empty
// item and is refused, so a returned list always holds at least one value; "1,2," fails on its
// third item.
std::vector<float> parse_list(std::string_view text, std::string_view option)
{
    std::vector<float> values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // With no comma left the count is npos, so substr takes the rest of the text.
        const std::string_view item = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (trimmed(item).empty())
            throw BadInput(std::string(option) + ": \"" + std::string(text) + "\" has an empty entry");
        values.push_back(parse_real(item, option));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

bool given(const CLI::Option* option) { return option->count() > 0; }

// The normalisations a design's dialogs would apply, told on standard error.
using Notes = std::vector<std::string>;

// Checks run as presence, a finite number, strictly inside (0, 1), then type1_error_rule; a value
// that rule changes is kept changed and told as a note rather than refused.
float parse_alpha(const BoundsOptions& options, Notes& notes)
{
    if (!given(options.alpha_option)) throw BadInput("--alpha is required (the type I error, e.g. 0.05)");
    const float alpha = parse_real(options.alpha, "--alpha");
    if (!(alpha > 0.0f && alpha < 1.0f)) throw BadInput("--alpha: " + options.alpha + " is not between 0 and 1");
    const float taken = type1_error_rule(alpha);
    if (taken != alpha)
        notes.push_back("--alpha " + options.alpha + " is taken as 0.05, as a design takes a type I error of " +
                        "1.0E-6 or less");
    return taken;
}

int parse_sides(const BoundsOptions& options)
{
    const int sides = parse_integer(options.sides, "--sides");
    if (sides != 1 && sides != 2) throw BadInput("--sides: " + options.sides + " is neither 1 nor 2");
    return sides;
}

std::vector<float> parse_information(const BoundsOptions& options)
{
    if (!given(options.info_option)) throw BadInput("--info is required (the information at each analysis)");
    const std::vector<float> info = parse_list(options.info, "--info");
    // No lower bound is needed on the count, since parse_list never returns an empty list; that
    // also makes info.back() below defined.
    if (static_cast<int>(info.size()) > max_analyses)
        throw BadInput("--info: " + std::to_string(info.size()) + " analyses given, at most " +
                       std::to_string(max_analyses) + " are allowed");
    for (std::size_t i = 0; i < info.size(); ++i) {
        if (info[i] < 0.0f) throw BadInput("--info: the information may not be negative (" + options.info + ")");
        // Equal neighbours are allowed, so "1,1,2" passes while "2,1" fails here; zeros are
        // allowed before the end, so "0,0" passes this loop and fails on the last value.
        if (i > 0 && info[i] < info[i - 1])
            throw BadInput("--info: the information may not decrease (" + options.info + ")");
    }
    if (!(info.back() > 0.0f)) throw BadInput("--info: the information at the last analysis must be positive");
    return info;
}

// Names are matched exactly and case-sensitively; parse_method calls this twice with the same
// name, so an unknown name is refused at the first call.
int use_function_named(const std::string& name)
{
    if (name == "obf") return use_obrien_fleming;
    if (name == "pocock") return use_pocock;
    if (name == "linear") return use_linear;
    if (name == "siegmund") return use_siegmund;
    throw BadInput("--use-function: \"" + name + "\" is not one of obf, pocock, linear, siegmund");
}

// Slud-Wei: the errors per analysis become running sums in single precision,
// which must come to alpha as the boundary dialog demands; with one analysis
// the dialog spends the whole alpha at it, whatever was typed.
void parse_errors(const BoundsOptions& options, int analyses, float alpha, AnalysisArray& cumulative_error,
                  Notes& notes)
{
    // The count is checked before the one-analysis case, so one analysis still needs exactly one
    // value, which is then replaced by alpha.
    const std::vector<float> errors = parse_list(options.errors, "--errors");
    if (static_cast<int>(errors.size()) != analyses)
        throw BadInput("--errors: " + std::to_string(errors.size()) + (errors.size() == 1 ? " error" : " errors") +
                       " given for " + std::to_string(analyses) + (analyses == 1 ? " analysis" : " analyses"));
    // Slot 0 is the zero base of the running sum, so slot k holds the error spent up to analysis
    // k.
    cumulative_error[0] = 0.0f;
    if (analyses == 1) {
        cumulative_error[1] = alpha;
        notes.push_back("--errors: with one analysis the whole --alpha is spent at it");
        return;
    }
    for (int i = 1; i <= analyses; ++i) {
        if (errors[static_cast<std::size_t>(i - 1)] < 0.0f) throw BadInput("--errors: an error may not be negative");
        // A single-precision running sum: --alpha 0.05 with --errors 0.01,0.01,0.03 gives 0.01,
        // 0.02 and then about 0.05.
        cumulative_error[i] = cumulative_error[i - 1] + errors[static_cast<std::size_t>(i - 1)];
    }
    // An absolute tolerance of 1.0E-6 absorbs the rounding of the sum; the last cumulative error
    // is kept as summed, not set to alpha, and unprintable_value later allows for that rounding.
    if (std::fabs(cumulative_error[analyses] - alpha) > 1.0e-6f) {
        char sum[32];
        std::snprintf(sum, sizeof sum, "%.7g", static_cast<double>(cumulative_error[analyses]));
        throw BadInput("--errors: the errors add up to " + std::string(sum) + ", not --alpha " + options.alpha);
    }
}

// Arrays are indexed by analysis from 1, with slot 0 of cumulative_error the zero start;
// cumulative_error is filled only for Slud-Wei, and notes gather the normalisations printed before
// any work.
struct BoundsRequest {
    BoundaryRule rule;
    AnalysisArray information{};
    AnalysisArray cumulative_error{};
    Notes notes;
};

void parse_method(const BoundsOptions& options, BoundsRequest& request)
{
    // Exactly one method option must be present; none and two or three both fail with the same
    // message.
    const int methods = (given(options.use_function_option) ? 1 : 0) + (given(options.errors_option) ? 1 : 0) +
                        (given(options.haybittle_option) ? 1 : 0);
    if (methods != 1) throw BadInput("give exactly one of --use-function, --errors and --haybittle");
    BoundaryRule& rule = request.rule;
    // Worked out before the branches so that a --b without siegmund is refused whichever method
    // was chosen.
    const bool siegmund =
        given(options.use_function_option) && use_function_named(options.use_function) == use_siegmund;
    if (given(options.b_option) && !siegmund) throw BadInput("--b belongs to --use-function siegmund only");

    if (given(options.use_function_option)) {
        rule.method = method_use_function;
        rule.use_function = use_function_named(options.use_function);
        if (siegmund) {
            if (!given(options.b_option)) throw BadInput("--use-function siegmund needs --b");
            rule.boundary_b = parse_real(options.b, "--b");
            if (!(rule.boundary_b > 0.0f)) throw BadInput("--b: " + options.b + " is not positive");
            // variance_min[1] was already set by fill_variance_defaults in parse_request, so this
            // step must run after it; it fails only when that value is not positive.
            if (!(rule.variance_min[1] > 0.0f))
                throw BadInput("--use-function siegmund needs a positive --vmin (or a positive first --info)");
        }
    } else if (given(options.errors_option)) {
        rule.method = method_error_spending;
        // Relies on num_analyses and the normalised type1_error already set by parse_request.
        parse_errors(options, rule.num_analyses, rule.type1_error, request.cumulative_error, request.notes);
    } else {
        rule.method = method_haybittle;
        const float b = parse_real(options.haybittle, "--haybittle");
        if (!(b > 0.0f)) throw BadInput("--haybittle: " + options.haybittle + " is not positive");
        // haybittle_b_rule is the design's normalisation of b; a changed value is kept and told as
        // a note.
        rule.boundary_b = haybittle_b_rule(b);
        if (rule.boundary_b != b)
            request.notes.push_back("--haybittle " + options.haybittle + " is taken as 3, as a design takes a b " +
                                    "of 0.01 or less");
    }
}

BoundsRequest parse_request(const BoundsOptions& options)
{
    BoundsRequest request;
    BoundaryRule& rule = request.rule;
    // The steps run in a fixed order and the first failure ends parsing, so with several bad
    // options only the earliest message appears: alpha, sides, info, vmin, then the method.
    rule.type1_error = parse_alpha(options, request.notes);
    rule.num_sides = parse_sides(options);
    const std::vector<float> info = parse_information(options);
    rule.num_analyses = static_cast<int>(info.size());
    // One statistic, so the variance bounds live at index 1 of their arrays.
    rule.num_statistics = 1;
    for (int k = 1; k <= rule.num_analyses; ++k) request.information[k] = info[static_cast<std::size_t>(k - 1)];
    if (given(options.vmin_option)) {
        rule.variance_min[1] = parse_real(options.vmin, "--vmin");
        // Only a negative value is refused here; zero passes on to fill_variance_defaults below.
        if (rule.variance_min[1] < 0.0f) throw BadInput("--vmin: " + options.vmin + " is negative");
    }
    // As a run does with a design's smallest and maximum variances of 0.
    fill_variance_defaults(rule.variance_min[1], rule.variance_max[1], info.front(), info.back());
    parse_method(options, request);
    return request;
}

// The run's messages, worded as the report words them, for standard error.
class DiagnosticLines final : public MessageSink {
public:
    explicit DiagnosticLines(SummarisedDiagnostics& lines) : lines_(lines) {}
    void message(const RunMessage& message) override
    {
        for (const std::string& line : message_lines(message)) lines_.write_line(line);
    }

private:
    SummarisedDiagnostics& lines_;
};

// The raises of b that a run makes before its replicates: false when the
// Haybittle-type b cannot be raised far enough for the last analysis to spend
// alpha.
bool settle_b(BoundsRequest& request, MessageSink& lines)
{
    BoundaryRule& rule = request.rule;
    // Only Siegmund and Haybittle-type rules have a b to settle; error spending and the other use
    // functions return true at once, and the Siegmund case has no failing outcome here.
    if (rule.method == method_use_function && rule.use_function == use_siegmund) {
        settle_siegmund_b(rule.boundary_b, rule.type1_error,
                          widest_log_variance_range(rule.variance_min, rule.variance_max, 1), lines);
    } else if (rule.method == method_haybittle) {
        // Scratch arrays for the settling; they are dropped, and boundary_table computes the table
        // afresh from the request.
        AnalysisArray cumulative_error{};
        AnalysisArray boundary{};
        return settle_haybittle_b(rule.boundary_b, rule.num_analyses, request.information, rule.type1_error,
                                  rule.num_sides, cumulative_error, boundary, lines);
    }
    return true;
}

int run_bounds(const BoundsOptions& options, CommandStreams streams)
{
    BoundsRequest request;
    try {
        // Any BadInput ends the command before anything reaches standard output.
        request = parse_request(options);
    } catch (const BadInput& bad) {
        streams.err << "trialsim-batch bounds: " << bad.what() << '\n';
        return exit_bad_input;
    }
    // Notes go out before the run's own lines, so the normalisations are read first.
    for (const std::string& note : request.notes) streams.err << "trialsim-batch bounds: " << note << '\n';
    SummarisedDiagnostics diagnostics(streams.err);
    DiagnosticLines lines(diagnostics);
    if (!settle_b(request, lines)) {
        // Flushed first so the summarised run lines precede the refusal; settle_b fails only for
        // Haybittle, hence the message names --haybittle.
        diagnostics.flush();
        streams.err << "trialsim-batch bounds: --haybittle: no b up to 10 lets the last analysis spend --alpha\n";
        return exit_bad_input;
    }
    const BoundaryTable table =
        boundary_table(request.rule, request.information, request.cumulative_error, diagnostics);
    // Flushed before the check so every run line is out before the verdict, whether table or
    // refusal.
    diagnostics.flush();
    // Checked against the normalised alpha in the rule, not the typed one; a failing table prints
    // nothing on standard output and returns exit_refused.
    if (const auto fault = unprintable_value(table, request.rule.type1_error)) {
        streams.err << "trialsim-batch bounds: no table is printed; " << *fault << '\n';
        return exit_refused;
    }
    print_boundary_table(streams.out, table);
    return exit_ok;
}

constexpr const char* bounds_description = "Group sequential boundaries for given information at each analysis";

constexpr const char* bounds_footer =
    "The boundaries are those that a simulated trial whose observed information at analyses 1..K equals --info "
    "gets at each analysis in turn: information fractions relative to the last value (capped at 1), each value "
    "raised to at least the previous one plus 1.0E-4.\n\n"
    "The values are checked, normalised and raised as a run does: an --alpha of 1.0E-6 or less is taken as 0.05 "
    "and a --haybittle b of 0.01 or less as 3 (as the dialogs take them), a --vmin at or below 1.0E-8 as the "
    "default; a Siegmund b below 0.001 becomes 3 and is raised by 0.1 while the error of the repeated test exceeds "
    "alpha, a Haybittle b while the last analysis cannot spend alpha (up to 10; beyond that the input is refused). "
    "These notes and the run's lines go to standard error, a line repeated once with its count.\n\n"
    "Output: a header line, then one row per analysis: k, the information used, the information fraction, the "
    "cumulative type I error allowed by that analysis (- where the method sets none), and the boundary: the "
    "statistic stops when |Z| (Z for a one-sided test) reaches it. A boundary of 5.000000 means that no stop is "
    "possible there (too little information, a use-function fraction of 0.99 or more before the last analysis, or "
    "an error that cannot be spent below 5.0). Bad input gives one line on standard error and exit status 2. A "
    "table that would show a value no boundary table can have (a number that is not finite, a negative boundary, "
    "a cumulative error outside 0 to alpha) is not printed: one line on standard error and exit status 3.";

} // namespace

void add_bounds_command(CLI::App& app, CommandStreams streams, int& status)
{
    CLI::App* command = app.add_subcommand("bounds", bounds_description);
    command->footer(bounds_footer);
    // Shared so the option strings, which CLI11 writes through references, stay alive in the
    // callback after this function returns.
    auto options = std::make_shared<BoundsOptions>();
    // No ->required(): absence is checked by parse_alpha, so it gets this command's own message
    // and exit status.
    options->alpha_option =
        command->add_option("--alpha", options->alpha, "Type I error, strictly between 0 and 1 (required), e.g. 0.05")
            ->type_name("ALPHA");
    command
        ->add_option("--sides", options->sides,
                     "1 for a one-sided test (boundaries of the two-sided test at 2 alpha), 2 for a two-sided test; "
                     "default 2")
        ->type_name("1|2");
    options->info_option =
        command
            ->add_option(
                "--info", options->info,
                "Information (variance of the score statistic) at each analysis, comma-separated, 1 to 12 values, "
                "non-negative and not decreasing, the last positive (required), e.g. 1,2,3,4,5")
            ->type_name("V1,V2,...");
    options->use_function_option =
        command
            ->add_option(
                "--use-function", options->use_function,
                "Method: Lan-DeMets use function obf (O'Brien-Fleming, 2 - 2 Phi(z(alpha/2) / sqrt(t))), pocock "
                "(alpha ln(1 + 1.71828 t)), linear (alpha t) or siegmund (needs --b); the last analysis spends all of "
                "alpha")
            ->type_name("obf|pocock|linear|siegmund");
    options->b_option =
        command
            ->add_option("--b", options->b,
                         "Constant boundary b of the Siegmund use function (positive; only with siegmund)")
            ->type_name("B");
    options->vmin_option = command
                               ->add_option("--vmin", options->vmin,
                                            "Smallest information at which the statistic may stop; below it an interim "
                                            "analysis gets 5.0 and the last "
                                            "analysis the fixed-sample boundary. Default (also for a value at or below "
                                            "1.0E-8): half the first --info "
                                            "value")
                               ->type_name("V");
    options->errors_option =
        command
            ->add_option(
                "--errors", options->errors,
                "Method: Slud-Wei error spending, the type I error to spend at each analysis, comma-separated, one per "
                "analysis, adding up to --alpha")
            ->type_name("E1,E2,...");
    options->haybittle_option =
        command
            ->add_option(
                "--haybittle", options->haybittle,
                "Method: Haybittle type, the constant boundary B (positive) of every analysis but the last; the last "
                "spends the rest of --alpha")
            ->type_name("B");
    // Runs only when bounds was the parsed subcommand; status is captured by reference, so the
    // caller's variable must outlive app.parse, while streams is copied into the closure.
    command->callback([options, streams, &status] { status = run_bounds(*options, streams); });
}

} // namespace trialsim::batch
