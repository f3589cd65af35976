/*
 * Implements reading, ordering and printing for a value that holds one of several types in a
 * variant. The accessors never convert: asking for a type other than the one held gives that
 * type's empty or zero value. Ordering and debug text both recurse through lists and maps, so
 * nested values follow the same rules as top-level ones.
 */
#include "toolkit/engine/encodable_value.h"

#include <QDebug>
#include <QLocale>

namespace toolkit::engine {
namespace {

// Lexicographic order: the first difference decides, and if there is none the shorter range comes
// first. So [1, 2] sorts before [1, 2, 0], while [1, 3] sorts after it. In maps an entry's key is
// compared before its value.
template<typename Range>
std::strong_ordering compareRanges(const Range &a, const Range &b)
{
    auto i = a.begin();
    auto j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j) {
        if constexpr (std::is_same_v<Range, EncodableMap>) {
            if (auto c = i->first <=> j->first; c != 0)
                return c;
            if (auto c = i->second <=> j->second; c != 0)
                return c;
        } else if (auto c = *i <=> *j; c != 0) {
            return c;
        }
    }
    return a.size() <=> b.size();
}

// Wraps text in quotes and escapes quotes, backslashes and newlines, so a"b becomes "a\"b".
QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    out += u'"';
    return out;
}

// Appends to one string through the whole recursion, so nested values need no joining of partial
// results.
void appendDebug(QString &out, const EncodableValue &value)
{
    switch (value.type()) {
    case EncodableValue::Type::Null:
        out += QStringLiteral("null");
        break;
    case EncodableValue::Type::Bool:
        out += value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case EncodableValue::Type::Int:
        out += QString::number(value.toInt());
        break;
    case EncodableValue::Type::Double: {
        // The shortest form prints 1.0 as "1", which then gets ".0". Text with a point or an
        // exponent is left alone, and the check for 'n' spares "nan" and "inf".
        QString number = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        // Keeps 1.0 apart from the integer 1.
        if (!number.contains(u'.') && !number.contains(u'e') && !number.contains(u'n'))
            number += QStringLiteral(".0");
        out += number;
        break;
    }
    case EncodableValue::Type::String:
        out += quoted(value.toString());
        break;
    case EncodableValue::Type::Bytes: {
        // Two bytes 01 and FF print as <bytes 01 ff>, and an empty array as <bytes>.
        const QByteArray hex = value.toBytes().toHex(' ');
        out += QStringLiteral("<bytes");
        if (!hex.isEmpty())
            out += u' ' + QString::fromLatin1(hex);
        out += u'>';
        break;
    }
    case EncodableValue::Type::List: {
        out += u'[';
        bool first = true;
        for (const EncodableValue &item : value.toList()) {
            if (!first)
                out += QStringLiteral(", ");
            first = false;
            appendDebug(out, item);
        }
        out += u']';
        break;
    }
    case EncodableValue::Type::Map: {
        out += u'{';
        bool first = true;
        for (const auto &[key, item] : value.toMap()) {
            if (!first)
                out += QStringLiteral(", ");
            first = false;
            // Keys take the same path as values, so a string key is quoted: {"a": 1}.
            appendDebug(out, key);
            out += QStringLiteral(": ");
            appendDebug(out, item);
        }
        out += u'}';
        break;
    }
    }
}

} // namespace

// True only for a held bool that is true; the integer 1 gives false.
bool EncodableValue::toBool() const
{
    const bool *value = std::get_if<bool>(&m_value);
    return value && *value;
}

// A held double is not truncated: 1.5 gives 0, the same as a missing number, so check type() where
// the difference matters.
std::int64_t EncodableValue::toInt() const
{
    const std::int64_t *value = std::get_if<std::int64_t>(&m_value);
    return value ? *value : 0;
}

// A held integer is not widened: 3 gives 0.0.
double EncodableValue::toDouble() const
{
    const double *value = std::get_if<double>(&m_value);
    return value ? *value : 0.0;
}

QString EncodableValue::toString() const
{
    const QString *value = std::get_if<QString>(&m_value);
    return value ? *value : QString();
}

QByteArray EncodableValue::toBytes() const
{
    const QByteArray *value = std::get_if<QByteArray>(&m_value);
    return value ? *value : QByteArray();
}

const EncodableList &EncodableValue::toList() const
{
    // A static, because the function returns a reference and needs an object that outlives the
    // call. Otherwise the reference points into this value and is valid only while the value lives
    // and keeps its list.
    static const EncodableList empty;
    const EncodableList *value = std::get_if<EncodableList>(&m_value);
    return value ? *value : empty;
}

const EncodableMap &EncodableValue::toMap() const
{
    static const EncodableMap empty;
    const EncodableMap *value = std::get_if<EncodableMap>(&m_value);
    return value ? *value : empty;
}

// Returns a copy of the entry. A missing key and a value that is no map both give a default-made
// value, so the caller cannot tell them apart.
EncodableValue EncodableValue::field(const char *key) const
{
    const EncodableMap &map = toMap();
    const auto it = map.find(EncodableValue(key));
    return it == map.end() ? EncodableValue() : it->second;
}

QString EncodableValue::toDebugString() const
{
    QString out;
    appendDebug(out, *this);
    return out;
}

std::strong_ordering operator<=>(const EncodableValue &a, const EncodableValue &b)
{
    // Different types are ordered by their place in the variant, so the integer 5 and the double
    // 5.0 are never equal. Past this check both sides hold the same alternative, which the
    // std::get calls below rely on.
    if (a.m_value.index() != b.m_value.index())
        return a.m_value.index() <=> b.m_value.index();
    switch (a.type()) {
    case EncodableValue::Type::Null:
        return std::strong_ordering::equal;
    case EncodableValue::Type::Bool:
        return a.toBool() <=> b.toBool();
    case EncodableValue::Type::Int:
        return a.toInt() <=> b.toInt();
    case EncodableValue::Type::Double:
        // The built-in comparison of doubles is only partial, as NaN is unordered.
        // std::strong_order gives NaN a fixed place and puts -0.0 before +0.0.
        return std::strong_order(a.toDouble(), b.toDouble());
    case EncodableValue::Type::String:
        // compare() returns a negative, zero or positive int; comparing that with 0 turns it into
        // an ordering.
        return std::get<QString>(a.m_value).compare(std::get<QString>(b.m_value)) <=> 0;
    case EncodableValue::Type::Bytes:
        return std::get<QByteArray>(a.m_value).compare(std::get<QByteArray>(b.m_value)) <=> 0;
    case EncodableValue::Type::List:
        return compareRanges(std::get<EncodableList>(a.m_value),
                             std::get<EncodableList>(b.m_value));
    case EncodableValue::Type::Map:
        return compareRanges(std::get<EncodableMap>(a.m_value), std::get<EncodableMap>(b.m_value));
    }
    return std::strong_ordering::equal;
}

QDebug operator<<(QDebug debug, const EncodableValue &value)
{
    // Restores the caller's stream settings on return, so noquote() does not leak into later
    // output. Without noquote() the text would be quoted and escaped a second time.
    QDebugStateSaver saver(debug);
    debug.noquote() << value.toDebugString();
    return debug;
}

} // namespace toolkit::engine
