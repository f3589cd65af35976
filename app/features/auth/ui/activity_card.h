#pragma once
// "Your activity": the all-time counts of tasks created, completed, notes and knowledge
// entries, four tiles in a row; placeholder bars while loading, an inline error with
// "Try again" when a count failed.

#include "toolkit/state/state.h"

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace auth {

class ActivityCard final : public QWidget {
public:
    struct Colors {
        QColor fill;
        QColor title; // the title and the numbers
        QColor label;
    };

    ActivityCard(toolkit::state::Container &container, Colors colors, QWidget *parent = nullptr);

    // "loading", "partial", "values" or "error": what the card shows now.
    [[nodiscard]] QString shown() const { return m_shown; }
    [[nodiscard]] QStringList values() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    toolkit::state::Container &m_container;
    Colors m_colors;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    QString m_shown;
    toolkit::state::Watch m_watch;
};

} // namespace auth
