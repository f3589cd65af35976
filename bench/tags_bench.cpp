// The tag screens, offscreen: the tags screen over 1,000 tags from creation to its first paint
// (target < 40 ms) and one search keystroke with its repaint (target < 5 ms); the grouping of
// 50,000 associations by item (target < 15 ms); one tag taken off every item of a cache of
// 10,000 items (removeTagEverywhere, target < 3 ms); a tag's page of 8 groups of 250 items to its
// first paint (target < 40 ms). Prints the median and worst of each.

#include "app/components/theme/ui/theme.h"
#include "app/features/tags/state/entity_tags_cache.h"
#include "app/features/tags/state/tag_units.h"
#include "app/features/tags/ui/tag_contents_page.h"
#include "app/features/tags/ui/tags_screen.h"
#include "app/features/task_views/state/list_preferences.h"
#include "bench/bench_services.h"
#include "bench/tag_fixtures.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"
#include "toolkit/time/clock.h"

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>

namespace {

using bench_timings::CpuTimer;
using bench_timings::printMedianAndWorst;
using toolkit::state::Container;

// The layout installs itself on the window, so callers can use window->layout() without a null
// check. A widget added through it becomes the window's child and is deleted with the returned
// pointer.
std::unique_ptr<QWidget> themedWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    theme::applyTheme(window.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    new QVBoxLayout(window.get());
    window->resize(size);
    return window;
}

// Must run before a screen is built on the container, as the screens are meant to find the fixture
// tags already there. With usage counts of i % 5, sorting by usage meets 200 tags for each count
// from 0 to 4, so ties are the normal case.
void prepare(Container &container)
{
    container.overrideBuild(tags::tagsProvider, [] { return std::make_shared<bench_tags::FixedTags<true>>(); });
    container.overrideValue(task_views::tagSortProvider, models::TagSort::usage);
    (void)container.notifier(tags::tagsProvider);
    // A turn of the event loop lets work queued by the build finish here, outside the timings that
    // follow.
    QApplication::processEvents();
}

// Building the theme and the window is part of the measured time, not just the screen itself. The
// result is read before the locals are destroyed, so tearing the window down is not counted.
double tagsScreenOpen(Container &container)
{
    CpuTimer timer;
    timer.start();
    auto window = themedWindow(QSize(1000, 720));
    window->layout()->addWidget(new tags::TagsScreen(container));
    window->show();
    QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
    // Rendering into an image paints at once, without waiting for a paint event from the event
    // loop.
    window->render(&frame);
    return timer.ms();
}

void printTagsScreen()
{
    Container container;
    prepare(container);
    (void)tagsScreenOpen(container); // the first also loads fonts and styles
    // These 20 opens share the container warmed above, so they measure building the screen over
    // tags that are already loaded.
    std::vector<double> opens;
    for (int i = 0; i < 20; ++i)
        opens.push_back(tagsScreenOpen(container));
    printMedianAndWorst("tags screen over 1,000 tags, created to first paint", opens, 40);

    auto window = themedWindow(QSize(1000, 720));
    auto *screen = new tags::TagsScreen(container);
    window->layout()->addWidget(screen);
    window->show();
    // Showing and laying out settle before the viewport's size is taken for the target image and
    // before the first keystroke is timed.
    QApplication::processEvents();
    screen->setSearching(true);
    QImage target(screen->list()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const QString typed = QStringLiteral("tag 12 work");
    std::vector<double> keys;
    for (int round = 0; round < 5; ++round)
        for (qsizetype i = 0; i <= 2 * typed.size(); ++i) {
            // The query grows to the full 11 characters and is then deleted again: i = 3 gives
            // "tag", i = 11 the whole text, i = 12 gives 10 characters and i = 22 none. That is 23
            // samples a round, 115 in all. Apart from its capital, the full text is the name of
            // tag 12, a "work" tag because 12 % 7 is 5.
            const qsizetype length = i <= typed.size() ? i : 2 * typed.size() - i;
            CpuTimer timer;
            timer.start();
            screen->setQuery(typed.left(length));
            screen->list()->viewport()->render(&target);
            keys.push_back(timer.ms());
        }
    printMedianAndWorst("tags screen over 1,000 tags, one search keystroke (filter, groups, repaint)", keys, 5);
}

// Each item owns five consecutive associations: i from 295 to 299 all give task-59, with tag-295
// to tag-299, and i = 300 starts task-60 at tag-0 again. 50,000 / 5 gives the 10,000 groups
// checked below.
void printGrouping()
{
    QList<models::EntityTagAssociation> associations;
    associations.reserve(50000);
    for (int i = 0; i < 50000; ++i)
        associations.append({QStringLiteral("task"), QStringLiteral("task-%1").arg(i / 5), QStringLiteral("tag-%1").arg(i % 300)});
    std::vector<double> runs;
    for (int i = 0; i < 20; ++i) {
        CpuTimer timer;
        timer.start();
        const tags::EntityTagMap map = tags::groupTagIdsByEntity(associations);
        // Read while the map is still alive, so freeing 10,000 entries stays out of the figure.
        runs.push_back(timer.ms());
        if (map.size() != 10000)
            std::printf("grouping: %lld items, expected 10000\n", static_cast<long long>(map.size()));
    }
    printMedianAndWorst("groupTagIdsByEntity of 50,000 associations", runs, 15);
}

void printRemoveEverywhere()
{
    Container container;
    bench_services::useAlwaysOnline(container);
    tags::EntityTagsCache &cache = container.notifier(tags::entityTagsCacheProvider);
    QApplication::processEvents();
    // 10,000 items of three tags each, from 300; tag-7 is on every hundredth item.
    tags::EntityTagMap map;
    map.reserve(10000);
    // The three tags of an item lie 100 apart modulo 300, so tag-7 falls on items 7, 107, 207 and
    // so on: item 107 gets it from (107 + 200) % 300. That makes 100 of the 10,000 items, the
    // count checked after each removal.
    for (int i = 0; i < 10000; ++i)
        map.insert(QStringLiteral("task:task-%1").arg(i),
                   {QStringLiteral("tag-%1").arg(i % 300), QStringLiteral("tag-%1").arg((i + 100) % 300),
                    QStringLiteral("tag-%1").arg((i + 200) % 300)});
    std::vector<double> runs;
    for (int i = 0; i < 20; ++i) {
        // The previous round took tag-7 off, so the full map goes back in before the timer starts.
        // Without this, later rounds would have nothing to remove.
        cache.replaceIfChanged(map);
        CpuTimer timer;
        timer.start();
        const QStringList affected = cache.removeTagEverywhere(QStringLiteral("tag-7"));
        runs.push_back(timer.ms());
        if (affected.size() != 100)
            std::printf("removeTagEverywhere: %lld items, expected 100\n", static_cast<long long>(affected.size()));
    }
    printMedianAndWorst("removeTagEverywhere over 10,000 items", runs, 3);
}

// The ids repeat from group to group, item-0 to item-249 in each of the eight, and every second
// item carries the optional text, so both forms of a row are painted.
models::TagContents pageContents()
{
    models::TagContents contents;
    contents.tagId = QStringLiteral("tag-1");
    contents.tagName = QStringLiteral("Work");
    for (QList<models::TagContentItem> *list : {&contents.tasks, &contents.notes, &contents.people, &contents.organizations,
                                                &contents.projects, &contents.goals, &contents.areas, &contents.habits})
        for (int i = 0; i < 250; ++i)
            list->append({QStringLiteral("item-%1").arg(i), QStringLiteral("Item %1 of the group").arg(i),
                          i % 2 ? std::optional<QString>(QStringLiteral("Garden")) : std::nullopt});
    return contents;
}

// No event loop turn happens between creation and rendering, so the contents must already be in
// the container; printTagPage sees to that first.
double tagPageOpen(Container &container)
{
    CpuTimer timer;
    timer.start();
    auto window = themedWindow(QSize(1000, 720));
    auto *page = new tags::TagContentsPage(container, QStringLiteral("tag-1"));
    window->layout()->addWidget(page);
    window->show();
    QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
    window->render(&frame);
    const double ms = timer.ms();
    // Each group takes one row beyond its 250 items, which makes 2,008. The check follows the
    // timing, so it costs nothing there, and it exposes a run that painted a page without its
    // contents.
    if (page->model()->rowCount() != 8 * 251)
        std::printf("tag page: %d rows, expected %d\n", page->model()->rowCount(), 8 * 251);
    return ms;
}

void printTagPage()
{
    Container container;
    prepare(container);
    const models::TagContents contents = pageContents();
    container.overrideBuild(tags::tagContentsProvider(QStringLiteral("tag-1")),
                            [contents](toolkit::state::Ref) -> QCoro::Task<models::TagContents> { co_return contents; });
    (void)container.read(tags::tagContentsProvider(QStringLiteral("tag-1")));
    // Reading the unit starts its build, and this turn of the loop lets the result arrive before
    // the first page is opened.
    QApplication::processEvents();
    (void)tagPageOpen(container);
    std::vector<double> opens;
    for (int i = 0; i < 20; ++i)
        opens.push_back(tagPageOpen(container));
    printMedianAndWorst("tag page of 8 groups of 250 items, created to first paint", opens, 40);
}

} // namespace

// The four measures share no container: each builds its own or, for the grouping, needs none.
int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {printTagsScreen, printGrouping, printRemoveEverywhere, printTagPage});
}
