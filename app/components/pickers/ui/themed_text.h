#pragma once
// A line of text (a QLabel: its text, size and margins as usual) painted in a text role whose
// colour is a palette colour read at paint time, so it follows a change of theme.

#include "app/components/theme/state/palette.h"
#include "app/components/theme/state/text_style.h"

#include <QLabel>

#include <functional>

namespace pickers {

using PaletteColour = QColor theme::AppColors::*;

class ThemedText final : public QLabel {
public:
    ThemedText(const QString &text, theme::TextStyle style, PaletteColour colour, QWidget *parent = nullptr);

    void setColour(PaletteColour colour);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    theme::TextStyle m_style;
    PaletteColour m_colour;
};

} // namespace pickers
