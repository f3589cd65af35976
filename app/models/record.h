#pragma once
// One field table per record drives its JSON reading and writing, its hash and its printed form;
// equality is the defaulted operator==. A record is a plain struct with
//
//     static constexpr std::string_view kRecordName = "Task";
//     template<typename Self = Task>
//     static constexpr auto fields() { return FieldTable{field("id", &Self::id, kRequired), ...}; }
//
// The table names its members through Self so that it is built only where a record is read or
// written: a file that merely includes the record (most do) does not build its tuple.
//
// Field defaults are the members' initialisers; optional fields are std::optional. A field of an
// update request that can also be cleared is a Patch: left out when kept, null when cleared.

#include "app/models/enum_traits.h"
#include "app/models/json_value.h"
#include "app/models/patch.h"
#include "toolkit/json/json.h"
#include "toolkit/time/local_date.h"
#include "toolkit/time/local_date_time.h"
#include "toolkit/time/timestamp.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace models {

using toolkit::json::Json;
using toolkit::time::LocalDate;
using toolkit::time::LocalDateTime;
using toolkit::time::Timestamp;

// A read that breaks the rules: no record comes out of it.
class RecordReadError : public std::runtime_error {
public:
    explicit RecordReadError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Field flags.
inline constexpr unsigned kRequired = 1u;   // a missing or null value fails the read
inline constexpr unsigned kWhenSet = 2u;    // the writer leaves the key out when the field is none
inline constexpr unsigned kNotWritten = 4u; // never written (read only, or not part of the body)
inline constexpr unsigned kSecret = 8u;     // the printed form shows "<redacted>" instead
inline constexpr unsigned kSkipBadElements = 16u; // a list (or map) drops elements that fail to read
inline constexpr unsigned kNoneWhenBad = 32u; // an optional field whose value fails to read is none
// A patch field whose value changes through a call of its own: only its clear is written.
inline constexpr unsigned kClearOnly = 64u;
// A text that many records of one reply repeat (a kind, a state, an id named again and again):
// the records read from one text share one copy of it.
inline constexpr unsigned kShared = 128u;

// What change of a leading patch field clears a following one (Field::clearedWith).
inline constexpr unsigned kLeaderCleared = 1u;
inline constexpr unsigned kLeaderSet = 2u;

struct JsonKey {
    char text[64] = {};
    unsigned size = 0;
    [[nodiscard]] constexpr std::string_view view() const { return {text, size}; }
};

// snake_case of a camelCase field name: an underscore before each capital, then lower case.
consteval JsonKey snakeCase(std::string_view name)
{
    JsonKey key;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') {
            key.text[key.size++] = '_';
            key.text[key.size++] = char(c - 'A' + 'a');
        } else {
            key.text[key.size++] = c;
        }
    }
    return key;
}

consteval JsonKey verbatim(std::string_view name)
{
    JsonKey key;
    for (char c : name)
        key.text[key.size++] = c;
    return key;
}

namespace detail {

template<typename M>
struct IsPatch : std::false_type {};
template<typename T>
struct IsPatch<Patch<T>> : std::true_type {};

// What a converted form is made from: the member, or for a patch field its set value.
template<typename M>
struct WriterArg {
    using type = M;
};
template<typename T>
struct WriterArg<Patch<T>> {
    using type = std::optional<T>;
};

template<auto Leader, typename R>
unsigned leaderChange(const R &record)
{
    const auto &leader = record.*Leader;
    static_assert(IsPatch<std::decay_t<decltype(leader)>>::value, "a leader is a patch field");
    return leader.isCleared() ? kLeaderCleared : leader.isSet() ? kLeaderSet : 0u;
}

} // namespace detail

template<typename R, typename M>
struct Field {
    using Record = R;
    using Member = M;
    std::string_view name;
    JsonKey key;
    M R::*member;
    unsigned flags;
    int fallback; // enum fields: the position of the value a text outside the table reads as
    // A converted form written in place of the value.
    Json (*writer)(const typename detail::WriterArg<M>::type &) = nullptr;
    unsigned (*leader)(const R &) = nullptr; // see clearedWith
    unsigned clearedWhen = 0;

    [[nodiscard]] constexpr bool has(unsigned flag) const { return (flags & flag) != 0; }

