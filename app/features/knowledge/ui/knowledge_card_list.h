#pragma once
// The knowledge page's lists: one painted view of cards (entries or proposed changes), each a
// header of chips and buttons, lines of text, an optional boxed block and a footer. Cards are laid
// out on a width change only, so a list of a thousand entries scrolls and filters without widgets
// per row. A screen reader reads each card's text and presses its buttons.

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace knowledge {

struct CardChip {
    QString icon; // a Material icon name, or none
    QString text;
    QColor color;
};

struct CardButton {
    QString icon;
    QString label;   // shown for text buttons; none: an icon button
    QString tooltip; // and the accessible name with the card's title
    QColor color;
    bool filled = false;
    std::function<void()> press;
};

struct CardLine {
    enum class Kind { title, body, note };
    QString text;
    Kind kind = Kind::body;
    QColor color; // none: the role's own
};

// A boxed block: a small label ("Proposed:") with its text under it.
struct CardBox {
    QString label;
    QString text;
};

struct KnowledgeCard {
    QString key;
    QString title; // what a screen reader names the card by
    QList<CardChip> chips;
    std::optional<QColor> dot; // an 8 px dot after the chips
    QString dotTooltip;
    QString headerNote; // small muted text after the chips
    QString headerEnd;  // small faint text at the right end
    QList<CardButton> headerButtons;
    QList<CardLine> lines;
    QList<CardBox> boxes; // boxed blocks under the lines, in order
    QString footerStart;
    QColor footerStartColor;
    QString footerMiddle;
    QString footerEnd;
    QList<CardButton> footerButtons; // right-aligned text buttons
};

class KnowledgeCardList final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit KnowledgeCardList(QWidget *parent = nullptr);

    void setCards(QList<KnowledgeCard> cards);
    [[nodiscard]] const QList<KnowledgeCard> &cards() const { return m_cards; }

    // For the screen reader and tests: where a card and its buttons lie in the viewport.
    [[nodiscard]] QRect cardRect(int index) const;
    [[nodiscard]] QRect buttonRect(int card, int button) const; // header buttons, then footer
    [[nodiscard]] int buttonCount(int card) const;
    [[nodiscard]] const CardButton *button(int card, int index) const;
    void pressButton(int card, int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct Placed {
        int top = 0;
        int height = 0;
        QList<int> lineHeights;
        QList<int> boxHeights;
    };
    void layoutCards();
    [[nodiscard]] std::pair<int, int> buttonAt(const QPoint &viewportPoint) const;
    void paintCard(QPainter &painter, int index, const QRect &rect) const;
    [[nodiscard]] int textWidth() const;

    // Wrapped heights by width, role and text: a filter that keeps cards measures none of them
    // again.
    [[nodiscard]] int measured(CardLine::Kind kind, const QString &text, int width);

    QList<KnowledgeCard> m_cards;
    QList<Placed> m_placed;
    QHash<QString, int> m_heights;
    int m_contentHeight = 0;
    std::pair<int, int> m_hover{-1, -1};
};

} // namespace knowledge
