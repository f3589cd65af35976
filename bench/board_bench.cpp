// The project board, offscreen at 1400 × 900: ten columns of 100 cards each from the units'
// values to the first painted frame (target < 120 ms); and a dragged card moving from one slot
// of a column to the next, laid out again and repainted (target < 4 ms). Each prints median and
// worst of its runs.

#include "bench/bench_services.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/organize/state/drag_session.h"
#include "app/features/organize/state/drop_model.h"
#include "app/features/projects/ui/board_column.h"
#include "app/features/projects/ui/project_board_body.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/components/theme/ui/theme.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

namespace ts = toolkit::state;
using models::Task;

constexpr int kTasks = 1000;
constexpr int kSections = 10;
const QString kProject = QStringLiteral("00000000-0000-4000-8000-00000000beef");

class SignedOut final : public ts::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
const ts::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("benchSignedOut"), ts::Life::Kept);

QString sectionId(int s)
{
    return QStringLiteral("00000000-0000-4000-8000-0000000005%1").arg(s, 2, 10, QLatin1Char('0'));
}

// A window's units without a server: the project, its sections and its tasks as loaded lists.
struct BenchState {
    BenchState()
    {
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(signedOutProvider); };
        wiring.readAuth = [](const ts::Ref &ref) { return ref.read(signedOutProvider); };
        wiring.client = [](const ts::Ref &) { return std::shared_ptr<api::HttpClient>(); };
        wiring.store = [this](const ts::Ref &) -> toolkit::prefs::PreferenceStore & { return store; };
        c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        bench_services::useAlwaysOnline(c);

        models::Project project;
        project.id = kProject;
        project.name = QStringLiteral("Website relaunch");
        project.color = QStringLiteral("#6B9DAE");
        c.notifier(repositories::projectsProvider).setList({project});
        QList<models::Section> sections;
        for (int s = 0; s < kSections; ++s) {
            models::Section section;
            section.id = sectionId(s);
            section.projectId = kProject;
            section.name = QStringLiteral("Section %1").arg(s + 1);
            section.sortOrder = s * 1000;
            sections.append(section);
        }
        c.notifier(storage::sectionsProvider).setList(sections);
        QList<Task> tasks;
        for (int i = 0; i < kTasks; ++i) {
            Task t;
            t.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
            t.title = i % 7 == 0 ? QStringLiteral("Prepare the review of page %1 with the team before launch").arg(i)
                                 : QStringLiteral("Task number %1 of the relaunch").arg(i);
            if (i % 5 == 0)
                t.description = QStringLiteral("Notes about the budget for item %1").arg(i);
            t.projectId = kProject;
            t.sectionId = sectionId(i % kSections);
            t.sortOrder = i * 1000;
            t.priority = models::TaskPriority(i % 4);
            tasks.append(t);
        }
        c.notifier(tasks::tasksProvider).replaceAll(tasks);
        (void)c.notifier(tasks::completedTasksProvider);
        c.flush();
    }

    QTemporaryDir dir;
    toolkit::prefs::PreferenceStore store{dir.filePath(QStringLiteral("prefs.json"))};
    ts::Container c;
};

void printOpening()
{
    std::vector<double> times;
    for (int round = 0; round < 15; ++round) {
        BenchState state;
        QWidget window;
        theme::applyTheme(&window, std::make_shared<const theme::Theme>(theme::buildLightTheme()));
        window.resize(1400, 900);
        window.show();
        QCoreApplication::processEvents();
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        bench_timings::CpuTimer timer;
        timer.start();
        auto *board = new projects::ProjectBoardBody(state.c, kProject, &window);
        board->resize(window.size());
        board->show();
        QPainter painter(&frame);
        window.render(&painter);
        painter.end();
        times.push_back(timer.ms());
        if (round == 0 && board->columnCount() != kSections)
            std::printf("the board showed %d columns, not %d\n", board->columnCount(), kSections);
        delete board;
    }
    bench_timings::printMedianAndWorst("a board of 10 columns of 100 cards, built and painted", std::move(times), 120.0);
}

void printSlotMove()
{
    BenchState state;
    QWidget window;
    theme::applyTheme(&window, std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    window.resize(1400, 900);
    auto *board = new projects::ProjectBoardBody(state.c, kProject, &window);
    board->resize(window.size());
    window.show();
    QCoreApplication::processEvents();
    const auto loaded = state.c.read(tasks::tasksProvider); // by value: keep it before taking its list
    const QList<Task> tasks = loaded.valueOrNull() ? *loaded.valueOrNull() : QList<Task>();
    state.c.notifier(organize::dragSessionProvider).begin(dragdrop::Payload(organize::DragPayload::ofTask(tasks.value(0))));
    state.c.flush();
    QCoreApplication::processEvents();
    task_lists::TaskListView *list = board->column(1) ? board->column(1)->list() : nullptr;
    if (!list) {
        std::printf("no column to drag over\n");
        return;
    }
    std::vector<int> gaps;
    for (int i = 0; i < list->items().size(); ++i)
        if (list->items()[i].kind == task_lists::ItemKind::gap)
            gaps.push_back(i);
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int round = 0; round < 3; ++round)
        for (std::size_t g = 0; g + 1 < gaps.size() && g < 40; ++g) {
            bench_timings::CpuTimer timer;
            timer.start();
            list->hoverChanged(dragdrop::DropHit{gaps[g], dragdrop::Change(organize::DropAction{organize::DropAction::Reorder{0}})});
            QPainter painter(&frame);
            list->render(&painter);
            painter.end();
            times.push_back(timer.ms());
        }
    bench_timings::printMedianAndWorst("a dragged card moved to the next slot, laid out and repainted", std::move(times),
                                       4.0);
    delete board;
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {printOpening, printSlotMove});
}
