#include "platform/qt/qt_dialog_builder.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/qt/qt_template_dialog.h"
#include "platform/text_paragraphs.h"

namespace trialsim::qt {
namespace {

/// Paragraphs (text_paragraphs.h) are wrapped at this many average characters.
constexpr int paragraph_columns = 84;
/// A label this long stands above its edit instead of beside it.
constexpr std::size_t stacked_label_length = 50;
/// Entry texts up to this length get a field just wide enough for them; the
/// longer ones are lists and get `list_columns` digits, growing with the dialog.
constexpr int short_entry_length = 16;
constexpr int list_columns = 44;
constexpr int button_columns = 10;

QString to_qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// A group box's (or the dialog's) grid: column 0 labels, column 1 fields.
struct Container {
    QWidget* parent = nullptr;
    QGridLayout* grid = nullptr;
    int rows = 0;
    int offset = 0;                   // x of the grid's column 0 from the dialog's body
    std::vector<QLabel*> side_labels; // labels beside their fields, in column 0
};

bool ends_sentence(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    return last != std::string_view::npos && std::string_view(".:)").find(text[last]) != std::string_view::npos;
}

/// A static text that follows the one before it without a gap: the text
/// before it (a heading, say) ends no sentence, or it starts in lower case.
bool continues(std::string_view previous, std::string_view text)
{
    const bool lower_case_start = !text.empty() && text.front() >= 'a' && text.front() <= 'z';
    return !ends_sentence(previous) || lower_case_start;
}

int widest_label(const Container& container)
{
    int width = 0;
    for (const QLabel* label : container.side_labels) width = std::max(width, label->sizeHint().width());
    return width;
}

class Builder {
public:
    Builder(QDialog& dialog, const DialogTemplate& layout) : dialog_(dialog), layout_(layout) {}

    std::map<int, QWidget*> build();

private:
    /// Adds control `index` and returns the index of the next control to add.
    std::size_t add(std::size_t index);
    void add_group_box(const ControlTemplate& control, Container& into);
    std::size_t add_static(std::size_t index, Container& into);
    void add_edit(const ControlTemplate& control, Container& into);
    void add_radio(const ControlTemplate& control, Container& into);
    void add_button(const ControlTemplate& control);
    QLabel* make_label(std::size_t index, const std::string& text, QWidget* parent) const;
    bool labels_next_edit(std::size_t index) const;
    bool has_paragraphs() const;
    int text_width(int columns) const;
    void keep(const ControlTemplate& control, QWidget* widget);
    void fit_title(QBoxLayout& root) const;
    void align_field_columns();

