/*
 * Builds the statistics page, a header over a scrolling column that shows one of four states:
 * loading, error, empty or data. Provider watches and the retry button lead to refresh(), which
 * reads the analytics value and picks the state; each state clears the column and fills it afresh.
 * For data, the overview and streaks are built at once and the other sections wait as builder
 * functions in m_pending. buildWhileInView() runs those in order as scrolling, resizing or a
 * changed scroll range brings them near. The pointers to chart, matrix and range selector hold
 * only until the next clearBody().
 */
#include "app/features/stats/ui/statistics_screen.h"

#include "app/components/charts/state/chart_palette.h"
#include "app/components/charts/ui/card_decoration.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/goals/goals_module.h"
#include "app/features/stats/state/stats_ranges.h"
#include "app/features/stats/state/stats_text_rules.h"
#include "app/features/stats/ui/activity_chart.h"
#include "app/features/stats/ui/rhythm_views.h"
#include "app/features/stats/ui/stats_views.h"
#include "toolkit/router/router.h"
#include "toolkit/time/clock.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QLabel>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace stats {

namespace ts = toolkit::state;

namespace {

constexpr int kColumnWidth = 720;
constexpr int kSectionGap = 28;
// Projects past this number unfold in place, while goals past kGoalRowsShown lead to the goals
// page.
constexpr int kProjectRowsShown = 6;
constexpr int kGoalRowsShown = 6;

// A card with the statistics look around one body.
class CardFrame final : public QWidget {
public:
    CardFrame(QWidget *body, QMargins padding, QWidget *parent = nullptr) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding);
        // Adding the body to the layout makes it a child of the card, so it is deleted with the
        // card.
        layout->addWidget(body);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        charts::paintCardDecoration(painter, rect(), this);
    }
};

theme::TextLabel *textLabel(const QString &text, const theme::TextStyle &style, QWidget *parent)
{
    auto *label = new theme::TextLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

// Adds an "s" for every count but 1: 0 gives "0 days", 1 gives "1 day". It suits just nouns with a
// regular plural.
QString plural(qint64 n, const char *noun)
{
    return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(noun)).arg(n == 1 ? "" : "s");
}

} // namespace

