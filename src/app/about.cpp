/*
 * Builds the About box's text from the program version, a one-line description and the licence
 * note, and shows it in an information message box.
 */
#include "app/about.h"

#include "platform/window_layer.h"
#include "results/program_version.h"

namespace trialsim {

std::string about_text()
{
    return "trialsim " + std::string(program_version()) +
           "\nA planner for group-sequential survival trials."
           "\n\nReleased under the MIT licence: see the file LICENSE that comes with the program.";
}

void show_about(WindowLayer& windows) { windows.message_box(about_text(), about_caption, MessageIcon::information); }

} // namespace trialsim
