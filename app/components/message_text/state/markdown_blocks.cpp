/*
 * Walks the text line by line from a known cut and keeps the latest line start that can serve as
 * the next one. While a fence is open, lines are tested only for closing it. No parser runs here:
 * the tests look at single lines.
 */
#include "app/components/message_text/state/markdown_blocks.h"

namespace message_text {
namespace {

bool isBlank(QStringView line)
{
    return line.trimmed().isEmpty();
}

// "```" or "~~~" (three or more) after at most three spaces: its character and length.
std::pair<QChar, qsizetype> fenceOf(QStringView line)
{
    qsizetype at = 0;
    while (at < line.size() && at < 3 && line.at(at) == QLatin1Char(' '))
        ++at;
    // Four leading spaces leave `at` on a space, so such a line is no fence.
    if (at >= line.size() || (line.at(at) != QLatin1Char('`') && line.at(at) != QLatin1Char('~')))
        return {QChar(), 0};
    const QChar mark = line.at(at);
    qsizetype length = 0;
    while (at + length < line.size() && line.at(at + length) == mark)
        ++length;
    return length >= 3 ? std::pair{mark, length} : std::pair{QChar(), qsizetype(0)};
}

bool isListItem(QStringView line)
{
    if (line.size() >= 2 && (line.at(0) == QLatin1Char('-') || line.at(0) == QLatin1Char('*') || line.at(0) == QLatin1Char('+'))
        && (line.at(1) == QLatin1Char(' ') || line.at(1) == QLatin1Char('\t')))
        return true;
    qsizetype digits = 0;
    while (digits < line.size() && digits < 9 && line.at(digits).isDigit())
        ++digits;
    return digits > 0 && digits + 1 < line.size()
           && (line.at(digits) == QLatin1Char('.') || line.at(digits) == QLatin1Char(')'))
           && (line.at(digits + 1) == QLatin1Char(' ') || line.at(digits + 1) == QLatin1Char('\t'));
}

} // namespace

// For "a\n\nb\n" and 0 the blank line makes "b" a cut and the result is 3; without the final
// newline it stays 0.
qsizetype stableBlockBoundary(const QString &text, qsizetype from)
{
    qsizetype best = from;
    bool previousBlank = false;
    QChar fence;
    qsizetype fenceLength = 0;
    qsizetype start = from;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), start);
        // A last line without its newline may still grow: it is never a cut.
        if (newline < 0)
            break;
        const QStringView line = QStringView(text).mid(start, newline - start);
        const auto [mark, length] = fenceOf(line);
        if (fenceLength > 0) {
            // The same character, at least as many times and with nothing after it, closes the
            // fence: "```cpp" does not.
            if (mark == fence && length >= fenceLength && isBlank(line.mid(line.indexOf(mark) + length)))
                fenceLength = 0;
            previousBlank = false;
        } else {
            // A list item after a blank line can still join the list above and loosen it, so it is
            // no cut. isBlank() is tested first, which keeps at(0) off an empty line.
            if (previousBlank && !isBlank(line) && !line.at(0).isSpace() && !isListItem(line))
                best = start;
            if (length > 0) {
                fence = mark;
                fenceLength = length;
            }
            previousBlank = isBlank(line);
        }
        start = newline + 1;
    }
    return best;
}

} // namespace message_text
