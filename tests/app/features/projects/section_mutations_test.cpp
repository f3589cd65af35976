// Section writes against a real server, and reloads of the lists that keep what they hold.

#include "tests/app/features/projects/projects_test_support.h"
#include "app/features/organize/state/section_options.h"

namespace {

using namespace projects_test;
using models::CreateSectionRequest;
using models::UpdateSectionRequest;

class SectionMutationsOnServer : public ProjectsOnServer {};

// Without an id the request leaves it unset, and the created section's id has to be taken from the
// result.
CreateSectionRequest sectionNamed(const QString &projectId, const QString &name,
                                  std::optional<QString> id = std::nullopt)
{
    CreateSectionRequest request;
    request.projectId = projectId;
    request.name = name;
    request.id = std::move(id);
    return request;
}

// Orders come out in the sequence of ids, not of the list. An id that the list lacks adds nothing,
// so the result is shorter and the comparison fails.
QList<qint64> sortOrdersOf(const QList<Section> &sections, const QStringList &ids)
{
    QList<qint64> orders;
    for (const QString &id : ids)
        for (const Section &section : sections)
            if (section.id == id)
                orders.append(section.sortOrder);
    return orders;
}

TEST_F(SectionMutationsOnServer, CreateKeepsAGivenIdAndOfflineKeepsThePlaceholder)
{
    const QString project = makeProject("P");
    loadAll();
    const QString chosen = newId();
    const Section made =
        runTask(sectionMutations().createSection(sectionNamed(project, "Chosen", chosen)));
    EXPECT_EQ(made.id, chosen);
    EXPECT_EQ(byId(sections(), chosen), made);
    // byId stops at the first match, so the count is what shows that no second equal copy was
    // added.
    EXPECT_EQ(sections().count(made), 1);

    goOffline();
    const Section local = runTask(sectionMutations().createSection(sectionNamed(project, "Later")));
    EXPECT_NE(local.id, chosen);
    // With no reply to replace it, the placeholder itself stays in the list: expanded, with sort
    // order 999999, and its write waiting as the single queued operation.
    EXPECT_EQ(local.sortOrder, 999999);
    EXPECT_FALSE(local.isCollapsed);
    EXPECT_EQ(byId(sections(), local.id), local);
    EXPECT_EQ(m_queue->operations().size(), 1);
}

TEST_F(SectionMutationsOnServer, UpdatesShowTheServersCopyOrTheLocalOneOffline)
{
    const QString project = makeProject("P");
    const QString id = makeSection(project, "Doing");
    loadAll();
    UpdateSectionRequest collapse;
    // Only this field is set; the name stays unset in the request.
    collapse.isCollapsed = true;
    const std::optional<Section> collapsed = runTask(sectionMutations().updateSection(id, collapse));
    ASSERT_TRUE(collapsed);
    EXPECT_TRUE(byId(sections(), id)->isCollapsed);

    // A collapsed section toggles open: {"is_collapsed": false}.
    runTask(sectionMutations().toggleSectionCollapsed(id));
    EXPECT_FALSE(byId(sections(), id)->isCollapsed);
    // This test makes a single section, so index 0 is that one. Asking the server shows that the
    // toggle was sent, not just shown locally.
    EXPECT_EQ(send("GET", "/sections")[0]["is_collapsed"], false);

    goOffline();
    UpdateSectionRequest rename;
    rename.name = QStringLiteral("Done");
    const std::optional<Section> local = runTask(sectionMutations().updateSection(id, rename));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->name, "Done");
    EXPECT_EQ(byId(sections(), id), local);

    // One the list does not hold: queued is a success, not a failure to retry.
    EXPECT_NO_THROW(EXPECT_FALSE(runTask(sectionMutations().updateSection(newId(), rename))));
    // Both offline renames were queued, the one for the held section and the one for an id the
    // list lacks.
    EXPECT_EQ(m_queue->operations().size(), 2);
}

