// Attachments, offscreen: a 3 MB 4000 × 3000 JPEG prepared for its upload (target < 250 ms) while
// the UI thread keeps turning (longest stall target < 2 ms), and a section of 200 rows to its
// first painted frame (target < 20 ms).

#include "app/components/image_viewer/state/image_cache.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/attachments/state/image_preparation.h"
#include "app/features/attachments/ui/attachments_section.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kRounds = 7;

// Noise compresses badly, so a photo-sized JPEG of 4000 × 3000 comes out about 3 MB.
QByteArray photo()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    // The fixed seed gives the same pixels, and so the same JPEG, on each run of the program.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Squares of 40 pixels alternate: x = 0, y = 0 gives 170 and x = 40, y = 0 gives 90.
            // With noise of 0 to 47 the largest channel is 170 + 47 = 217, so none passes 255 and
            // spills into its neighbour.
            const int base = (x / 40 + y / 40) % 2 ? 90 : 170;
            const int n = int(random.bounded(48));
            line[x] = qRgb(base + n, base / 2 + n, 200 - base / 2 + n);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(70);
    writer.write(image);
    return bytes;
}

// A 1 ms tick on the UI thread: the longest gap between two ticks, less the tick, is the
// longest the thread was held.
class StallWatch {
public:
    StallWatch()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            // A gap of 3.4 ms counts as 2.4 ms. A tick that comes early gives a negative value,
            // which the starting 0 keeps out.
            m_longest = std::max(m_longest, double(m_since.nsecsElapsed()) / 1e6 - 1.0);
            m_since.restart();
        });
        // Runs before the tick starts, so the first timeout reads a valid time and the first gap
        // counts from construction.
        m_since.start();
        m_tick.start(1);
    }
    [[nodiscard]] double longest() const { return m_longest; }

private:
    QElapsedTimer m_since;
    QTimer m_tick;
    double m_longest = 0;
};

void preparation()
{
    const QByteArray bytes = photo();
    std::printf("fixture: %.1f MB JPEG of 4000 x 3000\n", double(bytes.size()) / 1e6);
    std::vector<double> wall;
    std::vector<double> stalls;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // A new watch for each round, so one round's longest gap doesn't carry over into the next.
        const StallWatch watch;
        bool done = false;
        attachments::UploadFile out;
        // The lambda needs its name: the coroutine reaches bytes, out and done through the
        // closure, which must therefore live until the coroutine has finished.
        auto run = [&]() -> QCoro::Task<> {
            out = co_await attachments::prepareImageForUpload({bytes, "photo.jpg", std::nullopt});
            done = true;
        };
        QCoro::Task<> running = run();
        // Each pass sleeps until an event arrives. The watch's 1 ms tick keeps waking it, so done
        // is looked at again soon after it is set.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        stalls.push_back(watch.longest());
        if (round == 0)
            std::printf("prepared: %s, %.1f MB\n", qPrintable(out.name), double(out.bytes.size()) / 1e6);
    }
    // The same tick with nothing to do: what the machine's own scheduling adds.
    {
        const StallWatch watch;
        QElapsedTimer idle;
        idle.start();
        // With nothing else to do, it is the watch's tick that ends each wait and lets the 150 ms
        // limit be checked.
        while (idle.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::printf("longest gap of the idle tick over 150 ms (the machine's own): %.2f ms\n", watch.longest());
    }
    bench_timings::printMedianAndWorst("3 MB 4000 x 3000 JPEG prepared (wall)", wall, 250);
    bench_timings::printMedianAndWorst("longest UI-thread stall meanwhile", stalls, 2);
}

void tiles()
{
    QList<models::Attachment> list;
    for (int i = 0; i < 200; ++i) {
        models::Attachment a;
        a.id = QString::number(i);
        a.filename = a.id;
        a.originalFilename = QStringLiteral("Meeting notes, part %1 with the long appendix.pdf").arg(i);
        // Every third row is plain text, starting with row 0: 67 of them, against 133 PDFs.
        a.mimeType = i % 3 ? QStringLiteral("application/pdf") : QStringLiteral("text/plain");
        a.sizeBytes = 1000 + i * 733;
        a.downloadUrl = QStringLiteral("/attachments/") + a.id + QStringLiteral("/content");
        list.append(a);
    }
    std::vector<double> first;
    for (int round = 0; round < kRounds; ++round) {
        toolkit::state::Container c;
        // Replaces the unit's build, so the rows come from the list above. The owner must match
        // the kind and id the section is given below, or the section would read a different unit.
        c.overrideBuild(attachments::entityAttachmentsProvider(attachments::AttachmentOwner("note", "n")),
                        [list](toolkit::state::Ref) -> QCoro::Task<QList<models::Attachment>> { co_return list; });
        (void)c.read(attachments::entityAttachmentsProvider(attachments::AttachmentOwner("note", "n")));
        // The list is read and its events are handled before the timer starts, so the figure
        // covers the widgets and not the delivery of the data.
        QCoreApplication::processEvents();
        bench_timings::CpuTimer timer;
        timer.start();
        // In a scrolling column, as the note's sheet and the task detail hold it.
        auto scroll = std::make_unique<QScrollArea>();
        scroll->setWidgetResizable(true);
        auto *section = new attachments::AttachmentsSection(c, "note", "n", true);
        // The scroll area takes ownership of the section. Being declared after the container, it
        // is destroyed first, so the section is gone before the container it was given.
        scroll->setWidget(section);
        scroll->resize(420, 900);
        scroll->show();
        // Handles the events that show() and the resize queued; the grab then paints the viewport
        // at once, inside the measured time.
        QApplication::processEvents();
        (void)scroll->viewport()->grab();
        first.push_back(timer.ms());
        // Checked after the time is taken, so a figure that came from fewer rows shows up in the
        // output.
        if (section->tiles().size() != 200)
            std::printf("only %lld rows\n", static_cast<long long>(section->tiles().size()));
    }
    bench_timings::printMedianAndWorst("200 attachment rows to the first painted frame", first, 20);
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {preparation, tiles});
}
