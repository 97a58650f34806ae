#pragma once
// The per-user settings store on Qt: QSettings of the windowing layer's own
// organisation and product ("trialsim" / "windowing-layer"), so on Linux the
// file ~/.config/trialsim/windowing-layer.conf. A key-value store has no
// empty groups, so a group exists through its "Class" value, the class text
// it was created with.

#include <QString>

#include "platform/window_layer.h"

namespace trialsim::qt {

inline constexpr const char* settings_organisation = "trialsim";
inline constexpr const char* settings_product = "windowing-layer";

class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore(QString organisation = settings_organisation, QString product = settings_product);

    bool create_group(std::string_view path, std::string_view class_text) override;
    bool set_u32(std::string_view path, std::string_view name, std::uint32_t value) override;

private:
    QString organisation_;
    QString product_;
};

} // namespace trialsim::qt