TEST_F(SectionMutationsOnServer, ReorderStepsByAThousandAndARefusalGivesTheOldOrderTheSameSteps)
{
    const QString project = makeProject("P");
    const QString a = makeSection(project, "A");
    const QString b = makeSection(project, "B");
    const QString c = makeSection(project, "C");
    const QString elsewhere = makeSection(makeProject("Q"), "Other");
    loadAll();

    // The new sort order is the position times 1000: c at 0, a at 1000, b at 2000.
    runTask(sectionMutations().reorderSections(project, {c, a, b}));
    EXPECT_EQ(sortOrdersOf(sections(), {c, a, b}), (QList<qint64>{0, 1000, 2000}));
    // The per-project list derived from the sections has to follow the new order too.
    EXPECT_EQ(window().read(organize::projectSectionsOrEmptyProvider(project)).first().id, c);

    // Odd sort orders of another write; an unreadable id makes the server refuse.
    QList<Section> list = sections();
    // Changes only the window's copy: a, b, c become 5, 7, 9 and the other project's section 3.
    // The old order is thus a, b, c, with values no reorder would produce.
    for (Section &section : list)
        section.sortOrder = section.id == a ? 5 : section.id == b ? 7 : section.id == c ? 9 : 3;
    window().notifier(storage::sectionsProvider).setList(list);
    const std::exception_ptr failure =
        failureOf(sectionMutations().reorderSections(project, {b, QStringLiteral("nope"), a, c}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(statusOf(failure), 400);
    // The requested order began with b, yet after the refusal a, b, c stand at 0, 1000, 2000. The
    // sequence from before the call is back, but renumbered, so 5, 7 and 9 are gone.
    EXPECT_EQ(sortOrdersOf(sections(), {a, b, c}), (QList<qint64>{0, 1000, 2000}));
    EXPECT_EQ(sortOrdersOf(sections(), {elsewhere}), QList<qint64>{3}) << "another project's";
}

TEST_F(SectionMutationsOnServer, ARefusedDeletePutsTheSectionBackWhereItWas)
{
    const QString project = makeProject("P");
    const QString a = makeSection(project, "A");
    const QString b = makeSection(project, "B");
    loadAll();
    // Deleted past the client, so the window still lists the section and its own delete is
    // answered with 404.
    send("DELETE", "/sections/" + a);
    const QStringList before = idsOf(sections());
    const std::exception_ptr failure = failureOf(sectionMutations().deleteSection(a));
    ASSERT_TRUE(failure);
    EXPECT_EQ(statusOf(failure), 404);
    // Compares the ids in order, so a section put back at the end of the list would fail here.
    EXPECT_EQ(idsOf(sections()), before);

    // This section still exists on the server, so the delete succeeds and the entry stays away.
    runTask(sectionMutations().deleteSection(b));
    EXPECT_FALSE(byId(sections(), b));
}

TEST_F(SectionMutationsOnServer, SectionIdsCompareAsASet)
{
    const QString project = makeProject("P");
    const QString a = makeSection(project, "A");
    makeSection(project, "B");
    loadAll();
    const auto idsBefore = window().read(task_views::projectSectionIdsProvider(project));
    int rebuilt = 0;
    // The subscription is kept in a named variable so that it lives to the end of the test; the
    // listener counts changes of the set.
    const toolkit::state::Subscription watching = window().listen(
        task_views::projectSectionIdsProvider(project),
        [&rebuilt](const task_views::ProjectSectionIds *, const task_views::ProjectSectionIds &) {
            ++rebuilt;
        });
    UpdateSectionRequest rename;
    rename.name = QStringLiteral("Renamed");
    (void)runTask(sectionMutations().updateSection(a, rename));
    // Sends the same ids in whatever order values() yields, so places may change while the members
    // do not.
    runTask(sectionMutations().reorderSections(project, idsBefore.ids.values()));
    // Delivers pending changes first; without it the zero below could merely mean that nothing had
    // been reported yet.
    window().flush();
    EXPECT_EQ(window().read(task_views::projectSectionIdsProvider(project)), idsBefore);
    EXPECT_EQ(rebuilt, 0) << "a new name or place is not a new set";
    (void)runTask(sectionMutations().createSection(sectionNamed(project, "C")));
    window().flush();
    // A third id makes a different set, so the listener runs now, and once.
    EXPECT_EQ(rebuilt, 1);
}

// ---- reloads ----

class ListReloadsOnServer : public ProjectsOnServer {};

TEST_F(ListReloadsOnServer, AReloadKeepsTheListWhileLoadingOfflineAndAfterAFailure)
{
    makeArea("Home");
    makeProject("P");
    loadAll();
    const QList<AreaWithProjects> held = areas();
    ASSERT_EQ(held.size(), 1);
    auto &notifier = window().notifier(storage::areasWithProjectsProvider);
    // Taken once and passed to all three reloads, so they differ only in the state of the
    // connection and the server.
    auto source = window().read(storage::areaRepositoryProvider)->source();
    bool everEmpty = false;
    const toolkit::state::Subscription watching = window().listen(
        storage::areasWithProjectsProvider,
        [&everEmpty](const auto *, const toolkit::state::AsyncValue<QList<AreaWithProjects>> &next) {
            // Once true it stays true, so a moment without a value, or with an empty list, between
            // two good states is caught even though the later checks see only the end state.
            everEmpty = everEmpty || !next.hasValue() || next.valueOrNull()->isEmpty();
        });

    // Made past the client, so the second area can only arrive through the reload.
    makeArea("Work");
    runTask(notifier.reload(source));
    EXPECT_EQ(areas().size(), 2);
    EXPECT_TRUE(window().read(storage::areasWithProjectsProvider).isData());

    goOffline();
    runTask(notifier.reload(source));
    EXPECT_EQ(areas().size(), 2) << "not online: the held list stays";
    EXPECT_TRUE(window().read(storage::areasWithProjectsProvider).isData());

    // Back online before the server stops, so the reload really tries its requests and fails,
    // instead of taking the offline path tested above.
    goOnline();
    server().stop();
    // The retries' back-off passes on the fake clock.
    (void)api_test::runAdvancing(m_time, [](QCoro::Task<> reloading) -> QCoro::Task<bool> {
        // The task arrives as a parameter and so lives in the coroutine's own frame; a captured
        // one would be gone with the temporary lambda.
        co_await std::move(reloading);
        co_return true;
    }(notifier.reload(source)));
    const auto failed = window().read(storage::areasWithProjectsProvider);
    // The error and the old value are held together: the failed reload reports itself and still
    // leaves both areas.
    EXPECT_TRUE(failed.hasError());
    ASSERT_TRUE(failed.hasValue()) << "the error still carries the list";
    EXPECT_EQ(failed.value().size(), 2);
    EXPECT_FALSE(everEmpty);
}

TEST_F(ListReloadsOnServer, WritesWithTheServerStoppedKeepTheirLocalCopies)
{
    const QString project = makeProject("P");
    loadAll();
    // Unlike goOffline, this does not tell the window that the connection is gone. The rename is
    // attempted, gets no answer, and still has to end as a local copy with one queued operation.
    server().stop();
    models::UpdateProjectRequest rename;
    rename.name = QStringLiteral("Renamed");
    const Project local = runTask(projectMutations().updateProject(project, rename));
    EXPECT_EQ(local.name, "Renamed");
    EXPECT_EQ(byId(projectList(), project), local);
    EXPECT_EQ(m_queue->operations().size(), 1);
}

} // namespace

namespace {

using namespace projects_test;

class CachedWritesOnServer : public ProjectsOnServer {};

// What the writes leave in the entity cache is what the next start shows before any fetch.
TEST_F(CachedWritesOnServer, RepliesAndSectionOrdersReachTheCache)
{
    const QString project = makeProject("P");
    const QString a = makeSection(project, "A");
    const QString b = makeSection(project, "B");
    const QString gone = makeProject("Gone");
    // Loaded before the writes, so the create, the delete and the reorder act on lists already
    // held.
    loadAll();
    models::CreateProjectRequest create;
    create.name = QStringLiteral("Made");
    const Project made = runTask(projectMutations().createProject(create));
    runTask(projectMutations().deleteProject(gone));
    runTask(sectionMutations().reorderSections(project, {b, a}));

    // The order matters: the first window closes, the connection goes, and only then does a new
    // window open. It cannot fetch, so what it lists must come from the cache.
    closeWindow();
    goOffline();
    m_window = openWindow();
    const QList<Project> cachedProjects = projectList();
    EXPECT_TRUE(byId(cachedProjects, made.id));
    EXPECT_FALSE(byId(cachedProjects, gone));
    const QList<Section> cachedSections = sections();
    // The reorder put b first, so the cached positions times 1000 are 0 for b and 1000 for a.
    EXPECT_EQ(byId(cachedSections, b)->sortOrder, 0);
    EXPECT_EQ(byId(cachedSections, a)->sortOrder, 1000);
}

} // namespace
