/*
 * Turns a preset and a controller value into an opacity, an offset and a scale. motionPreset picks
 * the preset's row, and valuesAt eases the controller value by the row's curve before handing it
 * to the ranges and the scale steps. The controller therefore has to run linearly, as
 * linearController sets it up; an eased one would bend the motion twice.
 */
#include "app/components/motion/state/motion_presets.h"

#include "app/components/motion/state/curves.h"

#include <algorithm>
#include <numeric>

namespace motion {

namespace {

using std::chrono::milliseconds;

std::vector<MotionPreset> buildTable()
{
    const QEasingCurve linear(QEasingCurve::Linear);
    const auto fadeIn = std::make_pair(0.0, 1.0);
    const auto rise = [](qreal share) { return std::make_pair(QPointF(0, share), QPointF(0, 0)); };
    return {
        {Preset::checkPop, milliseconds(150), {}, {}, {{1.0, 1.1, 40}, {1.1, 0.95, 30}, {0.95, 1.0, 30}}, linear, false},
        {Preset::taskCardEntry, milliseconds(250), fadeIn, rise(0.08), {}, easeOutCubic(), false},
        {Preset::pressScale, milliseconds(100), {}, {}, {{1.0, 0.92, 1}}, easeOut(), false},
        {Preset::slowPulse, milliseconds(2000), {}, {}, {{1.0, 1.05, 1}}, easeInOut(), false},
        {Preset::singlePulse, milliseconds(450), {}, {}, {{1.0, 1.05, 40}, {1.05, 1.0, 60}}, easeOut(), false},
        {Preset::slideUpEntry, milliseconds(250), {}, rise(1.0), {}, easeOutCubic(), true},
        {Preset::fadeSlideEntry, milliseconds(300), fadeIn, rise(0.05), {}, easeOut(), true},
        {Preset::cardEntry, milliseconds(300), fadeIn, rise(0.06), {}, easeOut(), false},
        {Preset::plain, milliseconds(300), {}, {}, {}, linear, false},
    };
}

qreal lerp(qreal from, qreal to, qreal t)
{
    return from + (to - from) * t;
}

// Finds the step that t falls in and runs through it from 0 to 1. With weights 40, 30 and 30, t =
// 0.55 lies in the second step, which begins at 0.4 and spans 0.3, so it is half done: from 1.1 to
// 0.95 that gives 1.025.
qreal sequenceAt(const std::vector<ScaleStep> &steps, qreal t)
{
    if (steps.empty())
        return 1;
    const int total = std::accumulate(steps.cbegin(), steps.cend(), 0,
                                      [](int sum, const ScaleStep &step) { return sum + step.weight; });
    qreal begin = 0;
    for (const ScaleStep &step : steps) {
        const qreal share = qreal(step.weight) / total;
        // The last step takes all that is left, so a rounding error in the summed shares cannot
        // carry t past the end.
        if (t <= begin + share || &step == &steps.back())
            return lerp(step.from, step.to, std::clamp((t - begin) / share, 0.0, 1.0));
        begin += share;
    }
    return steps.back().to;
}

} // namespace

const std::vector<MotionPreset> &motionPresets()
{
    // Built on the first call and kept, so the references handed out stay valid.
    static const std::vector<MotionPreset> table = buildTable();
    return table;
}

const MotionPreset &motionPreset(Preset preset)
{
    const auto &table = motionPresets();
    const auto found = std::find_if(table.cbegin(), table.cend(),
                                    [preset](const MotionPreset &row) { return row.preset == preset; });
    // A preset without a row gets the last one, so plain has to stay at the end of the table.
    return found != table.cend() ? *found : table.back();
}

MotionValues valuesAt(const MotionPreset &preset, qreal t)
{
    const qreal eased = preset.curve.valueForProgress(std::clamp(t, 0.0, 1.0));
    MotionValues values;
    // A range the preset lacks leaves its default, full opacity or no offset.
    if (preset.opacity)
        values.opacity = lerp(preset.opacity->first, preset.opacity->second, eased);
    if (preset.offset) {
        const QPointF from = preset.offset->first;
        const QPointF to = preset.offset->second;
        values.offset = QPointF(lerp(from.x(), to.x(), eased), lerp(from.y(), to.y(), eased));
    }
    values.scale = sequenceAt(preset.scale, eased);
    return values;
}

theme::Motion linearController(std::chrono::milliseconds duration)
{
    return {duration, QEasingCurve(QEasingCurve::Linear)};
}

} // namespace motion
