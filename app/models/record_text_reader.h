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

// A value no field reads, gone through so that the text is valid JSON wherever the tree
// parser would look (nested no deeper than it accepts).
void walk(od::value value);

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

// A field read and a field found absent, by the type of its member rather than by field: every
// field of that type, in every record, shares one copy (a copy per field made these files the
// slowest of the build, for no faster a reader).
template<typename M>
[[gnu::noinline]] void readMember(od::value &v, M &member, bool required, int fallback)
{
    const bool isNull = take<bool>(v.is_null());
    if constexpr (detail::IsPatch<M>::value) {
        if (isNull) {
            member = cleared;
        } else {
            typename M::value_type value{};
            g_enumFallback = fallback;
            Read<typename M::value_type>::read(v, value);
            member = M(std::move(value));
        }
    } else if (isNull) {
        if (required)
            decline();
        if constexpr (detail::IsOptional<M>::value)
            member = std::nullopt;
    } else if constexpr (detail::IsOptional<M>::value) {
        typename M::value_type value{};
        g_enumFallback = fallback;
        Read<typename M::value_type>::read(v, value);
        member = std::move(value);
    } else {
        g_enumFallback = fallback;
        Read<M>::read(v, member);
    }
}

template<typename M>
[[gnu::noinline]] void absentMember(M &member, bool required)
{
    if constexpr (detail::IsPatch<M>::value) {
        member = M();
    } else {
        if (required)
            decline();
        if constexpr (detail::IsOptional<M>::value)
            member = std::nullopt;
    }
}

// A kShared text, or list of texts: a text read again in the same document gives the copy read
// before.
void readSharedText(od::value &v, QString &member, bool required);
void readSharedTexts(od::value &v, QList<QString> &member, bool required);

template<typename R, std::size_t I>
void readFieldAt(void *target, od::value &v)
{
    constexpr auto f = fieldAt<I>(kFields<R>);
    using Member = typename std::decay_t<decltype(f)>::Member;
    if constexpr (f.has(kShared) && std::is_same_v<Member, QString>)
        readSharedText(v, static_cast<R *>(target)->*f.member, f.has(kRequired));
    else if constexpr (f.has(kShared) && std::is_same_v<Member, QList<QString>>)
        readSharedTexts(v, static_cast<R *>(target)->*f.member, f.has(kRequired));
    else
        readMember(v, static_cast<R *>(target)->*f.member, f.has(kRequired), f.fallback);
}

template<typename R, std::size_t I>
void absentAt(void *target)
{
    constexpr auto f = fieldAt<I>(kFields<R>);
    absentMember(static_cast<R *>(target)->*f.member, f.has(kRequired));
}

// What the object walk needs of a record type, without its type: one walk serves every record.
struct ObjectTable {
    std::size_t size;
    const std::string_view *keys;
    void (*const *reads)(void *, od::value &);
    void (*const *absents)(void *);
    const std::unordered_map<std::string_view, int> &(*index)();
    // Whether the read record keeps its rules (none: a record without rules); a broken rule is
    // declined, and the tree reader gives its message.
    bool (*keepsRules)(const void *) = nullptr;
};

template<typename R>
bool keepsRules(const void *record)
{
    return !brokenRule(*static_cast<const R *>(record));
}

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
        return {fieldAt<I>(kFields<R>).key.view()...};
    }

    static constexpr auto kReads = reads(std::make_index_sequence<N>());
    static constexpr auto kAbsents = absents(std::make_index_sequence<N>());
    static constexpr auto kKeys = keys(std::make_index_sequence<N>());
    static constexpr auto rulesCheck()
    {
        if constexpr (RuledRecord<R>)
            return &keepsRules<R>;
        else
            return static_cast<bool (*)(const void *)>(nullptr);
    }
    static constexpr ObjectTable kTable{N, kKeys.data(), kReads.data(), kAbsents.data(),
                                        &detail::keyIndex<R>, rulesCheck()};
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

// A callable passed down without its type, for the length of one call: the walks below are
// built once, not once per record type and entry point.
template<typename Signature>
class Callback;

template<typename Ret, typename... Args>
class Callback<Ret(Args...)> {
public:
    template<typename F>
        requires(!std::is_same_v<std::decay_t<F>, Callback>)
    Callback(F &&f) // NOLINT(google-explicit-constructor): passed as a plain lambda
        : m_object(const_cast<void *>(static_cast<const void *>(&f))),
          m_call([](void *object, Args... args) -> Ret {
              return (*static_cast<std::remove_reference_t<F> *>(object))(
                  std::forward<Args>(args)...);
          })
    {
    }
    Ret operator()(Args... args) const { return m_call(m_object, std::forward<Args>(args)...); }

private:
    void *m_object;
    Ret (*m_call)(void *, Args...);
};

