#include "toolkit/router/page_transition.h"

#include <QEasingCurve>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace toolkit::router {

using namespace std::chrono_literals;

PageDurations durationsOf(PageKind kind)
{
    switch (kind) {
    case PageKind::instant:
        return {0ms, 0ms};
    case PageKind::detail:
        return {300ms, 250ms};
    case PageKind::standard:
        return {300ms, 300ms};
    }
    return {0ms, 0ms};
}

namespace {

double springPosition(double seconds)
{
    constexpr double mass = 1.0;
    constexpr double stiffness = 200.0;
    constexpr double damping = 20.0;
    const double omega0 = std::sqrt(stiffness / mass);
    const double zeta = damping / (2.0 * std::sqrt(stiffness * mass));
    const double decay = zeta * omega0;
    const double omegaD = omega0 * std::sqrt(1.0 - zeta * zeta); // underdamped: zeta < 1
    return 1.0 - std::exp(-decay * seconds) * (std::cos(omegaD * seconds) + decay / omegaD * std::sin(omegaD * seconds));
}

constexpr double kSpringSpan = 0.6; // seconds of spring motion mapped onto the transition

} // namespace

double springCurve(double progress)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    // The spring sits a hair off 1 at the span's end; spread that remainder linearly.
    return springPosition(p * kSpringSpan) + p * (1.0 - springPosition(kSpringSpan));
}

double easeOutCurve(double progress)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve.valueForProgress(std::clamp(progress, 0.0, 1.0));
}

TransitionFrame transitionFrame(PageKind kind, double progress)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    switch (kind) {
    case PageKind::instant:
        return {};
    case PageKind::detail:
        return {easeOutCurve(std::min(p / 0.6, 1.0)), 0.12 * (1.0 - springCurve(p))};
    case PageKind::standard:
        return {QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(p), 0.0};
    }
    return {};
}

} // namespace toolkit::router
