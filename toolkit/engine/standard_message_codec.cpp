#include "toolkit/engine/standard_message_codec.h"

#include "toolkit/engine/codec_error.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace toolkit::engine {
namespace {

enum Tag : quint8 {
    kNull = 0,
    kTrue = 1,
    kFalse = 2,
    kInt32 = 3,
    kInt64 = 4,
    kFloat64 = 6,
    kString = 7,
    kUint8List = 8,
    kList = 12,
    kMap = 13,
};

class Writer final {
public:
    explicit Writer(QByteArray &out) : m_out(out) {}

    void value(const EncodableValue &value, int depth)
    {
        switch (value.type()) {
        case EncodableValue::Type::Null:
            byte(kNull);
            break;
        case EncodableValue::Type::Bool:
            byte(value.toBool() ? kTrue : kFalse);
            break;
        case EncodableValue::Type::Int: {
            const std::int64_t n = value.toInt();
            if (n >= std::numeric_limits<qint32>::min() &&
                n <= std::numeric_limits<qint32>::max()) {
                byte(kInt32);
                little(qint32(n));
            } else {
                byte(kInt64);
                little(qint64(n));
            }
            break;
        }
        case EncodableValue::Type::Double: {
            byte(kFloat64);
            while (m_out.size() % 8 != 0)
                m_out.append('\0');
            const double d = value.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, sizeof bits);
            little(bits);
            break;
        }
        case EncodableValue::Type::String: {
            const QByteArray utf8 = value.toString().toUtf8();
            byte(kString);
            size(utf8.size());
            m_out.append(utf8);
            break;
        }
        case EncodableValue::Type::Bytes: {
            const QByteArray bytes = value.toBytes();
            byte(kUint8List);
            size(bytes.size());
            m_out.append(bytes);
            break;
        }
        case EncodableValue::Type::List: {
            enter(depth);
            const EncodableList &list = value.toList();
            byte(kList);
            size(qsizetype(list.size()));
            for (const EncodableValue &item : list)
                this->value(item, depth + 1);
            break;
        }
        case EncodableValue::Type::Map: {
            enter(depth);
            const EncodableMap &map = value.toMap();
            byte(kMap);
            size(qsizetype(map.size()));
            for (const auto &[key, item] : map) {
                this->value(key, depth + 1);
                this->value(item, depth + 1);
            }
            break;
        }
        }
    }

private:
    static void enter(int depth)
    {
        if (depth >= StandardMessageCodec::kMaxDepth)
            throw CodecError("value nested too deep to encode");
    }

    void byte(quint8 b) { m_out.append(char(b)); }

    template<typename T>
    void little(T v)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(v, bytes);
        m_out.append(bytes, qsizetype(sizeof(T)));
    }

    void size(qsizetype n)
    {
        if (n < 254) {
            byte(quint8(n));
        } else if (n <= 0xFFFF) {
            byte(254);
            little(quint16(n));
        } else if (n <= qsizetype(0xFFFFFFFFu)) {
            byte(255);
            little(quint32(n));
        } else {
            throw CodecError("value too large to encode");
        }
    }

    QByteArray &m_out;
};

class Reader final {
public:
    Reader(const QByteArray &in, qsizetype position) : m_in(in), m_pos(position) {}

    qsizetype position() const { return m_pos; }

    EncodableValue value(int depth)
    {
        const quint8 tag = byte();
        switch (tag) {
        case kNull:
            return {};
        case kTrue:
            return true;
        case kFalse:
            return false;
        case kInt32:
            return little<qint32>();
        case kInt64:
            return little<qint64>();
        case kFloat64: {
            const qsizetype padding = (8 - m_pos % 8) % 8;
            need(padding);
            m_pos += padding;
            const quint64 bits = little<quint64>();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case kString: {
            const QByteArray utf8 = bytes(size());
            return QString::fromUtf8(utf8);
        }
        case kUint8List:
            return bytes(size());
        case kList: {
            enter(depth);
            const qsizetype count = size();
            // Every item takes at least one byte: refuse a count the message cannot hold
            // before reserving memory for it.
            need(count);
            EncodableList list;
            list.reserve(size_t(count));
            for (qsizetype i = 0; i < count; ++i)
                list.push_back(value(depth + 1));
            return list;
        }
        case kMap: {
            enter(depth);
            const qsizetype count = size();
            if (count > (m_in.size() - m_pos) / 2)
                throw CodecError("truncated message");
            EncodableMap map;
            for (qsizetype i = 0; i < count; ++i) {
                EncodableValue key = value(depth + 1);
                EncodableValue item = value(depth + 1);
                map.insert_or_assign(std::move(key), std::move(item));
            }
            return map;
        }
        default:
            throw CodecError("unknown type byte " + std::to_string(tag) + " at offset " +
                             std::to_string(m_pos - 1));
        }
    }

private:
    static void enter(int depth)
    {
        if (depth >= StandardMessageCodec::kMaxDepth)
            throw CodecError("message nested too deep");
    }

    void need(qsizetype n) const
    {
        if (n < 0 || n > m_in.size() - m_pos)
            throw CodecError("truncated message");
    }

    quint8 byte()
    {
        need(1);
        return quint8(m_in.at(m_pos++));
    }

    template<typename T>
    T little()
    {
        need(qsizetype(sizeof(T)));
        const T v = qFromLittleEndian<T>(m_in.constData() + m_pos);
        m_pos += qsizetype(sizeof(T));
        return v;
    }

    qsizetype size()
    {
        const quint8 first = byte();
        if (first < 254)
            return first;
        if (first == 254)
            return little<quint16>();
        return qsizetype(little<quint32>());
    }

    QByteArray bytes(qsizetype n)
    {
        need(n);
        QByteArray out = m_in.mid(m_pos, n);
        m_pos += n;
        return out;
    }

    const QByteArray &m_in;
    qsizetype m_pos;
};

} // namespace

QByteArray StandardMessageCodec::encode(const EncodableValue &value)
{
    QByteArray message;
    writeValue(message, value);
    return message;
}

EncodableValue StandardMessageCodec::decode(const QByteArray &message)
{
    qsizetype position = 0;
    EncodableValue value = readValue(message, position);
    if (position != message.size())
        throw CodecError("trailing bytes after the value");
    return value;
}

void StandardMessageCodec::writeValue(QByteArray &message, const EncodableValue &value)
{
    Writer(message).value(value, 0);
}

EncodableValue StandardMessageCodec::readValue(const QByteArray &message, qsizetype &position)
{
    if (position < 0 || position > message.size())
        throw CodecError("read position outside the message");
    Reader reader(message, position);
    EncodableValue value = reader.value(0);
    position = reader.position();
    return value;
}

} // namespace toolkit::engine
