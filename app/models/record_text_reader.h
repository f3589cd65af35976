#pragma once
// The on-demand reader of record_text.h, over simdjson's on-demand API: what the files that
// build it share. Only record_text*.cpp include this header (it brings simdjson's large header);
// record_text.cpp holds the parts that do not depend on a record type, and each
// record_text_<group>.cpp builds the readers of one group of records, so that the groups compile
// in parallel and none is slow.
//
// Any text the reader cannot vouch for (malformed, a rule broken, a repeated key, a bad element
// of a tolerant list) it declines, and the tree reader decides: so both readers give the same
// record or the same error.

#include "app/models/json_object.h"
#include "app/models/record.h"
#include "app/models/record_text.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace models::text_reader {

namespace od = simdjson::ondemand;

// The on-demand reader does not vouch for the text: the tree reader decides.
struct Decline {};

[[noreturn]] void decline();

template<typename T, typename Result>
T take(Result &&result)
{
    T value;
    if (std::forward<Result>(result).get(value) != simdjson::SUCCESS)
        decline();
    return value;
}

// Deeper than any record goes; deeper free values are left to the tree reader.
inline constexpr int kMaxWalkDepth = 512;

// A value no field reads, gone through so that the text is valid JSON wherever the tree
// parser would look.
void walk(od::value value, int depth);

inline QString utf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

template<typename T, typename = void>
struct Read;

// The readers of the scalar and free values, built once in record_text.cpp.
template<>
struct Read<QString> {
    static void read(od::value &v, QString &out);
};
template<>
struct Read<qint64> {
    static void read(od::value &v, qint64 &out);
};
template<>
struct Read<double> {
    static void read(od::value &v, double &out);
};
template<>
struct Read<bool> {
    static void read(od::value &v, bool &out);
};
template<>
struct Read<Timestamp> {
    static void read(od::value &v, Timestamp &out);
};
template<>
struct Read<LocalDate> {
    static void read(od::value &v, LocalDate &out);
};
template<>
struct Read<LocalDateTime> {
    static void read(od::value &v, LocalDateTime &out);
};
template<>
struct Read<JsonValue> {
    static void read(od::value &v, JsonValue &out);
};
template<>
struct Read<JsonObject> {
    static void read(od::value &v, JsonObject &out);
};

// Set by the field being read: the position of the enum value a text outside the table reads as.
inline thread_local int g_enumFallback = -1;

template<typename E>
struct Read<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(od::value &v, E &out)
    {
        const std::string_view text = take<std::string_view>(v.get_string());
        if (auto e = enumFromWire<E>(text))
            out = *e;
        else if (g_enumFallback >= 0)
            out = EnumTraits<E>::entries[std::size_t(g_enumFallback)].value;
        else
            decline();
    }
};

template<typename T>
struct Read<QList<T>> {
    static void read(od::value &v, QList<T> &out)
    {
        out.clear();
        for (auto element : take<od::array>(v.get_array())) {
            od::value ev = take<od::value>(std::move(element));
            T value{};
            Read<T>::read(ev, value);
            out.push_back(std::move(value));
        }
    }
};

template<typename T>
struct Read<QSet<T>> {
    static void read(od::value &v, QSet<T> &out)
    {
        QList<T> list;
        Read<QList<T>>::read(v, list);
        out = QSet<T>(list.begin(), list.end());
    }
};

template<typename T>
struct Read<QMap<QString, T>> {
    static void read(od::value &v, QMap<QString, T> &out)
    {
        out.clear();
        for (auto member : take<od::object>(v.get_object())) {
            od::field f = take<od::field>(std::move(member));
            QString key = utf8(take<std::string_view>(f.unescaped_key()));
            od::value fv = f.value();
            T value{};
            Read<T>::read(fv, value);
            out.insert(std::move(key), std::move(value));
        }
    }
};

template<typename R>
void readObject(od::object object, R &record);

template<typename R>
struct Read<R, std::enable_if_t<Record<R>>> {
    static void read(od::value &v, R &out)
    {
        out = R{};
        readObject(take<od::object>(v.get_object()), out);
    }
};

template<typename R>
inline constexpr auto kFields = R::fields();

