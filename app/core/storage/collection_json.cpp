/*
 * Turns the text of a JSON collection into an object and back, and copies an object's members out
 * as a list of rows. parseCollection first tries large texts in parallel: splitMembers cuts the
 * text between members, each piece runs through parseSerial and its own Builder, and a
 * CollectionBuilder joins the results in order. When that path gives nothing, the whole text goes
 * through parseSerial, and only this last step reports an error, so a piece may fail without a
 * message.
 */
#include "app/core/storage/collection_json.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace storage {

// Finds the member of this name through the index, or appends a null one. The names a, b, a give
// positions 0, 1 and 0 again, so a repeated name reuses its first place.
Json &CollectionBuilder::slot(const std::string &name)
{
    const auto [it, inserted] = m_index.try_emplace(name, m_members.size());
    if (inserted)
        m_members.emplace_back(name, Json());
    return m_members[it->second].second;
}

Json CollectionBuilder::take()
{
    // Built once at its final size: growing a vector of pairs with const keys copies the keys.
    Json object = Json::object();
    // The cast reaches the vector beneath the ordered map, so members are appended without the
    // search for an equal name that the map's own emplace makes. This is right only because slot
    // has already made the names unique.
    auto &members = static_cast<std::vector<std::pair<const std::string, Json>> &>(
        object.get_ref<Json::object_t &>());
    members.reserve(m_members.size());
    for (auto &[name, value] : m_members)
        members.emplace_back(std::move(name), std::move(value));
    // The names and values have been moved out. Both containers are emptied together, since an
    // index left behind would point at members that are gone.
    m_members.clear();
    m_index.clear();
    return object;
}

namespace {

// Builds the document from parser events, bottom-up: each open container gathers its members
// and becomes a value only when it closes, so an object's member list is allocated once at its
// final size (growing a vector of pairs with const keys copies every key on each growth).
// The top-level object goes through a CollectionBuilder.
class Builder final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool v) override { return add(Json(v)); }
    bool number_integer(number_integer_t v) override { return add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return add(Json(v)); }
    // The number's spelling in the text is not kept, only its value.
    bool number_float(number_float_t v, const string_t &) override { return add(Json(v)); }
    bool string(string_t &v) override { return add(Json(std::move(v))); }
    bool binary(binary_t &) override { return fail(QStringLiteral("binary values are not JSON")); }
    bool start_object(std::size_t) override
    {
        if (!m_started) {
            m_started = true;
            m_isObject = true;
            return true;
        }
        open(false);
        return true;
    }
    // The name waits in the innermost open object until its value is complete. When that value is
    // itself a container, the name stays in the parent's frame while the child is built in the
    // next one.
    bool key(string_t &name) override
    {
        if (m_depth == 0)
            m_topKey = std::move(name);
        else
            m_frames[m_depth - 1].key = std::move(name);
        return true;
    }
    bool end_object() override
    {
        if (m_depth == 0)
            return true; // the collection itself
        // The frame is popped before add runs, so the finished object lands in its parent, or in
        // the top-level collection when the depth is back at 0.
        Frame &frame = m_frames[--m_depth];
        Json object = Json::object();
        auto &members = static_cast<std::vector<std::pair<const std::string, Json>> &>(
            object.get_ref<Json::object_t &>());
        members.reserve(frame.members.size());
        for (auto &[name, value] : frame.members) {
            // A repeated name replaces the earlier member in its place, as a parser would.
            auto same = std::find_if(members.begin(), members.end(),
                                     [&key = name](const auto &m) { return m.first == key; });
            if (same != members.end())
                same->second = std::move(value);
            else
                members.emplace_back(std::move(name), std::move(value));
        }
        frame.members.clear(); // keeps its capacity for the next object at this depth
        return add(std::move(object));
    }
    bool start_array(std::size_t) override
    {
        if (!m_started)
            return fail(QStringLiteral("not a JSON object but array"));
        open(true);
        return true;
    }
    bool end_array() override
    {
        // Popped first for the same reason as in end_object. The moved-from array is set anew when
        // open next uses this frame.
        Frame &frame = m_frames[--m_depth];
        Json array = std::move(frame.array);
        return add(std::move(array));
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e) override
    {
        return fail(QString::fromUtf8(e.what()));
    }

    [[nodiscard]] bool isObject() const { return m_isObject; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] Json take() { return m_top.take(); }