    QDialog& dialog_;
    const DialogTemplate& layout_;
    std::map<std::string_view, Container> groups_;
    std::map<std::string_view, QButtonGroup*> radio_groups_;
    std::vector<QPushButton*> buttons_;
    std::map<int, QWidget*> controls_;
    int pending_edit_row_ = -1; // row of a label waiting for its edit, -1 for none
    bool pending_edit_stacked_ = false;
};

std::map<int, QWidget*> Builder::build()
{
    auto* root = new QVBoxLayout(&dialog_);
    root->setSizeConstraint(QLayout::SetFixedSize);
    fit_title(*root);
    auto* body = new QGridLayout;
    body->setColumnStretch(1, 1);
    if (has_paragraphs()) body->setVerticalSpacing(0); // make_label spaces the paragraphs
    root->addLayout(body);
    groups_[{}] = Container{&dialog_, body, 0, 0, {}};

    for (std::size_t index = 0; index < layout_.controls.size();) index = add(index);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : buttons_) row->addWidget(button);
    if (buttons_.size() == 1) row->addStretch(1);
    root->addSpacing(root->spacing());
    root->addLayout(row);
    align_field_columns();
    return controls_;
}

/// The caption shows the whole title, close box beside it.
void Builder::fit_title(QBoxLayout& root) const
{
    QFont caption_font = dialog_.font();
    caption_font.setBold(true);
    const QFontMetrics metrics(caption_font);
    const int close_box_room = 4 * metrics.height();
    root.addStrut(metrics.horizontalAdvance(dialog_.windowTitle()) + close_box_room);
}

/// Fields beside labels start at the same x in every group box: each grid's
/// label column is widened to the one that reaches furthest.
void Builder::align_field_columns()
{
    const auto field_x = [](const Container& container) {
        return container.offset + widest_label(container) + container.grid->horizontalSpacing();
    };
    int target = 0;
    for (const auto& [name, container] : groups_)
        if (!container.side_labels.empty()) target = std::max(target, field_x(container));
    for (auto& [name, container] : groups_)
        if (!container.side_labels.empty())
            container.grid->setColumnMinimumWidth(0, widest_label(container) + target - field_x(container));
}

std::size_t Builder::add(std::size_t index)
{
    const ControlTemplate& control = layout_.controls[index];
    if (control.kind == ControlKind::push_button) {
        add_button(control);
        return index + 1;
    }
    const auto group = groups_.find(control.group);
    Container& into = group != groups_.end() ? group->second : groups_.at({});
    switch (control.kind) {
    case ControlKind::group_box: add_group_box(control, into); break;
    case ControlKind::static_text: return add_static(index, into);
    case ControlKind::edit: add_edit(control, into); break;
    case ControlKind::radio_button: add_radio(control, into); break;
    case ControlKind::push_button: break;
    }
    return index + 1;
}

void Builder::add_group_box(const ControlTemplate& control, Container& into)
{
    auto* box = new QGroupBox(to_qstring(control.text), into.parent);
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    into.grid->addWidget(box, into.rows++, 0, 1, 2);
    const int offset = into.offset + box->contentsRect().left() + grid->contentsMargins().left();
    groups_[control.text] = Container{box, grid, 0, offset, {}};
    keep(control, box);
}

bool Builder::has_paragraphs() const { return is_text_page(layout_); }

bool Builder::labels_next_edit(std::size_t index) const
{
    const ControlTemplate& label = layout_.controls[index];
    if (index + 1 >= layout_.controls.size() || label.text.size() > paragraph_length) return false;
    const ControlTemplate& next = layout_.controls[index + 1];
    return next.kind == ControlKind::edit && next.group == label.group;
}

QLabel* Builder::make_label(std::size_t index, const std::string& text, QWidget* parent) const
{
    auto* label = new QLabel(to_qstring(text), parent);
    label->setTextFormat(Qt::PlainText);
    if (index > 0 && has_paragraphs()) {
        // Pages of text: a paragraph stands right under its heading, a gap
        // above it otherwise.
        const ControlTemplate& previous = layout_.controls[index - 1];
        const bool follows =
            previous.kind == ControlKind::static_text && continues(previous.text, layout_.controls[index].text);
        if (!follows) label->setContentsMargins(0, QFontMetrics(dialog_.font()).height() / 2, 0, 0);
    }
    if (text.size() > paragraph_length) {
        label->setWordWrap(true);
        const int width = text_width(paragraph_columns);
        label->setFixedSize(width, label->heightForWidth(width));
    }
    return label;
}

// A paragraph's texts become one label, which wraps its own lines.
std::size_t Builder::add_static(std::size_t index, Container& into)
{
    const ControlTemplate& control = layout_.controls[index];
    const std::size_t end = paragraph_end(layout_, index);
    QLabel* label = make_label(index, paragraph_text(layout_, index, end), into.parent);
    keep(control, label);
    if (!labels_next_edit(index)) {
        into.grid->addWidget(label, into.rows++, 0, 1, 2);
        return end;
    }
    pending_edit_stacked_ = control.text.size() >= stacked_label_length;
    if (pending_edit_stacked_) {
        into.grid->addWidget(label, into.rows++, 0, 1, 2);
    } else {
        into.grid->addWidget(label, into.rows, 0);
        into.side_labels.push_back(label);
    }
    pending_edit_row_ = into.rows;
    return end;
}

void Builder::add_edit(const ControlTemplate& control, Container& into)
{
    auto* edit = new QLineEdit(into.parent);
    keep(control, edit);
    const bool is_list = control.entry_length > short_entry_length;
    if (is_list) {
        edit->setMinimumWidth(text_width(list_columns));
    } else {
        edit->setFixedWidth(text_width(control.entry_length + 2));
    }
    const Qt::Alignment alignment = is_list ? Qt::Alignment{} : Qt::AlignLeft;
    const bool labelled = pending_edit_row_ == into.rows;
    if (labelled && !pending_edit_stacked_)
        into.grid->addWidget(edit, into.rows, 1, alignment);
    else
        into.grid->addWidget(edit, into.rows, 0, 1, 2, alignment);
    ++into.rows;
    pending_edit_row_ = -1;
}

void Builder::add_radio(const ControlTemplate& control, Container& into)
{
    auto* radio = new QRadioButton(to_qstring(control.text), into.parent);
    keep(control, radio);
    QButtonGroup*& group = radio_groups_[control.group];
    if (group == nullptr) group = new QButtonGroup(&dialog_);
    group->addButton(radio);
    into.grid->addWidget(radio, into.rows++, 0, 1, 2);
}

void Builder::add_button(const ControlTemplate& control)
{
    auto* button = new QPushButton(to_qstring(control.text), &dialog_);
    button->setMinimumWidth(text_width(button_columns));
    button->setDefault(control.is_default);
    keep(control, button);
    buttons_.push_back(button);
}

int Builder::text_width(int columns) const
{
    // Digits, since the fields hold numbers; margins for the frame and the cursor.
    constexpr int frame_margin = 12;
    return QFontMetrics(dialog_.font()).horizontalAdvance(QString(columns, u'0')) + frame_margin;
}

void Builder::keep(const ControlTemplate& control, QWidget* widget)
{
    if (control.id == unaddressed_control) return;
    widget->setProperty(control_id_property, control.id);
    controls_[control.id] = widget;
}

} // namespace

std::map<int, QWidget*> lay_out_controls(QDialog& dialog, const DialogTemplate& layout)
{
    return Builder(dialog, layout).build();
}

} // namespace trialsim::qt
