#include "app/components/mention_text/ui/mention_rich_text.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/mention_text/state/mention_spans.h"
#include "app/components/overlay/state/popover_layout.h"
#include "app/components/quick_find/state/entity_kinds.h"
#include "app/components/theme/ui/app_colors.h"

#include <QCache>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <chrono>
#include <cmath>

namespace mention_text {

namespace {

// A pill's stand-in in the layout: a letter (so the pill neither hangs past a line's end like a
// space nor collapses like an object character), drawn transparent and widened to the pill.
constexpr QChar kPlaceholder(u'X');
constexpr QChar kEllipsis(0x2026);
constexpr qreal kPillPadding = 5;
constexpr char32_t kArrowGlyph = 0xF57A; // arrow_forward

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

QFont pillFont(const theme::TextStyle &style, bool matched)
{
    QFont font = style.font();
    font.setWeight(QFont::Weight(matched ? 700 : 500));
    return font;
}

// The label's runs, shaped once; the width they take.
qreal shapeLabel(MentionPillBox &pill, const theme::TextStyle &style)
{
    const QFont plain = pillFont(style, false);
    const QFont bold = pillFont(style, true);
    qreal x = 0;
    for (const quick_find::TextSpan &piece : quick_find::buildHighlightedSpans(pill.label, pill.matches)) {
        QStaticText text(piece.text);
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), piece.matched ? bold : plain);
        pill.runs.append({text, piece.matched, x});
        x += text.size().width();
    }
    return x;
}

// One piece of the text in order: plain text, or a link standing as its pill.
struct Segment {
    QString display;
    std::optional<MentionSpan> span;
};

QList<Segment> segmentsOf(const QString &text)
{
    QList<Segment> out;
    qsizetype from = 0;
    for (const MentionSpan &span : parseMentionSpans(text)) {
        if (span.start > from)
            out.append({text.mid(from, span.start - from), std::nullopt});
        out.append({QLatin1Char('@') + stripUnpairedSurrogates(span.title), span});
        from = span.end;
    }
    if (from < text.size())
        out.append({text.mid(from), std::nullopt});
    return out;
}

qreal layOut(QTextLayout &layout, qreal width, int maxLines, int *lines = nullptr, bool *more = nullptr)
{
    layout.beginLayout();
    qreal y = 0;
    int count = 0;
    bool overflow = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (count == maxLines) {
            overflow = true;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, -1e6)); // laid out only to learn that the text goes on
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++count;
    }
    layout.endLayout();
    if (lines)
        *lines = count;
    if (more)
        *more = overflow;
    return y;
}

} // namespace

QList<MatchRange> sliceMatchRanges(const QList<MatchRange> &ranges, qsizetype offset, qsizetype length)
{
    QList<MatchRange> out;
    const qsizetype end = offset + length;
    for (const MatchRange &range : ranges) {
        const qsizetype from = std::max(range.start, offset);
        const qsizetype to = std::min(range.end, end);
        if (to > from)
            out.append({from - offset, to - offset});
    }
    return out;
}

