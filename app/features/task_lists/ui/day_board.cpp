/*
 * Turns a day view's tasks into columns and shows them side by side in a scroller. boardColumnsFor
 * reads the providers and returns plain records; DayBoard::setColumns compares these with the ones
 * it holds and rebuilds the column widgets when they differ. A column widget builds its content
 * once, in its constructor, so a change to a single task replaces the whole row of columns. Drops
 * on a dated column take two steps: resolve turns the payload into a change, and drop applies that
 * change through the organize module. Widths are handled apart from content, after a rebuild and
 * on each resize.
 */
#include "app/features/task_lists/ui/day_board.h"

#include "app/components/add_buttons/ui/add_buttons.h"
#include "app/components/dates/state/day_labels.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/core/services/timezone_service.h"
#include "app/features/organize/organize_module.h"
#include "app/features/task_lists/ui/row_actions.h"
#include "app/features/task_lists/ui/row_decor.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/task_view_screen.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/today.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace task_lists {

using models::DayAccent;
using models::Task;

namespace {

constexpr int kGap = 8;
// Bottom margin of the row. applyWidths later replaces the side margins but carries this one over.
constexpr int kBottom = 80;

QColor blend(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Under the manual sort the tasks pass through the priority filter alone, with no sort step; the
// other sorts go through sortedAndFiltered.
QList<Task> shownTasks(const QList<Task> &tasks, const ListChoices &choices)
{
    if (choices.sort == models::TaskSortOption::manual)
        return task_views::filterTasksByPriority(tasks, choices.filter);
    return sortedAndFiltered(tasks, choices);
}

// One column: its header, the painted cards, the "Add task" footer; tinted while a task that
// can land on its day hovers.
class DayColumnView final : public QWidget {
public:
    // The record is moved into m_info, so the body must read m_info and not the emptied parameter.
    DayColumnView(toolkit::state::Container &container, BoardColumnInfo info, QWidget *parent = nullptr)
        : QWidget(parent), m_info(std::move(info))
    {
        setObjectName(QStringLiteral("dayColumn_") + m_info.key);
        setAccessibleName(m_info.label);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 10, 8, 8);
        layout->setSpacing(8);
        auto *header = new QWidget;
        auto *top = new QHBoxLayout(header);
        top->setContentsMargins(4, 0, 4, 0);
        top->setSpacing(4);
        // The labels start with no colour in their styles; applyColours supplies it, at the end of
        // the constructor and again once the column is shown.
        m_label = new theme::TextLabel(m_info.label, theme::TextStyle{14, 500, -0.07, 1.3, {}});
        m_label->setMaxLines(1);
        top->addWidget(m_label);
        if (m_info.day) {
            const LocalDate day = *m_info.day;
            m_date = new theme::TextLabel(dates::monthLabel(day.month()) + QLatin1Char(' ') + QString::number(day.day()),
                                          theme::TextStyle{12, 400, 0, 1.3, {}});
            top->addWidget(m_date);
        }
        top->addStretch(1);
        layout->addWidget(header);
        m_count = new theme::TextLabel(itemCountLabel(m_info.tasks.size()), theme::TextStyle{12, 400, 0, 1.3, {}});
        m_count->setContentsMargins(4, 0, 4, 0);
        m_count->setVisible(!m_info.tasks.isEmpty());
        layout->addWidget(m_count);

        m_list = new TaskListView(container);
        m_list->setCardMode(true);
        // A limit far wider than a column, so the column's own fixed width decides how wide the
        // cards are.
        m_list->setMaxContentWidth(10000);
        layout->addWidget(m_list, 1);
        QList<ListItem> items;
        TaskListContext context;
        context.day = m_info.day;
        // One id list is shared by the rows' options, and position is the row's index in it: of
        // three tasks the last has position 2, and ids[2] is its own id. Both loops must therefore
        // walk the tasks in the same order.
        auto list = std::make_shared<RowList>();
        list->listKey = m_info.key;
        for (const Task &t : m_info.tasks)
            list->ids << t.id;
        int position = 0;
        for (const Task &t : m_info.tasks) {
            RowOptions options;
            options.context = context;
            options.list = list;
            options.position = position++;
            items.append(ListItem::taskRow(t, options));
        }
        // An empty column still needs something to show, so its list gets one slot item, and the
        // label is attached under the same key. In columns with tasks m_placeholder stays null,
        // which is why later uses test it.
        if (items.isEmpty()) {
            items.append(ListItem::slot(QStringLiteral("slot:placeholder")));
            m_placeholder = new theme::TextLabel(QStringLiteral("Nothing scheduled"),
                                                 theme::TextStyle{13, 400, 0, 1.3, {}});
            m_placeholder->setAlignment(Qt::AlignCenter);
            m_placeholder->setMinimumHeight(64);
            m_list->setSlotWidget(QStringLiteral("slot:placeholder"), m_placeholder);
        }
        // The drop callback outlives this constructor, so it keeps the container's address; the
        // container has to outlive the column.
        toolkit::state::Container *state = &container;
        TaskListHooks hooks = taskActionHooks(container, m_list, true);
        // The index is built once per column and kept alive by the hook that captures it, so
        // asking for a row's decor does not build it again.
        auto decor = std::make_shared<DecorIndex>(DecorIndex::build(container));
        hooks.decor = [decor](const ListItem &item) { return decor->decorFor(item); };
        m_list->setHooks(hooks);
        m_list->setItems(items);
        if (m_info.day) {
            WholeListDrop drop;
            const LocalDate day = *m_info.day;
            // The pointer form of any_cast gives null for a payload of another type, so such a
            // drag is turned away here with no change. The day is captured by value, since the
            // lambda outlives this scope.
            drop.resolve = [day](const dragdrop::Payload &payload) -> std::optional<dragdrop::Change> {
                const auto *drag = std::any_cast<organize::DragPayload>(&payload);
                if (!drag)
                    return std::nullopt;
                return dragdrop::toChange(organize::DropCoordinator::resolveTaskDrop(*drag, organize::DateSite{day}));
            };
            drop.drop = [this, state](const dragdrop::Payload &payload, const dragdrop::Change &change) {
                const auto *drag = std::any_cast<organize::DragPayload>(&payload);
                const auto *action = std::any_cast<organize::DropAction>(&change);
                // Payload and change arrive type-erased and are cast again here. A drag that
                // carries no task, or a change of another type, leaves everything as it was.
                if (drag && drag->task() && action)
                    organize::applyProjectTaskDrop(this, *state, *action, *drag->task(), std::nullopt, {});
            };
            drop.hover = [this](bool hovering) { setHighlighted(hovering); };
            m_list->setWholeListDrop(drop);
            // The button is given the column's day, so only dated columns have one.
            auto *add = new add_buttons::AddTaskButton(container, QDate(day.year(), day.month(), day.day()),
                                                       std::nullopt, std::nullopt);
            layout->addWidget(add);
        } else {
            // Without a day there is no date to give a task: this resolver refuses whatever is
            // dragged, and the drop and hover callbacks stay empty.
            m_list->setWholeListDrop({[](const dragdrop::Payload &) { return std::optional<dragdrop::Change>(); }, {}, {}});
        }
        m_highlight = new QVariantAnimation(this);
        m_highlight->setDuration(int(theme::tokensOf(this).motion.hoverFade.duration.count()));
        // One animation serves both directions: it runs forward to tint the column and backward to
        // clear it.
        m_highlight->setStartValue(0.0);
        m_highlight->setEndValue(1.0);
        // Each step has to reach two painters: applyColours passes the new tint to the list's
        // background, and update repaints the column's own frame around it.
        connect(m_highlight, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_tint = v.toReal();
            applyColours();
            update();
        });
        applyColours();
    }

