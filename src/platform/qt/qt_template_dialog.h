#pragma once
// A modal dialog laid out from one of the program's templates, its controls
// found by control id. The close box and the Escape key do not reject the
// dialog on their own: they ask the dialog layer, which treats them as the
// button with the cancel id.

#include <QDialog>

#include <functional>
#include <map>

#include "platform/dialog_templates.h"

namespace trialsim::qt {

/// Widget property holding a control's id; every control that has one carries it.
inline constexpr char control_id_property[] = "trialsim_control_id";
/// Dialog property holding the template number.
inline constexpr char template_id_property[] = "trialsim_template_id";

class TemplateDialog final : public QDialog {
    Q_OBJECT

public:
    /// Builds the dialog and its controls from `layout` (qt_dialog_builder.h).
    explicit TemplateDialog(const DialogTemplate& layout, QWidget* owner = nullptr);

    const DialogTemplate& layout() const { return layout_; }

    /// The widget of control `control_id`, or nullptr when the template has none.
    QWidget* control(int control_id) const;

    /// Every addressed control's widget, by id.
    const std::map<int, QWidget*>& controls() const { return controls_; }

    /// What the close box and Escape do; without it they end the dialog with
    /// the cancel id.
    void set_close_request(std::function<void()> request);

    void reject() override;

private:
    const DialogTemplate& layout_;
    std::map<int, QWidget*> controls_;
    std::function<void()> close_request_;
};

} // namespace trialsim::qt