    // A patch field that, while kept, is cleared by a change of the patch field `Leader`: one
    // of `when` (kLeaderCleared, kLeaderSet). A task that changes project leaves its section.
    template<auto Leader>
    consteval Field clearedWith(unsigned when) const
    {
        static_assert(detail::IsPatch<M>::value, "only a patch field can be cleared");
        Field f = *this;
        f.leader = &detail::leaderChange<Leader, R>;
        f.clearedWhen = when;
        return f;
    }
};

template<typename R, typename M>
consteval Field<R, M> field(std::string_view name, M R::*member, unsigned flags = 0)
{
    return Field<R, M>{name, snakeCase(name), member, flags, -1};
}

// A field whose JSON key is not the snake_case of its name (Google's records keep theirs).
template<typename R, typename M>
consteval Field<R, M> keyedField(std::string_view name, std::string_view key, M R::*member,
                                 unsigned flags = 0)
{
    return Field<R, M>{name, verbatim(key), member, flags, -1};
}

// A field written in a converted form (a deadline as UTC midnight of its day).
template<typename R, typename M>
consteval Field<R, M> convertedField(std::string_view name, M R::*member,
                                     Json (*writer)(const typename detail::WriterArg<M>::type &),
                                     unsigned flags = 0)
{
    return Field<R, M>{name, snakeCase(name), member, flags, -1, writer};
}

// An enum field where a text outside the table reads as the value at `fallbackPosition`.
template<typename R, typename M>
consteval Field<R, M> fallbackField(std::string_view name, M R::*member, int fallbackPosition,
                                    unsigned flags = 0)
{
    return Field<R, M>{name, snakeCase(name), member, flags, fallbackPosition};
}

// A record's fields, each at its position. Not a std::tuple: its constrained constructors cost
// seconds of every file that builds the tables, and these need none of them.
namespace detail {

template<std::size_t I, typename F>
struct FieldSlot {
    F field;
};

template<typename Positions, typename... F>
struct FieldSlots;

template<std::size_t... I, typename... F>
struct FieldSlots<std::index_sequence<I...>, F...> : FieldSlot<I, F>... {
    constexpr explicit FieldSlots(F... fields) : FieldSlot<I, F>{fields}... {}

    // fn(field...) over every field in order.
    template<typename Fn>
    constexpr decltype(auto) apply(Fn &&fn) const
    {
        return std::forward<Fn>(fn)(static_cast<const FieldSlot<I, F> &>(*this).field...);
    }
};

} // namespace detail

template<typename... F>
struct FieldTable : detail::FieldSlots<std::index_sequence_for<F...>, F...> {
    static constexpr std::size_t size = sizeof...(F);
    constexpr explicit FieldTable(F... fields)
        : detail::FieldSlots<std::index_sequence_for<F...>, F...>(fields...)
    {
    }
};
template<typename... F>
FieldTable(F...) -> FieldTable<F...>;

// The field at position I.
template<std::size_t I, typename F>
constexpr const F &fieldAt(const detail::FieldSlot<I, F> &slot)
{
    return slot.field;
}

// Asking for fields() here would build the table wherever the concept is checked.
template<typename R>
concept Record = requires {
    { R::kRecordName } -> std::convertible_to<std::string_view>;
};

// A rule a record read from JSON must keep beyond its fields' types, checked as soon as the
// field it follows has been read, so the reads fail in the order the record's rules are told:
//
//     template<typename Self = Node>
//     static constexpr auto rules() { return std::array{RecordRule<Self>{"type", &knownType}}; }
//
// `check` gives the message of the read's failure, or none when the record keeps the rule.
template<typename R>
struct RecordRule {
    std::string_view after; // a field's name
    std::optional<QString> (*check)(const R &record);
};

template<typename R>
concept RuledRecord = Record<R> && requires { R::rules(); };

// The first rule the record breaks, none when it keeps them all (the on-demand reader's check).
template<RuledRecord R>
std::optional<QString> brokenRule(const R &record)
{
    static constexpr auto rules = R::rules();
    for (const auto &rule : rules)
        if (std::optional<QString> message = rule.check(record))
            return message;
    return std::nullopt;
}

// ---- value codecs ---------------------------------------------------------------------------

struct ReadContext {
    std::string_view record;
    std::string_view field;
    int fallback = -1;
    bool skipBadElements = false;
};

