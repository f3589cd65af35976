#pragma once
// An item's attachment rows painted by one widget: each row a bordered box with its preview (the
// thumbnail or the type's icon and colour), the name in up to two lines and the size, and, when
// changes are allowed, its menu button. Taps, hovers, keys and the screen reader's children
// (a button per row, "More options: " and the name per menu) are found by its own hit-testing;
// only the rows in view are laid out and painted.

#include "app/components/theme/ui/text_block.h"
#include "app/models/note.h"
#include "toolkit/state/state.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>
#include <vector>

class QFontMetricsF;

namespace attachments {

class AttachmentTile;

class AttachmentList final : public QWidget {
    Q_OBJECT
public:
    enum class Part { none, row, menu };
    struct Hit {
        int row = -1;
        Part part = Part::none;
        friend bool operator==(const Hit &, const Hit &) = default;
    };

    AttachmentList(toolkit::state::Container &container, QString kind, QString id, bool editable,
                   QWidget *parent = nullptr);
    ~AttachmentList() override;

    // The rows in the server's order; the previous rows go.
    void setAttachments(const QList<models::Attachment> &list);
    [[nodiscard]] const QList<AttachmentTile *> &tiles() const { return m_tiles; }
    [[nodiscard]] int count() const { return int(m_tiles.size()); }

    // A row's box (without the gap below it) and its menu button, in this widget's coordinates.
    [[nodiscard]] QRect rowRect(int row) const;
    [[nodiscard]] std::optional<QRect> menuRect(int row) const;
    [[nodiscard]] Hit hitAt(QPoint point) const;
    // The lines the row's name is laid out in at the present width (one or two).
    [[nodiscard]] int nameLines(int row) const { return int(nameBlock(row).lineCount()); }
    // The row the keys work on; -1 before any.
    [[nodiscard]] int currentRow() const { return m_current; }

    // What a tap on a part does: the row opens its attachment, the menu button opens the menu.
    void press(Hit hit);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Row {
        int top = 0;
        int height = 0;
    };
    // The rows' tops and heights for a width, kept until the width or the rows change.
    const std::vector<Row> &rowsFor(int width) const;
    [[nodiscard]] qreal textWidth(int width) const;
    // Whether a row's name needs a second line in `column` px.
    [[nodiscard]] bool wraps(int row, qreal column, const QFontMetricsF &metrics,
                             QHash<char16_t, qreal> &advances) const;
    [[nodiscard]] const theme::TextBlock &nameBlock(int row) const;
    void setHover(Hit hit);
    void setCurrent(int row);
    void updateRow(int row);

    toolkit::state::Container &m_container;
    QString m_kind;
    QString m_id;
    bool m_editable;
    QList<AttachmentTile *> m_tiles;
    mutable std::vector<Row> m_rows;
    // Per row, width-free: the name's width from its characters' advances, and its shaped width
    // once a width came too close to that to tell (negative until then).
    mutable std::vector<qreal> m_estimates;
    mutable std::vector<qreal> m_shaped;
    mutable int m_rowsWidth = -1;
    // Each row's name laid out for the current width, made when the row is first painted.
    mutable std::vector<std::optional<theme::TextBlock>> m_names;
    Hit m_hover;
    Hit m_pressed;
    int m_current = -1;
};

} // namespace attachments
