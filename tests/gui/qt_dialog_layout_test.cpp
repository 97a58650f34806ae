// Every template's dialog as the Qt layer lays it out: each control of the
// template is there with its id, kind, caption and group box, in reading
// order; no two controls overlap, each lies inside its group box and the
// dialog; and no text is cut off.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "dialogs/dialog_catalog.h"
#include "platform/qt/qt_dialog_layer.h"
#include "platform/qt/qt_template_dialog.h"
#include "platform/text_paragraphs.h"

namespace trialsim {
namespace {

// Returns the caption a widget shows: a label's text, a button's text (push and radio buttons both
// derive from QAbstractButton), or a group box's title. Any other widget, a line edit included,
// gives an empty string, so edits are not compared by text.
std::string text_of(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text().toStdString();
    if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) return box->title().toStdString();
    return {};
}

// Maps a template kind to the Qt class that should carry it. qobject_cast also accepts subclasses.
// A kind outside the switch matches no widget.
bool is_kind(const QWidget& widget, ControlKind kind)
{
    switch (kind) {
    case ControlKind::static_text: return qobject_cast<const QLabel*>(&widget) != nullptr;
    case ControlKind::group_box: return qobject_cast<const QGroupBox*>(&widget) != nullptr;
    case ControlKind::edit: return qobject_cast<const QLineEdit*>(&widget) != nullptr;
    case ControlKind::radio_button: return qobject_cast<const QRadioButton*>(&widget) != nullptr;
    case ControlKind::push_button: return qobject_cast<const QPushButton*>(&widget) != nullptr;
    }
    return false;
}

/// The title of the group box that encloses `widget`, "" at the top level.
std::string enclosing_group(const QWidget& widget)
{
    // Walks up from the direct parent until the first QGroupBox, so for nested boxes the innermost
    // title is returned. The walk stops when a parent is null.
    for (const QWidget* parent = widget.parentWidget(); parent != nullptr; parent = parent->parentWidget())
        if (const auto* box = qobject_cast<const QGroupBox*>(parent)) return box->title().toStdString();
    return {};
}

// The parameter is a template id taken from every_template. Each test gets a freshly created
// dialog for that template, and matched_ pairs every template control with its widget.
class QtTemplateLayout : public ::testing::TestWithParam<int> {
protected:
    // A QApplication must exist before any widget is made. Showing the dialog and processing
    // events lets the layout settle, so geometry and visibility are final before match_controls
    // and the tests measure them. If the ASSERT fails, the test body does not run.
    void SetUp() override
    {
        gui_testing::application();
        handle_ = layer_.create_dialog(layout());
        dialog_ = layer_.dialog_widget(handle_);
        ASSERT_NE(dialog_, nullptr);
        dialog_->show();
        QApplication::processEvents();
        matched_ = match_controls();
    }

    void TearDown() override
    {
        // The dialog is hidden before its handle is released.
        if (dialog_ != nullptr) dialog_->hide();
        layer_.release_dialog(handle_);
    }

    // Precondition: GetParam() is an id that find_dialog_template knows, which every_template
    // ensures by drawing ids from the catalog.
    const DialogTemplate& layout() const { return *find_dialog_template(GetParam()); }

    /// What each template control shows: its caption, or for a static text
    /// that is part of a paragraph, the paragraph's whole text.
    std::vector<std::string> shown_texts() const
    {
        // The result is parallel to layout().controls: one entry per control.
        std::vector<std::string> shown;
        for (std::size_t first = 0; first < layout().controls.size();) {
            // paragraph_end gives the index just past the run that starts at `first`. The loop
            // advances to it, so each control is covered once. Example: if controls 2, 3 and 4
            // form one paragraph, end is 5, and entries 2 to 4 all receive
            // paragraph_text(layout(), 2, 5).
            const std::size_t end = paragraph_end(layout(), first);
            const std::string text =
                end > first + 1 ? paragraph_text(layout(), first, end) : std::string(layout().controls[first].text);
            // A lone control (end == first + 1) inserts its own caption once.
            shown.insert(shown.end(), end - first, text);
            first = end;
        }
        return shown;
    }