StatisticsScreen::StatisticsScreen(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("statisticsScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const theme::AppColors colors = theme::appColorsOf(this);
    auto *review = new QPushButton(QStringLiteral("Year in Review"));
    review->setObjectName(QStringLiteral("yearInReview"));
    review->setIcon(icons::icon(0xEEA9 /* auto_awesome */, 18, colors.accent));
    review->setCursor(Qt::PointingHandCursor);
    theme::setButtonVariant(review, theme::ButtonVariant::text);
    connect(review, &QPushButton::clicked, this, [this] { open(QStringLiteral("/analytics/yearly")); });

    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Statistics");
    header.trailing = review;
    header.sidebarRoom = true;
    outer->addWidget(new structure::PageHeader(container, header, this));

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("statisticsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, so its text wraps to fit; there is no horizontal bar
    // to reach anything wider.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body = new QWidget;
    m_body->setAutoFillBackground(false);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(20, 8, 20, 32);
    m_bodyLayout->setSpacing(kSectionGap);
    m_scroll->setWidget(m_body);
    m_frame = new structure::PageBodyFrame(container, m_scroll, {kColumnWidth, 0}, this);
    m_frame->setPageScroll(m_scroll);
    // Scrolling changes the value, and content that grows or shrinks changes the range. Either can
    // bring a waiting section within reach, so both ask for more.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildWhileInView(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { buildWhileInView(); });
    // A taller window shows more of the page without any scrolling, so viewport resizes are caught
    // in eventFilter().
    m_scroll->viewport()->installEventFilter(this);
    outer->addWidget(m_frame, 1);

    // The watches are registered last because their handlers use the scroll area and body layout
    // made above.
    m_watch.on(analyticsPageDataProvider, [this](const ts::AsyncValue<AnalyticsPageData> &) { refresh(); });
    // Goals appear only in the data state, so in the other states a change to them must not
    // rebuild the page. When data is shown, the whole page is rebuilt, not just the goals section.
    m_watch.on(goals::activeGoalsProvider, [this](const auto &) {
        if (m_shown == Shown::data)
            refresh();
    });
    m_watch.on(goals::completedGoalsProvider, [this](const auto &) {
        if (m_shown == Shown::data)
            refresh();
    });
}

StatisticsScreen::~StatisticsScreen() = default;

// With no router above this widget the call does nothing. A true push selects push() and a false
// one go().
void StatisticsScreen::open(const QString &location, bool push)
{
    if (toolkit::router::Router *router = toolkit::router::routerOf(this))
        push ? router->push(location) : router->go(location);
}

void StatisticsScreen::retry()
{
    // Set before the retry starts, so that a refresh set off by it already sees the flag and
    // leaves the error on screen instead of the skeleton.
    m_retrying = true;
    retryFailedAnalytics(m_container);
    refresh();
}

void StatisticsScreen::refresh()
{
    // Held in a local for the whole call, since data below is a reference into it and showData()
    // still reads from it after clearing the old page.
    const ts::AsyncValue<AnalyticsPageData> value = m_container.read(analyticsPageDataProvider);
    // Loading is tested first and value() is read last, when the result is neither loading nor
    // failed. An ordinary reload replaces shown data with the skeleton; just a retry keeps it.
    if (value.isLoading()) {
        // "Try again" keeps what was shown until the new result.
        if (!(m_retrying && (m_shown == Shown::error || m_shown == Shown::data)))
            showLoading();
        return;
    }
    // The retry has ended, well or badly. Left set, the flag would keep the skeleton away from the
    // next ordinary load.
    m_retrying = false;
    if (value.hasError()) {
        showError();
        return;
    }
    const AnalyticsPageData &data = value.value();
    // The page counts as empty only when all four figures are zero. One project with no completed
    // task is enough for the data state, where the sections have their own texts for having
    // nothing to show.
    if (data.streaks.dailyCompletion.longest == 0 && data.streaks.bestDayCount == 0
        && data.projects.totalProjects == 0 && data.areas.totalAreas == 0) {
        showEmpty();
        return;
    }
    showData(data);
}

bool StatisticsScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: the base class's answer is returned, so the viewport still
    // handles its own resize.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        buildWhileInView();
    return QWidget::eventFilter(watched, event);
}

// Adds waiting sections until the built part ends more than 200 pixels below the visible area.
// With the bar at 0 and a viewport 800 high, seen is 1000, so sections are added while the column
// is at most 1000 high. Runs in the data state only, and does nothing once m_pending is empty.
void StatisticsScreen::buildWhileInView()
{
    if (m_shown != Shown::data || m_building)
        return;
    // Inserting a section can change the scroll range, which calls this method again; the flag
    // turns that inner call away and is reset on every way out.
    const QScopedValueRollback building(m_building, true);
    const int seen = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() + 200;
    // At least 1, because the viewport may have no width yet and a height for width needs a
    // positive one.
    const int width = std::max(m_scroll->viewport()->width(), 1);
    while (!m_pending.isEmpty()) {
        // What is built so far, as tall as it lays out at the column's width.
        const int built = m_bodyLayout->hasHeightForWidth() ? m_bodyLayout->totalHeightForWidth(width)
                                                            : m_bodyLayout->totalSizeHint().height();
        if (built > seen)
            return;
        const int count = m_bodyLayout->count();
        // The builder leaves the list before it runs, so no section can be built twice.
        QWidget *section = m_pending.takeFirst()();
        // This relies on the stretch being the last item: with 3 items it is at index 2, and
        // inserting at 2 pushes it to 3.
        m_bodyLayout->insertWidget(count - 1, section); // before the closing stretch
        // A layout counts a hidden widget as having no height, and a new widget is hidden until
        // shown. Without this call the next measurement would miss the section, and the loop would
        // go on to build all of them.
        section->show();
    }
}

// Empties the column and forgets everything tied to it. The waiting builders go too, since they
// hold the old data and would add outdated sections to the new page.
void StatisticsScreen::clearBody()
{
    m_pending.clear();
    // These point into the widgets removed below, so they are reset before any of those is
    // deleted.
    m_chart = nullptr;
    m_matrix = nullptr;
    m_range = nullptr;
    while (QLayoutItem *item = m_bodyLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hidden at once, because deletion waits for the event loop and the old content would
            // otherwise stay on screen beside the new.
            widget->hide();
            // Not a plain delete: a click on "Try again" or on the row for more projects can lead
            // here while that widget is still handling the click.
            widget->deleteLater();
        }
        // Taking an item out of the layout passes its ownership to the caller. Deleting it frees
        // the item, not the widget.
        delete item;
    }
}

