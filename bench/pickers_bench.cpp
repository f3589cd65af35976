// The pickers under load, offscreen. The tag picker over 1,000 tags: from its creation to its
// first paint (target < 50 ms), and one keystroke: the filter, the best match and the repaint of
// the list (target < 5 ms). The location picker over 100 areas of 10 projects with 3
// sub-projects each: one keystroke's filter and repaint (target < 10 ms). The icon suggestions
// of one name (target < 20 µs).

#include "bench/widget_bench.h"

#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/pickers/state/icon_catalogue.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/organize/state/move_destinations.h"
#include "app/features/organize/ui/location_search_picker.h"
#include "app/features/tags/state/tag_units.h"
#include "app/features/tags/ui/tag_picker.h"
#include "bench/tag_fixtures.h"

#include "toolkit/time/clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using toolkit::state::AsyncValue;

// The figure with its 90th percentile too: on a busy machine the worst run is the scheduler's.
void printFigure(const char *what, std::vector<double> ms, double targetMs)
{
    // Sorts its own copy, so the caller's order stays as it was. The list must hold at least one
    // time, because the median, the percentile and the worst are read from it by index.
    std::sort(ms.begin(), ms.end());
    // With the 20 openings of the tag picker this is index 18, the second slowest, so one slow run
    // cannot turn the verdict. With its 110 keystrokes it is index 99.
    const double p90 = ms[std::min(ms.size() - 1, ms.size() * 9 / 10)];
    std::printf("%s: median %.2f ms, p90 %.2f ms, worst %.2f ms (target < %.0f ms): %s\n", what,
                ms[ms.size() / 2], p90, ms.back(), targetMs, p90 < targetMs ? "met at p90" : "NOT met");
}
using toolkit::state::Container;

using bench_tags::FixedTags;

// Builds 100 + 1,000 + 3,000 = 4,100 places whose ids and names come from the loop indices, so the
// data are the same on each run. The text that printLocationPicker types, "step 42.7", begins
// three names, letter case aside: "Step 42.7.0" to "Step 42.7.2".
QList<models::AreaWithProjects> manyAreas()
{
    QList<models::AreaWithProjects> areas;
    for (int a = 0; a < 100; ++a) {
        models::AreaWithProjects area;
        area.id = QStringLiteral("a%1").arg(a);
        area.name = QStringLiteral("Area %1").arg(a);
        for (int p = 0; p < 10; ++p) {
            models::ProjectWithSubprojects project;
            project.id = QStringLiteral("p%1-%2").arg(a).arg(p);
            project.name = QStringLiteral("Project %1.%2").arg(a).arg(p);
            for (int s = 0; s < 3; ++s) {
                models::Project sub;
                sub.id = QStringLiteral("s%1-%2-%3").arg(a).arg(p).arg(s);
                sub.name = QStringLiteral("Step %1.%2.%3").arg(a).arg(p).arg(s);
                project.subprojects.append(sub);
            }
            area.projects.append(project);
        }
        areas.append(area);
    }
    return areas;
}

