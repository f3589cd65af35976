#pragma once
// A window against a real server (with its test routes) whose preference store is a fresh file,
// signed in or out as a test says.

#include "tests/app/features/tasks/task_test_support.h"
#include "toolkit/prefs/preference_store.h"

#include <memory>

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

    std::shared_ptr<toolkit::prefs::PreferenceStore> m_store;
};

} // namespace settings_test
