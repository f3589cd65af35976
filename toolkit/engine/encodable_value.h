#pragma once
// A value that travels over platform channels: null, bool, integer, double, text, bytes, list or
// map. Integers are held as 64 bits; the codec picks the 32-bit form when the value fits.

#include <QByteArray>
#include <QString>

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <variant>
#include <vector>

class QDebug;

namespace toolkit::engine {

class EncodableValue;
using EncodableList = std::vector<EncodableValue>;
using EncodableMap = std::map<EncodableValue, EncodableValue>;

class EncodableValue final {
public:
    enum class Type { Null, Bool, Int, Double, String, Bytes, List, Map };

    EncodableValue() = default;
    EncodableValue(std::nullptr_t) {}
    EncodableValue(bool value) : m_value(value) {}
    template<std::integral T>
        requires(!std::same_as<T, bool>)
    EncodableValue(T value) : m_value(static_cast<std::int64_t>(value))
    {
    }
    EncodableValue(double value) : m_value(value) {}
    // UTF-8 text; without this overload a literal would silently become a bool.
    EncodableValue(const char *utf8) : m_value(QString::fromUtf8(utf8)) {}
    EncodableValue(QString text) : m_value(std::move(text)) {}
    EncodableValue(QByteArray bytes) : m_value(std::move(bytes)) {}
    EncodableValue(EncodableList list) : m_value(std::move(list)) {}
    EncodableValue(EncodableMap map) : m_value(std::move(map)) {}
    // Any other pointer would convert to bool.
    template<typename T>
    EncodableValue(const T *) = delete;

    [[nodiscard]] Type type() const { return static_cast<Type>(m_value.index()); }
    [[nodiscard]] bool isNull() const { return type() == Type::Null; }

    // Each returns its type's empty value when the value holds another type.
    [[nodiscard]] bool toBool() const;
    [[nodiscard]] std::int64_t toInt() const;
    [[nodiscard]] double toDouble() const;
    [[nodiscard]] QString toString() const;
    [[nodiscard]] QByteArray toBytes() const;
    [[nodiscard]] const EncodableList &toList() const;
    [[nodiscard]] const EncodableMap &toMap() const;
    // A map's entry under the UTF-8 key; null when there is none or this is not a map.
    [[nodiscard]] EncodableValue field(const char *key) const;

    // Readable form for logs and test failures: null, true, 42, 1.5, "text", <bytes 01 ff>,
    // [1, 2], {"key": 1}.
    [[nodiscard]] QString toDebugString() const;

    // Total order (type first, then value); doubles compare by their bits' total order, so NaN
    // equals itself and 0.0 and -0.0 differ, as they do on the wire.
    friend std::strong_ordering operator<=>(const EncodableValue &a, const EncodableValue &b);
    friend bool operator==(const EncodableValue &a, const EncodableValue &b)
    {
        return (a <=> b) == std::strong_ordering::equal;
    }

private:
    // Order matches Type.
    std::variant<std::monostate, bool, std::int64_t, double, QString, QByteArray, EncodableList,
                 EncodableMap>
        m_value;
};

QDebug operator<<(QDebug debug, const EncodableValue &value);

} // namespace toolkit::engine
