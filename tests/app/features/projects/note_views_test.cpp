// The note views of areas and projects over the note list: which notes each shows and in which
// order, archived ones left out.

#include "app/features/projects/state/list_view_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/app/features/projects/projects_test_support.h"

namespace {

using namespace projects_test;
using toolkit::time::Timestamp;

// Puts a fixed set of notes into the notes provider and checks which ids the active, area and
// project views give and in what order. Every note gets the same creation time, so notes differ by
// update time, title and the two optional places they are filed under. The test then replaces the
// whole list and reads the views again after a flush.
Note noteAt(const char *id, const char *title, const char *updatedAt,
            std::optional<QString> areaId, std::optional<QString> projectId)
{
    Note note;
    note.id = QString::fromLatin1(id);
    note.title = QString::fromLatin1(title);
    note.createdAt = *Timestamp::parse(QStringLiteral("2026-01-01T08:00:00Z"));
    note.updatedAt = *Timestamp::parse(QString::fromLatin1(updatedAt));
    note.areaId = std::move(areaId);
    note.projectId = std::move(projectId);
    return note;
}

class NoteViewsOnServer : public ProjectsOnServer {};

TEST_F(NoteViewsOnServer, AreaAndProjectNotesAreTheActiveOnesFiledThereNewestUpdateFirst)
{
    const QString a = QStringLiteral("a");
    const QString p = QStringLiteral("p");
    // The project's view sorts its notes by title; the area's view follows no stored order.
    window().overrideValue(task_views::noteSortsProvider,
                           std::map<QString, models::NoteSortOption>{
                               {task_views::projectViewKey(p), models::NoteSortOption::alphabetical},
                               {task_views::areaViewKey(a), models::NoteSortOption::alphabetical}});
    (void)noteList();
    // Filed under both the area and the project, so it would show in either view if archived notes
    // were not left out.
    Note archived = noteAt("archived", "Old", "2026-01-05T12:00:00Z", a, p);
    // A set archive time is what marks the note as archived; the other notes leave it unset.
    archived.archivedAt = archived.updatedAt;
    window().notifier(notes::notesProvider)
        .setList({noteAt("p-early", "Beta", "2026-01-02T10:00:00Z", std::nullopt, p),
                  noteAt("p-late", "Gamma", "2026-01-03T10:00:00Z", std::nullopt, p),
                  noteAt("a-early", "Delta", "2026-01-01T09:00:00Z", a, std::nullopt),
                  noteAt("both", "Alpha", "2026-01-02T11:00:00Z", a, p), archived,
                  noteAt("q", "Other", "2026-01-04T10:00:00Z", std::nullopt, QStringLiteral("q"))});

    // The active notes keep the order of the list they came from; the sorting happens in the
    // narrower views.
    EXPECT_EQ(idsOf(window().read(notes::activeNotesProvider)),
              (QStringList{"p-early", "p-late", "a-early", "both", "q"}));
    // Newest first: 3 January, then 2 January at 11:00, then the same day at 10:00. The stored
    // title order plays no part at this level.
    EXPECT_EQ(idsOf(window().read(notes::projectNotesProvider(p))),
              (QStringList{"p-late", "both", "p-early"}));
    // The same three notes by title: Alpha, Beta, Gamma.
    EXPECT_EQ(idsOf(window().read(projects::projectNotesInOrderProvider(p))),
              (QStringList{"both", "p-early", "p-late"}));
    EXPECT_EQ(idsOf(window().read(notes::areaNotesProvider(a))), (QStringList{"both", "a-early"}));
    EXPECT_EQ(idsOf(window().read(projects::areaVisibleNotesProvider(a))),
              (QStringList{"both", "a-early"}));
    EXPECT_TRUE(window().read(notes::projectNotesProvider(QStringLiteral("none"))).isEmpty());

    // They follow the list.
    Note moved = noteAt("p-early", "Beta", "2026-01-06T10:00:00Z", a, std::nullopt);
    // One note replaces all six. It has left the project for the area, so the project view must
    // become empty and the area view must hold just this note.
    window().notifier(notes::notesProvider).setList({moved});
    window().flush();
    EXPECT_TRUE(window().read(notes::projectNotesProvider(p)).isEmpty());
    EXPECT_EQ(idsOf(window().read(projects::areaVisibleNotesProvider(a))), QStringList{"p-early"});
}

} // namespace
