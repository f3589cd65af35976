/*
 * Draws one column of a project's board, plus the trailing column that holds the add-section
 * control, and turns drops on them into state changes. New data enters through setData, which runs
 * refresh and then rebuildCards, and the latter hands the list a fresh set of rows. A drop is
 * first resolved into a type-erased change and later applied, and the type inside that change
 * picks the path: a new section order or an action on a task. The column never edits its own data
 * on a fold, rename or drop; it asks the shared state and shows the result when setData brings it.
 */
#include "app/features/projects/ui/board_column.h"

#include "app/components/add_buttons/ui/add_buttons.h"
#include "app/components/controls/ui/glyph_button.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/feedback/state/action_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/paging/ui/board_column_strip.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/projects/state/section_mutations.h"
#include "app/features/projects/ui/section_actions.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/async/detached.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <QTimer>
#include <QVBoxLayout>

namespace projects {

using models::Task;
using task_lists::ListItem;
using task_lists::RowList;

namespace {

constexpr char32_t kColumnCollapseGlyph = 0xE15E; // chevron left
constexpr char32_t kColumnExpandGlyph = 0xE15F;   // chevron right
constexpr char32_t kColumnMoreGlyph = 0xE402;     // more horiz
constexpr char32_t kColumnRenameGlyph = 0xE21A;   // edit
constexpr char32_t kColumnDeleteGlyph = 0xE1BB;   // delete outline
constexpr int kColumnTitleTooltipMs = 600;
// The same key registers the placeholder widget, puts its row into the list and finds that row
// again, so the three uses must stay in step.
const QString kColumnPlaceholderSlot = QStringLiteral("slot:board-placeholder");
const theme::TextStyle kColumnTitleStyle{14, 600, 0, 1.3, {}};
const theme::TextStyle kColumnCountStyle{12, 500, 0, 1.3, {}};

// Gives null when the payload holds another type. The pointer looks into the payload itself, so it
// lasts no longer than the payload does.
const organize::DragPayload *boardPayloadOf(const dragdrop::Payload &payload)
{
    return std::any_cast<organize::DragPayload>(&payload);
}

} // namespace

// ---- section drops ----------------------------------------------------------------------------

std::optional<dragdrop::Change> resolveSectionDrop(toolkit::state::Container &container, const QString &projectId,
                                                   const dragdrop::Payload &payload, qsizetype slot)
{
    const organize::DragPayload *drag = boardPayloadOf(payload);
    const auto *section = drag ? drag->as<organize::DragPayload::SectionItem>() : nullptr;
    // A section dragged from another project is refused here, since its id has no place in this
    // project's order.
    if (!section || section->section.projectId != projectId)
        return std::nullopt;
    QStringList ids;
    for (const models::Section &s : container.read(organize::projectSectionsOrEmptyProvider(projectId)))
        ids.append(s.id);
    const std::optional<organize::DropAction> action = organize::DropCoordinator::resolveTaskDrop(
        *drag, organize::PositionSite{sectionOrderListKey(projectId), slot, ids});
    const auto *reorder = action ? action->as<organize::DropAction::Reorder>() : nullptr;
    if (!reorder)
        return std::nullopt;
    // An empty result means there is no new order to ask for, so the spot is not offered as a
    // target.
    const std::optional<QStringList> order = sectionOrderAfterDrop(ids, section->section.id, reorder->index);
    if (!order)
        return std::nullopt;
    return dragdrop::Change(SectionOrderChange{*order});
}

void applySectionDrop(toolkit::state::Container &container, const QString &projectId, const dragdrop::Change &change)
{
    // A change of another type, such as a task action, gives null here and is ignored.
    const auto *order = std::any_cast<SectionOrderChange>(&change);
    if (!order)
        return;
    SectionMutations &sections = container.notifier(sectionMutationsProvider);
    // The order is copied because the pointer looks into the caller's change, while the task
    // started below can still be running after this function has returned.
    const QStringList ids = order->order;
    feedback::startWithFailureToast(container, [&sections, projectId, ids]() -> QCoro::Task<> {
        QCoro::Task<> reordering = sections.reorderSections(projectId, ids);
        co_await std::move(reordering);
    });
}

QString boardColumnAccessibleName(const QString &title, qsizetype openCount, bool collapsed)
{
    // Only a count of exactly 1 takes the singular, so an empty column reads "Design column, 0
    // tasks".
    return title + (collapsed ? QStringLiteral(" column, collapsed, ") : QStringLiteral(" column, "))
           + QString::number(openCount) + (openCount == 1 ? QStringLiteral(" task") : QStringLiteral(" tasks"));
}

// ---- column -----------------------------------------------------------------------------------

BoardColumn::BoardColumn(toolkit::state::Container &container, QString projectId, BoardColumnData data,
                         QWidget *parent)
    : QWidget(parent), DropReceiver(this), m_container(container), m_projectId(std::move(projectId)),
      m_viewKey(task_views::projectViewKey(m_projectId)), m_data(std::move(data)), m_watch(container)
{
    // Whether this is a section's column or "No Section" is settled at construction: the name, the
    // fold and menu buttons and the add button's target are set once, and setData does not rebuild
    // them. A column should therefore keep its section for its whole life.
    setObjectName(m_data.section ? QStringLiteral("boardColumn_") + m_data.section->id
                                 : QStringLiteral("board-column-no-section"));
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The fade for the column left in place while its section is dragged. It stays disabled until
    // then, so normal painting does not go through the effect.
    m_leftBehind = new QGraphicsOpacityEffect(this);
    m_leftBehind->setOpacity(1);
    m_leftBehind->setEnabled(false);
    setGraphicsEffect(m_leftBehind);
    // The widgets must exist before the watches and refresh, which use the list, the count and the
    // title without null checks.
    buildExpanded();
    // A task drag starting or ending adds or removes the insertion gaps, so the rows are built
    // anew both times.
    m_watch.on(organize::isDraggingTaskProvider, [this](bool) { rebuildCards(); });
    // The drag's end (a drop, a miss, a cancel) clears the session and the column comes back.
    m_watch.on(dragdrop::isDraggingProvider, [this](bool dragging) {
        if (!dragging && m_draggingSection) {
            m_draggingSection = false;
            m_leftBehind->setEnabled(false);
        }
    });
    refresh();
}

// Members are destroyed in reverse order, so the watch, declared last, goes first, before the
// fields its callbacks use.
BoardColumn::~BoardColumn() = default;

std::optional<QString> BoardColumn::sectionId() const
{
    // None stands for "No Section", both in drop targets and for the add button.
    return m_data.section ? std::optional(m_data.section->id) : std::nullopt;
}

// Runs once, from the constructor. Everything goes inside one child widget, so that refresh can
// hide the whole unfolded view with a single call and leave the strip to paintEvent.
void BoardColumn::buildExpanded()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_expanded = new QWidget;
    outer->addWidget(m_expanded);
    auto *column = new QVBoxLayout(m_expanded);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);

    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("boardColumnHeader"));
    m_header->setAttribute(Qt::WA_Hover);
    // Hover, press and drag on the header are handled in eventFilter, not in a header class of its
    // own.
    m_header->installEventFilter(this);
    auto *top = new QHBoxLayout(m_header);
    top->setContentsMargins(2, 2, 2, 2);
    top->setSpacing(4);
    // As tall as a header with its buttons, so that "No Section", which has none, lines up with
    // the sections' columns.
    const controls::GlyphButton::Box box;
    // 18 is the glyph size given to the two header buttons, so the strut is the larger of the
    // button's minimum side and its padded glyph.
    top->addStrut(std::max(box.minimumSide, 18 + 2 * box.padding));
    if (m_data.section) {
        m_collapse = new controls::GlyphButton(kColumnCollapseGlyph, 18, QStringLiteral("Collapse section"),
                                               [this] { toggleCollapsed(); });
        m_collapse->setObjectName(QStringLiteral("boardColumnCollapse"));
        top->addWidget(m_collapse);
    }
    m_title = new theme::TextLabel(m_data.title, kColumnTitleStyle);
    m_title->setObjectName(QStringLiteral("boardColumnTitle"));
    m_title->setMaxLines(1);
    // The label's own text width is ignored, so a long name cannot widen the column; the stretch
    // of 1 below gives it whatever the buttons and the count leave over.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (m_data.section) {
        m_title->setToolTip(QStringLiteral("Double-click to rename"));
        m_title->setToolTipDuration(-1);
        m_title->setCursor(Qt::PointingHandCursor);
        m_title->installEventFilter(this);
    }
    top->addWidget(m_title, 1);
    // Restarted when the pointer enters the name and stopped when it leaves. It replaces Qt's own
    // tooltip timing, whose event eventFilter swallows.
    m_tooltipWait = new QTimer(this);
    m_tooltipWait->setSingleShot(true);
    m_tooltipWait->setInterval(kColumnTitleTooltipMs);
    connect(m_tooltipWait, &QTimer::timeout, this, [this] {
        // The name may have been hidden by a rename while the timer was running, and then no hint
        // appears.
        if (m_title->isVisible() && !m_title->toolTip().isEmpty())
            QToolTip::showText(QCursor::pos(), m_title->toolTip(), m_title);
    });
    m_count = new theme::TextLabel(QString(), kColumnCountStyle);
    m_count->setObjectName(QStringLiteral("boardColumnCount"));
    top->addWidget(m_count);
    if (m_data.section) {
        m_menu = new controls::GlyphButton(kColumnMoreGlyph, 18, QStringLiteral("Section actions"), [this] { showMenu(); });
        m_menu->setObjectName(QStringLiteral("boardColumnMenu"));
        // The button is faded rather than hidden, so it keeps its place in the layout and the name
        // and count do not shift on hover. The effect exists exactly when the button does.
        m_menuFade = new QGraphicsOpacityEffect(m_menu);
        m_menu->setGraphicsEffect(m_menuFade);
        top->addWidget(m_menu);
    }
    column->addWidget(m_header);
    m_divider = new QWidget;
    m_divider->setObjectName(QStringLiteral("boardColumnDivider"));
    m_divider->setFixedHeight(1);
    m_divider->setAutoFillBackground(true);
    column->addWidget(m_divider);

    m_list = new task_lists::TaskListView(m_container);
    m_list->setObjectName(QStringLiteral("boardColumnCards"));
    m_list->setCardMode(true);
    m_list->setMaxContentWidth(10000);
    column->addWidget(m_list, 1);
    m_placeholder = new theme::TextLabel(QStringLiteral("No tasks yet"),
                                         theme::TextStyle{13, 400, 0, 1.3, theme::appColorsOf(this).textFaint});
    m_placeholder->setObjectName(QStringLiteral("boardColumnPlaceholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setMinimumHeight(64);
    // Registering the widget does not show it by itself; rebuildCards decides that by adding a row
    // with this key.
    m_list->setSlotWidget(kColumnPlaceholderSlot, m_placeholder);

    toolkit::state::Container *state = &m_container;
    // Starts from the standard task hooks and replaces three of them. All three must be set before
    // the hooks are moved into the list below.
    task_lists::TaskListHooks hooks = task_lists::taskActionHooks(m_container, m_list, true);
    // A gap names an exact place: its index, the list key and the ids of the open tasks. The
    // section id is read when the drop is resolved, not when the hook is made.
    hooks.resolveGap = [this](const organize::DragPayload &payload, const ListItem &gap) {
        const organize::TargetSite site{models::DropTarget::Section{m_projectId, sectionId()}, gap.gapIndex,
                                        gap.row.list->listKey, gap.row.list->ids};
        return organize::DropCoordinator::resolveTaskDrop(payload, site);
    };
    hooks.drop = [this, state](const Task &task, const std::any &change, const RowList &) {
        // Changes that hold no task action are ignored. The open tasks are read at drop time, so
        // the action is applied against the data shown then.
        if (const auto *action = std::any_cast<organize::DropAction>(&change))
            organize::applyProjectTaskDrop(this, *state, *action, task, m_viewKey, m_data.openTasks);
    };
    hooks.decor = [this](const ListItem &item) {
        // There is no decor index until the first unfolded rebuild, hence the plain fallback.
        task_lists::RowDecor decor = m_decor ? m_decor->decorFor(item) : task_lists::RowDecor();
        // Find marks go only on task rows while a find is active; gaps and the placeholder carry
        // no task.
        if (!m_marks.active || !item.task)
            return decor;
        // The current hit is tested first, because it may also be among the matches and its mark
        // has to win.
        if (m_marks.current == item.task->id)
            decor.findMark = task_lists::RowDecor::FindMark::current;
        else if (m_marks.matching.contains(item.task->id))
            decor.findMark = task_lists::RowDecor::FindMark::match;
        return decor;
    };
    m_list->setHooks(std::move(hooks));
    task_lists::WholeListDrop whole;
    whole.afterGaps = true;
    // The list uses the same resolve and apply methods as the column's own drop receiver, so a
    // task dropped between cards or on the column's margin ends up in the same section.
    whole.resolve = [this](const dragdrop::Payload &payload) { return resolveDrop(payload); };
    whole.drop = [this](const dragdrop::Payload &payload, const dragdrop::Change &change) { applyDrop(payload, change); };
    whole.hover = [this](bool on) { setHighlight(on); };
    m_list->setWholeListDrop(std::move(whole));

    auto *add = new add_buttons::AddTaskButton(m_container, std::nullopt, m_projectId, sectionId());
    add->setObjectName(QStringLiteral("boardColumnAddTask"));
    column->addWidget(add);
}

void BoardColumn::setData(BoardColumnData data)
{
    // Equal data stops here, which spares the rebuild of all the rows.
    if (data == m_data)
        return;
    // The names are compared before the move below overwrites the old data.
    const bool renamed = data.title != m_data.title;
    m_data = std::move(data);
    if (renamed && !m_rename)
        m_title->setText(m_data.title);
    refresh();
}

void BoardColumn::setFindMarks(const FindMarks &marks)
{
    if (marks == m_marks)
        return;
    // Stored before the list is refreshed, because the decor hook reads the marks from here. The
    // rows stay as they are, and only their decoration is asked for again.
    m_marks = marks;
    m_list->refreshDecor();
}

// Brings every part of the column into line with the current data and fold state. It can be
// repeated at will, since it sets values and builds no widgets of its own.
void BoardColumn::refresh()
{
    const bool collapsed = isCollapsed();
    m_expanded->setVisible(!collapsed);
    // True exactly while the column is folded and fixes its own width below.
    setProperty(paging::BoardColumnStrip::kOwnWidthProperty, collapsed);
    if (collapsed)
        setFixedWidth(kCollapsedWidth);
    else if (minimumWidth() == kCollapsedWidth && maximumWidth() == kCollapsedWidth)
        setMinimumWidth(0), setMaximumWidth(QWIDGETSIZE_MAX);
    m_count->setText(countText());
    setAccessibleName(boardColumnAccessibleName(m_data.title, m_data.openTasks.size(), collapsed));
    setCursor(collapsed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    updateMenuButton();
    rebuildCards();
    update();
}

void BoardColumn::rebuildCards()
{
    // The list is hidden while folded, so no rows are built. Unfolding goes through refresh, which
    // calls this again and catches up.
    if (isCollapsed()) {
        m_slotsShown = false;
        return;
    }
    m_decor = std::make_shared<task_lists::DecorIndex>(task_lists::DecorIndex::build(m_container));
    const bool dragging = m_container.read(organize::isDraggingTaskProvider);
    QList<ListItem> items;
    task_lists::TaskListContext context;
    context.projectId = m_projectId;
    // One list description is shared by the open rows and the gaps, so a gap can later tell the
    // resolveGap hook which list and ids it belongs to. It holds open tasks only.
    auto list = std::make_shared<RowList>();
    // For example "project:p1.section:s1", or "project:p1.section:none" for the column without a
    // section.
    list->listKey = QStringLiteral("project:") + m_projectId + QStringLiteral(".section:")
                    + (m_data.section ? m_data.section->id : QStringLiteral("none"));
    for (const Task &t : std::as_const(m_data.openTasks))
        list->ids << t.id;
    const bool empty = m_data.openTasks.isEmpty() && m_data.completedTasks.isEmpty();
    // A column with no tasks at all shows the placeholder all the time. One with only completed
    // tasks shows it just during a task drag, above the completed rows.
    if (empty || (m_data.openTasks.isEmpty() && dragging))
        items.append(ListItem::slot(kColumnPlaceholderSlot));
    // Without open tasks there are no gaps to aim at; the placeholder stands in, and the drop is
    // resolved for the whole column.
    m_slotsShown = dragging && !m_data.openTasks.isEmpty();
    int position = 0;
    for (const Task &t : std::as_const(m_data.openTasks)) {
        // Each gap takes the position of the row after it. With open tasks A and B the rows are
        // gap 0, A at 0, gap 1, B at 1, and the closing gap 2 added after the loop.
        if (m_slotsShown)
            items.append(ListItem::gap(list, position));
        task_lists::RowOptions options;
        options.context = context;
        options.list = list;
        options.draggable = true;
        options.position = position++;
        items.append(ListItem::taskRow(t, options));
    }
    if (m_slotsShown)
        items.append(ListItem::gap(list, position));
    // Completed rows continue the numbering, so after two open tasks the first is at 2. They get
    // no list and no gaps between them, which keeps them out of the drop order.
    for (const Task &t : std::as_const(m_data.completedTasks)) {
        task_lists::RowOptions options;
        options.context = context;
        options.completedRow = true;
        options.position = position++;
        items.append(ListItem::taskRow(t, options));
    }
    m_list->setItems(items);
}

QString BoardColumn::countText() const
{
    return QString::number(m_data.openTasks.size());
}

QString BoardColumn::placeholderText() const
{
    // The label keeps its text while it is not in the list, so the list is asked whether the
    // placeholder row is present.
    const bool shown = m_list->indexOfKey(kColumnPlaceholderSlot) >= 0;
    return shown ? m_placeholder->text() : QString();
}

QString BoardColumn::titleTooltip() const
{
    return m_title->toolTip();
}

bool BoardColumn::menuButtonShown() const
{
    // The opacity is set to 0 or 1 and nothing between, so any threshold between them tells the
    // two states apart.
    return m_menu && m_menu->isEnabled() && m_menuFade->opacity() > 0.5;
}

void BoardColumn::updateMenuButton()
{
    if (!m_menu)
        return;
    // Compact windows show the button without hover, and a focused button stays visible so that
    // keyboard users can see where they are.
    const bool shown = m_headerHovered || overlay::isCompactWidth(this) || m_menu->hasFocus();
    m_menuFade->setOpacity(shown ? 1 : 0);
    // A widget at opacity 0 would still take clicks. Made transparent to the mouse, it lets them
    // through to the header beneath.
    m_menu->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
}

void BoardColumn::setHighlight(bool on)
{
    if (m_highlight == on)
        return;
    m_highlight = on;
    // The text changes even when the placeholder is not in the list, so it is already right if a
    // rebuild brings it in.
    m_placeholder->setText(on ? QStringLiteral("Drop here") : QStringLiteral("No tasks yet"));
    applyColours();
}

void BoardColumn::applyColours()
{
    // The theme of the window the column sits in, read again when it changes.
    const theme::AppColors colors = theme::appColorsOf(this);
    // paintEvent picks its fill by the same rule; the two must agree, or the cards' area would
    // stand out from the column around it.
    m_list->setBackgroundColor(m_highlight ? colors.accentTint : colors.backgroundSunken);
    QPalette palette = m_divider->palette();
    palette.setColor(QPalette::Window, colors.border);
    m_divider->setPalette(palette);
    m_placeholder->setStyle(theme::TextStyle{13, 400, 0, 1.3, colors.textFaint});
    update();
}

void BoardColumn::showEvent(QShowEvent *event)
{
    // The column may have been built before it had a window, so the colours are set again once it
    // is shown.
    QWidget::showEvent(event);
    applyColours();
}

void BoardColumn::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // applyColours gives a new palette to the divider, not to the column itself, so it does not
    // set off this event again.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        applyColours();
}

void BoardColumn::setSectionHover(bool on)
{
    if (m_sectionHover == on)
        return;
    m_sectionHover = on;
    update();
}

void BoardColumn::toggleCollapsed()
{
    // Only asks the shared state to flip the fold, by section id. The column itself folds or
    // unfolds when setData delivers the changed data.
    if (m_data.section)
        toggleSectionCollapsedWithToast(m_container, m_data.section->id);
}

void BoardColumn::startRename()
{
    // One rename at a time, and none on the strip, where the header is hidden.
    if (!m_data.section || m_rename || isCollapsed())
        return;
    auto *field = new QLineEdit(m_data.title);
    field->setObjectName(QStringLiteral("boardColumnRename"));
    field->setFont(kColumnTitleStyle.font());
    field->setFrame(false);
    field->selectAll();
    field->installEventFilter(this);
    m_rename = field;
    auto *top = static_cast<QHBoxLayout *>(m_header->layout());
    // The field takes the name's place and stretch in the row. The name is hidden, not removed, so
    // ending the rename only has to show it again.
    top->insertWidget(top->indexOf(m_title), field, 1);
    m_title->hide();
    const QPointer<QLineEdit> held = field;
    // Focus is set once the event being handled is done. Should the field be gone by then, nothing
    // happens.
    QTimer::singleShot(0, field, [held] {
        if (held)
            held->setFocus(Qt::OtherFocusReason);
    });
}

void BoardColumn::commitRename()
{
    if (!m_rename)
        return;
    // Surrounding spaces are dropped, and the text is passed on without a check here for an empty
    // or unchanged name.
    const QString typed = m_rename->text().trimmed();
    QLineEdit *field = m_rename;
    // Cleared before the field is hidden, because hiding can take the focus away and a late commit
    // must find no rename to finish. This makes a second call do nothing.
    m_rename = nullptr;
    field->removeEventFilter(this);
    field->hide();
    // Enter reaches this method from inside the field's own key event, so deleting the field at
    // once would destroy an object still in use.
    field->deleteLater();
    m_title->show();
    // The label still shows the old name at this point; a new one arrives with the next setData.
    if (m_data.section)
        renameSectionWithToast(m_container, *m_data.section, typed);
}

void BoardColumn::cancelRename()
{
    if (!m_rename)
        return;
    QLineEdit *field = m_rename;
    // The same teardown as in commitRename, in the same order, but nothing is sent to the shared
    // state. A commit still queued from a lost focus then finds no field and returns.
    m_rename = nullptr;
    field->removeEventFilter(this);
    field->setText(m_data.title);
    field->hide();
    field->deleteLater();
    m_title->show();
}

void BoardColumn::choose(const QString &value)
{
    if (!m_data.section)
        return;
    // The strings must match the item values given in showMenu; any other value does nothing.
    if (value == QLatin1String("rename")) {
        startRename();
    } else if (value == QLatin1String("collapse")) {
        toggleCollapsed();
    } else if (value == QLatin1String("delete")) {
        // The section is looked up afresh by id, so the confirmation gets its present state. If it
        // has already gone from the project, nothing is started.
        for (const models::Section &section : m_container.read(organize::projectSectionsOrEmptyProvider(m_projectId)))
            if (section.id == m_data.section->id) {
                // The lambda captures nothing and takes its values as parameters. Parameters are
                // kept with the coroutine, whereas captures would live in a temporary that is gone
                // after this statement.
                toolkit::async::runDetached(
                    [](BoardColumn *self, toolkit::state::Container *container,
                       models::Section section) -> QCoro::Task<> {
                        QCoro::Task<bool> deleting = confirmDeleteSection(self, *container, section);
                        (void)co_await std::move(deleting);
                    }(this, &m_container, section),
                    QStringLiteral("[Projects] Delete section"));
                return;
            }
    }
}

void BoardColumn::showMenu()
{
    if (!m_menu)
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    QList<overlay::PopupMenuItem> items;
    overlay::PopupMenuItem rename{QStringLiteral("rename"), QStringLiteral("Rename")};
    // The glyph codes lie below 0x10000, so each fits in a single UTF-16 unit and the cast loses
    // nothing.
    rename.icon = QChar(ushort(kColumnRenameGlyph));
    items.append(rename);
    overlay::PopupMenuItem fold{QStringLiteral("collapse"), QStringLiteral("Collapse")};
    fold.icon = QChar(ushort(kColumnCollapseGlyph));
    items.append(fold);
    overlay::PopupMenuItem remove{QStringLiteral("delete"), QStringLiteral("Delete")};
    remove.icon = QChar(ushort(kColumnDeleteGlyph));
    remove.color = colors.accent;
    items.append(remove);
    // 32 px below the button.
    const overlay::MenuPosition anchor = overlay::anchorRectOf(this, m_menu->mapToGlobal(QPointF(0, kMenuOffset)));
    // Captures nothing for the same reason as in choose: the coroutine waits for the menu long
    // after showMenu has returned.
    auto run = [](BoardColumn *self, toolkit::async::Lifetime::Guard guard, QList<overlay::PopupMenuItem> items,
                  overlay::MenuPosition at) -> QCoro::Task<> {
        QCoro::Task<std::optional<QVariant>> showing = overlay::showAppPopupMenu(self, items, at);
        const std::optional<QVariant> chosen = co_await std::move(showing);
        // The column may be destroyed while the menu is open, so the guard is tested before the
        // column is touched. A menu closed without a choice gives no value.
        if (chosen && guard)
            self->choose(chosen->toString());
    };
    toolkit::async::runDetached(run(this, m_lifetime.guard(), items, anchor), QStringLiteral("[Projects] Column menu"));
}

// ---- drops ------------------------------------------------------------------------------------

qsizetype BoardColumn::sectionSlot() const
{
    // "No Section" stands before every section; a section's column takes a section before it.
    return m_data.section ? m_data.index : 0;
}

std::optional<dragdrop::Change> BoardColumn::resolveDrop(const dragdrop::Payload &payload)
{
    const organize::DragPayload *drag = boardPayloadOf(payload);
    if (!drag)
        return std::nullopt;
    // Sections are tried first and end here whatever the result, so a dragged section is never
    // treated as a task.
    if (drag->as<organize::DragPayload::SectionItem>())
        return resolveSectionDrop(m_container, m_projectId, payload, sectionSlot());
    if (!drag->task())
        return std::nullopt;
    // Unlike a gap, this site names only the section and leaves the index, list key and ids empty:
    // the task moves into the section without a chosen place.
    const organize::TargetSite site{models::DropTarget::Section{m_projectId, sectionId()}, std::nullopt,
                                    std::nullopt, std::nullopt};
    return dragdrop::toChange(organize::DropCoordinator::resolveTaskDrop(*drag, site));
}

void BoardColumn::applyDrop(const dragdrop::Payload &payload, const dragdrop::Change &change)
{
    // Both hover marks are cleared before anything else, so none stays behind whatever the change
    // turns out to hold.
    setHighlight(false);
    setSectionHover(false);
    // The change's own type decides, not the payload's, since it records what was resolved while
    // hovering.
    if (std::any_cast<SectionOrderChange>(&change)) {
        applySectionDrop(m_container, m_projectId, change);
        return;
    }
    const organize::DragPayload *drag = boardPayloadOf(payload);
    const auto *action = std::any_cast<organize::DropAction>(&change);
    // Needs both a task in the payload and a task action in the change; otherwise the drop has no
    // effect.
    if (drag && drag->task() && action)
        organize::applyProjectTaskDrop(this, m_container, *action, *drag->task(), m_viewKey, m_data.openTasks);
}

std::optional<dragdrop::DropHit> BoardColumn::resolveAt(const dragdrop::Payload &payload, QPoint)
{
    // The point is not used: the whole column is a single target, so every spot on it gives the
    // same answer.
    std::optional<dragdrop::Change> change = resolveDrop(payload);
    if (!change)
        return std::nullopt;
    return dragdrop::DropHit{-1, std::move(*change)};
}

void BoardColumn::hoverChanged(const std::optional<dragdrop::DropHit> &hit)
{
    // A section shows the edge bar and a task the tint. Both setters run each time, so turning one
    // on turns the other off, and no hit clears both.
    const bool section = hit && std::any_cast<SectionOrderChange>(&hit->change);
    setSectionHover(section);
    setHighlight(hit && !section);
}

void BoardColumn::dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit)
{
    applyDrop(payload, hit.change);
}

