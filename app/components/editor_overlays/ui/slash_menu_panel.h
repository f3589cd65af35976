#pragma once
// The slash menu's panel: the groups that match the typed query as one painted list (title
// rows, then items; the item whose running index is the highlighted one drawn highlighted), or
// the empty-state text when nothing matches. A click runs the item through the runner. The
// panel fades in and rises 6 px over 150 ms; a new highlight is scrolled into view after the
// frame, kept at the end when the index grew and at the start when it shrank.

#include "app/components/editor_overlays/state/slash_menu_groups.h"
#include "app/components/lifecycle/ui/departure.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace editor_overlays {

class SlashMenuList final : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 28;
    static constexpr int kItemHeight = 36;
    static constexpr int kTopPad = 4;
    static constexpr int kBottomPad = 6;

    explicit SlashMenuList(QWidget *parent = nullptr);

    void setRows(QList<SlashPanelRow> rows, int highlighted);
    void setHighlighted(int highlighted);
    void setRunner(std::function<void(const SlashMenuItem &)> runner) { m_runner = std::move(runner); }

    [[nodiscard]] const QList<SlashPanelRow> &rows() const { return m_rows; }
    [[nodiscard]] int contentHeight() const;
    // The row of an item's running index in content coordinates; empty when not shown.
    [[nodiscard]] QRect itemRect(int index) const;
    // The same in viewport coordinates, after scrolling.
    [[nodiscard]] QRect visibleItemRect(int index) const;
    [[nodiscard]] int hoveredIndex() const { return m_hovered; }
    // Scrolls the item into view, keeping it at the end (or start) when it lies beyond it.
    void revealItem(int index, bool atEnd);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateScrollRange();
    [[nodiscard]] int indexAt(QPoint viewportPos) const;

    QList<SlashPanelRow> m_rows;
    QList<int> m_rowTops;
    int m_highlighted = -1;
    int m_hovered = -1;
    std::function<void(const SlashMenuItem &)> m_runner;
    QVariantAnimation m_scroll;
};

class SlashMenuPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kMaxHeight = 340;
    // Room around the card for its shadow.
    static constexpr int kShadowRoom = 8;

    struct Inputs {
        QList<SlashMenuGroup> groups;
        QString query;
        int highlighted = 0;
        QString emptyText;
        std::function<void(const SlashMenuItem &)> runItem;
    };

    explicit SlashMenuPanel(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const QList<ShownSlashGroup> &shownGroups() const { return m_shown; }
    [[nodiscard]] bool showsEmptyText() const { return m_shown.isEmpty(); }
    [[nodiscard]] SlashMenuList *list() const { return m_list; }
    // The card, in this widget's coordinates (the shadow's room lies around it).
    [[nodiscard]] QRect cardRect() const;
    [[nodiscard]] qreal entryProgress() const { return m_entry; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild(int previousHighlight);
    void placeList();

    Inputs m_inputs;
    QList<ShownSlashGroup> m_shown;
    SlashMenuList *m_list;
    QVariantAnimation m_entryAnimation;
    qreal m_entry = 0;
    bool m_entered = false;
    lifecycle::Departure m_departure{QStringLiteral("slash menu panel")}; // last
};

} // namespace editor_overlays
