#include "app/core/sync/sse_parser.h"

#include "toolkit/log/log.h"

namespace core::sync {

std::optional<RealtimeEvent> parseSseEvent(const QString &frame)
{
    if (frame.trimmed().isEmpty())
        return std::nullopt;
    QStringList data;
    bool sawData = false;
    for (const QString &line : frame.split(u'\n')) {
        if (line.startsWith(u':'))
            continue;
        if (line.startsWith(u"data: ")) {
            data.push_back(line.mid(6));
            sawData = true;
        } else if (line.startsWith(u"data:")) {
            data.push_back(line.mid(5));
            sawData = true;
        }
    }
    if (!sawData)
        return std::nullopt;
    const QString joined = data.join(u'\n');
    if (joined.isEmpty())
        return std::nullopt;
    QString error;
    const auto json = toolkit::json::tryParse(joined.toUtf8(), &error);
    if (!json) {
        appLog(QStringLiteral("[Realtime] SSE parse error: ") + error);
        return std::nullopt;
    }
    if (!json->is_object()) {
        appLog(QStringLiteral("[Realtime] SSE parse error: expected an object, got ")
               + toolkit::json::typeName(*json));
        return std::nullopt;
    }
    return realtimeEventFromJson(*json);
}

QList<RealtimeEvent> splitSseFrames(QString &buffer)
{
    QList<RealtimeEvent> events;
    qsizetype start = 0;
    for (qsizetype end; (end = buffer.indexOf(u"\n\n", start)) >= 0; start = end + 2) {
        if (auto event = parseSseEvent(buffer.sliced(start, end - start)))
            events.push_back(std::move(*event));
    }
    buffer.remove(0, start);
    return events;
}

QList<RealtimeEvent> SseParser::feed(QByteArrayView chunk)
{
    if (m_failed)
        throw SseDecodeError("the stream is not valid UTF-8");
    const QString text = m_decoder.decode(chunk);
    if (m_decoder.hasError()) {
        m_failed = true;
        throw SseDecodeError("the stream is not valid UTF-8");
    }
    m_buffer += text;
    return splitSseFrames(m_buffer);
}

void SseParser::finish()
{
    if (m_failed || m_decoder.midSequence()) {
        m_failed = true;
        throw SseDecodeError("the stream ended inside a UTF-8 sequence");
    }
}

} // namespace core::sync
