// One keystroke in the quick-add title, offscreen: the key typed, the title parsed and merged
// into the chips, the composer brought up to date and repainted. Prints the median and the worst
// of 400 keystrokes over a realistic title (target < 2 ms).

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/quick_add/ui/capture_bar.h"
#include "bench/timings.h"
#include "toolkit/state/state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    icons::ensureFontsLoaded();
    theme::installThemeStyle();
    toolkit::state::Container container;
    QWidget window;
    window.resize(900, 700);
    auto *bar = new quick_add_ui::CaptureBar(container, {}, {}, &window);
    bar->setGeometry(190, 120, 520, 300);
    window.show();
    QApplication::processEvents();

    const QString title = QStringLiteral("Call the plumber about the leak tomorrow at 5pm every week p1 ");
    std::vector<double> ms;
    QWidget *field = bar->titleField();
    field->setFocus();
    // The first keystrokes load fonts and build the units; they are not counted.
    constexpr int kWarmUp = 40;
    for (int key = 0; key < kWarmUp + 400; ++key) {
        const int round = key - kWarmUp;
        const qsizetype at = key % title.size();
        const QChar c = title[at];
        if (at == 0)
            static_cast<quick_add_ui::MentionTextField *>(field)->setText(QString());
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        bar->repaint();
        if (round >= 0)
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("quick add keystroke p99 %.2f ms\n", sorted[sorted.size() * 99 / 100]);
    bench_timings::printMedianAndWorst("quick add keystroke (type, parse, merge, repaint)", ms, 2);
    return 0;
}
