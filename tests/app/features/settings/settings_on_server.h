#pragma once
// A window against a real server (with its test routes) whose preference store is a fresh file,
// signed in or out as a test says.

#include "app/components/feedback/state/toast_notices.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "toolkit/prefs/preference_store.h"

#include <QTest>

#include <memory>
#include <optional>

namespace settings_test {

class SettingsOnServer : public tasks_test::TasksOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    void SetUp() override
    {
        TasksOnServer::SetUp();
        if (HasFatalFailure())
            return;
        m_store = toolkit::prefs::PreferenceStore::open(m_dir.filePath(QStringLiteral("settings.json")));
        window().notifier(core::sync::sharedPreferencesProvider).set(m_store);
    }
    void setSignedIn(bool signedIn)
    {
        core::sync::SyncWiring wiring;
        wiring.watchSignedIn = [signedIn](const toolkit::state::Ref &) { return signedIn; };
        window().notifier(core::sync::syncWiringProvider).set(std::move(wiring));
    }
    void tap(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QTest::qWait(20);
    }
    // The notice on screen, if any.
    std::optional<QString> notice()
    {
        const auto &toast = window().read(feedback::currentToastProvider);
        return toast ? std::optional<QString>(toast->message()) : std::nullopt;
    }
    tasks_test::Json serverPreferences() { return send("GET", QStringLiteral("/users/me/preferences")); }

    std::shared_ptr<toolkit::prefs::PreferenceStore> m_store;
};

} // namespace settings_test
