#pragma once
// The page of one date "/dates/:date": what was made or completed that day, by kind. A route
// text that is no yyyy-MM-dd date shows as the title and loads nothing.

#include "app/features/calendar/state/date_entities.h"
#include "toolkit/state/state.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace calendar {

class DateEntitiesView;

class DatePage final : public QWidget {
public:
    enum class Shown { nothing, loading, error, empty, list };

    DatePage(toolkit::state::Container &container, QString date, QWidget *parent = nullptr);
    ~DatePage() override;

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] DateEntitiesView *list() const { return m_list; }

private:
    void setBody(Shown shown, QWidget *body);

    toolkit::state::Container &m_container;
    QString m_date;
    Shown m_shown = Shown::nothing;
    QLabel *m_title;
    QLabel *m_subtitle;
    QVBoxLayout *m_column;
    QWidget *m_body = nullptr;
    DateEntitiesView *m_list = nullptr;
    toolkit::state::Watch m_watch; // last
};

// The grouped rows, painted: a header per kind with its count, then one row per entity with its
// clock time. A tap opens the row's item.
class DateEntitiesView final : public QWidget {
public:
    static constexpr int kSectionHeight = 36;
    static constexpr int kRowHeight = 44;

    DateEntitiesView(std::function<void(const DateEntity &)> open, QWidget *parent = nullptr);
    void setEntities(const QList<DateEntity> &entities);
    [[nodiscard]] const QList<DateEntityGroup> &groups() const { return m_groups; }
    // The entity of a row, counting rows over every section.
    [[nodiscard]] std::optional<QRectF> rowRect(int row) const;
    void openRow(int row);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] const DateEntity *entityAt(const QPointF &point) const;

    std::function<void(const DateEntity &)> m_open;
    QList<DateEntityGroup> m_groups;
};

} // namespace calendar
