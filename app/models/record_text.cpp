// The parts of the on-demand reader (record_text_reader.h) that do not depend on a record type:
// values no field reads, the scalar and free values, the walks over objects, arrays and members, the
// per-thread parser. Built for SSE4.2 on x86-64 (like every record_text*.cpp);
// onDemandAvailable checks the processor.
#include "app/models/record_text_reader.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace models {
namespace text_reader {

void decline()
{
    throw Decline{};
}

namespace {

// What the tree parser refuses: nesting deeper than the JSON limit, the document's root being
// level 1.
void declineTooDeep(od::value &container)
{
    if (container.current_depth() > toolkit::json::kMaxDepth)
        decline();
}

} // namespace

void walk(od::value value)
{
    switch (take<od::json_type>(value.type())) {
    case od::json_type::object:
        declineTooDeep(value);
        for (auto member : take<od::object>(value.get_object())) {
            od::field f = take<od::field>(std::move(member));
            (void)take<std::string_view>(f.unescaped_key());
            walk(f.value());
        }
        break;
    case od::json_type::array:
        declineTooDeep(value);
        for (auto element : take<od::array>(value.get_array()))
            walk(take<od::value>(std::move(element)));
        break;
    case od::json_type::string: (void)take<std::string_view>(value.get_string()); break;
    case od::json_type::number: (void)take<od::number>(value.get_number()); break;
    case od::json_type::boolean: (void)take<bool>(value.get_bool()); break;
    case od::json_type::null:
        if (!take<bool>(value.is_null()))
            decline();
        break;
    }
}

namespace {

// simdjson 3.0's get_double misreads a real of more than 19 digits (its issue 2093:
// "0.95000000000000000000" reads as 0.0277): the tree reader reads those.
void declineLongReal(od::value &v)
{
    const std::string_view token = v.raw_json_token();
    if (token.size() <= 19)
        return;
    int digits = 0;
    for (const char c : token) {
        if (c >= '0' && c <= '9') {
            if (++digits > 19)
                decline();
        } else if (c != '-' && c != '.') {
            return; // the exponent or what follows the number
        }
    }
}

// "-0" with neither fraction nor exponent: the tree parser reads it as the whole number 0,
// simdjson as the real -0.0, which would write back as "-0.0".
bool isWholeNegativeZero(od::value &v, double d)
{
    if (d != 0 || !std::signbit(d))
        return false;
    const std::string_view token = v.raw_json_token();
    return token.size() >= 2 && token.substr(0, 2) == "-0"
           && (token.size() == 2 || (token[2] != '.' && token[2] != 'e' && token[2] != 'E'));
}

} // namespace

void Read<QString>::read(od::value &v, QString &out)
{
    out = utf8(take<std::string_view>(v.get_string()));
}

namespace {

// The kShared texts of the document being read, by their unescaped text in the parser's buffer
// (which lasts as long as the document): one QString each, emptied when the document is done.
class SharedTexts final {
public:
    QString take(std::string_view text)
    {
        if (m_slots.empty())
            m_slots.resize(kFirstSlots);
        const std::size_t hash = std::hash<std::string_view>{}(text);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot &slot = m_slots[at];
            if (!slot.used) {
                QString value = utf8(text);
                if (m_used >= kMostTexts)
                    return value;
                slot = Slot{text, hash, value, true};
                if (++m_used * 2 > m_slots.size())
                    grow();
                return value;
            }
            if (slot.hash == hash && slot.text == text)
                return slot.value;
        }
    }
    void clear()
    {
        if (m_used == 0)
            return;
        if (m_slots.size() > kFirstSlots) {
            std::vector<Slot>().swap(m_slots); // a large table is not kept for every small read
        } else {
            for (Slot &slot : m_slots)
                slot = Slot();
        }
        m_used = 0;
    }

private:
    static constexpr std::size_t kFirstSlots = 1024;
    static constexpr std::size_t kMostTexts = 1 << 17;
    struct Slot {
        std::string_view text;
        std::size_t hash = 0;
        QString value;
        bool used = false;
    };
    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (Slot &slot : old) {
            if (!slot.used)
                continue;
            std::size_t at = slot.hash & mask;
            while (m_slots[at].used)
                at = (at + 1) & mask;
            m_slots[at] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

SharedTexts &sharedTexts()
{
    thread_local SharedTexts texts;
    return texts;
}

} // namespace

void readSharedText(od::value &v, QString &member, bool required)
{
    if (take<bool>(v.is_null())) {
        if (required)
            decline();
        return;
    }
    member = sharedTexts().take(take<std::string_view>(v.get_string()));
}

void readSharedTexts(od::value &v, QList<QString> &member, bool required)
{
    if (take<bool>(v.is_null())) {
        if (required)
            decline();
        return;
    }
    member.clear();
    for (auto element : take<od::array>(v.get_array())) {
        od::value text = take<od::value>(std::move(element));
        member.push_back(sharedTexts().take(take<std::string_view>(text.get_string())));
    }
}

void Read<qint64>::read(od::value &v, qint64 &out)
{
    // Not get_number: simdjson 3.0 gives its real of some long numbers as 0 (its issue 2099),
    // "1000000000.000000001" among them, where get_double is right.
    switch (take<od::number_type>(v.get_number_type())) {
    case od::number_type::signed_integer: out = take<std::int64_t>(v.get_int64()); return;
    case od::number_type::floating_point_number: {
        declineLongReal(v);
        const double d = std::trunc(take<double>(v.get_double()));
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            decline();
        out = qint64(d);
        return;
    }
    default: decline(); // above the signed range
    }
}

void Read<double>::read(od::value &v, double &out)
{
    declineLongReal(v);
    out = take<double>(v.get_double());
    if (isWholeNegativeZero(v, out))
        out = 0.0;
}

void Read<bool>::read(od::value &v, bool &out)
{
    out = take<bool>(v.get_bool());
}

void Read<Timestamp>::read(od::value &v, Timestamp &out)
{
    const std::string_view s = take<std::string_view>(v.get_string());
    // The common short ASCII form goes to the parser's fast path without a QString.
    std::array<char16_t, 48> wide;
    std::optional<Timestamp> t;
    bool ascii = s.size() <= wide.size();
    for (std::size_t i = 0; ascii && i < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            ascii = false;
        else
            wide[i] = char16_t(s[i]);
    }
    if (ascii)
        t = Timestamp::parse(QStringView(wide.data(), qsizetype(s.size())));
    else
        t = Timestamp::parse(utf8(s));
    if (!t)
        decline();
    out = *t;
}

void Read<LocalDate>::read(od::value &v, LocalDate &out)
{
    const QString text = utf8(take<std::string_view>(v.get_string()));
    if (auto d = LocalDate::parse(text)) {
        out = *d;
        return;
    }
    if (auto t = Timestamp::parse(text)) {
        out = LocalDate::of(*t);
        return;
    }
    decline();
}

void Read<LocalDateTime>::read(od::value &v, LocalDateTime &out)
{
    const auto t = LocalDateTime::parse(utf8(take<std::string_view>(v.get_string())));
    if (!t)
        decline();
    out = *t;
}

namespace {

// The text of an object or a list parsed into the ordered tree, so its key order is kept. The
// JSON limit counts from the document's root, where the value stands at level `depth`.
Json parseRaw(std::string_view raw, int depth)
{
    std::optional<Json> json =
        toolkit::json::tryParse(raw, nullptr, toolkit::json::kMaxDepth - depth + 1);
    if (!json)
        decline();
    return std::move(*json);
}

Json parseObject(od::value &v)
{
    const int depth = v.current_depth();
    return parseRaw(take<std::string_view>(take<od::object>(v.get_object()).raw_json()), depth);
}

Json parseArray(od::value &v)
{
    const int depth = v.current_depth();
    return parseRaw(take<std::string_view>(take<od::array>(v.get_array()).raw_json()), depth);
}

// A free value: containers through their own text, scalars typed as the tree parser types them.
[[gnu::noinline]] Json freeValue(od::value &v)
{
    switch (take<od::json_type>(v.type())) {
    case od::json_type::object: return parseObject(v);
    case od::json_type::array: return parseArray(v);
    case od::json_type::string: {
        const std::string_view s = take<std::string_view>(v.get_string());
        return Json(std::string(s));
    }
    case od::json_type::number:
        switch (take<od::number_type>(v.get_number_type())) {
        case od::number_type::signed_integer: {
            const std::int64_t i = take<std::int64_t>(v.get_int64());
            return i >= 0 ? Json(std::uint64_t(i)) : Json(i);
        }
        case od::number_type::unsigned_integer: return Json(take<std::uint64_t>(v.get_uint64()));
        case od::number_type::floating_point_number: {
            declineLongReal(v);
            return Json(take<double>(v.get_double()));
        }
        default: decline();
        }
    case od::json_type::boolean: return Json(take<bool>(v.get_bool()));
    case od::json_type::null:
        if (!take<bool>(v.is_null()))
            decline();
        return Json(nullptr);
    }
    decline();
}

} // namespace

void Read<JsonValue>::read(od::value &v, JsonValue &out)
{
    Json json = freeValue(v);
    // Printing, hashing and comparing walk the value recursively: absurd nesting is refused.
    if (jsonDepth(json) > kMaxJsonDepth)
        decline();
    out = JsonValue(std::move(json));
}

void Read<JsonObject>::read(od::value &v, JsonObject &out)
{
    out = JsonObject(parseObject(v));
}

void readObjectWith(od::object object, void *record, const ObjectTable &t,
                    std::string_view *idToken)
{
    constexpr std::size_t kInline = 128;
    std::array<bool, kInline> seenInline{};
    std::vector<bool> seenMore(t.size > kInline ? t.size : 0);
    const auto seen = [&](std::size_t i) -> bool {
        return t.size > kInline ? bool(seenMore[i]) : seenInline[i];
    };
    const auto mark = [&](std::size_t i) {
        if (t.size > kInline)
            seenMore[i] = true;
        else
            seenInline[i] = true;
    };
    std::size_t next = 0; // where the table's order expects the next key
    for (auto member : object) {
        od::field f = take<od::field>(std::move(member));
        const std::string_view key = take<std::string_view>(f.unescaped_key());
        if (idToken && key == "id")
            *idToken = f.value().raw_json_token(); // the last of repeated ids, as the tree keeps
        std::size_t index;
        if (next < t.size && t.keys[next] == key) {
            index = next;
        } else {
            const auto &lookup = t.index();
            auto hit = lookup.find(key);
            if (hit == lookup.end()) {
                walk(f.value());
                continue;
            }
            index = std::size_t(hit->second);
        }
        // A repeated key: the tree keeps the last value in the first one's place.
        if (seen(index))
            decline();
        mark(index);
        next = index + 1;
        od::value value = f.value();
        t.reads[index](record, value);
    }
    for (std::size_t i = 0; i < t.size; ++i)
        if (!seen(i))
            t.absents[i](record);
    if (t.keepsRules && !t.keepsRules(record))
        decline();
}

void CollectionWriter::add(std::string_view idToken, const char *start, const char *next)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t idEnd = idToken.find_last_not_of(kSpace);
    if (idEnd == std::string_view::npos || idEnd < 1 || idToken.front() != '"'
        || idToken[idEnd] != '"')
        decline();
    idToken = idToken.substr(0, idEnd + 1);
    // With an escape, two spellings could name one id.
    if (idToken.find('\\') != std::string_view::npos || !ids.insert(idToken).second)
        decline();
    const char *end = next;
    while (end > start && kSpace.find(end[-1]) != std::string_view::npos)
        --end;
    if (end == start || end[-1] != '}')
        decline();
    text += text.size() == 1 ? "\n" : ",\n";
    text.append(idToken.data(), qsizetype(idToken.size()));
    text += ':';
    text.append(start, qsizetype(end - start));
}

QByteArray CollectionWriter::finish()
{
    if (text.size() == 1)
        return QByteArrayLiteral("{}");
    text += "\n}";
    return std::move(text);
}

} // namespace text_reader

