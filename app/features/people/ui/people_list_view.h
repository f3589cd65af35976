#pragma once
// The one painted list of the people screens: organization rows (flat or as the tree with its
// indents and guides), person rows and the group headers between them, never a widget per row.
// A row shows its avatar, its title and second line cut with an ellipsis, an organization's
// people count, and "More options" fading in while it is hovered. Rows enter from their picture
// after their delay; arrows move between rows, Enter and Space open one, Delete deletes it, the
// menu key, Shift+F10 and a secondary click open its menu. In the tree a row held 500 ms lifts
// onto the window's drag layer and drops onto another row, or onto the zone that opens at the top
// to take its parent away. Screen readers read every row.

#include "app/features/people/state/people_list_rules.h"
#include "app/features/people/ui/avatars.h"
#include "toolkit/state/state.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPixmap>
#include <QRegion>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace dragdrop {
class DragSource;
}

namespace structure {
class SectionHeaderRow;
}

namespace theme {
struct AppColors;
}

namespace people {

// What a row of the tree carries while it is dragged.
struct OrganizationDrag {
    QString id;
    std::optional<QString> parentId;
};

// A moment of a row's entrance: fading in while it rises into place.
struct RowEntrance {
    qreal opacity = 1;
    qreal dy = 0;
};

class PeopleListView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    static constexpr int kHeaderHeight = 40;
    static constexpr int kEndSpace = 80;
    static constexpr int kIndent = 20;
    static constexpr int kZoneHeight = 60;
    // How much of the top of the closed tree opens the zone under a dragged organization.
    static constexpr int kZoneBand = 16;
    static constexpr int kMaxLiftedWidth = 360;
    static constexpr int kMoreSide = 32;
    // Row pictures kept at most: a few screens' worth.
    static constexpr int kKeptPictures = 256;

