#pragma once
// A setting of the account held as one unit: shown from this device's mirror at once, corrected
// from the server's preference map whenever the window becomes signed in, and changed by `set`,
// which applies, mirrors and sends only its own keys. Each setting is a row type that declares
// its keys, codec, default, log tag, forms and side effects; the machinery is written once here
// over `storage::MirroredConfig`, so a refusal takes back only a change the state still holds
// and a server read drops what changed here while it was under way.
//
// A row declares:
//   using Codec = BoolCodec | IntCodec | TextCodec | a row's own codec;
//   static constexpr const char *kLocalKey, *kServerKey (nullptr: device only), *kTag;
//   static constexpr SettingBuild kBuild; SettingLoad kLoad; SettingSet kSet;
//   static Codec::Value defaultValue();
// and may declare
//   static void followed(const Ref &, const Value &now): whenever the state changes;
//   static void accepted(const Ref &, const Value &before, const Value &now): a change that
//       stands (or, device only, a changed value); a QCoro::Task<> it returns is awaited by set;
//   static bool takes(const Value &): false for a value the row ignores (set changes nothing);
//   static constexpr const char *kRevertLine: the revert's mirror-failure line;
//   static constexpr const char *kPath: the server's map, "/users/me/preferences" otherwise;
//   static constexpr const char *kSyncFailure: the refusal's words after the tag, "Server sync
//       failed: " otherwise;
//   static constexpr const char *kCacheWriteLine, *kReadFailureLine: the mirror's own failure
//       lines, "[<tag>] Cache write failed: " and "[<tag>] Cache read failed: " otherwise;
// and with the operating-system-first forms:
//   static Value readDevice(const Ref &), static void writeDevice(const Ref &, const Value &):
//       the system's own state, each throwing when the system cannot be asked;
//   static constexpr const char *kDeviceRefusal: the notice when the system refuses a change.

#include "app/components/preferences/state/preference_calls.h"
#include "app/core/storage/mirrored_config.h"
#include "toolkit/log/log.h"
#include "toolkit/async/detached.h"
#include "toolkit/json/json.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace preferences {

using toolkit::json::Json;

enum class SettingBuild { common, mirrorOnly, fixedDefault };
// deviceFirst: the system's state, the server only when the system cannot say; mirror: the
// device's value read once after the build, nothing asked of the server.
enum class SettingLoad { standard, shared, serverFirst, deviceFirst, mirror, none };
// deviceFirst: the system takes the change first (a refusal there goes back); the server's
// refusal then only shows the notice.
enum class SettingSet { confirmed, reverting, strict, device, deviceFirst };

// ---- reading the mirror ----------------------------------------------------------------------

// The window's preference store, or none before the start-up has put it in.
[[nodiscard]] toolkit::prefs::PreferenceStore *storeOrNull(const toolkit::state::Ref &ref);

// A stored value of another type is a read error: logged as "[Preferences] Mirror read failed for
// <key>: <error>", and the default given. Never throws.
[[nodiscard]] bool readBool(toolkit::prefs::PreferenceStore *store, const QString &key, bool fallback);
[[nodiscard]] qint64 readInt(toolkit::prefs::PreferenceStore *store, const QString &key, qint64 fallback);
[[nodiscard]] QString readString(toolkit::prefs::PreferenceStore *store, const QString &key,
                                 const QString &fallback);

// ---- codecs: the mirror and the server's value of one type -----------------------------------

struct BoolCodec {
    using Value = bool;
    static Value readMirror(toolkit::prefs::PreferenceStore *store, const QString &key, const Value &fallback)
    {
        return readBool(store, key, fallback);
    }
    static void writeMirror(toolkit::prefs::PreferenceStore &store, const QString &key, const Value &value)
    {
        store.setBool(key, value);
    }
    // Absent or null: the fallback; another type throws.
    static Value fromServer(const Json *value, const Value &fallback);
    static Json toServer(const Value &value) { return Json(value); }
};

struct IntCodec {
    using Value = qint64;
    static Value readMirror(toolkit::prefs::PreferenceStore *store, const QString &key, const Value &fallback)
    {
        return readInt(store, key, fallback);
    }
    static void writeMirror(toolkit::prefs::PreferenceStore &store, const QString &key, const Value &value)
    {
        store.setInt(key, value);
    }
    static Value fromServer(const Json *value, const Value &fallback);
    static Json toServer(const Value &value) { return Json(value); }
};

struct TextCodec {
    using Value = QString;
    static Value readMirror(toolkit::prefs::PreferenceStore *store, const QString &key, const Value &fallback)
    {
        return readString(store, key, fallback);
    }
    static void writeMirror(toolkit::prefs::PreferenceStore &store, const QString &key, const Value &value)
    {
        store.setString(key, value);
    }
    static Value fromServer(const Json *value, const Value &fallback);
    static Json toServer(const Value &value) { return Json(value.toStdString()); }
};