template<typename R, std::size_t I>
void readFieldAt(void *target, od::value &v)
{
    R &record = *static_cast<R *>(target);
    constexpr auto f = std::get<I>(kFields<R>);
    using M = typename decltype(f)::Member;
    const bool isNull = take<bool>(v.is_null());
    if constexpr (detail::IsPatch<M>::value) {
        if (isNull) {
            record.*f.member = cleared;
        } else {
            typename M::value_type value{};
            g_enumFallback = f.fallback;
            Read<typename M::value_type>::read(v, value);
            record.*f.member = M(std::move(value));
        }
    } else if (isNull) {
        if (f.has(kRequired))
            decline();
        if constexpr (detail::IsOptional<M>::value)
            record.*f.member = std::nullopt;
    } else if constexpr (detail::IsOptional<M>::value) {
        typename M::value_type value{};
        g_enumFallback = f.fallback;
        Read<typename M::value_type>::read(v, value);
        record.*f.member = std::move(value);
    } else {
        g_enumFallback = f.fallback;
        Read<M>::read(v, record.*f.member);
    }
}

template<typename R, std::size_t I>
void absentAt(void *target)
{
    R &record = *static_cast<R *>(target);
    constexpr auto f = std::get<I>(kFields<R>);
    using M = typename decltype(f)::Member;
    if constexpr (detail::IsPatch<M>::value) {
        record.*f.member = M();
    } else {
        if (f.has(kRequired))
            decline();
        if constexpr (detail::IsOptional<M>::value)
            record.*f.member = std::nullopt;
    }
}

// What the object walk needs of a record type, without its type: one walk serves every record.
struct ObjectTable {
    std::size_t size;
    const std::string_view *keys;
    void (*const *reads)(void *, od::value &);
    void (*const *absents)(void *);
    const std::unordered_map<std::string_view, int> &(*index)();
};

template<typename R>
struct Table {
    static constexpr std::size_t N = detail::fieldCount<R>();
    using ReadFn = void (*)(void *, od::value &);
    using AbsentFn = void (*)(void *);

    template<std::size_t... I>
    static constexpr std::array<ReadFn, N> reads(std::index_sequence<I...>)
    {
        return {&readFieldAt<R, I>...};
    }
    template<std::size_t... I>
    static constexpr std::array<AbsentFn, N> absents(std::index_sequence<I...>)
    {
        return {&absentAt<R, I>...};
    }
    template<std::size_t... I>
    static constexpr std::array<std::string_view, N> keys(std::index_sequence<I...>)
    {
        return {std::get<I>(kFields<R>).key.view()...};
    }

    static constexpr auto kReads = reads(std::make_index_sequence<N>());
    static constexpr auto kAbsents = absents(std::make_index_sequence<N>());
    static constexpr auto kKeys = keys(std::make_index_sequence<N>());
    static constexpr ObjectTable kTable{N, kKeys.data(), kReads.data(), kAbsents.data(),
                                        &detail::keyIndex<R>};
};

// The fields of an object read through a record's table, in the table's order with a lookup
// for keys out of order.
// With `idToken`, the raw token of the object's "id" value is kept there (empty when it has none).
void readObjectWith(od::object object, void *record, const ObjectTable &t,
                    std::string_view *idToken = nullptr);

template<typename R>
void readObject(od::object object, R &record)
{
    readObjectWith(object, &record, Table<R>::kTable);
}

// One parser per thread, and the text copied once into padded memory the parser may overread.
struct Reader {
    od::parser parser;
    std::vector<char> padded;

    simdjson::padded_string_view pad(std::string_view text);
    // "{" + members + "}", padded.
    simdjson::padded_string_view padObject(std::string_view members);
    // Memory of a very large text is not kept for the thread's life.
    void release(std::size_t size);
};

Reader &reader();

// The root done, nothing but white space may follow.
void expectEnd(od::document &doc);

// One document read through `body`; none when the reader declines it.
template<typename Body>
auto readPadded(Reader &r, simdjson::padded_string_view text, Body &body)
    -> std::optional<decltype(body(std::declval<od::document &>()))>
{
    std::optional<decltype(body(std::declval<od::document &>()))> result;
    try {
        od::document doc = take<od::document>(r.parser.iterate(text));
        result = body(doc);
        expectEnd(doc);
    } catch (const Decline &) {
        result.reset();
    }
    return result;
}

