#include "app/components/theme/ui/theme_style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace theme {

namespace {

constexpr int kCheckBoxSide = 18;
constexpr qreal kCheckBoxStroke = 2;
constexpr qreal kDisabledOpacity = 0.38;
// How far the focus glow reaches past a check box.
constexpr qreal kFocusHalo = 3;
// The ring a focused filled button shows inside its edge, in place of a lighter fill that
// read as a paler, disabled-looking button.
constexpr int kFocusRing = 2;
constexpr qreal kFocusRingOpacity = 0.6;

const Theme &themeAt(const QWidget *widget)
{
    const Theme *t = themeOf(widget);
    return t ? *t : buildLightTheme();
}

QString css(const QColor &c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

// An overlay over an opaque fill, flattened because a style sheet has one background per state.
QColor over(const QColor &fill, const QColor &overlay)
{
    const double a = overlay.alphaF();
    return QColor::fromRgbF(static_cast<float>(fill.redF() * (1 - a) + overlay.redF() * a),
                            static_cast<float>(fill.greenF() * (1 - a) + overlay.greenF() * a),
                            static_cast<float>(fill.blueF() * (1 - a) + overlay.blueF() * a));
}

QString buttonRules(const QString &selector, const ButtonLook &b)
{
    const auto bg = [&](InteractionState s) {
        const QColor tint = b.overlay.colorFor(s);
        return b.background ? css(over(*b.background, tint)) : css(tint);
    };
    // Keep the outer size equal with and without a side.
    const int side = qRound(b.side.width);
    const QString border = side > 0 ? QStringLiteral("%1px solid %2").arg(side).arg(css(b.side.color))
                                    : QStringLiteral("none");
    QString out;
    out += QStringLiteral("%1 { background: %2; color: %3; border: %4; border-radius: %5px; "
                          "padding: %6px %7px; }\n")
               .arg(selector, b.background ? css(*b.background) : QStringLiteral("transparent"),
                    css(b.foreground), border)
               .arg(b.radius)
               .arg(b.paddingVertical - side)
               .arg(b.paddingHorizontal - side);
    out += QStringLiteral("%1:hover { background: %2; }\n").arg(selector, bg(InteractionState::hovered));
    if (b.background) {
        // Filled: the fill stays, a ring in the label colour shows the focus.
        QColor ring = b.foreground;
        ring.setAlphaF(float(kFocusRingOpacity));
        out += QStringLiteral("%1:focus { border: %2px solid %3; padding: %4px %5px; }\n")
                   .arg(selector)
                   .arg(kFocusRing)
                   .arg(css(over(*b.background, ring)))
                   .arg(b.paddingVertical - kFocusRing)
                   .arg(b.paddingHorizontal - kFocusRing);
        out += QStringLiteral("%1:focus:hover { background: %2; }\n").arg(selector, bg(InteractionState::hovered));
    } else {
        out += QStringLiteral("%1:focus { background: %2; }\n").arg(selector, bg(InteractionState::focused));
    }
    out += QStringLiteral("%1:pressed { background: %2; }\n").arg(selector, bg(InteractionState::pressed));
    return out;
}

QString fieldRules(const TextFieldLook &f, const ColorScheme &s)
{
    const QString fields = QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit");
    const auto state = [&](const QString &suffix, const BorderSide &side) {
        QStringList sel;
        for (const QString &w : {QStringLiteral("QLineEdit"), QStringLiteral("QTextEdit"),
                                 QStringLiteral("QPlainTextEdit")})
            sel << w + suffix;
        const int width = qRound(side.width);
        // The padding shrinks by the border so the text does not move when the border appears.
        return QStringLiteral("%1 { border: %2; padding: %3px; }\n")
            .arg(sel.join(QStringLiteral(", ")),
                 width > 0 ? QStringLiteral("%1px solid %2").arg(width).arg(css(side.color))
                           : QStringLiteral("none"))
            .arg(f.contentPadding - width);
    };
    QString out = QStringLiteral("%1 { background: %2; color: %3; border-radius: %4px; "
                                 "selection-background-color: %5; }\n")
                      .arg(fields, css(f.fill), css(s.onSurface))
                      .arg(f.radius)
                      .arg(css(s.primary));
    out += state(QString(), f.enabled);
    out += state(QStringLiteral(":focus"), f.focused);
    out += state(QStringLiteral("[error=\"true\"]"), f.error);
    out += state(QStringLiteral("[error=\"true\"]:focus"), f.focusedError);
    // Read-only rendered text (messages, release notes) is text on the page, not a field.
    out += QStringLiteral("QTextEdit[readOnlyText=\"true\"], QTextEdit[readOnlyText=\"true\"]:focus "
                          "{ background: transparent; border: none; padding: 0px; border-radius: 0px; }\n");
    return out;
}

const char *const kOwnPalette = "_varnosetThemePalette";
const char *const kOwnFont = "_varnosetThemeFont";

bool ownsOrUnset(const QWidget *w, Qt::WidgetAttribute attribute, const char *marker)
{
    return !w->testAttribute(attribute) || w->property(marker).toBool();
}

// Qt does not pass a palette on past a widget with a style sheet, so a themed subtree hands its
// palette and font to each descendant; a palette or font the caller set stays.
void adoptTheme(QWidget *widget)
{
    const Theme &t = themeAt(widget);
    const QWidget *holder = themeHolderOf(widget);
    const bool inherits = holder && holder != widget;
    if (inherits && ownsOrUnset(widget, Qt::WA_SetPalette, kOwnPalette)) {
        widget->setPalette(holder->palette());
        widget->setProperty(kOwnPalette, true);
    }
    if (!ownsOrUnset(widget, Qt::WA_SetFont, kOwnFont))
        return;
    std::optional<QFont> font;
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        const bool text = button->property("variant").toString() == QLatin1String("text");
        font = (text ? t.textButton.label : t.filledButton.label).font();
    } else if (qobject_cast<QLineEdit *>(widget)) {
        font = t.text.bodyLarge.font();
    } else if (qobject_cast<QCheckBox *>(widget)) {
        font = t.tokens.text.checkLabel.font();
    } else if (inherits) {
        font = holder->font();
    }
    if (font) {
        widget->setFont(*font);
        widget->setProperty(kOwnFont, true);
    }
}

void repolish(QWidget *w)
{
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

} // namespace

ThemeStyle::ThemeStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ThemeStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QScrollBar *>(widget))
        widget->setAttribute(Qt::WA_Hover);
    adoptTheme(widget);
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent: {
        // Room for the widened bar, so hovering never reflows the content beside it.
        const ScrollbarLook &s = themeAt(widget).scrollbar;
        return s.activeThickness + 2 * s.crossAxisMargin;
    }
    case PM_ScrollBarSliderMin:
        return themeAt(widget).scrollbar.minThumbLength;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return kCheckBoxSide;
    case PM_CheckBoxLabelSpacing:
        return themeAt(widget).tokens.spacing.md;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect ThemeStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                                 const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);

    const ScrollbarLook &look = themeAt(widget).scrollbar;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRect r = bar->rect;
    const int margin = look.mainAxisMargin;
    const QRect groove = horizontal ? r.adjusted(margin, 0, -margin, 0) : r.adjusted(0, margin, 0, -margin);
    const int length = horizontal ? groove.width() : groove.height();
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int thumb = length;
    if (range > 0)
        thumb = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
    thumb = qBound(qMin(look.minThumbLength, length), thumb, length);
    const int offset = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                               length - thumb, bar->upsideDown);
    const QRect slider = horizontal ? QRect(groove.left() + offset, r.top(), thumb, r.height())
                                    : QRect(r.left(), groove.top() + offset, r.width(), thumb);
    switch (sub) {
    case SC_ScrollBarGroove:
        return groove;
    case SC_ScrollBarSlider:
        return slider;
    case SC_ScrollBarSubPage:
        return horizontal ? QRect(groove.left(), r.top(), slider.left() - groove.left(), r.height())
                          : QRect(r.left(), groove.top(), r.width(), slider.top() - groove.top());
    case SC_ScrollBarAddPage:
        return horizontal ? QRect(slider.right() + 1, r.top(), groove.right() - slider.right(), r.height())
                          : QRect(r.left(), slider.bottom() + 1, r.width(), groove.bottom() - slider.bottom());
    default:
        return {}; // no arrow buttons
    }
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                    QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const ScrollbarLook &look = themeAt(widget).scrollbar;
    const bool dragged = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
    const bool hovered = bar->state & State_MouseOver;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int thickness = look.thicknessFor(hovered, dragged);

    // The bar hugs the far edge and grows inwards.
    const auto band = [&](const QRect &along) {
        if (horizontal)
            return QRect(along.left(), bar->rect.bottom() + 1 - look.crossAxisMargin - thickness, along.width(),
                         thickness);
        return QRect(bar->rect.right() + 1 - look.crossAxisMargin - thickness, along.top(), thickness,
                     along.height());
    };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (look.trackVisible(hovered, dragged)) {
        painter->setBrush(look.track);
        painter->drawRect(bar->rect);
    }
    if (bar->maximum > bar->minimum) {
        const QRect thumb = band(subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget));
        const qreal radius = qMin<qreal>(look.radius, thickness / 2.0);
        painter->setBrush(look.thumbColorFor(hovered, dragged));
        painter->drawRoundedRect(thumb, radius, radius);
    }
    painter->restore();
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    if (element != PE_IndicatorCheckBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const Theme &t = themeAt(widget);
    const AppColors &c = t.colors ? *t.colors : AppColors::light();
    const bool checked = option->state & State_On;
    const bool partial = option->state & State_NoChange;
    const qreal side = std::min(option->rect.width(), option->rect.height());
    const QRectF box(QPointF(option->rect.left() + (option->rect.width() - side) / 2.0,
                             option->rect.top() + (option->rect.height() - side) / 2.0),
                     QSizeF(side, side));
    const qreal radius = t.tokens.radii.check;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!(option->state & State_Enabled))
        painter->setOpacity(kDisabledOpacity);
    if (option->state & State_HasFocus) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(t.focusColor);
        painter->drawRoundedRect(box.adjusted(-kFocusHalo, -kFocusHalo, kFocusHalo, kFocusHalo),
                                 radius + kFocusHalo, radius + kFocusHalo);
    }
    const QColor fill = t.filledButton.background.value_or(c.accent);
    if (checked || partial) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(box, radius, radius);
        painter->setPen(QPen(t.filledButton.foreground, kCheckBoxStroke, Qt::SolidLine, Qt::RoundCap,
                             Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        if (partial) {
            painter->drawLine(QPointF(box.left() + side * 0.28, box.center().y()),
                              QPointF(box.right() - side * 0.28, box.center().y()));
        } else {
            const QPointF tick[] = {{box.left() + side * 0.24, box.top() + side * 0.52},
                                    {box.left() + side * 0.42, box.top() + side * 0.70},
                                    {box.left() + side * 0.77, box.top() + side * 0.32}};
            painter->drawPolyline(tick, 3);
        }
    } else {
        const QRectF inner = box.adjusted(kCheckBoxStroke / 2, kCheckBoxStroke / 2, -kCheckBoxStroke / 2,
                                          -kCheckBoxStroke / 2);
        painter->setPen(QPen(option->state & State_MouseOver ? c.textMuted : c.textFaint, kCheckBoxStroke));
        painter->setBrush(c.surface);
        painter->drawRoundedRect(inner, radius - kCheckBoxStroke / 2, radius - kCheckBoxStroke / 2);
    }
    painter->restore();
}

