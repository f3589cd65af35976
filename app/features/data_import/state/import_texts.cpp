/*
 * Builds the English lines and count tiles shown before, during and after an import. Plan counts
 * and run results are keyed by kind names such as "task" or "area", and kindLabel() turns such a
 * key into words for the headlines, so the keys must be spelled the same in the label table, the
 * tile order and planCounts(). Warnings are reduced to one sentence about the most frequent code
 * that matters. The functions keep no state between calls apart from constant tables, and kinds or
 * warning codes they don't know still get a generic text.
 */
#include "app/features/data_import/state/import_texts.h"

#include "app/components/overlay/state/count_phrase.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace data_import {

using overlay::formatThousands;

namespace {

// The display order of the known kinds. countTiles() also uses it to tell known keys from others,
// so a key dropped here moves behind the known ones instead of disappearing.
const QStringList &tileOrder()
{
    static const QStringList order{QStringLiteral("task"), QStringLiteral("subtask"), QStringLiteral("project"),
                                   QStringLiteral("section"), QStringLiteral("note"), QStringLiteral("tag"),
                                   QStringLiteral("area")};
    return order;
}

// The first form for 1, the second otherwise.
QString pick(int count, const char *one, const char *many)
{
    return QString::fromUtf8(count == 1 ? one : many);
}

// Only the ending, for nouns that take a plain "s". Zero counts as plural, as it does in pick()
// and counted().
QString plural(int count)
{
    return count == 1 ? QString() : QStringLiteral("s");
}

// Lower case because the phrase stands inside a sentence: 3 with "task" gives "3 tasks", 1 gives
// "1 task".
QString counted(int count, const QString &key)
{
    return formatThousands(count) + u' ' + kindLabel(key, count != 1).toLower();
}

} // namespace

// Known kinds come from the table. Another key gets a capital first letter and, in the plural, an
// "s", so "habit" would become "Habits".
QString kindLabel(const QString &key, bool plural)
{
    static const QHash<QString, QPair<QString, QString>> labels{
        {QStringLiteral("task"), {QStringLiteral("Task"), QStringLiteral("Tasks")}},
        {QStringLiteral("subtask"), {QStringLiteral("Subtask"), QStringLiteral("Subtasks")}},
        {QStringLiteral("project"), {QStringLiteral("Project"), QStringLiteral("Projects")}},
        {QStringLiteral("section"), {QStringLiteral("Section"), QStringLiteral("Sections")}},
        {QStringLiteral("note"), {QStringLiteral("Note"), QStringLiteral("Notes")}},
        {QStringLiteral("tag"), {QStringLiteral("Tag"), QStringLiteral("Tags")}},
        {QStringLiteral("area"), {QStringLiteral("Area"), QStringLiteral("Areas")}},
    };
    const auto found = labels.constFind(key);
    if (found != labels.constEnd())
        return plural ? found->second : found->first;
    const QString label = key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
    return plural ? label + u's' : label;
}

// Known kinds come first in their fixed order, then the remaining keys in the map's sorted order.
// Kinds with a count of zero or less get no tile, and a key missing from the map reads as 0.
QList<CountTile> countTiles(const QMap<QString, int> &counts)
{
    QList<CountTile> tiles;
    for (const QString &key : tileOrder())
        if (counts.value(key) > 0)
            tiles.append({key, counts.value(key)});
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (!tileOrder().contains(it.key()) && it.value() > 0)
            tiles.append({it.key(), it.value()});
    return tiles;
}

// "task" counts all planned tasks, including those with a parent task, whereas "subtask" counts
// checklist items. Zero counts are kept here and filtered out by countTiles().
QMap<QString, int> planCounts(const ImportPlan &plan)
{
    return {{QStringLiteral("task"), int(plan.tasks.size())},
            {QStringLiteral("subtask"), plan.checklistItemCount},
            {QStringLiteral("project"), int(plan.projects.size())},
            {QStringLiteral("section"), int(plan.sections.size())},
            {QStringLiteral("note"), int(plan.notes.size())},
            {QStringLiteral("tag"), int(plan.tags.size())},
            {QStringLiteral("area"), int(plan.areas.size())}};
}

