#pragma once
// The people benchmarks' window state without a server: organizations and people made up in
// numbers, handed to the two lists, signed out and online; and a paint counter on a widget.

#include "bench/bench_client.h"
#include "bench/bench_services.h"

#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/task_views/state/list_preferences.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace people_bench {

namespace ts = toolkit::state;
using models::Organization;
using models::PersonWithOrg;

class SignedOut final : public ts::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
inline const ts::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("benchPeopleSignedOut"), ts::Life::Kept);

inline QString idOf(char kind, int i)
{
    return QStringLiteral("00000000-0000-4000-%1000-%2").arg(QLatin1Char(kind)).arg(i, 12, 10, QLatin1Char('0'));
}

inline const QStringList kFirstNames = {QStringLiteral("Ada"),   QStringLiteral("Tom"),   QStringLiteral("Grace"),
                                 QStringLiteral("Linus"), QStringLiteral("Marie"), QStringLiteral("Alan"),
                                 QStringLiteral("Edsger"), QStringLiteral("Barbara")};

// Every seventh organization sits below an earlier one, so `parents` turns the list into a tree.
inline QList<Organization> makeOrganizations(int count, bool parents)
{
    QList<Organization> out;
    for (int i = 0; i < count; ++i) {
        Organization organization;
        organization.id = idOf('8', i);
        organization.name = QStringLiteral("Organization %1").arg((i * 7919) % count);
        organization.domain = QStringLiteral("org%1.example").arg(i);
        if (i % 4 == 0)
            organization.color = QStringLiteral("#B0432A");
        if (i % 5 == 0)
            organization.icon = QStringLiteral("61813");
        if (parents && i % 7 == 6)
            organization.parentOrganizationId = idOf('8', i / 2);
        organization.createdAt = models::Timestamp::utc(2026, 1, 1).addSeconds(i * 60);
        organization.updatedAt = organization.createdAt;
        out.append(organization);
    }
    return out;
}

// Spread over the organizations, one in seventeen without one.
inline QList<PersonWithOrg> makePeople(int count, const QList<Organization> &organizations)
{
    QList<PersonWithOrg> out;
    for (int i = 0; i < count; ++i) {
        PersonWithOrg person;
        person.id = idOf('9', i);
        person.name = QStringLiteral("%1 Person%2").arg(kFirstNames.at(i % kFirstNames.size())).arg(i);
        person.email = QStringLiteral("person%1@example.com").arg(i);
        if (i % 3 == 0)
            person.role = QStringLiteral("Engineer");
        if (i % 17 != 0) {
            const Organization &organization = organizations.at(i % organizations.size());
            person.organizationId = organization.id;
            person.organizationName = organization.name;
        }
        person.createdAt = models::Timestamp::utc(2026, 1, 1).addSeconds(i * 60);
        person.updatedAt = person.createdAt;
        out.append(person);
    }
    return out;
}

// A bare window's state: the lists given, signed out, the stores local.
struct Stage {
    QTemporaryDir dir;
    std::unique_ptr<toolkit::prefs::PreferenceStore> store;
    ts::Container c;

    Stage(const QList<Organization> &organizations, const QList<PersonWithOrg> &people)
        : store(std::make_unique<toolkit::prefs::PreferenceStore>(dir.filePath(QStringLiteral("prefs.json"))))
    {
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(signedOutProvider); };
        wiring.readAuth = [](const ts::Ref &ref) { return ref.read(signedOutProvider); };
        wiring.client = [](const ts::Ref &) { return std::shared_ptr<api::HttpClient>(); };
        wiring.store = [this](const ts::Ref &) -> toolkit::prefs::PreferenceStore & { return *store; };
        c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        bench_services::useAlwaysOnline(c);
        c.overrideValue(core::sync::signedInProvider, false);
        // The lists' own loads, with no server to ask, end first; the lists given replace them.
        const auto settle = [](const auto &, const auto &) {};
        const ts::Subscription loadingOrganizations = c.listen(storage::organizationsProvider, settle);
        const ts::Subscription loadingPeople = c.listen(storage::peopleProvider, settle);
        bench_client::pumpUntil([&] {
            return !c.read(storage::organizationsProvider).isLoading() && !c.read(storage::peopleProvider).isLoading();
        });
        c.notifier(storage::organizationsProvider).setList(organizations);
        c.notifier(storage::peopleProvider).setList(people);
        c.flush();
    }
};

// Counts the list's paints, so a figure that painted nothing says so.
class PaintCount final : public QObject {
public:
    int paints = 0;
    QRect last;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            last = static_cast<QPaintEvent *>(event)->rect();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The event loop's turns until the list painted what asked to be painted (a refresh waits for
// one turn, its paint for the next). `what`: a figure that must paint, said when it did not.
inline void painted(PaintCount &count, const char *what)
{
    const int before = count.paints;
    for (int turn = 0; turn < 4 && count.paints == before; ++turn)
        QApplication::processEvents();
    if (what && count.paints == before)
        std::printf("%s painted nothing\n", what);
}

} // namespace people_bench
