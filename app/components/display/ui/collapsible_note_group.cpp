/*
 * Draws a foldable list of notes by hand: the header's press target and the "Show all" button are
 * child widgets, while the title, count chip, chevron and rows are painted. Changes to the items
 * or flags end in sync(), which refreshes the labels, works out the body height for the new state
 * and jumps or animates to it. Two animations write the shown height and the chevron's turn, and
 * the size hints, the clip and the painting read them back. Measuring and painting wrap text with
 * the same helper and fonts, so a change to one must be made in the other.
 */
#include "app/components/display/ui/collapsible_note_group.h"

#include "app/components/display/ui/meta_chip.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/state/count_phrase.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"

#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

namespace display {

namespace {

constexpr int kHeader = 36;
constexpr int kRow = 28;
constexpr int kMore = 32;
// A row with a subject: its two lines at most, then the text wrapped to three at most.
constexpr int kSubjectLines = 2;
constexpr int kTextLines = 3;
constexpr int kRowPadding = 6;
constexpr int kTurnMs = 180;

// Measuring and painting both take their font from here, so the heights reserved for rows match
// the lines drawn in them.
QFont rowFontOf(const QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(13);
    return font;
}

QFont subjectFontOf(const QWidget *widget)
{
    QFont font = rowFontOf(widget);
    font.setWeight(QFont::DemiBold);
    return font;
}

// The lines of `text` wrapped into `width`, at most `most`, the last cut with an ellipsis.
QStringList wrappedLines(const QString &text, const QFontMetrics &metrics, int width, int most)
{
    QStringList lines;
    // Line breaks and runs of whitespace become single spaces, so the search below needs to look
    // for a plain space only. A text of nothing but whitespace gives an empty list.
    QString rest = text.simplified();
    while (!rest.isEmpty() && lines.size() < most) {
        // The last allowed line takes everything that is left and lets the ellipsis cut it; a
        // remainder that already fits passes through unchanged. With `most` at 2, the first line
        // breaks at a word and the second carries the rest.
        if (lines.size() == most - 1 || metrics.horizontalAdvance(rest) <= width) {
            lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        int cut = int(rest.size());
        // Steps back one space at a time until the part before it fits. For "alpha beta gamma" the
        // cut goes 16, 10, 5, then -1 when no space is left. Searching from cut - 1 keeps it from
        // finding the same space again.
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width)
            cut = int(rest.lastIndexOf(u' ', cut - 1));
        if (cut <= 0) // one word wider than the row
            cut = std::max<int>(1, int(metrics.elidedText(rest, Qt::ElideNone, width).size()));
        lines.append(rest.left(cut).trimmed());
        rest = rest.mid(cut).trimmed();
    }
    return lines;
}

MetaChipLook countLook(qsizetype count)
{
    MetaChipLook look;
    look.label = overlay::formatThousands(count);
    look.density = models::MetaChipDensity::badge;
    look.tabularFigures = true;
    return look;
}

} // namespace

// The header, the button and both animations are children of the group and go away with it. The
// turn starts at its resting value and the closing sync(false) sets the body height directly, so a
// group built open appears open without playing an animation.
CollapsibleNoteGroup::CollapsibleNoteGroup(QString title, QList<Item> items, bool initiallyExpanded, QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_items(std::move(items)), m_expanded(initiallyExpanded),
      m_header(new interaction::Pressable(nullptr, this)), m_more(new QPushButton(this)), m_height(new QVariantAnimation(this)),
      m_turn(new QVariantAnimation(this)), m_turnValue(initiallyExpanded ? 1 : 0)
{
    setObjectName(QStringLiteral("collapsibleNoteGroup"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setMinimumTarget(0);
    // The group paints the header's title, count and chevron under it.
    m_header->setOnTap([this] { toggle(); });
    theme::setButtonVariant(m_more, theme::ButtonVariant::text);
    m_more->setObjectName(QStringLiteral("noteGroupShowAll"));
    connect(m_more, &QPushButton::clicked, this, [this] { showAll(); });
    m_height->setDuration(200);
    m_height->setEasingCurve(QEasingCurve::OutCubic);
    // The size hint is computed from the shown height, so each step must tell the layout as well
    // as repaint; otherwise the widgets below would not move along.
    connect(m_height, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shownBody = value.toReal();
        updateGeometry();
        update();
    });
    m_turn->setDuration(kTurnMs);
    m_turn->setEasingCurve(QEasingCurve::OutCubic);
    // The turn has no effect on the size, so a repaint is enough.
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_turnValue = value.toReal();
        update();
    });
    sync(false);
}

void CollapsibleNoteGroup::setInitiallyExpanded(bool expanded)
{
    // An owner may pass the same flag again at any time: returning early keeps that from stopping
    // and restarting an animation under way.
    if (m_userToggled || expanded == m_expanded)
        return;
    m_expanded = expanded;
    sync(true);
}

// The new list appears at its full height at once, and a running animation is stopped. "Show all"
// stays in force for the new items, as its flag is not reset here.
void CollapsibleNoteGroup::setItems(QList<Item> items)
{
    m_items = std::move(items);
    sync(false);
}

void CollapsibleNoteGroup::toggle()
{
    interaction::haptics::tap();
    m_expanded = !m_expanded;
    m_userToggled = true;
    sync(true);
}

void CollapsibleNoteGroup::setHeaderHidden(bool hidden)
{
    m_headerHidden = hidden;
    m_header->setVisible(!hidden);
    // Hiding the header takes away the place to tap, so the group is opened with it. Bringing the
    // header back does not restore an earlier folded state.
    if (hidden)
        m_expanded = true;
    sync(false);
}

int CollapsibleNoteGroup::headerHeight() const
{
    return m_headerHidden ? 0 : kHeader;
}

// Nothing clears this flag again, so a group folded and reopened later still lists all its items.
void CollapsibleNoteGroup::showAll()
{
    m_showAll = true;
    sync(true);
}

int CollapsibleNoteGroup::shownCount() const
{
    if (!m_expanded)
        return 0;
    const int count = int(m_items.size());
    // 20 items are all shown; with 21 the first 20 are, and the button offers the rest.
    return m_showAll || count <= kShownAtFirst ? count : kShownAtFirst;
}

QPushButton *CollapsibleNoteGroup::showAllButton() const
{
    // isHidden() tells only whether the button itself was hidden, so the answer also holds while
    // the group or a parent is not on screen yet.
    return m_more->isHidden() ? nullptr : m_more;
}

// A row without a subject has one fixed height, as its text is cut to a single line. With a
// subject the height follows the wrapping: one subject line and two text lines, each 16 high, give
// 2 * 6 + 16 + 32 = 60. An empty text still reserves one line.
int CollapsibleNoteGroup::rowHeight(const Item &item, int width) const
{
    if (!item.subject)
        return kRow;
    const QFontMetrics subject(subjectFontOf(this));
    const QFontMetrics text(rowFontOf(this));
    const int lines = int(wrappedLines(*item.subject, subject, width, kSubjectLines).size());
    const int textLines = std::max<int>(1, int(wrappedLines(item.text, text, width, kTextLines).size()));
    return 2 * kRowPadding + lines * subject.lineSpacing() + textLines * text.lineSpacing();
}

int CollapsibleNoteGroup::bodyHeight(int width) const
{
    const int shown = shownCount();
    int height = 0;
    for (int i = 0; i < shown; ++i)
        height += rowHeight(m_items.at(i), width);
    // The button's strip is counted only while open with items left out. For 30 rows without
    // subjects that is 20 * 28 + 32 = 592, after "Show all" 30 * 28 = 840, and 0 when collapsed.
    return height + (shown < m_items.size() && m_expanded ? kMore : 0);
}

void CollapsibleNoteGroup::sync(bool animate)
{
    setVisible(!m_items.isEmpty());
    const qsizetype count = m_items.size();
    // The title, count and chevron are only painted, so the header's label and description put
    // them into words, as in "Notes, 1 item" and "expanded".
    m_header->setLabel(m_title + QStringLiteral(", ") + QString::number(count)
                                + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items")));
    m_header->setAccessibleDescription(m_expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
    m_more->setText(QStringLiteral("Show all ") + overlay::formatThousands(count));
    m_more->setVisible(m_expanded && shownCount() < count);
    // Rows cannot be wrapped into a width of zero, so the hint's 320 stands in for it.
    const qreal target = bodyHeight(width() > 0 ? width() : sizeHint().width());
    // Both animations are stopped before their ends are set anew. They start from the values now
    // on screen: a group tapped at 140 of 280 pixels while opening closes from 140 instead of
    // jumping to the full height first.
    m_height->stop();
    m_turn->stop();
    const qreal turn = m_expanded ? 1 : 0;
    if (animate) {
        m_height->setStartValue(m_shownBody);
        m_height->setEndValue(target);
        lifecycle::playOrSettle(*m_height);
        m_turn->setStartValue(m_turnValue);
        m_turn->setEndValue(turn);
        lifecycle::playOrSettle(*m_turn);
    } else {
        m_shownBody = target;
        m_turnValue = turn;
    }
    updateGeometry();
    // Called directly because the button's place depends on the rows, which can change without the
    // widget being resized. The handler does not use its event, so null is fine.
    resizeEvent(nullptr);
    update();
}

// Follows the animated height, so the layout opens and closes together with the body. Rounding up
// keeps a fraction of a pixel from being cut off.
QSize CollapsibleNoteGroup::sizeHint() const
{
    return {320, m_items.isEmpty() ? 0 : headerHeight() + int(std::ceil(m_shownBody))};
}

int CollapsibleNoteGroup::heightForWidth(int width) const
{
    if (m_items.isEmpty())
        return 0;
    // While the body moves it stands where the animation has it.
    if (m_height->state() == QAbstractAnimation::Running)
        return headerHeight() + int(std::ceil(m_shownBody));
    // At rest the rows are measured for the width being asked about, which may differ from the
    // current one: a narrower width can wrap to more lines.
    return headerHeight() + bodyHeight(width);
}

void CollapsibleNoteGroup::resizeEvent(QResizeEvent *)
{
    // While the animation runs the shown height belongs to it, and writing it here would make the
    // body jump. At rest a new width may wrap the rows differently, so the height is taken again.
    if (m_height->state() != QAbstractAnimation::Running && width() > 0)
        m_shownBody = bodyHeight(width());
    m_header->setGeometry(0, 0, width(), kHeader);
    // The body height includes the button's strip, which is taken off again to find where the rows
    // end. In the case of 592 that leaves 560, so below a visible header the button starts at 596.
    const int rows = bodyHeight(width()) - (m_more->isHidden() ? 0 : kMore);
    m_more->setGeometry(0, headerHeight() + rows, std::min(width(), m_more->sizeHint().width() + 16), kMore);
}

void CollapsibleNoteGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rows are painted at their final places; as the group opens, the clip uncovers them from the
    // top.
    painter.setClipRect(QRect(0, 0, width(), headerHeight() + int(std::ceil(m_shownBody))));
    const theme::AppColors colors = theme::appColorsOf(this);
    if (!m_headerHidden) {
        QFont titleFont = font();
        titleFont.setPixelSize(14);
        titleFont.setWeight(QFont::DemiBold);
        painter.setFont(titleFont);
        painter.setPen(colors.text);
        const QFontMetrics titleMetrics(titleFont);
        // A long title gives way first, so that the chip and the chevron keep their room: at a
        // width of 320 it ends at 220 at the latest, the chip starts 8 further on and the chevron
        // is centred at 308.
        const int titleWidth = std::min(titleMetrics.horizontalAdvance(m_title) + 2, width() - 100);
        painter.drawText(QRect(0, 0, titleWidth, kHeader), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(m_title, Qt::ElideRight, titleWidth));
        const MetaChipLook look = countLook(m_items.size());
        const QSize chip = metaChipSize(look);
        paintMetaChip(painter, QRectF(QPointF(titleWidth + 8, (kHeader - chip.height()) / 2.0), QSizeF(chip)), look,
                      colors.text, colors.textMuted, devicePixelRatioF());
        // The chevron: pointing down, turning half a turn as the group opens.
        painter.save();
        // The origin moves to the chevron's centre before the rotation, so the chevron turns in
        // place. Its points are given around that origin.
        painter.translate(width() - 12, kHeader / 2.0);
        painter.rotate(180 * m_turnValue);
        painter.setPen(QPen(colors.textMuted, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(-4, -2), QPointF(0, 2), QPointF(4, -2)}));
        painter.restore();
    }

    const QFont rowFont = rowFontOf(this);
    const QFont subjectFont = subjectFontOf(this);
    const QFontMetrics rowMetrics(rowFont);
    const QFontMetrics subjectMetrics(subjectFont);
    const int shown = shownCount();
    int top = headerHeight();
    for (int i = 0; i < shown; ++i) {
        const Item &item = m_items.at(i);
        const int height = rowHeight(item, width());
        const QRect row(0, top, width(), height);
        // Advances by the same heights that bodyHeight() adds up, so the last row ends where the
        // button begins.
        top += height;
        painter.setFont(rowFont);
        if (item.subject) {
            int y = row.top() + kRowPadding;
            painter.setFont(subjectFont);
            painter.setPen(colors.text);
            for (const QString &line : wrappedLines(*item.subject, subjectMetrics, width(), kSubjectLines)) {
                painter.drawText(QRect(0, y, width(), subjectMetrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
                y += subjectMetrics.lineSpacing();
            }
            painter.setFont(rowFont);
            painter.setPen(colors.textSecondary);
            for (const QString &line : wrappedLines(item.text, rowMetrics, width(), kTextLines)) {
                painter.drawText(QRect(0, y, width(), rowMetrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
                y += rowMetrics.lineSpacing();
            }
            continue;
        }
        const QString number = item.number ? overlay::formatThousands(*item.number) : QString();
        // The number's width includes a gap of 12, and the text is cut before it. A number 30 wide
        // in a row of 320 leaves 278 for the text.
        const int numberWidth = number.isEmpty() ? 0 : rowMetrics.horizontalAdvance(number) + 12;
        if (!number.isEmpty()) {
            painter.setPen(colors.textMuted);
            painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, number);
        }
        painter.setPen(colors.text);
        painter.drawText(row.adjusted(0, 0, -numberWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         rowMetrics.elidedText(item.text, Qt::ElideRight, row.width() - numberWidth));
    }
}

} // namespace display
