/*
 * Turns a flat list of entries into one painted column. setEntries() stacks the heights into
 * m_tops, and from then on an entry is known by its index and a place on it by a Hit, the index
 * plus a Zone. zoneRect() is the one source of geometry: painting, hit-testing and the accessible
 * children ask it, so what is drawn, tapped and spoken stays in step. Mouse, activation key and
 * screen reader all end in press(), which runs the entry's callback. Hover, press and current row
 * are kept as indices, so setEntries() has to reset or check them whenever the list changes.
 */
#include "app/features/graph/ui/connection_row_list.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/activation.h"
#include "app/components/interaction/ui/keyed_list_accessible.h"
#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace graph {

namespace {

constexpr int kHeaderHeight = 32;
constexpr int kRowHeight = 52;
constexpr int kNoteHeight = 34;
constexpr int kDividerHeight = 1;
constexpr int kSide = 4;
// Side of the square tap target of an end control. In a 52 px row it leaves (52 - 36) / 2 = 8 px
// above and below.
constexpr int kEndSide = 36;
constexpr int kIconSize = 15;
constexpr char32_t kChevronGlyph = 0xE15F;  // chevron_right
constexpr char32_t kMoreGlyph = 0xE402;     // more_horiz
constexpr char32_t kFeedbackGlyph = 0xE156; // check
constexpr char32_t kConfirmGlyph = 0xE156;  // check
constexpr char32_t kRejectGlyph = 0xE16A;   // close

theme::TextStyle titleStyle(const QColor &color)
{
    return theme::TextStyle{12, 700, 0, 1.33, color};
}

theme::TextStyle metaStyle(const QColor &color)
{
    return theme::TextStyle{11, 500, 0, 1.33, color};
}

// The kinds that have a body zone and can be the current entry. An error line counts because its
// onOpen is the retry.
bool tappable(const ConnectionEntry &entry)
{
    return entry.kind == ConnectionEntry::Kind::row || entry.kind == ConnectionEntry::Kind::error;
}

// QRect::center() rounds down for an even width, and the + 1 makes up for it: in a box from 0 to
// 29 the centre is 14, so a 16 px glyph starts at 14 - 8 + 1 = 7 and leaves 7 px on both sides.
// The target is in logical pixels; ratio goes to the pixmap for the screen's density.
void drawGlyph(QPainter &painter, char32_t glyph, const QRect &box, int size, const QColor &color, qreal ratio)
{
    const QPixmap pixmap = icons::pixmap(glyph, size, color, ratio);
    painter.drawPixmap(QRect(box.center().x() - size / 2 + 1, box.center().y() - size / 2 + 1, size, size), pixmap);
}

// ---- what a screen reader sees --------------------------------------------------------------

class ZoneAccessible final : public interaction::PaintedElementAccessible<ConnectionRowList> {
public:
    ZoneAccessible(ConnectionRowList *owner, int entry, ConnectionRowList::Zone part)
        : PaintedElementAccessible(owner), m_entry(entry), m_part(part)
    {
    }
    // Looked up again at each call, because the entries may have been replaced since this object
    // was made. An index past the end, or a zone the entry no longer has, makes it invalid.
    bool isValid() const override { return m_owner && m_owner->zoneRect(m_entry, m_part).has_value(); }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_owner->spokenName({m_entry, m_part});
        // Only a row's body gets the hint. An error line's name already ends in "Retry", and the
        // end controls are named by what they do.
        if (t == QAccessible::Help && m_part == ConnectionRowList::Zone::body
            && m_owner->entries().at(m_entry).kind == ConnectionEntry::Kind::row)
            return QStringLiteral("Open linked item");
        return {};
    }
    // Accessibility works in screen coordinates while zoneRect() answers in the widget's own,
    // hence the mapping.
    QRect rect() const override
    {
        const std::optional<QRect> local = m_owner ? m_owner->zoneRect(m_entry, m_part) : std::nullopt;
        return local ? onScreen(m_owner, *local) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        // The arrow keys move between bodies only, so the end controls are buttons without focus.
        // The widget holds the real keyboard focus, and a body counts as focused when it is also
        // the current entry.
        s.focusable = m_part == ConnectionRowList::Zone::body;
        s.focused = s.focusable && m_owner->hasFocus() && m_owner->currentEntry() == m_entry;
        return s;
    }

protected:
    void press() override { m_owner->press({m_entry, m_part}); }

private:
    int m_entry;
    ConnectionRowList::Zone m_part;
};

