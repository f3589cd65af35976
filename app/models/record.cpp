/*
 * Holds the parts of record reading that do not depend on the record's type: error messages, log
 * lines, printing, and depth, equality and hashing of raw JSON. The codec templates call the fail
 * functions, which throw RecordReadError, so control never returns to the codec; the two log
 * functions serve the cases where a bad value is skipped and the read goes on. JsonValue's == and
 * hash rest on jsonDeepEquals and jsonDeepHash, which must change together so that equal values
 * keep equal hashes.
 */
#include "app/models/record.h"
#include "app/models/record_text.h"

#include "toolkit/log/log.h"

#include <QLocale>

namespace models {
namespace {

QString text(std::string_view s)
{
    // The size is passed because a string_view need not end in a null character.
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString jsonTypeName(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null: return QStringLiteral("null");
    case Json::value_t::boolean: return QStringLiteral("boolean");
    case Json::value_t::string: return QStringLiteral("string");
    case Json::value_t::array: return QStringLiteral("list");
    case Json::value_t::object: return QStringLiteral("object");
    // Signed, unsigned and floating numbers are distinct JSON kinds but share one name in
    // messages.
    default: return QStringLiteral("number");
    }
}

} // namespace

void failWrongType(const ReadContext &ctx, const char *wanted, const Json &value)
{
    throw RecordReadError(QStringLiteral("%1.%2: expected %3, got %4")
                              .arg(text(ctx.record), text(ctx.field), QLatin1String(wanted),
                                   jsonTypeName(value)));
}

// The two prefixes tested here tie this to the enum messages: rewording the start of
// missingEnumMessage would make its text gain the record and field in front.
void failValue(const ReadContext &ctx, const QString &what)
{
    // Enum texts stand alone, as the readers of other clients report them.
    if (what.startsWith(QLatin1Char('`')) || what.startsWith(QStringLiteral("A value must")))
        throw RecordReadError(what);
    // For example, a sortOrder beyond 64 bits gives "PinnedFilter.sortOrder: value is too large
    // for a whole number".
    throw RecordReadError(
        QStringLiteral("%1.%2: value %3").arg(text(ctx.record), text(ctx.field), what));
}

// Called for a list or map element that failed under kSkipBadElements; the log line is the only
// trace, as the element is absent from the result.
void logSkippedElement(const ReadContext &ctx, const QString &error)
{
    appLog(QStringLiteral("[%1] Skipping undecodable %2 element: %3")
               .arg(text(ctx.record), text(ctx.field), error));
}

// The kNoneWhenBad counterpart: the optional field becomes none and the record is still read.
void logDroppedValue(const ReadContext &ctx, const QString &error)
{
    appLog(QStringLiteral("[%1] Dropping unreadable %2: %3")
               .arg(text(ctx.record), text(ctx.field), error));
}

QString printReal(double value)
{
    // NaN and the infinities are handled first, since their plain texts have neither a point nor
    // an e and would gain a ".0" below.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    QString s = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Keeps a real distinguishable from a whole number: 3 prints as 3.0, while 2.5 and 1e+30 stay
    // as they are.
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
        s += QStringLiteral(".0");
    return s;
}

// The result is for people and is not JSON, as texts and keys go unquoted: {"a": [1, "x"]} prints
// as {a: [1, x]}. It recurses once per level, so the nesting must be bounded beforehand, as the
// JsonValue codec does.
QString printJson(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null: return QStringLiteral("null");
    case Json::value_t::boolean: return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::string: return QString::fromStdString(value.get_ref<const std::string &>());
    case Json::value_t::number_integer: return QString::number(value.get<qint64>());
    case Json::value_t::number_unsigned: return QString::number(value.get<quint64>());
    case Json::value_t::number_float: return printReal(value.get<double>());
    case Json::value_t::array: {
        QString s = QStringLiteral("[");
        bool first = true;
        for (const Json &e : value) {
            if (!first)
                s += QStringLiteral(", ");
            first = false;
            s += printJson(e);
        }
        return s + QLatin1Char(']');
    }
    case Json::value_t::object: {
        QString s = QStringLiteral("{");
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                s += QStringLiteral(", ");
            first = false;
            s += QString::fromStdString(it.key()) + QStringLiteral(": ") + printJson(it.value());
        }
        return s + QLatin1Char('}');
    }
    default: return QString::fromStdString(value.dump());
    }
}

