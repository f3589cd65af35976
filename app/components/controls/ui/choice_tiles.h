#pragma once
// The selectable cells of the card icon and colour dialog, and the outlined cell that adds an
// entry to a grid.

#include "app/components/interaction/ui/pressable.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace controls {

// A 40 px square: the icon (or the no-icon glyph) on a sunken fill, or on the accent at 15 %
// with an accent outline while selected.
class IconChoiceTile final : public interaction::Pressable {
    Q_OBJECT
public:
    // `plain`: the icon's colour while not selected; the palette's muted text when none.
    IconChoiceTile(std::optional<char32_t> icon, bool selected, const QColor &accent,
                   std::optional<QColor> plain, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] std::optional<char32_t> icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<char32_t> m_icon;
    QColor m_accent;
    std::optional<QColor> m_plain;
};

// A 32 px circle in its colour, ringed in the text colour while selected; without a colour the
// no-colour glyph on a sunken fill, ringed in the default card accent while selected.
class ColorChoiceSwatch final : public interaction::Pressable {
    Q_OBJECT
public:
    // `glyphColor`: of the no-colour glyph; the palette's muted text when none.
    ColorChoiceSwatch(std::optional<QColor> color, bool selected, std::optional<QColor> glyphColor,
                      std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] std::optional<QColor> color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_color;
    std::optional<QColor> m_glyphColor;
};

// A 32 px outlined square with a plus; the grid around it handles the tap.
class AddTile final : public QWidget {
    Q_OBJECT
public:
    explicit AddTile(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace controls
