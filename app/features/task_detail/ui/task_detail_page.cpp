/*
 * Lays out a task as a full page: a bar, a main column for the task's content and a column of
 * property tiles. The page is the frame of a TaskDetailBody, which decides what shows and calls
 * back here: taskView() builds the layout once, fill() then renews the tiles and their actions
 * with each record, and the narrower fill methods also run alone when their unit changes. Tiles
 * and text lines are found again by the strings taskView() stored them under. The page's width
 * sets the columns side by side or stacked, and the first task shown starts a short entrance of
 * the two columns. The route at the end creates the page from the id in the path.
 */
#include "app/features/task_detail/ui/task_detail_page.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/lifecycle/ui/page_scroll_stack.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/structure/ui/back_button.h"
#include "app/components/task_elements/ui/task_description_box.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/mention_text.h"
#include "app/core/services/timezone_service.h"
#include "app/features/attachments/attachments_module.h"
#include "app/features/editor/editor_module.h"
#include "app/features/favorites/favorites_module.h"
#include "app/features/goals/goals_module.h"
#include "app/features/graph/graph_module.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/features/tags/tags_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_detail/state/detail_texts.h"
#include "app/features/task_detail/ui/detail_panel_task.h"
#include "app/features/task_detail/ui/detail_parts.h"
#include "app/features/task_detail/ui/subtask_views.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/log/log.h"
#include "toolkit/router/route_registry.h"
#include "toolkit/router/router.h"
#include "toolkit/time/clock.h"

#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace task_detail {

using toolkit::state::AsyncValue;
using toolkit::state::Container;

namespace {

constexpr int kMaxBodyWidth = 900;
constexpr int kPropertyColumnWidth = 220;
// The length of the whole entrance, which the sections share. Each section takes 0.6 of it, 168
// ms, and the second starts 0.18 in, after about 50 ms.
constexpr std::chrono::milliseconds kEntrance{280};


// One section's part of the page's entrance: from 0.18 × step to 0.18 × step + 0.6 of it.
double stepProgress(double t, int step)
{
    // Step 1 runs from 0.18 to 0.78, so at t = 0.48 it is halfway: (0.48 - 0.18) / 0.6 = 0.5.
    // Outside its part the clamp holds it at 0 or 1.
    const double start = std::clamp(0.18 * step, 0.0, 1.0);
    // From step 3 on the end is cut to 1 and the section's part gets shorter. The step must stay
    // at 5 or below: at 6 start and end would both be 1 and the division below would be by zero.
    const double end = std::clamp(0.18 * step + 0.6, 0.0, 1.0);
    const double local = std::clamp((t - start) / (end - start), 0.0, 1.0);
    // The curve eases out, so a section covers most of its way early and settles slowly.
    return theme::cubicCurve(0.215, 0.61, 0.355, 1.0).valueForProgress(local);
}

} // namespace

TaskDetailPage::TaskDetailPage(Container &container, QString taskId, QWidget *parent)
    : QWidget(parent), m_container(container), m_entrance(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("taskDetailPage"));
    setAutoFillBackground(true);
    // Left empty here: the body puts the current view into it and takes the previous one out.
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_entrance->setDuration(int(kEntrance.count()));
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    // Each tick stores the raw progress. The sections derive their own share from it, so one
    // animation drives both.
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_entranceValue = v.toDouble();
        applyEntrance();
    });
    TaskDetailBody::Looks looks;
    looks.titleStyle = theme::TextStyle{24, 500, 0, 1.33, {}};
    looks.titleTriggers = mention_text::TriggerSwitches{true, true, false, false};
    // Lines the description up with the title, which starts after the checkbox (28 wide) and a gap
    // of 16 in taskView(): 28 + 16 = 44.
    looks.descriptionIndent = 44;
    looks.parentMargins = QMargins(60, 8, 8, 8);
    looks.parentTextSize = 13;
    m_body = std::make_unique<TaskDetailBody>(container, std::move(taskId), DetailForm::page, looks, *this, *stack,
                                              static_cast<TaskDetailFrame &>(*this));
    // Comes last because the first decision can call straight back into taskView(), barWith() and
    // taskShown(), which need m_body, the stack and the entrance in place. For the same reason the
    // body's constructor does not start by itself.
    m_body->start();
}

