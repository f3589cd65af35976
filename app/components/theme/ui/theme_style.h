#pragma once
// The themes applied to Qt Widgets: a proxy style that draws fields, buttons, dialogs, scroll bars
// and check boxes from the theme in force at each widget, and the palette of the colour scheme.
// No style sheet: Qt's style sheet engine would match its rules on every widget polished.

#include "app/components/theme/ui/theme.h"

#include <QColor>
#include <QPalette>
#include <QProxyStyle>

#include <memory>
#include <optional>

class QAbstractButton;

namespace theme {

enum class ButtonVariant { filled, outlined, text };

// Draws fields, buttons, dialogs, scrollbars and check boxes per the theme in force at each and
// sets component fonts.
class ThemeStyle final : public QProxyStyle {
public:
    ThemeStyle();

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl sub, const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget = nullptr) const override;

private:
    void drawCheckBox(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
};

// Makes "Satoshi" resolve to the packaged fallback family and installs ThemeStyle once.
void installThemeStyle();

[[nodiscard]] QPalette paletteFor(const Theme &theme);
// The tool tips' colours, for QToolTip::setPalette: tips are windows of their own.
[[nodiscard]] QPalette toolTipPaletteFor(const Theme &theme);

// Themes one subtree: the theme in force there, its palette and body font.
void applyTheme(QWidget *root, std::shared_ptr<const Theme> theme);

void setButtonVariant(QAbstractButton *button, ButtonVariant variant);
// A label colour of the button's own in place of its variant's; none: the variant's again.
void setButtonForeground(QAbstractButton *button, std::optional<QColor> color);
// Shows the error border of a field.
void setFieldError(QWidget *field, bool hasError);

} // namespace theme
