/*
 * Draws Qt widgets in the look of the theme that holds where they stand. ThemeStyle wraps Fusion
 * and takes over the buttons, fields, scroll bars, check boxes, dialogs and tooltips; the rest
 * passes through. Colours and sizes are looked up through themeAt whenever Qt asks, while fonts,
 * and palettes of windows, are set on the widgets by adoptTheme during polish or applyTheme.
 * Variants, errors and own label colours travel as dynamic properties, which the setters at the
 * end write and the drawing code reads. installThemeStyle must have run before these properties
 * have an effect.
 */
#include "app/components/theme/ui/theme_style.h"

#include "app/components/theme/ui/focus_visibility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTextEdit>
#include <QToolTip>

#include <algorithm>

namespace theme {

namespace {

constexpr int kCheckBoxSide = 18;
constexpr qreal kCheckBoxStroke = 2;
// Applied to the whole check box when disabled; buttons use palette colours for that state
// instead.
constexpr qreal kDisabledOpacity = 0.38;
// How far the focus glow reaches past a check box.
constexpr qreal kFocusHalo = 3;
// The ring a focused filled button shows inside its edge, in place of a lighter fill that
// read as a paler, disabled-looking button.
constexpr int kFocusRing = 2;
constexpr qreal kFocusRingOpacity = 0.6;

// Gives the drawing code a theme in every case: the light one stands in when neither an ancestor
// nor the application has one.
const Theme &themeAt(const QWidget *widget)
{
    const Theme *t = themeOf(widget);
    return t ? *t : buildLightTheme();
}

// An overlay over an opaque fill, flattened so each state has one fill.
QColor over(const QColor &fill, const QColor &overlay)
{
    // Mixes by the overlay's alpha and returns an opaque colour. White at 0.08 over 0xB0432A (176,
    // 67, 42) gives about (182, 82, 59). The fill's own alpha is not read, hence the need for an
    // opaque one.
    const double a = overlay.alphaF();
    return QColor::fromRgbF(static_cast<float>(fill.redF() * (1 - a) + overlay.redF() * a),
                            static_cast<float>(fill.greenF() * (1 - a) + overlay.greenF() * a),
                            static_cast<float>(fill.blueF() * (1 - a) + overlay.blueF() * a));
}

// Names of the dynamic properties that setButtonVariant and setButtonForeground write. Reader and
// writer share the constants, so a change of name stays in step.
const char *const kVariant = "variant";
const char *const kForeground = "_varnosetButtonForeground";

// A missing or unknown variant, or no button at all, counts as filled. The reference points into
// the theme, so it lives as long as the theme does.
const ButtonLook &buttonLookOf(const Theme &t, const QWidget *button)
{
    const QString variant = button ? button->property(kVariant).toString() : QString();
    if (variant == QLatin1String("outlined"))
        return t.outlinedButton;
    if (variant == QLatin1String("text"))
        return t.textButton;
    return t.filledButton;
}

// The outcome for one state, worked out once so that the bevel and the label can be drawn by
// separate calls and still match.
struct ButtonPaint {
    QColor fill; // transparent: none
    BorderSide edge;
    QColor label;
};

// What a button shows in a state. Filled: a focus ring inside the edge, hover wins over press
// while focused (a click focuses and hovers). Unfilled: press, then focus, then hover tint it.
ButtonPaint buttonPaintFor(const Theme &t, const ButtonLook &b, QStyle::State state, const QWidget *widget)
{
    const AppColors &c = t.colors ? *t.colors : AppColors::light();
    // Disabled is settled first, so hover, focus and press do not show. The edge is empty too, so
    // an outlined button trades its outline for the sunken fill, and a label colour set on the
    // button is ignored.
    if (!(state & QStyle::State_Enabled))
        return {c.backgroundSunken, {}, c.textFaint};
    const bool hovered = state & QStyle::State_MouseOver;
    // Having focus is not enough: the ring or tint appears only when isFocusVisible agrees for
    // this widget.
    const bool focused = (state & QStyle::State_HasFocus) && isFocusVisible(widget);
    const bool pressed = state & QStyle::State_Sunken;
    ButtonPaint out;
    out.label = b.foreground;
    if (widget) {
        // A colour set on the button replaces the label's only. The focus ring below still uses
        // the foreground of the theme's look.
        const QVariant own = widget->property(kForeground);
        if (own.isValid())
            out.label = own.value<QColor>();
    }
    out.edge = b.side;
    const auto tinted = [&](InteractionState s) {
        const QColor tint = b.overlay.colorFor(s);
        // A filled button gets one flattened opaque colour. Without a fill the translucent tint
        // itself is returned, so what lies behind the button shows through.
        return b.background ? over(*b.background, tint) : tint;
    };
    if (b.background) {
        // A button that is pressed with focus but without the pointer over it reaches the second
        // branch and shows the press tint. Focus alone falls to the last branch: the fill stays
        // plain and only the ring marks it.
        if (focused && hovered)
            out.fill = tinted(InteractionState::hovered);
        else if (pressed)
            out.fill = tinted(InteractionState::pressed);
        else if (hovered)
            out.fill = tinted(InteractionState::hovered);
        else
            out.fill = *b.background;
        if (focused) {
            QColor ring = b.foreground;
            ring.setAlphaF(float(kFocusRingOpacity));
            // The ring takes the place of the look's own side. White at 0.6 over 0xB0432A comes to
            // about (223, 180, 170), opaque, so the ring does not depend on what was painted under
            // it.
            out.edge = {over(*b.background, ring), qreal(kFocusRing)};
        }
    } else if (pressed) {
        out.fill = tinted(InteractionState::pressed);
    } else if (focused) {
        out.fill = tinted(InteractionState::focused);
    } else if (hovered) {
        out.fill = tinted(InteractionState::hovered);
    } else {
        out.fill = Qt::transparent;
    }
    return out;
}

// A rounded box with its edge drawn inside the rect.
void paintBox(QPainter *p, const QRectF &rect, qreal radius, const QColor &fill, const BorderSide &edge)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    if (fill.alpha() > 0) {
        p->setBrush(fill);
        p->drawRoundedRect(rect, radius, radius);
    }
    // Whole pixels keep the edge crisp. A width of 0.4 rounds to 0 and draws nothing.
    const qreal w = qRound(edge.width);
    if (w > 0) {
        // The ring between the outer rounded rect and the inner one, as a style sheet border.
        QPainterPath ring;
        ring.addRoundedRect(rect, radius, radius);
        // The inner corner is smaller by the edge's width, which keeps the ring equally thick
        // round the bend: radius 12 with an edge of 2 gives 10. An edge wider than the radius
        // gives square inner corners instead of a negative radius.
        const qreal inner = std::max<qreal>(0, radius - w);
        ring.addRoundedRect(rect.adjusted(w, w, -w, -w), inner, inner);
        // Under the odd-even rule the area inside both shapes counts twice and stays unpainted, so
        // the fill drawn before remains visible there.
        ring.setFillRule(Qt::OddEvenFill);
        p->setBrush(edge.color);
        p->drawPath(ring);
    }
    p->restore();
}

// Text edits are fields unless they show read-only rendered text on the page.
bool isFieldTextEdit(const QWidget *w)
{
    return (qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
           && !w->property("readOnlyText").toBool();
}

// Null gives false, since both casts fail on it. The style's size and edge decisions depend on
// this, because Qt may ask for a metric without a widget.
bool isField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || isFieldTextEdit(w);
}

BorderSide fieldEdgeFor(const TextFieldLook &f, const QWidget *w, QStyle::State state)
{
    // An unset error property reads as false, so a field shows its normal edge until setFieldError
    // marks it.
    return f.borderFor(state & QStyle::State_HasFocus, w && w->property("error").toBool());
}

// Markers left on a widget whose palette or font came from adoptTheme, so that a later theme can
// tell its own earlier setting from one made by the caller.
const char *const kOwnPalette = "_varnosetThemePalette";
const char *const kOwnFont = "_varnosetThemeFont";

// True when the attribute is not set, or when the marker says that adoptTheme set it. Qt sets the
// attribute on both kinds of call, so it cannot tell them apart without the marker.
bool ownsOrUnset(const QWidget *w, Qt::WidgetAttribute attribute, const char *marker)
{
    return !w->testAttribute(attribute) || w->property(marker).toBool();
}

// Palettes and fonts pass down the tree by themselves but stop at windows (dialogs, menus), so
// a window inside a themed subtree takes its holder's. Buttons, fields and check boxes take the
// theme's font for their role. A palette or font the caller set stays.
void adoptTheme(QWidget *widget)
{
    const QWidget *holder = themeHolderOf(widget);
    // A window that carries a theme itself is left out: applyTheme sets its palette and font
    // directly. Without a holder there is nothing to copy, and the application's palette applies.
    const bool window = widget->isWindow() && holder && holder != widget;
    if (window && ownsOrUnset(widget, Qt::WA_SetPalette, kOwnPalette)) {
        widget->setPalette(holder->palette());
        widget->setProperty(kOwnPalette, true);
    }
    // Palette and font are judged separately: a caller's font ends the work here, after the
    // palette may already have been taken over.
    if (!ownsOrUnset(widget, Qt::WA_SetFont, kOwnFont))
        return;
    const Theme &t = themeAt(widget);
    std::optional<QFont> font;
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        // Outlined buttons share the filled button's label font. Only the font is taken from the
        // style; the label's colour is worked out at paint time.
        const bool text = button->property(kVariant).toString() == QLatin1String("text");
        font = (text ? t.textButton.label : t.filledButton.label).font();
    } else if (qobject_cast<QLineEdit *>(widget)) {
        font = t.text.bodyLarge.font();
    } else if (qobject_cast<QCheckBox *>(widget)) {
        font = t.tokens.text.checkLabel.font();
    } else if (window) {
        // Comes last, so a widget with a role of its own keeps that role's font even when it is a
        // window.
        font = holder->font();
    }
    if (font) {
        widget->setFont(*font);
        widget->setProperty(kOwnFont, true);
    }
}

