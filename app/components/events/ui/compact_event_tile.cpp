/*
 * Draws one event on a single line and turns taps and menu choices into calls of the actions it
 * was given. The tile owns the event; the painted line inside its row only refers to it. A
 * secondary click and the menu key both end in openMenuAt, which starts runMenu detached; that
 * coroutine waits for the menu and passes the choice to choose. An action may lead to the tile's
 * removal, so the code after the wait checks a lifetime guard, and choose works on copies.
 */
#include "app/components/events/ui/compact_event_tile.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/focusable_list_row.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "toolkit/async/detached.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace events {
namespace {

constexpr int kInset = 6;
constexpr int kGap = 6;
constexpr int kDot = 6;
constexpr int kNoteMark = 10;
constexpr int kMenuRowHeight = 48;
constexpr int kMenuIconSize = 16;

const theme::TextStyle kTimeStyle{10.5, 500, 0, 1.2, {}};
const theme::TextStyle kTitleStyle{10.5, 400, 0, 1.2, {}};

// The painted line carries no text a screen reader could find, so the row gets this label: time,
// title and note, parted by commas. An all-day event starts with its title.
QString accessibleText(const GoogleCalendarEvent &event, bool hasNote)
{
    QString text = models::eventDisplayTitle(event);
    if (!models::isAllDayEvent(event))
        text = compactEventTime(event) + QStringLiteral(", ") + text;
    if (hasNote)
        text += QStringLiteral(", Has a meeting note");
    return text;
}

// Takes the event by value so that the coroutine keeps its own copy while it waits, even if the
// tile goes. The bool result is dropped here.
QCoro::Task<> openInCalendar(GoogleCalendarEvent event)
{
    QCoro::Task<bool> opening = openEventInCalendar(std::move(event));
    co_await std::move(opening);
}

// The painted line: time or dot, title, note mark.
class TileLine final : public QWidget {
public:
    TileLine(const GoogleCalendarEvent &event, bool hasNote) : m_event(event), m_hasNote(hasNote)
    {
        setFixedHeight(CompactEventTile::kHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {160, CompactEventTile::kHeight}; }
    // The insets and the dot alone, 6 * 2 + 6 = 18 pixels, so a long title never keeps the column
    // from getting narrower.
    QSize minimumSizeHint() const override { return {kInset * 2 + kDot, CompactEventTile::kHeight}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    // Refers to the tile's own member, so this widget must not be used after the tile is gone.
    const GoogleCalendarEvent &m_event;
    bool m_hasNote;
};

void TileLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    QColor color = compactEventColor(m_event);
    color.setAlphaF(0.8);

    qreal x = kInset;
    // Text must end here. With a note, a 160-pixel line keeps 10 for the mark and 4 for its gap:
    // 160 - 6 - 14 = 140; without one it is 154.
    const qreal right = width() - kInset - (m_hasNote ? kNoteMark + 4 : 0);
    if (models::isAllDayEvent(m_event)) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(x, (height() - kDot) / 2.0, kDot, kDot));
        x += kDot + kGap;
    } else {
        const theme::TextBlock time(compactEventTime(m_event), kTimeStyle.withColor(color),
                                    std::max<qreal>(0, right - x), 1, false);
        time.draw(p, QPointF(x, (height() - time.size().height()) / 2), time.size().width(),
                  Qt::AlignLeft);
        x += time.size().width() + kGap;
    }

    // Never negative: on a very narrow line the time may already have used up the space.
    const qreal room = std::max<qreal>(0, right - x);
    const theme::TextBlock title(models::eventDisplayTitle(m_event),
                                 kTitleStyle.withColor(colors.textSubtle), room, 1, false);
    const qreal titleTop = (height() - title.size().height()) / 2;
    title.draw(p, QPointF(x, titleTop), room, Qt::AlignLeft);
    // The width the title really takes, so that the strike line and the note mark end with the
    // text and not at the far edge.
    const qreal titleWidth = std::min(room, title.size().width());
    if (models::isDeclinedByUser(m_event)) {
        p.setPen(QPen(colors.textFaint, 1));
        // The half pixel centres the 1-pixel pen on a pixel row: a height of 18 gives y = 9.5,
        // which fills row 9 instead of blurring over two.
        const qreal y = std::round(height() / 2.0) + 0.5;
        p.drawLine(QPointF(x, y), QPointF(x + titleWidth, y));
    }
    if (m_hasNote) {
        QColor mark = colors.slate;
        mark.setAlphaF(0.5);
        const QPixmap icon = icons::pixmap(0xEFAE, kNoteMark, mark, devicePixelRatioF());
        p.drawPixmap(QPointF(x + titleWidth + 4, (height() - kNoteMark) / 2.0), icon);
    }
}

} // namespace