private:
    // One open container below the top level: an array fills array, an object fills members and
    // parks the name of its next value in key.
    struct Frame {
        bool isArray = false;
        std::vector<std::pair<std::string, Json>> members;
        Json array;
        std::string key;
    };

    // Hands a finished value, scalar or closed container, to whatever encloses it. In {"a":[1,2]}
    // the 1 and the 2 go into frame 0, and the closing bracket sends the whole array to m_top
    // under a. A scalar that comes before any opening brace is refused.
    bool add(Json value)
    {
        if (!m_started)
            return fail(QStringLiteral("not a JSON object but ") + toolkit::json::typeName(value));
        if (m_depth == 0) {
            m_top.set(m_topKey, std::move(value));
            return true;
        }
        Frame &frame = m_frames[m_depth - 1];
        if (frame.isArray)
            frame.array.push_back(std::move(value));
        else
            frame.members.emplace_back(std::move(frame.key), std::move(value));
        return true;
    }
    // Frames are kept once made, so member lists are allocated once per depth, not per object.
    void open(bool isArray)
    {
        // m_depth, not the size of m_frames, says how many frames are in use, so this one may be
        // left from a container closed earlier. Its members were cleared then; the flag and the
        // array are reset here.
        if (m_frames.size() == m_depth)
            m_frames.emplace_back();
        Frame &frame = m_frames[m_depth++];
        frame.isArray = isArray;
        frame.array = isArray ? Json::array() : Json();
    }
    // Returning false makes the parser stop. The first message is kept, so a later one cannot hide
    // the cause.
    bool fail(QString message)
    {
        if (m_error.isEmpty())
            m_error = std::move(message);
        return false;
    }

    CollectionBuilder m_top;
    std::vector<Frame> m_frames;
    // Containers open inside the top-level object, which has no frame of its own; at 0 values go
    // straight to m_top.
    std::size_t m_depth = 0;
    std::string m_topKey;
    bool m_started = false;
    bool m_isObject = false;
    QString m_error;
};

} // namespace

namespace {

std::optional<Json> parseSerial(const char *begin, const char *end, QString *error)
{
    Builder builder;
    bool ok = false;
    // A syntax fault comes back as false by way of parse_error; an exception thrown while the
    // document is built ends the same way, with no value and a message.
    try {
        ok = Json::sax_parse(begin, end, &builder);
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
    if (!ok || !builder.isObject()) {
        if (error)
            *error = builder.error().isEmpty() ? QStringLiteral("not a JSON object")
                                               : builder.error();
        return std::nullopt;
    }
    return builder.take();
}

} // namespace

namespace {

constexpr std::size_t kParallelBytes = 256 * 1024;
constexpr std::size_t kMaxParts = 8;

// The four whitespace characters JSON allows between tokens, whatever the locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Splits the members of a top-level object at commas between members, about evenly by size.
// Gives the pieces' ranges (each without its braces), or nothing when the text does not look
// like one object; the serial parse then finds and names the fault.
std::optional<std::vector<std::pair<const char *, const char *>>>
splitMembers(const char *begin, const char *end, std::size_t parts)
{
    const char *open = begin;
    while (open < end && isSpace(*open))
        ++open;
    const char *close = end;
    while (close > open && isSpace(close[-1]))
        --close;
    // The length test keeps a lone brace from counting as both ends, and the test for the end
    // comes first so that a blank text is never dereferenced.
    if (open == end || *open != '{' || close - open < 2 || close[-1] != '}')
        return std::nullopt;
    const char *first = open + 1;
    const char *last = close - 1;
    // Rounded up so that there are never more than the wanted parts: 100 bytes in 4 parts give a
    // step of 26, so cuts fall no earlier than offsets 26, 52 and 78, and a fourth would need 104.
    const std::size_t step = std::size_t(last - first) / parts + 1;
    std::vector<std::pair<const char *, const char *>> pieces;
    const char *pieceStart = first;
    const char *nextCut = first + step;
    int depth = 0;
    bool inString = false;
    for (const char *p = first; p < last; ++p) {
        const char c = *p;
        // Brackets and commas inside a string are plain text. The character after a backslash is
        // passed over, so an escaped quote does not end the string.
        if (inString) {
            if (c == '\\')
                ++p;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
        case '[':
            ++depth;
            break;
        case '}':
        case ']':
            // Braces and brackets share one count, so a mismatched pair such as [} gets through
            // here and fails when its piece is parsed.
            if (--depth < 0)
                return std::nullopt;
            break;
        case ',':
            // Only a comma at depth 0 separates two members of the collection. It goes into
            // neither piece.
            if (depth == 0 && p >= nextCut) {
                pieces.emplace_back(pieceStart, p);
                pieceStart = p + 1;
                nextCut = p + step;
            }
            break;
        default:
            break;
        }
    }
    if (inString || depth != 0)
        return std::nullopt;
    pieces.emplace_back(pieceStart, last);
    // An empty piece would hide a stray comma ("{,}" or "{"a":1,}").
    for (const auto &[from, to] : pieces)
        if (std::all_of(from, to, isSpace))
            return std::nullopt;
    return pieces;
}

// Large collections are parsed in pieces on several threads, then joined in file order.
std::optional<Json> parseParallel(const char *begin, const char *end, std::size_t parts)
{
    auto pieces = splitMembers(begin, end, parts);
    // One piece, as when a single member fills nearly the whole text, gains nothing from threads.
    if (!pieces || pieces->size() < 2)
        return std::nullopt;
    const std::size_t count = pieces->size();
    std::vector<std::optional<Json>> results(count);
    // Puts the braces back so that the piece is an object by itself. Each call writes only its own
    // element of results, which has its full size already, so the threads need no lock.
    auto parsePiece = [&](std::size_t i) {
        const auto [from, to] = (*pieces)[i];
        std::string text;
        text.reserve(std::size_t(to - from) + 2);
        text += '{';
        text.append(from, to);
        text += '}';
        results[i] = parseSerial(text.data(), text.data() + text.size(), nullptr);
    };
    std::vector<std::thread> workers;
    // The calling thread keeps piece 0 for itself, so workers begin at piece 1. If only one worker
    // could be started, workers.size() + 1 is 2, the first piece that nobody has taken.
    workers.reserve(count - 1);
    try {
        for (std::size_t i = 1; i < count; ++i)
            workers.emplace_back(parsePiece, i);
    } catch (const std::system_error &) {
        // No thread to be had: the rest is parsed here.
        for (std::size_t i = workers.size() + 1; i < count; ++i)
            parsePiece(i);
    }
    parsePiece(0);
    // Every worker is joined before the results are looked at, even if a piece failed: they use
    // this function's locals, and destroying a joinable thread ends the process.
    for (std::thread &worker : workers)
        worker.join();
    // One failed piece discards them all. A name that occurs in two pieces meets itself again
    // here, as it would within one serial parse.
    CollectionBuilder joined;
    for (std::optional<Json> &result : results) {
        if (!result)
            return std::nullopt;
        for (auto &[name, value] : result->get_ref<Json::object_t &>())
            joined.set(name, std::move(value));
    }
    return joined.take();
}

} // namespace

// Gives the values in member order, without their names; anything but an object gives an empty
// list.
QList<Json> copyMembers(const Json &collection)
{
    QList<Json> rows;
    if (!collection.is_object())
        return rows;
    const auto &members = collection.get_ref<const Json::object_t &>();
    const std::size_t count = members.size();
    constexpr std::size_t kParallelRows = 2000;
    const std::size_t threads =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), kMaxParts);
    if (count < kParallelRows || threads < 2) {
        rows.reserve(qsizetype(count));
        for (const auto &member : members)
            rows.push_back(member.second);
        return rows;
    }
    // Copying is allocation-bound: each thread fills its own slice of the list.
    rows.resize(qsizetype(count));
    // Taken once before the threads start: they write through the plain pointer to elements that
    // already exist, so none of them makes the list detach.
    Json *out = rows.data();
    // Rounded up so that the slices cover every row: 2001 members on 4 threads give slices of 501,
    // and the last one takes the remaining 498.
    const std::size_t slice = (count + threads - 1) / threads;
    auto copySlice = [&](std::size_t part) {
        const std::size_t from = part * slice;
        const std::size_t to = std::min(count, from + slice);
        for (std::size_t i = from; i < to; ++i)
            out[i] = (members.begin() + std::ptrdiff_t(i))->second;
    };
    std::vector<std::thread> workers;
    try {
        for (std::size_t part = 1; part < threads; ++part)
            workers.emplace_back(copySlice, part);
    } catch (const std::system_error &) {
        for (std::size_t part = workers.size() + 1; part < threads; ++part)
            copySlice(part);
    }
    copySlice(0);
    for (std::thread &worker : workers)
        worker.join();
    return rows;
}

