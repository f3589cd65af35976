// Acting on tasks: the selection bar over a sample list (its actions log what they were given),
// the row's location chips and the detail's tiles on sample places, and buttons that open the
// task menu, the subtask prompt and the bulk-delete confirmation.

#include "tools/gallery/pages/pages.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/features/task_actions/ui/selection_action_bar.h"
#include "app/features/task_actions/ui/task_bulk_actions.h"
#include "app/features/task_actions/ui/task_context_menu.h"
#include "app/features/task_actions/ui/task_location_chip.h"
#include "app/features/task_actions/ui/task_row_actions.h"
#include "app/features/tasks/state/list_selection.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace gallery {
namespace {

// Shows the task action widgets on made-up data and sends their outcomes to the page's log. The
// bar and the selection are linked through the shared container, under one list key, rather than
// by direct calls. Chips and tiles are handed their projects and areas by hand. The buttons start
// coroutines that run detached from the click, and the prompt and the confirmation log the answer
// once it arrives.
const QString kList = QStringLiteral("gallery");
const QStringList kIds{"a", "b", "c", "d"};

// The id is built from the title: its hash modulo 10000, padded to four digits, completes the last
// group of a UUID. A remainder of 42 gives 0042. Equal titles therefore share an id, as the tiles
// below do, and different titles can in principle collide.
models::Task sample(const char *title, bool repeating = false)
{
    models::Task t;
    t.id = QStringLiteral("0b7e0c52-5b1e-4c1a-9d1e-00000000%1").arg(qHash(QString::fromUtf8(title)) % 10000, 4, 10,
                                                                        QLatin1Char('0'));
    t.title = QString::fromUtf8(title);
    t.isRecurring = repeating;
    return t;
}

QList<models::Project> sampleProjects()
{
    models::Project site;
    site.id = QStringLiteral("p1");
    site.name = QStringLiteral("Website relaunch");
    site.color = QStringLiteral("#E2725B");
    models::Project old;
    old.id = QStringLiteral("p2");
    old.name = QStringLiteral("Old blog");
    old.color = QStringLiteral("#5E81AC");
    // The archive date is what sets this project apart from the other one; the third tile refers
    // to it.
    old.archivedAt = toolkit::time::Timestamp::utc(2025, 6, 1);
    return {site, old};
}

QList<models::AreaWithProjects> sampleAreas()
{
    models::AreaWithProjects work;
    work.id = QStringLiteral("a1");
    work.name = QStringLiteral("Work");
    work.color = QStringLiteral("#3E7CB1");
    return {work};
}

// The button is also the connection's context, so the handler goes away together with the button.
QPushButton *opener(const QString &label, std::function<void()> open)
{
    auto *button = new QPushButton(label);
    QObject::connect(button, &QPushButton::clicked, button, std::move(open));
    return button;
}

// Builds the sections from top to bottom. Work that runs later captures copies of the log function
// and a pointer to the container, so the container must outlive the page.
QWidget *buildPage(PageContext &context)
{
    toolkit::state::Container &container = context.container;
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Starts from the application's own list of actions, so the bar shows the real set, and then
    // replaces each handler. The handlers have to be swapped before the list goes to the bar, or a
    // click would run the real action.
    QList<task_actions::BulkAction> actions = task_actions::taskBulkActions(kList, page, container);
    for (task_actions::BulkAction &action : actions) {
        const QString label = action.label;
        const auto log = context.log;
        // This coroutine reads its captures but awaits nothing, so it finishes within the call. If
        // a co_await were added before the log line, the handler object would have to stay alive
        // until the coroutine resumed.
        action.handler = [label, log](QRectF, QStringList ids) -> QCoro::Task<> {
            log(label + QStringLiteral(": ") + ids.join(QStringLiteral(", ")));
            co_return;
        };
    }
    auto *bar = new task_actions::SelectionActionBar(container, kList, actions);
    bar->setAllIds(kIds);
    auto &selection = container.notifier(tasks::listSelectionProvider);
    // Begins with "a" and adds "c", so the bar opens with two of the four ids selected. The key
    // must be the one the bar was given.
    selection.startSelection(kList, QStringLiteral("task"), QStringLiteral("a"));
    selection.toggleSelected(kList, QStringLiteral("c"));
    column->addWidget(section(QStringLiteral("Selection bar"), bar));

    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    // Pairs of project and area: a known project, a known area, neither, and a project id that is
    // not in the samples.
    const QList<std::pair<std::optional<QString>, std::optional<QString>>> places{
        {QStringLiteral("p1"), {}}, {{}, QStringLiteral("a1")}, {{}, {}}, {QStringLiteral("gone"), {}}};
    for (const auto &[project, area] : places) {
        auto *chip = new task_actions::TaskLocationChip(container, project, area, nullptr, false);
        chip->showPlaces(sampleProjects(), sampleAreas());
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    column->addWidget(section(QStringLiteral("Location chips"), chips));

    auto *tiles = new QWidget;
    auto *tileColumn = new QVBoxLayout(tiles);
    tileColumn->setContentsMargins(0, 0, 0, 0);
    // Here the cases are no place, an area, the archived project, and an unknown project together
    // with a known area.
    const QList<std::pair<std::optional<QString>, std::optional<QString>>> detail{
        {{}, {}}, {{}, QStringLiteral("a1")}, {QStringLiteral("p2"), {}}, {QStringLiteral("gone"), QStringLiteral("a1")}};
    for (const auto &[project, area] : detail) {
        models::Task task = sample("Tile");
        task.projectId = project;
        task.areaId = area;
        const auto log = context.log;
        // The muted colour is read once, while the page is being built, and passed as a fixed
        // value.
        auto *tile = new task_actions::TaskLocationTile(container, task, theme::appColorsOf(page).textMuted,
                                                        [log] { log(QStringLiteral("location tapped")); },
                                                        nullptr, false);
        tile->showPlaces(sampleProjects(), sampleAreas());
        tileColumn->addWidget(tile);
    }
    column->addWidget(section(QStringLiteral("Location tiles"), tiles));

    // Capturing the reference by value would try to copy the container itself; a pointer copies
    // just its address.
    toolkit::state::Container *held = &container;
    auto *menuButton = opener(QStringLiteral("Task menu"), [page, held] {
        task_actions::TaskRowHandle row;
        row.task = sample("Book the train to Lyon", true);
        row.context = page;
        // There is no row to rename on this page, so the callback does nothing.
        row.startRename = [] {};
        toolkit::async::runDetached(task_actions::taskContextAction(QRect(40, 40, 0, 0), row, *held),
                                    QStringLiteral("[gallery] task menu"));
    });
    auto *promptButton = opener(QStringLiteral("Subtask prompt"), [page, log = context.log] {
        // The widget and the log function are passed as parameters, not captured. Parameters are
        // copied into the coroutine's frame, while the lambda object is a temporary that is gone
        // when this statement ends, long before the prompt is answered.
        toolkit::async::runDetached(
            [](QWidget *w, std::function<void(const QString &)> say) -> QCoro::Task<> {
                const auto choice = co_await task_actions::completeWithSubtasksPrompt(w, 2);
                // An answer is logged as the number of its enumerator, and an empty result as
                // "dismissed".
                say(choice ? QStringLiteral("choice %1").arg(int(*choice)) : QStringLiteral("dismissed"));
            }(page, log),
            QStringLiteral("[gallery] prompt"));
    });
    auto *confirmButton = opener(QStringLiteral("Bulk delete confirmation"), [page, held, log = context.log] {
        toolkit::async::runDetached(
            [](QWidget *w, toolkit::state::Container *c, std::function<void(const QString &)> say) -> QCoro::Task<> {
                // One repeating and one ordinary task, so the confirmation is asked about a mixed
                // selection. As above, everything needed after the wait is a parameter.
                const bool yes = co_await task_actions::confirmBulkTaskDelete(
                    w, *c, {sample("Water the plants", true), sample("Pay rent")});
                say(yes ? QStringLiteral("delete") : QStringLiteral("keep"));
            }(page, held, log),
            QStringLiteral("[gallery] confirm"));
    });
    column->addWidget(section(QStringLiteral("Menus and dialogs"), row({menuButton, promptButton, confirmButton})));
    column->addStretch(1);
    return page;
}

} // namespace

Page taskActionsPage()
{
    return {QStringLiteral("taskactions"), QStringLiteral("Task actions"), buildPage};
}

} // namespace gallery