CompactEventTile::CompactEventTile(GoogleCalendarEvent event, bool hasMeetingNote,
                                   CompactEventActions actions, QWidget *parent)
    : QWidget(parent), m_event(std::move(event)), m_hasNote(hasMeetingNote),
      m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("compactEventTile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Needs m_event to be set already, since the line binds to the member and not to the
    // constructor's argument, which has been moved from.
    m_row = new interaction::FocusableListRow(new TileLine(m_event, m_hasNote));
    m_row->setCornerRadius(8);
    m_row->setMinimumTarget(kHeight);
    m_row->setLabel(accessibleText(m_event, m_hasNote));
    if (m_hasNote)
        m_row->setAccessibleDescription(QStringLiteral("Has a meeting note"));
    m_row->setOnActivate([this] {
        if (m_actions.tap)
            m_actions.tap(m_event);
    });
    m_row->setOnContextMenu([this](QPoint at) { openMenuAt(at); });
    layout->addWidget(m_row);
}

void CompactEventTile::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // Only a mouse event has a useful pointer position; for the keyboard the menu opens at the
    // tile's lower left corner.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                  : mapToGlobal(rect().bottomLeft());
    openMenuAt(at);
}

void CompactEventTile::openMenuAt(QPoint globalPosition)
{
    toolkit::async::runDetached(runMenu(globalPosition), QStringLiteral("[EventTile] menu"));
}

QCoro::Task<> CompactEventTile::runMenu(QPoint globalPosition)
{
    // Taken before the wait, because the tile can be deleted while the menu is open. No member may
    // be touched after the wait until the guard has been checked.
    const toolkit::async::Lifetime::Guard guard = m_lifetime.guard();
    QList<overlay::PopupMenuItem> items;
    for (const EventMenuEntry &entry : eventMenuEntries(m_hasNote)) {
        overlay::PopupMenuItem item;
        // The choice travels through the menu as an int and is cast back to the enum after the
        // wait.
        item.value = int(entry.value);
        item.label = entry.label;
        item.icon = QChar(char16_t(entry.icon));
        item.iconSize = kMenuIconSize;
        item.mirrorIcon = entry.mirrored && layoutDirection() == Qt::RightToLeft;
        item.height = kMenuRowHeight;
        items.append(item);
    }
    const overlay::MenuPosition position = overlay::anchorRectOf(this, globalPosition);
    QCoro::Task<std::optional<QVariant>> menu = overlay::showAppPopupMenu(this, items, position);
    const std::optional<QVariant> chosen = co_await std::move(menu);
    if (!guard || !chosen)
        co_return;
    choose(EventMenuChoice(chosen->toInt()));
}

void CompactEventTile::choose(EventMenuChoice choice)
{
    // A copy: the action may rebuild the list and delete this tile.
    const GoogleCalendarEvent event = m_event;
    // The actions are copied too: a std::function must not be destroyed while it is running.
    const CompactEventActions actions = m_actions;
    switch (choice) {
    case EventMenuChoice::note:
        if (actions.meetingNote)
            actions.meetingNote(event);
        break;
    case EventMenuChoice::external:
        if (actions.openExternally)
            actions.openExternally(event);
        else
            toolkit::async::runDetached(openInCalendar(event),
                                        QStringLiteral("[EventTile] open in calendar"));
        break;
    case EventMenuChoice::dismiss:
        if (actions.dismiss)
            actions.dismiss(event.id);
        break;
    }
}

} // namespace events
