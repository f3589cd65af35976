#pragma once
// The settings title parsing reads, as far as the quick add needs them before the settings
// screens exist: the order of typed dates, the time-of-day presets and the last day of the week
// (each a unit with its default), the per-user switch for parsing at all, and the per-user set
// of quick-add attributes the user hid, with the chips a composer row shows.

#include "app/features/quick_add/core/natural_language_options.h"
#include "app/models/enums/quick_add_attribute.h"
#include "app/models/enums/quick_add_row.h"
#include "app/models/goal.h"
#include "toolkit/state/state.h"

#include <QSet>

namespace quick_add {

using models::QuickAddAttribute;
using models::QuickAddRow;

template<typename T>
class SettingNotifier : public toolkit::state::Notifier<T> {
public:
    void set(T value) { this->setState(std::move(value)); }
};

struct TimeOfDayPresets {
    TimeOfDay morning{9, 0};
    TimeOfDay afternoon{14, 0};
    TimeOfDay evening{18, 0};
    TimeOfDay night{21, 0};
    TimeOfDay endOfDay{17, 0};
    friend bool operator==(const TimeOfDayPresets &, const TimeOfDayPresets &) = default;
};

class DayFirstDates final : public SettingNotifier<bool> {
protected:
    bool build() override { return false; }
};
class TitleParsingTimes final : public SettingNotifier<TimeOfDayPresets> {
protected:
    TimeOfDayPresets build() override { return {}; }
};
class WeekEndsOn final : public SettingNotifier<int> {
protected:
    int build() override { return 7; }
};

extern const toolkit::state::NotifierUnit<DayFirstDates> dayFirstDatesProvider;
extern const toolkit::state::NotifierUnit<TitleParsingTimes> titleParsingTimesProvider;
extern const toolkit::state::NotifierUnit<WeekEndsOn> weekEndsOnProvider;
// The three above as parsing options.
extern const toolkit::state::ComputedUnit<NaturalLanguageOptions> naturalLanguageOptionsProvider;

// The text stored under prefix + "u_" + the signed-in user's id + "_" + key; none without a
// user, and none (logged under the tag) when the store cannot be read.
[[nodiscard]] std::optional<QString> readUserScopedString(const toolkit::state::Ref &ref,
                                                          const QString &key, const QString &logTag,
                                                          const QString &prefix);
// False when nobody is signed in or the store cannot be written (logged).
bool writeUserScopedString(const toolkit::state::Ref &ref, const QString &key, const QString &value,
                           const QString &logTag, const QString &prefix);

// "title_parsing_u_<uid>_enabled": only "false" switches parsing off.
class TitleParsingSwitch final : public toolkit::state::Notifier<bool> {
public:
    void set(bool enabled);

protected:
    bool build() override;
};
extern const toolkit::state::NotifierUnit<TitleParsingSwitch> titleParsingEnabledProvider;

// The attributes the user hid ("quick_add_attributes_u_<uid>_hidden", a JSON list of names).
class HiddenQuickAddAttributes final : public toolkit::state::Notifier<QSet<QuickAddAttribute>> {
public:
    // Replaces the set and stores it.
    void save(QSet<QuickAddAttribute> hidden);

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