TaskDetailPage::~TaskDetailPage()
{
    // The body goes while the page is still whole: its watches call the frame's fill methods,
    // which use the page's tiles and lines.
    m_body.reset();
    m_entrance->stop();
}

PropertyTile *TaskDetailPage::tile(const QString &label) const
{
    // Gives null for an unknown label and before taskView() has run, without adding an entry as
    // the [] look-ups in fill() would.
    return m_tiles.value(label, nullptr);
}

theme::TextLabel *TaskDetailPage::line(const QString &name) const
{
    return m_lines.value(name, nullptr);
}

std::pair<double, double> TaskDetailPage::entranceStep(int step) const
{
    // Gives the opacity and the downward shift in pixels. At p = 0.25 a section is a quarter
    // opaque and still 6 px low, (1 - 0.25) × 8; at p = 1 it is opaque and in place.
    const double p = stepProgress(m_entranceValue, step);
    return {p, (1 - p) * 8};
}

void TaskDetailPage::leave()
{
    toolkit::router::popOrGo(this, QStringLiteral("/tasks/today"));
}

QWidget *TaskDetailPage::barWith(bool full)
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("taskPageBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(4);
    // The callback holds a guarded pointer, so a click that comes when the page is gone does
    // nothing.
    const QPointer<TaskDetailPage> self(this);
    row->addWidget(new structure::BackButton({[self] {
                                                  if (self)
                                                      self->leave();
                                              },
                                              std::nullopt}));
    row->addStretch(1);
    // The gone and failed views stop here, with the back button alone. Only the task view's bar
    // goes on to set m_more, the button that menu popovers anchor to.
    if (!full)
        return bar;
    auto *favorite = new favorites::FavoriteToggleButton(m_container, m_body->taskId(), models::FavoriteType::task);
    favorite->setObjectName(QStringLiteral("pageFavorite"));
    row->addWidget(favorite);
    m_more = detailIconButton(glyph::more, QStringLiteral("More options"), 20);
    m_more->setObjectName(QStringLiteral("pageMoreOptions"));
    m_more->setOnTap([this] { openMoreMenu(); });
    row->addWidget(m_more);
    return bar;
}

QWidget *TaskDetailPage::goneView()
{
    auto *gone = new QWidget;
    gone->setObjectName(QStringLiteral("taskPageGoneNotice"));
    auto *column = new QVBoxLayout(gone);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(barWith(false));
    logo::EmptyStateOptions options;
    options.icon = glyph::gone;
    options.iconSize = 64;
    options.title = QStringLiteral("This task is gone");
    options.subtitle = QStringLiteral("It may have been deleted on another device.");
    auto *back = new QPushButton(QStringLiteral("Go back"));
    back->setObjectName(QStringLiteral("goneGoBack"));
    theme::setButtonVariant(back, theme::ButtonVariant::outlined);
    const QPointer<TaskDetailPage> self(this);
    // The button itself is the context, so the connection ends with it when the body replaces this
    // view.
    connect(back, &QPushButton::clicked, back, [self] {
        if (self)
            self->leave();
    });
    options.action = back;
    column->addWidget(new logo::EmptyStateView(options), 1);
    return gone;
}

QWidget *TaskDetailPage::failedView(std::exception_ptr error, std::function<void()> retry)
{
    auto *failed = new QWidget;
    auto *column = new QVBoxLayout(failed);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(barWith(false));
    auto *view = new feedback::ErrorView(std::move(error), std::move(retry));
    view->setObjectName(QStringLiteral("detailLoadFailed"));
    column->addWidget(view, 1);
    return failed;
}

QWidget *TaskDetailPage::loadingView()
{
    return loading::skeletonLinesView(QStringLiteral("this task"), {0.6, 0.9, 0.5}, QMarginsF(24, 24, 24, 24));
}