namespace detail {

// The extra text follows directly, so it must bring its own leading space or punctuation.
void failMissing(std::string_view record, std::string_view field, const QString &extra)
{
    throw RecordReadError(QStringLiteral("%1.%2: a value is required%3")
                              .arg(text(record), text(field), extra));
}

void failNotObject(std::string_view record, const Json &value)
{
    throw RecordReadError(
        QStringLiteral("%1: expected an object, got %2").arg(text(record), jsonTypeName(value)));
}

} // namespace detail

// Counts nested lists and objects: a plain number is 0, [] is 1 and [[1]] is 2. The explicit stack
// matters, because recursion here could overflow on the very input this is meant to detect.
int jsonDepth(const Json &value)
{
    int deepest = 0;
    std::vector<std::pair<const Json *, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        // Taken by copy, since pop_back destroys the entry.
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured())
            continue;
        deepest = std::max(deepest, depth + 1);
        // Stops at the first level past the limit, so a result above kMaxJsonDepth means only "too
        // deep", not the real depth.
        if (deepest > kMaxJsonDepth)
            return deepest;
        for (const Json &child : *node)
            pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

bool jsonDeepEquals(const Json &a, const Json &b)
{
    if (a.is_number() && b.is_number()) {
        // With a real on either side both compare as doubles, so 1 equals 1.0.
        if (a.is_number_float() || b.is_number_float())
            return a.get<double>() == b.get<double>();
        if (a.is_number_unsigned() && b.is_number_unsigned())
            return a.get<quint64>() == b.get<quint64>();
        // One side may be unsigned: equal only when both fit a signed 64-bit value.
        const auto fits = [](const Json &v) {
            return !v.is_number_unsigned()
                   || v.get<quint64>() <= quint64(std::numeric_limits<qint64>::max());
        };
        // Without the range check, unsigned 18446744073709551615 would convert to -1 and equal a
        // signed -1.
        return fits(a) && fits(b) && a.get<qint64>() == b.get<qint64>();
    }
    // Comes after the number branch, because 1 and 1.0 have different types yet may be equal.
    if (a.type() != b.type())
        return false;
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!jsonDeepEquals(a[i], b[i]))
                return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        // Members are looked up by key, not by position, so the order of keys does not matter.
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !jsonDeepEquals(it.value(), *other))
                return false;
        }
        return true;
    }
    return a == b;
}

// Follows jsonDeepEquals: lists chain their hashes, so order counts, while objects add theirs up,
// so key order does not.
std::size_t jsonDeepHash(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::array: {
        std::size_t seed = 0xa1;
        for (const Json &e : value)
            seed = hashCombine(seed, jsonDeepHash(e));
        return seed;
    }
    case Json::value_t::object: {
        std::size_t sum = 0x0b;
        for (auto it = value.begin(); it != value.end(); ++it)
            sum += hashCombine(std::hash<std::string>()(it.key()), jsonDeepHash(it.value()));
        return sum;
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    // Hashing every number as a double gives 1 and 1.0 one hash. Large neighbours such as
    // 9007199254740992 and 9007199254740993 then collide, which costs only an extra comparison.
    case Json::value_t::number_float: return std::hash<double>()(value.get<double>());
    default: return std::hash<std::string>()(value.dump());
    }
}

std::size_t JsonValue::hash() const
{
    return jsonDeepHash(m_json);
}

bool operator==(const JsonValue &a, const JsonValue &b)
{
    return jsonDeepEquals(a.m_json, b.m_json);
}

} // namespace models

namespace models {

namespace detail {

Json parseForRecords(std::string_view text)
{
    QString error;
    std::optional<Json> json = toolkit::json::tryParse(text, &error);
    // Malformed text raises the same exception as a record that breaks its rules, so one catch
    // covers both.
    if (!json)
        throw RecordReadError(error);
    // The move spares a copy of the whole document, as a dereferenced optional is not moved on
    // return by itself.
    return std::move(*json);
}

} // namespace detail

bool readers::onDemandAvailable()
{
#if defined(__x86_64__) || defined(_M_X64)
    // Both processor features are needed; the static keeps the answer, so the processor is queried
    // once.
    static const bool available = __builtin_cpu_supports("sse4.2") && __builtin_cpu_supports("pclmul");
    return available;
#else
    return true;
#endif
}

} // namespace models
