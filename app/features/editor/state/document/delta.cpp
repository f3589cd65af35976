/*
 * Edits a block's text as a list of attributed runs, keeping the list in its single normal form.
 * Range edits check their bounds, cut runs with splitAt so that the range starts and ends on run
 * borders, change whole runs, and let mergeAround join equal neighbours again. Between those steps
 * the list may break the rule against equal neighbours, so no edit may return before merging.
 * m_length is kept in step with the runs and is what checkRange tests against. Reading from JSON
 * and slicing build their result through append, which keeps the same rules run by run.
 */
#include "app/features/editor/state/document/delta.h"

#include <stdexcept>
#include <type_traits>

namespace editor::document {

// Null is the only form for "no attributes". sameAttributes treats null and an empty object as
// different, so an empty object let through here would keep equal-looking neighbours apart.
Attributes makeAttributes(Json object)
{
    if (!object.is_object() || object.empty())
        return {};
    return std::make_shared<const Json>(std::move(object));
}

bool sameAttributes(const Attributes &a, const Attributes &b)
{
    // Runs cut from one another share the same object, so the pointer comparison settles the
    // common case without comparing contents. It also covers two nulls.
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return *a == *b;
}

Delta::Delta(QString text, Attributes attributes)
{
    append(TextRun{std::move(text), std::move(attributes)});
}

namespace {

// J is deduced as a const or a non-const reference, and that alone decides whether attribute
// objects are copied or moved out of the list.
template<typename J>
std::optional<Delta> readRuns(J &&list)
{
    if (!list.is_array())
        return std::nullopt;
    // Checked first, so that a list kept as stored is never half taken over.
    for (const Json &op : list) {
        if (!op.is_object())
            return std::nullopt;
        const Json *insert = nullptr;
        for (auto it = op.begin(); it != op.end(); ++it) {
            if (it.key() == "insert")
                insert = &it.value();
            else if (it.key() != "attributes" || !it.value().is_object())
                return std::nullopt;
        }
        if (!insert || !insert->is_string())
            return std::nullopt;
    }
    Delta delta;
    for (auto &op : list) {
        const std::string &utf8 = op.find("insert")->template get_ref<const std::string &>();
        Attributes attributes;
        if (auto found = op.find("attributes"); found != op.end()) {
            // An empty attribute object is written back as none; equal neighbours merge.
            if constexpr (std::is_const_v<std::remove_reference_t<J>>)
                attributes = makeAttributes(*found);
            else
                attributes = makeAttributes(std::move(*found));
        }
        // Lengths count UTF-16 units, not the bytes of the stored UTF-8: an emoji outside the
        // basic plane takes four bytes there but adds 2 to the length. Empty inserts vanish in
        // append.
        delta.append(TextRun{QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), std::move(attributes)});
    }
    return delta;
}

} // namespace

std::optional<Delta> Delta::fromJson(const Json &list)
{
    return readRuns(list);
}

std::optional<Delta> Delta::fromJson(Json &&list)
{
    // The named parameter is an lvalue of non-const type, so readRuns takes its moving branch. The
    // caller's list loses its attribute objects on success, but is untouched when the result is
    // none.
    return readRuns(list);
}

Json Delta::toJson() const
{
    Json list = Json::array();
    for (const TextRun &run : m_runs) {
        Json op = Json::object();
        op["insert"] = run.text.toStdString();
        if (run.attributes)
            op["attributes"] = *run.attributes;
        list.push_back(std::move(op));
    }
    return list;
}

QString Delta::plainText() const
{
    if (m_runs.size() == 1)
        return m_runs.front().text; // shared, not copied
    QString text;
    text.reserve(m_length);
    for (const TextRun &run : m_runs)
        text += run.text;
    return text;
}

void Delta::append(TextRun run)
{
    if (run.text.isEmpty())
        return;
    // The length is added before either branch, since the text is moved away in the second one.
    m_length += run.text.size();
    if (!m_runs.empty() && sameAttributes(m_runs.back().attributes, run.attributes)) {
        m_runs.back().text += run.text;
        return;
    }
    m_runs.push_back(std::move(run));
}

