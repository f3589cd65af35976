// The task detail, offscreen at 400 × 900: a task with 20 subtasks and a 2,000-character
// description opened in the side panel, from the units' values to its first painted frame
// (target < 25 ms); and a version of 500,000 characters read for its preview and compared with
// the current description (target < 50 ms).

#include "bench/timings.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/goals/state/goal_units.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/task_detail/state/detail_texts.h"
#include "app/features/tags/state/entity_tags_cache.h"
#include "app/features/task_detail/state/version_history.h"
#include "app/features/task_detail/ui/detail_panel_task.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/tasks/state/task_list_units.h"
#include "toolkit/router/motion.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using models::Task;
using toolkit::json::Json;
using toolkit::time::Timestamp;

// The overrides below are keyed by this id, and the panel, the subtasks' parentId and the version
// preview use it too. They must agree, or the panel would look up units that have no fixture
// value.
const QString kTaskId = QStringLiteral("00000000-0000-4000-8000-000000000001");

Task parentTask()
{
    Task t;
    t.id = kTaskId;
    t.title = QStringLiteral("Plan the move to the new office with the whole team");
    QString description;
    while (description.size() < 2000)
        description += QStringLiteral("Book the van, label every box by room, and keep the cables together.\n");
    description.truncate(2000);
    t.description = description;
    t.priority = models::TaskPriority::high;
    t.dueDate = Timestamp::utc(2026, 1, 20);
    t.createdAt = Timestamp::utc(2026, 1, 2, 9);
    t.updatedAt = t.createdAt;
    return t;
}

// The index is padded to two digits to fill the last group of the id: i = 7 gives an ending of 07
// and the title number 8. That group starts with 1, so no subtask can collide with the parent's
// id.
QList<Task> subtasks()
{
    QList<Task> out;
    for (int i = 0; i < 20; ++i) {
        Task t;
        t.id = QStringLiteral("00000000-0000-4000-8000-1000000000%1").arg(i, 2, 10, QLatin1Char('0'));
        t.title = QStringLiteral("Subtask number %1 of the move").arg(i + 1);
        t.parentId = kTaskId;
        t.sortOrder = i * 1000;
        t.createdAt = Timestamp::utc(2026, 1, 2, 9);
        t.updatedAt = t.createdAt;
        out << t;
    }
    return out;
}

// Must run before the panel is created on the container. The task itself comes from an
// asynchronous build, while the other units get plain values.
void overrideUnits(toolkit::state::Container &c, const Task &task, const QList<Task> &children)
{
    c.overrideBuild(tasks::taskDetailByIdProvider(kTaskId),
                    [task](toolkit::state::Ref) -> QCoro::Task<std::optional<Task>> { co_return task; });
    c.overrideValue(task_views::subtasksForProvider(kTaskId), children);
    c.overrideValue(task_views::completedSubtasksForProvider(kTaskId), QList<Task>());
    c.overrideValue(tasks::hasSubtasksProvider(kTaskId), true);
    // Kept in step with the other fixtures: 20 is the number of children, and 0 matches the empty
    // list of completed subtasks.
    c.overrideValue(task_detail::subtaskProgressProvider(kTaskId), repositories::ProjectProgress{0, 20});
    c.overrideValue(tags::entityTagsFromCacheProvider(tags::TaggedItem{models::TaggableEntityType::task, kTaskId}),
                    QList<models::Tag>());
    c.overrideValue(goals::activeGoalsProvider, QList<models::Goal>());
}