// Returns early when the skeleton is already up, so repeated loading reports do not rebuild it.
void StatisticsScreen::showLoading()
{
    if (m_shown == Shown::loading)
        return;
    clearBody();
    m_shown = Shown::loading;
    m_bodyLayout->addWidget(loading::statisticsSkeletonView(6));
    m_bodyLayout->addStretch(1);
}

void StatisticsScreen::showError()
{
    clearBody();
    m_shown = Shown::error;
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("statisticsError"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 48, 0, 0);
    column->setSpacing(10);
    auto *glyph = new QLabel;
    // Made for the screen's pixel ratio, so the glyph stays sharp on dense displays.
    glyph->setPixmap(icons::namedPixmap(QStringLiteral("error_outline"), 36, colors.accent, devicePixelRatioF()));
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    auto *title = textLabel(QStringLiteral("Your statistics did not load."), {17, 700, 0, 1.3, colors.text}, box);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *note = textLabel(QStringLiteral("Check your connection and try again."), {14, 400, 0, 1.4, colors.textSubtle}, box);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    auto *again = new QPushButton(QStringLiteral("Try again"));
    again->setObjectName(QStringLiteral("statisticsRetry"));
    theme::setButtonVariant(again, theme::ButtonVariant::outlined);
    again->setCursor(Qt::PointingHandCursor);
    connect(again, &QPushButton::clicked, this, [this] { retry(); });
    column->addSpacing(6);
    column->addWidget(again, 0, Qt::AlignHCenter);
    m_bodyLayout->addWidget(box);
    // The stretch takes the spare height, so the content stays at the top of a tall window.
    m_bodyLayout->addStretch(1);
}

void StatisticsScreen::showEmpty()
{
    clearBody();
    m_shown = Shown::empty;
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 20, 12, 20);
    column->setSpacing(10);
    auto *glyph = new QLabel;
    glyph->setPixmap(icons::namedPixmap(QStringLiteral("insights"), 40, colors.textFaint, devicePixelRatioF()));
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    auto *title = textLabel(QStringLiteral("Nothing to measure yet"), {18, 700, 0, 1.3, colors.text}, content);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *text = textLabel(QStringLiteral("Complete a few tasks and this page fills in: what you finished, when you "
                                          "tend to finish it, and which projects it went to."),
                           {14, 400, 0, 1.45, colors.textMuted}, content);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto *today = new QPushButton(QStringLiteral("Go to Today"));
    today->setObjectName(QStringLiteral("statisticsGoToToday"));
    theme::setButtonVariant(today, theme::ButtonVariant::filled);
    today->setCursor(Qt::PointingHandCursor);
    // Passes false for push, so the router's go() is used, unlike for the links that open a
    // project, area or single goal.
    connect(today, &QPushButton::clicked, this, [this] { open(QStringLiteral("/tasks/today"), false); });
    column->addSpacing(6);
    column->addWidget(today, 0, Qt::AlignHCenter);
    auto *card = new CardFrame(content, QMargins(16, 16, 16, 16));
    card->setObjectName(QStringLiteral("statisticsEmpty"));
    m_bodyLayout->addWidget(card);
    m_bodyLayout->addStretch(1);
}

// Stacks an optional header over the body. An empty title leaves the header out, as for the
// overview, whose headline takes its place. The box comes back without a parent; the layout it is
// added to gives it one.
QWidget *StatisticsScreen::section(const QString &title, QWidget *body)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (!title.isEmpty()) {
        structure::SectionHeader::Inputs inputs;
        inputs.title = title;
        column->addWidget(new structure::SectionHeader(inputs));
    }
    column->addWidget(body);
    return box;
}