void installThemeStyle()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The brand family is not packaged; Inter has the same metrics class and weights.
    QFont::insertSubstitutions(kFontFamily, {QStringLiteral("Inter"), QStringLiteral("Sans Serif")});
    QApplication::setStyle(new ThemeStyle);
}

QPalette paletteFor(const Theme &theme)
{
    const ColorScheme &s = theme.scheme;
    const AppColors &c = theme.colors ? *theme.colors : AppColors::light();
    QPalette p;
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, theme.pageBackground);
        p.setColor(g, QPalette::WindowText, s.onSurface);
        p.setColor(g, QPalette::Base, s.surface);
        p.setColor(g, QPalette::AlternateBase, c.backgroundSunken);
        p.setColor(g, QPalette::Text, s.onSurface);
        p.setColor(g, QPalette::Button, s.surface);
        p.setColor(g, QPalette::ButtonText, s.onSurface);
        p.setColor(g, QPalette::BrightText, s.onPrimary);
        p.setColor(g, QPalette::Highlight, s.primary);
        p.setColor(g, QPalette::HighlightedText, s.onPrimary);
        p.setColor(g, QPalette::PlaceholderText, s.onSurfaceVariant);
        p.setColor(g, QPalette::ToolTipBase, s.inverseSurface);
        p.setColor(g, QPalette::ToolTipText, s.onInverseSurface);
        p.setColor(g, QPalette::Link, s.primary);
        p.setColor(g, QPalette::LinkVisited, s.primary);
        p.setColor(g, QPalette::Light, c.surfaceRaised);
        p.setColor(g, QPalette::Midlight, c.surface);
        p.setColor(g, QPalette::Mid, c.backgroundSunken);
        p.setColor(g, QPalette::Dark, c.textSubtle);
        p.setColor(g, QPalette::Shadow, s.shadow);
    }
    for (const QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, c.textFaint);
    return p;
}