void TaskDetailPage::taskShown()
{
    // The first task starts the entrance; later records leave it.
    if (!m_entranceStarted) {
        // Set before playing and never cleared, so the entrance runs once per page, also when the
        // task view was hidden for a while and shows again.
        m_entranceStarted = true;
        ++m_entranceStarts;
        lifecycle::playOrSettle(*m_entrance);
    }
    // Puts the columns at the current progress without waiting for a tick. On the first call this
    // keeps them from being painted in full before they fade in.
    applyEntrance();
}

QWidget *TaskDetailPage::taskView()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("taskPageFrame"));
    auto *outer = new QVBoxLayout(m_page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(barWith(true));
    m_scroll = new QScrollArea(m_page);
    m_scroll->setObjectName(QStringLiteral("taskPageBody"));
    // The content follows the width of the viewport. With the horizontal bar off, whatever does
    // not fit the width could not be reached, which is why narrow pages stack the columns.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    new lifecycle::PageScrollRegistration(m_container, m_scroll); // the shell's page keys scroll it
    outer->addWidget(m_scroll, 1);

    auto *holder = new QWidget(m_scroll);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 8, 0, 24);
    m_content = new QWidget(holder);
    m_content->setObjectName(QStringLiteral("taskPageContent"));
    m_content->setMaximumWidth(kMaxBodyWidth);
    centre->addStretch(0);
    centre->addWidget(m_content, 1);
    centre->addStretch(0);
    // A plain QBoxLayout, since placeColumns() has to turn its direction.
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, m_content);
    m_columns->setSpacing(0);

    // The main column.
    m_main = new QWidget(m_content);
    m_main->setObjectName(QStringLiteral("taskPageMainColumn"));
    m_mainLayout = new QVBoxLayout(m_main);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    DetailCheckbox *checkbox = m_body->makeCheckbox();
    checkbox->setFixedSize(28, 32);
    titleRow->addWidget(checkbox, 0, Qt::AlignTop);
    titleRow->addSpacing(16);
    titleRow->addWidget(m_body->makeTitleField(), 1, Qt::AlignTop);
    m_mainLayout->addLayout(titleRow);
    m_mainLayout->addSpacing(12);
    m_mainLayout->addWidget(m_body->makeDescriptionSlot());
    m_mainLayout->addWidget(m_body->makeSaveStatus(), 0, Qt::AlignRight);
    // The body stores the record before it asks for this view, so the task is known here. Whether
    // there is a subtask section is settled once: a subtask or a recurring task gets none, and
    // fill() skips the null pointer.
    const std::optional<Task> &task = m_body->task();
    if (task && !task->parentId && !task->isRecurring) {
        m_subtasks = new SubtaskSection(m_container, *task, m_main);
        m_mainLayout->addWidget(m_subtasks);
    }
    m_mainLayout->addWidget(m_body->makeParentRow());
    // An empty place in the column, because fill() creates the attachments section and replaces it
    // when its editability changes.
    m_attachmentsSlot = new QVBoxLayout;
    m_attachmentsSlot->setContentsMargins(6, 16, 0, 0); // in line with the subtasks above
    m_mainLayout->addLayout(m_attachmentsSlot);
    // Takes up the spare height, so on a short task the connections card sits at the bottom of the
    // column.
    m_mainLayout->addStretch(1);
    m_mainLayout->addSpacing(16);
    m_mainLayout->addWidget(graph::makeConnectionsCard(m_container, QStringLiteral("task"), m_body->taskId()));

    // The property column.
    m_properties = new QWidget(m_content);
    m_properties->setObjectName(QStringLiteral("taskPropertyColumn"));
    auto *props = new QVBoxLayout(m_properties);
    props->setContentsMargins(0, 8, 0, 0);
    props->setSpacing(0);
    // The label is the tile's text, part of its object name and its key in m_tiles. fill() looks
    // tiles up by the same literal and uses the result unchecked, so a label has to change in both
    // places.
    const auto addTile = [this, props](const QString &label, char32_t glyph, const QString &placeholder) {
        auto *t = new PropertyTile(glyph, label, placeholder, m_properties);
        t->setObjectName(QStringLiteral("propertyTile_") + label);
        m_tiles.insert(label, t);
        props->addWidget(t);
        return t;
    };
    addTile(QStringLiteral("Location"), glyph::location, QStringLiteral("Inbox"));
    addTile(QStringLiteral("Schedule"), glyph::schedule, QStringLiteral("Set a date"));
    addTile(QStringLiteral("Deadline"), glyph::deadline, QStringLiteral("Add a deadline"));
    auto *warning = new theme::TextLabel(QStringLiteral("Due date is after deadline"),
                                         theme::TextStyle{10, 500, 0, 1.3, colors.amber});
    warning->setObjectName(QStringLiteral("dueAfterDeadline"));
    warning->setContentsMargins(40, 0, 0, 4);
    // Lines are stored by name as well, and fill() dereferences them without a test: each name it
    // uses must be inserted in this method.
    m_lines.insert(QStringLiteral("warning"), warning);
    props->addWidget(warning);
    addTile(QStringLiteral("Priority"), glyph::priority, QStringLiteral("Set priority"));
    addTile(QStringLiteral("Tags"), glyph::tags, QStringLiteral("Add tags"))->setMaxLines(4);
    addTile(QStringLiteral("Goal"), glyph::goal, QStringLiteral("Link a goal"));

    // Built for every task and shown by fill() only for a recurring one, so a task that starts or
    // stops recurring needs no new layout.
    m_recurrence = new QWidget;
    m_recurrence->setObjectName(QStringLiteral("taskRecurrenceBox"));
    auto *box = new QVBoxLayout(m_recurrence);
    box->setContentsMargins(8, 16, 8, 0);
    box->setSpacing(0);
    auto *ruleRow = new QHBoxLayout;
    ruleRow->setSpacing(6);
    ruleRow->addWidget(new feedback::GlyphView(glyph::repeat, 14, [](const QWidget *w) { return theme::appColorsOf(w).text; }),
                       0, Qt::AlignTop);
    auto *rule = new theme::TextLabel(QString(), theme::TextStyle{12, 400, 0, 1.4, colors.text});
    rule->setWordWrap(true);
    m_lines.insert(QStringLiteral("rule"), rule);
    ruleRow->addWidget(rule, 1);
    box->addLayout(ruleRow);
    // The number is the gap above the line. The three names come back in fill(), which hides the
    // lines that have no text.
    for (const auto &[name, gap] : {std::pair{"next", 4}, std::pair{"end", 2}, std::pair{"counts", 2}}) {
        auto *l = new theme::TextLabel(QString(), theme::TextStyle{12, 400, 0, 1.4, colors.textMuted});
        l->setContentsMargins(20, gap, 0, 0);
        l->setWordWrap(true);
        m_lines.insert(QString::fromLatin1(name), l);
        box->addWidget(l);
    }
    props->addWidget(m_recurrence);

    props->addSpacing(24);
    props->addWidget(detailDivider(this));
    props->addSpacing(16);
    for (const char *name : {"created", "completed"}) {
        auto *l = new theme::TextLabel(QString(), theme::TextStyle{12, 400, 0, 1.4, colors.textFaint});
        l->setObjectName(QString::fromLatin1(name) + QStringLiteral("Line"));
        l->setContentsMargins(8, 0, 0, 4);
        m_lines.insert(QString::fromLatin1(name), l);
        props->addWidget(l);
    }
    props->addStretch(1);

    // Separates the columns only while they are stacked; placeColumns() hides it when they stand
    // side by side.
    m_divider = detailDivider(this, 0.06);
    m_columns->addWidget(m_main, 1);
    m_columns->addWidget(m_divider);
    m_columns->addWidget(m_properties);
    m_scroll->setWidget(holder);
    // Needed once by hand: resizeEvent() places the columns only when the compact state changes,
    // and resizes before this point found no columns to place.
    placeColumns();
    return m_page;
}