// Presents the zones as children named by string keys. The keys are built from positions and are
// unrelated to ConnectionEntry::key.
class ListAccessible final : public interaction::KeyedListAccessible {
public:
    explicit ListAccessible(ConnectionRowList *list) : KeyedListAccessible(list) {}

private:
    ConnectionRowList *list() const { return static_cast<ConnectionRowList *>(widget()); }
    // Zone number, a space, then the index: the body of entry 7 is "1 7" and its end control "2
    // 7". makeRow() takes the key apart in the same order, so the two must change together.
    static QString keyOf(int entry, ConnectionRowList::Zone part)
    {
        return QString::number(int(part)) + QLatin1Char(' ') + QString::number(entry);
    }
    // Goes entry by entry, and within an entry body, end, reject, which is the order from left to
    // right. A suggestion gives three keys, an error line one, and headers, notes, loading lines
    // and dividers none, since zoneRect() has nothing for them.
    QStringList rowKeys() const override
    {
        QStringList keys;
        for (int i = 0; i < list()->entries().size(); ++i)
            for (const ConnectionRowList::Zone part :
                 {ConnectionRowList::Zone::body, ConnectionRowList::Zone::end, ConnectionRowList::Zone::reject})
                if (list()->zoneRect(i, part))
                    keys << keyOf(i, part);
        return keys;
    }
    QString currentKey() const override
    {
        const int current = list()->currentEntry();
        // An empty key stands for no current child, either because the focus is elsewhere or
        // because no entry is current.
        return list()->hasFocus() && current >= 0 ? keyOf(current, ConnectionRowList::Zone::body) : QString();
    }
    QAccessibleInterface *makeRow(const QString &key) const override
    {
        return new ZoneAccessible(list(), key.section(u' ', 1).toInt(),
                                  ConnectionRowList::Zone(key.section(u' ', 0, 0).toInt()));
    }
};

// Qt offers every installed factory the class name of an object. Returning null for other classes
// leaves them to the remaining factories. The name has to match the namespace and class exactly,
// and the check comes before the cast.
QAccessibleInterface *listAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("graph::ConnectionRowList") && object && object->isWidgetType())
        return new ListAccessible(static_cast<ConnectionRowList *>(object));
    return nullptr;
}

} // namespace

ConnectionRowList::ConnectionRowList(QWidget *parent) : QWidget(parent)
{
    // A function-local static runs its initialiser once per process, so a second list does not
    // install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(listAccessibleFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("connectionRowList"));
    setAccessibleName(QStringLiteral("Connections"));
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

ConnectionRowList::~ConnectionRowList() = default;

int ConnectionRowList::heightOf(const ConnectionEntry &entry)
{
    switch (entry.kind) {
    case ConnectionEntry::Kind::header: return kHeaderHeight;
    case ConnectionEntry::Kind::row: return kRowHeight;
    case ConnectionEntry::Kind::divider: return kDividerHeight;
    case ConnectionEntry::Kind::note:
    case ConnectionEntry::Kind::loading:
    case ConnectionEntry::Kind::error: return kNoteHeight;
    }
    // Reached only by a value outside the enum. The switch has no default, which lets a compiler
    // warn when a new kind is added without a height.
    return kRowHeight;
}

// Replaces the whole list; nothing is compared with the old one.
void ConnectionRowList::setEntries(QList<ConnectionEntry> entries)
{
    m_entries = std::move(entries);
    // One element more than there are entries, so the last one is the total height. Header, row,
    // divider gives {0, 32, 84, 85}: entry 1 spans 32 to 84. An empty list gives {0}.
    m_tops.assign(size_t(m_entries.size()) + 1, 0);
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_tops[size_t(i) + 1] = m_tops[size_t(i)] + heightOf(m_entries.at(i));
    // Both hold indices into the old list. Clearing m_pressed also means that a press begun before
    // the change does nothing on release, instead of acting on whatever now has that index.
    m_hover = {};
    m_pressed = {};
    // The current entry is kept by position, not by key. It is dropped when the list has become
    // too short or that position now holds something like a header; -1 means none.
    if (m_current >= m_entries.size() || (m_current >= 0 && !tappable(m_entries.at(m_current))))
        m_current = -1;
    // The height depends on the entries, so the parent layout has to ask sizeHint() again.
    updateGeometry();
    update();
    // Tells assistive tools that the children have changed. The check spares the event when none
    // is listening.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&changed);
    }
}

