// What the import screen says of a plan and of a run: the headlines, the one issue line and the
// order of the count tiles.
#include "app/features/data_import/state/import_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace data_import;

// The items are left blank, as the headlines depend on how many there are and not on what they
// hold.
ImportPlan planOf(int tasks, int projects, int sections, int notes, int areas, int checklistItems)
{
    ImportPlan plan;
    for (int i = 0; i < tasks; ++i)
        plan.tasks.append(ImportTaskItem{});
    for (int i = 0; i < projects; ++i)
        plan.projects.append(ImportProjectItem{});
    for (int i = 0; i < sections; ++i)
        plan.sections.append(ImportSectionItem{});
    for (int i = 0; i < notes; ++i)
        plan.notes.append(ImportNoteItem{});
    for (int i = 0; i < areas; ++i)
        plan.areas.append(ImportAreaItem{});
    // The blank tasks carry no checklist items, so their number is given separately. It goes into
    // the total as well: planOf(12, 3, 2, 0, 0, 4) has an itemCount of 21.
    plan.checklistItemCount = checklistItems;
    plan.itemCount = tasks + projects + sections + notes + areas + checklistItems;
    return plan;
}

// Writes each code out as often as its count says, in the order given. That order matters, because
// a tie is settled by which code comes first in the list.
QList<ImportWarning> warnings(std::initializer_list<std::pair<const char *, int>> counts)
{
    QList<ImportWarning> list;
    for (const auto &[code, count] : counts)
        for (int i = 0; i < count; ++i)
            list.append({QString::fromLatin1(code), QStringLiteral("m"), std::nullopt});
    return list;
}

TEST(ImportTexts, PreviewHeadlines)
{
    struct Case {
        ImportPlan plan;
        const char *headline;
    };
    // Up to three kinds are named and the rest are summed. In the fourth row the task, project and
    // section are named, and the note and the checklist item become "2 more items". A kind with no
    // items is left out, so the third row starts with the note.
    const Case cases[] = {
        {planOf(12, 3, 2, 0, 0, 4), "12 tasks, 3 projects, 2 sections, and 4 more items."},
        {planOf(1, 0, 0, 0, 0, 0), "1 task."},
        {planOf(0, 0, 0, 1, 2, 0), "1 note, 2 areas."},
        {planOf(1, 1, 1, 1, 0, 1), "1 task, 1 project, 1 section, and 2 more items."},
        {planOf(1200, 0, 0, 0, 0, 0), "1,200 tasks."},
        {planOf(0, 0, 0, 0, 0, 0), "Nothing to import, this file has no rows Varnoset can create."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(previewHeadline(c.plan), QString::fromUtf8(c.headline)) << c.headline;
    // Zero takes the plural, and so do all the counts here but 1; from a thousand on the digits
    // are grouped with a comma.
    EXPECT_EQ(importButtonText(0), QStringLiteral("Import 0 items"));
    EXPECT_EQ(importButtonText(1), QStringLiteral("Import 1 item"));
    EXPECT_EQ(importButtonText(1204), QStringLiteral("Import 1,204 items"));
}

TEST(ImportTexts, TheIssueLineNamesTheMostFrequentLossAndElseTheMostFrequentAdjustment)
{
    struct Case {
        QList<ImportWarning> warnings;
        const char *line;
    };
    // The first two rows differ in their count alone, and the verb and pronoun have to follow it
    // as well as the noun. A code without a sentence of its own gets the general line, and an
    // empty list gives an empty text.
    const Case cases[] = {
        {warnings({{"empty_title", 1}}), "1 row has no title, so it can't be created and will be skipped."},
        {warnings({{"empty_title", 3}}), "3 rows have no title, so they can't be created and will be skipped."},
        // Losses first, however many adjustments there are.
        {warnings({{"reminder_normalized", 25}, {"kind_unrecognized", 1}}),
         "1 row has a kind Varnoset does not recognize and will import as a plain task."},
        {warnings({{"reminder_normalized", 25}}), "25 reminders were moved to a time Varnoset supports."},
        // A tie goes to the code met first.
        {warnings({{"dangling_parent", 2}, {"timezone_unknown", 2}}),
         "2 tasks point at a parent that is not in this export, so they will import at the top level."},
        {warnings({{"list_in_two_folders", 1}}), "1 list appears in more than one folder; each imports as one project."},
        {warnings({{"something_new", 2}}), "2 items need a closer look \u2014 open the list below."},
        {{}, ""},
    };
    // The expected text is read as UTF-8, which the dash in the line for an unknown code needs.
    for (const Case &c : cases)
        EXPECT_EQ(issueSummaryLine(c.warnings), QString::fromUtf8(c.line)) << c.line;
}

TEST(ImportTexts, SummaryHeadlinesAndTiles)
{
    // Each failure is an entry of its own in the run's result, while skipped items are just a
    // number.
    const auto result = [](int created, int skipped, int failed) {
        ImportRunResult r;
        r.createdCounts.insert(QStringLiteral("task"), created);
        r.skipped = skipped;
        for (int i = 0; i < failed; ++i)
            r.failures.append({QStringLiteral("task"), QStringLiteral("no")});
        return r;
    };
    struct Case {
        ImportRunResult result;
        const char *headline;
    };
    // "Nothing new" needs skipped items and no failure, so a single failure among five skipped
    // ones turns it into "Nothing was created", as does a run with no items. Once something was
    // created, "All done" needs a run without failures: 7 created and 3 failed gives the plain
    // "Imported 7 items."
    const Case cases[] = {
        {result(0, 5, 0), "Nothing new, everything in this export was already in Varnoset."},
        {result(0, 5, 1), "Nothing was created from this export."},
        {result(0, 0, 0), "Nothing was created from this export."},
        {result(7, 0, 3), "Imported 7 items."},
        {result(1, 2, 0), "All done, 1 item imported."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(summaryHeadline(c.result), QString::fromUtf8(c.headline)) << c.headline;

    // A QMap is ordered by key, here area, subtask, tag, task, widget, so the order expected below
    // comes from countTiles itself. The tag with 0 gets no tile, and "widget", a kind it does not
    // know, is kept and placed last.
    const QMap<QString, int> counts{{QStringLiteral("area"), 1},    {QStringLiteral("task"), 4}, {QStringLiteral("tag"), 0},
                                    {QStringLiteral("widget"), 2},  {QStringLiteral("subtask"), 3}};
    EXPECT_EQ(countTiles(counts), (QList<CountTile>{{QStringLiteral("task"), 4},
                                                   {QStringLiteral("subtask"), 3},
                                                   {QStringLiteral("area"), 1},
                                                   {QStringLiteral("widget"), 2}}));
    // An unknown kind is still given a label, made from its own name with a capital letter and a
    // plural ending.
    EXPECT_EQ(kindLabel(QStringLiteral("widget"), true), QStringLiteral("Widgets"));
    EXPECT_EQ(runningHeadline(QStringLiteral("task")), QStringLiteral("Importing tasks\u2026"));
    // Before the first kind is known the headline speaks of the export as a whole.
    EXPECT_EQ(runningHeadline(std::nullopt), QStringLiteral("Importing your export\u2026"));
}

} // namespace