    [[nodiscard]] TaskListView *list() const { return m_list; }
    [[nodiscard]] const BoardColumnInfo &info() const { return m_info; }

    // The untinted base colour. paintEvent and applyColours both start from it, so the frame and
    // the list inside it match; today's column lies halfway between the sunken background and the
    // accent tint.
    [[nodiscard]] QColor columnFill(const theme::AppColors &colors) const
    {
        return m_info.accent == DayAccent::today ? blend(colors.backgroundSunken, colors.accentTint, 0.5)
                                                  : colors.backgroundSunken;
    }

    void setHighlighted(bool on)
    {
        // Only an empty column has this text to change; one with tasks signals the hover by its
        // tint alone.
        if (m_placeholder)
            m_placeholder->setText(on ? QStringLiteral("Drop here") : QStringLiteral("Nothing scheduled"));
        // Once stopped, the animation restarts from the end that suits its direction: 0 when
        // running forward, 1 when running backward.
        m_highlight->stop();
        m_highlight->setDirection(on ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        if (toolkit::motion::reducedMotion()) {
            m_tint = on ? 1 : 0;
            update();
        } else {
            m_highlight->start();
        }
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        applyColours();
    }

    // The labels and the list hold copies of the theme's colours, so a change of style or palette
    // must set them again. paintEvent needs no such help, as it reads the theme each time.
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
            applyColours();
    }

    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor fill = blend(columnFill(colors), colors.accentTint, m_tint);
        // A weekend column has no outline at rest and gains one as soon as the tint rises above 0.
        const bool bordered = m_info.accent != DayAccent::weekend || m_tint > 0;
        p.setBrush(fill);
        p.setPen(bordered ? QPen(blend(colors.border, colors.accent, m_tint), 1) : Qt::NoPen);
        // A pen of width 1 is centred on its path, so the half-pixel inset keeps the whole stroke
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    // The theme of the window the column sits in: a column is built before it has one.
    void applyColours()
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        // The undated column is tested first and takes the accent colour; only dated ones are then
        // split into weekend and other days.
        const QColor title = !m_info.day                              ? colors.accent
                             : m_info.accent == DayAccent::weekend ? colors.textMuted
                                                                     : colors.text;
        m_label->setStyle(theme::TextStyle{14, 500, -0.07, 1.3, title});
        if (m_date)
            m_date->setStyle(theme::TextStyle{12, 400, 0, 1.3,
                                              m_info.accent == DayAccent::today ? colors.accent : colors.textSubtle});
        m_count->setStyle(theme::TextStyle{12, 400, 0, 1.3, colors.textFaint});
        if (m_placeholder)
            m_placeholder->setStyle(theme::TextStyle{13, 400, 0, 1.3, colors.textFaint});
        // The list fills its own background, so it needs the same blend as paintEvent or it would
        // stand out as a patch in the column.
        m_list->setBackgroundColor(blend(columnFill(colors), colors.accentTint, m_tint));
    }

    BoardColumnInfo m_info;
    theme::TextLabel *m_label = nullptr;
    theme::TextLabel *m_date = nullptr;
    theme::TextLabel *m_count = nullptr;
    TaskListView *m_list = nullptr;
    theme::TextLabel *m_placeholder = nullptr;
    QVariantAnimation *m_highlight = nullptr;
    qreal m_tint = 0;
};

} // namespace

