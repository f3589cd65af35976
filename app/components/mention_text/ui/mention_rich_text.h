#pragma once
// A stored text with its mention links (the three forms) drawn as pills in the running text:
// "@" and the item's title on a light tint of its kind's colour, standing on the line's
// baseline, each one placeholder character wide in the text layout so the text wraps and elides
// around it. A query is matched across the plain text and the pill labels alike. One painter
// serves painted rows (delegates) and the thin widget below, which adds the pills' hover card.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/components/quick_find/state/match_spans.h"
#include "app/components/theme/state/text_style.h"
#include "toolkit/time/clock.h"

#include <QPixmap>
#include <QPointer>
#include <QStaticText>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QTextLayout;

namespace mention_text {

using quick_find::MatchRange;

// The ranges that fall inside [offset, offset + length), made relative to it.
[[nodiscard]] QList<MatchRange> sliceMatchRanges(const QList<MatchRange> &ranges, qsizetype offset,
                                                 qsizetype length);

struct MentionPillBox {
    MentionSpan span;
    QString label;              // "@" + title
    QRectF box;                 // in the painted rectangle's coordinates
    QList<MatchRange> matches;  // inside the label
    // The label's runs shaped once (matched ones bold), each at its offset from the label's start.
    struct Run {
        QStaticText text;
        bool matched = false;
        qreal x = 0;
    };
    QList<Run> runs;
};

struct WordGlyphLines;

// The text laid out into a width: the display text, the lines (at most `maxLines`, the last
// elided) and where each pill stands.
class MentionRichLayout final {
public:
    MentionRichLayout(const QString &text, const theme::TextStyle &style, const QString &query, qreal width,
                      int maxLines);
    ~MentionRichLayout();
    MentionRichLayout(MentionRichLayout &&) noexcept;
    MentionRichLayout &operator=(MentionRichLayout &&) noexcept;

    // The text as read: plain parts and each pill's label, joined.
    [[nodiscard]] const QString &displayText() const { return m_display; }
    // The query's ranges in the display text.
    [[nodiscard]] const QList<MatchRange> &matches() const { return m_matches; }
    [[nodiscard]] const QList<MentionPillBox> &pills() const { return m_pills; }
    [[nodiscard]] qreal height() const { return m_height; }
    [[nodiscard]] int lineCount() const;
    [[nodiscard]] bool elided() const { return m_elided; }
    // The pill under a point of the painted rectangle's coordinates, or -1.
    [[nodiscard]] int pillAt(QPointF point) const;

    // At `origin`; the pill of index `hoveredPill` in its stronger tint.
    void paint(QPainter &painter, QPointF origin, int hoveredPill = -1) const;

    // Whether the text was placed from cached word shapes (plain left-to-right text) rather than
    // a text layout of its own.
    [[nodiscard]] bool placedFromWordShapes() const { return bool(m_glyphs); }

private:
    void paintGlyphs(QPainter &painter, QPointF origin, int hoveredPill) const;
    [[nodiscard]] const QPixmap &pillGroundFor(int pill, bool hovered, qreal dpr) const;

    theme::TextStyle m_style;
    QString m_display;
    QList<MatchRange> m_matches;
    QList<MentionPillBox> m_pills;
    std::unique_ptr<QTextLayout> m_layout;      // complex text: laid out as a whole
    std::unique_ptr<WordGlyphLines> m_glyphs;   // plain text: placed from word shapes
    qreal m_height = 0;
    bool m_elided = false;
    // Each pill's ground at the pixel ratio painted last: a frame neither looks them up nor makes keys.
    mutable QList<QPixmap> m_grounds;
    mutable QPixmap m_hoveredGround;
    mutable qreal m_groundsRatio = 0;
};

// The one painter of mention-aware text, for delegates: the text in `rect` from its top-left.
// Layouts are kept for the texts painted last, so a scrolled list lays each row out once.
void paintMentionRichText(QPainter &painter, const QRectF &rect, const QString &text, const theme::TextStyle &style,
                          const QString &query, int maxLines);
// The mention whose pill lies under `point` (in the same coordinates as `rect`), or none.
[[nodiscard]] std::optional<MentionSpan> mentionRichTextHit(const QRectF &rect, const QString &text,
                                                            const theme::TextStyle &style, const QString &query,
                                                            int maxLines, QPointF point);

// Where a 200 px hover card of `cardHeight` stands for a pill (both in window coordinates):
// centred on it and held 8 px inside the window; below it when its top is within 78 px of the
// window's top, else above, 8 px clear of it either way.
[[nodiscard]] QPoint mentionHoverCardPosition(const QRectF &pill, const QSize &window, int cardHeight);

class MentionHoverCard;

// The hover card of the pills an owner widget paints (the widget below, painted lists): shown
// 300 ms after the pointer comes to rest on a pill, hidden 150 ms after it leaves both the pill
// and the card, kept when it comes back to either. A child of its owner.
class MentionPillHover final : public QObject {
    Q_OBJECT
public:
    static constexpr int kShowDelayMs = 300;
    static constexpr int kHideDelayMs = 150;

    struct Pill {
        int key = -1;  // tells one pill of the owner from another
        QRectF box;    // in the owner's coordinates
        MentionSpan span;
    };

    explicit MentionPillHover(QWidget *owner);
    ~MentionPillHover() override;

    // None: the card has no arrow and takes no click.
    void setOnTap(std::function<void(const MentionSpan &)> onTap);
    [[nodiscard]] bool tappable() const { return bool(m_onTap); }
    // The pill now under the pointer; none when it is over no pill.
    void setHovered(std::optional<Pill> pill);
    [[nodiscard]] int hoveredKey() const { return m_hovered ? m_hovered->key : -1; }
    // Hides the card, then runs the tap action.
    void tap(const MentionSpan &span);
    void hideCard();
    // The open card, none while hidden.
    [[nodiscard]] QWidget *card() const;

private:
    friend class MentionHoverCard;
    void showCard();
    void scheduleHide();
    void cancelHide();

    QWidget *m_owner;
    std::function<void(const MentionSpan &)> m_onTap;
    std::optional<Pill> m_hovered;
    toolkit::time::Timer m_showTimer;
    toolkit::time::Timer m_hideTimer;
    QPointer<MentionHoverCard> m_card;
};

class MentionRichText final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowDelayMs = MentionPillHover::kShowDelayMs;
    static constexpr int kHideDelayMs = MentionPillHover::kHideDelayMs;

    MentionRichText(QString text, theme::TextStyle style, QWidget *parent = nullptr);
    ~MentionRichText() override;

    void setText(QString text);
    void setQuery(QString query);
    void setMaxLines(int lines);
    // None: pills are not clickable and the card has no arrow.
    void setOnMentionTap(std::function<void(const MentionSpan &)> onTap);

    [[nodiscard]] const MentionRichLayout &richLayout() const;
    [[nodiscard]] int hoveredPill() const { return m_hovered; }
    // The open hover card, none while hidden.
    [[nodiscard]] QWidget *hoverCard() const { return m_hover->card(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void relayout();
    void setHovered(int pill);

    QString m_text;
    theme::TextStyle m_style;
    QString m_query;
    int m_maxLines = 1;
    mutable std::optional<MentionRichLayout> m_layout;
    int m_hovered = -1;
    MentionPillHover *m_hover;
};

} // namespace mention_text
