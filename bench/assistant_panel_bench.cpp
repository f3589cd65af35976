// The assistant panel over a long conversation. A session of 1,000 messages (one in ten with
// steps) opened and laid out at a panel's width: only the rows near the viewport are made, the
// others measured (target < 50 ms); a scroll frame over it, painted (target < 8 ms); a streaming
// frame, one delta more into a 20 KB reply shown with its caret, laid out and the panel's height
// of it painted where the list follows the reply, at its end (target < 4 ms); and a keystroke in the composer holding three mentions (target < 1 ms). The first run
// counts too.

#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/components/message_text/ui/chat_message_view.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/assistant/ui/assistant_panel_content.h"
#include "app/features/assistant/ui/chat_message_list.h"
#include "app/features/quick_add/quick_add_module.h"
#include "toolkit/state/container.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {

namespace ts = toolkit::state;
using models::ChatMessage;
using models::ChatRole;
using toolkit::json::Json;

// Both the size of the host widget and of the images painted into, so that a render of the host
// fills its image exactly.
constexpr QSize kPanel(420, 900);

// Even numbers are the user's questions, odd ones the assistant's replies, each with its number in
// the text so that no two contents are equal.
QList<ChatMessage> conversation(int count)
{
    QList<ChatMessage> messages;
    for (int i = 0; i < count; ++i) {
        ChatMessage message;
        message.id = QStringLiteral("m%1").arg(i);
        message.sessionId = QStringLiteral("s");
        message.role = i % 2 == 0 ? ChatRole::user : ChatRole::assistant;
        message.content = i % 2 == 0 ? QStringLiteral("What is on my list for the harbour project, number %1?").arg(i)
                                     : QStringLiteral("You have **three** tasks for it: call the suppliers, confirm the "
                                                      "timber order and book the review. Message %1.")
                                           .arg(i);
        // Matches 1, 11, 21 and so on, which are all odd, so the steps land only on assistant
        // messages: 100 of 1,000.
        if (i % 10 == 1)
            message.toolCalls = models::JsonObject(Json{
                {"call_" + std::to_string(i),
                 {{"name", "get_tasks"}, {"result", {{"success", true}, {"result_type", "task_list"}, {"tasks", Json::array()}}}}}});
        messages.push_back(std::move(message));
    }
    return messages;
}

// Gives a themed widget of the panel's size whose layout has no margins, so the one widget added
// to it gets the full width. The caller owns the host, and the host owns what is parented to it.
std::unique_ptr<QWidget> themedHost()
{
    auto host = std::make_unique<QWidget>();
    theme::applyTheme(host.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    auto *column = new QVBoxLayout(host.get());
    column->setContentsMargins(0, 0, 0, 0);
    host->resize(kPanel);
    return host;
}

void paint(QWidget *widget, QImage &target)
{
    QPainter painter(&target);
    widget->render(&painter);
}

// Opens the conversation ten times, each time with a new container and host so that no rows are
// carried over, and scrolls up through each from its end.
void printOpenAndScroll()
{
    const QList<ChatMessage> messages = conversation(1000);
    std::vector<double> opened;
    std::vector<double> scrolled;
    int made = 0;
    QImage target(kPanel, QImage::Format_ARGB32_Premultiplied);
    for (int run = 0; run < 10; ++run) {
        // Declared before the host, so it outlives the rows, which are given a reference to it and
        // are destroyed with the host.
        ts::Container container;
        auto host = themedHost();
        bench_timings::CpuTimer timer;
        timer.start();
        auto *rows = new assistant::ChatMessageRows(container, QStringLiteral("s"), {}, host.get());
        host->layout()->addWidget(rows);
        host->show();
        rows->setRows(messages, false, false);
        // Jumping to the end is part of the opening's figure, and it is where the scroll frames
        // below start from.
        rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
        opened.push_back(timer.ms());
        made = rows->widgetsMade();
        for (int frame = 0; frame < 20; ++frame) {
            timer.start();
            // Each frame goes 120 pixels up, 2,400 over the twenty frames, so new rows keep coming
            // into view.
            rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->value() - 120);
            paint(host.get(), target);
            scrolled.push_back(timer.ms());
        }
    }
    // The number from the last run; the earlier ones are overwritten.
    std::printf("1,000 messages: %d row widgets made\n", made);
    bench_timings::printMedianAndWorst("a 1,000-message session opened and laid out", opened, 50);
    bench_timings::printMedianAndWorst("a scroll frame over it, painted", scrolled, 8);
}