std::optional<bool> readers::onDemandFlag(std::string_view text, std::string_view key)
{
    using namespace text_reader;
    return withDocument(text, [key](od::document &doc) {
        bool found = false;
        bool flag = false;
        for (auto m : take<od::object>(doc.get_object())) {
            od::field f = take<od::field>(std::move(m));
            const std::string_view name = take<std::string_view>(f.unescaped_key());
            od::value value = f.value();
            if (name != key) {
                walk(value);
                continue;
            }
            if (found)
                decline(); // the tree keeps the last
            found = true;
            if (take<od::json_type>(value.type()) == od::json_type::boolean)
                flag = take<bool>(value.get_bool());
            else
                walk(value);
        }
        return flag;
    });
}

namespace text_reader {

simdjson::padded_string_view Reader::pad(std::string_view text)
{
    const std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (padded.size() < need)
        padded.resize(need);
    std::copy(text.begin(), text.end(), padded.begin());
    std::fill_n(padded.begin() + std::ptrdiff_t(text.size()), simdjson::SIMDJSON_PADDING, '\0');
    return simdjson::padded_string_view(padded.data(), text.size(), padded.size());
}

simdjson::padded_string_view Reader::padObject(std::string_view members)
{
    const std::size_t size = members.size() + 2;
    const std::size_t need = size + simdjson::SIMDJSON_PADDING;
    if (padded.size() < need)
        padded.resize(need);
    padded[0] = '{';
    std::copy(members.begin(), members.end(), padded.begin() + 1);
    padded[size - 1] = '}';
    std::fill_n(padded.begin() + std::ptrdiff_t(size), simdjson::SIMDJSON_PADDING, '\0');
    return simdjson::padded_string_view(padded.data(), size, padded.size());
}

void Reader::release(std::size_t size)
{
    // A thread's parser grows to the largest text it read, four bytes of index and the padded
    // copy for each byte of it: kept for a whole list of 10,000 tasks, each reader thread held
    // some 20 MB for the rest of the process.
    constexpr std::size_t kKeptBytes = 1u << 20;
    if (size > kKeptBytes) {
        parser = od::parser();
        std::vector<char>().swap(padded);
    }
}

Reader &reader()
{
    thread_local Reader r;
    return r;
}

// The root done, nothing but white space may follow.
void expectEnd(od::document &doc)
{
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
        decline();
}

std::optional<std::vector<std::string_view>> memberLines(std::string_view text, std::size_t bytes)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t open = text.find_first_not_of(kSpace);
    const std::size_t close = text.find_last_not_of(kSpace);
    if (open == std::string_view::npos || text[open] != '{' || text[close] != '}' || close <= open)
        return std::nullopt;
    const std::string_view body = text.substr(open + 1, close - open - 1);
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (body.size() - start > bytes) {
        const std::size_t line = body.find('\n', start + bytes);
        if (line == std::string_view::npos)
            break;
        if (body[line - 1] != ',')
            return std::nullopt;
        pieces.push_back(body.substr(start, line - 1 - start));
        start = line + 1;
    }
    pieces.push_back(body.substr(start));
    // A blank piece would hide a stray comma ("{"a":1,\n}").
    for (std::string_view piece : pieces)
        if (piece.find_first_not_of(kSpace) == std::string_view::npos)
            return std::nullopt;
    return pieces;
}

