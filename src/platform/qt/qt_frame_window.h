#pragma once
// The frame window: menu bar, the child windows in a multiple-document area,
// and a status line that shows the progress of a long run with a Stop button
// beside it; Escape stops too while the line shows. Its close request runs
// the program's close hook first. GUI thread only.

#include <QMainWindow>

#include <functional>

class QLabel;
class QMdiArea;
class QProgressBar;
class QPushButton;
class QShortcut;

namespace trialsim::qt {

class FrameWindow final : public QMainWindow {
    Q_OBJECT

public:
    FrameWindow();

    QMdiArea& area() { return *area_; }
    void set_close_hook(std::function<void()> hook) { close_hook_ = std::move(hook); }
    void set_close_question(std::function<std::optional<std::string>()> question)
    {
        close_question_ = std::move(question);
    }
    void set_fixed_size(bool fixed);
    void set_maximize_box(bool shown);

    /// "Simulating: done of total replicates" with a bar, in the status line.
    void show_progress(int done, int total);
    void hide_progress();
    /// Called by Stop and Escape while the progress shows.
    void set_stop_routine(std::function<void()> routine) { stop_routine_ = std::move(routine); }
    QPushButton& stop_button() { return *stop_button_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* area_;
    QLabel* progress_text_;
    QProgressBar* progress_bar_;
    QPushButton* stop_button_;
    QShortcut* stop_key_;
    std::function<void()> close_hook_;
    std::function<std::optional<std::string>()> close_question_;
    std::function<void()> stop_routine_;
    bool stopping_ = false; // Stop pressed during the progress shown

    void stop();
};

} // namespace trialsim::qt