// The window owns its layout, and a picker added to that layout becomes the window's child, so
// destroying the returned pointer destroys the picker too. That is why the callers create pickers
// with a plain new and do not delete them.
std::unique_ptr<QWidget> themedWindow()
{
    auto window = std::make_unique<QWidget>();
    theme::applyTheme(window.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    new QVBoxLayout(window.get());
    window->resize(296, 420);
    return window;
}

// One keystroke into the field (typed, or the last character taken back), then the list's
// repaint into `target`.
void keystroke(QLineEdit *field, pickers::PickerRowList *list, QImage &target, bool type, QChar c)
{
    // Edits the line edit directly rather than sending key events. One erase undoes one typed
    // character as long as the cursor stays at the end.
    if (type)
        field->insert(QString(c));
    else
        field->backspace();
    list->viewport()->render(&target);
}

// Five rounds of typing the text and taking it back, one keystroke at a time; the time of each.
std::vector<double> typeAndErase(QLineEdit *field, pickers::PickerRowList *list, const QString &typed)
{
    QImage target(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> keys;
    for (int round = 0; round < 5; ++round) {
        // The first half of the steps types and the second half erases. For "tag 12 work", 11
        // characters, steps 0 to 10 type and 11 to 21 erase, so a field that was empty is empty
        // again after the round, and five rounds give 110 times.
        for (qsizetype i = 0; i < 2 * typed.size(); ++i) {
            const bool typing = i < typed.size();
            QElapsedTimer timer;
            timer.start();
            keystroke(field, list, target, typing, typing ? typed.at(i) : QChar());
            keys.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    return keys;
}

// Times one opening, in milliseconds. The fixed tags are in place and their unit is built before
// the timer starts, while making the theme, the window and the picker, showing them and painting
// all count.
double tagPickerOpen()
{
    // Declared before the window, so that the window and its picker are destroyed first, while the
    // container still exists. printTagPicker and printLocationPicker keep the same order.
    Container container;
    container.overrideBuild(tags::tagsProvider, [] { return std::make_shared<FixedTags<>>(); });
    (void)container.notifier(tags::tagsProvider);
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    auto window = themedWindow();
    auto *picker = new tags::TagPicker(container, {{}, {}, {}});
    window->layout()->addWidget(picker);
    window->show();
    QImage frame(window->size(), QImage::Format_ARGB32_Premultiplied);
    window->render(&frame);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (picker->rows().size() != 1000)
        std::printf("tag picker: %lld rows, expected 1000\n", static_cast<long long>(picker->rows().size()));
    return ms;
}

void printTagPicker()
{
    (void)tagPickerOpen(); // the first one also loads fonts and styles
    std::vector<double> opens;
    for (int i = 0; i < 20; ++i)
        opens.push_back(tagPickerOpen());
    printFigure("tag picker over 1,000 tags, created to first paint", opens, 50);

    Container container;
    container.overrideBuild(tags::tagsProvider, [] { return std::make_shared<FixedTags<>>(); });
    auto window = themedWindow();
    auto *picker = new tags::TagPicker(container, {{}, {}, {}});
    window->layout()->addWidget(picker);
    window->show();
    // Typing is measured on one picker that stays open. Pending events are handled before the
    // first key, so the work of showing the window is not charged to it.
    QApplication::processEvents();
    QLineEdit *field = picker->searchField()->lineEdit();
    const std::vector<double> keys = typeAndErase(field, picker->list(), QStringLiteral("tag 12 work"));
    printFigure("tag picker over 1,000 tags, one keystroke (filter, best match, repaint)", keys, 5);
}

void printLocationPicker()
{
    Container container;
    container.overrideValue(organize::destinationAreasProvider,
                            AsyncValue<QList<models::AreaWithProjects>>::data(manyAreas()));
    auto window = themedWindow();
    window->resize(400, 280);
    auto *picker = new organize::LocationSearchPicker(container, {QStringLiteral("a50"), std::nullopt, {}});
    window->layout()->addWidget(picker);
    window->show();
    QApplication::processEvents();
    // One row more than the 4,100 places of manyAreas. A different count is printed but does not
    // stop the run.
    if (picker->rows().size() != 1 + 100 + 1000 + 3000)
        std::printf("location picker: %lld rows\n", static_cast<long long>(picker->rows().size()));
    QLineEdit *field = picker->searchField()->lineEdit();
    const std::vector<double> keys = typeAndErase(field, picker->list(), QStringLiteral("step 42.7"));
    printFigure("location picker over 4,100 places, one keystroke (filter, repaint)", keys, 10);
}

const QStringList &names()
{
    static const QStringList list{QStringLiteral("Morning run and stretch"), QStringLiteral("Feed the cat"),
                                  QStringLiteral("Read twenty pages before bed"), QStringLiteral("Go"),
                                  QStringLiteral("Drink water after every meeting"), QStringLiteral("Practise the guitar")};
    return list;
}

void BM_IconSuggestions(benchmark::State &state)
{
    qsizetype i = 0;
    for (auto _ : state) {
        // Takes the six names in turn, so the reported time is a mean over short and long names.
        const QList<pickers::IconCatalogueEntry> suggestions = pickers::iconSuggestionsFor(names().at(i++ % names().size()));
        benchmark::DoNotOptimize(suggestions.size());
    }
}
BENCHMARK(BM_IconSuggestions)->Unit(benchmark::kMicrosecond);

void printIconSuggestions()
{
    std::vector<double> perName;
    for (int round = 0; round < 200; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &name : names())
            benchmark::DoNotOptimize(pickers::iconSuggestionsFor(name).size());
        // A round times the six names together and stores their mean in milliseconds: 60,000 ns
        // become 0.06 ms, then 0.01 ms a name, printed as 10 µs. The percentiles are therefore
        // over 200 round means, in which one slow name is averaged with the other five.
        perName.push_back(double(timer.nsecsElapsed()) / 1e6 / double(names().size()));
    }
    std::sort(perName.begin(), perName.end());
    const double p90 = perName[perName.size() * 9 / 10] * 1000;
    std::printf("iconSuggestionsFor: median %.2f µs, p90 %.2f µs, worst %.2f µs a name (target < 20 µs): %s\n",
                perName[perName.size() / 2] * 1000, p90, perName.back() * 1000, p90 < 20 ? "met at p90" : "NOT met");
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true,
                              {[] { (void)pickers::iconCatalogue(); }, // built once, as on first use
                               printIconSuggestions, printTagPicker, printLocationPicker});
}