// The page's own width decides, not the window's: a sidebar beside it takes its share.
bool TaskDetailPage::compactWidth() const
{
    return width() < overlay::kCompactWidth;
}

void TaskDetailPage::placeColumns()
{
    // Resizes also arrive while the loading, failed or gone view shows, before the columns exist.
    if (!m_columns)
        return;
    m_compact = compactWidth();
    // Applied to the content widget and again to its layout, and the two add up: 32 px on each
    // side when compact, 48 px when wide.
    const int side = m_compact ? 16 : 24;
    m_content->setContentsMargins(side, 0, side, 0);
    m_columns->setContentsMargins(side, 0, side, 0);
    if (m_compact) {
        m_columns->setDirection(QBoxLayout::TopToBottom);
        m_columns->setSpacing(8);
        m_divider->show();
        // Undoes the fixed width of the wide form, which sets minimum and maximum alike. Without
        // both lines the stacked column would stay 220 px wide.
        m_properties->setMinimumWidth(0);
        m_properties->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_columns->setDirection(QBoxLayout::LeftToRight);
        m_columns->setSpacing(24);
        m_divider->hide();
        m_properties->setFixedWidth(kPropertyColumnWidth);
    }
}

void TaskDetailPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only crossing the threshold changes the arrangement; within one form the layouts follow the
    // width by themselves.
    if (m_compact != compactWidth())
        placeColumns();
}