// Starts each member on a line of its own. A key is wrapped in Json so that it is quoted and
// escaped like any other string; an empty object, or a value that is no object, takes the plain
// dump.
QByteArray dumpCollection(const Json &collection)
{
    if (!collection.is_object() || collection.empty())
        return toolkit::json::dumpBytes(collection);
    std::string text = "{";
    for (auto it = collection.begin(); it != collection.end(); ++it) {
        text += it == collection.begin() ? "\n" : ",\n";
        text += toolkit::json::dump(Json(it.key()));
        text += ':';
        text += toolkit::json::dump(it.value());
    }
    text += "\n}";
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::optional<Json> parseCollection(const QByteArray &text, QString *error)
{
    const char *begin = text.constData();
    const char *end = begin + text.size();
    // hardware_concurrency may return 0 when the count is not known; that is taken as one thread,
    // which means the serial parse.
    const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
    if (std::size_t(text.size()) >= kParallelBytes && threads > 1) {
        // Keeps pieces at about 64 KiB or more: a text of 256 KiB allows 4 parts, and from 512 KiB
        // on the thread count or kMaxParts sets the limit. With two threads there are 2 parts at
        // any size.
        const std::size_t parts = std::min({threads, kMaxParts,
                                            std::size_t(text.size()) / (kParallelBytes / 4)});
        if (std::optional<Json> parsed = parseParallel(begin, end, parts))
            return parsed;
    }
    return parseSerial(begin, end, error);
}

} // namespace storage
