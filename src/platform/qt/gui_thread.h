#pragma once
// Qt widgets live on the GUI thread only. The command loop, the modal input
// dialogs and the simulation run on the program thread; whatever they need
// from widgets is handed to the GUI thread here, and the program thread waits
// until it is done. The program thread never touches a widget itself.

#include <functional>

namespace trialsim::qt {

/// Runs `work` on the thread of the QApplication and returns once it has
/// finished (a modal dialog's nested event loop included). On the GUI thread
/// itself `work` runs at once.
void run_on_gui_thread(const std::function<void()>& work);

/// True on the thread of the QApplication.
bool on_gui_thread();

} // namespace trialsim::qt
