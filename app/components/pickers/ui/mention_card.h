#pragma once
// The floating card of the quick-add title's suggestion lists ("Add tag", "Move to",
// "Section") and the layer its host puts it on. The card is no surface: it never takes the
// focus, so the host's text field keeps the keyboard and forwards the arrow keys and Enter to
// the list through a KeyboardNavigationHook.
//
// A host (the quick-add title field) does this:
//   auto hook = std::make_shared<pickers::KeyboardNavigationHook>();
//   auto *card = new tags::TagSuggestionList(container, {query, onSelected, onCreate, hook});
//   auto *layer = pickers::MentionCardLayer::open(field, card, [..] { close the card });
//   layer->placeBelow(field);              // 48 px under the field's top, 280 px wide
//   ... on every keystroke: card->setInputs({newQuery, ..., hook});
//   ... in its key handler: if (pickers::forwardMentionKey(*hook, event)) return;
//   ... on a choice (the card's callbacks): remove the trigger and query, layer->close().

#include "app/components/pickers/state/picker_navigation.h"
#include "app/components/pickers/ui/picker_row_list.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace pickers {

struct MentionCardLook {
    char32_t glyph = 0;
    QString title;
    int minWidth = 200;
    int maxWidth = 280;
    int maxHeight = 280;
    QString skeletonLabel;
    QString badge;     // set in a monospace font after the title ("@")
    int rowHeight = 0; // 0: the pickers' row height
};

class MentionCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 34;
    static constexpr int kShadowRoom = 12;

    MentionCard(MentionCardLook look, PickerRowPainter painter, QWidget *parent = nullptr);
    ~MentionCard() override;

    // The body: a skeleton while loading, a one-line text, or the rows.
    void showLoading();
    void showText(const QString &text);
    void showRows(QStringList labels, int highlighted);

    [[nodiscard]] PickerRowList *list() const { return m_list; }
    [[nodiscard]] int highlightedIndex() const { return m_navigation.highlightedIndex(); }

    // What the host's hook runs: the highlight moves with wrap-around and is centred; Enter
    // chooses the highlighted row when it names one.
    void moveHighlight(int delta);
    void chooseHighlighted();
    [[nodiscard]] bool showsRows() const { return m_mode == Mode::rows; }
    [[nodiscard]] bool showsLoading() const { return m_mode == Mode::loading; }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const MentionCardLook &look() const { return m_look; }
    void setMaxHeight(int height);
    // The card's rounded panel inside the room left for its shadow.
    [[nodiscard]] QRect cardRect() const;

    QSize sizeHint() const override;

protected:
    // The lists say how many rows they show and what choosing one does.
    [[nodiscard]] virtual int mentionRowCount() const = 0;
    virtual void chooseRow(int row) = 0;
    // Writes this list's operations into the hook's slots.
    void attachKeys(const KeyboardNavigationHookPtr &hook);
    // Shows the rows; a pending best match (after a query change) scores `scored` (the rows
    // that take part, from the first) and centres the row it lands on.
    void showRowsMatched(const QStringList &labels, const QStringList &scored, const QString &query);
    void centreHighlightAfterFrame();

    PickerListNavigation m_navigation;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A press on the card is the card's, never a dismissal of its layer.
    void mousePressEvent(QMouseEvent *event) override;

private:
    enum class Mode { loading, text, rows };
    void setMode(Mode mode);
    void placeBody();
    [[nodiscard]] int bodyHeight() const;

    MentionCardLook m_look;
    Mode m_mode = Mode::loading;
    QString m_text;
    PickerRowList *m_list;
    QWidget *m_skeleton = nullptr;
};

// Arrow Up, Arrow Down, Enter and numpad Enter (no modifiers) go to the hook's slots; true when
// the key was one of them and its slot ran.
bool forwardMentionKey(const KeyboardNavigationHook &hook, const QKeyEvent *event);

// A transparent layer over the window of a host's field that holds one card. It takes no focus;
// a press outside the card dismisses it (the host then closes it).
class MentionCardLayer final : public QWidget {
    Q_OBJECT
public:
    // The layer over `field`'s window, holding `card`; null without a window.
    static MentionCardLayer *open(QWidget *field, QWidget *card, std::function<void()> onDismiss);

    [[nodiscard]] QWidget *card() const { return m_card; }
    // The card 280 px wide (by default) with its top `offset` px under the field's top, held
    // inside the window; above the field (`gapAbove` px clear of its top) when there is no room
    // below.
    void placeBelow(QWidget *field, int offset = 48, int width = 280, int gapAbove = 0);
    // The card's bottom left `gap` px above `anchor`'s top left, held inside the window.
    void placeAbove(QWidget *anchor, int width, int gap);
    void close();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MentionCardLayer(QWidget *window, QWidget *card, std::function<void()> onDismiss);

    QPointer<QWidget> m_card;
    QPointer<QWidget> m_field;
    int m_offset = 48;
    int m_width = 280;
    int m_gapAbove = 0;
    bool m_above = false;
    std::function<void()> m_onDismiss;
};

} // namespace pickers