// Today is tested before the weekend, so a Saturday that is today counts as today. The test below
// takes weekdays as numbered from Monday as 1, which makes 6 and 7 the weekend.
DayAccent dayAccentOf(const LocalDate &day, const LocalDate &today)
{
    if (day == today)
        return DayAccent::today;
    const int weekday = day.weekday();
    return weekday >= 6 ? DayAccent::weekend : DayAccent::plain;
}

paging::BoardColumnFit boardFitOf(TaskViewKind kind)
{
    return kind == TaskViewKind::next7days ? paging::BoardColumnFit::fill : paging::BoardColumnFit::comfortable;
}

QList<BoardColumnInfo> boardColumnsFor(TaskViewKind kind, toolkit::state::Container &container,
                                       const ListChoices &choices)
{
    QList<BoardColumnInfo> columns;
    // The anchor dates the Today and Tomorrow columns, while today, taken from the clock, decides
    // the accents and feeds the seven-day range and its labels.
    const LocalDate anchor = container.read(services::todayAnchorProvider);
    const LocalDate today = toolkit::time::todayLocalDate();
    switch (kind) {
    case TaskViewKind::today: {
        // The test is on the unfiltered tasks: if there are overdue tasks but the filter hides
        // them all, the column still appears, with its placeholder.
        const QList<Task> overdue = container.read(task_views::overdueTasksProvider);
        if (!overdue.isEmpty())
            columns.append({QStringLiteral("overdue"), QStringLiteral("Overdue"), std::nullopt,
                            shownTasks(overdue, choices), DayAccent::plain});
        columns.append({QStringLiteral("today"), QStringLiteral("Today"), anchor,
                        shownTasks(notOverdue(container.read(task_views::todayTasksProvider), anchor), choices),
                        dayAccentOf(anchor, today)});
        break;
    }
    case TaskViewKind::tomorrow: {
        const LocalDate day = anchor.addDays(1);
        columns.append({QStringLiteral("tomorrow"), QStringLiteral("Tomorrow"), day,
                        shownTasks(container.read(task_views::tomorrowTasksProvider), choices),
                        dayAccentOf(day, today)});
        break;
    }
    case TaskViewKind::next7days: {
        const task_views::TasksByDay byDay = container.read(task_views::next7DaysTasksByDateProvider);
        // A day missing from the map still gets a column with an empty task list, so it can be
        // seen and dropped on. The end check must come before found is dereferenced.
        for (const LocalDate &day : next7DaysRange(today, byDay)) {
            const auto found = byDay.find(day);
            columns.append({QStringLiteral("day_") + day.toKey(), next7DayLabel(day, today), day,
                            found == byDay.end() ? QList<Task>() : shownTasks(found->second, choices),
                            dayAccentOf(day, today)});
        }
        break;
    }
    // Other kinds have no board and yield an empty list.
    default:
        break;
    }
    return columns;
}

