/*
 * Reads an item's text as lines and finds the item links written in it. itemTextLines fetches the
 * text, itemMentions picks out the linked items with a snippet, and plainLine and sentencesOf
 * prepare a line for reading. All but the first rest on linkSpans, which alone decides what counts
 * as an item link. Much of the work is done on views into the caller's line, so that line must
 * outlive the spans and sentences taken from it.
 */
#include "server/links/link_text.h"

#include "server/links/item_kinds.h"
#include "server/text/note_plain_text.h"
#include "server/store/database.h"

#include <set>
#include <utility>

namespace server {

namespace {

// Empty lines are dropped: "a\n\nb" adds "a" and "b", and an empty text adds nothing.
void appendLines(const std::string &text, std::vector<std::string> &out)
{
    std::size_t start = 0;
    // start may equal the size, after a closing newline; substr then gives an empty string and the
    // search ends the loop.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty())
            out.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

bool isHexOrDash(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-';
}

// The three views point into the line that was searched. In "[@Ann](person:...)" begin is 0, the
// label is "@Ann" with its "@", and the kind is "person".
struct LinkSpan final {
    std::size_t begin; // at "["
    std::size_t end;   // after ")"
    std::string_view label;
    std::string_view kind;
    std::string_view id;
};

// The item links of a line, in order.
std::vector<LinkSpan> linkSpans(std::string_view line)
{
    std::vector<LinkSpan> spans;
    std::size_t from = 0;
    while (true) {
        const std::size_t middle = line.find("](", from);
        if (middle == std::string_view::npos)
            break;
        // Moved on before the checks, so every rejected candidate still makes progress and the
        // search goes on right after its "](".
        from = middle + 2;
        const std::size_t open = line.rfind('[', middle);
        if (open == std::string_view::npos)
            continue;
        const std::size_t colon = line.find(':', middle + 2);
        if (colon == std::string_view::npos)
            continue;
        // The known kinds tell an item link from an ordinary one: "[x](https:...)" gives the kind
        // "https" and is passed over.
        const std::string_view kind = line.substr(middle + 2, colon - middle - 2);
        if (!itemKindNamed(kind))
            continue;
        std::size_t close = colon + 1;
        while (close < line.size() && isHexOrDash(line[close]))
            ++close;
        // The id must be exactly 36 hex digits or dashes with ")" right behind it. Where the
        // dashes stand is not checked.
        if (close >= line.size() || line[close] != ')' || close - colon - 1 != 36)
            continue;
        // The nearest "[" may belong to the link before, as in "[a](task:...) b](note:...)".
        // Refusing it keeps the spans in order and apart, which plainLine and sentencesOf count
        // on.
        if (!spans.empty() && open < spans.back().end)
            continue;
        spans.push_back({open, close + 1, line.substr(open + 1, middle - open - 1), kind,
                         line.substr(colon + 1, 36)});
        from = close + 1;
    }
    return spans;
}

std::string_view blanksTrimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Only tasks and notes have text here; another kind gives no lines, just like an item that is
// missing or a deleted note.
std::vector<std::string> itemTextLines(Database &database, const std::string &userId,
                                       std::string_view kind, const std::string &id)
{
    std::vector<std::string> lines;
    if (kind == "task") {
        Statement query(database, "SELECT title, COALESCE(description, '') FROM tasks WHERE user_id = ? AND id = ?");
        query.bind(1, userId).bind(2, id);
        if (!query.step())
            return lines;
        appendLines(query.text(0), lines);
        appendLines(query.text(1), lines);
    } else if (kind == "note") {
        Statement query(database, "SELECT title, COALESCE(content, ''), content_delta FROM notes "
                                  "WHERE user_id = ? AND id = ? AND deleted_at IS NULL");
        query.bind(1, userId).bind(2, id);
        if (!query.step())
            return lines;
        appendLines(query.text(0), lines);
        const std::optional<std::string> delta = query.optionalText(2);
        // The document is preferred, with its mentions written as item links so that linkSpans can
        // find them. A note without one, or with one that yields no text, falls back to its plain
        // content.
        const std::optional<std::string> document =
            delta ? documentPlainText(*delta, MentionForm::link) : std::nullopt;
        appendLines(document ? *document : query.text(1), lines);
    }
    return lines;
}

std::vector<ItemMention> itemMentions(const std::vector<std::string> &lines)
{
    std::vector<ItemMention> found;
    // The pairs are views into the spans' line, which is an element of lines and so lives through
    // the whole walk.
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const std::string &line : lines) {
        const std::vector<LinkSpan> spans = linkSpans(line);
        if (spans.empty())
            continue;
        const std::vector<std::string_view> sentences = sentencesOf(line);
        for (const LinkSpan &span : spans) {
            if (!seen.emplace(span.kind, span.id).second)
                continue;
            // The whole line is the snippet should no sentence hold the link's start.
            std::string_view sentence = line;
            for (const std::string_view s : sentences) {
                // Sentences are views into this same line, so the distance between the pointers is
                // the sentence's offset.
                const std::size_t at = std::size_t(s.data() - line.data());
                if (span.begin >= at && span.begin < at + s.size()) {
                    sentence = s;
                    break;
                }
            }
            found.push_back({std::string(span.kind), std::string(span.id), plainLine(sentence)});
        }
    }
    return found;
}

// "Ask [@Ann](person:...) now" becomes "Ask Ann now". Only one leading "@" is dropped, and text
// that is no item link is copied as it stands.
std::string plainLine(std::string_view line)
{
    std::string out;
    std::size_t at = 0;
    for (const LinkSpan &span : linkSpans(line)) {
        out.append(line.substr(at, span.begin - at));
        std::string_view label = span.label;
        if (!label.empty() && label.front() == '@')
            label.remove_prefix(1);
        out.append(label);
        at = span.end;
    }
    out.append(line.substr(at));
    return out;
}

// "v1.2 is out. Go!" gives "v1.2 is out." and "Go!": the first full stop is followed by a digit
// and closes nothing.
std::vector<std::string_view> sentencesOf(std::string_view line)
{
    std::vector<std::string_view> out;
    // Brackets of an item link may hold a full stop; a sentence does not end inside one.
    const std::vector<LinkSpan> spans = linkSpans(line);
    std::size_t start = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The spans are in order, so one index moving forward along with i is enough.
        while (next < spans.size() && spans[next].end <= i)
            ++next;
        if (next < spans.size() && i >= spans[next].begin)
            continue;
        const char c = line[i];
        if ((c == '.' || c == '!' || c == '?') && (i + 1 == line.size() || line[i + 1] == ' ')) {
            const std::string_view s = blanksTrimmed(line.substr(start, i + 1 - start));
            if (!s.empty())
                out.push_back(s);
            start = i + 1;
        }
    }
    // Text after the last closing mark counts as a sentence too.
    const std::string_view rest = blanksTrimmed(line.substr(start));
    if (!rest.empty())
        out.push_back(rest);
    return out;
}

} // namespace server
