/*
 * Shows a habit's reminders as removable chips followed by an add button. The section watches the
 * habit's reminders state and rebuilds its chips from it in fill(); clicks start the detached add
 * or remove coroutines and do not touch the chips themselves. A change therefore appears on screen
 * once the state reports it, and the chips hold no state beyond their label and callback.
 */
#include "app/features/habits/ui/habit_reminders_section.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/habits/state/habit_page_rules.h"
#include "app/features/habits/state/habit_units.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace habits {

namespace ts = toolkit::state;

// A pill with the time and a close button. The chip does not remove itself: the click runs the
// given callback, and the owner takes the chip away when the state changes.
HabitReminderChip::HabitReminderChip(QString timeText, std::function<void()> remove, QWidget *parent)
    : QWidget(parent), m_time(std::move(timeText))
{
    setObjectName(QStringLiteral("habitReminderChip"));
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 4, 4);
    row->setSpacing(6);
    auto *alarm = new QLabel(this);
    alarm->setPixmap(icons::namedPixmap(QStringLiteral("alarm"), 16, colors.textMuted, devicePixelRatioF()));
    row->addWidget(alarm);
    auto *time = new QLabel(m_time, this);
    QFont font = time->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    time->setFont(font);
    row->addWidget(time);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("habitReminderRemove"));
    close->setIcon(QIcon(icons::namedPixmap(QStringLiteral("close"), 14, colors.textMuted, devicePixelRatioF())));
    close->setIconSize(QSize(14, 14));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    // The button has an icon and no text, so the time goes into its name to tell one chip's button
    // from another's.
    close->setAccessibleName(QStringLiteral("Remove ") + m_time + QStringLiteral(" reminder"));
    close->setToolTip(close->accessibleName());
    connect(close, &QToolButton::clicked, this, [remove = std::move(remove)] {
        // Calling an empty std::function throws, so a chip made without a callback ignores the
        // click.
        if (remove)
            remove();
    });
    row->addWidget(close);
    m_remove = close;
}

void HabitReminderChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    // Inset by half a pixel for a sharp border. Half the height as radius makes the ends round: a
    // chip 25 px high has a 24 px pill with a radius of 12.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.fillPath(path, colors.backgroundSunken);
    painter.setPen(QPen(colors.border, 1));
    painter.drawPath(path);
}

// The pick function may be empty; it is passed on as it is, and addHabitReminder() then uses the
// time dial.
HabitRemindersSection::HabitRemindersSection(ts::Container &container, QString habitId, PickReminderTime pick,
                                             QWidget *parent)
    : QWidget(parent), m_container(container), m_habitId(std::move(habitId)), m_pick(std::move(pick)), m_watch(container)
{
    setObjectName(QStringLiteral("habitRemindersSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_placeholder = loading::skeletonLinesView(QStringLiteral("reminders"), {180});
    column->addWidget(m_placeholder);
    auto *holder = new QWidget(this);
    m_flow = new structure::FlowLayout(holder, 8, 8);
    column->addWidget(holder);
    m_add = new QPushButton(QStringLiteral("Add reminder"));
    m_add->setObjectName(QStringLiteral("habitAddReminder"));
    m_add->setIcon(QIcon(icons::namedPixmap(QStringLiteral("add"), 16, theme::appColorsOf(this).accent, devicePixelRatioF())));
    m_add->setCursor(Qt::PointingHandCursor);
    theme::setButtonVariant(m_add, theme::ButtonVariant::outlined);
    connect(m_add, &QPushButton::clicked, this, [this] {
        // The section is the context, so if it is destroyed while a time is being picked, nothing
        // is added.
        toolkit::async::runDetached(addHabitReminder(m_container, this, m_habitId, m_pick),
                                    QStringLiteral("[HabitReminders] add"));
    });
    m_flow->addWidget(m_add);
    // Set up last because fill() uses the placeholder, the flow and the add button, which must
    // exist by then.
    m_watch.on(habitRemindersProvider(m_habitId), [this](const auto &) { fill(); });
}

// Reads the chips from the layout, so there is no second list to keep in step; the cast skips the
// add button. The result is a separate list, which lets fill() take chips out of the flow while
// looping over it.
QList<HabitReminderChip *> HabitRemindersSection::chips() const
{
    QList<HabitReminderChip *> shown;
    for (int i = 0; i < m_flow->count(); ++i)
        if (auto *chip = dynamic_cast<HabitReminderChip *>(m_flow->itemAt(i)->widget()))
            shown.append(chip);
    return shown;
}

void HabitRemindersSection::fill()
{
    const auto reminders = m_container.read(habitRemindersProvider(m_habitId));
    // The chips go; "Add reminder" stays last.
    for (HabitReminderChip *chip : chips()) {
        m_flow->removeWidget(chip);
        // Deletion waits for the event loop, because this can run while a chip's own click is
        // still being handled. Hiding it at once keeps the old chip from showing beside the new
        // ones until then.
        chip->hide();
        chip->deleteLater();
    }
    // A reload keeps the chips shown; a failure leaves only the button.
    const bool loading = reminders.isLoading() && !reminders.hasValue();
    m_placeholder->setVisible(loading);
    m_add->setVisible(!loading);
    // Returning here leaves the add button in the flow, as it is taken out only further down.
    if (loading || reminders.hasError()) {
        m_shown = loading ? Shown::loading : Shown::error;
        return;
    }
    m_shown = Shown::chips;
    // Taken out and put back after the loop, so the new chips land in front of it. They keep the
    // order of the state's list.
    m_flow->removeWidget(m_add);
    for (const models::HabitReminder &reminder : reminders.value()) {
        const QString label = reminderTimeLabel(reminder.remindAt);
        const QString id = reminder.id;
        // The callback holds the container and copies of the strings, not the section or the chip,
        // so a removal under way does not depend on either widget; a rebuild may delete the chip
        // before the write ends.
        ts::Container *container = &m_container;
        const QString habitId = m_habitId;
        m_flow->addWidget(new HabitReminderChip(
            label,
            [container, habitId, id, label] {
                toolkit::async::runDetached(removeHabitReminder(*container, habitId, id, label),
                                            QStringLiteral("[HabitReminders] remove"));
            },
            m_flow->parentWidget()));
    }
    m_flow->addWidget(m_add);
}

} // namespace habits
