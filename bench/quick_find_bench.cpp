// Quick find, offscreen, open over a window with 20 results in 6 groups: 200 scripted keystrokes
// into its field, each to its painted frame (median under 4 ms, p99 under 16 ms); a reply of 20
// results to its painted frame (under 4 ms); the command filter after ">" (under 0.2 ms).
// The results unit answers at once from fixed results, so a keystroke pays for the query, the
// results' rebuild, the grouped rows and the window's repaint of what changed, and not for a
// wait or the network.

#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/quick_find/ui/quick_find_list.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/search/state/search_units.h"
#include "app/features/search/ui/quick_find_modal.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"
#include "toolkit/time/clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <array>
#include <cmath>

namespace {

using bench_timings::CpuTimer;
using toolkit::state::Container;

models::SearchResponse twentyResultsInSixGroups(int variant)
{
    const char *kinds[] = {"task", "note", "project", "person", "tag", "area"};
    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    models::SearchResponse response;
    response.query = QStringLiteral("plan");
    for (int i = 0; i < 20; ++i) {
        models::SearchResult result;
        result.id = QStringLiteral("item-%1-%2").arg(variant).arg(i);
        result.entityType = QString::fromLatin1(kinds[i % 6]);
        result.name = QStringLiteral("Plan the quarterly review number %1").arg(i);
        if (result.entityType == QLatin1String("task")) {
            result.dueDate = now.addSeconds((i - 5) * 86400);
            result.priority = QStringLiteral("high");
        } else {
            result.subtitle = QStringLiteral("Planning in Work");
        }
        result.archived = i == 7;
        response.results.append(result);
    }
    return response;
}

class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Figure {
    double median;
    double p99;
};

Figure medianAndP99(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double share) { return ms[std::min(ms.size() - 1, size_t(std::ceil(share * double(ms.size())) - 1))]; };
    return {ms[ms.size() / 2], at(0.99)};
}

void press(QWidget *target, Qt::Key key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

void printFigures()
{
    Container container;
    // Two replies of the same shape taken in turn, so each one is news to the dialog.
    const std::array<models::SearchResponse, 2> replies{twentyResultsInSixGroups(0), twentyResultsInSixGroups(1)};
    auto turn = std::make_shared<int>(0);
    container.overrideBuild(search::searchResultsProvider,
                            [replies, turn](toolkit::state::Ref ref) -> QCoro::Task<models::SearchResponse> {
                                // Recomputed on every keystroke, as the real unit is.
                                (void)ref.watch(search::searchQueryProvider);
                                co_return replies[size_t(++*turn % 2)];
                            });
    QWidget window;
    theme::applyTheme(&window, std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    window.resize(1000, 720);
    window.show();
    Container *state = &container;
    overlay::Surface *surface = overlay::openAppDialog(&window, [state](overlay::Surface &s) -> QWidget * {
        return new search::QuickFindModal(*state, s);
    });
    QApplication::processEvents();
    auto *modal = surface ? surface->findChild<search::QuickFindModal *>() : nullptr;
    if (!modal) {
        std::printf("quick find did not open\n");
        return;
    }
    QLineEdit *field = modal->field()->lineEdit();
    // The frame as the window paints it: what changed, into the window's backing store.
    PaintCounter painted;
    modal->list()->viewport()->installEventFilter(&painted);
    // Until the rows have been painted (a reply may take a second turn of the loop).
    const auto paint = [&] {
        const int before = painted.paints;
        for (int pass = 0; pass < 5 && painted.paints == before; ++pass)
            QApplication::processEvents();
    };
    QApplication::processEvents();
    press(field, Qt::Key_P, QStringLiteral("p"));
    paint();
    if (modal->itemCount() != 20)
        std::printf("quick find shows %d results, expected 20\n", modal->itemCount());

    // Typing on and rubbing out, never back to an empty field.
    const QString script = QStringLiteral("lan the quarterly review");
    std::vector<double> keys;
    int typed = 0;
    while (keys.size() < 200) {
        CpuTimer timer;
        timer.start();
        const bool forward = (keys.size() / 24) % 2 == 0;
        if (forward) {
            const QChar c = script.at(typed % script.size());
            press(field, c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(c.toUpper().unicode()), QString(c));
            ++typed;
        } else {
            press(field, Qt::Key_Backspace, QString());
        }
        const int before = painted.paints;
        paint();
        keys.push_back(timer.ms());
        if (painted.paints == before)
            std::printf("a keystroke painted no list frame\n");
    }
    const Figure key = medianAndP99(keys);
    std::printf("quick find, 200 keystrokes over 20 results in 6 groups, keystroke to painted frame: median %.2f ms "
                "(target < 4 ms), p99 %.2f ms (target < 16 ms): %s\n",
                key.median, key.p99, key.median < 4 && key.p99 < 16 ? "met" : "NOT met");
    if (modal->itemCount() != 20)
        std::printf("quick find shows %d results after typing, expected 20\n", modal->itemCount());

    std::vector<double> replyTimes;
    for (int i = 0; i < 50; ++i) {
        CpuTimer timer;
        timer.start();
        const int before = painted.paints;
        container.invalidate(search::searchResultsProvider);
        container.flush();
        paint();
        replyTimes.push_back(timer.ms());
        if (painted.paints == before)
            std::printf("a reply painted no list frame\n");
    }
    bench_timings::printMedianAndWorst("quick find, a reply of 20 results to painted frame", replyTimes, 4);

    std::vector<double> filters;
    const QString commandText = QStringLiteral("> go to");
    for (int i = 0; i < 2000; ++i) {
        CpuTimer timer;
        timer.start();
        const QList<search::PaletteCommand> shown =
            search::visibleCommands(commandText, QStringLiteral("/tasks/inbox"), true);
        filters.push_back(timer.ms());
        if (shown.size() != 3)
            std::printf("command filter kept %lld, expected 3\n", static_cast<long long>(shown.size()));
    }
    std::sort(filters.begin(), filters.end());
    std::printf("quick find, the command filter after \">\": median %.4f ms, worst %.4f ms (target < 0.2 ms): %s\n",
                filters[filters.size() / 2], filters.back(), filters.back() < 0.2 ? "met" : "NOT met");
    surface->dismiss();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {printFigures});
}