DayBoard::DayBoard(toolkit::state::Container &container, QWidget *parent)
    : QScrollArea(parent), m_container(container)
{
    setObjectName(QStringLiteral("dayBoard"));
    setFrameShape(QFrame::NoFrame);
    // The row is stretched to the viewport's height, and the columns' lists do their own vertical
    // scrolling, so the board only moves sideways.
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_row = new QWidget;
    auto *layout = new QHBoxLayout(m_row);
    layout->setContentsMargins(16, 8, 16, kBottom);
    layout->setSpacing(kGap);
    setWidget(m_row);
    // These calls must follow setWidget, because QScrollArea turns on the background fill of the
    // widget it is given.
    viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
}

// An index below 0 or past the last column gives null, and columnList passes that null on.
QWidget *DayBoard::columnWidget(int index) const
{
    return index >= 0 && index < m_columnWidgets.size() ? m_columnWidgets[index] : nullptr;
}

TaskListView *DayBoard::columnList(int index) const
{
    auto *column = dynamic_cast<DayColumnView *>(columnWidget(index));
    return column ? column->list() : nullptr;
}

void DayBoard::setColumns(QList<BoardColumnInfo> columns, paging::BoardColumnFit fit)
{
    // Tasks are part of the comparison, so equal input keeps the widgets along with their state,
    // such as how far a list is scrolled.
    if (columns == m_columns && fit == m_fit && !m_columnWidgets.isEmpty())
        return;
    m_columns = std::move(columns);
    m_fit = fit;
    rebuild();
}

void DayBoard::rebuild()
{
    auto *layout = static_cast<QHBoxLayout *>(m_row->layout());
    // Deletion is deferred because a rebuild may be set off from inside one of these columns, for
    // instance by a drop; destroying it at once would pull the object from under its running code.
    for (QWidget *w : std::as_const(m_columnWidgets))
        w->deleteLater();
    m_columnWidgets.clear();
    // takeAt hands over the layout item, which must be deleted here; this does not delete the
    // widget it refers to. The loop also removes the trailing stretch, which is added anew below.
    while (QLayoutItem *item = layout->takeAt(0))
        delete item;
    for (const BoardColumnInfo &info : std::as_const(m_columns)) {
        auto *column = new DayColumnView(m_container, info);
        layout->addWidget(column);
        m_columnWidgets.append(column);
    }
    // Takes up the space left over, so columns narrower than the board stay at the leading edge.
    layout->addStretch(1);
    // New columns have no width of their own yet, and a rebuild need not be followed by a resize.
    applyWidths();
}

// Needs the current column count and fit, so it runs after both are stored. The columns share one
// width, rounded to whole pixels because setFixedWidth takes an int.
void DayBoard::applyWidths()
{
    const bool compact = overlay::isCompactWidth(this);
    const int padding = int(paging::boardSidePadding(compact));
    const QMargins margins = m_row->layout()->contentsMargins();
    m_row->layout()->setContentsMargins(padding, margins.top(), padding, margins.bottom());
    const int width =
        int(std::lround(paging::columnWidthFor(int(m_columns.size()), m_fit, compact, viewport()->width())));
    for (QWidget *column : std::as_const(m_columnWidgets))
        column->setFixedWidth(width);
}

void DayBoard::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    applyWidths();
}

} // namespace task_lists