void TaskDetailPage::applyEntrance()
{
    // The number is the section's step in the entrance, so the properties follow a little behind
    // the main column.
    const std::pair<QWidget *, int> sections[] = {{m_main, 0}, {m_properties, 1}};
    for (const auto &[section, step] : sections) {
        if (!section)
            continue;
        const auto [opacity, shift] = entranceStep(step);
        if (opacity >= 1.0) {
            // At full opacity the effect is removed, not just set to 1, because a widget with a
            // graphics effect is drawn through an offscreen image. Qt deletes the old effect here.
            section->setGraphicsEffect(nullptr);
        } else {
            // Reuses the effect of the last tick; setting a new one each time would delete and
            // create it for every frame of the animation.
            auto *effect = qobject_cast<QGraphicsOpacityEffect *>(section->graphicsEffect());
            if (!effect) {
                effect = new QGraphicsOpacityEffect(section);
                section->setGraphicsEffect(effect);
            }
            effect->setOpacity(opacity);
        }
        if (auto *layout = section->layout()) {
            QMargins m = layout->contentsMargins();
            // The column's resting top margin, which must match the one set in taskView(). The
            // properties move from 8 + 8 = 16 down to 8, the main column from 8 to 0.
            const int base = section == m_properties ? 8 : 0;
            m.setTop(base + int(std::round(shift)));
            layout->setContentsMargins(m);
        }
    }
}