MentionRichLayout::MentionRichLayout(const QString &text, const theme::TextStyle &style, const QString &query,
                                     qreal width, int maxLines)
    : m_style(style)
{
    maxLines = std::max(maxLines, 1);
    width = std::max<qreal>(width, 1);
    const QList<Segment> segments = segmentsOf(stripUnpairedSurrogates(text));
    for (const Segment &segment : segments)
        m_display += segment.display;
    // Ranges come from a length-keeping case folding and are clamped to the display text.
    for (MatchRange range : quick_find::findMatchRanges(m_display, query.trimmed())) {
        range.start = std::clamp<qsizetype>(range.start, 0, m_display.size());
        range.end = std::clamp<qsizetype>(range.end, range.start, m_display.size());
        if (range.end > range.start)
            m_matches.append(range);
    }

    // The layout's text: plain parts as they are, each pill one placeholder as wide as the pill.
    QString laid;
    QList<QTextLayout::FormatRange> formats;
    QList<qsizetype> pillAt;
    qsizetype displayAt = 0;
    const QFontMetricsF metrics(style.font());
    for (const Segment &segment : segments) {
        const QList<MatchRange> matches = sliceMatchRanges(m_matches, displayAt, segment.display.size());
        if (segment.span) {
            MentionPillBox box{*segment.span, segment.display, {}, matches, {}};
            const qreal pill = shapeLabel(box, style) + 2 * kPillPadding;
            QTextCharFormat format;
            format.setForeground(Qt::transparent);
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            // Whole pixels: each distinct spacing is a font of its own to Qt, so few of them stay cached.
            format.setFontLetterSpacing(std::ceil(pill - metrics.horizontalAdvance(kPlaceholder)));
            formats.append({int(laid.size()), 1, format});
            pillAt.append(laid.size());
            m_pills.append(std::move(box));
            laid += kPlaceholder;
        } else {
            QTextCharFormat bold;
            bold.setFontWeight(700);
            for (const MatchRange &range : matches)
                formats.append({int(laid.size() + range.start), int(range.end - range.start), bold});
            laid += segment.display;
        }
        displayAt += segment.display.size();
    }

    m_layout = std::make_unique<QTextLayout>(laid, style.font());
    m_layout->setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    int lines = 0;
    bool more = false;
    m_height = layOut(*m_layout, width, maxLines, &lines, &more);
    if (more && lines > 0) {
        // The last shown line ends in an ellipsis: cut its text until it and "…" fit.
        const QTextLine last = m_layout->lineAt(lines - 1);
        const int lastStart = last.textStart();
        const qreal room = width - metrics.horizontalAdvance(kEllipsis);
        QTextLayout tail(laid.mid(lastStart), style.font());
        QList<QTextLayout::FormatRange> shifted;
        for (QTextLayout::FormatRange range : formats) {
            if (range.start + range.length <= lastStart)
                continue;
            const int start = std::max(range.start, lastStart);
            range.length = range.start + range.length - start;
            range.start = start - lastStart;
            shifted.append(range);
        }
        tail.setFormats(shifted);
        tail.beginLayout();
        QTextLine one = tail.createLine();
        one.setLineWidth(1e7);
        tail.endLayout();
        int cut = room > 0 ? one.xToCursor(room, QTextLine::CursorBetweenCharacters) : 0;
        while (cut > 0 && one.cursorToX(cut) > room)
            --cut;
        if (cut > 0 && laid.at(lastStart + cut - 1).isHighSurrogate())
            --cut;
        QString kept = laid.left(lastStart + cut);
        while (kept.size() > lastStart && kept.back().isSpace())
            kept.chop(1);
        const qsizetype keep = kept.size();
        QList<QTextLayout::FormatRange> clipped;
        for (QTextLayout::FormatRange range : formats) {
            if (range.start >= keep)
                continue;
            range.length = int(std::min<qsizetype>(range.length, keep - range.start));
            clipped.append(range);
        }
        while (!pillAt.isEmpty() && pillAt.back() >= keep) {
            pillAt.removeLast();
            m_pills.removeLast();
        }
        m_layout = std::make_unique<QTextLayout>(kept + kEllipsis, style.font());
        m_layout->setFormats(clipped);
        m_layout->setTextOption(option);
        m_height = layOut(*m_layout, width, maxLines);
        m_elided = true;
    }
    // Each pill's box: the placeholder's extent on its line, as tall as the text of the line.
    const qreal ascent = metrics.ascent();
    const qreal descent = metrics.descent();
    for (int i = 0; i < m_pills.size(); ++i) {
        const int at = int(pillAt.at(i));
        const QTextLine line = m_layout->lineForTextPosition(at);
        if (!line.isValid() || line.y() < 0)
            continue;
        const qreal left = line.cursorToX(at);
        const qreal right = line.cursorToX(at + 1);
        const qreal baseline = line.y() + line.ascent();
        m_pills[i].box = QRectF(left, baseline - ascent - 1, std::max<qreal>(0, right - left), ascent + descent + 2);
    }
}

MentionRichLayout::~MentionRichLayout() = default;
MentionRichLayout::MentionRichLayout(MentionRichLayout &&) noexcept = default;
MentionRichLayout &MentionRichLayout::operator=(MentionRichLayout &&) noexcept = default;

int MentionRichLayout::lineCount() const
{
    int count = 0;
    for (int i = 0; i < m_layout->lineCount(); ++i)
        count += m_layout->lineAt(i).y() >= 0 ? 1 : 0;
    return count;
}

int MentionRichLayout::pillAt(QPointF point) const
{
    for (int i = 0; i < m_pills.size(); ++i)
        if (!m_pills[i].box.isEmpty() && m_pills[i].box.contains(point))
            return i;
    return -1;
}

void MentionRichLayout::paint(QPainter &p, QPointF origin, int hoveredPill) const
{
    p.save();
    const QColor ink = m_style.color.isValid() ? m_style.color : p.pen().color();
    p.setPen(ink);
    m_layout->draw(&p, origin);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal ascent = QFontMetricsF(m_style.font()).ascent();
    const QFont plain = pillFont(m_style, false);
    const QFont bold = pillFont(m_style, true);
    const qreal labelAscent = QFontMetricsF(plain).ascent();
    for (int i = 0; i < m_pills.size(); ++i) {
        const MentionPillBox &pill = m_pills[i];
        if (pill.box.isEmpty())
            continue;
        const QRectF box = pill.box.translated(origin);
        const QColor kind = entities::entityKindColor(pill.span.entityType);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(kind, i == hoveredPill ? 0.3 : 0.18));
        p.drawRoundedRect(box, 4, 4);
        // A static text is placed by its top; the label's top lies an ascent above the baseline.
        const QPointF start(box.left() + kPillPadding, box.top() + 1 + ascent - labelAscent);
        p.setPen(ink);
        for (const MentionPillBox::Run &run : pill.runs) {
            p.setFont(run.matched ? bold : plain);
            p.drawStaticText(start + QPointF(run.x, 0), run.text);
        }
    }
    p.restore();
}