void printStreamingFrame()
{
    QString reply;
    // The sentence has 72 characters, so the loop stops after 285 of them, at 20,520, the first
    // length not below 20,480.
    while (reply.size() < 20 * 1024)
        reply += QStringLiteral("The suppliers want the timber order confirmed in writing before Friday. ");
    auto host = themedHost();
    message_text::ChatMessageView::Inputs inputs;
    inputs.message.id = QStringLiteral("streaming");
    inputs.message.role = ChatRole::assistant;
    inputs.message.content = reply;
    inputs.isStreaming = true;
    inputs.showActions = false;
    auto *view = new message_text::ChatMessageView(inputs, host.get());
    host->layout()->addWidget(view);
    host->show();
    QImage target(kPanel, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> frames;
    for (int frame = 0; frame < 40; ++frame) {
        bench_timings::CpuTimer timer;
        timer.start();
        // The reply keeps growing, by five characters a frame and 200 over the forty, and the view
        // is given the whole text each time, not only the delta.
        inputs.message.content += QStringLiteral("word ");
        view->setInputs(inputs);
        // No event loop runs between the frames, so a posted layout request would wait. Laying out
        // here puts the work into the figure and makes the height read below that of the new text.
        host->layout()->activate();
        // The host grew to the whole reply; the panel shows its last screen.
        QPainter painter(&target);
        // The lowest panel's height of the view: at a height of 2,000 the strip starts at 1,100
        // and is 900 tall. A view shorter than the panel is taken from its top.
        const QRect shown(0, std::max(0, view->height() - kPanel.height()), kPanel.width(), kPanel.height());
        // The strip's top left corner is drawn at the image's origin, so the image needs to be
        // only as large as the panel.
        view->render(&painter, QPoint(), QRegion(shown));
        frames.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst("a streaming frame (one delta into a 20 KB reply)", frames, 4);
}

void printKeystroke()
{
    ts::Container container;
    auto host = themedHost();
    auto *composer = new assistant::ChatComposer(container, {QStringLiteral("Message Varnoset\u2026"), {}, {}}, host.get());
    host->layout()->addWidget(composer);
    host->show();
    QList<mention_text::MentionSpan> spans;
    QString text = QStringLiteral("Ask ");
    for (const char *name : {"@Ada", "@Harbour project", "@Timber order"}) {
        mention_text::MentionSpan span;
        span.entityId = QString::fromLatin1(name);
        span.entityType = QStringLiteral("task");
        span.title = QString::fromLatin1(name).mid(1);
        // Offsets into the text as built so far, the end being one past the last character. After
        // the four characters of the opening, @Ada covers 4 to 8, @Harbour project 13 to 29 and
        // @Timber order 34 to 47.
        span.start = text.size();
        text += QString::fromLatin1(name);
        span.end = text.size();
        spans.push_back(span);
        text += QStringLiteral(" and ");
    }
    // Text and spans have to be handed over together, as the offsets hold for exactly this text.
    composer->restore(text, spans);
    composer->field()->setFocus();
    std::vector<double> keys;
    for (int i = 0; i < 60; ++i) {
        bench_timings::CpuTimer timer;
        timer.start();
        // A keystroke is the press and the release. sendEvent delivers each at once and returns
        // when it has been handled, so the timer covers the handling but not what the field posts
        // for a later event loop.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(composer->field(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(composer->field(), &release);
        keys.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst("a keystroke in the composer with three mentions", keys, 1);
}

// Unlike the opening measured in printOpenAndScroll, the time here includes making the container
// and the themed host, and the list is not scrolled to its end.
void BM_OpenThousandMessages(benchmark::State &state)
{
    const QList<ChatMessage> messages = conversation(1000);
    for (auto _ : state) {
        ts::Container container;
        auto host = themedHost();
        auto *rows = new assistant::ChatMessageRows(container, QStringLiteral("s"), {}, host.get());
        host->layout()->addWidget(rows);
        host->show();
        rows->setRows(messages, false, false);
        benchmark::DoNotOptimize(rows->contentHeight());
    }
}
BENCHMARK(BM_OpenThousandMessages)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which picks its platform when it is constructed.
    // A platform set from outside is kept, so the bench can also run in a real window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    icons::ensureFontsLoaded();
    theme::installThemeStyle();
    toolkit::motion::setReducedMotion(true);
    // The composer's field is the quick add's, as the shell registers it.
    quick_add::registerModule();
    // The figures first: Google Benchmark's runs would warm every cache the first run pays for.
    printOpenAndScroll();
    printStreamingFrame();
    printKeystroke();
    // Google Benchmark reads its options only here, after the application has taken out Qt's own,
    // so a filter on the command line affects the registered benchmark and not the three figures
    // above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