// ---- section drag, header, strip --------------------------------------------------------------

void BoardColumn::startSectionDrag(QPoint globalPos)
{
    // "No Section" has a fixed place and cannot be dragged, and a drag does not start while the
    // name is being edited.
    if (!m_data.section || m_rename)
        return;
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(this);
    if (!layer)
        return;
    dragdrop::DragPicture picture;
    // On a folded column the header is hidden, so the strip itself becomes the picture.
    QWidget *source = isCollapsed() ? static_cast<QWidget *>(this) : m_header;
    // Taken before the fade is switched on below, so that the picture of a strip is not faded too.
    picture.pixmap = source->grab();
    // Measured within the grabbed widget, so the picture stays under the pointer at the point
    // where it was gripped.
    picture.hotSpot = source->mapFromGlobal(globalPos);
    m_draggingSection = true;
    m_leftBehind->setOpacity(0.4);
    m_leftBehind->setEnabled(true);
    // The layer may call this after the column has been destroyed, so the guard is tested before
    // any member is used.
    layer->setMissedHandler([this, guard = m_lifetime.guard()](QPoint) {
        if (guard) {
            m_draggingSection = false;
            m_leftBehind->setEnabled(false);
        }
    });
    // Wrapped in the same type that boardPayloadOf unwraps; a bare section would not be recognised
    // by the columns.
    layer->begin(m_container, dragdrop::Payload(organize::DragPayload::ofSection(*m_data.section)), globalPos, picture);
}

