#pragma once
// The themes applied to Qt Widgets: a proxy style for what a style sheet cannot draw (scrollbars),
// a style sheet for fields, buttons and dialogs, and the palette of the colour scheme.

#include "app/components/theme/ui/theme.h"

#include <QPalette>
#include <QProxyStyle>

#include <memory>

class QAbstractButton;

namespace theme {

enum class ButtonVariant { filled, outlined, text };

// Draws scrollbars and check boxes per the theme in force at each and sets component fonts.
class ThemeStyle final : public QProxyStyle {
public:
    ThemeStyle();

    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl sub, const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

// Makes "Satoshi" resolve to the packaged fallback family and installs ThemeStyle once.
void installThemeStyle();

[[nodiscard]] QPalette paletteFor(const Theme &theme);
[[nodiscard]] QString styleSheetFor(const Theme &theme);

// Themes one subtree: the theme in force there, its palette, style sheet and body font.
void applyTheme(QWidget *root, std::shared_ptr<const Theme> theme);

void setButtonVariant(QAbstractButton *button, ButtonVariant variant);
// Shows the error border of a field.
void setFieldError(QWidget *field, bool hasError);

} // namespace theme
