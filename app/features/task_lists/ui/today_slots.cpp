#include "app/features/task_lists/ui/today_slots.h"

#include "app/components/events/state/event_agenda.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/state/dismissed_events.h"
#include "app/features/calendar/state/meeting_notes.h"
#include "toolkit/async/detached.h"
#include "toolkit/state/container.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace task_lists {

namespace {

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

theme::TextStyle habitStyle(const theme::AppColors &colors)
{
    return {14, 400, 0, 1.4, colors.text};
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
    toolkit::state::Container *state = &container;
    events::MeetingNoteActions actions;
    actions.dismiss = [state](const QString &id) { state->notifier(calendar::dismissedEventsProvider).dismiss(id); };
    actions.restore = [state](const QString &id) { state->notifier(calendar::dismissedEventsProvider).restore(id); };
    actions.createNote = [state](const events::GoogleCalendarEvent &event) {
        toolkit::async::runDetached(
            [](toolkit::state::Container *container, events::GoogleCalendarEvent e) -> QCoro::Task<> {
                auto &notes = container->notifier(calendar::meetingNoteActionsProvider);
                const auto alive = notes.lifetime();
                auto finding = notes.noteForEvent(std::move(e));
                const std::optional<QString> noteId = co_await std::move(finding);
                if (alive && noteId)
                    openRoute(*container, QStringLiteral("/notes/") + *noteId);
            }(state, event),
            QStringLiteral("[NoteFromEvent] create"));
    };
    actions.openNote = [state](const QString &noteId) { openRoute(*state, QStringLiteral("/notes/") + noteId); };
    actions.open = [state](const events::GoogleCalendarEvent &event) {
        calendar::showEventDay(*state, event);
        openRoute(*state, QStringLiteral("/calendar"));
    };
    return actions;
}

// ---- habits -----------------------------------------------------------------------------

TodayHabitsBlock::TodayHabitsBlock(QList<models::Habit> due, bool collapsed, std::function<void()> toggle,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("todayHabitsBlock"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    structure::SectionHeader::Inputs inputs;
    inputs.title = QStringLiteral("Habits");
    inputs.count = int(due.size());
    inputs.collapsible = true;
    inputs.collapsed = collapsed;
    inputs.onToggle = std::move(toggle);
    inputs.padding = QMargins(16, 6, 16, 6);
    m_header = new structure::SectionHeader(inputs);
    column->addWidget(m_header);
    if (collapsed)
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    for (const models::Habit &habit : due) {
        QString line = habit.title;
        if (habit.currentStreak.value_or(0) > 1)
            line += QStringLiteral("  ·  ") + QString::number(*habit.currentStreak) + QStringLiteral(" days");
        auto *row = new theme::TextLabel(line, habitStyle(colors));
        row->setObjectName(QStringLiteral("todayHabitRow"));
        row->setAccessibleName(habit.title);
        row->setContentsMargins(48, 8, 16, 8);
        row->setMaxLines(1);
        column->addWidget(row);
        m_rows << row;
    }
}

void TodayHabitsBlock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const theme::AppColors colors = theme::appColorsOf(this);
    for (theme::TextLabel *row : m_rows)
        row->setStyle(habitStyle(colors));
}

QStringList TodayHabitsBlock::shownTitles() const
{
    QStringList titles;
    for (QWidget *row : m_rows)
        titles << row->accessibleName();
    return titles;
}

// ---- Looking Back ----------------------------------------------------------------------

LookingBackBar::LookingBackBar(const models::Memory &memory, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("lookingBackBar"));
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 14, 32, 14);
    column->setSpacing(4);
    m_label = new theme::TextLabel(QStringLiteral("Looking back"), cardLabelStyle(colors));
    column->addWidget(m_label);
    m_headline = new theme::TextLabel(memory.headline, cardTitleStyle(colors));
    m_headline->setMaxLines(2);
    column->addWidget(m_headline);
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
    static DailyNoteCardBuilder builder;
    return builder;
}

} // namespace

void setDailyNoteCardBuilder(DailyNoteCardBuilder builder)
{
    dailyNoteCardBuilder() = std::move(builder);
}

QWidget *buildDailyNoteCard(toolkit::state::Container &container, bool compact, QWidget *parent)
{
    const DailyNoteCardBuilder &builder = dailyNoteCardBuilder();
    return builder ? builder(container, compact, parent) : nullptr;
}

} // namespace task_lists
