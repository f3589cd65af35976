#pragma once
// The colour row: "no colour", the twelve named colours and, for a stored colour outside the
// palette, one more swatch for it. A choice goes to the caller at once; the row keeps nothing,
// so the selected swatch follows the value the caller gives back.

#include "app/components/interaction/ui/pressable.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace pickers {

// The gap between swatches of `size` px: `gap` less however much the window's touch target
// exceeds the swatch, never below 0.
[[nodiscard]] int swatchSpacing(const QWidget *context, int size, int gap = 8);

class ColourSwatch final : public interaction::Pressable {
    Q_OBJECT
public:
    // What a row may change of the swatch's look; the palette's colours where none is given.
    struct Look {
        std::optional<QColor> ring;  // the selected colour swatch's ring; the text colour
        std::optional<QColor> glyph; // the "No colour" glyph; the subtle text colour
        char32_t noneGlyph = 0xE16A; // close
    };

    ColourSwatch(std::optional<QString> value, bool selected, int size, std::function<void()> onTap,
                 QWidget *parent = nullptr);

    void setLook(Look look);

    [[nodiscard]] const std::optional<QString> &value() const { return m_value; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> m_value;
    int m_size;
    Look m_look;
};

class ColourSwatchRow final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::optional<QString> value;
        std::function<void(const std::optional<QString> &)> onChanged;
        int gap = 8;
        int swatchSize = 28;
    };

    explicit ColourSwatchRow(Inputs inputs, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const QList<ColourSwatch *> &swatches() const { return m_swatches; }

private:
    void rebuild();

    Inputs m_inputs;
    QList<ColourSwatch *> m_swatches;
};

} // namespace pickers
