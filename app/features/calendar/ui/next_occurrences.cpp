/*
 * Lists the coming occurrences of one event series and opens that list on a titled surface. The
 * widget watches the events of a year-long range, and each new value rebuilds the body as a
 * placeholder, an error text, an empty text or rows. The texts are also kept as plain lines, in
 * step with the widgets. The coroutine at the end builds the widget and waits for the surface to
 * finish.
 */
#include "app/features/calendar/ui/next_occurrences.h"

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/api/api_error.h"
#include "app/features/calendar/state/calendar_units.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/today.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace calendar {

namespace ts = toolkit::state;
using models::GoogleCalendarEvent;

namespace {

constexpr char32_t kEventIcon = 0xE23E;

theme::TextStyle lineStyle()
{
    return {13, 400, 0, 1.4, {}};
}

// The row is made without a parent; the layout it is added to takes care of that. Its accessible
// name repeats the text, so the row is read as one item.
QWidget *occurrenceRow(const GoogleCalendarEvent &event)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    layout->addWidget(new feedback::GlyphView(kEventIcon, 16, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; }));
    auto *text = new theme::TextLabel(occurrenceText(event), lineStyle());
    layout->addWidget(text, 1);
    row->setAccessibleName(text->text());
    return row;
}

} // namespace

NextOccurrencesList::NextOccurrencesList(ts::Container &container, GoogleCalendarEvent event, QWidget *parent)
    : QWidget(parent), m_event(std::move(event)), m_watch(container)
{
    setObjectName(QStringLiteral("nextOccurrences"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *title = new theme::TextLabel(models::eventDisplayTitle(m_event), {15, 600, 0, 1.35, {}});
    title->setWordWrap(true);
    title->setMaxLines(2);
    column->addWidget(title);
    m_body = new QVBoxLayout;
    m_body->setSpacing(0);
    column->addLayout(m_body);
    column->addStretch(1);
    // Today is read once here, so the watched range stays the same even if the list is open past
    // midnight.
    const LocalDate today = toolkit::time::todayLocalDate();
    m_watch.on(googleCalendarEventsProvider(EventRange{dayStartInstant(today), dayStartInstant(today.addDays(365))}),
               [this](const ts::AsyncValue<QList<GoogleCalendarEvent>> &value) { show(value); });
}

// m_watch is declared last and so goes first, while the layout pointer and the lines its callback
// uses still exist.
NextOccurrencesList::~NextOccurrencesList() = default;

QStringList NextOccurrencesList::shownLines() const
{
    return m_lines;
}

void NextOccurrencesList::clearBody()
{
    // takeAt() only takes the item out of the layout and hands it over, so both the widget and the
    // item have to be deleted here.
    while (QLayoutItem *item = m_body->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_lines.clear();
}

// Starts from an empty body each time, so results never pile up. Each early return leaves exactly
// one of the four contents.
void NextOccurrencesList::show(const ts::AsyncValue<QList<GoogleCalendarEvent>> &value)
{
    clearBody();
    // Loading means neither an error nor a value. A value that is already there counts as loaded,
    // and the placeholder adds nothing to m_lines.
    m_loading = !value.hasError() && !value.hasValue();
    if (m_loading) {
        m_body->addWidget(loading::skeletonLinesView(QStringLiteral("the next occurrences"), {0.7, 0.5}));
        return;
    }
    const auto addText = [this](const QString &text) {
        auto *label = new theme::TextLabel(text, lineStyle());
        label->setWordWrap(true);
        m_body->addWidget(label);
        m_lines << text;
    };
    // Tested before the value is read, so an error is shown even if a value is held beside it.
    if (value.hasError()) {
        addText(QStringLiteral("Could not load occurrences. ") + api::AppFailure::from(value.error()->exception).message());
        return;
    }
    // The watched range covers all events and begins at the start of today, so the series and the
    // present time are passed on to narrow it.
    const QList<GoogleCalendarEvent> next =
        nextOccurrences(value.value(), eventSeriesId(m_event), toolkit::time::clock().now());
    if (next.isEmpty()) {
        addText(QStringLiteral("No upcoming occurrences in the next 365 days."));
        return;
    }
    for (const GoogleCalendarEvent &event : next) {
        m_body->addWidget(occurrenceRow(event));
        m_lines << occurrenceText(event);
    }
}

// `event` is taken by value and copied into the builder, while the container is kept as a pointer
// and must outlive the surface.
QCoro::Task<> showNextOccurrences(QWidget *context, ts::Container &container, GoogleCalendarEvent event)
{
    overlay::TitledOptions options;
    options.contentPadding = QMargins(16, 16, 16, 16);
    ts::Container *state = &container;
    auto showing = overlay::showTitledSurface(
        [state, event](overlay::Surface &) -> QWidget * { return new NextOccurrencesList(*state, event); }, context,
        overlay::SurfaceIntent::read, QStringLiteral("Next occurrences"), options);
    co_await std::move(showing);
}

} // namespace calendar
