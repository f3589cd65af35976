#pragma once
// The application's side of the display-information plug-in.

#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/method_channel.h"

#include <QCoroTask>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace platform {

// One display as the plug-in reports it, in logical pixels.
struct Display {
    QString id;
    QString name;
    // The area windows may use; a display may report none.
    std::optional<QPointF> visiblePosition;
    std::optional<QSizeF> visibleSize;
    QSizeF size;
    double scaleFactor = 1;

    friend bool operator==(const Display &, const Display &) = default;
};

// The display's visible area: its visible position, or (0, 0) when it reports none, and its
// visible size, or its full size when it reports none.
[[nodiscard]] QRectF displayRect(const Display &display);

class DisplayInfo final {
public:
    explicit DisplayInfo(toolkit::engine::BinaryMessenger *messenger);

    QCoro::Task<QList<Display>> allDisplays();

private:
    toolkit::engine::MethodChannel m_channel;
};

// The visible areas of every connected display. On failure it logs "Failed to read connected
// displays: " with the error and gives the empty list.
QCoro::Task<QList<QRectF>> connectedDisplayRects(toolkit::engine::BinaryMessenger *messenger);

} // namespace platform
