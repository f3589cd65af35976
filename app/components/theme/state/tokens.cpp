/*
 * Builds the two token tables, one from the light palette and one from the dark. Spacing, insets
 * and radii keep their header defaults, motion() fills the same animations for both, and only the
 * text roles depend on the palette passed in. Each table is built on first use and then shared by
 * reference, so callers see one unchanging instance per brightness.
 */
#include "app/components/theme/state/tokens.h"

#include "app/components/theme/state/palette.h"

namespace theme {

namespace {

using std::chrono::milliseconds;

// The values are positional and must follow the field order of TextStyle; italic and strikeOut
// keep their false defaults.
TextStyle role(qreal size, int weight, qreal spacing, qreal height, const QColor &color)
{
    return TextStyle{size, weight, spacing, height, color};
}

MotionTokens motion()
{
    // Fields not assigned below keep their header defaults, such as the 0.96 popover start scale
    // and the 50 ms countdown step.
    MotionTokens m;
    const QEasingCurve settle = cubicCurve(0.2, 0.8, 0.2, 1.0);
    // The settle curve turned half round: each control point becomes one minus the other, so (0.2,
    // 0.8) and (0.2, 1.0) give (0.8, 0.0) and (0.8, 0.2). Changing one curve means recomputing the
    // other, or leaving no longer mirrors entering.
    const QEasingCurve settleFlipped = cubicCurve(0.8, 0.0, 0.8, 0.2);
    m.surfaceEnter = {milliseconds(180), settle};
    m.surfaceLeave = {milliseconds(140), settleFlipped};
    m.selection = {milliseconds(160), settle};
    m.selectionPop = {milliseconds(200), QEasingCurve(QEasingCurve::Linear)};
    m.toastEnter = {milliseconds(300), cubicCurve(0.215, 0.61, 0.355, 1.0)};
    m.toastLeave = {milliseconds(200), cubicCurve(0.55, 0.055, 0.675, 0.19)};
    m.spin = {milliseconds(800), QEasingCurve(QEasingCurve::Linear)};
    m.sidebar = {milliseconds(200), cubicCurve(0.42, 0.0, 0.58, 1.0)};
    const QEasingCurve linear(QEasingCurve::Linear);
    const QEasingCurve outCubic(QEasingCurve::OutCubic);
    m.hoverTint = {milliseconds(150), outCubic};
    m.hoverFade = {milliseconds(150), linear};
    m.dropHint = {milliseconds(150), settle};
    m.fade = {milliseconds(200), linear};
    m.press = {milliseconds(100), outCubic};
    m.chevron = {milliseconds(200), outCubic};
    m.expand = {milliseconds(200), cubicCurve(0.42, 0.0, 0.58, 1.0)};
    m.headerSlide = {milliseconds(200), QEasingCurve(QEasingCurve::InOutQuad)};
    m.progress = {milliseconds(200), cubicCurve(0.0, 0.0, 0.58, 1.0)};
    m.chipFill = {milliseconds(200), cubicCurve(0.0, 0.0, 0.58, 1.0)};
    m.progressPulse = {milliseconds(450), linear};
    m.resize = {milliseconds(200), cubicCurve(0.215, 0.61, 0.355, 1.0)};
    m.tabSlide = {milliseconds(200), cubicCurve(0.215, 0.61, 0.355, 1.0)};
    m.tabLift = {milliseconds(150), outCubic};
    m.reveal = {milliseconds(300), cubicCurve(0.42, 0.0, 0.58, 1.0)};
    m.followEnd = {milliseconds(300), cubicCurve(0.0, 0.0, 0.58, 1.0)};
    m.celebrationEnter = {milliseconds(1500), linear};
    m.celebrationLeave = {milliseconds(260), linear};
    m.celebrationConfetti = {milliseconds(6000), linear};
    return m;
}

Tokens build(const AppColors &c)
{
    Tokens t;
    t.motion = motion();
    // The toast card is drawn in the text colour, so its words take the page colour.
    const AppColors &inverse = inverseAppColorsOf(c);
    // A reference, so the assignments below write into the table that is returned.
    TextRoles &r = t.text;
    r.surfaceTitle = role(17, 700, 0, 1.3, c.text);
    r.popoverTitle = role(13, 700, 0, 1.3, c.text);
    r.menuItem = role(14, 500, 0, 1.3, c.text);
    r.menuItemSelected = role(14, 700, 0, 1.3, c.text);
    // Spacing is in absolute pixels, not a share of the size: -0.255 is 1.5% of 17 px and has to
    // be recomputed if the size changes.
    r.alertTitle = role(17, 700, -0.255, 1.2, c.text);
    r.alertBody = role(14, 500, -0.07, 1.43, c.textMuted);
    r.toastMessage = role(14, 400, 0.25, 1.43, c.background);
    // The accent comes from the inverse palette because the card behind it has the opposite
    // brightness to the page.
    r.toastAction = role(12, 700, 0.5, 1.0, inverse.accentText);
    // The font is set at 11 px after rounding, but the line height is computed from 10.5.
    r.toastHint = role(10.5, 700, 0, 1.0, inverse.accentText);
    r.statusLabel = role(12, 700, 0, 1.0, c.amber);
    r.searchFilled = role(14, 400, 0, 1.3, c.text);
    r.searchInline = role(16, 400, 0, 1.3, c.text);
    r.emptyStateTitle = role(20, 700, -0.2, 1.3, c.text);
    r.emptyStateBody = role(14, 400, 0.25, 1.43, c.textMuted);
    r.checkLabel = role(14, 500, 0, 1.43, c.text);
    // White in both themes, unlike the other roles, which take their colour from a palette.
    r.avatarInitials = role(32, 600, 0.25, 1.0, QColor(Qt::white));
    r.dialField = role(36, 400, 0, 1.15, c.text);
    r.editorBody = role(14, 400, 0.25, 1.43, c.text);
    r.editorHeading1 = role(22, 700, 0, 1.4, c.text);
    r.editorHeading2 = role(16, 700, 0, 1.4, c.text);
    r.editorHeading3 = role(14, 700, 0, 1.4, c.text);
    // 13.5 px, drawn at the nearest whole pixel.
    r.code = role(13.5, 400, 0, 1.4, c.text);
    return t;
}

} // namespace

QEasingCurve cubicCurve(qreal x1, qreal y1, qreal x2, qreal y2)
{
    // The spline starts at (0, 0) by itself; the segment has to end at (1, 1) for the easing to
    // finish at its full value.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

const Tokens &lightTokens()
{
    // Initialised once, on the first call, and kept until the program exits, so the returned
    // reference can be held.
    static const Tokens tokens = build(AppColors::light());
    return tokens;
}

const Tokens &darkTokens()
{
    static const Tokens tokens = build(AppColors::dark());
    return tokens;
}

const Tokens &tokensFor(Brightness brightness)
{
    return brightness == Brightness::dark ? darkTokens() : lightTokens();
}

} // namespace theme
