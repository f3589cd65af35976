// The sidebar, offscreen: 30 areas of 10 projects with 2 sub-projects each, from building the
// view to its first painted frame (target < 60 ms); after one project's open count changes, the
// sidebar's inputs and rows brought up to date (target < 5 ms); and a row hover, which must
// repaint nothing but the sidebar. Each prints its figures; the first run, which fills the
// process's font and glyph caches, is not counted.
#include "bench/bench_list_preferences.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"
#include "app/core/storage/list_units.h"
#include "app/features/favorites/state/resolved_favorites.h"
#include "app/features/organize/state/move_destinations.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/features/sidebar/state/sidebar_units.h"
#include "app/features/sidebar/ui/sidebar_list.h"
#include "app/features/sidebar/ui/sidebar_view.h"
#include "app/features/tasks/state/project_counts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

namespace ts = toolkit::state;

constexpr int kAreas = 30;
constexpr int kProjects = 10;
constexpr int kSubprojects = 2;
constexpr int kRuns = 40;

QList<models::AreaWithProjects> makeAreas()
{
    QList<models::AreaWithProjects> areas;
    for (int a = 0; a < kAreas; ++a) {
        models::AreaWithProjects area;
        area.id = QStringLiteral("area-%1").arg(a);
        area.name = QStringLiteral("Area number %1").arg(a);
        area.color = QStringLiteral("#3E5766");
        for (int p = 0; p < kProjects; ++p) {
            models::ProjectWithSubprojects project;
            project.id = QStringLiteral("project-%1-%2").arg(a).arg(p);
            project.name = QStringLiteral("Project %1 of area %2").arg(p).arg(a);
            project.areaId = area.id;
            for (int s = 0; s < kSubprojects; ++s) {
                models::Project sub;
                sub.id = QStringLiteral("sub-%1-%2-%3").arg(a).arg(p).arg(s);
                sub.name = QStringLiteral("Sub-project %1").arg(s);
                sub.parentProjectId = project.id;
                project.subprojects.append(sub);
            }
            area.projects.append(project);
        }
        areas.append(area);
    }
    return areas;
}

models::CountsByKey makeCounts(int bump)
{
    models::CountsByKey counts;
    for (int a = 0; a < kAreas; ++a)
        for (int p = 0; p < kProjects; ++p)
            counts.counts.insert(QStringLiteral("project-%1-%2").arg(a).arg(p), 3 + (a == 0 && p == 0 ? bump : 0));
    return counts;
}

// The sources the sidebar watches, without a server.
void wire(ts::Container &c, toolkit::prefs::PreferenceStore &store, int &bump)
{
    bench_services::useSignedOutListPreferences(c, store);
    c.overrideBuild(tasks::projectTaskCountsProvider, [&bump](ts::Ref) { return makeCounts(bump); });
    c.overrideValue(tasks::projectTaskProgressProvider, {});
    c.overrideBuild(tasks::allProjectCountsProvider,
                    [](ts::Ref) -> QCoro::Task<navigation::ProjectProgressMap> { co_return {}; });
    c.overrideValue(navigation::navBadgesProvider, {});
    c.overrideValue(favorites::resolvedFavoritesProvider, {});
    c.overrideValue(sidebar::areaOwnTaskCountsProvider, {});
    c.overrideValue(organize::standaloneProjectsProvider, {});
    c.notifier(storage::areasWithProjectsProvider).setList(makeAreas());
    c.notifier(storage::pinnedFiltersProvider).setList({});
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Paints counted, for the widget beside the sidebar.
class Counting final : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

void buildAndPaint()
{
    std::vector<double> build;
    std::vector<double> rebuild;
    int hoverPaintsOutside = 0;
    int paintedOnHover = 0;
    for (int run = 0; run < kRuns; ++run) {
        QTemporaryDir dir;
        toolkit::prefs::PreferenceStore store(dir.filePath(QStringLiteral("prefs.json")));
        ts::Container c;
        int bump = 0;
        wire(c, store, bump);
        (void)c.read(sidebar::sidebarInputsProvider);
        settle();

        QWidget window;
        window.resize(900, 800);
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        bench_timings::CpuTimer timer;
        timer.start();
        auto *view = new sidebar::SidebarView(c, {}, {});
        view->setLocation(QStringLiteral("/projects/project-0-0"));
        view->rebuildNow();
        row->addWidget(view);
        auto *beside = new Counting;
        row->addWidget(beside, 1);
        window.show();
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        view->render(&frame);
        // The first run fills the font, glyph and style caches of the process: not counted.
        if (run > 0)
            build.push_back(timer.ms());
        if (view->list()->rows().size() < kAreas * (1 + kProjects * (2 + kSubprojects * 2)))
            std::printf("only %lld rows\n", qlonglong(view->list()->rows().size()));

        // One project's count changes: the inputs, the rows and their layout again.
        ++bump;
        timer.start();
        c.invalidate(tasks::projectTaskCountsProvider);
        c.flush();
        view->rebuildNow();
        if (run > 0)
            rebuild.push_back(timer.ms());

        // A hover over a row, then the next one: only the sidebar repaints.
        settle();
        beside->paints = 0;
        sidebar::SidebarList *list = view->list();
        for (int i = 0; i < 4; ++i) {
            const QPoint at = list->rowRect(list->indexOfKey(QStringLiteral("area:area-0"))).center() + QPoint(0, 40 * i);
            QMouseEvent move(QEvent::MouseMove, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &move);
            settle();
            paintedOnHover = std::max(paintedOnHover, list->paintedRowCount());
        }
        hoverPaintsOutside += beside->paints;
    }
    bench_timings::printMedianAndWorst("Sidebar of 30 x 10 x 2 built and painted", build, 60);
    bench_timings::printMedianAndWorst("Rows after one count changed", rebuild, 5);
    std::printf("Row hover: %d paints beside the sidebar (target 0): %s; at most %d rows painted per hover\n",
                hoverPaintsOutside, hoverPaintsOutside == 0 ? "met" : "NOT met", paintedOnHover);
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {buildAndPaint});
}
