/*
 * Shows the dated entities in a scrolled column and paints them as grouped rows. The provider's
 * state picks one body at a time: placeholder, error, empty text or list; setBody swaps them and
 * owns the bookkeeping. Selection lives in the shared provider under the page's key, and
 * syncSelection copies it into the list and the action bar. Clicks and long presses travel the
 * other way, from the list through its callbacks to the router or the provider. Layout, hit
 * testing and painting in the list repeat the same arithmetic over its groups and have to change
 * together.
 */
#include "app/features/calendar/ui/date_page.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/ui/list_loading_placeholder.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/services/timezone_service.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/router/router.h"
#include "toolkit/time/local_date.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace calendar {

namespace ts = toolkit::state;

DatePage::DatePage(ts::Container &container, QString date, QWidget *parent)
    : QWidget(parent), m_container(container), m_date(std::move(date)), m_watch(container)
{
    setObjectName(QStringLiteral("datePage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = m_scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    auto *centre = new QHBoxLayout(content);
    auto *columnHolder = new QWidget(content);
    columnHolder->setMaximumWidth(720);
    centre->addWidget(columnHolder);
    m_column = new QVBoxLayout(columnHolder);
    m_column->setContentsMargins(16, 12, 16, 16);
    scroll->setWidget(content);

    auto *back = new QPushButton(QStringLiteral("Back"), columnHolder);
    theme::setButtonVariant(back, theme::ButtonVariant::text);
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QPushButton::clicked, this, [this] {
        if (toolkit::router::Router *router = toolkit::router::routerOf(this)) {
            // With no page to go back to, for instance when this one was opened directly, the
            // button leads to today's tasks instead.
            if (!router->back())
                router->go(QStringLiteral("/tasks/today"));
        }
    });
    auto *backRow = new QHBoxLayout;
    backRow->addWidget(back);
    backRow->addStretch(1);
    m_column->addLayout(backRow);

    m_title = new QLabel(columnHolder);
    QFont title = m_title->font();
    title.setPixelSize(24);
    title.setBold(true);
    m_title->setFont(title);
    m_subtitle = new QLabel(columnHolder);
    m_column->addWidget(m_title);
    m_column->addWidget(m_subtitle);
    // This stretch has to stay the last item of the column: it pushes the content up, and setBody
    // finds its slot by counting back from it.
    m_column->addStretch(1);

    const std::optional<toolkit::time::LocalDate> day = toolkit::time::LocalDate::parse(m_date);
    if (!day) {
        m_title->setText(m_date);
        m_subtitle->hide();
        // Leaving here means neither watch is set, so m_shown stays at nothing and no list or
        // selection bar is ever made.
        return;
    }
    m_title->setText(dates::monthName(day->month()) + QLatin1Char(' ') + QString::number(day->day()) +
                     QStringLiteral(", ") + QString::number(day->year()));
    m_subtitle->setText(dates::weekdayName(day->weekday()));
    // A value is tested before an error, and the placeholder goes up only from Shown::nothing. A
    // later state with neither value nor error therefore leaves the present body standing.
    m_watch.on(dateEntitiesProvider(m_date), [this](const ts::AsyncValue<DateEntitiesResponse> &value) {
        if (const DateEntitiesResponse *response = value.valueOrNull()) {
            if (response->entities.isEmpty()) {
                auto *empty = new QLabel(QStringLiteral("Nothing was created on this day"), this);
                empty->setAlignment(Qt::AlignCenter);
                empty->setMinimumHeight(160);
                setBody(Shown::empty, empty);
                return;
            }
            // An update of a list already on show reuses the widget, so a press in progress and
            // the scroll position are not lost to a rebuild.
            if (m_shown != Shown::list) {
                m_list = makeList();
                setBody(Shown::list, m_list);
            }
            m_list->setEntities(response->entities);
            syncSelection();
        } else if (value.hasError()) {
            const QString date = m_date;
            // The retry only invalidates the provider; the new body arrives through this same
            // watch. The view is made without a parent and gets one when setBody inserts it into
            // the column's layout.
            setBody(Shown::error, new feedback::ErrorView(value.error()->exception, [this, date] {
                        m_container.invalidate(dateEntitiesProvider(date));
                    }));
            syncSelection();
        } else if (m_shown == Shown::nothing) {
            setBody(Shown::loading, new loading::ListLoadingPlaceholder({std::nullopt, std::nullopt, QStringLiteral("this day")}, this));
        }
    });
    m_watch.on(tasks::listSelectionProvider, [this](const tasks::ListSelections &) { syncSelection(); });
}

DateEntitiesView *DatePage::makeList()
{
    auto *list = new DateEntitiesView(
        [this](const DateEntity &entity) {
            const std::optional<QString> route = dateEntityRoute(entity);
            toolkit::router::Router *router = toolkit::router::routerOf(this);
            if (route && router)
                router->push(*route);
        },
        this);
    const QString key = listKey();
    // The key is captured by value, so the callbacks don't need to ask the page for it again.
    list->setSelect([this, list, key](const QString &taskId) {
        tasks::selectionClick(m_container.notifier(tasks::listSelectionProvider), key, QStringLiteral("task"), taskId,
                              false, task_actions::selectionScopeOf(list));
    });
    task_actions::setSelectionScope(list, [list, key] { return tasks::SelectionScope{key, list->taskIds()}; });
    // The page's scroll area takes the keys (a click on the rows focuses it), the rows the clicks.
    delete m_keys;
    // These handlers hold the list pointer, so they are made anew with each list. mapFrom needs
    // the scroll area to be an ancestor of the list, which holds once setBody has put the list in
    // the column; the mapping also takes the scroll offset into account.
    m_keys = new task_actions::ListSelectionKeys(
        m_scroll, m_container,
        {key, QStringLiteral("task"),
         [list, scroll = m_scroll](QPoint at) { return list->taskIdAt(list->mapFrom(scroll, at)); },
         [list] { return list->taskIds(); }, {}, list});
    return list;
}

// Runs after new entities as well as after selection changes, since either can alter what the bar
// and the checkboxes must show.
void DatePage::syncSelection()
{
    const tasks::ListSelections &all = m_container.read(tasks::listSelectionProvider);
    const auto entry = all.find(listKey());
    // Selection mode is the presence of an entry under this key, not a count of ids: an entry with
    // an empty set still shows the checkboxes.
    const bool selecting = entry != all.end();
    if (m_list)
        m_list->setSelection(selecting, selecting ? entry->second.ids : QSet<QString>());
    if (selecting && !m_bar) {
        // The bar is built at the first selection and from then on only shown or hidden. With the
        // back row, title and subtitle at 0, 1 and 2, it goes in at 3 and moves the body to 4.
        m_bar = new task_actions::SelectionActionBar(m_container, listKey(),
                                                     task_actions::taskBulkActions(listKey(), this, m_container),
                                                     m_title->parentWidget());
        // Under the page's title, above the body.
        m_column->insertWidget(m_column->indexOf(m_subtitle) + 1, m_bar);
    }
    if (m_bar) {
        m_bar->setAllIds(m_list ? m_list->taskIds() : QStringList());
        m_bar->setVisible(selecting);
    }
}

// m_watch is the last member and so is destroyed first, while the fields its callbacks use still
// exist.
DatePage::~DatePage() = default;

QString DatePage::title() const
{
    return m_title->text();
}

QString DatePage::subtitle() const
{
    // isHidden reports an explicit hide(), so the answer is right even before the page itself is
    // on screen, when isVisible would be false.
    return m_subtitle->isHidden() ? QString() : m_subtitle->text();
}

void DatePage::setBody(Shown shown, QWidget *body)
{
    // Deleting a widget also takes it out of the layout, so the count used below is already
    // without the old body.
    if (m_body && m_body != body)
        delete m_body;
    m_shown = shown;
    m_body = body;
    // The list was the body just deleted, so its pointer must go with it. For Shown::list the
    // caller has set m_list beforehand and it is kept.
    if (shown != Shown::list)
        m_list = nullptr;
    // Inserts just before the stretch. With back row, title, subtitle and stretch the count is 4,
    // so the body lands at index 3.
    m_column->insertWidget(m_column->count() - 1, body);
}

DateEntitiesView::DateEntitiesView(std::function<void(const DateEntity &)> open, QWidget *parent)
    : QWidget(parent), m_open(std::move(open))
{
    // Without tracking, move events come only while a button is held, and the cursor would not
    // follow a plain hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DateEntitiesView::setSelection(bool selecting, QSet<QString> selected)
{
    // The page calls this on every change of the selections, including those of other lists, so
    // equal state skips the repaint.
    if (selecting == m_selecting && selected == m_selected)
        return;
    m_selecting = selecting;
    m_selected = std::move(selected);
    update();
}

QStringList DateEntitiesView::taskIds() const
{
    QStringList ids;
    for (const DateEntityGroup &group : m_groups)
        if (group.kind == QLatin1String("task"))
            for (const DateEntity &entity : group.entities)
                ids.append(entity.entityId);
    return ids;
}

QString DateEntitiesView::taskIdAt(const QPoint &point) const
{
    const DateEntity *entity = entityAt(point);
    return entity && entity->entityType == QLatin1String("task") ? entity->entityId : QString();
}

void DateEntitiesView::setEntities(const QList<DateEntity> &entities)
{
    m_groups = groupDateEntities(entities);
    // The vertical size policy is fixed, so the height has to be set again whenever the rows
    // change for the scroll area to see the new extent.
    setFixedHeight(sizeHint().height());
    update();
}

QSize DateEntitiesView::sizeHint() const
{
    int height = 0;
    // Each group takes its header, its rows and a gap of 8. Groups of two and one rows give 36 +
    // 88 + 8 = 132 and 36 + 44 + 8 = 88, together 220.
    for (const DateEntityGroup &group : m_groups)
        height += kSectionHeight + int(group.entities.size()) * kRowHeight + 8;
    return {400, height};
}

std::optional<QRectF> DateEntitiesView::rowRect(int row) const
{
    qreal y = 0;
    for (const DateEntityGroup &group : m_groups) {
        y += kSectionHeight;
        if (row < group.entities.size())
            return QRectF(0, y + row * kRowHeight, width(), kRowHeight);
        // Makes the row relative to the next group. With groups of two and one, row 2 becomes 0 in
        // the second group, whose rows begin at 132 + 36 = 168.
        row -= int(group.entities.size());
        y += group.entities.size() * kRowHeight + 8;
    }
    return std::nullopt;
}

// The result points into m_groups and is valid until the next setEntities. Headers and the gaps
// between groups give null.
const DateEntity *DateEntitiesView::entityAt(const QPointF &point) const
{
    qreal y = 0;
    for (const DateEntityGroup &group : m_groups) {
        y += kSectionHeight;
        const int row = int((point.y() - y) / kRowHeight);
        // The lower bound is needed because the cast rounds towards zero: at y 20, inside the
        // first header, (20 - 36) / 44 becomes 0 and would pass for the first row.
        if (point.y() >= y && row < group.entities.size())
            return &group.entities[row];
        y += group.entities.size() * kRowHeight + 8;
    }
    return nullptr;
}

// Goes through the row's centre and activate, so it behaves as a tap does, selection mode
// included; a row past the end does nothing.
void DateEntitiesView::openRow(int row)
{
    if (const std::optional<QRectF> box = rowRect(row))
        if (const DateEntity *entity = entityAt(box->center()))
            activate(*entity);
}

void DateEntitiesView::activate(const DateEntity &entity)
{
    if (m_selecting && entity.entityType == QLatin1String("task")) {
        if (m_select)
            m_select(entity.entityId);
    } else if (m_open) {
        m_open(entity);
    }
}

void DateEntitiesView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    QFont section = font();
    section.setPixelSize(12);
    section.setBold(true);
    QFont body = font();
    body.setPixelSize(14);
    QFont small = font();
    small.setPixelSize(12);
    const qreal ratio = devicePixelRatioF();
    qreal y = 0;
    for (const DateEntityGroup &group : m_groups) {
        painter.setFont(section);
        painter.setPen(colors.textMuted);
        painter.drawPixmap(QPointF(4, y + (kSectionHeight - 16) / 2.0),
                           icons::pixmap(dateSectionIcon(group.kind), 16, colors.textMuted, ratio));
        painter.drawText(QRectF(26, y, width() - 30, kSectionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         dateSectionTitle(group.kind) + QStringLiteral("  ") + QString::number(group.entities.size()));
        y += kSectionHeight;
        for (int i = 0; i < group.entities.size(); ++i) {
            const DateEntity &entity = group.entities[i];
            const QRectF row(0, y, width(), kRowHeight);
            if (i > 0) {
                painter.setPen(QPen(colors.border, 1));
                // The half pixel centres the one-pixel pen on a pixel row; on a whole coordinate
                // antialiasing would smear it over two.
                painter.drawLine(QPointF(4, row.top() + 0.5), QPointF(width() - 4, row.top() + 0.5));
            }
            const QString time = services::formatLocalClockTime(entity.createdAt);
            painter.setFont(small);
            // Measured after the small font is set, as the painter's metrics follow its current
            // font.
            const int timeWidth = painter.fontMetrics().horizontalAdvance(time) + 8;
            painter.setPen(colors.textMuted);
            painter.drawText(QRectF(width() - timeWidth - 4, row.top(), timeWidth, row.height()),
                             Qt::AlignRight | Qt::AlignVCenter, time);
            qreal left = 8;
            if (m_selecting && entity.entityType == QLatin1String("task")) {
                const bool selected = m_selected.contains(entity.entityId);
                // As the task rows draw theirs: a rounded square, filled and checked while selected.
                const QRectF box(8, row.center().y() - 9, 18, 18);
                painter.setPen(selected ? QPen(Qt::NoPen) : QPen(colors.textFaint, 1.5));
                painter.setBrush(selected ? colors.accent : QColor(Qt::transparent));
                painter.drawRoundedRect(box, 4, 4);
                if (selected)
                    painter.drawPixmap(box.center() - QPointF(8, 8),
                                       icons::pixmap(icons::glyphs::check, 16, Qt::white, ratio));
                left = 36;
            }
            painter.setFont(body);
            painter.setPen(colors.text);
            // The title ends 8 pixels before the time. At width 400 with a timeWidth of 60, the
            // time box starts at 336 and the title stops at 328.
            const QRectF text(left, row.top(), width() - timeWidth - left - 12, row.height());
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(entity.title, Qt::ElideRight, int(text.width())));
            y += kRowHeight;
        }
        y += 8;
    }
}

void DateEntitiesView::mouseMoveEvent(QMouseEvent *event)
{
    // A hold that moves is a scroll, not a long press.
    if (m_hold.isActive() && (event->position().toPoint() - m_pressAt).manhattanLength() > 8)
        m_hold.cancel();
    setCursor(entityAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DateEntitiesView::mousePressEvent(QMouseEvent *event)
{
    // Clears what an earlier press may have left, whichever button is down now, so an old hold
    // can't fire into this press.
    m_longPressed = false;
    m_hold.cancel();
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position().toPoint();
    const QString taskId = taskIdAt(m_pressAt);
    if (taskId.isEmpty() || !m_select)
        return;
    // The id is captured rather than an entity pointer, because new entities may replace m_groups
    // before the hold runs out.
    m_hold.start(kLongPress, [this, taskId] {
        m_longPressed = true;
        m_select(taskId);
    });
}

void DateEntitiesView::mouseReleaseEvent(QMouseEvent *event)
{
    m_hold.cancel();
    // The exchange reads and resets the flag in one step. The release that ends a long press must
    // stop here, or the same row could be handed to m_select a second time.
    if (std::exchange(m_longPressed, false) || event->button() != Qt::LeftButton)
        return;
    if (const DateEntity *entity = entityAt(event->position()))
        activate(*entity);
}

} // namespace calendar