namespace {

constexpr std::size_t kMaxThreads = 4;

// Threads of the readers' own, kept between reads so that their parsers and buffers are ready.
// Its work never waits on anything, so a read waiting for it cannot be stuck behind others.
QThreadPool &readerPool()
{
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool; // never destroyed: idle threads end with the process
        p->setMaxThreadCount(int(kMaxThreads - 1));
        return p;
    }();
    return *pool;
}

} // namespace

void forEachOnThreads(std::size_t n, const std::function<void(std::size_t)> &body)
{
    const std::size_t threads =
        std::min({std::size_t(std::max(1u, std::thread::hardware_concurrency())), kMaxThreads, n});
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto work = [&] {
        for (std::size_t i = next++; i < n; i = next++) {
            try {
                body(i);
            } catch (...) {
                const std::lock_guard lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    QSemaphore finished;
    for (std::size_t t = 1; t < threads; ++t)
        readerPool().start([&] {
            work();
            finished.release();
        });
    work();
    finished.acquire(int(threads - 1));
    if (failure)
        std::rethrow_exception(failure);
}

bool readPadded(Reader &r, simdjson::padded_string_view text, Callback<void(od::document &)> body)
{
    // The shared texts point into the parser's buffer, which the next document reuses.
    struct EndOfDocument {
        ~EndOfDocument() { sharedTexts().clear(); }
    } end;
    try {
        od::document doc = take<od::document>(r.parser.iterate(text));
        body(doc);
        expectEnd(doc);
        return true;
    } catch (const Decline &) {
        return false;
    }
}

bool readText(std::string_view text, Callback<void(od::document &)> body)
{
    if (!readers::onDemandAvailable())
        return false;
    Reader &r = reader();
    const bool read = readPadded(r, r.pad(text), body);
    r.release(text.size());
    return read;
}

void readArrayInto(od::array array, const ObjectTable &t, Emplace emplace)
{
    for (auto element : array)
        readObjectWith(take<od::object>(take<od::value>(std::move(element)).get_object()),
                       emplace(), t);
}

void readMemberArrayInto(od::document &doc, std::string_view member,
                         Callback<void(od::array)> readList)
{
    bool found = false;
    for (auto m : take<od::object>(doc.get_object())) {
        od::field f = take<od::field>(std::move(m));
        const std::string_view key = take<std::string_view>(f.unescaped_key());
        if (key == member) {
            if (found)
                decline(); // repeated: the tree reader keeps the last
            found = true;
            readList(take<od::array>(f.value().get_array()));
        } else {
            walk(f.value());
        }
    }
    if (!found)
        decline();
}

QByteArray readArrayCollectionInto(od::array array, std::size_t bytes, const ObjectTable &t,
                                   Emplace emplace)
{
    CollectionWriter writer;
    writer.text.reserve(qsizetype(bytes + bytes / 16 + 16));
    for (auto element : array) {
        od::value value = take<od::value>(std::move(element));
        const char *start = take<const char *>(value.current_location());
        std::string_view idToken;
        readObjectWith(take<od::object>(value.get_object()), emplace(), t, &idToken);
        writer.add(idToken, start, take<const char *>(value.current_location()));
    }
    return writer.finish();
}

void readMembersInto(od::object object, const ObjectTable &t, Emplace emplace,
                     std::vector<std::size_t> *keyHashes)
{
    std::unordered_set<std::string_view> seen;
    for (auto m : object) {
        od::field f = take<od::field>(std::move(m));
        // Unescaped keys stay in the parser's buffer until the next document.
        const std::string_view key = take<std::string_view>(f.unescaped_key());
        if (keyHashes)
            keyHashes->push_back(std::hash<std::string_view>{}(key));
        else if (!seen.insert(key).second)
            decline();
        readObjectWith(take<od::object>(f.value().get_object()), emplace(), t);
    }
}

bool readMembersInPiecesWith(std::string_view text, const ObjectTable &t,
                             Callback<void(qsizetype)> places,
                             Callback<void *(qsizetype)> emplaceAt)
{
    if (text.size() < 2 * kPieceBytes || !readers::onDemandAvailable())
        return false;
    const std::optional<std::vector<std::string_view>> cut = memberLines(text, kPieceBytes);
    if (!cut || cut->size() < 2)
        return false;
    // One member a line: the lines that hold anything count the members, and so give each
    // piece its first slot.
    std::vector<qsizetype> firstSlot(cut->size() + 1, 0);
    forEachOnThreads(cut->size(), [&](std::size_t i) {
        const std::string_view piece = (*cut)[i];
        for (std::size_t from = 0; from < piece.size();) {
            const std::size_t end = std::min(piece.find('\n', from), piece.size());
            if (piece.substr(from, end - from).find_first_not_of(" \t\r") != std::string_view::npos)
                ++firstSlot[i + 1];
            from = end + 1;
        }
    });
    for (std::size_t i = 0; i < cut->size(); ++i)
        firstSlot[i + 1] += firstSlot[i];
    places(firstSlot.back());
    std::vector<char> read(cut->size(), 0);
    std::vector<std::vector<std::size_t>> hashes(cut->size());
    forEachOnThreads(cut->size(), [&](std::size_t i) {
        const std::string_view piece = (*cut)[i];
        Reader &r = reader();
        qsizetype next = firstSlot[i];
        const qsizetype end = firstSlot[i + 1];
        read[i] = readPadded(r, r.padObject(piece), [&](od::document &doc) {
            readMembersInto(take<od::object>(doc.get_object()), t,
                            [&]() -> void * {
                                if (next == end)
                                    decline(); // more members than lines
                                return emplaceAt(next++);
                            },
                            &hashes[i]);
        }) && next == end;
    });
    if (std::find(read.begin(), read.end(), 0) != read.end())
        return false;
    std::vector<std::size_t> all;
    for (const std::vector<std::size_t> &h : hashes)
        all.insert(all.end(), h.begin(), h.end());
    // Two equal hashes may be one name twice: the whole text decides then.
    std::sort(all.begin(), all.end());
    return std::adjacent_find(all.begin(), all.end()) == all.end();
}

} // namespace text_reader

bool readers::indexes(std::string_view text)
{
    using namespace text_reader;
    if (!onDemandAvailable())
        return false;
    Reader &r = reader();
    od::document doc;
    // As readPadded takes the document.
    const bool indexed = r.parser.iterate(r.pad(text)).get(doc) == simdjson::SUCCESS;
    r.release(text.size());
    return indexed;
}

bool readers::parseOnly(std::string_view text)
{
    using namespace text_reader;
    return withDocument(text, [](od::document &doc) {
               walk(take<od::value>(doc.get_value()));
               return true;
           })
        .value_or(false);
}

} // namespace models
