#pragma once
// The Completed view's own controls: in its header, the chip of the day limit ("Showing Thu, Jan
// 15", whose close mark clears it) and the jump-to-day button; under its list, "Show older" with
// the loaded and total counts, or a small spinner while a further page loads.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/watch.h"

#include <QWidget>

class QPushButton;

namespace theme {
class TextLabel;
}

namespace task_lists {

class CompletedDayControls final : public QWidget {
    Q_OBJECT
public:
    explicit CompletedDayControls(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] QPushButton *limitChip() const { return m_chip; }
    [[nodiscard]] QPushButton *jumpButton() const { return m_jump; }
    // What the picker hands back: completions on or before that day.
    void jumpTo(const QDate &date);

private:
    void sync();
    void openPicker();

    toolkit::state::Container &m_container;
    QPushButton *m_chip;
    QPushButton *m_jump;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

class ShowOlderLine final : public QWidget {
    Q_OBJECT
public:
    explicit ShowOlderLine(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] QPushButton *button() const { return m_button; }
    [[nodiscard]] theme::TextLabel *countLabel() const { return m_count; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    void loadOlder();

private:
    void sync();

    toolkit::state::Container &m_container;
    QPushButton *m_button;
    theme::TextLabel *m_count;
    QWidget *m_spinner;
    bool m_loading = false;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace task_lists
