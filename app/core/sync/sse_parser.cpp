/*
 * Turns byte chunks into block texts: feed() decodes, append() normalises line ends into m_buffer,
 * and sseBlockData() reads each block that a blank line closes. The unfinished tail stays buffered
 * for the next feed() or for finish().
 */
#include "app/core/sync/sse_parser.h"

namespace core::sync {

std::optional<QString> sseBlockData(QStringView block)
{
    if (block.trimmed().isEmpty())
        return std::nullopt;
    QString joined;
    bool sawData = false;
    qsizetype start = 0;
    while (start <= block.size()) {
        qsizetype end = block.indexOf(u'\n', start);
        if (end < 0)
            end = block.size();
        const QStringView line = block.sliced(start, end - start);
        start = end + 1;
        if (line.startsWith(u':') || !line.startsWith(u"data:"))
            continue;
        // Tests sawData, not joined, so an empty first data line still counts: "data:" followed by
        // "data: b" gives "\nb".
        if (sawData)
            joined += u'\n';
        sawData = true;
        joined += line.startsWith(u"data: ") ? line.sliced(6) : line.sliced(5);
    }
    if (!sawData || joined.isEmpty())
        return std::nullopt;
    return joined;
}

void SseParser::append(QStringView text)
{
    if (!m_afterCr && !text.contains(u'\r')) {
        m_buffer += text;
        return;
    }
    m_buffer.reserve(m_buffer.size() + text.size());
    for (const QChar c : text) {
        // m_afterCr outlives the call, so "a\r" in one chunk and "\nb" in the next give "a\nb" and
        // not a false blank line.
        if (m_afterCr) {
            m_afterCr = false;
            if (c == u'\n')
                continue; // the LF of a CRLF
        }
        if (c == u'\r') {
            m_buffer += u'\n';
            m_afterCr = true;
        } else {
            m_buffer += c;
        }
    }
}

QStringList SseParser::feed(QByteArrayView chunk)
{
    if (m_failed)
        throw SseDecodeError("the stream is not valid UTF-8");
    const QString text = m_decoder.decode(chunk);
    if (m_decoder.hasError()) {
        m_failed = true;
        throw SseDecodeError("the stream is not valid UTF-8");
    }
    append(text);
    QStringList blocks;
    qsizetype start = 0;
    // The search resumes at m_scanFrom, so a long unfinished block is not rescanned for each
    // chunk. With "data: a\n" buffered it resumes at index 7, and a following "\n" completes the
    // block.
    for (qsizetype end; (end = m_buffer.indexOf(u"\n\n", std::max(start, m_scanFrom))) >= 0;
         start = end + 2) {
        if (std::optional<QString> data = sseBlockData(QStringView(m_buffer).sliced(start, end - start)))
            blocks.push_back(std::move(*data));
    }
    if (start > 0)
        m_buffer.remove(0, start);
    // A "\n" at the end may be the first half of the next blank line.
    m_scanFrom = std::max<qsizetype>(0, m_buffer.size() - 1);
    return blocks;
}

std::optional<QString> SseParser::finish()
{
    if (m_failed || m_decoder.midSequence()) {
        m_failed = true;
        throw SseDecodeError("the stream ended inside a UTF-8 sequence");
    }
    // Takes the buffer out, so a second call finds nothing left to report.
    QString rest = std::exchange(m_buffer, QString());
    m_scanFrom = 0;
    return sseBlockData(rest);
}

} // namespace core::sync
