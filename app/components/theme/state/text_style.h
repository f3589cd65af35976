#pragma once
// A text role's look: family, size, weight, letter spacing, line height, colour and slant.

#include <QColor>
#include <QFont>
#include <QString>

namespace theme {

inline const QString kFontFamily = QStringLiteral("Satoshi");

struct TextStyle {
    qreal size = 14;
    int weight = 400;
    qreal letterSpacing = 0;
    qreal lineHeight = 1.0; // a multiple of the size
    QColor color;
    bool italic = false;
    bool strikeOut = false; // a completed item's title

    // The family with its fallback, pixel size, weight and absolute letter spacing.
    [[nodiscard]] QFont font() const;
    [[nodiscard]] TextStyle withColor(const QColor &c) const;
    // The height one line of this role takes in a text block, in pixels.
    [[nodiscard]] qreal linePixels() const { return size * lineHeight; }
};

} // namespace theme