template<typename Body>
auto withDocument(std::string_view text, Body body)
    -> std::optional<decltype(body(std::declval<od::document &>()))>
{
    if (!readers::onDemandAvailable())
        return std::nullopt;
    Reader &r = reader();
    auto result = readPadded(r, r.pad(text), body);
    r.release(text.size());
    return result;
}

template<typename R>
QList<R> readArray(od::array array)
{
    QList<R> records;
    for (auto element : array) {
        R record{};
        readObject(take<od::object>(take<od::value>(std::move(element)).get_object()), record);
        records.push_back(std::move(record));
    }
    return records;
}

// The members of the root object but the one named, gone through; the list under it read by
// `readList`.
template<typename List, typename ReadList>
List readMemberArrayWith(od::document &doc, std::string_view member, ReadList readList)
{
    List records;
    bool found = false;
    for (auto m : take<od::object>(doc.get_object())) {
        od::field f = take<od::field>(std::move(m));
        const std::string_view key = take<std::string_view>(f.unescaped_key());
        if (key == member) {
            if (found)
                decline(); // repeated: the tree reader keeps the last
            found = true;
            records = readList(take<od::array>(f.value().get_array()));
        } else {
            walk(f.value(), 1);
        }
    }
    if (!found)
        decline();
    return records;
}

template<typename R>
QList<R> readMemberArray(od::document &doc, std::string_view member)
{
    return readMemberArrayWith<QList<R>>(doc, member, readArray<R>);
}

// What a list's element adds to its collection: its id token, plain ("\"abc\""), and the text
// from `start` to its closing brace, whose next token lies at `next`. Declines an id the
// tree would name or merge otherwise.
struct CollectionWriter {
    QByteArray text = QByteArrayLiteral("{");
    std::unordered_set<std::string_view> ids;
    void add(std::string_view idToken, const char *start, const char *next);
    QByteArray finish();
};

// `bytes`: about the size of the text, which the collection takes again.
template<typename R>
ListCollection<R> readArrayCollection(od::array array, std::size_t bytes)
{
    ListCollection<R> out;
    CollectionWriter writer;
    writer.text.reserve(qsizetype(bytes + bytes / 16 + 16));
    for (auto element : array) {
        od::value value = take<od::value>(std::move(element));
        const char *start = take<const char *>(value.current_location());
        R record{};
        std::string_view idToken;
        readObjectWith(take<od::object>(value.get_object()), &record, Table<R>::kTable, &idToken);
        writer.add(idToken, start, take<const char *>(value.current_location()));
        out.records.push_back(std::move(record));
    }
    out.collection = writer.finish();
    return out;
}

// The values of the root object, each a record. A repeated member name is declined, as the tree
// keeps only one of them; with `keyHashes` the names' hashes are given instead, for a check
// across pieces.
template<typename R>
QList<R> readMembers(od::object object, std::vector<std::size_t> *keyHashes = nullptr,
                     qsizetype expected = 0)
{
    QList<R> records;
    records.reserve(expected);
    std::unordered_set<std::string_view> seen;
    for (auto m : object) {
        od::field f = take<od::field>(std::move(m));
        // Unescaped keys stay in the parser's buffer until the next document.
        const std::string_view key = take<std::string_view>(f.unescaped_key());
        if (keyHashes)
            keyHashes->push_back(std::hash<std::string_view>{}(key));
        else if (!seen.insert(key).second)
            decline();
        R record{};
        readObject(take<od::object>(f.value().get_object()), record);
        records.push_back(std::move(record));
    }
    return records;
}

// The root object's members of a text written one member a line ("...},\n\"next\":..."), in
// pieces of about `bytes` each, every piece without its braces and its cutting comma. None when
// the text is not written so; a wrong cut only makes a piece that does not read.
[[nodiscard]] std::optional<std::vector<std::string_view>> memberLines(std::string_view text,
                                                                       std::size_t bytes);

