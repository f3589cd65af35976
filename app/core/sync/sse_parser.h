#pragma once
// Server-Sent Events framing for the realtime stream: bytes arrive in arbitrary chunks, are
// decoded as strict UTF-8 (a sequence may span chunks), and frames end at two line feeds.

#include "app/core/sync/realtime_event.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <optional>
#include <stdexcept>

namespace core::sync {

// Malformed UTF-8 in the stream; the connection must end.
class SseDecodeError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One frame's event; none for an empty frame, a frame without data, or data that is not an
// event object (logged as "[Realtime] SSE parse error: ").
[[nodiscard]] std::optional<RealtimeEvent> parseSseEvent(const QString &frame);

// Takes every complete frame off the front of the buffer and returns their events in order.
[[nodiscard]] QList<RealtimeEvent> splitSseFrames(QString &buffer);

class SseParser final {
public:
    // The events completed by this chunk. Throws SseDecodeError on malformed UTF-8.
    [[nodiscard]] QList<RealtimeEvent> feed(QByteArrayView chunk);
    // At the end of the stream: throws when it stopped inside a UTF-8 sequence.
    void finish();
    [[nodiscard]] const QString &pending() const { return m_buffer; }

private:
    class Decoder final : public QStringDecoder {
    public:
        Decoder() : QStringDecoder(QStringConverter::Utf8) {}
        [[nodiscard]] bool midSequence() const { return state.remainingChars != 0; }
    };
    Decoder m_decoder;
    QString m_buffer;
    bool m_failed = false;
};

} // namespace core::sync
