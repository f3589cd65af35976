/*
 * Supplies the non-template half of the settings machinery: guarded mirror reads, the codecs'
 * checks of server values, and the calls MirroredSetting makes to the store, the sign-in state and
 * the server. Failures take two routes. The codecs throw on a server value of the wrong type and
 * leave the catching to the caller, while mirror access and the client lookup log the error and
 * carry on with a fallback. The server calls take the client from the Ref first and then await
 * with the client alone.
 */
#include "app/components/preferences/state/mirrored_setting.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/sync/window_preferences.h"
#include "app/core/sync/sync_service.h"
#include "app/core/sync/sync_service_units.h"
#include "toolkit/async/stack_trace.h"

#include <stdexcept>

namespace preferences {

namespace {

template<class T, class Get>
T readLogged(toolkit::prefs::PreferenceStore *store, const QString &key, const T &fallback, Get &&get)
{
    if (!store)
        return fallback;
    try {
        // A key with no stored value gives the fallback without a log line; the catch is for a
        // getter that throws.
        return get(*store).value_or(fallback);
    } catch (...) {
        appLog(QStringLiteral("[Preferences] Mirror read failed for ") + key + QStringLiteral(": ")
               + detail::currentFailure());
        return fallback;
    }
}

// When loadServer decodes the map, this lands in its catch, so neither the state nor the mirror
// takes the bad value.
[[noreturn]] void wrongType(const char *wanted)
{
    throw std::runtime_error(std::string("the value is not a ") + wanted);
}

} // namespace

toolkit::prefs::PreferenceStore *storeOrNull(const toolkit::state::Ref &ref)
{
    // Passes false, so the caller is not built again when the store arrives; watchedStore passes
    // true for that.
    return core::sync::preferencesOrNull(ref, false);
}

bool readBool(toolkit::prefs::PreferenceStore *store, const QString &key, bool fallback)
{
    return readLogged(store, key, fallback, [&key](auto &prefs) { return prefs.getBool(key); });
}

qint64 readInt(toolkit::prefs::PreferenceStore *store, const QString &key, qint64 fallback)
{
    return readLogged(store, key, fallback, [&key](auto &prefs) { return prefs.getInt(key); });
}

QString readString(toolkit::prefs::PreferenceStore *store, const QString &key, const QString &fallback)
{
    return readLogged(store, key, fallback, [&key](auto &prefs) { return prefs.getString(key); });
}

bool BoolCodec::fromServer(const Json *value, const bool &fallback)
{
    if (!value || value->is_null())
        return fallback;
    if (!value->is_boolean())
        wrongType("boolean");
    return value->get<bool>();
}

qint64 IntCodec::fromServer(const Json *value, const qint64 &fallback)
{
    if (!value || value->is_null())
        return fallback;
    // A number with a fraction is refused, not rounded: 3 passes, 3.5 throws.
    if (!value->is_number_integer())
        wrongType("whole number");
    return value->get<qint64>();
}

QString TextCodec::fromServer(const Json *value, const QString &fallback)
{
    if (!value || value->is_null())
        return fallback;
    if (!value->is_string())
        wrongType("text");
    return QString::fromStdString(value->get<std::string>());
}

namespace {

template<class Pass>
void runPass(const toolkit::state::Ref &ref, const QString &name, Pass &&pass)
{
    std::shared_ptr<core::sync::SyncService> sync;
    try {
        sync = ref.read(core::sync::syncServiceProvider);
    } catch (...) {
        // A provider that cannot be read counts as no sync service: the pass is skipped and
        // nothing is logged.
        return;
    }
    if (sync)
        toolkit::async::runDetached(pass(*sync), name);
}

} // namespace

void rescheduleTaskReminders(const toolkit::state::Ref &ref)
{
    runPass(ref, QStringLiteral("[Preferences] task reminders"),
            [](core::sync::SyncService &sync) { return sync.rescheduleTaskReminders(); });
}

void rescheduleEventReminders(const toolkit::state::Ref &ref)
{
    runPass(ref, QStringLiteral("[Preferences] event reminders"),
            [](core::sync::SyncService &sync) { return sync.rescheduleEventRemindersForced(); });
}

namespace detail {

bool signedIn(const toolkit::state::Ref &ref)
{
    return ref.read(core::sync::signedInProvider);
}

void listenForSignIn(const toolkit::state::Ref &ref, std::function<void()> load)
{
    ref.listen(core::sync::signedInProvider, [load = std::move(load)](const bool *before, const bool &now) {
        // Loads on the turn alone: from false, or from no earlier value, to true it runs; from
        // true to true it does not.
        if (now && !(before && *before))
            load();
    });
}

toolkit::prefs::PreferenceStore *watchedStore(const toolkit::state::Ref &ref)
{
    return core::sync::preferencesOrNull(ref, true);
}

QString currentFailure()
{
    // Has to be called inside a catch block, where std::current_exception still holds the error.
    return toolkit::async::describeException(std::current_exception());
}

namespace {

// The window's client; none (logged) when it cannot be had.
std::optional<std::shared_ptr<api::HttpClient>> windowClient(const toolkit::state::Ref &ref, const QString &failureLine)
{
    try {
        return ref.read(api::apiClientProvider);
    } catch (...) {
        appLog(failureLine + currentFailure());
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<Json>> fetchPreferenceMap(toolkit::state::Ref ref, QString path, QString failureLine)
{
    std::optional<std::shared_ptr<api::HttpClient>> client = windowClient(ref, failureLine);
    if (!client)
        co_return std::nullopt;
    // Qualified because this namespace has its own function of the same name, which takes a Ref;
    // the one called here takes the client.
    auto fetching = preferences::fetchPreferenceMap(std::move(*client), std::move(path), std::move(failureLine));
    co_return co_await std::move(fetching);
}

QCoro::Task<bool> putPreferences(toolkit::state::Ref ref, QString path, Json entries, QString failureLine)
{
    std::optional<std::shared_ptr<api::HttpClient>> client = windowClient(ref, failureLine);
    // Counts as a refusal: the push hook acts on the false, and set then offers Retry.
    if (!client)
        co_return false;
    auto sending = preferences::sendPreferences(std::move(*client), std::move(path), std::move(entries),
                                                std::move(failureLine));
    // Any outcome but refused counts as kept, so a change queued for later is not taken back.
    co_return co_await std::move(sending) != SendOutcome::refused;
}

void showSaveFailed(const toolkit::state::Ref &ref, std::function<void()> retry, const QString &message)
{
    // An empty message selects the standard one; set passes kDeviceRefusal when the system turns a
    // change down.
    feedback::showSaveFailedToast(ref.notifier(feedback::currentToastProvider), std::move(retry),
                                  message.isEmpty() ? feedback::kSaveFailedMessage : message);
}

void writeMirrorLogged(const toolkit::state::Ref &ref, const QString &failureLine,
                       const std::function<void(toolkit::prefs::PreferenceStore &)> &write)
{
    try {
        // Without a store the write is skipped and not logged. As a failure does not leave this
        // function, a change is still sent to the server when the mirror could not be written.
        if (toolkit::prefs::PreferenceStore *store = storeOrNull(ref))
            write(*store);
    } catch (...) {
        appLog(failureLine + currentFailure());
    }
}

} // namespace detail

} // namespace preferences