// Runs polish again after a property change, which makes adoptTheme choose the font anew, for
// instance when a button becomes a text button. The update then repaints it with the new look.
void repolish(QWidget *w)
{
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

} // namespace

// QProxyStyle takes ownership of the Fusion style created here.
ThemeStyle::ThemeStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void ThemeStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // With this attribute Qt repaints the widget when the pointer enters or leaves, which the
    // hover colours need in order to appear and go away.
    if (qobject_cast<QScrollBar *>(widget) || qobject_cast<QPushButton *>(widget))
        widget->setAttribute(Qt::WA_Hover);
    // Makes Qt ask the style for the dialog's background, which arrives in drawPrimitive as
    // PE_Widget.
    if (qobject_cast<QDialog *>(widget))
        widget->setAttribute(Qt::WA_StyledBackground);
    // The frame paints the field's fill round the text; the viewport shows it through.
    if (isFieldTextEdit(widget))
        static_cast<QAbstractScrollArea *>(widget)->viewport()->setAutoFillBackground(false);
    // Done after the base style has polished, so the theme's font and palette have the last word.
    adoptTheme(widget);
}

// Gives the viewport its background back. An adopted font or palette stays on the widget with its
// marker, so the next polish may replace it.
void ThemeStyle::unpolish(QWidget *widget)
{
    if (isFieldTextEdit(widget))
        static_cast<QAbstractScrollArea *>(widget)->viewport()->setAutoFillBackground(true);
    QProxyStyle::unpolish(widget);
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent: {
        // Room for the widened bar, so hovering never reflows the content beside it.
        const ScrollbarLook &s = themeAt(widget).scrollbar;
        // With the default looks this is 11 + 2 × 2 = 15, although the resting bar is only 6 wide.
        return s.activeThickness + 2 * s.crossAxisMargin;
    }
    case PM_ScrollBarSliderMin:
        return themeAt(widget).scrollbar.minThumbLength;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return kCheckBoxSide;
    case PM_CheckBoxLabelSpacing:
        return themeAt(widget).tokens.spacing.md;
    case PM_DefaultFrameWidth:
        // A field's edge and padding together: the text keeps its place when the edge shows.
        if (isField(widget))
            return themeAt(widget).textField.contentPadding;
        break;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        // No shift, so the label stays in place while the button is pressed.
        if (qobject_cast<const QPushButton *>(widget))
            return 0;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize ThemeStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                                   const QWidget *widget) const
{
    if (type == CT_PushButton && qobject_cast<const QPushButton *>(widget)) {
        // Padding includes the edge, so the outer size is the same with and without one.
        const ButtonLook &b = buttonLookOf(themeAt(widget), widget);
        // With padding 24 and 16, contents of 60 × 20 become 108 × 52. subElementRect takes the
        // same amounts off again, so the two must change together.
        return contents + QSize(2 * b.paddingHorizontal, 2 * b.paddingVertical);
    }
    if (type == CT_LineEdit && qobject_cast<const QLineEdit *>(widget)) {
        const int pad = themeAt(widget).textField.contentPadding;
        return contents + QSize(2 * pad, 2 * pad);
    }
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

// The inverse of sizeFromContents: a field 52 high with padding 16 leaves 20 for the text. A bare
// field uses its whole rect, so its text lines up with whatever holds it.
QRect ThemeStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    if (element == SE_LineEditContents && qobject_cast<const QLineEdit *>(widget)) {
        if (widget->property("bareField").toBool())
            return option->rect;
        const int pad = themeAt(widget).textField.contentPadding;
        return option->rect.adjusted(pad, pad, -pad, -pad);
    }
    if (element == SE_PushButtonContents && qobject_cast<const QPushButton *>(widget)) {
        const ButtonLook &b = buttonLookOf(themeAt(widget), widget);
        return option->rect.adjusted(b.paddingHorizontal, b.paddingVertical, -b.paddingHorizontal,
                                     -b.paddingVertical);
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    switch (element) {
    case CE_PushButtonBevel:
        if (qobject_cast<const QPushButton *>(widget)) {
            const Theme &t = themeAt(widget);
            const ButtonLook &b = buttonLookOf(t, widget);
            // Qt asks for bevel and label in two calls. Both go through buttonPaintFor with the
            // same state, which keeps fill and text in agreement.
            const ButtonPaint paint = buttonPaintFor(t, b, option->state, widget);
            paintBox(painter, QRectF(option->rect), b.radius, paint.fill, paint.edge);
            return;
        }
        break;
    case CE_PushButtonLabel:
        if (qobject_cast<const QPushButton *>(widget)) {
            const Theme &t = themeAt(widget);
            const ButtonPaint paint = buttonPaintFor(t, buttonLookOf(t, widget), option->state, widget);
            // The option is const, so a copy carries the label colour and the widget's palette
            // stays untouched.
            QStyleOptionButton label = *qstyleoption_cast<const QStyleOptionButton *>(option);
            // Written to the three groups, since the base style picks one by the widget's state,
            // and buttonPaintFor has already allowed for that state.
            for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                label.palette.setColor(g, QPalette::ButtonText, paint.label);
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        break;
    case CE_ShapedFrame:
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
            // A text edit without a frame is not boxed here and goes on to the base style.
            if (isFieldTextEdit(widget) && frame->frameShape != QFrame::NoFrame) {
                const TextFieldLook &f = themeAt(widget).textField;
                paintBox(painter, QRectF(option->rect), f.radius, f.fill, fieldEdgeFor(f, widget, option->state));
                return;
            }
            if (frame->frameShape == QFrame::HLine || frame->frameShape == QFrame::VLine) {
                // Separator lines go through a copied option as well: only the colour is the
                // theme's, the line itself is drawn by Fusion.
                QStyleOptionFrame line = *frame;
                line.palette.setColor(QPalette::WindowText, themeAt(widget).divider.color);
                QProxyStyle::drawControl(element, &line, painter, widget);
                return;
            }
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Works out the scroll bar's parts, which serve both for painting and for finding what lies under
// the pointer. For a vertical bar 208 high with margins of 4, the groove is 200. With a range of
// 300 and a page of 100 the thumb is 200 × 100 / 400 = 50, and its offset runs from 0 to 150;
// halfway through the range it is 75.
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
    // Computed in 64 bits, because the distance between two int limits, and the product below, can
    // exceed an int.
    const qint64 range = qint64(bar->maximum) - bar->minimum;
    int thumb = length;
    // Without a range the thumb keeps the full length, which also avoids dividing by zero when the
    // page step is 0.
    if (range > 0)
        thumb = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
    // The lower bound is itself capped by the groove: in a groove of 30, a minimum of 40 becomes
    // 30. Otherwise the lower bound would exceed the upper one.
    thumb = qBound(qMin(look.minThumbLength, length), thumb, length);
    const int offset = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                               length - thumb, bar->upsideDown);
    // The thumb covers the bar's full breadth here, so it can be grabbed beside the thin strip
    // that is painted.
    const QRect slider = horizontal ? QRect(groove.left() + offset, r.top(), thumb, r.height())
                                    : QRect(r.left(), groove.top() + offset, r.width(), thumb);
    switch (sub) {
    case SC_ScrollBarGroove:
        return groove;
    case SC_ScrollBarSlider:
        return slider;
    case SC_ScrollBarSubPage:
        // The page areas and the thumb meet without gap or overlap. QRect's right() and bottom()
        // name the last pixel inside, so the area after the thumb begins one further on.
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
    // Pressing the track also sinks the bar, so the active part must be the thumb before the
    // dragged colour is used.
    const bool dragged = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
    const bool hovered = bar->state & State_MouseOver;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int thickness = look.thicknessFor(hovered, dragged);

    // The bar hugs the far edge and grows inwards.
    const auto band = [&](const QRect &along) {
        // In a bar 15 wide starting at 0, the resting strip of 6 starts at 15 - 2 - 6 = 7 and the
        // active one of 11 starts at 2. Both end at the same edge, 2 from the side.
        if (horizontal)
            return QRect(along.left(), bar->rect.bottom() + 1 - look.crossAxisMargin - thickness, along.width(),
                         thickness);
        return QRect(bar->rect.right() + 1 - look.crossAxisMargin - thickness, along.top(), thickness,
                     along.height());
    };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // The track appears only together with the widened thumb, and fills the whole bar, margins
    // included.
    if (look.trackVisible(hovered, dragged)) {
        painter->setBrush(look.track);
        painter->drawRect(bar->rect);
    }
    // With nothing to scroll there is no thumb, although subControlRect still reports one as long
    // as the groove.
    if (bar->maximum > bar->minimum) {
        const QRect thumb = band(subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget));
        // Limited to half the thickness: the resting strip of 6 gets 3 and the active one of 11
        // gets 5.5, which makes round ends.
        const qreal radius = qMin<qreal>(look.radius, thickness / 2.0);
        painter->setBrush(look.thumbColorFor(hovered, dragged));
        painter->drawRoundedRect(thumb, radius, radius);
    }
    painter->restore();
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
        drawCheckBox(option, painter, widget);
        return;
    case PE_PanelLineEdit:
        // A bare field lies on what holds it (a row that shows its hover and focus), unboxed.
        if (widget && widget->property("bareField").toBool())
            return;
        if (qobject_cast<const QLineEdit *>(widget)) {
            const TextFieldLook &f = themeAt(widget).textField;
            paintBox(painter, QRectF(option->rect), f.radius, f.fill, fieldEdgeFor(f, widget, option->state));
            return;
        }
        break;
    case PE_FrameFocusRect:
        // Buttons show focus in their fill or ring.
        if (qobject_cast<const QPushButton *>(widget))
            return;
        break;
    case PE_Widget:
        if (qobject_cast<const QDialog *>(widget)) {
            const DialogLook &d = themeAt(widget).dialog;
            // The whole rect is filled first, so the corners outside the rounded box get the
            // background colour instead of staying unpainted.
            painter->fillRect(option->rect, d.background);
            paintBox(painter, QRectF(option->rect), d.radius, d.background, d.border);
            return;
        }
        break;
    case PE_PanelTipLabel: {
        const NoticeBarLook &n = themeAt(widget).noticeBar;
        // Only the background is painted here; the tooltip's text colour comes from
        // toolTipPaletteFor.
        painter->fillRect(option->rect, n.background);
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::drawCheckBox(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const Theme &t = themeAt(widget);
    const AppColors &c = t.colors ? *t.colors : AppColors::light();
    const bool checked = option->state & State_On;
    const bool partial = option->state & State_NoChange;
    // The largest centred square, so the box stays square in a rect of other proportions.
    const qreal side = std::min(option->rect.width(), option->rect.height());
    const QRectF box(QPointF(option->rect.left() + (option->rect.width() - side) / 2.0,
                             option->rect.top() + (option->rect.height() - side) / 2.0),
                     QSizeF(side, side));
    const qreal radius = t.tokens.radii.check;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Set before the first shape, so halo, box and mark fade alike. The restore at the end undoes
    // it.
    if (!(option->state & State_Enabled))
        painter->setOpacity(kDisabledOpacity);
    // Drawn before the box, which then covers its middle. An 18 wide box gets a halo 24 wide, and
    // the radius grows by the same 3 so that the two curves run parallel.
    if (option->state & State_HasFocus) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(t.focusColor);
        painter->drawRoundedRect(box.adjusted(-kFocusHalo, -kFocusHalo, kFocusHalo, kFocusHalo),
                                 radius + kFocusHalo, radius + kFocusHalo);
    }
    // Shares the filled button's colour, with the palette's accent as a fallback when that look
    // has no background.
    const QColor fill = t.filledButton.background.value_or(c.accent);
    if (checked || partial) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(box, radius, radius);
        painter->setPen(QPen(t.filledButton.foreground, kCheckBoxStroke, Qt::SolidLine, Qt::RoundCap,
                             Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        // The partial state is tested first, so a box flagged as both shows the dash and not the
        // tick.
        if (partial) {
            painter->drawLine(QPointF(box.left() + side * 0.28, box.center().y()),
                              QPointF(box.right() - side * 0.28, box.center().y()));
        } else {
            // The points are fractions of the side, so the tick scales with the box. At 18 they
            // are about (4.3, 9.4), (7.6, 12.6) and (13.9, 5.8) from its top left.
            const QPointF tick[] = {{box.left() + side * 0.24, box.top() + side * 0.52},
                                    {box.left() + side * 0.42, box.top() + side * 0.70},
                                    {box.left() + side * 0.77, box.top() + side * 0.32}};
            painter->drawPolyline(tick, 3);
        }
    } else {
        // A stroke lies half on each side of its path. Moving the path in by 1 puts the outer edge
        // of the 2 wide line on the box's edge, and the radius shrinks by 1 to match.
        const QRectF inner = box.adjusted(kCheckBoxStroke / 2, kCheckBoxStroke / 2, -kCheckBoxStroke / 2,
                                          -kCheckBoxStroke / 2);
        painter->setPen(QPen(option->state & State_MouseOver ? c.textMuted : c.textFaint, kCheckBoxStroke));
        painter->setBrush(c.surface);
        painter->drawRoundedRect(inner, radius - kCheckBoxStroke / 2, radius - kCheckBoxStroke / 2);
    }
    painter->restore();
}

// Does its work once per process; both ThemeController and applyTheme call it without checking
// first. Fonts are loaded here, so the application object must exist by then.
void installThemeStyle()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The brand family is not packaged; Inter has the same metrics class and weights.
    QFont::insertSubstitutions(kFontFamily, {QStringLiteral("Inter"), QStringLiteral("Sans Serif")});
    // The application takes ownership of the style.
    QApplication::setStyle(new ThemeStyle);
    // Each weight is a font file of its own, read at its first use. The first frame of the start
    // page draws all of these, so they are read here once instead of inside some screen's first
    // frame.
    for (const int weight : {400, 500, 600, 700, 900}) {
        QFont font(kFontFamily);
        font.setPixelSize(14);
        font.setWeight(QFont::Weight(weight));
        (void)QFontMetricsF(font).height();
    }
}

QPalette paletteFor(const Theme &theme)
{
    const ColorScheme &s = theme.scheme;
    const AppColors &c = theme.colors ? *theme.colors : AppColors::light();
    // A hint reads as the field's text at half strength.
    QColor placeholder = s.onSurface;
    // Halves the alpha, rounding up: 255 becomes 128.
    placeholder.setAlpha((placeholder.alpha() + 1) / 2);
    QPalette p;
    // The three groups start out equal. The disabled exceptions after this loop must stay after
    // it, or they would be overwritten.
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
        p.setColor(g, QPalette::PlaceholderText, placeholder);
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
    // A disabled field keeps its text at full strength; labels and buttons fade.
    for (const QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, c.textFaint);
    return p;
}

QPalette toolTipPaletteFor(const Theme &theme)
{
    // Starts from the current tooltip palette, so roles not set below keep their values.
    QPalette p = QToolTip::palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::ToolTipBase, theme.noticeBar.background);
        p.setColor(g, QPalette::Window, theme.noticeBar.background);
        p.setColor(g, QPalette::ToolTipText, theme.noticeBar.text.color);
        p.setColor(g, QPalette::WindowText, theme.noticeBar.text.color);
    }
    return p;
}

// Gives a subtree a theme of its own, different from the application's if need be. A null root or
// theme leaves everything as it is; it does not remove a theme set before.
void applyTheme(QWidget *root, std::shared_ptr<const Theme> theme)
{
    if (!root || !theme)
        return;
    installThemeStyle();
    // Palette and font are read before the pointer is moved away below, after which it is empty.
    const QPalette palette = paletteFor(*theme);
    const QFont font = theme->text.bodyMedium.font();
    // The property goes on first and the root's palette and font next, because the loop below
    // finds the root as holder and copies both from it into windows.
    setThemeFor(root, std::move(theme));
    root->setPalette(palette);
    root->setFont(font);
    root->setAutoFillBackground(true);
    // The style draws from the theme at paint time; children polished already only need the
    // fonts of their roles, and windows among them the palette.
    for (QWidget *child : root->findChildren<QWidget *>())
        adoptTheme(child);
    root->update();
}

// Filled is stored as no property at all, which buttonLookOf reads as the default. The button is
// polished again because a variant can change the font as well as the colours. Drawing and padding
// react for QPushButton only.
void setButtonVariant(QAbstractButton *button, ButtonVariant variant)
{
    if (!button)
        return;
    switch (variant) {
    case ButtonVariant::filled:
        button->setProperty(kVariant, QVariant());
        break;
    case ButtonVariant::outlined:
        button->setProperty(kVariant, QStringLiteral("outlined"));
        break;
    case ButtonVariant::text:
        button->setProperty(kVariant, QStringLiteral("text"));
        break;
    }
    repolish(button);
}

// An empty colour removes the property, so the theme's label colour returns. Only painting depends
// on it, so an update is enough and no new polish is needed.
void setButtonForeground(QAbstractButton *button, std::optional<QColor> color)
{
    if (!button)
        return;
    button->setProperty(kForeground, color ? QVariant(*color) : QVariant());
    button->update();
}

// Works for line edits and boxed text edits, whose edge is chosen from this property at paint
// time. The field's size does not change, as the edge lies within the padding.
void setFieldError(QWidget *field, bool hasError)
{
    if (!field)
        return;
    field->setProperty("error", hasError);
    repolish(field);
}

} // namespace theme
