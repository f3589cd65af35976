#pragma once
// Plain text laid out in a text role: each line takes the role's line height (size × line
// height), its glyphs centred in it as a browser centres them (half the extra room above, half
// below). At most `maxLines` lines (0: no limit); a last line that cuts the text short ends in
// an ellipsis. Labels and painted rows lay their text out through this, so line heights hold
// wherever a role is used.

#include "app/components/theme/state/text_style.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace theme {

class TextBlock final {
public:
    // Wrapped at word boundaries (or anywhere a word is wider than `width`) unless `wrap` is
    // false, when the text is one line elided to `width`.
    TextBlock(const QString &text, const TextStyle &style, qreal width, int maxLines = 0,
              bool wrap = true);

    [[nodiscard]] qsizetype lineCount() const { return m_lines.size(); }
    // Whether the text did not fit and an ellipsis stands for the rest.
    [[nodiscard]] bool isElided() const { return m_elided; }
    // The widest line's width and the lines' total height.
    [[nodiscard]] QSizeF size() const { return m_size; }
    [[nodiscard]] QString lineText(qsizetype index) const { return m_lines.at(index).text; }

    // Draws the lines from `topLeft` down, each placed in `width` by the horizontal part of
    // `alignment`, in the role's colour (or the painter's pen colour when the role has none).
    void draw(QPainter &painter, QPointF topLeft, qreal width, Qt::Alignment alignment) const;

    // The height of `lines` lines of the role.
    [[nodiscard]] static qreal heightOf(const TextStyle &style, int lines);

private:
    struct Line {
        QString text;
        qreal width = 0;
    };
    TextStyle m_style;
    QList<Line> m_lines;
    QSizeF m_size;
    bool m_elided = false;
};

} // namespace theme
