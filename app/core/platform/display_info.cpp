#include "app/core/platform/display_info.h"

#include "plugins/display/display_channels.h"
#include "toolkit/log/log.h"

#include <exception>

namespace platform {

using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

namespace {

const EncodableValue *field(const EncodableMap &map, const char *key)
{
    const auto found = map.find(EncodableValue(key));
    return found == map.end() ? nullptr : &found->second;
}

std::optional<double> numberAt(const EncodableMap &map, const char *key)
{
    const EncodableValue *value = field(map, key);
    if (!value)
        return std::nullopt;
    if (value->type() == EncodableValue::Type::Double)
        return value->toDouble();
    if (value->type() == EncodableValue::Type::Int)
        return double(value->toInt());
    return std::nullopt;
}

const EncodableMap *mapField(const EncodableMap &map, const char *key)
{
    const EncodableValue *value = field(map, key);
    return value && value->type() == EncodableValue::Type::Map ? &value->toMap() : nullptr;
}

std::optional<QSizeF> sizeField(const EncodableMap &map, const char *key)
{
    const EncodableMap *size = mapField(map, key);
    if (!size)
        return std::nullopt;
    const auto width = numberAt(*size, "width");
    const auto height = numberAt(*size, "height");
    if (!width || !height)
        return std::nullopt;
    return QSizeF(*width, *height);
}

std::optional<QPointF> pointField(const EncodableMap &map, const char *key)
{
    const EncodableMap *point = mapField(map, key);
    if (!point)
        return std::nullopt;
    const auto x = numberAt(*point, "x");
    const auto y = numberAt(*point, "y");
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

Display readDisplay(const EncodableMap &map)
{
    Display display;
    if (const EncodableValue *id = field(map, "id"))
        display.id = id->toString();
    if (const EncodableValue *name = field(map, "name"))
        display.name = name->toString();
    display.visiblePosition = pointField(map, "visiblePosition");
    display.visibleSize = sizeField(map, "visibleSize");
    display.size = sizeField(map, "size").value_or(QSizeF());
    display.scaleFactor = numberAt(map, "scaleFactor").value_or(1.0);
    return display;
}

} // namespace

QRectF displayRect(const Display &display)
{
    return QRectF(display.visiblePosition.value_or(QPointF(0, 0)),
                  display.visibleSize.value_or(display.size));
}

DisplayInfo::DisplayInfo(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(plugins::display::kChannel))
{
}

QCoro::Task<QList<Display>> DisplayInfo::allDisplays()
{
    QString method = QStringLiteral("getAllDisplays");
    const EncodableValue reply = co_await m_channel.invokeMethod(std::move(method));
    QList<Display> displays;
    for (const EncodableValue &entry : reply.toList())
        if (entry.type() == EncodableValue::Type::Map)
            displays.push_back(readDisplay(entry.toMap()));
    co_return displays;
}

QCoro::Task<QList<QRectF>> connectedDisplayRects(toolkit::engine::BinaryMessenger *messenger)
{
    DisplayInfo info(messenger);
    QList<QRectF> rects;
    try {
        const QList<Display> displays = co_await info.allDisplays();
        for (const Display &display : displays)
            rects.push_back(displayRect(display));
    } catch (const std::exception &error) {
        appLog(QStringLiteral("Failed to read connected displays: ") + QString::fromUtf8(error.what()));
        rects.clear();
    }
    co_return rects;
}

} // namespace platform
