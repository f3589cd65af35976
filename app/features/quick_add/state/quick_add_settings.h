#pragma once
// The settings title parsing reads: the per-user switch for parsing at all, the order of typed
// dates, the time-of-day presets and the last day of the week, and the per-user set of quick-add
// attributes the user hid, with the chips a composer row shows.

#include "app/features/quick_add/core/natural_language_options.h"
#include "app/models/enums/quick_add_attribute.h"
#include "app/models/enums/quick_add_row.h"
#include "app/models/enums/title_parsing_word.h"
#include "app/models/goal.h"
#include "toolkit/json/json.h"
#include "toolkit/state/state.h"

#include <QSet>

namespace quick_add {

using models::QuickAddAttribute;
using models::QuickAddRow;

// What each time-of-day word of a title stands for.
struct TimeOfDayPresets {
    TimeOfDay morning{9, 0};
    TimeOfDay afternoon{14, 0};
    TimeOfDay evening{18, 0};
    TimeOfDay night{21, 0};
    TimeOfDay endOfDay{17, 0};
    friend bool operator==(const TimeOfDayPresets &, const TimeOfDayPresets &) = default;

    // Minutes since midnight under "morning", "afternoon", "evening", "night", "end_of_day"; an
    // absent or out-of-range one keeps its default, one that is no number throws.
    [[nodiscard]] static TimeOfDayPresets fromJson(const toolkit::json::Json &map);
    [[nodiscard]] toolkit::json::Json toJson() const;
    [[nodiscard]] TimeOfDayPresets withSlot(models::TitleParsingWord word, TimeOfDay time) const;
};

// The locale as language, "_" and country ("" when the system gives none).
[[nodiscard]] QString platformLocale();
// Day first unless the locale's country is "US", "CA" or "PH" (no country: day first).
[[nodiscard]] bool dayFirstForLocale(const QString &locale);

// The four per-user settings of title reading, kept on this device only ("title_parsing_u_<uid>_
// <key>"); read again when the user changes. Signed out, a change is shown but not stored.
class TitleParsingSwitch final : public toolkit::state::Notifier<bool> {
public:
    void set(bool enabled);

protected:
    bool build() override;
};
class DayFirstDates final : public toolkit::state::Notifier<bool> {
public:
    void set(bool dayFirst);

protected:
    bool build() override;
};
class TitleParsingTimes final : public toolkit::state::Notifier<TimeOfDayPresets> {
public:
    void set(models::TitleParsingWord word, TimeOfDay time);

protected:
    TimeOfDayPresets build() override;
};
// 7 Sunday, 6 Saturday or 5 Friday.
class WeekEndsOn final : public toolkit::state::Notifier<int> {
public:
    // Any other day is ignored.
    void set(int weekday);

protected:
    int build() override;
};

extern const toolkit::state::NotifierUnit<TitleParsingSwitch> titleParsingEnabledProvider;
extern const toolkit::state::NotifierUnit<DayFirstDates> dayFirstDatesProvider;
extern const toolkit::state::NotifierUnit<TitleParsingTimes> titleParsingTimesProvider;
extern const toolkit::state::NotifierUnit<WeekEndsOn> weekEndsOnProvider;
// The three above as parsing options, built again whenever one changes.
extern const toolkit::state::ComputedUnit<NaturalLanguageOptions> naturalLanguageOptionsProvider;

// The attributes the user hid ("quick_add_attributes_u_<uid>_hidden", a JSON list of names).
class HiddenQuickAddAttributes final : public toolkit::state::Notifier<QSet<QuickAddAttribute>> {
public:
    // Replaces the set and stores it.
    void save(QSet<QuickAddAttribute> hidden);
    // Hides the attribute when it is shown, shows it when it is hidden, and stores the set.
    void toggle(QuickAddAttribute attribute);

protected:
    QSet<QuickAddAttribute> build() override;
};
extern const toolkit::state::NotifierUnit<HiddenQuickAddAttributes> hiddenQuickAddAttributesProvider;
// `QuickAddAttributes.load`'s reading of a stored text: names of attributes, others skipped.
[[nodiscard]] QSet<QuickAddAttribute> hiddenAttributesFromText(const std::optional<QString> &text);

// Which row of the composer, for a task or a note.
struct AttributeRow {
    QuickAddRow row = QuickAddRow::attribute;
    bool isTask = true;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const AttributeRow &, const AttributeRow &) = default;
};
[[nodiscard]] inline std::size_t qHash(const AttributeRow &row, std::size_t seed = 0)
{
    return seed ^ (std::size_t(row.row) * 2 + (row.isTask ? 1 : 0));
}

// The attributes of a row in their order: the row's own, for notes only those that apply to
// notes, the goal only when some goal is active, less the hidden ones.
[[nodiscard]] QList<QuickAddAttribute> composerAttributes(const AttributeRow &row,
                                                          const QSet<QuickAddAttribute> &hidden,
                                                          bool goalsOffered);
extern const toolkit::state::ComputedFamily<QList<QuickAddAttribute>, AttributeRow>
    composerAttributesProvider;

} // namespace quick_add

template<>
struct std::hash<quick_add::AttributeRow> {
    std::size_t operator()(const quick_add::AttributeRow &row) const noexcept
    {
        return quick_add::qHash(row);
    }
};