void StatisticsScreen::showData(const AnalyticsPageData &data)
{
    // Read before clearBody(), since an emptied column has no scroll range to hold the position.
    // Coming from another state, the page starts at the top.
    const int scrolled = m_shown == Shown::data ? m_scroll->verticalScrollBar()->value() : 0;
    clearBody();
    m_shown = Shown::data;
    const theme::AppColors colors = theme::appColorsOf(this);
    const models::StatsRange range = m_container.read(selectedStatsRangeProvider);

    // The overview: headline, range selector, tiles.
    auto *overview = new QWidget;
    auto *overviewColumn = new QVBoxLayout(overview);
    overviewColumn->setContentsMargins(0, 0, 0, 0);
    overviewColumn->setSpacing(14);
    auto *headline = textLabel(insightHeadline(data.stats, data.streaks, range, data.timePatterns, data.projects),
                               {20, 700, 0, 1.3, colors.text}, overview);
    headline->setObjectName(QStringLiteral("statisticsHeadline"));
    overviewColumn->addWidget(headline);
    m_range = new RangeSelector([this](models::StatsRange picked) {
        // The callback writes the provider and touches no widget; the page changes only when a
        // watch calls refresh().
        m_container.notifier(selectedStatsRangeProvider).set(picked);
    });
    m_range->setSelected(range);
    overviewColumn->addWidget(m_range);
    auto *tiles = new StatTileGroup;
    tiles->setObjectName(QStringLiteral("overviewTiles"));
    tiles->setTiles({{QString::number(data.stats.tasks.completed), QStringLiteral("completed"), StatTone::lead, 0, {}},
                     {QString::number(data.stats.tasks.created), QStringLiteral("created"), StatTone::none, 0, {}},
                     {QString::number(data.stats.engagement.activeDays), QStringLiteral("active days"), StatTone::none, 0,
                      QStringLiteral("Days you created or completed something")},
                     {perDayText(data.stats.tasks.avgPerDay), QStringLiteral("per day"), StatTone::none, 0,
                      QStringLiteral("Completed tasks divided by the days in this range")}},
                    460);
    tiles->setAccessibleName(overviewLabel(data.stats, range));
    overviewColumn->addWidget(tiles);
    m_bodyLayout->addWidget(section({}, overview));

    // Streaks.
    auto *streaks = new StatTileGroup;
    streaks->setObjectName(QStringLiteral("streakTiles"));
    const qint64 current = data.streaks.dailyCompletion.current;
    // The date is optional. With one the label reads like "best day, Mar 4", the month's name
    // coming from the user's locale; without one it is plain "best day".
    const QString bestLabel = data.streaks.bestDayDate
                                  ? QStringLiteral("best day, ")
                                        + QLocale().toString(calendarDateOf(*data.streaks.bestDayDate), QStringLiteral("MMM d"))
                                  : QStringLiteral("best day");
    streaks->setTiles({{QString::number(current), QStringLiteral("day streak"),
                        current >= 1 ? StatTone::positive : StatTone::none, 0,
                        QStringLiteral("Consecutive days completing at least one task"), QStringLiteral("whatshot")},
                       {QString::number(data.streaks.dailyCompletion.longest), QStringLiteral("longest"), StatTone::none,
                        0xF01A, QStringLiteral("Your all-time longest completion streak")},
                       {QString::number(data.streaks.bestDayCount), bestLabel, StatTone::none, 0xE0EE,
                        QStringLiteral("Most tasks completed in a single day")}},
                      380);
    streaks->setAccessibleName(streaksLabel(data.streaks));
    m_bodyLayout->addWidget(section(QStringLiteral("Streaks"), streaks));

    // The rest as they scroll into view.
    m_pending = {
        [this, data, range] {
            // Set only when the section is built, so m_chart is null until the reader scrolls near
            // it.
            m_chart = new ActivityChart;
            m_chart->setInputs(data.history, range);
            return section(QStringLiteral("Activity"), new CardFrame(m_chart, QMargins(16, 16, 16, 12)));
        },
        [this, data] { return section(QStringLiteral("Rhythm"), rhythmSection(data.timePatterns)); },
        [this, data] { return section(QStringLiteral("Projects"), projectsSection(data.projects)); },
        [this, data] { return section(QStringLiteral("Areas"), areasSection(data.areas)); },
        [this] { return section(QStringLiteral("Goals"), goalsSection()); },
    };
    // Has to be in place before buildWhileInView() runs, which inserts each section just ahead of
    // the last item.
    m_bodyLayout->addStretch(1);
    // Shown now, not on the layout's queued show: a rebuild while painting would leave a gap.
    for (int i = 0; i < m_bodyLayout->count(); ++i)
        if (QWidget *widget = m_bodyLayout->itemAt(i)->widget())
            widget->show();
    buildWhileInView();
    // Gives the body its new height now, so that the scroll range fits the new content when the
    // old position is put back. If that moves the bar, its signal asks for further sections.
    m_body->adjustSize();
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Stacks the summary tiles over one card, which holds the matrix if at least one weekday-by-hour
// cell has a completion and the hourly strip otherwise.
QWidget *StatisticsScreen::rhythmSection(const models::TimePatternsData &data)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *summary = new StatTileGroup;
    summary->setObjectName(QStringLiteral("rhythmSummary"));
    QList<StatTile> entries{
        {data.mostProductiveHour ? formatHourOfDay(int(*data.mostProductiveHour)) : QStringLiteral("No data"),
         QStringLiteral("Busiest hour"), StatTone::none, 0, {}},
        {data.mostProductiveDay && !weekdayName(int(*data.mostProductiveDay)).isEmpty()
             ? weekdayName(int(*data.mostProductiveDay))
             : QStringLiteral("No data"),
         QStringLiteral("Busiest day"), StatTone::none, 0, {}}};
    // This tile appears only with a value, while the two above always show and fall back to a
    // text.
    if (data.peakProductivityWindow)
        entries.append({*data.peakProductivityWindow, QStringLiteral("Peak window"), StatTone::none, 0, {}});
    summary->setTiles(entries, std::nullopt, true);
    column->addWidget(summary);
    // Tests the counts, not the length of the list: cells that are all zero would give a blank
    // matrix, so they lead to the strip just as no cells do.
    const bool anyCell = std::any_of(data.rhythm.begin(), data.rhythm.end(),
                                     [](const models::RhythmCell &cell) { return cell.tasksCompleted > 0; });
    QWidget *body = nullptr;
    if (anyCell) {
        // With the strip shown instead, m_matrix stays null as clearBody() left it.
        m_matrix = new RhythmMatrix;
        m_matrix->setCells(data.rhythm);
        body = m_matrix;
    } else {
        auto *strip = new HourlyStrip;
        strip->setHours(data.hourly);
        body = strip;
    }
    column->addWidget(new CardFrame(body, QMargins(16, 14, 16, 14)));
    return box;
}