[[noreturn]] void failWrongType(const ReadContext &ctx, const char *wanted, const Json &value);
[[noreturn]] void failValue(const ReadContext &ctx, const QString &what);
QString printReal(double value);
QString printJson(const Json &value);
void logSkippedElement(const ReadContext &ctx, const QString &error);
void logDroppedValue(const ReadContext &ctx, const QString &error);

inline std::size_t hashCombine(std::size_t seed, std::size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template<typename T, typename = void>
struct Codec;

template<>
struct Codec<QString> {
    static void read(const Json &j, QString &out, const ReadContext &ctx)
    {
        if (!j.is_string())
            failWrongType(ctx, "a string", j);
        const auto &s = j.get_ref<const std::string &>();
        out = QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    static Json write(const QString &v) { return Json(v.toStdString()); }
    static QString print(const QString &v) { return v; }
    static std::size_t hash(const QString &v) { return qHash(v); }
};

template<>
struct Codec<qint64> {
    static void read(const Json &j, qint64 &out, const ReadContext &ctx)
    {
        if (j.is_number_unsigned()) { // is_number_integer() holds for unsigned too: test first
            const auto u = j.get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
                failValue(ctx, QStringLiteral("is too large for a whole number"));
            out = qint64(u);
        } else if (j.is_number_integer()) {
            out = j.get<qint64>();
        } else if (j.is_number_float()) {
            const double d = std::trunc(j.get<double>());
            // Beyond the 64-bit range a cast would be undefined; the read fails instead.
            if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
                failValue(ctx, QStringLiteral("is too large for a whole number"));
            out = qint64(d);
        } else {
            failWrongType(ctx, "a number", j);
        }
    }
    static Json write(qint64 v) { return Json(v); }
    static QString print(qint64 v) { return QString::number(v); }
    static std::size_t hash(qint64 v) { return std::hash<qint64>()(v); }
};

template<>
struct Codec<double> {
    static void read(const Json &j, double &out, const ReadContext &ctx)
    {
        if (!j.is_number())
            failWrongType(ctx, "a number", j);
        out = j.get<double>();
    }
    static Json write(double v) { return Json(v); }
    static QString print(double v) { return printReal(v); }
    static std::size_t hash(double v) { return std::hash<double>()(v == 0.0 ? 0.0 : v); }
};

template<>
struct Codec<bool> {
    static void read(const Json &j, bool &out, const ReadContext &ctx)
    {
        if (!j.is_boolean())
            failWrongType(ctx, "a boolean", j);
        out = j.get<bool>();
    }
    static Json write(bool v) { return Json(v); }
    static QString print(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    static std::size_t hash(bool v) { return v ? 1231 : 1237; }
};

template<>
struct Codec<Timestamp> {
    static void read(const Json &j, Timestamp &out, const ReadContext &ctx)
    {
        if (!j.is_string())
            failWrongType(ctx, "a timestamp text", j);
        const auto &s = j.get_ref<const std::string &>();
        const auto t = Timestamp::parse(QString::fromUtf8(s.data(), qsizetype(s.size())));
        if (!t)
            failValue(ctx, QStringLiteral("is not a timestamp: ") + QString::fromStdString(s));
        out = *t;
    }
    static Json write(const Timestamp &v) { return Json(v.toIso8601().toStdString()); }
    static QString print(const Timestamp &v) { return v.toString(); }
    static std::size_t hash(const Timestamp &v) { return std::hash<Timestamp>()(v); }
};

template<>
struct Codec<LocalDate> {
    static void read(const Json &j, LocalDate &out, const ReadContext &ctx)
    {
        if (!j.is_string())
            failWrongType(ctx, "a date text", j);
        const QString text = QString::fromStdString(j.get_ref<const std::string &>());
        if (auto d = LocalDate::parse(text)) {
            out = *d;
            return;
        }
        // A full timestamp names its day as it reads.
        if (auto t = Timestamp::parse(text)) {
            out = LocalDate::of(*t);
            return;
        }
        failValue(ctx, QStringLiteral("is not a date: ") + text);
    }
    static Json write(const LocalDate &v) { return Json(v.toKey().toStdString()); }
    static QString print(const LocalDate &v) { return v.toKey(); }
    static std::size_t hash(const LocalDate &v) { return qHash(v); }
};

// A wall-clock reading: "2026-03-11T10:15:00"; printed as a timestamp reads.
template<>
struct Codec<LocalDateTime> {
    static void read(const Json &j, LocalDateTime &out, const ReadContext &ctx)
    {
        if (!j.is_string())
            failWrongType(ctx, "a local date-time text", j);
        const QString text = QString::fromStdString(j.get_ref<const std::string &>());
        const auto t = LocalDateTime::parse(text);
        if (!t)
            failValue(ctx, QStringLiteral("is not a local date-time: ") + text);
        out = *t;
    }
    static Json write(const LocalDateTime &v) { return Json(v.toIso8601().toStdString()); }
    static QString print(const LocalDateTime &v)
    {
        return v.toIso8601().replace(10, 1, QLatin1Char(' ')) + QStringLiteral(".000");
    }
    static std::size_t hash(const LocalDateTime &v) { return qHash(v); }
};

template<>
struct Codec<JsonValue> {
    static void read(const Json &j, JsonValue &out, const ReadContext &ctx)
    {
        // Printing, hashing and comparing walk the value recursively: refuse absurd nesting.
        if (jsonDepth(j) > kMaxJsonDepth)
            failValue(ctx, QStringLiteral("is nested too deeply"));
        out = JsonValue(j);
    }
    static Json write(const JsonValue &v) { return v.json(); }
    static QString print(const JsonValue &v) { return printJson(v.json()); }
    static std::size_t hash(const JsonValue &v) { return v.hash(); }
};

template<typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const Json &j, E &out, const ReadContext &ctx)
    {
        if (!j.is_string())
            failWrongType(ctx, "a string", j);
        const std::string &text = j.get_ref<const std::string &>();
        if (auto v = enumFromWire<E>(text)) {
            out = *v;
            return;
        }
        if (ctx.fallback >= 0) {
            out = EnumTraits<E>::entries[std::size_t(ctx.fallback)].value;
            return;
        }
        failValue(ctx, unsupportedEnumMessage<E>(QString::fromStdString(text)));
    }
    static Json write(E v) { return Json(std::string(enumWire(v))); }
    static QString print(E v) { return enumPrinted(v); }
    static std::size_t hash(E v) { return std::hash<int>()(int(v)); }
};

template<typename T>
struct Codec<QList<T>> {
    static void read(const Json &j, QList<T> &out, const ReadContext &ctx)
    {
        if (!j.is_array())
            failWrongType(ctx, "a list", j);
        out.clear();
        out.reserve(qsizetype(j.size()));
        for (const Json &element : j) {
            T value{};
            if (ctx.skipBadElements) {
                try {
                    Codec<T>::read(element, value, ctx);
                } catch (const RecordReadError &e) {
                    logSkippedElement(ctx, e.message());
                    continue;
                }
            } else {
                Codec<T>::read(element, value, ctx);
            }
            out.push_back(std::move(value));
        }
    }
    static Json write(const QList<T> &v)
    {
        Json array = Json::array();
        auto &raw = array.get_ref<Json::array_t &>();
        raw.reserve(std::size_t(v.size()));
        for (const T &element : v)
            raw.push_back(Codec<T>::write(element));
        return array;
    }
    static QString print(const QList<T> &v)
    {
        QString text = QStringLiteral("[");
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (i)
                text += QStringLiteral(", ");
            text += Codec<T>::print(v[i]);
        }
        return text + QLatin1Char(']');
    }
    static std::size_t hash(const QList<T> &v)
    {
        std::size_t seed = 0x51;
        for (const T &element : v)
            seed = hashCombine(seed, Codec<T>::hash(element));
        return seed;
    }
};