// Clamped, so an index equal to the entry count gives the bottom of the list. m_tops is empty
// until the first setEntries(), and that case answers 0.
int ConnectionRowList::topOf(int entry) const
{
    return m_tops.empty() ? 0 : m_tops[size_t(std::clamp<int>(entry, 0, int(m_tops.size()) - 1))];
}

// The width is ignored because texts are elided to one line and never wrapped.
int ConnectionRowList::heightForWidth(int) const
{
    return m_tops.empty() ? 0 : m_tops.back();
}

QSize ConnectionRowList::sizeHint() const
{
    return {320, heightForWidth(width())};
}

QRect ConnectionRowList::entryRect(int entry) const
{
    if (entry < 0 || entry >= m_entries.size())
        return {};
    return QRect(0, topOf(entry), width(), heightOf(m_entries.at(entry)));
}

// Gives nothing when the entry lacks that part, which callers use as the test for whether the part
// exists. With a width of 320, a single end control spans 280 to 315; a suggestion has reject
// there and confirm at 244 to 279.
std::optional<QRect> ConnectionRowList::zoneRect(int entry, Zone part) const
{
    if (entry < 0 || entry >= m_entries.size())
        return std::nullopt;
    const ConnectionEntry &e = m_entries.at(entry);
    const QRect box = entryRect(entry);
    // QRect::right() is the last pixel inside, so + 1 gives the true edge before the 4 px margin
    // and the 36 px slots, counted from the right, are taken off.
    const auto endBox = [&](int fromRight) {
        return QRect(box.right() + 1 - kSide - fromRight * kEndSide, box.top() + (box.height() - kEndSide) / 2, kEndSide,
                     kEndSide);
    };
    switch (part) {
    case Zone::none: return std::nullopt;
    case Zone::body:
        if (!tappable(e))
            return std::nullopt;
        // The body stops where the controls begin, so zones do not overlap: at width 320 it is 280
        // px wide beside one control and 244 beside two. A chevron is only a picture, so such a
        // row keeps its full width.
        return e.kind == ConnectionEntry::Kind::row && (e.end != ConnectionEntry::End::chevron && e.end != ConnectionEntry::End::none)
                   ? box.adjusted(0, 0, -(kSide + (e.end == ConnectionEntry::End::suggestion ? 2 : 1) * kEndSide), 0)
                   : box;
    case Zone::end:
        if (e.kind != ConnectionEntry::Kind::row || e.end == ConnectionEntry::End::none
            || e.end == ConnectionEntry::End::chevron)
            return std::nullopt;
        return endBox(e.end == ConnectionEntry::End::suggestion ? 2 : 1);
    case Zone::reject:
        if (e.kind != ConnectionEntry::Kind::row || e.end != ConnectionEntry::End::suggestion)
            return std::nullopt;
        return endBox(1);
    }
    return std::nullopt;
}

// A binary search over the entries' bottoms, followed by a check against the zones found there.
// Points on headers, dividers and other parts without a zone give the default Hit, the same as a
// miss.
ConnectionRowList::Hit ConnectionRowList::hitAt(QPoint point) const
{
    if (point.x() < 0 || point.x() >= width() || m_tops.size() < 2)
        return {};
    // Starts at the second element, since the first is the top of the list. upper_bound finds the
    // first bottom greater than y: with {0, 32, 84, 85} and y = 32 that is 84, so the boundary
    // pixel belongs to entry 1. A negative y lands on entry 0 and is turned down by contains().
    const auto found = std::upper_bound(m_tops.begin() + 1, m_tops.end(), point.y());
    if (found == m_tops.end())
        return {};
    const int entry = int(found - m_tops.begin()) - 1;
    for (const Zone part : {Zone::reject, Zone::end, Zone::body})
        if (const std::optional<QRect> rect = zoneRect(entry, part); rect && rect->contains(point))
            return {entry, part};
    return {};
}

