// Arbitrary bytes into the event stream framing and the realtime reader. The first byte picks where the stream is cut;
// the events must not depend on the cut, and nothing may crash or trip a sanitizer.
#include "app/core/sync/realtime_event.h"
#include "app/core/sync/sse_parser.h"

#include "toolkit/log/log.h"

#include <cstdint>

namespace {

struct Run {
    QList<core::sync::RealtimeEvent> events;
    bool failed = false;
};

Run feed(QByteArrayView bytes, qsizetype cut)
{
    Run run;
    core::sync::SseParser parser;
    QStringList blocks;
    try {
        blocks += parser.feed(bytes.first(cut));
        blocks += parser.feed(bytes.sliced(cut));
        if (std::optional<QString> last = parser.finish())
            blocks.push_back(*last);
    } catch (const core::sync::SseDecodeError &) {
        run.failed = true;
    }
    for (const QString &data : blocks)
        if (auto event = core::sync::realtimeEventFromData(data))
            run.events.push_back(std::move(*event));
    return run;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    toolkit::log::setLogFile(QString());
    toolkit::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(data[0]) % (bytes.size() + 1);
    const Run whole = feed(bytes, 0);
    const Run split = feed(bytes, cut);
    if (whole.failed != split.failed)
        __builtin_trap();
    if (!whole.failed && whole.events != split.events)
        __builtin_trap();
    for (const auto &event : whole.events)
        if (const auto *reminder = std::get_if<core::sync::ReminderEvent>(&event))
            (void)core::sync::reminderKey(*reminder);
    return 0;
}