template<typename T>
struct Codec<QMap<QString, T>> {
    static void read(const Json &j, QMap<QString, T> &out, const ReadContext &ctx)
    {
        if (!j.is_object())
            failWrongType(ctx, "an object", j);
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            T value{};
            if (ctx.skipBadElements) {
                try {
                    Codec<T>::read(it.value(), value, ctx);
                } catch (const RecordReadError &e) {
                    logSkippedElement(ctx, e.message());
                    continue;
                }
            } else {
                Codec<T>::read(it.value(), value, ctx);
            }
            out.insert(QString::fromStdString(it.key()), std::move(value));
        }
    }
    static Json write(const QMap<QString, T> &v)
    {
        Json object = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it)
            object[it.key().toStdString()] = Codec<T>::write(it.value());
        return object;
    }
    static QString print(const QMap<QString, T> &v)
    {
        QString text = QStringLiteral("{");
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                text += QStringLiteral(", ");
            first = false;
            text += it.key() + QStringLiteral(": ") + Codec<T>::print(it.value());
        }
        return text + QLatin1Char('}');
    }
    static std::size_t hash(const QMap<QString, T> &v)
    {
        // Order-independent, like the equality of maps.
        std::size_t sum = 0x4d;
        for (auto it = v.begin(); it != v.end(); ++it)
            sum += hashCombine(qHash(it.key()), Codec<T>::hash(it.value()));
        return sum;
    }
};

