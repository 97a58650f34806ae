#pragma once
// The program's parts on the headless layers, as the desktop program creates
// them once: design, report, generator, control state, dialog layer and
// windowing layer. Tests queue what the user does, then run commands.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/command_loop.h"
#include "app/control_state.h"
#include "app/presentation.h"
#include "app/title_buttons.h"
#include "design/trial_design.h"
#include "engine/simulation_results.h"
#include "numerics/subtractive_generator.h"
#include "dialogs/dialog_resources.h"
#include "platform/headless/headless_dialog_layer.h"
#include "platform/headless/headless_window_layer.h"
#include "report/simulation_report.h"

namespace trialsim::testing_support {

/// Waits up to ten seconds for `condition`; a loop that never gets there
/// fails the test instead of hanging it.
inline bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Queues the default button of every dialog of command `command` (1..6):
/// the user presses OK on the texts shown. The boundary dialogs are two:
/// the method, then the use function.
inline void press_ok_in(HeadlessDialogLayer& dialogs, int command)
{
    dialogs.press_default();
    if (command == 3) dialogs.press_default();
}

class ProgramFixture : public ::testing::Test {
protected:
    TrialDesign design;
    std::unique_ptr<SimulationReport> report = std::make_unique<SimulationReport>();
    std::unique_ptr<SimulationResults> results = std::make_unique<SimulationResults>();
    SubtractiveGenerator generator;
    ControlState control;
    HeadlessDialogLayer dialogs;
    HeadlessWindowLayer windows;

    // What the loop keeps from one command to the next besides the parts
    // above, carried between the contexts that the tests make.
    ConfirmedDesign confirmed_design;

    CommandLoopContext context(Presentation& presentation)
    {
        CommandLoopContext program{design, *report, *results, generator, control, dialogs, windows, presentation};
        program.confirmed = confirmed_design;
        return program;
    }

    /// Runs command `command` of button `command` as the loop would.
    bool run_command(Presentation& presentation, int command)
    {
        CommandLoopContext program = context(presentation);
        const bool go_on = handle_command(program, {command, title_button(command).face});
        confirmed_design = program.confirmed;
        return go_on;
    }
};

} // namespace trialsim::testing_support
