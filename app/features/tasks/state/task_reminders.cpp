#include "app/features/tasks/state/task_reminders.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/sync/sync_service_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <cmath>
#include <stdexcept>

namespace tasks {

int reminderNotificationId(const QString &taskId, qint64 offsetMinutes)
{
    // FNV-1a, kept to 31 bits: notification ids are positive ints on every platform.
    const QByteArray text = (taskId + QLatin1Char('_') + QString::number(offsetMinutes)).toUtf8();
    quint32 hash = 2166136261u;
    for (const char c : text) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return int(hash & 0x7fffffffu);
}

QString reminderOffsetLabel(qint64 offsetMinutes)
{
    if (offsetMinutes < 1)
        return QStringLiteral("Due now");
    if (offsetMinutes == 1440)
        return QStringLiteral("Due tomorrow");
    const qint64 hours = offsetMinutes / 60;
    const qint64 minutes = offsetMinutes % 60;
    QStringList parts;
    if (hours > 0)
        parts << QString::number(hours) + (hours == 1 ? QStringLiteral(" hour") : QStringLiteral(" hours"));
    if (minutes > 0)
        parts << QString::number(minutes)
                + (minutes == 1 ? QStringLiteral(" minute") : QStringLiteral(" minutes"));
    return QStringLiteral("Due in ") + parts.join(QLatin1Char(' '));
}

// ---- default reminder offsets --------------------------------------------------------------

namespace {

const QString kOffsetsTag = QStringLiteral("[DefaultReminderOffsets] ");

QList<qint64> standardOffsets()
{
    return {0};
}

QString failureText()
{
    return toolkit::async::describeException(std::current_exception());
}

} // namespace

QList<qint64> defaultReminderOffsetsFromServer(const toolkit::json::Json *value)
{
    if (!value || !value->is_array())
        return standardOffsets();
    QList<qint64> offsets;
    for (const toolkit::json::Json &element : *value) {
        if (!element.is_number())
            throw std::runtime_error("default_reminder_offsets holds a value that is not a number");
        offsets << qint64(std::trunc(element.get<double>()));
    }
    return offsets;
}

QList<qint64> OffsetsSetting::build()
{
    ref().listen(core::sync::signedInProvider, [this](const bool *before, const bool &now) {
        if (now && !(before && *before))
            toolkit::async::runDetached(load(), kOffsetsTag);
    });
    if (ref().read(core::sync::signedInProvider))
        toolkit::async::runDetached(load(), kOffsetsTag);
    std::optional<QStringList> stored;
    try {
        if (const auto store = ref().read(core::sync::sharedPreferencesProvider))
            stored = store->getStringList(QString::fromLatin1(kMirrorKey));
    } catch (const core::sync::ServiceNotReady &) {
    } catch (...) {
        appLog(kOffsetsTag + QStringLiteral("Mirror parse failed: ") + failureText());
        return standardOffsets();
    }
    if (!stored)
        return standardOffsets();
    QList<qint64> offsets;
    for (const QString &text : *stored) {
        bool ok = false;
        const qint64 minutes = text.trimmed().toLongLong(&ok);
        if (!ok) {
            appLog(kOffsetsTag + QStringLiteral("Mirror parse failed: \"") + text + QStringLiteral("\" is not a whole number"));
            return standardOffsets();
        }
        offsets << minutes;
    }
    return offsets;
}

void OffsetsSetting::writeMirror(const QList<qint64> &value)
{
    try {
        QStringList texts;
        for (qint64 minutes : value)
            texts << QString::number(minutes);
        if (const auto store = ref().read(core::sync::sharedPreferencesProvider))
            store->setStringList(QString::fromLatin1(kMirrorKey), texts);
    } catch (...) {
        appLog(kOffsetsTag + QStringLiteral("Cache write failed: ") + failureText());
    }
}

QCoro::Task<> OffsetsSetting::load()
{
    const auto guard = lifetime();
    try {
        if (!ref().read(core::sync::signedInProvider))
            co_return;
        const std::shared_ptr<api::HttpClient> client = ref().read(api::apiClientProvider);
        if (!client)
            throw std::runtime_error("no HTTP client");
        auto fetching = api::guardApi(client->get(QStringLiteral("/users/me/preferences")));
        const api::ApiResponse reply = co_await std::move(fetching);
        if (!guard)
            co_return;
        const QList<qint64> value =
            defaultReminderOffsetsFromServer(toolkit::json::member(reply.body(), kServerKey));
        if (value != state())
            setState(value);
        writeMirror(value);
    } catch (...) {
        appLog(kOffsetsTag + QStringLiteral("Server fetch failed: ") + failureText());
    }
}

QCoro::Task<> OffsetsSetting::set(QList<qint64> value)
{
    const auto guard = lifetime();
    const QList<qint64> previous = state();
    setState(value);
    writeMirror(value);
    bool accepted = true;
    try {
        if (ref().read(core::sync::signedInProvider)) {
            const std::shared_ptr<api::HttpClient> client = ref().read(api::apiClientProvider);
            if (!client)
                throw std::runtime_error("no HTTP client");
            toolkit::json::Json body = toolkit::json::Json::object();
            toolkit::json::Json list = toolkit::json::Json::array();
            for (qint64 minutes : value)
                list.push_back(minutes);
            body[kServerKey] = std::move(list);
            auto sending = api::guardApi(client->put(QStringLiteral("/users/me/preferences"), body));
            co_await std::move(sending);
        }
    } catch (...) {
        appLog(kOffsetsTag + QStringLiteral("Server sync failed: ") + failureText());
        accepted = false;
    }
    if (!guard || accepted)
        co_return;
    setState(previous);
    writeMirror(previous);
    feedback::showSaveFailedToast(ref().notifier(feedback::currentToastProvider), [this, value, guard] {
        if (guard)
            toolkit::async::runDetached(set(value), kOffsetsTag);
    });
}

using toolkit::state::Life;

const toolkit::state::NotifierUnit<TaskReminderServiceNotifier> taskReminderServiceProvider{
    QStringLiteral("taskReminderServiceProvider"), Life::Kept};
const toolkit::state::NotifierUnit<BoolSetting> taskReminderNotificationsProvider{
    QStringLiteral("taskReminderNotificationsProvider"), Life::Kept};
const toolkit::state::NotifierUnit<OffsetsSetting> defaultReminderOffsetsProvider{
    QStringLiteral("defaultReminderOffsetsProvider"), Life::Kept};

} // namespace tasks