void Delta::checkRange(qsizetype offset, qsizetype length) const
{
    // The remaining length is compared by subtraction, because offset + length could overflow.
    // With a text of 5, offset 3 and length 3 fail as 3 > 2, while offset 5 with length 0 is
    // allowed.
    if (offset < 0 || length < 0 || offset > m_length || length > m_length - offset)
        throw std::out_of_range("text range " + std::to_string(offset) + "+" + std::to_string(length)
                                + " outside a text of " + std::to_string(m_length));
}

// May leave two neighbours with equal attributes, so the caller has to merge afterwards. For runs
// "ab" and "cd", offset 2 returns 1 without a cut, offset 3 cuts "cd" and returns 2, and offset 4
// returns the run count.
std::size_t Delta::splitAt(qsizetype offset)
{
    qsizetype start = 0;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const qsizetype size = m_runs[i].text.size();
        if (offset == start)
            return i;
        if (offset < start + size) {
            TextRun tail{m_runs[i].text.mid(offset - start), m_runs[i].attributes};
            m_runs[i].text.truncate(offset - start);
            m_runs.insert(m_runs.begin() + std::ptrdiff_t(i) + 1, std::move(tail));
            return i + 1;
        }
        start += size;
    }
    return m_runs.size();
}

// Merges equal neighbours among the runs from..to (and the one on each side) and drops empty
// ones; the runs outside that window were already in order with their neighbours.
void Delta::mergeAround(std::size_t from, std::size_t to)
{
    if (m_runs.empty())
        return;
    const std::size_t first = from == 0 ? 0 : from - 1;
    const std::size_t last = std::min(to + 1, m_runs.size() - 1);
    // Compacts in place: out is the next slot to fill and never passes i. Equal runs "ab", "",
    // "cd" become "abcd" in the first slot with out at 1, and the two leftover slots are erased
    // below.
    std::size_t out = first;
    for (std::size_t i = first; i <= last; ++i) {
        if (m_runs[i].text.isEmpty())
            continue;
        if (out > first && sameAttributes(m_runs[out - 1].attributes, m_runs[i].attributes)) {
            m_runs[out - 1].text += m_runs[i].text;
            continue;
        }
        if (out != i)
            m_runs[out] = std::move(m_runs[i]);
        ++out;
    }
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(out), m_runs.begin() + std::ptrdiff_t(last) + 1);
}

void Delta::insert(qsizetype offset, const QString &text, const Attributes &attributes)
{
    checkRange(offset, 0);
    if (text.isEmpty())
        return;
    // Typing inside or at the end of a run with the same attributes: no split at all.
    qsizetype start = 0;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const qsizetype size = m_runs[i].text.size();
        // Both ends of a run count as inside it. At a border the left run is tried first, then the
        // right one, so a new run is made only when neither carries these attributes.
        if (offset >= start && offset <= start + size && sameAttributes(m_runs[i].attributes, attributes)) {
            m_runs[i].text.insert(offset - start, text);
            m_length += text.size();
            return;
        }
        if (offset < start + size)
            break;
        start += size;
    }
    const std::size_t at = splitAt(offset);
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(at), TextRun{text, attributes});
    m_length += text.size();
    mergeAround(at, at);
}

void Delta::insert(qsizetype offset, const Delta &text)
{
    checkRange(offset, 0);
    if (text.isEmpty())
        return;
    // A single run goes through the other overload, which can often extend an existing run without
    // a split.
    if (text.m_runs.size() == 1) {
        insert(offset, text.m_runs.front().text, text.m_runs.front().attributes);
        return;
    }
    const std::size_t at = splitAt(offset);
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(at), text.m_runs.begin(), text.m_runs.end());
    m_length += text.m_length;
    // The window covers all inserted runs; mergeAround itself adds the neighbour on each side,
    // where the first and last inserted run may match the old text.
    mergeAround(at, at + text.m_runs.size() - 1);
}

