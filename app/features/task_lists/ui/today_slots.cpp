/*
 * Supplies the parts of the day views that are not tasks: the actions behind an events box, the
 * painted Looking Back card and the slot for a daily note card made elsewhere. The event actions
 * look up their state through the container when they run. The card's labels get fresh colours on
 * each show, while its frame takes them at paint time. The daily note card comes from one builder
 * kept for the whole process.
 */
#include "app/features/task_lists/ui/today_slots.h"

#include "app/components/events/state/event_agenda.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/calendar/calendar_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/state/container.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace task_lists {

namespace {

// The half pixels centre the 1 px border on whole pixels at scale 1, so it stays sharp. In a 400
// by 80 widget the card runs from 16.5 to 383.5 across and from 4.5 to 75.5 down.
void paintCard(QWidget *widget, const QColor &fill, const QColor &border)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(widget->rect()).adjusted(16.5, 4.5, -16.5, -4.5), 10, 10);
    painter.fillPath(path, fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
}

theme::TextStyle cardLabelStyle(const theme::AppColors &colors)
{
    return {12, 600, 0.4, 1.3, colors.accent};
}
theme::TextStyle cardTitleStyle(const theme::AppColors &colors)
{
    return {15, 600, 0, 1.35, colors.text};
}
theme::TextStyle cardBodyStyle(const theme::AppColors &colors)
{
    return {13, 400, 0, 1.4, colors.textSecondary};
}

} // namespace

events::MeetingNoteActions dayEventActions(toolkit::state::Container &container)
{
    // Every action keeps this pointer, so the container must outlive the returned actions.
    toolkit::state::Container *state = &container;
    events::MeetingNoteActions actions;
    actions.dismiss = [state](const QString &id) { state->notifier(calendar::dismissedEventsProvider).dismiss(id); };
    actions.restore = [state](const QString &id) { state->notifier(calendar::dismissedEventsProvider).restore(id); };
    actions.createNote = [state](const events::GoogleCalendarEvent &event) {
        // Container and event are parameters, not captures: the coroutine frame keeps its own
        // parameters, while the lambda object is gone once this statement ends.
        toolkit::async::runDetached(
            [](toolkit::state::Container *container, events::GoogleCalendarEvent e) -> QCoro::Task<> {
                auto &notes = container->notifier(calendar::meetingNoteActionsProvider);
                const auto alive = notes.lifetime();
                auto finding = notes.noteForEvent(std::move(e));
                const std::optional<QString> noteId = co_await std::move(finding);
                // The lookup may end after its notifier is gone, or without a note; in both cases
                // no page opens.
                if (alive && noteId)
                    openRoute(*container, QStringLiteral("/notes/") + *noteId);
            }(state, event),
            QStringLiteral("[NoteFromEvent] create"));
    };
    actions.openNote = [state](const QString &noteId) { openRoute(*state, QStringLiteral("/notes/") + noteId); };
    // The event's day is handed to the calendar before its route opens.
    actions.tap = [state](const events::GoogleCalendarEvent &event) {
        calendar::showEventDay(*state, event);
        openRoute(*state, QStringLiteral("/calendar"));
    };
    return actions;
}

// ---- habits -----------------------------------------------------------------------------

// ---- Looking Back ----------------------------------------------------------------------

LookingBackBar::LookingBackBar(const models::Memory &memory, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("lookingBackBar"));
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    // Counted from the widget's edge, so the text starts 15.5 px inside the card that paintCard
    // draws at 16.5.
    column->setContentsMargins(32, 14, 32, 14);
    column->setSpacing(4);
    m_label = new theme::TextLabel(QStringLiteral("Looking back"), cardLabelStyle(colors));
    column->addWidget(m_label);
    m_headline = new theme::TextLabel(memory.headline, cardTitleStyle(colors));
    m_headline->setMaxLines(2);
    column->addWidget(m_headline);
    // A memory without text gets no third label; m_body then stays null, which showEvent checks
    // for.
    if (!memory.body.isEmpty()) {
        m_body = new theme::TextLabel(memory.body, cardBodyStyle(colors));
        m_body->setMaxLines(3);
        column->addWidget(m_body);
    }
    setAccessibleName(QStringLiteral("Looking back: ") + memory.headline);
}

void LookingBackBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const theme::AppColors colors = theme::appColorsOf(this);
    m_label->setStyle(cardLabelStyle(colors));
    m_headline->setStyle(cardTitleStyle(colors));
    if (m_body)
        m_body->setStyle(cardBodyStyle(colors));
}

void LookingBackBar::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    paintCard(this, colors.accentTint, colors.border);
}

// ---- daily note -------------------------------------------------------------------------

namespace {

DailyNoteCardBuilder &dailyNoteCardBuilder()
{
    // Created on the first call, so a builder can be set at any point of start-up. It begins
    // empty.
    static DailyNoteCardBuilder builder;
    return builder;
}

} // namespace

void setDailyNoteCardBuilder(DailyNoteCardBuilder builder)
{
    dailyNoteCardBuilder() = std::move(builder);
}

// Gives null while no builder is set, so the caller must be ready to leave the slot empty.
QWidget *buildDailyNoteCard(toolkit::state::Container &container, bool compact, QWidget *parent)
{
    const DailyNoteCardBuilder &builder = dailyNoteCardBuilder();
    return builder ? builder(container, compact, parent) : nullptr;
}

} // namespace task_lists
