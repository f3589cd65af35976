#pragma once
// Server-Sent Events framing, shared by the realtime stream and the assistant's replies: bytes
// arrive in arbitrary chunks and are decoded as strict UTF-8 (a sequence may span chunks); a
// CRLF, a lone LF or a lone CR ends a line (a CR at a chunk's end waits to see whether an LF
// follows), a blank line ends a block, and a block without one is read when the stream ends.
// Of a block, comment lines (":") are skipped and the "data:" lines joined with "\n"; each
// reader makes its own events from that text.

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <stdexcept>

namespace core::sync {

// Malformed UTF-8 in the stream; the connection must end.
class SseDecodeError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The joined data of one block (lines already split at "\n"): none for a blank block, one
// without data lines, or one whose data is empty. "data: " gives the text after the space,
// "data:" the text after the colon; "event:", "id:", "retry:" and other lines are ignored.
[[nodiscard]] std::optional<QString> sseBlockData(QStringView block);

class SseParser final {
public:
    // The data of each block this chunk completed, in order. Throws SseDecodeError on
    // malformed UTF-8; once it has, every later call throws too.
    [[nodiscard]] QStringList feed(QByteArrayView chunk);
    // At the end of the stream: the data of a last block that no blank line closed (none when
    // what is left is blank). Throws when the stream stopped inside a UTF-8 sequence.
    [[nodiscard]] std::optional<QString> finish();
    // The text after the last complete block, line ends already made "\n".
    [[nodiscard]] const QString &pending() const { return m_buffer; }

private:
    class Decoder final : public QStringDecoder {
    public:
        Decoder() : QStringDecoder(QStringConverter::Utf8) {}
        [[nodiscard]] bool midSequence() const { return state.remainingChars != 0; }
    };
    void append(QStringView text);

    Decoder m_decoder;
    QString m_buffer;
    // Where the search for the next blank line goes on: the text before it holds none.
    qsizetype m_scanFrom = 0;
    bool m_afterCr = false;
    bool m_failed = false;
};

} // namespace core::sync
