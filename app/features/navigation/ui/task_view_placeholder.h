#pragma once
// Stand-ins for the task views until they are built: the view's title over a painted list of
// the titles of its derived unit, and the fields of one task. A task screen asks the task list
// for a refresh once after its first frame.

#include "toolkit/state/watch.h"

#include <QListView>
#include <QStringListModel>
#include <QWidget>

namespace toolkit::state {
class Container;
}

namespace navigation {

enum class TaskView { today, inbox, tomorrow, next7days, someday, completed };

// A list of lines painted by one delegate: no widget per row.
class TitleList final : public QListView {
    Q_OBJECT
public:
    explicit TitleList(QWidget *parent = nullptr);
    void setTitles(const QStringList &titles);
    [[nodiscard]] QStringList titles() const { return m_model.stringList(); }

private:
    QStringListModel m_model;
};

class TaskViewPlaceholder final : public QWidget {
    Q_OBJECT
public:
    TaskViewPlaceholder(toolkit::state::Container &container, TaskView view, const QString &title,
                        QWidget *parent = nullptr);

    [[nodiscard]] TitleList *list() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    toolkit::state::Container *m_container;
    TitleList *m_list;
    bool m_refreshAsked = false;
    toolkit::state::Watch m_watch;
};

class TaskDetailPlaceholder final : public QWidget {
    Q_OBJECT
public:
    TaskDetailPlaceholder(toolkit::state::Container &container, const QString &taskId,
                          QWidget *parent = nullptr);

    [[nodiscard]] TitleList *fields() const { return m_fields; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    toolkit::state::Container *m_container;
    TitleList *m_fields;
    bool m_refreshAsked = false;
    toolkit::state::Watch m_watch;
};

} // namespace navigation