void TaskDetailPage::fill(const Task &task)
{
    // Completion decides below whether the attachments can be edited and whether the tiles have
    // actions.
    const bool open = !task.completedAt;
    const toolkit::time::LocalDate today = m_container.read(services::todayAnchorProvider);
    const theme::AppColors colors = theme::appColorsOf(this);
    if (m_subtasks)
        m_subtasks->setTask(task);
    // The section takes its editability when it is made, so completing or reopening the task
    // replaces it. Otherwise it is kept from record to record. On the first call the pointer is
    // null and the delete does nothing.
    if (!m_attachments || m_attachmentsEditable != open) {
        delete m_attachments;
        m_attachments = new attachments::AttachmentsSection(m_container, QStringLiteral("task"), task.id, open);
        m_attachmentsEditable = open;
        m_attachmentsSlot->addWidget(m_attachments);
    }

    const DetailScreen s = m_body->screen();
    // The tile actions capture this pointer, the screen and a copy of the task instead of the
    // page. Each fill replaces them, so a tap acts on the record that is on display.
    Container *container = &m_container;
    // A completed task gets empty actions: its properties can be read but not changed from the
    // tiles. Reopening it brings a new record and with it the real actions.
    const auto action = [open](PropertyAction a) { return open ? a : PropertyAction(); };

    fillLocation(task);
    m_tiles[QStringLiteral("Location")]->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(moveTask(s, *container, task, at), "move");
    }));

    PropertyTile *schedule = m_tiles[QStringLiteral("Schedule")];
    const QString summary = taskScheduleSummary(task, today);
    // The due day alone decides: a past deadline has its own tile.
    const std::optional<toolkit::time::LocalDate> due = task_views::taskDueDay(task);
    // Strictly before today: a task due today is not overdue, from tomorrow on it is. A completed
    // task never is.
    const bool overdue = due && !task.completedAt && *due < today;
    // No value rather than an empty text, so that the tile falls back to its "Set a date"
    // placeholder.
    schedule->setValue(summary.isEmpty() ? std::nullopt : std::optional(summary), overdue ? colors.accent : colors.textMuted);
    const QPointer<PropertyTile> scheduleTile = schedule;
    // Anchors at the tile and ignores the rectangle passed in, unlike the other tiles. The tile is
    // held by a guarded pointer because the action is kept beyond this call.
    schedule->setAction(action([s, container, task, scheduleTile](std::optional<QRectF>) {
        runDetailAction(editSchedule(s, *container, task, anchorOf(scheduleTile)), "schedule");
    }));

    const ToneText deadline = deadlineRowValue(task, today, false);
    // A deadline of normal tone is muted like the other quiet values; the remaining tones keep
    // their own colour, for the text and the glyph alike.
    const QColor deadlineColor = deadline.tone == ValueTone::normal ? colors.textMuted : toneColor(this, deadline.tone);
    m_tiles[QStringLiteral("Deadline")]->setValue(task.deadline ? std::optional(deadline.text) : std::nullopt, deadlineColor,
                                                  deadlineColor);
    m_tiles[QStringLiteral("Deadline")]->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(editDeadline(s, *container, task, at), "deadline");
    }));
    m_lines[QStringLiteral("warning")]->setVisible(dueAfterDeadline(task));

    PropertyTile *priority = m_tiles[QStringLiteral("Priority")];
    if (task.priority == models::TaskPriority::none) {
        priority->setValue(std::nullopt);
    } else {
        QString word = models::enumWireText(task.priority);
        // Raises the first letter of the wire word. This needs a word that is not empty for each
        // priority other than none, which was dealt with above.
        word[0] = word[0].toUpper();
        priority->setValue(word, colors.text, colors.priorityColor(task.priority));
    }
    priority->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(pickPriority(s, *container, task, at), "priority");
    }));
    fillTags(task);
    m_tiles[QStringLiteral("Tags")]->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(showTags(s, *container, task, at), "tags");
    }));
    fillGoal(task);
    m_tiles[QStringLiteral("Goal")]->setAction(action([s, container, task](std::optional<QRectF> at) {
        runDetailAction(pickGoal(s, *container, task, at), "goal");
    }));

    m_recurrence->setVisible(task.isRecurring);
    // For other tasks the lines keep their old text, which does no harm as the whole box is
    // hidden.
    if (task.isRecurring) {
        const RecurrenceBoxLines lines = recurrenceBoxLines(task, today);
        m_lines[QStringLiteral("rule")]->setText(task_lists::recurrenceSummary(task));
        for (const auto &[name, text] : {std::pair{"next", lines.next}, std::pair{"end", lines.end},
                                         std::pair{"counts", lines.counts}}) {
            theme::TextLabel *l = m_lines[QString::fromLatin1(name)];
            l->setText(text);
            // An empty line is hidden so that it leaves no gap in the box.
            l->setVisible(!text.isEmpty());
        }
    }
    // Read once, so both lines count from the same moment. The passing of time alone does not
    // renew them; the next fill does.
    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    m_lines[QStringLiteral("created")]->setText(QStringLiteral("Created ") + dates::relativeEditTime(task.createdAt, now));
    m_lines[QStringLiteral("completed")]->setVisible(task.completedAt.has_value());
    if (task.completedAt)
        m_lines[QStringLiteral("completed")]->setText(QStringLiteral("Completed ")
                                                       + dates::relativeEditTime(*task.completedAt, now));
}