void BoardColumn::mousePressEvent(QMouseEvent *event)
{
    // The column's own space takes its presses (the board's background pans).
    if (event->button() == Qt::LeftButton && isCollapsed()) {
        // A press on the strip is only noted. Moving far enough turns it into a section drag, and
        // a release before that unfolds the column.
        m_headerPressed = true;
        m_pressPos = event->globalPosition().toPoint();
    }
    event->accept();
}

void BoardColumn::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is the sum of both axes: a press at (100, 100) moved to (106, 105) counts 11,
    // enough where the platform's drag distance is 10.
    if (m_headerPressed && isCollapsed()
        && (event->globalPosition().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag starts, so that the release ending it does not also unfold the
        // column.
        m_headerPressed = false;
        startSectionDrag(event->globalPosition().toPoint());
    }
    event->accept();
}

void BoardColumn::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is still set only if no drag began, which makes this a click.
    if (m_headerPressed && isCollapsed() && event->button() == Qt::LeftButton)
        toggleCollapsed();
    m_headerPressed = false;
    event->accept();
}

bool BoardColumn::eventFilter(QObject *watched, QEvent *event)
{
    // Once a rename has ended this pointer is null, and events from the old field no longer match.
    if (watched == m_rename) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitRename();
                return true;
            }
            if (key == Qt::Key_Escape) {
                cancelRename();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The commit waits until the focus change is over, as it hides the very field that is
            // losing focus. If Enter or Escape ended the rename meanwhile, commitRename finds no
            // field and returns.
            QTimer::singleShot(0, this, [this] { commitRename(); });
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_title) {
        // The hint shows after 600 ms resting on the name, and goes when the pointer leaves.
        if (event->type() == QEvent::ToolTip)
            return true;
        if (event->type() == QEvent::Enter) {
            m_tooltipWait->start();
        } else if (event->type() == QEvent::Leave) {
            m_tooltipWait->stop();
            QToolTip::hideText();
        }
    }
    // Consumed here, so the double-click does not go on to the header. Only a section's name has
    // this filter installed.
    if (watched == m_title && event->type() == QEvent::MouseButtonDblClick) {
        startRename();
        return true;
    }
    if (watched == m_header) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::Enter:
            m_headerHovered = true;
            updateMenuButton();
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            m_headerHovered = false;
            updateMenuButton();
            break;
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Consuming the press keeps it from the column's own handler. For "No Section", or
            // during a rename, it passes on and is merely accepted there.
            if (mouse->button() == Qt::LeftButton && m_data.section && !m_rename) {
                m_headerPressed = true;
                m_pressPos = mouse->globalPosition().toPoint();
                return true;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_headerPressed && (mouse->globalPosition().toPoint() - m_pressPos).manhattanLength()
                                       >= QApplication::startDragDistance()) {
                // Cleared first, so further moves of the same press cannot start a second drag.
                m_headerPressed = false;
                startSectionDrag(mouse->globalPosition().toPoint());
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // Unlike on the strip, a plain click on an open header does nothing; folding is left
            // to the button and the menu.
            m_headerPressed = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BoardColumn::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The inset of half a pixel puts a 1 px line exactly on the outermost pixels, from 0 to 1,
    // instead of cutting half of it off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = colors.backgroundSunken;
    QPen edge(colors.border, 1);
    if (m_highlight) {
        fill = colors.accentTint;
        edge = QPen(colors.accent, 1.5);
    }
    p.setBrush(fill);
    p.setPen(edge);
    p.drawRoundedRect(box, 10, 10);
    if (isCollapsed()) {
        // The expand glyph, the count, then the name turned a quarter clockwise.
        p.drawPixmap(QPointF((width() - 18) / 2.0, 10),
                     icons::pixmap(kColumnExpandGlyph, 18, colors.textMuted, devicePixelRatioF()));
        p.setFont(kColumnCountStyle.font());
        p.setPen(colors.textSubtle);
        p.drawText(QRectF(0, 34, width(), 20), Qt::AlignCenter, countText());
        p.save();
        // After the quarter turn the x axis runs down and the y axis to the left. On the 44 px
        // strip the origin is at x = 13, and the 18 px high text box below covers 13 to 31,
        // centred on 22.
        p.translate(width() / 2.0 - 9, 62);
        p.rotate(90);
        p.setFont(kColumnTitleStyle.font());
        p.setPen(colors.text);
        // The name starts at 62 and leaves 8 px free at the bottom: a strip 400 px high has room
        // for 330, ending at 392. Longer names are elided.
        const qreal room = height() - 70;
        const QString title = p.fontMetrics().elidedText(m_data.title, Qt::ElideRight, int(room));
        p.drawText(QRectF(0, -18, room, 18), Qt::AlignLeft | Qt::AlignVCenter, title);
        p.restore();
    }
    if (m_sectionHover) {
        // The drop indicator: the left edge for a section's column, the right one for "No Section".
        p.setPen(Qt::NoPen);
        p.setBrush(colors.accent);
        // The bar is 3 px wide and lies within the 6 px margin set in buildExpanded, so the header
        // and cards do not cover it.
        const qreal x = m_data.section ? 0 : width() - 3;
        p.drawRoundedRect(QRectF(x, 0, 3, height()), 1.5, 1.5);
    }
}

