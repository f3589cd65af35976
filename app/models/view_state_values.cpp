/*
 * Computes the hashes of the compared state values, along with the one equality that cannot be
 * defaulted here. Most go through combine, which folds fields into the seed one after another, so
 * a field's place in the call affects the result. A field added to one of these types with
 * defaulted equality should join its hash too, or values that differ only there will collide.
 */
#include "app/models/view_state_values.h"

namespace models {
namespace {

// Folds every value into the seed in order.
template<typename... T>
std::size_t combine(std::size_t seed, const T &...values)
{
    ((seed = hashCombine(seed, detail::hashValue(values))), ...);
    return seed;
}

// Turns a fixed word into a number that marks the kind of a drop target.
std::size_t textHash(const char *text)
{
    return qHash(QLatin1String(text));
}

} // namespace

std::size_t qHash(const WeatherLocation &location, std::size_t seed)
{
    return combine(seed, location.displayName, location.latitude, location.longitude);
}

bool operator==(const DeadlineReminderSettings &a, const DeadlineReminderSettings &b)
{
    // Seconds and milliseconds are left out, so 09:00:00 equals 09:00:30. The days compare in list
    // order: {0, 1} and {1, 0} are different settings.
    return a.notify == b.notify && a.timeOfDay.hour() == b.timeOfDay.hour()
           && a.timeOfDay.minute() == b.timeOfDay.minute() && a.daysBefore == b.daysBefore;
}

std::size_t qHash(const DeadlineReminderSettings &settings, std::size_t seed)
{
    // Takes the hour and minute and not the whole QTime, since two times that differ only in
    // seconds are equal and must hash alike.
    return combine(seed, settings.notify, qint64(settings.timeOfDay.hour()),
                   qint64(settings.timeOfDay.minute()), settings.daysBefore);
}

std::size_t qHash(const HotkeyPreset &preset, std::size_t seed)
{
    // The modifiers are folded in list order, matching the list equality: control then shift is
    // another preset than shift then control.
    std::size_t h = hashCombine(seed, std::hash<quint32>()(preset.key));
    for (HotkeyModifier modifier : preset.modifiers)
        h = hashCombine(h, std::hash<int>()(int(modifier)));
    return h;
}

std::size_t qHash(const ShortcutSettingsStatus &status, std::size_t seed)
{
    return combine(seed, status.scratchPadActive, status.createTaskActive);
}

std::size_t qHash(const PinnedFilterDraft &draft, std::size_t seed)
{
    return combine(seed, draft.name, draft.color, draft.criteria);
}

std::size_t qHash(const HabitDraft &draft, std::size_t seed)
{
    // The weekday set hashes independently of its order, as it compares.
    return combine(seed, draft.title, draft.unit, draft.target, draft.isMeasurable, draft.isQuit,
                   draft.scheduleChoice, draft.weekdays, draft.period, draft.timesPerPeriod,
                   draft.intervalDays, draft.afterCompletion, draft.allowMultiplePerDay,
                   draft.color, draft.icon);
}

std::size_t qHash(const FormDraftSnapshot &draft, std::size_t seed)
{
    return combine(seed, draft.title, draft.description, draft.goalType, draft.targetValue,
                   draft.unit, draft.targetDate);
}

std::size_t qHash(const GraphLabelStyleKey &key, std::size_t seed)
{
    return combine(seed, key.text, key.fontSize, qint64(key.color), key.fontWeight, key.fontFamily,
                   key.letterSpacing);
}

std::size_t qHash(const VisibleBlockSpan &span, std::size_t seed)
{
    // A polynomial in 31, where 961 is 31 * 31. Part hashes of 2, 3 and 4 would give 961 * 9 + 31
    // * 3 + 4 = 8746. Overflow of the unsigned result wraps and does no harm.
    const std::size_t h = 961 * (Codec<qint64>::hash(span.position) + 7)
                          + 31 * Codec<double>::hash(span.top) + Codec<double>::hash(span.bottom);
    return hashCombine(seed, h);
}

std::size_t qHash(const PanelLayout &l, std::size_t seed)
{
    return combine(seed, l.windowWidth, l.sidebarCollapsed, l.assistantFits, l.assistantOpen,
                   l.assistantShown, l.assistantWidth, l.assistantMaxWidth, l.contentWidth,
                   l.detailFits, l.detailRequested, l.detailShown, l.detailWidth,
                   l.detailMaxWidth);
}

std::size_t qHash(const DropTarget &target, std::size_t seed)
{
    // One overload for each alternative of the variant; std::visit does not compile if a kind has
    // none. The word folded in first keeps an area and a project with the same id from hashing by
    // the id alone.
    struct Hasher {
        std::size_t seed;
        std::size_t operator()(const DropTarget::Inbox &) const
        {
            return hashCombine(seed, textHash("inbox"));
        }
        std::size_t operator()(const DropTarget::Area &p) const
        {
            return combine(hashCombine(seed, textHash("area")), p.areaId);
        }
        std::size_t operator()(const DropTarget::Project &p) const
        {
            return combine(hashCombine(seed, textHash("project")), p.projectId);
        }
        std::size_t operator()(const DropTarget::Section &p) const
        {
            return combine(hashCombine(seed, textHash("section")), p.projectId, p.sectionId);
        }
        std::size_t operator()(const DropTarget::DocumentBlock &p) const
        {
            return combine(hashCombine(seed, textHash("blocks")), p.documentId, p.blockId);
        }
    };
    // A default DropTarget holds Inbox, the first alternative, and so hashes as the inbox.
    return std::visit(Hasher{seed}, target.place);
}

std::size_t qHash(const MoveDestination &destination, std::size_t seed)
{
    // The XOR ignores which id is which: area A with project B hashes like area B with project A,
    // and equality separates the two.
    return hashCombine(seed, detail::hashValue(destination.areaId)
                                 ^ detail::hashValue(destination.projectId));
}

std::size_t qHash(const CountsByKey &counts, std::size_t seed)
{
    return combine(seed, counts.counts);
}

std::size_t qHash(const IdSetValue &value, std::size_t seed)
{
    return combine(seed, value.ids);
}

} // namespace models