// ---- side effects the rows share ---------------------------------------------------------------

// The sync service's task pass (which cancels every task reminder while they are off) and its
// event pass; nothing while no sync service runs.
void rescheduleTaskReminders(const toolkit::state::Ref &ref);
void rescheduleEventReminders(const toolkit::state::Ref &ref);

// ---- what every row shares, outside the template ---------------------------------------------

namespace detail {

[[nodiscard]] bool signedIn(const toolkit::state::Ref &ref);
// Starts `load` whenever the window turns signed in.
void listenForSignIn(const toolkit::state::Ref &ref, std::function<void()> load);
// The store, watched so that a build made before the start-up put it in is made again.
[[nodiscard]] toolkit::prefs::PreferenceStore *watchedStore(const toolkit::state::Ref &ref);
[[nodiscard]] QString currentFailure();
// The server's map at `path`; a failure is logged with `failureLine` and gives none.
QCoro::Task<std::optional<Json>> fetchPreferenceMap(toolkit::state::Ref ref, QString path, QString failureLine);
// PUTs `entries`; true when accepted or queued for sending later. A refusal is logged with
// `failureLine` unless it is empty.
QCoro::Task<bool> putPreferences(toolkit::state::Ref ref, QString path, Json entries, QString failureLine);
void showSaveFailed(const toolkit::state::Ref &ref, std::function<void()> retry, const QString &message = QString());
// Writes the mirror; a failure is logged with `failureLine`.
void writeMirrorLogged(const toolkit::state::Ref &ref, const QString &failureLine,
                       const std::function<void(toolkit::prefs::PreferenceStore &)> &write);

} // namespace detail

template<class Row>
class MirroredSetting final : public toolkit::state::Notifier<typename Row::Codec::Value> {
public:
    using Codec = typename Row::Codec;
    using Value = typename Codec::Value;
    using Base = toolkit::state::Notifier<Value>;

    MirroredSetting() : m_mirror(hooks()) {}

    // Refreshes the state and the mirror from the server; never throws.
    QCoro::Task<> load();
    // Applies, mirrors and sends the value; a refusal puts back the previous value (unless a
    // later change replaced it) and offers Retry. Never throws.
    QCoro::Task<> set(Value value)
    {
        if constexpr (Row::kSet == SettingSet::device)
            return set(std::move(value), Json());
        else
            return set(value, entriesOf(value));
    }
    // As set(value), sending only `changes` (server keys of a record kept under several).
    QCoro::Task<> set(Value value, Json changes);

protected:
    Value build() override;

private:
    static QString tag() { return QStringLiteral("[") + QString::fromLatin1(Row::kTag) + QStringLiteral("] "); }
    static QString localKey() { return QString::fromLatin1(Row::kLocalKey); }
    static QString path()
    {
        if constexpr (requires { Row::kPath; })
            return QString::fromLatin1(Row::kPath);
        else
            return QString::fromLatin1(kPreferencesPath);
    }
    static QString fetchFailureLine()
    {
        if constexpr (Row::kLoad == SettingLoad::shared)
            return QStringLiteral("[Preferences] Server fetch failed for ") + QString::fromLatin1(Row::kServerKey)
                 + QStringLiteral(": ");
        else
            return tag() + QStringLiteral("Server fetch failed: ");
    }
    static QString cacheWriteLine()
    {
        if constexpr (requires { Row::kCacheWriteLine; })
            return QString::fromLatin1(Row::kCacheWriteLine);
        else
            return tag() + QStringLiteral("Cache write failed: ");
    }
    static QString readFailureLine()
    {
        if constexpr (requires { Row::kReadFailureLine; })
            return QString::fromLatin1(Row::kReadFailureLine);
        else
            return tag() + QStringLiteral("Cache read failed: ");
    }
    static QString revertLine()
    {
        if constexpr (requires { Row::kRevertLine; })
            return QString::fromLatin1(Row::kRevertLine);
        else if constexpr (Row::kSet == SettingSet::reverting)
            return tag() + QStringLiteral("Cache revert failed: ");
        else
            return cacheWriteLine();
    }
    static QString syncFailureLine()
    {
        if constexpr (Row::kSet == SettingSet::reverting)
            return tag() + QStringLiteral("Server sync failed, reverting: ");
        else if constexpr (Row::kSet == SettingSet::strict)
            return QString();
        else if constexpr (requires { Row::kSyncFailure; })
            return tag() + QString::fromLatin1(Row::kSyncFailure);
        else
            return tag() + QStringLiteral("Server sync failed: ");
    }