QString ConnectionRowList::spokenName(Hit hit) const
{
    if (hit.entry < 0 || hit.entry >= m_entries.size())
        return {};
    const ConnectionEntry &e = m_entries.at(hit.entry);
    // Answers before the part is looked at. An error line has a single button, and its name joins
    // the message with the painted word "Retry".
    if (e.kind == ConnectionEntry::Kind::error)
        return e.text + QStringLiteral(" Retry");
    switch (hit.part) {
    // Title, meta, badge, joined by ". " so they are read with pauses. Empty ones are left out and
    // cause no stray pause.
    case Zone::body: {
        QStringList parts{e.text};
        if (!e.meta.isEmpty())
            parts << e.meta;
        if (!e.badge.isEmpty())
            parts << e.badge;
        return parts.join(QStringLiteral(". "));
    }
    // The end controls are painted as bare glyphs, so their names exist only here. Those of a
    // suggestion include the title, which tells apart the same button on different rows.
    case Zone::end:
        switch (e.end) {
        case ConnectionEntry::End::actions: return QStringLiteral("Connection actions");
        case ConnectionEntry::End::feedback:
            return e.confirmed ? QStringLiteral("You confirmed this connection") : QStringLiteral("Connection feedback");
        case ConnectionEntry::End::suggestion: return QStringLiteral("Confirm connection: ") + e.text;
        default: return {};
        }
    case Zone::reject: return QStringLiteral("Not related: ") + e.text;
    case Zone::none: return {};
    }
    return {};
}

// Callers may pass a Hit that is out of range or has no callback; both are ignored. Once a
// callback has run, nothing of the list is read again.
void ConnectionRowList::press(Hit hit)
{
    if (hit.entry < 0 || hit.entry >= m_entries.size())
        return;
    // Copied: an action may replace the entries.
    const ConnectionEntry entry = m_entries.at(hit.entry);
    switch (hit.part) {
    case Zone::body:
        if (entry.onOpen)
            entry.onOpen();
        return;
    case Zone::end:
        // The anchor is in this widget's coordinates and is worked out before the callback runs.
        // Without an end zone the whole entry serves as the anchor.
        if (entry.onEnd)
            entry.onEnd(zoneRect(hit.entry, Zone::end).value_or(entryRect(hit.entry)));
        return;
    case Zone::reject:
        if (entry.onReject)
            entry.onReject();
        return;
    case Zone::none: return;
    }
}

