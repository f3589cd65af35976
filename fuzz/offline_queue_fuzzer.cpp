// Arbitrary text as the stored offline queue. Loading may keep, expire or skip entries but must
// never crash; what it keeps must write and read back equal.
#include "app/core/sync/queued_operation.h"

#include "toolkit/log/log.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    toolkit::log::setLogFile(QString());
    toolkit::log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto now = toolkit::time::Timestamp::local(2026, 1, 15, 12);
    const auto decoded = core::sync::decodeOfflineQueue(text, now);
    if (decoded.discarded && !(decoded.kept.isEmpty() && decoded.expired.isEmpty()))
        __builtin_trap();
    for (const auto &op : decoded.kept) {
        (void)core::sync::queuedOperationType(op.method, op.endpoint);
        (void)core::sync::isOfflineQueueable(op.method, op.endpoint, false);
    }
    const auto again = core::sync::decodeOfflineQueue(core::sync::encodeOfflineQueue(decoded.kept), now);
    if (again.discarded || again.unreadable != 0 || again.kept != decoded.kept)
        __builtin_trap();
    return 0;
}