// Names at most three kinds that have items, in the order below, and sums up the remainder. With
// 12 tasks, 3 projects, 2 sections, 4 notes, 1 area and an itemCount of 22, shown is 17 and the
// line is "12 tasks, 3 projects, 2 sections, and 5 more items."
QString previewHeadline(const ImportPlan &plan)
{
    // Tags are left out because itemCount doesn't include them; listing them would make the
    // remainder too small.
    const QList<CountTile> kinds{{QStringLiteral("task"), int(plan.tasks.size())},
                                 {QStringLiteral("project"), int(plan.projects.size())},
                                 {QStringLiteral("section"), int(plan.sections.size())},
                                 {QStringLiteral("note"), int(plan.notes.size())},
                                 {QStringLiteral("area"), int(plan.areas.size())}};
    QStringList parts;
    int shown = 0;
    for (const CountTile &kind : kinds) {
        // Kinds past the third are skipped without adding to shown, which is what puts them into
        // the remainder.
        if (kind.second <= 0 || parts.size() == 3)
            continue;
        parts.append(counted(kind.second, kind.first));
        shown += kind.second;
    }
    if (parts.isEmpty())
        return QStringLiteral("Nothing to import, this file has no rows Varnoset can create.");
    const int rest = plan.itemCount - shown;
    if (rest > 0)
        parts.append(QStringLiteral("and ") + formatThousands(rest) + QStringLiteral(" more item") + plural(rest));
    return parts.join(QStringLiteral(", ")) + u'.';
}

// Marks the codes that issueSummaryLine() passes over while there is a warning of another kind. A
// code that isn't listed here counts as a full issue.
bool isAdjustment(const QString &code)
{
    static const QSet<QString> adjustments{QStringLiteral("checklist_item_state_unknown"), QStringLiteral("priority_out_of_range"),
                                           QStringLiteral("reminder_normalized"), QStringLiteral("reminder_capped"),
                                           QStringLiteral("floating_task")};
    return adjustments.contains(code);
}

// Picks one code and words it with its number of warnings. Nine "reminder_normalized" and two
// "empty_title" give the sentence about the two rows without a title, because adjustments don't
// compete with other issues.
QString issueSummaryLine(const QList<ImportWarning> &warnings)
{
    QList<ImportWarning> pool;
    for (const ImportWarning &warning : warnings)
        if (!isAdjustment(warning.code))
            pool.append(warning);
    // With adjustments only, they compete among themselves, so the line stays empty only when
    // there are no warnings at all.
    if (pool.isEmpty())
        pool = warnings;
    if (pool.isEmpty())
        return {};
    // The hash has no dependable order, so the codes are also listed by first appearance to make
    // the choice repeatable.
    QStringList order;
    QHash<QString, int> counts;
    for (const ImportWarning &warning : pool) {
        if (!counts.contains(warning.code))
            order.append(warning.code);
        ++counts[warning.code];
    }
    // The pool isn't empty here, so there is a first code. The strict comparison below lets the
    // earlier code win a tie: at 3 against 3, the one seen first stays.
    QString code = order.first();
    for (const QString &candidate : order)
        if (counts.value(candidate) > counts.value(code))
            code = candidate;
    const int n = counts.value(code);
    const QString c = formatThousands(n);
    const QString s = plural(n);
    const QString it = pick(n, "it", "they");
    // From here each branch words one code, and the strings must match the codes carried by the
    // plan's warnings exactly. An unmatched code falls through to the general line at the end.
    if (code == QLatin1String("empty_title"))
        return c + QStringLiteral(" row") + s + u' ' + pick(n, "has", "have") + QStringLiteral(" no title, so ") + it
               + QStringLiteral(" can't be created and will be skipped.");
    if (code == QLatin1String("external_id_collision"))
        return c + QStringLiteral(" row") + s
               + QStringLiteral(" are identical to another row on every detail this importer uses to tell rows apart; each "
                                "still imports as its own separate item.");
    if (code == QLatin1String("dangling_parent"))
        return c + QStringLiteral(" task") + s + QStringLiteral(" point at a parent that is not in this export, so ") + it
               + QStringLiteral(" will import at the top level.");
    if (code == QLatin1String("parent_is_note"))
        return c + QStringLiteral(" task") + s + u' ' + pick(n, "has", "have") + QStringLiteral(" a note as ")
               + pick(n, "its", "their") + QStringLiteral(" parent, so ") + it + QStringLiteral(" will import at the top level.");
    if (code == QLatin1String("parent_skipped"))
        return c + QStringLiteral(" task") + s + u' ' + pick(n, "has", "have")
               + QStringLiteral(" a parent that can't be created, so ") + it + QStringLiteral(" will import at the top level.");
    if (code == QLatin1String("parent_nesting_too_deep"))
        return c + QStringLiteral(" task") + s + u' ' + pick(n, "is", "are")
               + QStringLiteral(" nested more than one level deep, which Varnoset does not support, so ") + it
               + QStringLiteral(" will import at the top level.");
    if (code == QLatin1String("recurring_parent_flattened"))
        return c + QStringLiteral(" task") + s + u' ' + pick(n, "has", "have")
               + QStringLiteral(" a repeating parent, which Varnoset does not allow, so ") + it
               + QStringLiteral(" will import at the top level.");
    if (code == QLatin1String("completed_recurrence_dropped"))
        return c + QStringLiteral(" completed task") + s
               + QStringLiteral(" had a repeat rule, which is dropped, a finished task never carries one.");
    if (code == QLatin1String("subtask_recurrence_dropped"))
        return c + QStringLiteral(" subtask") + s
               + QStringLiteral(" had a repeat rule, which is dropped, subtasks can't repeat on their own.");
    if (code == QLatin1String("recurrence_inexpressible"))
        return c + QStringLiteral(" recurring rule") + s + QStringLiteral(" can't be represented and will import without repetition.");
    if (code == QLatin1String("duration_over_24h"))
        return c + QStringLiteral(" task") + s + QStringLiteral(" span more than 24 hours, so ") + it
               + QStringLiteral(" keep both dates but no duration.");
    // The article goes with the noun's number: "a plain task" for one, "plain tasks" for more.
    if (code == QLatin1String("kind_unrecognized"))
        return c + QStringLiteral(" row") + s + u' ' + pick(n, "has", "have")
               + QStringLiteral(" a kind Varnoset does not recognize and will import as ") + pick(n, "a ", "")
               + QStringLiteral("plain task") + s + u'.';
    if (code == QLatin1String("timezone_unknown"))
        return c + QStringLiteral(" task") + s + u' ' + pick(n, "has", "have") + QStringLiteral(" no usable timezone, so ")
               + pick(n, "its", "their") + QStringLiteral(" dates come across in UTC and may land a day out.");
    if (code == QLatin1String("reminder_unparseable"))
        return c + QStringLiteral(" reminder") + s + QStringLiteral(" couldn't be read and will be skipped.");
    if (code == QLatin1String("checklist_item_state_unknown"))
        return c + QStringLiteral(" checklist") + s
               + QStringLiteral(" import with every item unchecked, the TickTick export does not record item state.");
    if (code == QLatin1String("priority_out_of_range"))
        return c + QStringLiteral(" task") + s + u' ' + pick(n, "has", "have")
               + QStringLiteral(" a priority outside TickTick's scale and will import with no priority.");
    // The value moved either way, so the line says where to rather than how.
    if (code == QLatin1String("reminder_normalized"))
        return c + QStringLiteral(" reminder") + s + u' ' + pick(n, "was", "were")
               + QStringLiteral(" moved to a time Varnoset supports.");
    if (code == QLatin1String("reminder_capped"))
        return c + QStringLiteral(" task") + s + u' ' + pick(n, "has", "have")
               + QStringLiteral(" more than five reminders; only the first five will import.");
    if (code == QLatin1String("floating_task"))
        return c + QStringLiteral(" task") + s + u' ' + pick(n, "is", "are") + QStringLiteral(" marked floating and will import as ")
               + pick(n, "a ", "") + QStringLiteral("normal task") + s + u'.';
    if (code == QLatin1String("list_in_two_folders"))
        return c + QStringLiteral(" list") + s + u' ' + pick(n, "appears", "appear")
               + QStringLiteral(" in more than one folder; each imports as one project.");
    // The fallback for a code without its own sentence; it gives the count and points to the list
    // for details.
    return c + QStringLiteral(" item") + s + u' ' + pick(n, "needs", "need")
           + QStringLiteral(" a closer look \u2014 open the list below.");
}