void ConnectionRowList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal ratio = devicePixelRatioF();
    const QRect exposed = event->rect();
    for (int i = 0; i < m_entries.size(); ++i) {
        const QRect box = entryRect(i);
        // With hundreds of entries, only those touching the area to be repainted are drawn.
        if (!box.intersects(exposed))
            continue;
        const ConnectionEntry &e = m_entries.at(i);
        switch (e.kind) {
        case ConnectionEntry::Kind::divider:
            painter.fillRect(box.adjusted(kSide, 0, -kSide, 0), colors.border);
            break;
        case ConnectionEntry::Kind::header: {
            const theme::TextStyle style{11, 600, 0.5, 1.33, colors.textMuted};
            painter.setFont(style.font());
            painter.setPen(colors.textMuted);
            // The 8 px taken off the top push the label into the lower 24 px of the header, closer
            // to the rows it introduces.
            const QRect text = box.adjusted(kSide + 4, 8, -kSide, 0);
            const QString label = e.text.toUpper();
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
            // Zero is a real count and is painted; a negative one paints no pill.
            if (e.count >= 0) {
                const QString count = QString::number(e.count);
                const QFontMetricsF metrics(style.font());
                const qreal x = text.left() + metrics.horizontalAdvance(label) + 8;
                // The pill follows the label, measured in the font it was drawn with. The minimum
                // width keeps short counts round: a number 6 px wide would need 16 and gets 18,
                // one 18 px wide gets 28.
                const QRectF pill(x, text.center().y() - 8, std::max<qreal>(18, metrics.horizontalAdvance(count) + 10), 16);
                painter.setPen(Qt::NoPen);
                painter.setBrush(colors.backgroundSunken);
                painter.drawRoundedRect(pill, 8, 8);
                painter.setPen(colors.textMuted);
                painter.drawText(pill, Qt::AlignCenter, count);
            }
            break;
        }
        case ConnectionEntry::Kind::note:
        case ConnectionEntry::Kind::error: {
            const theme::TextStyle style{12, 400, 0, 1.33, colors.textMuted};
            painter.setFont(style.font());
            painter.setPen(colors.textMuted);
            const QRect text = box.adjusted(kSide + 4, 0, -kSide - 4, 0);
            const QFontMetrics metrics(style.font());
            if (e.kind == ConnectionEntry::Kind::note) {
                painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(e.text, Qt::ElideRight, text.width()));
                break;
            }
            const QString retry = QStringLiteral("Retry");
            const theme::TextStyle action{12, 600, 0, 1.33, colors.accent};
            // The width of "Retry" plus a gap is set aside first, so a long message is elided
            // before it and does not run beneath. The word has no zone of its own: the whole line
            // is the button.
            const int retryWidth = QFontMetrics(action.font()).horizontalAdvance(retry) + 8;
            painter.drawText(text.adjusted(0, 0, -retryWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(e.text, Qt::ElideRight, text.width() - retryWidth));
            painter.setFont(action.font());
            painter.setPen(colors.accent);
            painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, retry);
            break;
        }
        case ConnectionEntry::Kind::loading: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.backgroundSunken);
            painter.drawRoundedRect(QRectF(kSide + 4, box.top() + 8, 150, 8), 4, 4);
            painter.drawRoundedRect(QRectF(kSide + 4, box.top() + 22, 118, 8), 4, 4);
            break;
        }
        case ConnectionEntry::Kind::row: {
            const std::optional<QRect> body = zoneRect(i, Zone::body);
            // Both states need a body zone, and a press wins over a hover. The fill comes first so
            // that the outline, icon and texts lie on top.
            if (body && (m_hover == Hit{i, Zone::body} || m_pressed == Hit{i, Zone::body})) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(m_pressed == Hit{i, Zone::body} ? colors.pressedOverHover() : colors.hoverOverlay);
                painter.drawRoundedRect(QRectF(*body).adjusted(1, 1, -1, -1), 8, 8);
            }
            // The widget has the focus as a whole, so the outline is drawn around the current row
            // only. The helper may also decide that no outline is due.
            if (body && hasFocus() && m_current == i)
                if (const std::optional<interaction::OutlineDecoration> outline =
                        interaction::focusOutlineDecoration(this, true, 8))
                    interaction::paintOutline(painter, QRectF(*body), *outline);
            const QColor kindColor = e.completed ? colors.textMuted : entities::entityKindColor(e.itemKind);
            drawGlyph(painter, entities::entityKindIconForState(e.itemKind, e.completed),
                      QRect(kSide + 6, box.top() + 8, kIconSize + 2, kIconSize + 2), kIconSize, kindColor, ratio);
            const int textLeft = kSide + 6 + kIconSize + 2 + 8;
            // Texts end 6 px before the body's edge, or 24 px when a chevron needs the room. At
            // width 320 that is 279 - 6 = 273 beside one control and 319 - 24 = 295 with a
            // chevron; textLeft is 35. The max() below keeps a very narrow widget from giving a
            // negative width.
            const int textRight = (body ? body->right() : box.right()) - (e.end == ConnectionEntry::End::chevron ? 24 : 6);
            const int textWidth = std::max(0, textRight - textLeft);
            const theme::TextStyle title = titleStyle(colors.text);
            painter.setFont(title.font());
            painter.setPen(colors.text);
            const QFontMetrics titleMetrics(title.font());
            painter.drawText(QRect(textLeft, box.top() + 8, textWidth, 17), Qt::AlignLeft | Qt::AlignVCenter,
                             titleMetrics.elidedText(e.text, Qt::ElideRight, textWidth));
            int x = textLeft;
            const int lineTop = box.top() + 28;
            if (!e.badge.isEmpty()) {
                const theme::TextStyle badge{10, 600, 0.2, 1.2, e.badgeColor};
                const QFontMetrics metrics(badge.font());
                // The pill takes its text plus 12 px but at most the text column. Below that limit
                // the text needs only w - 12, so eliding to w - 8 leaves it whole.
                const int w = std::min(textWidth, metrics.horizontalAdvance(e.badge) + 12);
                QColor fill = e.badgeColor;
                fill.setAlphaF(0.12);
                painter.setPen(Qt::NoPen);
                painter.setBrush(fill);
                painter.drawRoundedRect(QRectF(x, lineTop, w, 16), 8, 8);
                painter.setFont(badge.font());
                painter.setPen(e.badgeColor);
                painter.drawText(QRect(x, lineTop, w, 16), Qt::AlignCenter, metrics.elidedText(e.badge, Qt::ElideRight, w - 8));
                x += w + 8;
            }
            // The meta text gets what the badge leaves on the line. A badge as wide as the column
            // pushes x past textRight, and the meta is skipped.
            if (!e.meta.isEmpty() && x < textRight) {
                const theme::TextStyle meta = metaStyle(colors.textMuted);
                painter.setFont(meta.font());
                painter.setPen(colors.textMuted);
                const QFontMetrics metrics(meta.font());
                painter.drawText(QRect(x, lineTop, textRight - x, 16), Qt::AlignLeft | Qt::AlignVCenter,
                                 metrics.elidedText(e.meta, Qt::ElideRight, textRight - x));
            }
            // Paints nothing when the row lacks the part. A tinted control keeps its tint under
            // the pointer, so the hover fill shows only on untinted ones.
            const auto endControl = [&](Zone part, char32_t glyph, const QColor &color, bool tinted) {
                const std::optional<QRect> rect = zoneRect(i, part);
                if (!rect)
                    return;
                const QRect inner = rect->adjusted(3, 3, -3, -3);
                if (tinted || m_hover == Hit{i, part}) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(tinted ? colors.accentTint : colors.hoverOverlay);
                    painter.drawRoundedRect(QRectF(inner), 8, 8);
                }
                drawGlyph(painter, glyph, inner, 16, color, ratio);
            };
            switch (e.end) {
            case ConnectionEntry::End::chevron:
                // Drawn directly, without a zone, because the tap belongs to the body around it.
                // It sits level with the title, not in the middle of the row.
                drawGlyph(painter, kChevronGlyph, QRect(box.right() - kSide - 22, box.top() + 8, 18, 18), 16,
                          colors.textFaint, ratio);
                break;
            case ConnectionEntry::End::actions: endControl(Zone::end, kMoreGlyph, colors.textFaint, false); break;
            case ConnectionEntry::End::feedback:
                endControl(Zone::end, kFeedbackGlyph, colors.textMuted, e.confirmed);
                break;
            case ConnectionEntry::End::suggestion:
                endControl(Zone::end, kConfirmGlyph, colors.green, false);
                endControl(Zone::reject, kRejectGlyph, colors.textMuted, false);
                break;
            case ConnectionEntry::End::none: break;
            }
            break;
        }
        }
    }
}