// Shows summary tiles over a card of project rows, the first six until the list is unfolded. Each
// bar is measured against the busiest row on display.
QWidget *StatisticsScreen::projectsSection(const models::ProjectsAnalyticsData &data)
{
    const QList<models::ProjectAnalyticsSummary> rows = projectRows(data);
    // No rows has two causes, and the total tells them apart: projects exist but none has a row
    // for this period, or there are none at all.
    if (rows.isEmpty())
        return new StatsEmptyCard(data.totalProjects != 0 ? QStringLiteral("No project activity in this period.")
                                                          : QStringLiteral("No projects yet."));
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *summary = new StatTileGroup;
    const qint64 neglected = data.neglectedProjects.size();
    summary->setTiles({{QString::number(data.totalProjects), QStringLiteral("total"), StatTone::none, 0, {}},
                       {QString::number(data.activeProjects), QStringLiteral("active"), StatTone::none, 0, {}},
                       {QString::number(neglected), QStringLiteral("need attention"),
                        neglected >= 1 ? StatTone::attention : StatTone::none, 0, {}}});
    column->addWidget(summary);
    const qsizetype shown = m_projectsExpanded ? rows.size() : std::min<qsizetype>(rows.size(), kProjectRowsShown);
    // The largest count among the shown rows becomes a full bar: 8, 4 and 2 completed give 1.0,
    // 0.5 and 0.25. Hidden rows do not count, so unfolding the list can rescale the bars.
    qint64 scale = 0;
    for (qsizetype i = 0; i < shown; ++i)
        scale = std::max(scale, rows[i].tasksCompleted);
    const charts::ChartPalette palette = charts::ChartPalette::of(theme::appColorsOf(this), theme::themeOf(this) && theme::themeOf(this)->isDark());
    QList<StatsRow> painted;
    for (qsizetype i = 0; i < shown; ++i) {
        const models::ProjectAnalyticsSummary &project = rows[i];
        StatsRow row;
        row.title = project.projectName;
        row.muted = project.isNeglected;
        // A project with neither created nor completed tasks gets no "0 of 0" and no bar, just its
        // name and perhaps the idle badge.
        const bool anyTask = project.tasksCompleted > 0 || project.tasksCreated > 0;
        if (anyTask) {
            row.trailing = QStringLiteral("%1 of %2").arg(project.tasksCompleted).arg(project.tasksCreated);
            // If no shown project has a completion, scale is 0 and the bar is set to empty instead
            // of dividing by zero.
            row.bar = scale >= 1 ? double(project.tasksCompleted) / double(scale) : 0.0;
            if (project.isNeglected)
                row.barColor = palette.created;
        }
        if (project.isNeglected)
            row.badge = plural(project.daysSinceActivity, "day") + QStringLiteral(" idle");
        // Joins what the row shows into one sentence for screen readers, leaving out absent parts,
        // as in "Garden, 3 of 5 completed, 12 days idle". The badge must be set before this.
        row.accessibleLabel = project.projectName
            + (anyTask ? QStringLiteral(", %1 of %2 completed").arg(project.tasksCompleted).arg(project.tasksCreated) : QString())
            + (project.isNeglected ? QStringLiteral(", ") + row.badge : QString());
        row.hint = QStringLiteral("Opens the project");
        // The id is copied into the handler, because the row outlives the local list that project
        // refers to.
        row.onTap = [this, id = project.projectId] { open(QStringLiteral("/projects/") + id); };
        painted.append(std::move(row));
    }
    // With 9 projects and 6 shown, the last row reads "3 more projects"; with 7 it reads "1 more
    // project".
    if (shown < rows.size()) {
        StatsRow more;
        more.more = true;
        more.title = QStringLiteral("%1 more project%2").arg(rows.size() - shown).arg(rows.size() - shown == 1 ? "" : "s");
        more.hint = QStringLiteral("Shows the rest");
        more.onTap = [this] {
            // The flag is a member because refresh() rebuilds every widget: the new section reads
            // it and shows all rows. It stays set through later rebuilds, and showData() puts the
            // scroll position back.
            m_projectsExpanded = true;
            refresh();
        };
        painted.append(std::move(more));
    }
    auto *card = new StatsRowsCard;
    card->setObjectName(QStringLiteral("projectRows"));
    card->setAccessibleName(QStringLiteral("Projects"));
    card->setRows(std::move(painted));
    column->addWidget(card);
    return box;
}

