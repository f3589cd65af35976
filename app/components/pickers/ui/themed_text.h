#pragma once
// A line of text (a QLabel: its text, size and margins as usual) painted in a text role whose
// colour is a palette colour read at paint time, so it follows a change of theme; or, wrapped,
// as many lines as it needs.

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
    // Wrapped onto as many lines as the width needs, instead of one line cut with an ellipsis.
    void setWrapped(bool wrapped);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrapped; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    theme::TextStyle m_style;
    PaletteColour m_colour;
    bool m_wrapped = false;
};

} // namespace pickers