template<typename T>
struct Codec<QSet<T>> {
    static void read(const Json &j, QSet<T> &out, const ReadContext &ctx)
    {
        QList<T> list;
        Codec<QList<T>>::read(j, list, ctx);
        out = QSet<T>(list.begin(), list.end());
    }
    static Json write(const QSet<T> &v)
    {
        return Codec<QList<T>>::write(QList<T>(v.begin(), v.end()));
    }
    static QString print(const QSet<T> &v)
    {
        QString text = QStringLiteral("{");
        bool first = true;
        for (const T &element : v) {
            if (!first)
                text += QStringLiteral(", ");
            first = false;
            text += Codec<T>::print(element);
        }
        return text + QLatin1Char('}');
    }
    static std::size_t hash(const QSet<T> &v)
    {
        std::size_t sum = 0x53;
        for (const T &element : v)
            sum += Codec<T>::hash(element);
        return sum;
    }
};

template<typename R>
struct Codec<R, std::enable_if_t<Record<R>>>;

// ---- the generic record operations ---------------------------------------------------------

namespace detail {

template<typename M>
struct IsOptional : std::false_type {};
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template<typename R>
constexpr std::size_t fieldCount()
{
    return decltype(R::fields())::size;
}

// Key to field position, built once per record type.
template<typename R>
const std::unordered_map<std::string_view, int> &keyIndex()
{
    static const auto index = [] {
        std::unordered_map<std::string_view, int> map;
        static constexpr auto fs = R::fields();
        int i = 0;
        fs.apply([&](const auto &...f) { ((map.emplace(f.key.view(), i++)), ...); });
        return map;
    }();
    return index;
}

[[noreturn]] void failMissing(std::string_view record, std::string_view field,
                              const QString &extra = {});
[[noreturn]] void failNotObject(std::string_view record, const Json &value);

template<typename E>
QString missingEnumMessage()
{
    return QStringLiteral("A value must be provided. Supported values: ")
           + enumWireNames<E>().join(QStringLiteral(", "));
}

// Reads one member by its type, not by field: every field of that type, in every record, shares
// one copy (a copy per field made the record files the slowest of the build, for no faster a
// read).
template<typename M>
[[gnu::noinline]] void readMember(M &member, const Json *value, const ReadContext &ctx,
                                  unsigned flags)
{
    if constexpr (IsPatch<M>::value) {
        // Absent keeps, null clears: the two differ here as they do nowhere else.
        if (!value) {
            member = M();
        } else if (value->is_null()) {
            member = cleared;
        } else {
            typename M::value_type v{};
            Codec<typename M::value_type>::read(*value, v, ctx);
            member = M(std::move(v));
        }
    } else if (!value || value->is_null()) {
        if ((flags & kRequired) != 0) {
            if constexpr (std::is_enum_v<M>)
                failValue(ctx, missingEnumMessage<M>());
            else
                failMissing(ctx.record, ctx.field);
        }
        if constexpr (IsOptional<M>::value)
            member = std::nullopt;
    } else if constexpr (IsOptional<M>::value) {
        typename M::value_type v{};
        if ((flags & kNoneWhenBad) != 0) {
            try {
                Codec<typename M::value_type>::read(*value, v, ctx);
            } catch (const RecordReadError &e) {
                logDroppedValue(ctx, e.message());
                member = std::nullopt;
                return;
            }
        } else {
            Codec<typename M::value_type>::read(*value, v, ctx);
        }
        member = std::move(v);
    } else {
        Codec<M>::read(*value, member, ctx);
    }
}

template<typename R, typename M>
void readField(R &record, const Field<R, M> &f, const Json *value)
{
    readMember(record.*f.member, value,
               ReadContext{R::kRecordName, f.name, f.fallback, f.has(kSkipBadElements)}, f.flags);
    if constexpr (RuledRecord<R>) {
        static constexpr auto rules = R::rules();
        for (const auto &rule : rules)
            if (rule.after == f.name)
                if (std::optional<QString> message = rule.check(record))
                    throw RecordReadError(*message);
    }
}

template<typename M>
Json writeValue(const M &value)
{
    if constexpr (IsOptional<M>::value)
        return value ? Codec<typename M::value_type>::write(*value) : Json(nullptr);
    else
        return Codec<M>::write(value);
}

template<typename M>
[[gnu::noinline]] QString printValue(const M &value)
{
    if constexpr (IsPatch<M>::value) {
        if (value.isKept())
            return QStringLiteral("kept");
        if (value.isCleared())
            return QStringLiteral("cleared");
        return Codec<typename M::value_type>::print(*value.value());
    } else if constexpr (IsOptional<M>::value)
        return value ? Codec<typename M::value_type>::print(*value) : QStringLiteral("null");
    else
        return Codec<M>::print(value);
}

template<typename M>
[[gnu::noinline]] std::size_t hashValue(const M &value)
{
    if constexpr (IsPatch<M>::value) {
        if (value.isKept())
            return 0;
        if (value.isCleared())
            return 1;
        return hashCombine(2, Codec<typename M::value_type>::hash(*value.value()));
    } else if constexpr (IsOptional<M>::value)
        return value ? hashCombine(1, Codec<typename M::value_type>::hash(*value)) : 0;
    else
        return Codec<M>::hash(value);
}

// "name: value" after a ", " when not the first; a secret (`value` null) as "<redacted>".
template<typename M>
[[gnu::noinline]] void appendPrinted(QString &text, bool &first, std::string_view name,
                                     const M *value)
{
    if (!first)
        text += QStringLiteral(", ");
    first = false;
    text += QString::fromLatin1(name.data(), qsizetype(name.size())) + QStringLiteral(": ")
            + (value ? printValue(*value) : QStringLiteral("<redacted>"));
}

// Appends without the ordered map's search for an existing key: field keys are unique.
inline void append(Json &object, std::string_view key, Json value)
{
    auto &raw = object.get_ref<Json::object_t &>();
    static_cast<std::vector<std::pair<const std::string, Json>> &>(raw).emplace_back(
        std::string(key), std::move(value));
}

} // namespace detail