QString styleSheetFor(const Theme &theme)
{
    const AppColors &c = theme.colors ? *theme.colors : AppColors::light();
    QString out;
    out += fieldRules(theme.textField, theme.scheme);
    out += buttonRules(QStringLiteral("QPushButton"), theme.filledButton);
    out += buttonRules(QStringLiteral("QPushButton[variant=\"outlined\"]"), theme.outlinedButton);
    out += buttonRules(QStringLiteral("QPushButton[variant=\"text\"]"), theme.textButton);
    out += QStringLiteral("QPushButton:disabled { background: %1; color: %2; border: none; }\n")
               .arg(css(c.backgroundSunken), css(c.textFaint));
    out += QStringLiteral("QDialog { background: %1; border: %2px solid %3; border-radius: %4px; }\n")
               .arg(css(theme.dialog.background))
               .arg(qRound(theme.dialog.border.width))
               .arg(css(theme.dialog.border.color))
               .arg(theme.dialog.radius);
    out += QStringLiteral("QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { color: %1; }\n")
               .arg(css(theme.divider.color));
    out += QStringLiteral("QToolTip { background: %1; color: %2; border: none; border-radius: %3px; }\n")
               .arg(css(theme.noticeBar.background), css(theme.noticeBar.text.color))
               .arg(theme.noticeBar.radius);
    return out;
}