namespace {

// The layouts of the texts painted last, by everything that shapes them.
const MentionRichLayout &cachedLayout(const QString &text, const theme::TextStyle &style, const QString &query,
                                      qreal width, int maxLines)
{
    static QCache<QString, MentionRichLayout> cache(2048);
    QString key;
    key.reserve(text.size() + query.size() + 48);
    key += text;
    key += QChar(0);
    key += query;
    key += QStringLiteral("|%1|%2|%3|%4|%5|%6|%7")
               .arg(width)
               .arg(maxLines)
               .arg(style.size)
               .arg(style.weight)
               .arg(style.letterSpacing)
               .arg(style.italic)
               .arg(style.color.rgba());
    if (const MentionRichLayout *held = cache.object(key))
        return *held;
    auto *made = new MentionRichLayout(text, style, query, width, maxLines);
    cache.insert(key, made);
    return *made;
}

} // namespace

void paintMentionRichText(QPainter &painter, const QRectF &rect, const QString &text, const theme::TextStyle &style,
                          const QString &query, int maxLines)
{
    cachedLayout(text, style, query, rect.width(), maxLines).paint(painter, rect.topLeft());
}

std::optional<MentionSpan> mentionRichTextHit(const QRectF &rect, const QString &text, const theme::TextStyle &style,
                                              const QString &query, int maxLines, QPointF point)
{
    const MentionRichLayout &layout = cachedLayout(text, style, query, rect.width(), maxLines);
    const int pill = layout.pillAt(point - rect.topLeft());
    if (pill < 0)
        return std::nullopt;
    return layout.pills().at(pill).span;
}

QPoint mentionHoverCardPosition(const QRectF &pill, const QSize &window, int cardHeight)
{
    constexpr int kWidth = 200;
    constexpr int kGap = 8;
    const qreal left = overlay::clampPopoverOffset(pill.center().x() - kWidth / 2.0, window.width(), kWidth);
    const qreal top = pill.top() < 78 ? pill.bottom() + kGap : pill.top() - kGap - cardHeight;
    return {int(std::lround(left)), int(std::lround(top))};
}

// ---- hover card -----------------------------------------------------------------------------

class MentionHoverCard final : public QWidget {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 56;

