#include "app/features/quick_add/state/quick_add_settings.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/goals/state/goal_units.h"
#include "app/models/record.h"
#include "toolkit/log/log.h"

#include <nlohmann/json.hpp>

namespace quick_add {

namespace ts = toolkit::state;
using ts::Ref;

namespace {

const QString kParsingPrefix = QStringLiteral("title_parsing_");
const QString kAttributesPrefix = QStringLiteral("quick_add_attributes_");
const QString kAttributesTag = QStringLiteral("QuickAddAttributes");

std::optional<QString> signedInUserId(const Ref &ref)
{
    const models::AuthState &auth = ref.watch(auth::authStateProvider);
    if (!auth::isSignedIn(auth) || !auth.user)
        return std::nullopt;
    return auth.user->id;
}

QString scopedKey(const QString &prefix, const QString &userId, const QString &key)
{
    return prefix + QStringLiteral("u_") + userId + QLatin1Char('_') + key;
}


} // namespace

std::optional<QString> readUserScopedString(const Ref &ref, const QString &key, const QString &logTag,
                                            const QString &prefix)
{
    const std::optional<QString> userId = signedInUserId(ref);
    if (!userId)
        return std::nullopt;
    try {
        const std::shared_ptr<toolkit::prefs::PreferenceStore> store =
            ref.watch(core::sync::sharedPreferencesProvider);
        if (!store)
            return std::nullopt;
        return store->getString(scopedKey(prefix, *userId, key));
    } catch (const core::sync::ServiceNotReady &) {
        return std::nullopt;
    } catch (const std::exception &error) {
        appLog(logTag + QStringLiteral(": cache read failed: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

bool writeUserScopedString(const Ref &ref, const QString &key, const QString &value,
                           const QString &logTag, const QString &prefix)
{
    const models::AuthState &auth = ref.read(auth::authStateProvider);
    if (!auth::isSignedIn(auth) || !auth.user)
        return false;
    try {
        const auto store = ref.read(core::sync::sharedPreferencesProvider);
        if (!store)
            return false;
        store->setString(scopedKey(prefix, auth.user->id, key), value);
        return true;
    } catch (const std::exception &error) {
        appLog(logTag + QStringLiteral(": cache write failed: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

const ts::NotifierUnit<DayFirstDates> dayFirstDatesProvider(QStringLiteral("dayFirstDatesProvider"),
                                                            ts::Life::Kept);
const ts::NotifierUnit<TitleParsingTimes> titleParsingTimesProvider(
    QStringLiteral("titleParsingTimesProvider"), ts::Life::Kept);
const ts::NotifierUnit<WeekEndsOn> weekEndsOnProvider(QStringLiteral("weekEndsOnProvider"),
                                                      ts::Life::Kept);

const ts::ComputedUnit<NaturalLanguageOptions> naturalLanguageOptionsProvider(
    QStringLiteral("naturalLanguageOptionsProvider"), ts::Life::Dropped, [](Ref ref) {
        NaturalLanguageOptions options;
        options.dayFirst = ref.watch(dayFirstDatesProvider);
        const TimeOfDayPresets times = ref.watch(titleParsingTimesProvider);
        options.morning = times.morning;
        options.afternoon = times.afternoon;
        options.evening = times.evening;
        options.night = times.night;
        options.endOfDay = times.endOfDay;
        options.weekEndsOn = ref.watch(weekEndsOnProvider);
        return options;
    });

bool TitleParsingSwitch::build()
{
    return readUserScopedString(ref(), QStringLiteral("enabled"), QStringLiteral("TitleParsing"),
                                kParsingPrefix)
           != QStringLiteral("false");
}

void TitleParsingSwitch::set(bool enabled)
{
    setState(enabled);
    writeUserScopedString(ref(), QStringLiteral("enabled"),
                          enabled ? QStringLiteral("true") : QStringLiteral("false"),
                          QStringLiteral("TitleParsing"), kParsingPrefix);
}

const ts::NotifierUnit<TitleParsingSwitch> titleParsingEnabledProvider(
    QStringLiteral("titleParsingEnabledProvider"), ts::Life::Kept);

QSet<QuickAddAttribute> hiddenAttributesFromText(const std::optional<QString> &text)
{
    QSet<QuickAddAttribute> hidden;
    if (!text)
        return hidden;
    try {
        const nlohmann::json list = nlohmann::json::parse(text->toStdString());
        if (!list.is_array())
            return hidden;
        for (const nlohmann::json &item : list) {
            if (!item.is_string())
                continue;
            if (const auto attribute =
                    models::enumFromName<QuickAddAttribute>(item.get<std::string>()))
                hidden.insert(*attribute);
        }
    } catch (const std::exception &error) {
        appLog(kAttributesTag + QStringLiteral(": cache read failed: ") + QString::fromUtf8(error.what()));
        hidden.clear();
    }
    return hidden;
}

QSet<QuickAddAttribute> HiddenQuickAddAttributes::build()
{
    return hiddenAttributesFromText(
        readUserScopedString(ref(), QStringLiteral("hidden"), kAttributesTag, kAttributesPrefix));
}

void HiddenQuickAddAttributes::save(QSet<QuickAddAttribute> hidden)
{
    nlohmann::json names = nlohmann::json::array();
    for (const auto &entry : models::EnumTraits<QuickAddAttribute>::entries)
        if (const QuickAddAttribute attribute = entry.value; hidden.contains(attribute))
            names.push_back(std::string(models::enumName(attribute)));
    setState(std::move(hidden));
    writeUserScopedString(ref(), QStringLiteral("hidden"), QString::fromStdString(names.dump()),
                          kAttributesTag, kAttributesPrefix);
}

const ts::NotifierUnit<HiddenQuickAddAttributes> hiddenQuickAddAttributesProvider(
    QStringLiteral("hiddenQuickAddAttributesProvider"), ts::Life::Kept);


QString AttributeRow::toString() const
{
    return QStringLiteral("AttributeRow(") + models::enumNameText(row) + QStringLiteral(", isTask: ")
           + (isTask ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')');
}

QList<QuickAddAttribute> composerAttributes(const AttributeRow &row,
                                            const QSet<QuickAddAttribute> &hidden, bool goalsOffered)
{
    using A = QuickAddAttribute;
    QList<QuickAddAttribute> shown;
    for (const auto &entry : models::EnumTraits<A>::entries) {
        const A attribute = entry.value;
        const QuickAddRow own = attribute == A::location ? QuickAddRow::action : QuickAddRow::attribute;
        const bool forNotes = attribute == A::tags || attribute == A::location;
        if (own != row.row || (!row.isTask && !forNotes))
            continue;
        if (attribute == A::goal && !goalsOffered)
            continue;
        if (!hidden.contains(attribute))
            shown.append(attribute);
    }
    return shown;
}

const ts::ComputedFamily<QList<QuickAddAttribute>, AttributeRow> composerAttributesProvider(
    QStringLiteral("composerAttributesProvider"), [](Ref ref, const AttributeRow &row) {
        return composerAttributes(row, ref.watch(hiddenQuickAddAttributesProvider),
                                  !ref.watch(goals::activeGoalsProvider).isEmpty());
    });

} // namespace quick_add