// Where the next element of a list is read: a fresh record appended, by address.
using Emplace = Callback<void *()>;

template<typename R>
auto emplaceInto(QList<R> &records)
{
    return [&records]() -> void * { return &records.emplaceBack(); };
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

// One document read through `body`, to its end; false when the reader declines it.
bool readPadded(Reader &r, simdjson::padded_string_view text, Callback<void(od::document &)> body);

// The text read as one document through `body`; false when the reader declines it or is not
// available on this processor.
bool readText(std::string_view text, Callback<void(od::document &)> body);

template<typename Body>
auto withDocument(std::string_view text, Body body)
    -> std::optional<decltype(body(std::declval<od::document &>()))>
{
    std::optional<decltype(body(std::declval<od::document &>()))> result;
    if (!readText(text, [&](od::document &doc) { result = body(doc); }))
        result.reset();
    return result;
}

// Each object of the array read into a record `emplace` appends.
void readArrayInto(od::array array, const ObjectTable &t, Emplace emplace);

// The members of the root object but the one named, gone through; the array under it given to
// `readList`. Declines when the member is absent or repeated.
void readMemberArrayInto(od::document &doc, std::string_view member,
                         Callback<void(od::array)> readList);

template<typename R>
QList<R> readArray(od::array array)
{
    QList<R> records;
    readArrayInto(array, Table<R>::kTable, emplaceInto(records));
    return records;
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

// The array's objects read as records and written, by id, into one collection text.
// `bytes`: about the size of the text, which the collection takes again.
QByteArray readArrayCollectionInto(od::array array, std::size_t bytes, const ObjectTable &t,
                                   Emplace emplace);

template<typename R>
ListCollection<R> readArrayCollection(od::array array, std::size_t bytes)
{
    ListCollection<R> out;
    out.collection = readArrayCollectionInto(array, bytes, Table<R>::kTable,
                                             emplaceInto(out.records));
    return out;
}

// The values of the root object, each a record. A repeated member name is declined, as the tree
// keeps only one of them; with `keyHashes` the names' hashes are given instead, for a check
// across pieces.
void readMembersInto(od::object object, const ObjectTable &t, Emplace emplace,
                     std::vector<std::size_t> *keyHashes = nullptr);

template<typename R>
QList<R> readMembers(od::object object)
{
    QList<R> records;
    readMembersInto(object, Table<R>::kTable, emplaceInto(records));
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

// A large text of members read in pieces on several threads: `places(n)` once with the members
// its lines promise, then for each piece, on any thread, `emplaceAt(slot)` for each of its
// records at the slots its lines take. False when the text is not so written, a piece does not
// read or holds other than one member a line, or two pieces may hold one name: then the whole
// text decides.
bool readMembersInPiecesWith(std::string_view text, const ObjectTable &t,
                             Callback<void(qsizetype)> places,
                             Callback<void *(qsizetype)> emplaceAt);

template<typename R>
std::optional<QList<R>> readMembersInPieces(std::string_view text)
{
    // Read into their places in one list: a list per piece joined after took another array of
    // every record, freshly faulted in at the program's start, and a move of each record.
    QList<R> records;
    R *first = nullptr;
    const bool read = readMembersInPiecesWith(
        text, Table<R>::kTable,
        [&](qsizetype n) {
            records.resize(n);
            first = records.data();
        },
        [&first](qsizetype slot) -> void * { return first + slot; });
    if (!read)
        return std::nullopt;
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
        QList<R> records;
        readMemberArrayInto(doc, member,
                            [&records](od::array array) { records = readArray<R>(array); });
        return records;
    });
}

template<Record R>
std::optional<ListCollection<R>> readers::onDemandListCollection(std::string_view text,
                                                                 std::string_view member)
{
    using namespace text_reader;
    return withDocument(text, [member, bytes = text.size()](od::document &doc) {
        if (member.empty())
            return readArrayCollection<R>(take<od::array>(doc.get_array()), bytes);
        ListCollection<R> out;
        readMemberArrayInto(doc, member, [&out, bytes](od::array array) {
            out = readArrayCollection<R>(array, bytes);
        });
        return out;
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