void applyTheme(QWidget *root, std::shared_ptr<const Theme> theme)
{
    if (!root || !theme)
        return;
    installThemeStyle();
    const QPalette palette = paletteFor(*theme);
    const QFont font = theme->text.bodyMedium.font();
    const QString sheet = styleSheetFor(*theme);
    setThemeFor(root, std::move(theme));
    // The style sheet first: replacing it restores the palette the old one found.
    root->setStyleSheet(sheet);
    root->setPalette(palette);
    root->setFont(font);
    root->setAutoFillBackground(true);
    // Existing children may be polished already; the style sheet does not always repolish them.
    for (QWidget *child : root->findChildren<QWidget *>())
        adoptTheme(child);
}

void setButtonVariant(QAbstractButton *button, ButtonVariant variant)
{
    if (!button)
        return;
    switch (variant) {
    case ButtonVariant::filled:
        button->setProperty("variant", QVariant());
        break;
    case ButtonVariant::outlined:
        button->setProperty("variant", QStringLiteral("outlined"));
        break;
    case ButtonVariant::text:
        button->setProperty("variant", QStringLiteral("text"));
        break;
    }
    repolish(button);
}

void setFieldError(QWidget *field, bool hasError)
{
    if (!field)
        return;
    field->setProperty("error", hasError);
    repolish(field);
}

} // namespace theme
