#pragma once
// What the entrance and emphasis wrappers show at each controller value (0 … 1): the staggered
// entrance of a list's first rows, the fade and rise of a card, the flying ghost of a moved row
// and the pop of a ticked check.

#include <QPointF>

#include <chrono>
#include <optional>

namespace motion {

inline constexpr std::chrono::milliseconds kStaggerDuration{250};
inline constexpr std::chrono::milliseconds kStaggerStep{25};
// Rows from this index on are there at once.
inline constexpr int kStaggeredRows = 10;
inline constexpr qreal kStaggerRise = 10; // px

inline constexpr std::chrono::milliseconds kFadeRiseDuration{300};
inline constexpr qreal kFadeRiseShare = 0.10; // of the card's own height

inline constexpr std::chrono::milliseconds kGhostDuration{180};
// Closer than this a ghost would only flicker.
inline constexpr qreal kGhostMinDistance = 4;

inline constexpr std::chrono::milliseconds kCheckPopDuration{200};
inline constexpr qreal kCheckPopScale = 1.15;

// The wait before row `index` of a freshly shown list rises in; none: it is there at once.
[[nodiscard]] std::optional<std::chrono::milliseconds> staggerDelay(int index);

struct EntranceFrame {
    qreal opacity = 1;
    qreal dy = 0; // px below its place
};

// At a value of the entrance spring (its controller runs along entranceSpringCurve); the
// opacity is kept within 0 … 1 while the spring overshoots.
[[nodiscard]] EntranceFrame staggeredEntranceAt(qreal spring);
[[nodiscard]] EntranceFrame fadeRiseAt(qreal t, qreal height, qreal share = kFadeRiseShare);

struct GhostFrame {
    QPointF position;
    qreal opacity = 1;
};

[[nodiscard]] bool ghostWanted(QPointF start, QPointF end);
[[nodiscard]] GhostFrame ghostAt(qreal t, QPointF start, QPointF end);

struct CheckPopFrame {
    qreal fill = 0;
    qreal scale = 1;
};

[[nodiscard]] CheckPopFrame checkPopAt(qreal t);

} // namespace motion
