#pragma once
// "Go to…": the view order and Settings as rows (icon, label, description; the current one
// filled and ticked), walked with the arrow keys (wrapping, key-down only, a held key moves once),
// Enter or a click goes there (replacing the location) and closes the dialog; the scratch pad and
// the assistant have no route, so choosing them does nothing. The list follows the view order
// while open; the highlight survives it, clamped.

#include "app/features/navigation/navigation_module.h"
#include "toolkit/state/watch.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <functional>

namespace overlay {
class Surface;
}

namespace sidebar {

// The text scale applied to 36 px, plus 28 (64 px at the normal scale).
[[nodiscard]] int goToRowHeight(qreal textScale);

// Paints the rows; the dialog owns the highlight. Screen readers see each row as a button.
class GoToList final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GoToList(QWidget *parent = nullptr);

    void setRows(QList<models::NavDestinationId> destinations, QString location, int highlighted);
    [[nodiscard]] int rowCount() const { return int(m_destinations.size()); }
    // The label and the description, as a screen reader reads the row.
    [[nodiscard]] QString rowName(int index) const;
    // The row of the current location.
    [[nodiscard]] bool isRowCurrent(int index) const;
    [[nodiscard]] int highlightedRow() const { return m_highlighted; }
    void chooseRow(int index);
    [[nodiscard]] int rowAt(QPoint viewportPos) const;
    [[nodiscard]] QRect rowRect(int index) const;
    [[nodiscard]] int hoveredRow() const { return m_hovered; }
    // Jumps (no animation) so that the row is in the middle, as far as the list can scroll.
    void centreRow(int index);
    void setOnChoose(std::function<void(int)> choose) { m_choose = std::move(choose); }

    QSize sizeHint() const override;

protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateScrollBar();

    QList<models::NavDestinationId> m_destinations;
    QString m_location;
    int m_highlighted = 0;
    int m_hovered = -1;
    int m_rowHeight;
    std::function<void(int)> m_choose;
};

class GoToDialog final : public QWidget {
    Q_OBJECT
public:
    using Navigate = std::function<void(const QString &route)>;

    GoToDialog(toolkit::state::Container &container, overlay::Surface &surface, QString location,
               Navigate navigate, QWidget *parent = nullptr);

    [[nodiscard]] const QList<models::NavDestinationId> &destinations() const { return m_destinations; }
    [[nodiscard]] int highlightedIndex() const { return m_highlighted; }
    [[nodiscard]] GoToList *list() const { return m_list; }
    void moveHighlight(int delta);
    // Closes the dialog, then goes to the route.
    void goTo(const QString &route);
    void choose(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild(const QList<models::NavDestinationId> &order);

    overlay::Surface &m_surface;
    QString m_location;
    Navigate m_navigate;
    QList<models::NavDestinationId> m_destinations;
    int m_highlighted = 0;
    bool m_opened = false;
    GoToList *m_list;
    toolkit::state::Watch m_watch; // last
};

// Opens the dialog over `context` for the current location; a click outside dismisses it.
overlay::Surface *showGoToDialog(QWidget *context, toolkit::state::Container &container, const QString &location,
                                 GoToDialog::Navigate navigate);

} // namespace sidebar