void TaskDetailPage::fillLocation(const Task &task)
{
    const AsyncValue<QList<models::Project>> projects = m_container.read(repositories::projectsProvider);
    const AsyncValue<QList<models::AreaWithProjects>> areas = m_container.read(storage::areasWithProjectsProvider);
    // A list that is not loaded yet goes in empty. The body watches both units and calls this
    // method again when they change, so the place corrects itself.
    const task_actions::TaskPlace place = task_actions::detailPlace(
        task, projects.hasValue() ? projects.value() : QList<models::Project>(),
        areas.hasValue() ? areas.value() : QList<models::AreaWithProjects>());
    PropertyTile *t = m_tiles[QStringLiteral("Location")];
    const theme::AppColors colors = theme::appColorsOf(this);
    using task_actions::PlaceKind;
    // There is no default, so a compiler that checks switches over enums can point here when a
    // kind is added.
    switch (place.kind) {
    case PlaceKind::inbox:
        t->setGlyph(glyph::inbox);
        // No value shows the tile's placeholder, which for this tile is "Inbox".
        t->setValue(std::nullopt);
        break;
    case PlaceKind::unknownProject:
        t->setGlyph(glyph::missing);
        t->setValue(place.name, colors.textMuted, colors.textMuted);
        break;
    case PlaceKind::archivedProject:
        t->setGlyph(glyph::archived);
        // A project without a colour of its own falls back to the normal text colour, for the name
        // and the glyph.
        t->setValue(place.name, place.color.value_or(colors.text), place.color.value_or(colors.text));
        break;
    case PlaceKind::area:
    case PlaceKind::project:
        t->setGlyph(glyph::location);
        t->setValue(place.name, place.color.value_or(colors.text), place.color.value_or(colors.text));
        break;
    }
}

void TaskDetailPage::fillTags(const Task &task)
{
    QStringList names;
    for (const models::Tag &tag :
         m_container.read(tags::entityTagsFromCacheProvider(tags::TaggedItem{models::TaggableEntityType::task, task.id})))
        names << tag.name;
    // Tags named home and work read "home, work"; without tags the placeholder "Add tags" shows.
    m_tiles[QStringLiteral("Tags")]->setValue(names.isEmpty() ? std::nullopt : std::optional(names.join(QStringLiteral(", "))));
}

void TaskDetailPage::fillGoal(const Task &task)
{
    PropertyTile *t = m_tiles[QStringLiteral("Goal")];
    if (!task.goalId) {
        t->setValue(std::nullopt);
        return;
    }
    // Here the task has a goal but its title may not be found, because the goals are still loading
    // or the goal is not among them. It must not look like a task without a goal, which shows the
    // placeholder.
    t->setValue(m_body->goalTitle(task).value_or(QStringLiteral("Unknown goal")));
}

void TaskDetailPage::deleteTask()
{
    // Before the first record there is nothing to delete, and the dereference below needs one.
    if (!m_body->task())
        return;
    // The handler goes on across its waits, and the page may be closed meanwhile; the leave
    // callback then does nothing.
    const QPointer<TaskDetailPage> self(this);
    runDetailAction(deleteFromPage(m_body->screen(), m_container, *m_body->task(),
                                   [self] {
                                       if (self)
                                           self->leave();
                                   }),
                    "page delete");
}

void TaskDetailPage::openMoreMenu()
{
    if (!m_body->task())
        return;
    const QPointer<TaskDetailPage> self(this);
    // Passes on the same kind of leave callback as deleteTask(), since a choice in the menu may
    // have to close the page too.
    runDetailAction(showMoreMenu(m_body->screen(), m_container, *m_body->task(), anchorOf(m_more),
                                 [self] {
                                     if (self)
                                         self->leave();
                                 }),
                    "page menu");
}

void registerTaskDetailRoute()
{
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/tasks/:id")), toolkit::router::PageKind::detail,
        [](const toolkit::router::RouteState &state) -> QWidget * {
            // Looked up when a page is built, not when the route is registered.
            toolkit::state::Container *container = toolkit::router::pageContainer();
            if (!container) {
                appLog(QStringLiteral("[Router] /tasks/:id built without a container"));
                // The builder still returns a widget, an empty one, so the router is not handed
                // null.
                return new QWidget;
            }
            // For "/tasks/abc" the id is "abc". The parent row of a page pushes paths of this
            // form, so a parent opens as a page of its own.
            return new TaskDetailPage(*container, state.param(QStringLiteral("id")));
        }));
}

} // namespace task_detail
