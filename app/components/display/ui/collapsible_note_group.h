#pragma once
// A titled group of notes (the import preview's "What won't come across exactly"): a header
// button with the item count and a chevron that turns half a turn as it opens, and below it while
// expanded the items (a bold subject of at most two lines above the wrapped text, when it has
// one), the first 20 of them until "Show all N" is pressed. It follows its owner's expanded flag
// until the user toggles it; from then on the user's choice holds. Without items it shows nothing.

#include <QWidget>

#include <optional>

class QPushButton;

namespace interaction {
class Pressable;
}
class QVariantAnimation;

namespace display {

class CollapsibleNoteGroup final : public QWidget {
public:
    static constexpr int kShownAtFirst = 20;

    struct Item {
        QString text;
        // Right-aligned beside the text; none: the text takes the row.
        std::optional<qint64> number;
        std::optional<QString> subject;
    };

    CollapsibleNoteGroup(QString title, QList<Item> items, bool initiallyExpanded, QWidget *parent = nullptr);

    // The owner's flag; ignored once the user has toggled the group.
    void setInitiallyExpanded(bool expanded);
    void setItems(QList<Item> items);
    void toggle();
    void showAll();
    // Rows only, always open: a list under a heading of its owner's (the import's failures).
    void setHeaderHidden(bool hidden);

    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] bool userToggled() const { return m_userToggled; }
    // The items drawn now: none while collapsed.
    [[nodiscard]] int shownCount() const;
    [[nodiscard]] interaction::Pressable *header() const { return m_header; }
    // Null when there is nothing more to show.
    [[nodiscard]] QPushButton *showAllButton() const;

    // Where the chevron stands: 0 pointing down, 1 turned half a turn.
    [[nodiscard]] qreal chevronTurn() const { return m_turnValue; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync(bool animate);
    [[nodiscard]] int bodyHeight(int width) const;
    [[nodiscard]] int headerHeight() const;
    [[nodiscard]] int rowHeight(const Item &item, int width) const;

    QString m_title;
    QList<Item> m_items;
    bool m_expanded;
    bool m_userToggled = false;
    bool m_showAll = false;
    bool m_headerHidden = false;
    interaction::Pressable *m_header;
    QPushButton *m_more;
    QVariantAnimation *m_height;
    QVariantAnimation *m_turn;
    qreal m_shownBody = 0;
    qreal m_turnValue = 0;
};

} // namespace display