// Reads a record from a JSON object; throws RecordReadError.
template<Record R>
R fromJson(const Json &json)
{
    if (!json.is_object())
        detail::failNotObject(R::kRecordName, json);
    constexpr std::size_t N = detail::fieldCount<R>();
    std::array<const Json *, N> found{};
    const auto &index = detail::keyIndex<R>();
    for (auto it = json.begin(); it != json.end(); ++it) {
        auto hit = index.find(std::string_view(it.key()));
        if (hit != index.end())
            found[std::size_t(hit->second)] = &it.value();
    }
    R record{};
    static constexpr auto fs = R::fields();
    std::size_t i = 0;
    fs.apply([&](const auto &...f) { (detail::readField(record, f, found[i++]), ...); });
    return record;
}

template<Record R>
std::optional<R> tryFromJson(const Json &json, QString *error = nullptr)
{
    try {
        return fromJson<R>(json);
    } catch (const RecordReadError &e) {
        if (error)
            *error = e.message();
        return std::nullopt;
    }
}

namespace detail {

// A record whose clears all come after its values says `static constexpr bool kClearsLast = true;`.
template<typename R>
constexpr bool clearsLast()
{
    if constexpr (requires { R::kClearsLast; })
        return R::kClearsLast;
    else
        return false;
}

enum class WritePass { all, values, clears };

// Writes one member by its type (see readMember); `clearedByLeader`: a kept patch its leading
// field's change clears.
template<typename M>
[[gnu::noinline]] void writeMember(Json &json, std::string_view key, const M &value,
                                   unsigned flags, bool clearedByLeader, WritePass pass,
                                   Json (*writer)(const typename WriterArg<M>::type &))
{
    if constexpr (IsPatch<M>::value) {
        if (value.isCleared() || (value.isKept() && clearedByLeader)) {
            if (pass != WritePass::values)
                append(json, key, nullptr);
        } else if (pass != WritePass::clears && value.isSet() && (flags & kClearOnly) == 0) {
            append(json, key,
                   writer ? writer(value.value())
                          : Codec<typename M::value_type>::write(*value.value()));
        }
    } else if (pass != WritePass::clears) {
        if constexpr (IsOptional<M>::value) {
            if ((flags & kWhenSet) != 0 && !value)
                return;
        }
        append(json, key, writer ? writer(value) : writeValue(value));
    }
}

template<typename R, typename M>
void writeField(Json &json, const R &record, const Field<R, M> &f, WritePass pass)
{
    if (f.has(kNotWritten))
        return;
    const bool clearedByLeader = f.leader && (f.leader(record) & f.clearedWhen) != 0;
    writeMember(json, f.key.view(), record.*f.member, f.flags, clearedByLeader, pass, f.writer);
}

} // namespace detail

