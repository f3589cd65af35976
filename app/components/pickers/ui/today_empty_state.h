#pragma once
// The Today view's empty state: the logo, "Start with one thing." for someone with no task at
// all, else the title and message the view chose when it was made, and "Add task" except on a
// compact window.

#include <QWidget>

#include <functional>

namespace logo {
class EmptyStateView;
}

namespace pickers {

class TodayEmptyState final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::function<void()> onAddTask;
        int completedTodayCount = 0;
        bool noTasksAtAll = false;
        // The pair the Today view drew from its lists (by completedTodayCount) when it made it.
        QString title;
        QString message;
    };

    explicit TodayEmptyState(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] logo::EmptyStateView *view() const { return m_view; }
    [[nodiscard]] bool hasAddButton() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    Inputs m_inputs;
    QString m_chosenTitle;
    QString m_chosenMessage;
    logo::EmptyStateView *m_view = nullptr;
    bool m_compact = false;
};

} // namespace pickers