// ---- the add-section column -------------------------------------------------------------------

AddSectionColumn::AddSectionColumn(toolkit::state::Container &container, QString projectId, QWidget *content,
                                   QWidget *parent)
    : QWidget(parent), DropReceiver(this), m_container(container), m_projectId(std::move(projectId))
{
    setObjectName(QStringLiteral("boardAddSectionColumn"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the given widget a child of this column, which then owns it. The stretch
    // after it keeps the space below free as a drop area.
    layout->addWidget(content, 0, Qt::AlignTop);
    layout->addStretch(1);
}

std::optional<dragdrop::DropHit> AddSectionColumn::resolveAt(const dragdrop::Payload &payload, QPoint)
{
    // The number of sections is the slot after the last one: with three sections it is 3. It is
    // read at each call, so sections added or removed meanwhile are counted.
    const qsizetype slot = m_container.read(organize::projectSectionsOrEmptyProvider(m_projectId)).size();
    std::optional<dragdrop::Change> change = resolveSectionDrop(m_container, m_projectId, payload, slot);
    if (!change)
        return std::nullopt;
    return dragdrop::DropHit{-1, std::move(*change)};
}

void AddSectionColumn::hoverChanged(const std::optional<dragdrop::DropHit> &hit)
{
    // Any hit means a section, because resolveSectionDrop gives none for tasks, so no check of the
    // type is needed.
    m_sectionHover = hit.has_value();
    update();
}

void AddSectionColumn::dropped(const dragdrop::Payload &, const dragdrop::DropHit &hit)
{
    m_sectionHover = false;
    update();
    // The hit already carries the complete order worked out when it was resolved, so the payload
    // is not needed again.
    applySectionDrop(m_container, m_projectId, hit.change);
}

void AddSectionColumn::paintEvent(QPaintEvent *)
{
    // Without a dragged section over it the column paints nothing of its own, and the board's
    // background shows through.
    if (!m_sectionHover)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::appColorsOf(this).accent);
    p.drawRoundedRect(QRectF(0, 0, 3, height()), 1.5, 1.5);
}

} // namespace projects
