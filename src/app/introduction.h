#pragma once
// The "&Contents..." command of the Help menu: the introduction dialog.

namespace trialsim {

class DialogLayer;

/// Shows the introduction (template 110) modally and releases it when the
/// user closes it with "OK" or the close box. Called on the GUI thread.
void show_introduction(DialogLayer& dialogs);

} // namespace trialsim
