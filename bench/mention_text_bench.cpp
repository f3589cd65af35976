// Mention pills in running text and the mention popup, offscreen. 1,000 task titles holding one
// to three mentions each, laid out and painted (target < 8 ms), and a scroll frame of 40 of them
// with the fonts warm (target < 1 ms); a keystroke after "@" in the editor to the popup's repaint
// (target < 2 ms). Prints the median, 90th percentile and worst of each.

#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/components/mention_text/ui/mention_rich_text.h"
#include "app/components/pickers/ui/mention_popup.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/mention_trigger.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const theme::TextStyle kStyle{14, 400, 0, 1.3, QColor(30, 30, 30)};
// Forty rows of this height fill the 960 pixel high image of printTitles, which is one scroll
// frame.
constexpr int kRowHeight = 24;

// Takes the values by copy, as it sorts them, and needs at least one. Of 20 values the p90 is the
// one at index 18, the second worst; of 200 it is the one at index 180. The verdict goes by the
// p90, so a single outlier doesn't decide it.
void printFigure(const char *what, std::vector<double> ms, double targetMs)
{
    std::sort(ms.begin(), ms.end());
    const double p90 = ms[std::min(ms.size() - 1, ms.size() * 9 / 10)];
    std::printf("%s: median %.3f ms, p90 %.3f ms, worst %.3f ms (target < %.0f ms): %s\n", what, ms[ms.size() / 2],
                p90, ms.back(), targetMs, p90 < targetMs ? "met at p90" : "NOT met");
}

// Distinct per `run`, so that no layout is kept from an earlier run.
QStringList titles(int count, int run = 0)
{
    static const char *const kinds[] = {"person", "task", "note", "project", "organization"};
    QStringList out;
    for (int i = 0; i < count; ++i) {
        QString title = QStringLiteral("Follow up %1 with ").arg(i);
        // One, two or three mentions in turn, 1,999 in 1,000 titles. Title 1 of run 0 reads
        // "Follow up 1 with [@Name 1-0](task:id10) and [@Name 1-1](note:id11) and the notes from
        // meeting 0".
        for (int m = 0; m <= i % 3; ++m)
            title += QStringLiteral("[@Name %1-%2](%3:id%1%2) and ").arg(i).arg(m).arg(QLatin1String(kinds[(i + m) % 5]));
        title += QStringLiteral("the notes from meeting %1").arg(run);
        out.append(title);
    }
    return out;
}

void paintRows(QImage &image, const QStringList &rows, int from, int count)
{
    QPainter p(&image);
    for (int i = 0; i < count; ++i) {
        // The rows wrap around after 40, so all 1,000 are painted inside the image, over one
        // another, and none is off its edge.
        const QRectF rect(8, (i % 40) * kRowHeight, image.width() - 16, kRowHeight);
        mention_text::paintMentionRichText(p, rect, rows.at(from + i), kStyle, QStringLiteral("name"), 1);
    }
}

void printTitles()
{
    const QStringList rows = titles(1000);
    QImage image(480, 40 * kRowHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    paintRows(image, rows, 0, 40); // the fonts and glyph caches warm
    std::vector<double> all;
    std::vector<double> frame;
    // The runs start at 1 because `rows` was made with run 0. Each run's titles are built before
    // the timer starts, so only laying out and painting is measured.
    for (int run = 1; run <= 20; ++run) {
        const QStringList cold = titles(1000, run);
        bench_timings::CpuTimer timer;
        timer.start();
        paintRows(image, cold, 0, 1000);
        all.push_back(timer.ms());
    }
    paintRows(image, rows, 0, 1000); // every row laid out once, as a list scrolled through
    for (int run = 0; run < 200; ++run) {
        bench_timings::CpuTimer timer;
        timer.start();
        // Each frame starts 37 rows further on, so it shares only three rows with the one before,
        // apart from the wrap. The start is at most 959, and 959 + 39 stays below the 1,000
        // titles.
        paintRows(image, rows, (run * 37) % 960, 40);
        frame.push_back(timer.ms());
    }
    std::vector<double> base;
    for (int run = 0; run < 200; ++run) {
        bench_timings::CpuTimer timer;
        timer.start();
        QPainter p(&image);
        p.setFont(kStyle.font());
        // The same rows as in the frames above, but with the mention markup drawn as ordinary
        // characters. With a point, drawText takes y as the baseline, hence the 16 pixels down
        // from the top of the row.
        for (int i = 0; i < 40; ++i)
            p.drawText(QPointF(8, i * kRowHeight + 16), rows.at((run * 37) % 960 + i));
        base.push_back(timer.ms());
    }
    std::sort(base.begin(), base.end());
    std::printf("for comparison, QPainter::drawText of the same 40 titles as plain text: median %.3f ms\n",
                base[base.size() / 2]);
    printFigure("1,000 titles with 1-3 mentions laid out and painted", all, 8);
    printFigure("a scroll frame of 40 titles, warm", frame, 1);
}

// Answers at once with the same eight hits, whatever the query, so the keystroke figure holds no
// search or network time.
QCoro::Task<QList<models::SearchResult>> fixedHits(QString, std::shared_ptr<api::CancelToken>)
{
    QList<models::SearchResult> hits;
    for (int i = 0; i < 8; ++i) {
        models::SearchResult hit;
        hit.id = QStringLiteral("t%1").arg(i);
        hit.entityType = i % 2 ? QStringLiteral("person") : QStringLiteral("task");
        hit.name = QStringLiteral("Result %1").arg(i);
        hit.subtitle = QStringLiteral("Subtitle");
        hits.append(hit);
    }
    co_return hits;
}

void printKeystroke()
{
    QWidget window;
    window.resize(900, 700);
    auto controller = std::make_shared<editor::UnifiedEditorController>(std::nullopt, std::nullopt);
    auto *view = new editor::BlockEditorView(controller, {}, &window);
    view->setGeometry(20, 20, 600, 300);
    auto *trigger = new editor::MentionTrigger(view, {fixedHits, {}});
    window.show();
    view->setFocus();
    QApplication::processEvents();
    const auto key = [&](int code, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(view, &press);
    };
    // The "@" is typed and its events are handled before any timing, so opening the popup isn't
    // part of the figure.
    key(Qt::Key_At, QStringLiteral("@"));
    QApplication::processEvents();
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    // Typing "a" and deleting it take turns, so the query switches between "a" and nothing. The
    // text never grows over the 200 runs, and the "@" stays.
    for (int run = 0; run < 200; ++run) {
        bench_timings::CpuTimer timer;
        timer.start();
        if (run % 2 == 0)
            key(Qt::Key_A, QStringLiteral("a"));
        else
            key(Qt::Key_Backspace, QString());
        QApplication::processEvents(); // the placement after the frame
        // Asked for anew in each run, since there may be no popup. Rendering into the image paints
        // it at once, without waiting for a paint event from the window.
        if (pickers::MentionPopup *popup = trigger->popup())
            popup->render(&image);
        ms.push_back(timer.ms());
    }
    printFigure("a keystroke after \"@\" to the popup's repaint", ms, 2);
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {printTitles, printKeystroke});
}