    /// The widget of each template control, in template order: the one with
    /// its id, or for an unaddressed control the first unclaimed widget of
    /// its kind with what it shows; the texts of one paragraph share their
    /// label. nullptr when there is none.
    std::vector<QWidget*> match_controls() const
    {
        // matched is filled in template order, so matched.back() is always the widget of control i
        // - 1.
        std::vector<QWidget*> matched;
        const QList<QWidget*> all = dialog_->findChildren<QWidget*>();
        const std::vector<std::string> shown = shown_texts();
        for (std::size_t i = 0; i < layout().controls.size(); ++i) {
            const ControlTemplate& control = layout().controls[i];
            // Controls of one paragraph show the same text and share one label. The control
            // therefore reuses the previous control's widget when its shown text is equal and the
            // run from i - 1 reaches past i.
            if (i > 0 && shown[i] == shown[i - 1] && paragraph_end(layout(), i - 1) > i) {
                matched.push_back(matched.back());
                continue;
            }
            QWidget* found = nullptr;
            for (QWidget* widget : all) {
                // Already-claimed widgets are skipped. Two unaddressed controls with the same kind
                // and text then get two distinct widgets, taken in findChildren order.
                const bool claimed = std::ranges::find(matched, widget) != matched.end();
                // An addressed control matches only by the id property. An unaddressed one must
                // lack that property and match on both kind and shown text.
                const QVariant id = widget->property(qt::control_id_property);
                const bool same = control.id != unaddressed_control
                                      ? id.isValid() && id.toInt() == control.id
                                      : !id.isValid() && is_kind(*widget, control.kind) && text_of(*widget) == shown[i];
                if (same && !claimed) {
                    found = widget;
                    break;
                }
            }
            // nullptr is pushed when nothing matches. The tests assert non-null before they
            // dereference an entry.
            matched.push_back(found);
        }
        return matched;
    }

    // Maps the widget's top-left corner into dialog coordinates and keeps its size. Widgets nested
    // in group boxes can then be compared with each other and with the dialog's rect.
    QRect in_dialog(const QWidget& widget) const { return {widget.mapTo(dialog_, QPoint(0, 0)), widget.size()}; }

    qt::QtDialogLayer layer_;
    DialogHandle handle_ = no_dialog;
    qt::TemplateDialog* dialog_ = nullptr;
    std::vector<QWidget*> matched_;
};

TEST_P(QtTemplateLayout, EveryControlIsThereWithItsIdCaptionAndGroupBox)
{
    const std::vector<std::string> shown = shown_texts();
    EXPECT_EQ(dialog_->windowTitle().toStdString(), layout().title);
    // Checks the point size of the dialog's font only.
    EXPECT_GE(dialog_->font().pointSizeF(), 8.0) << "never smaller than the templates' 8 points";
    for (std::size_t i = 0; i < layout().controls.size(); ++i) {
        const ControlTemplate& control = layout().controls[i];
        // Identifies the failing control by index, id and template caption in every message below.
        const std::string named = "control " + std::to_string(i) + " (id " + std::to_string(control.id) + ", \"" +
                                  std::string(control.text) + "\")";
        const QWidget* widget = matched_[i];
        ASSERT_NE(widget, nullptr) << named << " is missing";
        EXPECT_TRUE(is_kind(*widget, control.kind)) << named;
        // Edits are skipped because text_of returns an empty string for a QLineEdit.
        if (control.kind != ControlKind::edit) {
            EXPECT_EQ(text_of(*widget), shown[i]) << named;
        }
        // Push buttons are exempt from the group check; another test requires them to form the
        // bottom row.
        if (control.kind != ControlKind::push_button) {
            EXPECT_EQ(enclosing_group(*widget), control.group) << named;
        }
        if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            EXPECT_EQ(button->isDefault(), control.is_default) << named;
            // "&OK": Alt+O presses the button.
            const auto amp = control.text.find('&');
            const QKeySequence mnemonic =
                amp == std::string_view::npos
                    ? QKeySequence()
                    : QKeySequence(QStringLiteral("Alt+") + QChar(control.text[amp + 1]).toUpper());
            EXPECT_EQ(QKeySequence::mnemonic(button->text()), mnemonic) << named;
        }
        EXPECT_TRUE(widget->isVisible()) << named;
    }
    // Nothing beyond the template: one widget per control, one per paragraph.
    const auto count = [&](ControlKind kind) {
        // Counts template controls of one kind through the ControlTemplate::kind projection.
        return std::ranges::count(layout().controls, kind, &ControlTemplate::kind);
    };
    // The set collapses the label shared by a paragraph's controls, so `labels` counts one label
    // per paragraph. findChildren counts all descendants, so any extra widget of a checked kind
    // fails these comparisons.
    const auto distinct_labels = std::set<QWidget*>(matched_.begin(), matched_.end());
    const auto labels =
        std::ranges::count_if(distinct_labels, [](QWidget* w) { return qobject_cast<QLabel*>(w) != nullptr; });
    EXPECT_EQ(dialog_->findChildren<QLabel*>().size(), labels);
    EXPECT_EQ(dialog_->findChildren<QLineEdit*>().size(), count(ControlKind::edit));
    EXPECT_EQ(dialog_->findChildren<QRadioButton*>().size(), count(ControlKind::radio_button));
    EXPECT_EQ(dialog_->findChildren<QPushButton*>().size(), count(ControlKind::push_button));
    EXPECT_EQ(dialog_->findChildren<QGroupBox*>().size(), count(ControlKind::group_box));
}