// body(i) for every i below n, on a few threads; the first exception is thrown here.
void forEachOnThreads(std::size_t n, const std::function<void(std::size_t)> &body);

// Collections this large, written one member a line, are read in pieces on several threads.
inline constexpr std::size_t kPieceBytes = 256 * 1024;

// A piece of an object's members read as the object of only those members.
template<typename Body>
auto withMembers(std::string_view members, Body body)
    -> std::optional<decltype(body(std::declval<od::document &>()))>
{
    Reader &r = reader();
    return readPadded(r, r.padObject(members), body);
}

template<typename R>
std::optional<QList<R>> readMembersInPieces(std::string_view text)
{
    if (text.size() < 2 * kPieceBytes || !readers::onDemandAvailable())
        return std::nullopt;
    const std::optional<std::vector<std::string_view>> pieces = memberLines(text, kPieceBytes);
    if (!pieces || pieces->size() < 2)
        return std::nullopt;
    std::vector<std::optional<QList<R>>> read(pieces->size());
    std::vector<std::vector<std::size_t>> hashes(pieces->size());
    forEachOnThreads(pieces->size(), [&](std::size_t i) {
        read[i] = withMembers((*pieces)[i], [&](od::document &doc) {
            // One member a line: the line ends count the members.
            const std::string_view piece = (*pieces)[i];
            const auto lines = std::count(piece.begin(), piece.end(), '\n');
            return readMembers<R>(take<od::object>(doc.get_object()), &hashes[i], lines + 1);
        });
    });
    std::vector<std::size_t> all;
    qsizetype count = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!read[i])
            return std::nullopt;
        count += read[i]->size();
        all.insert(all.end(), hashes[i].begin(), hashes[i].end());
    }
    // Two equal hashes may be one name twice: the whole text decides then.
    std::sort(all.begin(), all.end());
    if (std::adjacent_find(all.begin(), all.end()) != all.end())
        return std::nullopt;
    QList<R> records;
    records.reserve(count);
    for (std::optional<QList<R>> &part : read)
        records.append(std::move(*part));
    return records;
}

} // namespace models::text_reader

namespace models {

template<Record R>
std::optional<R> readers::onDemand(std::string_view text)
{
    using namespace text_reader;
    return withDocument(text, [](od::document &doc) {
        R record{};
        readObject(take<od::object>(doc.get_object()), record);
        return record;
    });
}

template<Record R>
std::optional<QList<R>> readers::onDemandList(std::string_view text, std::string_view member)
{
    using namespace text_reader;
    return withDocument(text, [member](od::document &doc) {
        if (member.empty())
            return readArray<R>(take<od::array>(doc.get_array()));
        return readMemberArray<R>(doc, member);
    });
}

template<Record R>
std::optional<ListCollection<R>> readers::onDemandListCollection(std::string_view text,
                                                                 std::string_view member)
{
    using namespace text_reader;
    return withDocument(text, [member, bytes = text.size()](od::document &doc) {
        const auto read = [bytes](od::array array) { return readArrayCollection<R>(array, bytes); };
        if (member.empty())
            return read(take<od::array>(doc.get_array()));
        return readMemberArrayWith<ListCollection<R>>(doc, member, read);
    });
}

template<Record R>
std::optional<QList<R>> readers::onDemandMembers(std::string_view text)
{
    using namespace text_reader;
    if (auto pieces = readMembersInPieces<R>(text))
        return pieces;
    return withDocument(text,
                        [](od::document &doc) { return readMembers<R>(take<od::object>(doc.get_object())); });
}

} // namespace models

// The on-demand readers of one record type, built in the record_text_<group>.cpp of its group.
#define MODELS_DEFINE_TEXT_READER(R)                                                               \
    template std::optional<R> models::readers::onDemand<R>(std::string_view);                      \
    template std::optional<QList<R>> models::readers::onDemandList<R>(std::string_view,            \
                                                                      std::string_view);           \
    template std::optional<QList<R>> models::readers::onDemandMembers<R>(std::string_view);         \
    template std::optional<models::ListCollection<R>>                                              \
    models::readers::onDemandListCollection<R>(std::string_view, std::string_view)
