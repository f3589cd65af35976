/*
 * Builds the collapsible "Check-ins" section of a habit and its lines, each with a button to undo
 * that check-in. The watch, setHabit and toggle all lead to fill, which reads the provider's
 * present state, refreshes the header and replaces the whole body. An undo does not touch the
 * lines itself: it starts the delete, and the section is rebuilt when the provider reports a
 * change. m_shown records which state the body was last built for.
 */
#include "app/features/habits/ui/habit_checkins.h"

#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/habits/state/habit_actions.h"
#include "app/features/habits/state/habit_page_rules.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_units.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace habits {

namespace ts = toolkit::state;

// The body reads m_inputs throughout, because `inputs` has already been moved from when it runs.
HabitCheckinLine::HabitCheckinLine(Inputs inputs, QWidget *parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("habitCheckinLine"));
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(icons::namedPixmap(m_inputs.skipped ? QStringLiteral("remove_circle_outline") : QStringLiteral("check_circle"),
                                       18, m_inputs.skipped ? colors.textFaint : m_inputs.color, devicePixelRatioF()));
    row->addWidget(icon);
    theme::TextStyle mainStyle{14, 400, 0, 1.3, m_inputs.skipped ? colors.textMuted : colors.text, m_inputs.skipped};
    auto *text = new theme::TextLabel(m_inputs.text, mainStyle, this);
    text->setObjectName(QStringLiteral("habitCheckinLineText"));
    row->addWidget(text);
    row->addStretch(1);
    auto *detail = new theme::TextLabel(m_inputs.detail, theme::TextStyle{12, 400, 0, 1.3, colors.textMuted}, this);
    detail->setObjectName(QStringLiteral("habitCheckinLineDetail"));
    row->addWidget(detail);
    auto *undo = new QToolButton(this);
    undo->setObjectName(QStringLiteral("habitCheckinUndo"));
    undo->setIcon(QIcon(icons::namedPixmap(QStringLiteral("close"), 16, colors.textMuted, devicePixelRatioF())));
    undo->setIconSize(QSize(16, 16));
    undo->setAccessibleName(QStringLiteral("Undo this check-in"));
    undo->setToolTip(QStringLiteral("Undo this check-in"));
    undo->setCursor(Qt::PointingHandCursor);
    undo->setAutoRaise(true);
    connect(undo, &QToolButton::clicked, this, [this] {
        if (m_inputs.undo)
            m_inputs.undo();
    });
    row->addWidget(undo);
    m_undo = undo;
}

HabitCheckinsList::HabitCheckinsList(ts::Container &container, Habit habit, QWidget *parent)
    : QWidget(parent), m_container(container), m_habit(std::move(habit)), m_watch(container)
{
    setObjectName(QStringLiteral("habitCheckinsList"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    structure::SectionHeader::Inputs heading;
    heading.title = QStringLiteral("Check-ins");
    heading.collapsible = true;
    heading.onToggle = [this] { toggle(); };
    m_header = new structure::SectionHeader(heading, {}, this);
    m_layout->addWidget(m_header);
    // Registered after the header exists, since fill reads and updates it.
    m_watch.on(habitCheckinsProvider(m_habit.id), [this](const auto &) { fill(); });
}

// Expects a newer version of the same habit, as the watch stays on the id the constructor was
// given. The rebuild brings the habit's new colour and texts into the lines.
void HabitCheckinsList::setHabit(const Habit &habit)
{
    m_habit = habit;
    fill();
}

void HabitCheckinsList::toggle()
{
    m_expanded = !m_expanded;
    fill();
}

// Empty before the first fill and in the states without lines. The body's layout is among its
// children too, hence the cast. A replaced body that still awaits deletion is not searched,
// because m_body already points to the new one.
QList<HabitCheckinLine *> HabitCheckinsList::lines() const
{
    QList<HabitCheckinLine *> lines;
    if (m_body)
        for (QObject *child : m_body->children())
            if (auto *line = dynamic_cast<HabitCheckinLine *>(child))
                lines.append(line);
    return lines;
}

bool HabitCheckinsList::showsMoreNote() const
{
    return m_body && m_body->findChild<QWidget *>(QStringLiteral("habitCheckinsMore"));
}

void HabitCheckinsList::fill()
{
    const auto records = m_container.read(habitCheckinsProvider(m_habit.id));
    // Starting from the present inputs keeps the title and the toggle callback.
    structure::SectionHeader::Inputs heading = m_header->inputs();
    heading.collapsed = !m_expanded;
    // No count while loading or after an error. Otherwise it covers all records, not just the
    // lines below: with 30 check-ins the header gets 30, though no more than kShownCheckins of
    // them are listed.
    heading.count = records.hasValue() && !records.hasError() ? std::optional<int>(int(records.value().size())) : std::nullopt;
    m_header->setInputs(heading);

    // A line's own undo may be what changed the records: its button goes after the click.
    if (m_body) {
        // Taken out of the layout and hidden at once, since deleteLater keeps it alive until
        // control returns to the event loop and it would otherwise show beside the new body.
        m_layout->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_layout->addWidget(m_body);
    const theme::AppColors colors = theme::appColorsOf(this);
    // Tested before the state of the records, so a collapsed section builds no lines; the header
    // above has its new count by now.
    if (!m_expanded) {
        m_shown = Shown::collapsed;
        m_body->hide();
        return;
    }
    // An error wins over a value held along with it, so old records are not shown as current. The
    // retry invalidates the provider, whose watch leads back to fill.
    if (records.hasError()) {
        m_shown = Shown::error;
        column->addWidget(new feedback::ErrorView(
            records.error()->exception, [this] { m_container.invalidate(habitCheckinsProvider(m_habit.id)); }, true, m_body));
        return;
    }
    if (!records.hasValue()) {
        m_shown = Shown::loading;
        column->addWidget(loading::skeletonLinesView(QStringLiteral("check-ins"), {220, 160}));
        return;
    }
    const QList<models::HabitCheckin> &list = records.value();
    if (list.isEmpty()) {
        m_shown = Shown::empty;
        column->addWidget(new theme::TextLabel(QStringLiteral("No check-ins yet"), theme::TextStyle{12, 400, 0, 1.3, colors.textMuted}, m_body));
        return;
    }
    m_shown = Shown::lines;
    const QColor color = displayColor(m_habit);
    ts::Container *container = &m_container;
    for (qsizetype i = 0; i < std::min<qsizetype>(list.size(), kShownCheckins); ++i) {
        const models::HabitCheckin &checkin = list.at(i);
        // Copies for the undo, as `checkin` refers into records that are held just for this call.
        // The closure leaves out `this` and reaches the state through the container pointer, which
        // must stay valid for as long as a line can be clicked.
        const Habit habit = m_habit;
        const QString id = checkin.id;
        column->addWidget(new HabitCheckinLine(
            {checkinLineText(m_habit, checkin), checkinLineDetail(checkin), checkin.skipped, color,
             [container, habit, id] {
                 toolkit::async::runDetached(deleteCheckinWithToast(*container, habit, id),
                                             QStringLiteral("[HabitCheckins] undo"));
             }},
            m_body));
    }
    if (list.size() > kShownCheckins) {
        column->addSpacing(4);
        // The text spells out the number, so it has to change together with kShownCheckins.
        auto *more = new theme::TextLabel(QStringLiteral("Showing the last 12"), theme::TextStyle{11, 400, 0, 1.3, colors.textMuted}, m_body);
        more->setObjectName(QStringLiteral("habitCheckinsMore"));
        column->addWidget(more);
    }
}

} // namespace habits