TEST_P(QtTemplateLayout, NoTwoControlsOverlapAndEachLiesInItsGroupBox)
{
    // Every control rect must lie inside the dialog's own rect, which starts at (0, 0) like
    // in_dialog.
    const QRect whole = dialog_->rect();
    std::vector<std::pair<QRect, std::size_t>> leaves;
    for (std::size_t i = 0; i < matched_.size(); ++i) {
        ASSERT_NE(matched_[i], nullptr);
        const ControlTemplate& control = layout().controls[i];
        // place is in dialog coordinates, the same frame as `whole` and the group box rects.
        const QRect place = in_dialog(*matched_[i]);
        EXPECT_TRUE(whole.contains(place)) << "control " << i << " leaves the dialog";
        if (!control.group.empty()) {
            // The enclosing box is the first matched group box whose title equals the control's
            // group.
            const auto box = std::ranges::find_if(matched_, [&](const QWidget* widget) {
                return qobject_cast<const QGroupBox*>(widget) != nullptr && text_of(*widget) == control.group;
            });
            ASSERT_NE(box, matched_.end());
            EXPECT_TRUE(in_dialog(**box).contains(place)) << "control " << i << " leaves \"" << control.group << '"';
        }
        // Group boxes are left out of the pairwise check because they contain their children.
        if (control.kind != ControlKind::group_box) leaves.emplace_back(place, i);
    }
    // Pairs that map to the same widget (one paragraph label) are skipped, since a widget overlaps
    // itself.
    for (std::size_t a = 0; a < leaves.size(); ++a)
        for (std::size_t b = a + 1; b < leaves.size(); ++b)
            if (matched_[leaves[a].second] != matched_[leaves[b].second]) {
                EXPECT_FALSE(leaves[a].first.intersects(leaves[b].first))
                    << "controls " << leaves[a].second << " and " << leaves[b].second << " overlap";
            }
    // Group boxes side by side in the same enclosing group must not overlap either.
    for (std::size_t a = 0; a < matched_.size(); ++a)
        for (std::size_t b = a + 1; b < matched_.size(); ++b) {
            // Only group boxes with the same enclosing group are compared. A box nested in another
            // is meant to lie inside it.
            const ControlTemplate& first = layout().controls[a];
            const ControlTemplate& second = layout().controls[b];
            if (first.kind == ControlKind::group_box && second.kind == ControlKind::group_box &&
                first.group == second.group) {
                EXPECT_FALSE(in_dialog(*matched_[a]).intersects(in_dialog(*matched_[b])))
                    << "group boxes " << a << " and " << b << " overlap";
            }
        }
}

