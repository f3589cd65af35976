#pragma once
// What a screen reader sees of the buttons a statistics canvas paints (range options, rows,
// chart and heatmap): a child per button with its name, place and selection, pressed through the
// canvas.

#include <QRect>
#include <QString>
#include <QWidget>

namespace stats {

class PaintedButtons {
public:
    virtual ~PaintedButtons() = default;
    [[nodiscard]] virtual int buttonCount() const = 0;
    [[nodiscard]] virtual QString buttonName(int index) const = 0;
    [[nodiscard]] virtual QRect buttonRect(int index) const = 0;
    [[nodiscard]] virtual bool buttonSelected(int) const { return false; }
    virtual void pressButton(int index) = 0;
};

// Once, before the first such canvas is shown.
void installPaintedButtonsAccessible();

} // namespace stats