// Builds a page of numbered paragraphs as JSON of exactly `length` characters. The fill must be
// ASCII, so that bytes equal characters, and need no JSON escaping. The length must be above 242,
// or the loop adds no paragraph for the padding to go into.
QString documentOf(qsizetype length, const char *fill)
{
    const std::string head = R"({"document":{"type":"page","children":[)";
    const std::string tail = "]}}";
    std::string blocks;
    int n = 0;
    // Stopping within 200 characters of the goal leaves a remainder for the padding. A block with
    // its comma must stay below 200 characters, or the text could overshoot and the unsigned
    // remainder would wrap. With "version block " and a length of 500,000, the loop stops after
    // 6,957 blocks at 499,835 characters, leaving 165.
    while (qsizetype(head.size() + blocks.size() + tail.size()) < length - 200) {
        if (!blocks.empty())
            blocks += ',';
        blocks += R"({"type":"paragraph","data":{"delta":[{"insert":")" + std::string(fill) + std::to_string(n++) + R"("}]}})";
    }
    std::string text = head + blocks + tail;
    // Padding inside the last insert brings it to the length exactly.
    const std::size_t missing = std::size_t(length) - text.size();
    // The literal is the closing sequence of the last block and the page, so the padding lands
    // just before the final closing quote and the JSON stays well formed.
    text.insert(text.size() - std::string(R"("}]}}]}})").size(), std::string(missing, 'x'));
    return QString::fromStdString(text);
}

void printFigures()
{
    // Holds animations down for the whole function, so a frame shows the finished state rather
    // than a step of a motion.
    toolkit::motion::ReducedMotionScope still(true);
    const Task task = parentTask();
    const QList<Task> children = subtasks();
    std::vector<double> opened;
    double cold = 0;
    for (int round = 0; round < 11; ++round) {
        toolkit::state::Container container;
        overrideUnits(container, task, children);
        auto root = std::make_unique<QWidget>();
        theme::applyTheme(root.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
        root->resize(400, 900);
        root->show();
        // The host window is shown and settled before the timer starts; only the panel's own work
        // is measured.
        QApplication::processEvents();
        bench_timings::CpuTimer timer;
        timer.start();
        auto *panel = new task_detail::DetailPanelTask(container, kTaskId, root.get());
        panel->setGeometry(0, 0, 400, 900);
        panel->show();
        // The task arrives through the event loop, so the loop is turned until the panel reports
        // that it shows the task. Painting earlier would time a panel without its content.
        while (panel->shown() != task_detail::DetailShown::task)
            QApplication::processEvents();
        panel->repaint();
        if (round == 0)
            cold = timer.ms();
        else
            opened.push_back(timer.ms());
        // Both branches have read the timer by now, so teardown is not counted. Deleting the panel
        // also removes it from the root, which therefore does not delete it again.
        delete panel;
    }
    std::printf("first round in the process (fonts, zone and locale loaded): %.2f ms\n", cold);
    bench_timings::printMedianAndWorst("panel with 20 subtasks and 2,000 characters, values to first frame", opened, 25);

    std::vector<double> compared;
    const QString version = documentOf(task_detail::kMaxPreviewCharacters, "version block ");
    Task current;
    current.id = kTaskId;
    current.title = QStringLiteral("Now");
    // 1,000 characters shorter, about 14 paragraphs fewer, and with a different fill, so no
    // paragraph of one text equals one of the other and the comparison finds no unchanged block to
    // skip.
    current.descriptionDelta = documentOf(task_detail::kMaxPreviewCharacters - 1000, "current block ");
    models::TaskVersionDetail detail;
    detail.title = QStringLiteral("Then");
    detail.descriptionDelta = version;
    for (int round = 0; round < 11; ++round) {
        // A new state each round, so a diff left by the round before cannot pass the check below.
        services::VersionPreviewState state;
        state.entityId = kTaskId;
        bench_timings::CpuTimer timer;
        timer.start();
        task_detail::prepareTaskPreview(state, detail, QList<Task>{current});
        const double ms = timer.ms();
        // A preview that failed or produced no diff may return early, and its short time would
        // look like a good result, so the measure ends without printing a figure.
        if (!state.diff || state.error) {
            std::printf("the version was not compared\n");
            return;
        }
        if (round > 0) // the first round grows the allocator's heap
            compared.push_back(ms);
    }
    std::printf("version of %lld characters\n", static_cast<long long>(version.size()));
    bench_timings::printMedianAndWorst("500,000-character version parsed and compared", compared, 50);
}

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt picks its platform plugin during this construction, so the variable has to be set before
    // it. The 0 passed to setenv keeps a platform already chosen in the environment.
    QApplication app(argc, argv);
    icons::ensureFontsLoaded();
    // The application takes ownership of the style.
    QApplication::setStyle(new theme::ThemeStyle);
    printFigures();
    return 0;
}
