// Arbitrary bytes into the realtime stream parser. The first byte picks where the stream is cut;
// the events must not depend on the cut, and nothing may crash or trip a sanitizer.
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
    try {
        run.events += parser.feed(bytes.first(cut));
        run.events += parser.feed(bytes.sliced(cut));
        parser.finish();
    } catch (const core::sync::SseDecodeError &) {
        run.failed = true;
    }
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