    MentionHoverCard(MentionRichText *owner, MentionSpan span, bool tappable, QWidget *window)
        : QWidget(window), m_owner(owner), m_span(std::move(span)), m_tappable(tappable)
    {
        setObjectName(QStringLiteral("mentionHoverCard"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        setFixedSize(kWidth, kHeight);
        if (m_tappable)
            setCursor(Qt::PointingHandCursor);
        setAccessibleName(stripUnpairedSurrogates(m_span.title));
    }

    [[nodiscard]] bool tappable() const { return m_tappable; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        const QColor kind = entities::entityKindColor(m_span.entityType);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surface);
        p.drawRoundedRect(card, 10, 10);
        const QRectF square(10, (height() - 32) / 2.0, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(kind, 0.16));
        p.drawRoundedRect(square, 8, 8);
        const char32_t icon = entities::entityKindIcon(m_span.entityType);
        p.drawPixmap(QPointF(square.left() + 7, square.top() + 7), icons::pixmap(icon, 18, kind, devicePixelRatioF()));
        const qreal textLeft = square.right() + 10;
        const qreal textRight = width() - (m_tappable ? 34 : 12);
        const QFont name = theme::TextStyle{13, 700, 0, 1.25, colors.text}.font();
        const QFont label = theme::TextStyle{11, 400, 0, 1.25, colors.textMuted}.font();
        p.setFont(name);
        p.setPen(colors.text);
        p.drawText(QRectF(textLeft, 9, textRight - textLeft, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(name).elidedText(stripUnpairedSurrogates(m_span.title), Qt::ElideRight,
                                                  textRight - textLeft));
        p.setFont(label);
        p.setPen(colors.textMuted);
        p.drawText(QRectF(textLeft, 29, textRight - textLeft, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   quick_find::entityKindLabel(m_span.entityType));
        if (m_tappable)
            p.drawPixmap(QPointF(width() - 28, (height() - 16) / 2.0),
                         icons::pixmap(kArrowGlyph, 16, colors.textMuted, devicePixelRatioF()));
    }
    void enterEvent(QEnterEvent *) override
    {
        if (m_owner)
            m_owner->cancelHide();
    }
    void leaveEvent(QEvent *) override
    {
        if (m_owner)
            m_owner->scheduleHide();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_tappable || !m_owner || event->button() != Qt::LeftButton)
            return;
        const QPointer<MentionRichText> owner = m_owner;
        const MentionSpan span = m_span;
        owner->hideCard();
        if (owner && owner->m_onTap)
            owner->m_onTap(span);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    QPointer<MentionRichText> m_owner;
    MentionSpan m_span;
    bool m_tappable;
};

// ---- widget ---------------------------------------------------------------------------------

MentionRichText::MentionRichText(QString text, theme::TextStyle style, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_style(std::move(style))
{
    setObjectName(QStringLiteral("mentionRichText"));
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(services::mentionPlainText(m_text));
}

MentionRichText::~MentionRichText()
{
    hideCard();
}

void MentionRichText::setText(QString text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    setAccessibleName(services::mentionPlainText(m_text));
    relayout();
}

void MentionRichText::setQuery(QString query)
{
    if (query == m_query)
        return;
    m_query = std::move(query);
    relayout();
}

void MentionRichText::setMaxLines(int lines)
{
    m_maxLines = std::max(lines, 1);
    relayout();
}

void MentionRichText::setOnMentionTap(std::function<void(const MentionSpan &)> onTap)
{
    m_onTap = std::move(onTap);
}

void MentionRichText::relayout()
{
    m_layout.reset();
    updateGeometry();
    update();
}

const MentionRichLayout &MentionRichText::richLayout() const
{
    if (!m_layout) {
        theme::TextStyle style = m_style;
        if (!style.color.isValid())
            style.color = theme::appColorsOf(this).text;
        m_layout.emplace(m_text, style, m_query, std::max(width(), 1), m_maxLines);
    }
    return *m_layout;
}

QWidget *MentionRichText::hoverCard() const
{
    return m_card;
}

int MentionRichText::heightForWidth(int width) const
{
    return int(std::ceil(MentionRichLayout(m_text, m_style, m_query, std::max(width, 1), m_maxLines).height()));
}

QSize MentionRichText::sizeHint() const
{
    const MentionRichLayout wide(m_text, m_style, m_query, 1e6, 1);
    const int width = int(std::ceil(QFontMetricsF(m_style.font()).horizontalAdvance(wide.displayText()))) + 24;
    return {width, heightForWidth(width)};
}

QSize MentionRichText::minimumSizeHint() const
{
    return {0, int(std::ceil(QFontMetricsF(m_style.font()).height()))};
}

void MentionRichText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    richLayout().paint(p, QPointF(0, 0), m_hovered);
}

void MentionRichText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layout.reset();
}

void MentionRichText::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(richLayout().pillAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void MentionRichText::leaveEvent(QEvent *event)
{
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void MentionRichText::mouseReleaseEvent(QMouseEvent *event)
{
    const int pill = richLayout().pillAt(event->position());
    if (pill >= 0 && m_onTap && event->button() == Qt::LeftButton) {
        const MentionSpan span = richLayout().pills().at(pill).span;
        hideCard();
        m_onTap(span);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MentionRichText::setHovered(int pill)
{
    if (pill == m_hovered)
        return;
    if (m_hovered >= 0) {
        // Leaving a pill: its card goes after a moment, unless the pointer reaches it.
        m_showTimer.cancel();
        scheduleHide();
    }
    m_hovered = pill;
    setCursor(pill >= 0 && m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (pill >= 0) {
        cancelHide();
        m_showTimer.start(std::chrono::milliseconds(kShowDelayMs), [this, pill] {
            if (isVisible() && m_hovered == pill)
                showCard();
        });
    }
    update();
}

void MentionRichText::showCard()
{
    if (m_card || m_hovered < 0)
        return;
    QWidget *overlay = window();
    if (!overlay || overlay == this)
        return;
    const MentionPillBox &pill = richLayout().pills().at(m_hovered);
    const QRectF inWindow(QPointF(mapTo(overlay, QPoint(0, 0))) + pill.box.topLeft(), pill.box.size());
    m_card = new MentionHoverCard(this, pill.span, bool(m_onTap), overlay);
    m_cardPill = m_hovered;
    m_card->move(mentionHoverCardPosition(inWindow, overlay->size(), MentionHoverCard::kHeight));
    m_card->show();
    m_card->raise();
}

void MentionRichText::scheduleHide()
{
    m_hideTimer.start(std::chrono::milliseconds(kHideDelayMs), [this] { hideCard(); });
}

void MentionRichText::cancelHide()
{
    m_hideTimer.cancel();
}

void MentionRichText::hideCard()
{
    m_showTimer.cancel();
    m_hideTimer.cancel();
    m_cardPill = -1;
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
        m_card = nullptr;
    }
}

} // namespace mention_text
