#include "sweep/task_result_check.h"

#include <memory>
#include <variant>

#include "design/design_file_values.h"
#include "design/design_keys.h"
#include "design/trial_design.h"
#include "design/values_that_ran.h"
#include "design_files/design_file.h"
#include "design_files/design_loading.h"
#include "results/results_reading.h"

namespace trialsim {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

std::string setting_text(const std::variant<int, std::string>& value)
{
    if (const int* choice = std::get_if<int>(&value)) return std::to_string(*choice);
    return std::get<std::string>(value);
}

std::string setting_text(const std::variant<int, std::string_view>& value)
{
    if (const int* choice = std::get_if<int>(&value)) return std::to_string(*choice);
    return std::string(std::get<std::string_view>(value));
}

// The first setting in which the result's design differs from the point's
// design file as `run` confirms it.
std::string design_difference(const RunResults& results, const std::string& design_text)
{
    const DesignFileReading reading = parse_design_file(design_text);
    auto design = std::make_unique<TrialDesign>();
    if (reading.problem || load_design_contents(reading.contents, *design)) return "its point's design file is damaged";
    const std::vector<DesignFileValue> values = design_file_values(*design);
    if (values.size() != results.design.size()) return "it was run on another design than its point's";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const DesignFileSetting& setting = results.design[i];
        const std::string expected =
            std::holds_alternative<int>(values[i].value)
                ? setting_text(values[i].value)
                : text_that_ran(*design, values[i].key, std::get<std::string_view>(values[i].value));
        if (setting.section != category_name(values[i].category) || setting.key != values[i].key ||
            setting_text(setting.value) != expected)
            return "it was run on another design than its point's (" + std::string(values[i].key) + " is \"" +
                   expected + "\" in the point's design file, \"" + setting_text(setting.value) + "\" in the result)";
    }
    return {};
}

std::string label_difference(const RunResults& results, const TaskPoint& point)
{
    for (std::size_t k = 0; k < point.varied.size() && k < point.values.size(); ++k)
        for (const DesignFileSetting& setting : results.design)
            if (setting.key == point.varied[k] && setting_text(setting.value) != point.values[k])
                return "the list of points gives " + point.varied[k] + "=" + point.values[k] + ", the result ran " +
                       point.varied[k] + "=" + setting_text(setting.value);
    return {};
}

} // namespace

std::string task_result_problem(const std::string& result_text, const Reading<RunResults>& reading,
                                const TaskPoint& point)
{
    // run --json writes its document from the '{', with no mark before it: a
    // file that starts otherwise was made or edited by something else.
    if (result_text.starts_with(byte_order_mark)) return "starts with a byte-order mark";
    if (!result_text.starts_with('{')) return "not a results document of trialsim-batch run --json";
    if (const std::string* problem = std::get_if<std::string>(&reading))
        return "damaged, not a results document of trialsim-batch run --json (" + *problem + ")";
    const RunResults& results = std::get<RunResults>(reading);
    if (std::string difference = design_difference(results, point.design_text); !difference.empty()) return difference;
    return label_difference(results, point);
}

} // namespace trialsim