    void show(const Value &value)
    {
        if (value == this->state())
            return;
        this->setState(value);
        if constexpr (requires { Row::followed(this->ref(), value); })
            Row::followed(this->ref(), value);
    }
    void writeMirror(const Value &value, const QString &failureLine)
    {
        detail::writeMirrorLogged(this->ref(), failureLine, [&value](toolkit::prefs::PreferenceStore &store) {
            Codec::writeMirror(store, localKey(), value);
        });
    }
    // A codec of a record kept under several server keys reads and writes the whole map.
    static Json entriesOf(const Value &value)
    {
        if constexpr (requires { Codec::entriesOf(value); }) {
            return Codec::entriesOf(value);
        } else {
            Json entries = Json::object();
            entries[Row::kServerKey] = Codec::toServer(value);
            return entries;
        }
    }
    static Value valueOf(const Json &entries)
    {
        if constexpr (Row::kServerKey == nullptr)
            return Row::defaultValue();
        else if constexpr (requires { Codec::fromEntries(entries); })
            return Codec::fromEntries(entries);
        else
            return Codec::fromServer(toolkit::json::member(entries, Row::kServerKey), Row::defaultValue());
    }
    storage::MirroredConfig::Hooks hooks();
    // The mirror's value in place of the state, when it differs.
    void showMirror(const QString &failureLine);
    // The system's own state (deviceFirst); none, logged, when it cannot be read.
    std::optional<Value> readDevice();
    QCoro::Task<> loadServer();
    // The row's accepted(), awaited when it is a task.
    QCoro::Task<> follow(Value before, Value now);

    storage::MirroredConfig m_mirror;
    // Set while a refusal is being taken back, so its mirror write logs the revert line.
    bool m_reverting = false;
    // The server refused a change the system kept (deviceFirst).
    bool m_serverRefused = false;
};

template<class Row>
storage::MirroredConfig::Hooks MirroredSetting<Row>::hooks()
{
    storage::MirroredConfig::Hooks hooks;
    hooks.shown = [this] { return entriesOf(this->state()); };
    hooks.show = [this](const Json &entries, const Json &) {
        const Value value = valueOf(entries);
        show(value);
        writeMirror(value, m_reverting ? revertLine() : cacheWriteLine());
    };
    hooks.push = [this](Json entries) -> QCoro::Task<bool> {
        const toolkit::state::Ref handle = this->ref();
        bool kept = Row::kSet != SettingSet::strict;
        // Signed out, a change stays local (strict rows refuse it); the next signed-in load
        // replaces it.
        if (detail::signedIn(handle)) {
            const auto guard = this->lifetime();
            auto putting = detail::putPreferences(handle, path(), std::move(entries), syncFailureLine());
            kept = co_await std::move(putting);
            if (!guard)
                co_return kept;
        }
        if constexpr (Row::kSet == SettingSet::deviceFirst) {
            // The system already holds the change: the server's refusal takes nothing back.
            m_serverRefused = !kept;
            co_return true;
        }
        m_reverting = !kept;
        co_return kept;
    };
    return hooks;
}

template<class Row>
void MirroredSetting<Row>::showMirror(const QString &failureLine)
{
    try {
        toolkit::prefs::PreferenceStore *store = storeOrNull(this->ref());
        const Value value = Codec::readMirror(store, localKey(), Row::defaultValue());
        show(value);
    } catch (...) {
        appLog(failureLine + detail::currentFailure());
    }
}

template<class Row>
typename MirroredSetting<Row>::Value MirroredSetting<Row>::build()
{
    const toolkit::state::Ref handle = this->ref();
    if constexpr (Row::kSet != SettingSet::device)
        (void)m_mirror.enter({QString(), true});
    if constexpr (Row::kLoad != SettingLoad::none && Row::kLoad != SettingLoad::mirror)
        detail::listenForSignIn(handle, [this, guard = this->lifetime()] {
            if (guard)
                toolkit::async::runDetached(load(), tag());
        });
    // A load that would read the mirror at once gives the first state here instead: a state set
    // while the build runs would be lost under what the build returns.
    bool mirrorAtOnce = Row::kBuild != SettingBuild::fixedDefault || Row::kLoad == SettingLoad::mirror;
    if constexpr (Row::kLoad == SettingLoad::serverFirst)
        mirrorAtOnce = mirrorAtOnce || !detail::signedIn(handle);
    Value first = Row::defaultValue();
    if (mirrorAtOnce)
        first = Codec::readMirror(detail::watchedStore(handle), localKey(), Row::defaultValue());
    if constexpr (Row::kLoad == SettingLoad::deviceFirst) {
        if (const std::optional<Value> device = readDevice()) {
            first = *device;
            writeMirror(first, cacheWriteLine());
        } else {
            toolkit::async::runDetached(loadServer(), tag());
        }
    } else if constexpr (Row::kLoad != SettingLoad::none && Row::kLoad != SettingLoad::mirror) {
        if (Row::kLoad != SettingLoad::serverFirst || detail::signedIn(handle))
            toolkit::async::runDetached(load(), tag());
    }
    if constexpr (requires { Row::followed(handle, first); })
        Row::followed(handle, first);
    return first;
}