// Lists every area that has a row, with no limit. Unlike the project bars, these show each area's
// part of all completions listed.
QWidget *StatisticsScreen::areasSection(const models::AreasAnalyticsData &data)
{
    const QList<models::AreaAnalyticsSummary> rows = areaRows(data);
    if (rows.isEmpty())
        return new StatsEmptyCard(data.totalAreas != 0 ? QStringLiteral("No area activity in this period.")
                                                       : QStringLiteral("No areas yet."));
    // Counts of 6 and 2 give a total of 8 and bars of 0.75 and 0.25, so the bars together make one
    // full bar.
    qint64 total = 0;
    for (const models::AreaAnalyticsSummary &area : rows)
        total += area.tasksCompleted;
    QList<StatsRow> painted;
    for (const models::AreaAnalyticsSummary &area : rows) {
        StatsRow row;
        row.title = area.areaName;
        row.swatch = theme::parseHexColorLoose(area.areaColor);
        // A colour that parsed to an invalid value is dropped, so the row has no swatch instead of
        // a wrong one.
        if (row.swatch && !row.swatch->isValid())
            row.swatch.reset();
        row.trailing = QStringLiteral("%1 completed").arg(area.tasksCompleted);
        // Areas can be listed without a completion among them; the total is then 0 and the bars
        // are empty.
        row.bar = total >= 1 ? double(area.tasksCompleted) / double(total) : 0.0;
        row.caption = QStringLiteral("%1% of completions").arg(sharePercent(area.tasksCompleted, total));
        // The project count is added only when there is one, as in "75% of completions" followed
        // by a dot and "2 projects".
        if (area.projectsCount >= 1)
            row.caption += QStringLiteral(" \u00B7 ") + plural(area.projectsCount, "project");
        // Built from trailing and caption, so both must be complete by now.
        row.accessibleLabel = area.areaName + QStringLiteral(", ") + row.trailing + QStringLiteral(", ") + row.caption;
        row.hint = QStringLiteral("Opens the area");
        row.onTap = [this, id = area.areaId] { open(QStringLiteral("/areas/") + id); };
        painted.append(std::move(row));
    }
    auto *card = new StatsRowsCard;
    card->setObjectName(QStringLiteral("areaRows"));
    card->setAccessibleName(QStringLiteral("Areas"));
    card->setRows(std::move(painted));
    return card;
}