void Delta::remove(qsizetype offset, qsizetype length)
{
    checkRange(offset, length);
    if (length == 0)
        return;
    const std::size_t first = splitAt(offset);
    // Splitting at the end second keeps first valid, because this cut can only insert a run after
    // that index.
    const std::size_t end = splitAt(offset + length);
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(end));
    m_length -= length;
    // Removal brings together two runs that were apart. With nothing left on one side there is no
    // new pair to compare.
    if (first > 0 && first < m_runs.size())
        mergeAround(first, first);
}

Delta Delta::slice(qsizetype offset, qsizetype length) const
{
    checkRange(offset, length);
    Delta out;
    qsizetype start = 0;
    const qsizetype end = offset + length;
    for (const TextRun &run : m_runs) {
        const qsizetype runEnd = start + run.text.size();
        // Takes the overlap of run and range, in offsets relative to the run. For runs "abc" and
        // "def", slice(2, 3) takes "c" from the first and "de" from the second, then stops.
        if (runEnd > offset && start < end) {
            const qsizetype from = std::max(offset, start) - start;
            const qsizetype to = std::min(end, runEnd) - start;
            out.append(TextRun{run.text.mid(from, to - from), run.attributes});
        }
        if (runEnd >= end)
            break;
        start = runEnd;
    }
    return out;
}

void Delta::format(qsizetype offset, qsizetype length, const Json &changes)
{
    checkRange(offset, length);
    if (length == 0 || !changes.is_object() || changes.empty())
        return;
    const std::size_t first = splitAt(offset);
    const std::size_t end = splitAt(offset + length);
    for (std::size_t i = first; i < end; ++i) {
        // Works on a copy, since other runs and other deltas may share the same attribute object.
        Json next = m_runs[i].attributes ? *m_runs[i].attributes : Json::object();
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.value().is_null())
                next.erase(it.key());
            else
                next[it.key()] = it.value();
        }
        m_runs[i].attributes = makeAttributes(std::move(next));
    }
    // The formatted runs may now equal each other or the text just outside the range, so both
    // edges are included.
    mergeAround(first, end - 1);
}

void Delta::restoreAttributes(qsizetype offset, const Delta &pattern)
{
    checkRange(offset, pattern.length());
    if (pattern.isEmpty())
        return;
    const std::size_t first = splitAt(offset);
    const std::size_t end = splitAt(offset + pattern.length());
    std::vector<TextRun> replaced;
    qsizetype at = 0;
    QString text;
    // Only the attributes come from the pattern; the characters are those now in the range, cut
    // again at the pattern's run lengths. The equal total length makes the pieces cover the range
    // exactly.
    for (std::size_t i = first; i < end; ++i)
        text += m_runs[i].text;
    for (const TextRun &run : pattern.m_runs) {
        replaced.push_back(TextRun{text.mid(at, run.text.size()), run.attributes});
        at += run.text.size();
    }
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(end));
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(first), replaced.begin(), replaced.end());
    mergeAround(first, first + replaced.size() - 1);
}

Attributes Delta::attributesAt(qsizetype offset) const
{
    qsizetype start = 0;
    for (const TextRun &run : m_runs) {
        start += run.text.size();
        // The range is open at its start and closed at its end, so an offset on a border belongs
        // to the run before it.
        if (offset <= start && offset > start - run.text.size())
            return run.attributes;
    }
    // Offset 0 has no character before it and takes the first run's attributes. An offset past the
    // end gives null instead of throwing.
    return m_runs.empty() || offset != 0 ? Attributes() : m_runs.front().attributes;
}

// Comparing run by run is enough because each text has one normal form; the same styled text
// cannot be split differently.
bool operator==(const Delta &a, const Delta &b)
{
    if (a.m_length != b.m_length || a.m_runs.size() != b.m_runs.size())
        return false;
    for (std::size_t i = 0; i < a.m_runs.size(); ++i)
        if (a.m_runs[i].text != b.m_runs[i].text || !sameAttributes(a.m_runs[i].attributes, b.m_runs[i].attributes))
            return false;
    return true;
}

} // namespace editor::document