void ConnectionRowList::mouseMoveEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    // Hits compare by entry and part, so going from a row's body to its end control counts as a
    // change, while moving inside one zone repaints nothing.
    if (hit != m_hover) {
        m_hover = hit;
        setCursor(hit.part == Zone::none ? Qt::ArrowCursor : Qt::PointingHandCursor);
        update();
    }
}

// Only remembers the zone; the action waits for the release. A press on a body also makes that
// entry current, so the arrow keys go on from there, while a press on an end control leaves the
// current entry alone.
void ConnectionRowList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = hitAt(event->position().toPoint());
    if (m_pressed.part == Zone::body)
        m_current = m_pressed.entry;
    update();
}

void ConnectionRowList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before press(), as the action may replace the entries. Releasing over another zone
    // than the one pressed cancels the tap.
    const Hit pressed = std::exchange(m_pressed, Hit{});
    update();
    if (pressed.part != Zone::none && hitAt(event->position().toPoint()) == pressed)
        press(pressed);
}

void ConnectionRowList::leaveEvent(QEvent *event)
{
    m_hover = {};
    update();
    QWidget::leaveEvent(event);
}

// Callers pass a tappable index. The focus event is raised on the widget itself, since the entries
// are not objects of their own.
void ConnectionRowList::setCurrent(int entry)
{
    m_current = entry;
    update();
    if (QAccessible::isActive() && hasFocus() && entry >= 0) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void ConnectionRowList::keyPressEvent(QKeyEvent *event)
{
    // Skips entries that cannot be tapped: in header, row, divider, row, Down goes from 1 to 3. At
    // either end it stays put without wrapping. With no current entry, Down starts at 0, and Up
    // finds nothing because it starts at -2.
    const auto step = [&](int direction) {
        for (int i = m_current + direction; i >= 0 && i < m_entries.size(); i += direction)
            if (tappable(m_entries.at(i)))
                return setCurrent(i);
    };
    if (event->key() == Qt::Key_Down)
        return step(1);
    if (event->key() == Qt::Key_Up)
        return step(-1);
    // The keyboard activates the body, not the end controls. With no current entry the key goes on
    // to the base class.
    if (interaction::isActivationKey(*event) && m_current >= 0)
        return press({m_current, Zone::body});
    QWidget::keyPressEvent(event);
}

void ConnectionRowList::focusInEvent(QFocusEvent *event)
{
    // Gives the arrow and activation keys a starting point, namely the first tappable entry: 1
    // when a header comes first. A current entry from an earlier visit is kept.
    if (m_current < 0)
        for (int i = 0; i < m_entries.size() && m_current < 0; ++i)
            if (tappable(m_entries.at(i)))
                m_current = i;
    update();
    QWidget::focusInEvent(event);
}

void ConnectionRowList::focusOutEvent(QFocusEvent *event)
{
    // The outline depends on hasFocus() and must vanish now. m_current stays for the next time the
    // focus returns.
    update();
    QWidget::focusOutEvent(event);
}

} // namespace graph