    explicit PeopleListView(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~PeopleListView() override;

    // Rows seen before keep their place; a row that shows for the first time enters after its
    // delay.
    void setRows(QList<PeopleListRow> rows);
    [[nodiscard]] const QList<PeopleListRow> &rows() const { return m_rows; }
    // The tree's rows drag onto one another and onto the remove-parent zone.
    void setDraggable(bool draggable);
    [[nodiscard]] bool isDraggable() const { return m_draggable; }
    // Sized to its rows, for a page that scrolls them with everything else: no scroll bar and no
    // space after the last row.
    void setFitsContent(bool fits);

    // Global rectangles: the whole row, or the pointer.
    std::function<void(const PeopleListRow &)> onActivate;
    std::function<void(const PeopleListRow &, QRectF anchor, bool atRow)> onMenu;
    std::function<void(const PeopleListRow &)> onDelete;
    std::function<void(const QString &draggedId, const QString &targetId)> onReparent;
    std::function<void(const QString &draggedId)> onDetach;

    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    // Viewport coordinates; empty for no such row.
    [[nodiscard]] QRect rowRect(int row) const;
    [[nodiscard]] int rowAt(QPoint viewportPos) const;
    [[nodiscard]] QRect moreButtonRect(int row) const;
    [[nodiscard]] int rowOfKey(const QString &key) const;
    [[nodiscard]] int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    [[nodiscard]] int hoveredRow() const;
    // How far "More options" of the row shows (0 … 1); only a shown one takes a click.
    [[nodiscard]] qreal moreReveal(int row) const;
    [[nodiscard]] RowEntrance entranceOf(int row) const;
    // The row a dragged organization would drop on, -1 for the zone, none for nowhere.
    [[nodiscard]] std::optional<int> dropTarget() const { return m_dropTarget; }
    [[nodiscard]] qreal dropTint(int row) const;
    [[nodiscard]] bool isZoneOpen() const { return m_zoneOpen; }
    [[nodiscard]] QRect zoneRect() const;
    // The id of the organization being dragged from this list, if any.
    [[nodiscard]] std::optional<QString> draggedId() const;
    // The row as it is drawn at rest, at most kMaxLiftedWidth wide: the lifted copy.
    [[nodiscard]] QPixmap rowPicture(int row) const;
    [[nodiscard]] QString accessibleNameOf(int row) const;
    // Paints one row in `rect` as it shows at rest (no hover, focus or entrance).
    void paintRestingRow(QPainter &painter, const QRect &rect, int row) const;

    // The drop handlers, as the layer calls them (tests call them too).
    [[nodiscard]] std::optional<int> resolveDrop(const OrganizationDrag &drag, QPoint viewportPos) const;
    void hoverDrop(std::optional<int> target);
    void drop(const OrganizationDrag &drag, int target);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Receiver;
    struct Fade {
        qreal from = 0;
        qreal to = 0;
        qint64 start = 0;
        [[nodiscard]] qreal at(qint64 now, qint64 durationMicros) const;
        [[nodiscard]] bool moving(qint64 now, qint64 durationMicros) const;
    };

    void relayout();
    [[nodiscard]] int rowHeight(int row) const;
    [[nodiscard]] int zoneHeight() const;
    [[nodiscard]] int contentTop(int row) const;
    void setHovered(int row);
    [[nodiscard]] bool isFocusableRow(int row) const;
    [[nodiscard]] int nextFocusable(int from, int step) const;
    void activate(int row);
    void openMenuAtRow(int row);
    void setZoneOpen(bool open);
    void startTicking();
    [[nodiscard]] bool anythingMoving(qint64 now) const;
    // The visible rows a frame of motion at `at` changes: those entering, and those whose fade ran
    // since the frame before.
    [[nodiscard]] QRegion movingRegion(qint64 since, qint64 at) const;
    void paintRow(QPainter &painter, const QRect &rect, int row, bool resting) const;
    void paintZone(QPainter &painter, const QRect &rect) const;
    [[nodiscard]] QPixmap headerPicture(const PeopleListRow &row, int width) const;
    [[nodiscard]] const QPixmap &contentPicture(const PeopleListRow &row, QSize size,
                                                const theme::AppColors &colors) const;
    [[nodiscard]] const QPixmap &glyph(char32_t code, int size, const QColor &color) const;
    [[nodiscard]] qint64 now() const;

    toolkit::state::Container &m_container;
    QList<PeopleListRow> m_rows;
    QList<int> m_tops; // content y of each row, below the zone
    int m_contentHeight = 0;
    bool m_draggable = false;
    bool m_fitsContent = false;
    int m_current = -1;
    QString m_currentKey;
    QString m_hoveredKey;
    QHash<QString, Fade> m_reveals;
    int m_pressed = -1;
    bool m_pressedOnMore = false;
    // When each row first showed here and when its entrance starts; done once it has run.
    QHash<QString, qint64> m_entranceStart;
    QSet<QString> m_entered;
    bool m_everShown = false;
    std::optional<int> m_dropTarget;
    QString m_dropKey;
    QHash<QString, Fade> m_tints;
    bool m_zoneOpen = false;
    QTimer m_ticker;
    qint64 m_lastFrame = 0;
    mutable AvatarPictures m_pictures;
    std::unique_ptr<Receiver> m_receiver;
    dragdrop::DragSource *m_dragSource = nullptr;
    structure::SectionHeaderRow *m_headerStamp = nullptr;
    mutable QHash<QString, QPixmap> m_headerPictures;
    // A row's avatar, texts and count as last drawn, with what they showed.
    struct ContentPicture {
        QString drawn;
        QPixmap picture;
    };
    mutable QHash<QString, ContentPicture> m_contentPictures;
    mutable QHash<QString, QPixmap> m_glyphs;
    toolkit::state::Watch m_watch; // last
};

// The list's rows for screen readers ("Organization: Acme", "Person: Tom, Organization: Acme").
void installPeopleListAccessibility();

} // namespace people