// Zero created items is decided first, and it reads as "already in Varnoset" only if something was
// skipped and nothing failed. Otherwise the wording depends on failures: 5 created gives "All
// done, 5 items imported." without any and "Imported 5 items." with some.
QString summaryHeadline(const ImportRunResult &result)
{
    const int created = result.createdTotal();
    if (created == 0)
        return result.skipped > 0 && result.failures.isEmpty()
                   ? QStringLiteral("Nothing new, everything in this export was already in Varnoset.")
                   : QStringLiteral("Nothing was created from this export.");
    if (!result.failures.isEmpty())
        return QStringLiteral("Imported ") + formatThousands(created) + QStringLiteral(" item") + plural(created) + u'.';
    return QStringLiteral("All done, ") + formatThousands(created) + QStringLiteral(" item") + plural(created)
           + QStringLiteral(" imported.");
}

// Zero takes the plural as well, giving "Import 0 items".
QString importButtonText(int itemCount)
{
    return QStringLiteral("Import ") + formatThousands(itemCount) + QStringLiteral(" item") + plural(itemCount);
}

// Without an entity the line stays general. With one it uses the plural whatever the amount, so
// "note" reads "Importing notes…".
QString runningHeadline(const std::optional<QString> &entity)
{
    if (!entity)
        return QStringLiteral("Importing your export\u2026");
    return QStringLiteral("Importing ") + kindLabel(*entity, true).toLower() + QStringLiteral("\u2026");
}

} // namespace data_import
