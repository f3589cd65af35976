#pragma once
// A titled group of notes (the import preview's "What won't come across exactly"): a header
// button with the item count and a chevron, and below it while expanded the items, the first 20
// of them until "Show all N" is pressed. It follows its owner's expanded flag until the user
// toggles it; from then on the user's choice holds. Without items it shows nothing.

#include <QWidget>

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
        qint64 number = 0;
    };

    CollapsibleNoteGroup(QString title, QList<Item> items, bool initiallyExpanded, QWidget *parent = nullptr);

    // The owner's flag; ignored once the user has toggled the group.
    void setInitiallyExpanded(bool expanded);
    void setItems(QList<Item> items);
    void toggle();
    void showAll();

    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] bool userToggled() const { return m_userToggled; }
    // The items drawn now: none while collapsed.
    [[nodiscard]] int shownCount() const;
    [[nodiscard]] interaction::Pressable *header() const { return m_header; }
    // Null when there is nothing more to show.
    [[nodiscard]] QPushButton *showAllButton() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync(bool animate);
    [[nodiscard]] int bodyHeight() const;

    QString m_title;
    QList<Item> m_items;
    bool m_expanded;
    bool m_userToggled = false;
    bool m_showAll = false;
    interaction::Pressable *m_header;
    QPushButton *m_more;
    QVariantAnimation *m_height;
    qreal m_shownBody = 0;
};

} // namespace display