template<class Row>
std::optional<typename MirroredSetting<Row>::Value> MirroredSetting<Row>::readDevice()
{
    try {
        return Row::readDevice(this->ref());
    } catch (...) {
        appLog(tag() + QStringLiteral("OS state read failed: ") + detail::currentFailure());
    }
    return std::nullopt;
}

template<class Row>
QCoro::Task<> MirroredSetting<Row>::load()
{
    if constexpr (Row::kLoad == SettingLoad::none) {
        co_return;
    } else if constexpr (Row::kLoad == SettingLoad::mirror) {
        showMirror(readFailureLine());
        co_return;
    } else {
        if constexpr (Row::kLoad == SettingLoad::deviceFirst) {
            if (const std::optional<Value> device = readDevice()) {
                show(*device);
                writeMirror(*device, cacheWriteLine());
                co_return;
            }
        }
        auto loading = loadServer();
        co_await std::move(loading);
    }
}

template<class Row>
QCoro::Task<> MirroredSetting<Row>::loadServer()
{
    const auto guard = this->lifetime();
    const toolkit::state::Ref handle = this->ref();
    std::optional<Json> map;
    if (detail::signedIn(handle)) {
        auto reading = m_mirror.read(guard, detail::fetchPreferenceMap(handle, path(), fetchFailureLine()));
        map = co_await std::move(reading);
        if (!guard)
            co_return;
    }
    if (map) {
        try {
            const Value value = valueOf(*map);
            if constexpr (Row::kLoad == SettingLoad::shared) {
                writeMirror(value, cacheWriteLine());
                show(value);
            } else {
                show(value);
                writeMirror(value, cacheWriteLine());
            }
            co_return;
        } catch (...) {
            appLog(fetchFailureLine() + detail::currentFailure());
        }
    }
    if constexpr (Row::kLoad == SettingLoad::serverFirst)
        showMirror(readFailureLine());
}

template<class Row>
QCoro::Task<> MirroredSetting<Row>::follow(Value before, Value now)
{
    if constexpr (requires { Row::accepted(this->ref(), before, now); }) {
        if constexpr (std::is_same_v<decltype(Row::accepted(this->ref(), before, now)), QCoro::Task<>>) {
            auto following = Row::accepted(this->ref(), before, now);
            co_await std::move(following);
        } else {
            Row::accepted(this->ref(), before, now);
        }
    }
}

template<class Row>
QCoro::Task<> MirroredSetting<Row>::set(Value value, Json changes)
{
    if constexpr (requires { Row::takes(value); })
        if (!Row::takes(value))
            co_return;
    const auto guard = this->lifetime();
    const Value before = this->state();
    if constexpr (Row::kSet == SettingSet::device) {
        show(value);
        writeMirror(value, cacheWriteLine());
        if (before != value) {
            auto following = follow(before, value);
            co_await std::move(following);
        }
        co_return;
    } else {
        if constexpr (Row::kSet == SettingSet::deviceFirst) {
            show(value);
            try {
                Row::writeDevice(this->ref(), value);
            } catch (...) {
                appLog(tag() + QStringLiteral("OS registration failed: ") + detail::currentFailure());
                show(before);
                detail::showSaveFailed(this->ref(), [this, value, changes, guard] {
                    if (guard)
                        toolkit::async::runDetached(set(value, changes), tag());
                }, QString::fromUtf8(Row::kDeviceRefusal));
                co_return;
            }
        }
        auto writing = m_mirror.write(guard, changes);
        const bool kept = co_await std::move(writing);
        if (!guard)
            co_return;
        m_reverting = false;
        if constexpr (Row::kSet == SettingSet::deviceFirst) {
            if (std::exchange(m_serverRefused, false))
                detail::showSaveFailed(this->ref(), [this, value, changes, guard] {
                    if (guard)
                        toolkit::async::runDetached(set(value, changes), tag());
                });
        }
        if (kept) {
            auto following = follow(before, value);
            co_await std::move(following);
            co_return;
        }
        detail::showSaveFailed(this->ref(), [this, value, changes, guard] {
            if (guard)
                toolkit::async::runDetached(set(value, changes), tag());
        });
    }
}

} // namespace preferences