// The writer: every written field under its key, in declaration order, none as null. A patch
// field is written only when it changes: null when cleared (or cleared by its leader), else its
// value.
template<Record R>
Json toJson(const R &record)
{
    Json json = Json::object();
    json.get_ref<Json::object_t &>().reserve(detail::fieldCount<R>());
    static constexpr auto fs = R::fields();
    const auto write = [&](detail::WritePass pass) {
        fs.apply([&](const auto &...f) { (detail::writeField(json, record, f, pass), ...); });
    };
    if constexpr (detail::clearsLast<R>()) {
        write(detail::WritePass::values);
        write(detail::WritePass::clears);
    } else {
        write(detail::WritePass::all);
    }
    return json;
}

// "Name(field: value, ...)".
template<Record R>
QString toString(const R &record)
{
    QString text = QString::fromLatin1(R::kRecordName.data(), qsizetype(R::kRecordName.size()))
                   + QLatin1Char('(');
    bool first = true;
    static constexpr auto fs = R::fields();
    fs.apply([&](const auto &...f) {
        (detail::appendPrinted(text, first, f.name, f.has(kSecret) ? nullptr : &(record.*f.member)),
         ...);
    });
    return text + QLatin1Char(')');
}

template<Record R>
std::size_t hashRecord(const R &record)
{
    std::size_t seed = qHash(QLatin1String(R::kRecordName.data(), qsizetype(R::kRecordName.size())));
    static constexpr auto fs = R::fields();
    fs.apply([&](const auto &...f) {
        ((seed = hashCombine(seed, detail::hashValue(record.*f.member))), ...);
    });
    return seed;
}

template<Record R>
std::size_t qHash(const R &record, std::size_t seed = 0)
{
    return hashCombine(seed, hashRecord(record));
}

template<typename R>
struct Codec<R, std::enable_if_t<Record<R>>> {
    static void read(const Json &j, R &out, const ReadContext &)
    {
        out = fromJson<R>(j);
    }
    static Json write(const R &v) { return toJson(v); }
    static QString print(const R &v) { return toString(v); }
    static std::size_t hash(const R &v) { return hashRecord(v); }
};

// Text of a JSON document: a record written and encoded.
template<Record R>
std::string encode(const R &record)
{
    return toolkit::json::dump(toJson(record));
}

} // namespace models

// Keeps the generic operations of a record compiled once, in the record's own .cpp:
// MODELS_DECLARE_RECORD(Task) after the record in its header, MODELS_DEFINE_RECORD(Task) in its .cpp.
#define MODELS_DECLARE_RECORD(R)                                                                   \
    extern template R models::fromJson<R>(const models::Json &);                                  \
    extern template models::Json models::toJson<R>(const R &);                                    \
    extern template QString models::toString<R>(const R &);                                       \
    extern template std::size_t models::hashRecord<R>(const R &)
#define MODELS_DEFINE_RECORD(R)                                                                    \
    template R models::fromJson<R>(const models::Json &);                                         \
    template models::Json models::toJson<R>(const R &);                                           \
    template QString models::toString<R>(const R &);                                              \
    template std::size_t models::hashRecord<R>(const R &)

template<models::Record R>
struct std::hash<R> {
    std::size_t operator()(const R &record) const { return models::hashRecord(record); }
};
