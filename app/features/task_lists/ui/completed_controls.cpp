/*
 * Provides two small controls for the completed tasks: one jumps to a day and shows or clears the
 * day limit, the other loads older tasks and shows how many are loaded. Both send their requests
 * to the completed tasks notifier as detached coroutines and do not use a result directly. What
 * they display comes from completedPagingProvider, which each watches and reads again in its
 * sync(). Lifetime guards cover the callbacks that may run after a control is gone.
 */
#include "app/features/task_lists/ui/completed_controls.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/services/timezone_service.h"
#include "app/features/task_lists/state/list_sources.h"
#include "app/features/task_lists/state/view_content.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/today.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>

namespace task_lists {

namespace {

constexpr char32_t kCalendarGlyph = 0xF5FE;
constexpr char32_t kCloseGlyph = 0xE16A;

} // namespace

CompletedDayControls::CompletedDayControls(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_chip = new QPushButton;
    m_chip->setObjectName(QStringLiteral("dayLimitChip"));
    theme::setButtonVariant(m_chip, theme::ButtonVariant::outlined);
    // In a right-to-left layout the button puts its icon on the other side of the text.
    m_chip->setLayoutDirection(Qt::RightToLeft); // the close mark after the text
    connect(m_chip, &QPushButton::clicked, this, [this] {
        toolkit::async::runDetached(m_container.notifier(tasks::completedTasksProvider).clearDay(),
                                    QStringLiteral("[CompletedTasks] clear day"));
    });
    row->addWidget(m_chip);
    m_jump = new QPushButton;
    m_jump->setObjectName(QStringLiteral("jumpToDay"));
    m_jump->setToolTip(QStringLiteral("Jump to day"));
    m_jump->setAccessibleName(QStringLiteral("Jump to day"));
    m_jump->setIcon(icons::icon(kCalendarGlyph, 20, theme::appColorsOf(this).textMuted));
    m_jump->setFixedSize(44, 44);
    theme::setButtonVariant(m_jump, theme::ButtonVariant::text);
    connect(m_jump, &QPushButton::clicked, this, [this] { openPicker(); });
    row->addWidget(m_jump);
    // Registered last, because sync() uses the chip, which must exist by then.
    m_watch.on(completedPagingProvider, [this](const CompletedPaging &) { sync(); });
}

void CompletedDayControls::sync()
{
    // Reads the current paging instead of taking the watched value, so it can run at any time.
    // Without a limit the chip is hidden and keeps its old text.
    const std::optional<Timestamp> limit = m_container.read(completedPagingProvider).completedBefore;
    m_chip->setVisible(limit.has_value());
    if (!limit)
        return;
    // The limit is a point in time, so it is turned into local time before its day is taken; near
    // midnight the day could otherwise be off by one.
    const LocalDate day = LocalDate::of(services::toLocalTime(*limit));
    m_chip->setText(QStringLiteral("Showing ") + longDateLabel(day, toolkit::time::todayLocalDate()));
    m_chip->setIcon(icons::icon(kCloseGlyph, 14, theme::appColorsOf(this).textMuted));
}

// Passes on year, month and day only, so no time zone conversion can shift the picked day.
void CompletedDayControls::jumpTo(const QDate &date)
{
    toolkit::async::runDetached(
        m_container.notifier(tasks::completedTasksProvider).jumpToDay(LocalDate(date.year(), date.month(), date.day())),
        QStringLiteral("[CompletedTasks] jump to day"));
}

void CompletedDayControls::openPicker()
{
    overlay::TitledOptions options;
    options.width = 300;
    options.height = 340;
    // The button's rectangle in the coordinates of its window, measured when the picker opens.
    options.anchorRect = QRectF(m_jump->mapTo(window(), QPoint(0, 0)), m_jump->size());
    overlay::openTitledSurface(
        [this, guard = m_lifetime.guard()](overlay::Surface &surface) -> QWidget * {
            auto *calendar = new QCalendarWidget;
            calendar->setGridVisible(false);
            calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
            const LocalDate today = toolkit::time::todayLocalDate();
            // Days after today cannot be picked. The limit is set when the calendar is built and
            // does not move if midnight passes while it is open.
            calendar->setMaximumDate(QDate(today.year(), today.month(), today.day()));
            QObject::connect(calendar, &QCalendarWidget::clicked, calendar, [this, guard, &surface](const QDate &date) {
                // The surface can outlive these controls, so the guard is tested before jumpTo
                // uses them; the surface closes either way.
                if (guard)
                    jumpTo(date);
                surface.close(QVariant(date));
            });
            return calendar;
        },
        this, overlay::SurfaceIntent::pick, QStringLiteral("Jump to day"), options);
}

ShowOlderLine::ShowOlderLine(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("showOlderLine"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 8, 20, 8);
    row->setSpacing(4);
    m_button = new QPushButton(QStringLiteral("Show older"));
    theme::setButtonVariant(m_button, theme::ButtonVariant::text);
    connect(m_button, &QPushButton::clicked, this, &ShowOlderLine::loadOlder);
    row->addWidget(m_button);
    m_count = new theme::TextLabel(QString(), theme::TextStyle{12, 500, 0, 1.3, theme::appColorsOf(this).textMuted});
    row->addWidget(m_count);
    auto *spinner = new loading::LoadingSpinner(18);
    spinner->setAccessibleName(QStringLiteral("more completed tasks"));
    m_spinner = spinner;
    row->addWidget(m_spinner);
    row->addStretch(1);
    m_watch.on(completedPagingProvider, [this](const CompletedPaging &) { sync(); });
}

void ShowOlderLine::sync()
{
    const CompletedPaging paging = m_container.read(completedPagingProvider);
    // Busy covers both a load started by this line and one that the provider reports from
    // elsewhere. The button and the count give way to the spinner in both cases.
    const bool loading = m_loading || paging.loadingMore;
    m_button->setVisible(!loading);
    m_count->setVisible(!loading);
    m_spinner->setVisible(loading);
    m_count->setText(loadedOfTotal(paging.loaded, paging.total));
}

// Sets m_loading before the request starts, so a second click returns early and the spinner shows
// at once, without waiting for the provider to report the load.
void ShowOlderLine::loadOlder()
{
    if (m_loading)
        return;
    m_loading = true;
    sync();
    // The coroutine takes its values as parameters, which are copied into its frame. Captures
    // would live in the temporary lambda, which is gone after this statement while the load still
    // runs.
    toolkit::async::runDetached(
        [](ShowOlderLine *self, toolkit::async::Lifetime::Guard guard, toolkit::state::Container *container)
            -> QCoro::Task<> {
            QCoro::Task<> loading = container->notifier(tasks::completedTasksProvider).loadMore();
            co_await std::move(loading);
            // The line may have been destroyed during the load, so self is touched only while the
            // guard holds. Clearing the flag needs its own sync(), as the paging may have reported
            // its last change earlier.
            if (guard) {
                self->m_loading = false;
                self->sync();
            }
        }(this, m_lifetime.guard(), &m_container),
        QStringLiteral("[CompletedTasks] show older"));
}

} // namespace task_lists
