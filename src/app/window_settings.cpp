/*
 * Writes the closing settings; "Messages" is set only when creating the first group succeeds.
 */
#include "app/window_settings.h"

#include "platform/window_layer.h"

namespace trialsim {

void store_window_settings(SettingsStore& store)
{
    if (store.create_group("", settings_class_text)) store.set_u32("", "Messages", 0);
    store.create_group(program_settings_group, settings_class_text);
}

} // namespace trialsim