QWidget *StatisticsScreen::goalsSection()
{
    // Read when the section is built, not captured in showData(), so a section that scrolls in
    // late shows the goals of that moment.
    const QList<models::Goal> active = m_container.read(goals::activeGoalsProvider);
    const QList<models::Goal> completed = m_container.read(goals::completedGoalsProvider);
    if (active.isEmpty() && completed.isEmpty())
        return new StatsEmptyCard(QStringLiteral("No goals yet."));
    // Taken once, so the fractions and status labels of all goals refer to the same instant.
    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    // Holds one entry per active goal in the same order, so row i below can use fractions[i]. It
    // covers goals beyond the shown six too, which makes the average one over all active goals.
    QList<double> fractions;
    // Held within 0 and 1, so a goal at 1.3 of its target counts as 1.0 and cannot lift the
    // average or overfill its bar.
    for (const models::Goal &goal : active)
        fractions.append(std::clamp(goals::goalProgressFraction(goal, now), 0.0, 1.0));
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *summary = new StatTileGroup;
    summary->setTiles({{QString::number(active.size()), QStringLiteral("active"), StatTone::none, 0, {}},
                       {QString::number(completed.size()), QStringLiteral("completed"),
                        completed.isEmpty() ? StatTone::none : StatTone::positive, 0, {}},
                       {averageProgressText(fractions), QStringLiteral("avg progress"), StatTone::none, 0, {}}});
    column->addWidget(summary);
    // With only completed goals the tiles stand alone, without an empty card under them.
    if (active.isEmpty())
        return box;
    QList<StatsRow> painted;
    for (qsizetype i = 0; i < std::min<qsizetype>(active.size(), kGoalRowsShown); ++i) {
        const models::Goal &goal = active[i];
        StatsRow row;
        row.title = goal.title;
        // A binary goal gets a fixed text and no bar, though its fraction still counts in the
        // average above.
        if (goal.goalType == QLatin1String("binary")) {
            row.trailing = QStringLiteral("In progress");
        } else {
            row.trailing = goals::goalStatusLabel(goal, now);
            row.bar = fractions[i];
        }
        row.accessibleLabel = goal.title + QStringLiteral(", ") + row.trailing;
        row.hint = QStringLiteral("Opens the goal");
        row.onTap = [this, id = goal.id] { open(QStringLiteral("/goals/") + id); };
        painted.append(std::move(row));
    }
    if (active.size() > kGoalRowsShown) {
        StatsRow more;
        more.more = true;
        // Nine active goals leave 9 - 6 = 3 hidden. Unlike the projects' row, this one opens the
        // goals page and leaves the list as it is.
        const qsizetype hidden = active.size() - kGoalRowsShown;
        more.title = QStringLiteral("%1 more goal%2").arg(hidden).arg(hidden == 1 ? "" : "s");
        more.hint = QStringLiteral("Opens all goals");
        more.onTap = [this] { open(QStringLiteral("/goals"), false); };
        painted.append(std::move(more));
    }
    auto *card = new StatsRowsCard;
    card->setObjectName(QStringLiteral("goalRows"));
    card->setRows(std::move(painted));
    column->addWidget(card);
    return box;
}

} // namespace stats