TEST_P(QtTemplateLayout, ControlsFollowTheTemplatesReadingOrder)
{
    // Top to bottom: a control never sits above the one listed before it
    // (a label and the field beside it share a row).
    constexpr int same_row = 3;
    // Starts at 0, so the first control may be anywhere at or below y = -3.
    int previous_middle = 0;
    for (std::size_t i = 0; i < matched_.size(); ++i) {
        ASSERT_NE(matched_[i], nullptr);
        // Push buttons are checked separately below.
        if (layout().controls[i].kind == ControlKind::push_button) continue;
        const QRect place = in_dialog(*matched_[i]);
        // A group box is placed by its top, because its centre falls among the controls it
        // encloses. Example with same_row = 3: a label centred at y = 40 followed by an edit
        // centred at y = 38 passes, since 38 >= 37.
        const int middle = layout().controls[i].kind == ControlKind::group_box ? place.top() : place.center().y();
        EXPECT_GE(middle, previous_middle - same_row) << "control " << i;
        previous_middle = middle;
    }
    // The push buttons form the bottom row.
    int lowest_other = 0;
    // lowest_other is the greatest bottom edge of every non-button control. QRect::bottom() is top
    // + height - 1.
    for (std::size_t i = 0; i < matched_.size(); ++i)
        if (layout().controls[i].kind != ControlKind::push_button)
            lowest_other = std::max(lowest_other, in_dialog(*matched_[i]).bottom());
    for (std::size_t i = 0; i < matched_.size(); ++i) {
        if (layout().controls[i].kind == ControlKind::push_button) {
            // Strictly greater: a button's top must lie below every other control.
            EXPECT_GT(in_dialog(*matched_[i]).top(), lowest_other) << "button " << i;
        }
    }
}

TEST_P(QtTemplateLayout, NoTextIsCutOff)
{
    for (std::size_t i = 0; i < matched_.size(); ++i) {
        ASSERT_NE(matched_[i], nullptr);
        const QWidget& widget = *matched_[i];
        const std::string named = "control " + std::to_string(i);
        // A word-wrapped label must be at least as tall as its text needs at its current width.
        if (const auto* label = qobject_cast<const QLabel*>(&widget); label != nullptr && label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << named;
        } else if (qobject_cast<const QGroupBox*>(&widget) != nullptr) {
            // Only the width of a group box is checked, against its minimum size hint, so its
            // title fits.
            EXPECT_GE(widget.width(), widget.minimumSizeHint().width()) << named;
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
            // A short entry fits whole; a list shows at least 40 digits.
            const int length = std::min(layout().controls[i].entry_length, 40);
            // Example: entry_length 12 needs room for 12 zeros; entry_length 60 is capped at 40
            // zeros.
            EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(QString(length, u'0'))) << named;
        } else {
            // Any other widget must be at least as large as its size hint in both directions.
            EXPECT_GE(widget.width(), widget.sizeHint().width()) << named;
            EXPECT_GE(widget.height(), widget.sizeHint().height()) << named;
        }
    }
    // The title is measured in the dialog's font made bold.
    QFont caption = dialog_->font();
    caption.setBold(true);
    // Strictly wider than the bold title text.
    EXPECT_GT(dialog_->width(), QFontMetrics(caption).horizontalAdvance(dialog_->windowTitle()))
        << "the caption shows the whole title";
}

// Collects every catalog template id in catalog order.
std::vector<int> every_template()
{
    std::vector<int> all;
    for (const DialogTemplate& shown : dialog_templates()) all.push_back(shown.id);
    return all;
}

// Test names read like "Template252", using the template id.
INSTANTIATE_TEST_SUITE_P(Qt, QtTemplateLayout, ::testing::ValuesIn(every_template()),
                         [](const auto& param_info) { return "Template" + std::to_string(param_info.param); });

} // namespace
} // namespace trialsim
